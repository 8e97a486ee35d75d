#pragma once
// The editor definitions of the database's XML classes as the GUI frames of editors read them:
// the controls of a class's GUI frame, the keys that identify an editor or group across classes,
// and the editors that several classes have in common. Main thread only.
#include <QString>

#include <cstdint>
#include <map>
#include <set>

namespace Bo_ns {
class IQuorPropertyManager;
class IQuorXMLDefinitionProvider;
class TListObject;
class TObjectsList;
} // namespace Bo_ns

// One editor definition in use: while counting, how many of the selected classes list its
// "EDHash" and in which order it was first seen; when built, the class it was taken from.
struct TEdISInfo
{
    Bo_ns::IQuorPropertyManager* Definition = nullptr;
    uint32_t Count = 0;
    uint32_t Order = 0;
    uint32_t EDHash = 0;
    QString ClassName;
};

// Records by "EDHash", ascending.
using TEdISInfoMap = std::map<uint32_t, TEdISInfo>;

namespace EditorDefinitions {

// The definition of a list entry of a GUI frame's control list; null when it is none.
Bo_ns::IQuorPropertyManager* DefinitionOf(const Bo_ns::TListObject& entry);

// Whether the "Control" of a definition makes a group ("GroupBox" or "Panel") instead of an editor.
bool IsGroupControl(const QString& control);

// The definition's text and number properties as the frames read them: a missing text is empty.
QString Text(Bo_ns::IQuorPropertyManager* definition, const QString& name);
uint32_t Number(Bo_ns::IQuorPropertyManager* definition, const QString& name);

// The key of one use of an editor or group definition (the CRC-32 of "%u_%u_%u" in UTF-16): equal keys in two classes denote the same
// editor. Its parent's "EDHash" is 0 under the root.
uint32_t InstanceKey(uint32_t edHash, uint32_t parentEdHash, uint32_t childID);

// Fills the list with the controls of the class's GUI frame of the type, in definition order;
// false (and the list empty) when the class has no such frame or there is no provider.
bool ListDefinitions(Bo_ns::IQuorXMLDefinitionProvider* provider, const QString& className,
                     const QString& frameType, Bo_ns::TObjectsList& list);

// Counts the editors (not the groups) of one class's frame into the map: every listed definition
// counts once more, so an "EDHash" listed twice counts twice. A new record remembers the class
// and its order of appearance; every record keeps the definition seen last.
void CountDefinitions(Bo_ns::IQuorXMLDefinitionProvider* provider, const QString& className,
                      const QString& frameType, TEdISInfoMap& common);

// Keeps only the records counted once per class; returns the layout text, "_%u_" per kept
// "EDHash" in ascending order.
QString KeepCommon(TEdISInfoMap& common, size_t classCount);

// The editors that every one of the classes (each name once, ascending) defines in its frame of
// the type, and the key of that set (the CRC-32 of the layout text; 0 for none).
uint32_t CommonDefinitions(Bo_ns::IQuorXMLDefinitionProvider* provider, const std::set<QString>& classNames,
                           const QString& frameType, TEdISInfoMap& common);

} // namespace EditorDefinitions

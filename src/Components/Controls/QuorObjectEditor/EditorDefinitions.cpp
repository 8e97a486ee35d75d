/*
 * Reads a class's frame definitions through the XML definition provider and reduces several
 * classes to the editors they share. CommonDefinitions drives the work: CountDefinitions runs once
 * per class and adds to one map, then KeepCommon drops records by their count and turns the rest
 * into a text whose CRC is the key. The map carries all state between these steps, so it has to be
 * empty before the first class is counted.
 */
#include "EditorDefinitions.h"

#include "QuorClass.h"
#include "StreamCRC.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ListObject.h"

namespace EditorDefinitions {

using namespace Bo_ns;

// An entry holds its object either as IQuorClass or as an edit object, and the entry's type
// decides which getter applies. The dynamic_cast yields null for a null object as well as for one
// that is no property manager.
IQuorPropertyManager* DefinitionOf(const TListObject& entry)
{
    if (!entry.IsType(typeid(IQuorClass)))
        return dynamic_cast<IQuorPropertyManager*>(entry.GetEditObject());
    return dynamic_cast<IQuorPropertyManager*>(entry.GetObject<IQuorClass>());
}

bool IsGroupControl(const QString& control)
{
    return control.compare(QLatin1String("GroupBox"), Qt::CaseInsensitive) == 0 ||
           control.compare(QLatin1String("Panel"), Qt::CaseInsensitive) == 0;
}

QString Text(IQuorPropertyManager* definition, const QString& name)
{
    return definition ? definition->GetPropertyText(name, nullptr, QString()) : QString();
}

uint32_t Number(IQuorPropertyManager* definition, const QString& name)
{
    return definition ? definition->GetPropUInt32(name, true) : 0;
}

uint32_t InstanceKey(uint32_t edHash, uint32_t parentEdHash, uint32_t childID)
{
    // The underscores keep the numbers apart: 1, 23, 4 gives "1_23_4", while 12, 3, 4 gives
    // "12_3_4".
    return Utf16CRC32(QStringLiteral("%1_%2_%3").arg(edHash).arg(parentEdHash).arg(childID));
}

bool ListDefinitions(IQuorXMLDefinitionProvider* provider, const QString& className, const QString& frameType,
                     TObjectsList& list)
{
    // Cleared before the provider is checked, so a false result never leaves old entries behind.
    list.Clear();
    if (!provider)
        return false;
    provider->ListXMLClassItems(className, frameType, &list);
    return list.Size() > 0;
}

void CountDefinitions(IQuorXMLDefinitionProvider* provider, const QString& className, const QString& frameType,
                      TEdISInfoMap& common)
{
    TObjectsList list(nullptr, QStringLiteral("_FRM_GuiDefs"));
    if (!ListDefinitions(provider, className, frameType, list))
        return;
    for (const TListObject& entry : list) {
        IQuorPropertyManager* definition = DefinitionOf(entry);
        if (!definition || IsGroupControl(Text(definition, QStringLiteral("Control"))))
            continue;
        const uint32_t edHash = Number(definition, QStringLiteral("EDHash"));
        TEdISInfo& info = common[edHash];
        info.Definition = definition;
        ++info.Count;
        // Order 0 marks a record that the lookup above has just created. The map already contains
        // it, so size() is at least 1: the first record gets 1, the second 2, and the test fails
        // for them from then on.
        if (info.Order == 0) {
            info.Order = uint32_t(common.size());
            info.EDHash = edHash;
            info.ClassName = className;
        }
    }
}

QString KeepCommon(TEdISInfoMap& common, size_t classCount)
{
    QString text;
    for (auto it = common.begin(); it != common.end();) {
        if (it->second.Count != classCount) {
            // erase returns the following iterator; incrementing the erased one would be
            // undefined.
            it = common.erase(it);
            continue;
        }
        // Hashes 5 and 9 give "_5__9_". The map's ascending order makes the text independent of
        // the order in which the editors were listed.
        text += QStringLiteral("_%1_").arg(it->first);
        ++it;
    }
    return text;
}

uint32_t CommonDefinitions(IQuorXMLDefinitionProvider* provider, const std::set<QString>& classNames,
                           const QString& frameType, TEdISInfoMap& common)
{
    common.clear();
    for (const QString& name : classNames)
        CountDefinitions(provider, name, frameType, common);
    return Utf16CRC32(KeepCommon(common, classNames.size()));
}

} // namespace EditorDefinitions

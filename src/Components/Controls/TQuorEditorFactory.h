#pragma once
// The editor factory: turns the kind name of an editor definition into a new property editor.
// Every kind is known by a GUID; a factory entry per GUID holds the kind's create function, its
// documentation function and its type name, and a second map leads from the upper-cased kind
// name to the GUID. Filled once at start-up (RegisterEditorTypes, then the program's own kinds);
// entries are never removed. Main thread only, no locks.
#include "TQuorClassDocInfo.h"

#include <QString>
#include <QUuid>

#include <cstdint>

class QWidget;
class IQuorEditorGUIFrame;
class TQuorEditControllerBase;
class TQuorEditorBase;

struct TFactoryInfo
{
    // (GUI frame or null, parent control, data-source controller, property name) -> a new editor.
    using TCreateFunction = TQuorEditorBase* (*)(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                 TQuorEditControllerBase* dataSource,
                                                 const QString& propertyName);
    // The root of the kind's documentation tree, built on the first call.
    using TDocFunction = const TQuorClassDocInfo* (*)();

    TCreateFunction Create = nullptr;
    TDocFunction Documentation = nullptr;
    QString TypeName;
};

// The kinds' GUIDs.
namespace EditorKinds {
inline const QUuid StringRO{0x4B9E339A, 0x6B13, 0x44DB, 0xBF, 0xA5, 0x7F, 0x17, 0xEA, 0x8B, 0xBA, 0x3B};
inline const QUuid ComboBox{0xF5E0CD1A, 0x6CD8, 0x4D5B, 0xB3, 0x74, 0x64, 0x91, 0x77, 0xD5, 0x7B, 0x44};
inline const QUuid CheckBox{0xD194CDE8, 0x91DE, 0x4B71, 0xA5, 0x01, 0xAE, 0xB6, 0x8B, 0x06, 0x52, 0x47};
inline const QUuid LabelEdit{0x090FC501, 0x0B98, 0x4715, 0xA2, 0x67, 0xF5, 0x75, 0x7D, 0x28, 0xA4, 0x5B};
inline const QUuid UpDown{0x7F903943, 0x2044, 0x4926, 0xA9, 0xF0, 0x79, 0xFF, 0xD4, 0xE6, 0xBA, 0x58};
inline const QUuid CheckBoxMulti{0x247E6EA1, 0xBA99, 0x4573, 0x95, 0x3E, 0x36, 0x50, 0xD8, 0x3C, 0x66, 0x14};
inline const QUuid LabelDrop{0x8470A7E3, 0xEB45, 0x4670, 0x84, 0x57, 0x80, 0x1B, 0x77, 0x0F, 0xBC, 0x1A};
inline const QUuid RadioGroup{0xC954654C, 0xDD80, 0x449E, 0x8A, 0xAD, 0xD6, 0x78, 0x48, 0xFD, 0xAB, 0x66};
inline const QUuid RadioButton{0xF800CC1E, 0x020D, 0x422E, 0x99, 0x0B, 0xDA, 0x3C, 0xC4, 0x3D, 0x32, 0xCD};
inline const QUuid InfoText{0x9A46CE72, 0xECFB, 0x4A22, 0xA1, 0x72, 0xC8, 0xAC, 0x10, 0x28, 0xCB, 0xB1};
inline const QUuid Button{0x61BC5305, 0x238C, 0x40BE, 0xBF, 0x19, 0x7F, 0xA6, 0x6A, 0x58, 0xA0, 0x9A};
inline const QUuid Potentiometer{0x37F4CC23, 0xDE3F, 0x426F, 0xB4, 0xE4, 0x09, 0x8B, 0x87, 0xE2, 0x0F, 0x73};
inline const QUuid Icon{0xFC664391, 0x7FB4, 0x44F1, 0xB3, 0x47, 0x5C, 0x36, 0x24, 0x58, 0x2C, 0x52};
inline const QUuid PageControl{0x0DAB36FF, 0x913A, 0x4C0F, 0xBD, 0x52, 0x17, 0x56, 0xE3, 0xD3, 0x6E, 0x92};
inline const QUuid ColorDialog{0x259505E8, 0x5408, 0x42CD, 0xA1, 0x8C, 0xCC, 0xAF, 0xB0, 0x58, 0x6F, 0xC9};
inline const QUuid PictureView{0x253F91B5, 0xE8B2, 0x4335, 0x84, 0x6E, 0x38, 0x19, 0x5E, 0xF2, 0x24, 0x78};
inline const QUuid PictureSelect{0x7396EE6B, 0xB225, 0x43F0, 0xAF, 0xC4, 0x49, 0xC7, 0xCE, 0x3A, 0x64, 0x65};
// The group editor; the program registers it with its own kinds.
inline const QUuid EDGroup{0x79FDC5F4, 0x889E, 0x4B7E, 0x8F, 0x4A, 0x56, 0xF3, 0x83, 0x2A, 0xF6, 0x09};
} // namespace EditorKinds

// Adds the entry under the GUID; false, and nothing changed, when the GUID is registered already.
bool RegisterEditorFactory(const QUuid& kind, const TFactoryInfo& info);
// Adds the upper-cased name with the GUID; false, and nothing changed, when the name is known.
bool RegisterEditorName(const QString& name, const QUuid& kind);
// The registered entry, or the null entry "ED_NULL".
const TFactoryInfo& FindFactoryInfo(const QUuid& kind);
// The GUID registered under the kind name (any case); null when the name is unknown.
QUuid FindEditorKind(const QString& name);
// A new editor of the kind (any case), or null when the kind is unknown or creates nothing.
TQuorEditorBase* CreateEditor(const QString& kindName, IQuorEditorGUIFrame* frame, QWidget* parent,
                              TQuorEditControllerBase* dataSource, const QString& propertyName);
// Registers the seventeen built-in kinds and answers the number of factory entries afterwards.
uint32_t RegisterEditorTypes();
// The group editor's kind, "EDGroup" with the type name "ED_Group", as the program registers it
// beside its own kinds; the create function is the group editor's (null: the kind makes nothing).
bool RegisterGroupEditorKind(TFactoryInfo::TCreateFunction create, TFactoryInfo::TDocFunction documentation);
// Empties both maps (the end of the program; tests start from an empty factory).
void UnregisterEditorTypes();

#pragma once
// The program's own property-editor kinds: their GUIDs, and the table that registers them with the
// editor factory at start-up, one row per kind in registration order: type name (what a GUI
// definition names), factory name, GUID, create function and documentation function. A GUID or
// type name known already is refused and leaves the first registration in force. Main thread only.
#include "TQuorEditorFactory.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace ProjectEditorKinds {
inline const QUuid ColorList{0x032C9C5E, 0x356A, 0x4A4C, 0x88, 0xEA, 0xAD, 0x43, 0xE3, 0xAF, 0xD7, 0x4E};
inline const QUuid KeyColorList{0x4277DC81, 0x9654, 0x494A, 0x84, 0xB5, 0x15, 0x7C, 0x05, 0x9D, 0xDC, 0x45};
inline const QUuid ConditionalLabelList{0x4B0197D3, 0x0FF3, 0x4831, 0x98, 0x59, 0x4E, 0x04, 0x8C, 0x9D, 0xB9, 0x26};
} // namespace ProjectEditorKinds

struct TProjectEditorType
{
    QString TypeName;
    QString FactoryName;
    QUuid Kind;
    TFactoryInfo::TCreateFunction Create = nullptr;
    TFactoryInfo::TDocFunction Documentation = nullptr;
};

// The rows in registration order.
const std::vector<TProjectEditorType>& ProjectEditorTypes();
// Registers every row: the factory entry under the GUID, then the type name.
void RegisterProjectEditorTypes();

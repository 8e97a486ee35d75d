#pragma once
// The program's own property-editor kinds: registered once at start-up with the editor factory,
// in a fixed order, each under its GUID and its type name. Main thread only.
#include "TQuorClassDocInfo.h"

#include <QUuid>

// The kinds' GUIDs.
namespace ProjectEditorKinds {
inline const QUuid KeyEdit{0xBFEE0AE7, 0x6F53, 0x49E8, 0xAA, 0xCE, 0xCB, 0xE1, 0xE5, 0x1A, 0x81, 0x5D};
inline const QUuid EncoderFctnSet{0x336A372E, 0x75AA, 0x4C79, 0x9D, 0xD7, 0xBD, 0xC9, 0xC7, 0xAF, 0x61, 0x40};
inline const QUuid KeyPreview{0xF1657797, 0x4E20, 0x4921, 0xB1, 0x0B, 0xFD, 0x52, 0x09, 0xC8, 0xDE, 0xE7};
inline const QUuid TFTPreview{0x22A0AE89, 0x98FB, 0x4A40, 0xBB, 0xE7, 0xB1, 0xB5, 0x03, 0xFF, 0x45, 0x9F};
} // namespace ProjectEditorKinds

// Registers every kind of the table in its order: the factory entry under the GUID, then the
// type name; a GUID or a name already known is refused and the first registration stays.
// Answers the number of kinds whose factory entry and name were both new.
int RegisterProjectEditorTypes();

// The documentation tree of a kind that takes no value types and has no options of its own:
// "data" and "options" both say so, without children.
TQuorClassDocInfo MakeUnsupportedEditorClassDoc(const QString& kind, const QString& description);

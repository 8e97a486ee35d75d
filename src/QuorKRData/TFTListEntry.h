#pragma once
// The entries of the hardware database's TFT lists (view types, previews,
// element types) as the project holds them: one static item per value,
// whose properties are the entry's attributes.
#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class IKRObject;

// The entry of the value in the list of the value type; null when the project or the list has none.
IKRObject* FindTFTListEntry(IKRObject* context, const QString& typeName, quint32 value);
// The entry's attribute (compared without regard to case); the fallback without entry or attribute.
qint32 TFTEntryAttribute(IKRObject* entry, const QString& name, qint32 fallback);
QString TFTEntryText(IKRObject* entry, const QString& name);

} // namespace Krd_ns

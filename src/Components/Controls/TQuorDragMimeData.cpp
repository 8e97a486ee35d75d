/*
 * Passes a drag object through Qt's drag and drop as a plain pointer; the drop side recognises it
 * by the class of the mime data.
 */
#include "TQuorDragMimeData.h"

#include <QStringList>
#include <QVariant>

const QString TQuorDragMimeData::kMimeType = QStringLiteral("application/x-quor-drag-object");

TQuorDragMimeData::TQuorDragMimeData(TQuorEditCtrlDragObject* object) : m_object(object) {}

TQuorEditCtrlDragObject* TQuorDragMimeData::DragObject(const QMimeData* data)
{
    // qobject_cast answers null for null, so missing data also yields none.
    auto* own = qobject_cast<const TQuorDragMimeData*>(data);
    return own ? own->m_object : nullptr;
}

bool TQuorDragMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == kMimeType;
}

QStringList TQuorDragMimeData::formats() const
{
    return {kMimeType};
}

QVariant TQuorDragMimeData::retrieveData(const QString&, QMetaType) const
{
    return QVariant();
}

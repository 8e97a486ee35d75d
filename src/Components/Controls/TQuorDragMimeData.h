#pragma once
// The drag layer: a drag started in one of the program's views carries its drag object in-process
// under a private type, never as bytes; a drop that does not carry one comes from outside the
// program and is refused.
#include <QMimeData>

class TQuorEditCtrlDragObject;

class TQuorDragMimeData : public QMimeData
{
    Q_OBJECT

public:
    static const QString kMimeType; // "application/x-quor-drag-object"

    explicit TQuorDragMimeData(TQuorEditCtrlDragObject* object);
    // The drag object of a drop, or none for data from elsewhere.
    static TQuorEditCtrlDragObject* DragObject(const QMimeData* data);

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    // Nothing is ever serialised: the object lives only in this process.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    TQuorEditCtrlDragObject* m_object;
};

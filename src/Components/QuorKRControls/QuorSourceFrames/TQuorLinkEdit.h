#pragma once
// The common part of the link fields: a flat, read-only one-line edit that shows a source and
// takes a new one dropped on it. The drops reach the field through its drag handlers, which each
// field sets to its own at construction; drops that carry no drag object of the program are
// refused. Main thread only.
#include <QLineEdit>
#include <QPointer>

#include <functional>

class IQuorSourceFrame;
class QPoint;
class TQuorEditCtrlDragObject;
namespace Bo_ns {
class IQuorEditObject;
}

class TQuorLinkEdit : public QLineEdit
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TDragOverEvent =
        std::function<void(TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept)>;
    using TDragDropEvent = std::function<void(TQuorEditCtrlDragObject* source, const QPoint& pos)>;

    // The text of a field that was never bound.
    static QString NotAssignedText();

    // The owner's handler: a newly chosen source is the field's pending ID.
    TNotifyEvent OnIDChange;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    // The one edit object the drag carries; none when it carries none or several.
    static Bo_ns::IQuorEditObject* CarriedObject(TQuorEditCtrlDragObject* source);

protected:
    // Shows a source's text from its start: a long text is cut at its end, never at its front.
    void ShowText(const QString& text);
    explicit TQuorLinkEdit(QWidget* parent);

    // Read-only, no tab stop, flat with the button-face colour, "(not assigned)".
    void ApplyLook();
    // The frame whose current target this field is (audio and logic fields); it is asked only
    // while it lives.
    void SetFrame(IQuorSourceFrame* frame);
    IQuorSourceFrame* GetFrame() const;
    // Makes this field the frame's target again, when there is a frame.
    void TargetFrame();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AskDragOver(QDropEvent* event);

    IQuorSourceFrame* m_frame = nullptr;
    // The frame as widget, when it is one: a frame that went away is not asked.
    QPointer<QObject> m_frameObject;
    bool m_frameIsObject = false;
};

/*
 * Turns Qt's drag events into calls of the field's two handlers and keeps the link to the source
 * frame. Enter and move events both go through AskDragOver, and a drop goes straight to
 * OnDragDrop. Derived fields install the handlers and call TargetFrame when the frame should aim
 * at them again.
 */
#include "TQuorLinkEdit.h"

#include "IQuorSourceFrame.h"

#include "Colortools.h"
#include "CtrlTreeHelpers.h"
#include "TQuorDragMimeData.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEdit_Label.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

QString TQuorLinkEdit::NotAssignedText()
{
    return QStringLiteral("(not assigned)");
}

TQuorLinkEdit::TQuorLinkEdit(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
    ApplyLook();
    setText(NotAssignedText());
}

void TQuorLinkEdit::ApplyLook()
{
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setEnabled(true);
    SetFlatLook(this);
    // Recorded as the field's colour, which an editable field changes while a name is typed.
    SetEditBackground(this, Quorpaint_ns::clBtnFace);
}

Bo_ns::IQuorEditObject* TQuorLinkEdit::CarriedObject(TQuorEditCtrlDragObject* source)
{
    if (!source || source->Objects().Size() != 1)
        return nullptr;
    return source->Objects()[0].GetEditObject();
}

void TQuorLinkEdit::SetFrame(IQuorSourceFrame* frame)
{
    m_frame = frame;
    // A frame that is no QObject cannot be watched. GetFrame then returns the plain pointer as it
    // is, so such a frame has to be unset with a null before it goes away.
    auto* object = dynamic_cast<QObject*>(frame);
    m_frameObject = object;
    m_frameIsObject = object != nullptr;
}

IQuorSourceFrame* TQuorLinkEdit::GetFrame() const
{
    return m_frameIsObject && !m_frameObject ? nullptr : m_frame;
}

void TQuorLinkEdit::TargetFrame()
{
    if (IQuorSourceFrame* frame = GetFrame())
        frame->SetTarget(this);
}

void TQuorLinkEdit::AskDragOver(QDropEvent* event)
{
    TQuorEditCtrlDragObject* object = TQuorDragMimeData::DragObject(event->mimeData());
    // Starts as refused, so a foreign drag or a field without a handler is turned down.
    bool accept = false;
    if (object && OnDragOver)
        OnDragOver(object, event->position().toPoint(), accept);
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQuorLinkEdit::dragEnterEvent(QDragEnterEvent* event)
{
    AskDragOver(event);
}

void TQuorLinkEdit::dragMoveEvent(QDragMoveEvent* event)
{
    AskDragOver(event);
}

void TQuorLinkEdit::dropEvent(QDropEvent* event)
{
    TQuorEditCtrlDragObject* object = TQuorDragMimeData::DragObject(event->mimeData());
    if (!object || !OnDragDrop) {
        event->ignore();
        return;
    }
    // Qt delivers a drop only after the last move was accepted, so acceptance is not asked again
    // here.
    OnDragDrop(object, event->position().toPoint());
    event->acceptProposedAction();
}

void TQuorLinkEdit::ShowText(const QString& text)
{
    setText(text);
    setCursorPosition(0);
}

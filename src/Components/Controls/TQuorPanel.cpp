/*
 * Turns the application-wide focus signal into entered for this panel, and traces its moves and
 * resizes before the base class handles them.
 */
#include "TQuorPanel.h"

#include "EditControllerTrace.h"

#include <QApplication>

TQuorPanel::TQuorPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    connect(qApp, &QApplication::focusChanged, this, &TQuorPanel::OnFocusChanged);
}

void TQuorPanel::OnFocusChanged(QWidget* old, QWidget* now)
{
    // isAncestorOf is false for the widget itself, hence the comparison. Focus passing between two
    // children emits nothing; focus arriving from no widget (old is null) does.
    const auto inside = [this](QWidget* widget) { return widget && (widget == this || isAncestorOf(widget)); };
    if (inside(now) && !inside(old))
        emit entered();
}

void TQuorPanel::moveEvent(QMoveEvent* event)
{
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"PosChanged Control(%p)",
                               static_cast<void*>(this));
    QFrame::moveEvent(event);
}

void TQuorPanel::resizeEvent(QResizeEvent* event)
{
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"PosChanged Control(%p)",
                               static_cast<void*>(this));
    QFrame::resizeEvent(event);
}

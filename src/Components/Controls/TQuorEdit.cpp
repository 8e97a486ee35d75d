/*
 * Turns typing and left clicks into events; textEdited, unlike textChanged, stays silent when
 * SetValue calls setText.
 */
#include "TQuorEdit.h"

#include <QMouseEvent>

namespace Quor_ctrls {

TQuorEdit::TQuorEdit(QWidget* parent) : TQuorConfigurable<QLineEdit>(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { FireEvent(2); });
}

void TQuorEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A release outside the edit is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FireEvent(1);
}

} // namespace Quor_ctrls

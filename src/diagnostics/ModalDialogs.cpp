#include "ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace Quorinfo_ns {

int EndModalDialogs()
{
    // Collected first: rejecting a dialog may close or delete other top-level widgets.
    QList<QPointer<QDialog>> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() && dialog->isModal())
            shown << dialog;
    int ended = 0;
    for (const QPointer<QDialog>& dialog : shown)
        if (dialog && dialog->isVisible()) {
            dialog->reject();
            ++ended;
        }
    return ended;
}

} // namespace Quorinfo_ns

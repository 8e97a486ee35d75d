/*
 * Ties a QAction to a button, or puts it where a menu item stood. BindButton tries the control as
 * a tool button, which can take a default action, and then as a push button, which is kept in step
 * through signals instead. Install registers an instance as the binder in use.
 */
#include "TECActionButtonBinder.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

// The button keeps the text the action shows unless it is a speed button with an image.
void FollowAction(QPushButton *button, QAction *action, bool speedButton)
{
    // The icon is looked up on each call, so an image given to the button later counts at the
    // action's next change.
    const bool iconOnly = speedButton && !button->icon().isNull();
    button->setText(iconOnly ? QString() : action->text());
    button->setEnabled(action->isEnabled());
    button->setToolTip(action->toolTip());
}

} // namespace

bool TECActionButtonBinder::BindButton(QAction *action, QObject *control, bool speedButton)
{
    if (!action || !control)
        return false;
    if (auto *tool = qobject_cast<QToolButton *>(control)) {
        // The button's image becomes the action's; setDefaultAction would drop it otherwise.
        if (!tool->icon().isNull())
            action->setIcon(tool->icon());
        // Read after the image was handed over, so an image from either side makes a speed button
        // icon-only.
        const bool iconOnly = speedButton && !action->icon().isNull();
        tool->setDefaultAction(action);
        if (iconOnly)
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return true;
    }
    if (auto *push = qobject_cast<QPushButton *>(control)) {
        if (!push->icon().isNull())
            action->setIcon(push->icon());
        FollowAction(push, action, speedButton);
        QObject::connect(action, &QAction::changed, push,
                         [push, action, speedButton] { FollowAction(push, action, speedButton); });
        QObject::connect(push, &QPushButton::clicked, action, [action] { action->trigger(); });
        return true;
    }
    return false;
}

void TECActionButtonBinder::ReplaceAction(QAction *item, QAction *action)
{
    if (!item || !action || item == action)
        return;
    for (QObject *place : item->associatedObjects())
        if (auto *widget = qobject_cast<QWidget *>(place)) {
            // Insert before removing: item marks the position, which would be lost once it is
            // gone.
            widget->insertAction(item, action);
            widget->removeAction(item);
        }
}

void TECActionButtonBinder::Install()
{
    SetActionButtonBinder(std::make_unique<TECActionButtonBinder>());
}

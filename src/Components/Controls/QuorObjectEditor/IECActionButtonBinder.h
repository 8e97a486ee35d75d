#pragma once
// Binds a controller's actions to widgets. Widgets are not linked by this library: the program
// installs the binder at start-up; without one no button takes an action and a menu item's places
// keep showing the item.
#include <memory>

class QAction;
class QObject;

class IECActionButtonBinder
{
public:
    virtual ~IECActionButtonBinder() = default;
    // Makes the action the control's action and answers true, or false when the control is no
    // button. A speed button with an image shows no text.
    virtual bool BindButton(QAction *action, QObject *control, bool speedButton) = 0;
    // Shows the action in place of the item in every widget the item is in.
    virtual void ReplaceAction(QAction *item, QAction *action) = 0;
};

void SetActionButtonBinder(std::unique_ptr<IECActionButtonBinder> binder);

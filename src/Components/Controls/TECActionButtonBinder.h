#pragma once
// The widget side of the controllers' action binding: tool buttons take the action as their
// default action, push buttons follow its text and enabled state and trigger it when clicked,
// and a menu item is replaced by the action in its menus and tool bars.
#include "IECActionButtonBinder.h"

class TECActionButtonBinder : public IECActionButtonBinder
{
public:
    bool BindButton(QAction *action, QObject *control, bool speedButton) override;
    void ReplaceAction(QAction *item, QAction *action) override;
    static void Install();
};

#pragma once
// The undo command of an editor that the program shows in a pop-up window, where the main
// window's menus cannot be reached: the button names the project's last undo step as the main
// window's undo display does ("Undo: " and its caption) and undoes it when clicked; Ctrl+Z in the
// window does the same. The text and state follow the undo list whenever the event loop is about
// to wait. Main thread only.
#include <QPushButton>

namespace Bo_ns {
class IUndoManager;
}

class TUndoButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TUndoButton(QWidget* parent);
    ~TUndoButton() override;

    // Sets text and state from the active project's undo list (only what differs).
    void UpdateState();
    // Undoes the last step of the active project's undo list; false when there is none.
    bool UndoLast();

private:
    static Bo_ns::IUndoManager* UndoManager();
    QMetaObject::Connection m_idle;
};

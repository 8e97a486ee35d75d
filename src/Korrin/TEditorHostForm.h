#pragma once
// The window of an editor frame that the main window opens from its View menu: a tool window
// over the main window that holds the frame (made by its class name) above a bar with the undo
// command and "Close". Showing the window enables the frame (its controllers take their context
// from the active project), hiding it disables the frame, so a hidden window holds no project
// data. While it is shown, the action states of the frame's controllers follow the program
// whenever the event loop is about to wait. Each form remembers its place. The window has no
// default button: Return presses only a button that has the keys itself. Main thread only.
#include "TQuorSourcePopupForm.h"

class QPushButton;
class TBaseFrame;
class TUndoButton;

class TEditorHostForm : public TQuorSourcePopupForm
{
    Q_OBJECT
public:
    static constexpr int kDefaultClientWidth = 900;
    static constexpr int kDefaultClientHeight = 620;

    // The frame of the class fills the window; none when no such frame class is registered.
    TEditorHostForm(const QString& frameClass, QWidget* owner);
    ~TEditorHostForm() override;

    TBaseFrame* Frame() const { return m_frame; }
    // The enabled states and captions of the frame's controllers' actions and of the undo
    // command, brought up to date.
    void UpdateActions();
    TUndoButton* UndoButton() const { return m_undo; }
    QPushButton* CloseButton() const { return m_close; }

protected:
    void FormShown() override;
    void FormHidden() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBaseFrame* m_frame = nullptr;
    TUndoButton* m_undo = nullptr;
    QPushButton* m_close = nullptr;
    QMetaObject::Connection m_idle;
};

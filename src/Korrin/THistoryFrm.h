#pragma once
// The "Project History" window: the project's diary, newest entry first, and the message the
// user is writing, saved into the diary on request. The diary controller owns the list and every
// change; the form binds its controls to it. Typing changes the project's user note at the next
// idle update, so unsaved text outlives the window.
//
// Threads: main thread only.
#include "TQuorECContainerKR5.h"
#include "TQuorEditControllerBase.h"

#include <QDialog>

#include <memory>

class QAction;
class QPlainTextEdit;
class QPushButton;
class TEditControllerHistoryEdit;
class TVTFilterableStringTree;
namespace Krd_ns {
class IKRProject;
}

class THistoryFrm : public QDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t kMsgSaveMessage = 0x60020068;

    explicit THistoryFrm(QWidget* owner = nullptr);
    ~THistoryFrm() override;

    // The diary of the project while the controller is switched on; none otherwise.
    void SetProject(Krd_ns::IKRProject* project);
    // Every history window of the program gets the project (none: the project goes).
    static void SetProjectOfAll(Krd_ns::IKRProject* project);
    // The idle update of the form's actions (the save action hands the memo to the controller).
    void UpdateActions();

    TEditControllerHistoryEdit* Controller() const { return m_controller.get(); }

    TVTFilterableStringTree* VSTHistory = nullptr;
    QPlainTextEdit* MsgMemo = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* ClipboardButton = nullptr;
    QPushButton* LockButton = nullptr;
    QAction* CloseActn = nullptr;
    QAction* ClipboardActn = nullptr;
    QAction* LockActn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LockActnUpdate();
    void LockActnExecute();
    void SelectionChanged();
    void ShowCurrentMessage();

    int32_t m_lastSelectedIndex = -1;
    TQuorECContainerKR5 m_container;
    TQuorEditCtrlBaseInit m_init;
    std::unique_ptr<TEditControllerHistoryEdit> m_controller;
    QMetaObject::Connection m_idle;
};

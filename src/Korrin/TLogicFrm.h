#pragma once
// The "Logic View" window: the project's logic monitor sets in a drop-down list and the live
// state and recent history of the selected set's logic sources, with an optional sound on each
// change and a protocol of the changes kept between 150 and 200 lines. The two monitor
// controllers do the work; the form binds them to its controls and asks for a set's new name.
//
// Threads: main thread only.
#include "TQuorECContainerKR5.h"
#include "TQuorEditCtrlInitTypeSingleLogic.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TEditControllerLogicMonitor;
class TEditControllerLogicMonitorSet;
class TVTFilterableStringTree;
namespace Krd_ns {
class IKRProject;
}

class TLogicFrm : public QDialog
{
    Q_OBJECT

public:
    // Past this many protocol lines the oldest go until kProtocolKeep remain.
    static constexpr int kProtocolMax = 200;
    static constexpr int kProtocolKeep = 150;

    explicit TLogicFrm(QWidget* owner = nullptr);
    ~TLogicFrm() override;

    // Asks for a text: (title, prompt, text in and out); false when the user cancels. A line
    // dialog unless tests answer it.
    std::function<bool(const QString& title, const QString& prompt, QString& text)> InputQuery;

    // While the monitor is on, the project's monitor sets become its context (none without one).
    void SetProject(Krd_ns::IKRProject* project);

    TEditControllerLogicMonitor* MonitorController() const { return m_monitor.get(); }
    TEditControllerLogicMonitorSet* SetController() const { return m_set.get(); }

    QComboBox* SetBox = nullptr;
    QToolButton* NewSetButton = nullptr;
    QToolButton* RenameSetButton = nullptr;
    QToolButton* DeleteSetButton = nullptr;
    QTabWidget* PageControl = nullptr;
    TVTFilterableStringTree* VSTMonitor = nullptr;
    QPushButton* AddLogicButton = nullptr;
    QPushButton* RemoveLogicButton = nullptr;
    QCheckBox* ScrollByTimeBox = nullptr;
    QCheckBox* PlaySoundBox = nullptr;
    QPlainTextEdit* LogicMemo = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RenameSet(TQuorEditCtrlDragObject* params);
    void AddProtocolLine(const QString& text);
    void TrimProtocol();

    TQuorECContainerKR5 m_container;
    TQuorEditCtrlBaseInit m_setListInit;
    TQuorEditCtrlInitTypeSingleLogic m_logicInit;
    std::unique_ptr<TEditControllerLogicMonitorSet> m_set;
    std::unique_ptr<TEditControllerLogicMonitor> m_monitor;
    bool m_trimming = false;
};

#pragma once
// The set-up wizard's host: the editor page of a network device in the main window. Its five
// pages stand behind flat tab buttons and are made, by class name, when their tab is chosen (the
// page shown before goes first); each page gets the host's wizard controller, through which it
// writes every change of the device's guided set-up. The caption names the selected device.
// Main thread only.
#include "ISubFrameContainer.h"
#include "TBaseFrame.h"
#include "TEditControllerWizard.h"
#include "TSubFrameManager.h"

class QLabel;
class QScrollArea;
class QTabBar;

namespace Krd_ns {
class IBaseDevice;
}

class TWizardFrm : public TBaseFrame, public ISubFrameContainer
{
    Q_OBJECT
public:
    static constexpr int kTabHeight = 30;

    explicit TWizardFrm(QWidget* owner = nullptr);
    ~TWizardFrm() override;

    void OnDisableFrame() override;
    void OnEnableFrame() override;
    void GetSubFrameList(Bo_ns::TObjectsList& list) override;
    QLabel* GetHintControl() override;
    TSubFrameManager* GetSubFrameManager() override;

    // ISubFrameContainer: the page gets the wizard controller, and loses it before it goes.
    void InitSubFrame(TBaseFrame* frame) override;
    void ReleaseSubFrame(TBaseFrame* frame) override;

    Krd_ns::IBaseDevice* GetDevice() const { return m_device; }
    TEditControllerWizard& WizardController() { return m_wizard; }

    QTabBar* WizardTabs;
    QWidget* WMainPanel;
    QWidget* PanelHelp;
    QLabel* Image1;
    QScrollArea* HelperScrollBox;
    QLabel* HelperTextEditor;

private:
    Krd_ns::IBaseDevice* m_device = nullptr;
    TQuorEditCtrlBaseInit m_init;
    TEditControllerWizard m_wizard;
    TSubFrameManager m_manager;
};

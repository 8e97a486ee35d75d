#pragma once
// The configuration coverage window: hosts the validation controller, switched on while the
// window is shown, rebuilds the tree from the active project every time the window is activated
// or refreshed, and offers the detail level (variant items and their data).
//
// Threads: main thread only.
#include "TQuorECContainerKR5.h"
#include "TQuorEditControllerBase.h"

#include <QDialog>

#include <memory>

class QToolBar;
class QToolButton;
class TEditControllerValidation;
class TVTFilterableStringTree;
namespace Krd_ns {
class IKRProject;
}

class TValidationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TValidationForm(QWidget* owner = nullptr);
    ~TValidationForm() override;

    // The controller's context becomes the project's root object (none without a project).
    void SetProject(Krd_ns::IKRProject* project);
    // The active project, as activating the window does.
    void Refresh();

    TEditControllerValidation* Controller() const { return m_controller.get(); }

    QToolBar* ToolBar = nullptr;
    QToolButton* RefreshButton = nullptr;
    QToolButton* DetailButton = nullptr;
    TVTFilterableStringTree* VSTValidation = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TQuorECContainerKR5 m_container;
    TQuorEditCtrlBaseInit m_init;
    std::unique_ptr<TEditControllerValidation> m_controller;
};

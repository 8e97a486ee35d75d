#pragma once
// Asks how many clones of a device to add. The project tree makes it, names the device to clone
// (SetDraft), shows it modally and, with the result 1, takes "NumberOfDevices" and "Draft" into
// the clone action's parameters (GetResult). The number and the draft are edited as the
// properties of a clone helper, through the property editors of its "GUI_ADDCLONEDEVICES" frame.
//
// Threads: main thread only.
#include "TQuorECContainerKR5.h"
#include "TTreeFrm.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TEditControllerPropMan;
class TQuorEditorContainer;

namespace Krd_ns {
class TCloneConfigHelper;
}

class TCloneStartFrm : public QDialog, public TTreeFrm::ICloneForm
{
    Q_OBJECT

public:
    static constexpr const char* kGUIFrameType = "GUI_ADDCLONEDEVICES";

    explicit TCloneStartFrm(QWidget* owner = nullptr);
    ~TCloneStartFrm() override;

    // The helper, so that the caller can set "Draft" before showing; none without an active project.
    Krd_ns::TCloneConfigHelper* GetCloneHelper() const { return m_helper.get(); }
    // "NumberOfDevices" (int) and "Draft" (the device object) of the helper into the parameters.
    void GetResult(TQuorEditCtrlDragObject* params) override;

    // TTreeFrm::ICloneForm
    void SetDraft(Krd_ns::IBaseDevice* device) override;
    // 1 after Continue, 2 after Cancel; exec() unless tests answer it.
    int ShowModal() override { return ModalRunner ? ModalRunner(*this) : exec(); }
    std::function<int(QDialog& form)> ModalRunner;

    void FormShow();

    TEditControllerPropMan* Controller() const { return m_controller.get(); }
    TQuorEditorContainer* Editors() const { return m_editors.get(); }

    QLabel* Image;
    QWidget* Panel4;
    QPushButton* btnCancel;
    QPushButton* btnContinue;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TQuorECContainerKR5 m_container;
    std::unique_ptr<TEditControllerPropMan> m_controller;
    std::unique_ptr<TQuorEditorContainer> m_editors;
    std::unique_ptr<Krd_ns::TCloneConfigHelper> m_helper;
};

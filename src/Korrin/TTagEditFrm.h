#pragma once
// The tag editor of the active project: its tag groups with the tags that carry each, buttons to
// add and remove groups and to give one a colour, and check boxes that switch the membership of
// the objects selected elsewhere. The selection is that of the editor in which the user last
// selected something (the controller that announced its focused object to the application, the
// project tree until another one does); the frame hands it to the object group controller
// whenever it changes and shows "Tagging not supported" when nothing selected can carry a tag.
// The name field under the list names the selected group (Return or leaving the field renames
// it); a group just added is selected and its field takes the keys. The controller makes every
// change. Main thread only.
#include "TBaseFrame.h"
#include "TQuorEdSlaveVclAdapter.h"
#include "TQuorEditControllerBase.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TEditControllerObjGroups;
class TVTFilterableStringTree;

namespace platform {
class MsgTarget;
}

class TTagEditFrm : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TTagEditFrm(QWidget* owner = nullptr);
    ~TTagEditFrm() override;

    QString GetCaption() override { return QStringLiteral("Tag Editor"); }
    QString GetPopupCaption() override { return GetCaption(); }

    TEditControllerObjGroups* Controller() const { return m_groups; }
    // The controller whose selection is tagged while the frame is enabled.
    TQuorEditControllerBase* SelectionSource() const { return m_source.GetMaster(); }

    TVTFilterableStringTree* VSTGroups = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnColor = nullptr;
    QLabel* LabelName = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* LabelNote = nullptr;

protected:
    void OnEnableFrame() override;
    void OnDisableFrame() override;

private:
    void Follow(TQuorEditControllerBase* source);
    // The source's selection into the controller.
    void TakeSelection();
    intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    void Listen(bool on);
    // The selected group's label into the name field; the field is off without one group.
    void ShowName();

    TQuorEditCtrlBaseInit m_init;
    std::unique_ptr<TQuorEditControllerBase> m_owned;
    TEditControllerObjGroups* m_groups = nullptr;
    TQuorEdSlaveVclAdapter m_source;
    std::unique_ptr<platform::MsgTarget> m_window;
    bool m_listening = false;
};

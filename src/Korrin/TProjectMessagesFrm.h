#pragma once
// The result messages of the active project in their two-column list: the messages the project
// keeps, each with its "To Archive" check box, then the current fitting messages of every device.
// "Move to Archive" moves the checked ones into the project history; a click on a message shows
// its object in the project tree. The messages controller does all of it; the frame gives it the
// list and the button. Main thread only.
#include "TBaseFrame.h"
#include "TQuorEditControllerBase.h"

#include <memory>

class QPushButton;
class TEditControllerMessages;
class TVTFilterableStringTree;

class TProjectMessagesFrm : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TProjectMessagesFrm(QWidget* owner = nullptr);
    ~TProjectMessagesFrm() override;

    QString GetCaption() override { return QStringLiteral("Project Messages"); }
    QString GetPopupCaption() override { return GetCaption(); }

    TEditControllerMessages* Controller() const { return m_messages; }

    TVTFilterableStringTree* VSTMessages = nullptr;
    QPushButton* btnArchive = nullptr;

private:
    TQuorEditCtrlBaseInit m_init;
    std::unique_ptr<TQuorEditControllerBase> m_owned;
    TEditControllerMessages* m_messages = nullptr;
};

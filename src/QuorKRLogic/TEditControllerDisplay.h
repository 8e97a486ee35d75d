#pragma once
// The controller behind the display page of a unit editor: it shows the one display that is
// selected in the unit's element list and switches it between the display the unit shares with
// its type's default unit and a display of its own. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IIOUnit;
}

class TEditControllerDisplay : public TEditControllerKRBOBase
{
public:
    static constexpr TQuorEditControllerAction kActSwitchIndependent = 100;

    TEditControllerDisplay(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDisplay() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDisplay"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindDisplay; }
    QString GetContextCaption() override { return QStringLiteral("Display"); }
    QString GetElementName() override { return QStringLiteral("Display"); }

    // "Value" true gives the unit's display "DisplayID" (of the unit "PIOUnit") its own copy, false
    // returns it to the shared one; each one undo step. False without parameters or display.
    bool SwitchIndependent(TQuorEditCtrlDragObject* params);
    Krd_ns::IIOUnit* GetUnit() const { return FUnit; }
    int32_t GetDisplayIndex() const { return FDisplayIndex; }

    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetActionName(TQuorEditControllerAction action) override;
    QString GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;

    // Whether the first selected entry of the remote controller stands for a display.
    static bool RemoteSelectsDisplay(TQuorEditControllerBase* remote);

private:
    Krd_ns::IIOUnit* FUnit = nullptr;
    int32_t FDisplayIndex = -1;
};

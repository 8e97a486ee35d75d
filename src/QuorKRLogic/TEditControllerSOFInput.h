#pragma once
// The inputs of one super output function, named "Input 1", "Input 2" ... by their rows: added
// within the function's limit, removed, cut, copied and pasted. It follows the selection of the
// super-output-function list: a selected function shows its inputs, anything else nothing.
// Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class ISuperOutputFct;
}

class TEditControllerSOFInput : public TEditControllerKRBOBase
{
public:
    TEditControllerSOFInput(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerSOFInput"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("SOF Input"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    // A conditional source stands for the input that holds it.
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    void InitOptions() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void RegisterActions() override;

    // The inputs vector of a super output function as a context; none for anything else.
    static Bo_ns::IBlockObject* InputsOf(Bo_ns::IBlockObject* object);

    Krd_ns::ISuperOutputFct* GetSuperOutputFct() const { return FFunction; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::ISuperOutputFct* FFunction = nullptr;
    uint32_t FLimit = 0;
};

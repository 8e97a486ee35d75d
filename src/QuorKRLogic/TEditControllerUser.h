#pragma once
// The device users of the project's user administration: added up to the user limit, removed,
// cut, copied and pasted, and put into or taken out of authorisation groups in one undo step
// (the group list runs that action on this list). Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IAdministration;
}

class TEditControllerUser : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindUser;

    TEditControllerUser(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerUser() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerUser"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("User"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override;
    void RegisterActions() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    // The user vector of the project's administration; none without a project.
    static Bo_ns::IBlockObject* UsersOf(Krd_ns::IKRProject* project);
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FUsers = nullptr;
    Krd_ns::IAdministration* FAdministration = nullptr;
    uint32_t FLimit = 0;
};

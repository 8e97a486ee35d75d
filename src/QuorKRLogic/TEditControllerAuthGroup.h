#pragma once
// The authorisation groups of the project's user administration, each with a check box (with the
// hosting frame's option 8) that shows whether the user selected in the user list (this list's
// context controller) belongs to the group; a click puts the selected users into the group or
// takes them out through the user list. Groups without a label are not shown. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}

class TEditControllerAuthGroup : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindAuthGroup;
    // The hosting frame's option for the membership check boxes.
    static constexpr int kOptionCheckBoxes = 8;

    TEditControllerAuthGroup(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerAuthGroup() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerAuthGroup"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Authorisation Group"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    int GetCheckType(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckState(Bo_ns::IQuorEditObject* object, int column) override;
    void SetCheckState(uint32_t state) override;

    // The group vector of the project's administration; none without a project.
    static Bo_ns::IBlockObject* GroupsOf(Krd_ns::IKRProject* project);

private:
    Bo_ns::IBOBaseVector* FGroups = nullptr;
};

#pragma once
// The user restrictions of a virtual mixer: the functions of one restriction category (a define
// list of the hardware database), the authorisation groups that may use each, and, beside a list
// of authorisation groups as context controller, one check box per function for the groups
// selected there. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <memory>
#include <vector>

namespace Bo_ns {
class TQuorEditObjectDummy;
} // namespace Bo_ns

class TEditControllerMixerRestriction : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindMixerRestriction;
    // The list's entries are its own placeholders: the lists hold copies of them.
    static constexpr int kOptionOwnedEntries = 5;
    // Groups 0 to 7, then group 15 in the ninth place.
    static constexpr uint32_t kShownGroups[] = {0, 1, 2, 3, 4, 5, 6, 7, 15};

    TEditControllerMixerRestriction(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerMixerRestriction() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerMixerRestriction"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckType(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckState(Bo_ns::IQuorEditObject* object, int column) override;
    void SetCheckState(uint32_t state) override;

    // The restriction category: the name of a define list of the hardware database. The host
    // sets it; a change fills the list anew.
    void SetCategoryKey(const QString& key);
    QString GetCategoryKey() const { return FCategoryKey; }
    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }

private:
    // The group an authorisation group of the context controller stands for; -1 for none.
    static int GroupOf(Bo_ns::IQuorEditObject* object);
    QString GroupName(uint32_t position);

    QString FCategoryKey;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
    std::vector<std::unique_ptr<Bo_ns::TQuorEditObjectDummy>> FFunctions;
};

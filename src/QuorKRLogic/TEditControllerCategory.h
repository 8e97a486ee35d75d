#pragma once
// The project's channel categories: added up to the category limit, removed, cut, copied and
// pasted. Rows show each category's item ID, which other objects refer to it by. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}

class TEditControllerCategory : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindCategory;

    TEditControllerCategory(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerCategory() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerCategory"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Category"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void RegisterActions() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FCategories = nullptr;
    uint32_t FLimit = 0;
};

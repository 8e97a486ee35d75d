#pragma once
// The combined logics of a virtual mixer, listed by number and label. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IAudio;
}

class TEditControllerCombiLogic : public TEditControllerKRBOBase
{
public:
    using TEditControllerKRBOBase::TEditControllerKRBOBase;
    ~TEditControllerCombiLogic() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerCombiLogic"); }
    // A virtual mixer gives its combined-logic vector; any other object no context.
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetElementName() override { return QStringLiteral("Combind Logic"); }
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindCombiLogic; }

    Bo_ns::IBOBaseVector* GetListContainer() const { return FContainer; }

private:
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::IAudio* FOwner = nullptr;
};

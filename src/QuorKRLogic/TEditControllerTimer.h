#pragma once
// The list of a virtual mixer's timers: number and label. The mixer keeps a fixed set of timers,
// so the list only renames them and changes their properties. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns

class TEditControllerTimer : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindTimer;

    using TEditControllerKRBOBase::TEditControllerKRBOBase;

    QString GetClassName() const override { return QStringLiteral("TEditControllerTimer"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Timer"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    Bo_ns::IBOBaseVector* GetTimers() const { return FTimers; }
    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }

private:
    Bo_ns::IBOBaseVector* FTimers = nullptr;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
};

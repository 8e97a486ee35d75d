#pragma once
// The list of a device's input pools: number and name; pools are added, removed, cut, copied and
// pasted up to the device's limit. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Krd_ns {
class IAudio;
} // namespace Krd_ns

class TEditControllerInputPool : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindInputPool;

    TEditControllerInputPool(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerInputPool() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerInputPool"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Input Pool"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;

    // The cached context, its audio system and the device's limit (tests, frames).
    Bo_ns::IBOBaseVector* GetPoolVector() const { return FPools; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    uint32_t GetLimit() const { return FLimit; }

private:
    bool HasRoom() const;

    Bo_ns::IBOBaseVector* FPools = nullptr;
    Krd_ns::IAudio* FAudio = nullptr;
    uint32_t FLimit = 0;
};

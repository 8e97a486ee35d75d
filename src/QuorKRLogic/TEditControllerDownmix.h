#pragma once
// The 5.1 downmixes of a device's audio system: number and name; downmixes are added, removed,
// cut, copied and pasted up to the device's limit. Sibling IDs follow the rows from 1. Main thread
// only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Krd_ns {
class IAudio;
class IBaseDevice;
} // namespace Krd_ns

class TEditControllerDownmix : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindDownmix;

    TEditControllerDownmix(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDownmix() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDownmix"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("5.1 Downmix"); }
    QString GetContextCaption() override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    Bo_ns::IBOBaseVector* GetDownmixes() const { return FDownmixes; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Krd_ns::IAudio* FAudio = nullptr;
    Bo_ns::IBOBaseVector* FDownmixes = nullptr;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    uint32_t FLimit = 0;
};

#pragma once
// The controller behind a device's list of virtual mixers: adds a mixer within the device's mixer
// limit and its free logic addresses, removes mixers, aims the audio-source frame at a mixer's
// talk sources, and, under a mixer-snapshot list as context controller, shows and sets whether
// the selected snapshot may be loaded to each mixer. Main thread only.
#include "TEditControllerKRBOBase.h"

class TQuorAudioFrm;
namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IVirtualMixer;
}

class TEditControllerVMixers : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindVMixers;
    static constexpr TQuorEditControllerAction kActionTalk1Source = 100;
    static constexpr TQuorEditControllerAction kActionTalk2Source = 101;
    // The option that gives the rows their loadable-to check boxes.
    static constexpr int kOptionLoadableChecks = 8;
    static constexpr uint32_t kMsgNoLogicAddresses = 0x21020025;

    TEditControllerVMixers(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerVMixers"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("Virtual Mixer"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase*) override { return false; }
    void RegisterActions() override;
    Bo_ns::IBlockObject* GetElementContainer() override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    // The device records its mixer list itself when it adds one.
    Bo_ns::IBlockObject* GetActionUndoObject(TQuorEditControllerAction action) override;
    int GetCheckType(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckState(Bo_ns::IQuorEditObject* object, int column) override;
    void SetCheckState(uint32_t state) override;

    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    // The device's list of virtual mixers; none for a device that keeps no mixers.
    static Bo_ns::IBOBaseVector* MixerListOf(Krd_ns::IBaseDevice* device);

private:
    void OnTalkSource(QObject* sender);
    Krd_ns::IVirtualMixer* SelectedMixer();

    Krd_ns::IBaseDevice* FDevice = nullptr;
    Bo_ns::IBOBaseVector* FMixers = nullptr;
    TQuorAudioFrm* FAudioFrame = nullptr;
    QObject* FTalk1Link = nullptr;
    QObject* FTalk2Link = nullptr;
};

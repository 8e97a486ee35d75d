#pragma once
// The fixed processings of a device's audio system: number and name; processings are added,
// removed, cut, copied and pasted up to the device's limit, and the audio-source frame is aimed at
// the source that feeds the selected one. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

class TQuorAudioFrm;
namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Krd_ns {
class IAudio;
class IBaseDevice;
} // namespace Krd_ns

class TEditControllerFixedProc : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindFixedProc;
    static constexpr TQuorEditControllerAction kActionSelectSource = 100;

    TEditControllerFixedProc(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerFixedProc() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerFixedProc"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Fixed Processing"); }
    QString GetContextCaption() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool InitContext(TQuorEditControllerBase* remote) override;

    // Aims the audio-source frame at the "Source" of the first selected fixed processing.
    void OnSelectSource(QObject* sender);

    Bo_ns::IBOBaseVector* GetFixedProcs() const { return FFixedProcs; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FFixedProcs = nullptr;
    Krd_ns::IAudio* FAudio = nullptr;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    uint32_t FLimit = 0;
    TQuorAudioFrm* FAudioFrame = nullptr;
    QObject* FSourceLink = nullptr;
};

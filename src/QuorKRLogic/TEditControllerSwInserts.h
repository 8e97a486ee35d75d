#pragma once
// The switchable inserts of a device's audio system: number and name; inserts are added, removed,
// cut, copied, pasted and dragged out while the device's limit has room, and the audio-source
// frame is aimed at the source of the one selected insert. Sibling IDs follow the rows from 0.
// Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

class TQuorAudioFrm;
namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Krd_ns {
class IAudio;
} // namespace Krd_ns

class TEditControllerSwInserts : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindSwInserts;
    static constexpr TQuorEditControllerAction kActionSelectSource = 101;

    TEditControllerSwInserts(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerSwInserts() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerSwInserts"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Switchable Inserts"); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    // Aims the audio-source frame at the "Source" of the one selected insert.
    void OnSelectSource(QObject* sender);

    Bo_ns::IBOBaseVector* GetInserts() const { return FInserts; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    uint32_t GetLimit() const { return FLimit; }

private:
    bool HasRoom() const;

    Krd_ns::IAudio* FAudio = nullptr;
    Bo_ns::IBOBaseVector* FInserts = nullptr;
    uint32_t FLimit = 0;
    TQuorAudioFrm* FAudioFrame = nullptr;
    QObject* FSourceLink = nullptr;
};

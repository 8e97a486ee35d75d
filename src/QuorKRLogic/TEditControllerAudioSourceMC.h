#pragma once
// The audio sources of one multi-channel object (a downmix, level detect or fader channel): one
// entry per channel with its label and the signal assigned to it. A signal is assigned through
// the audio-source frame, by a drop, or through the paired link field; a multi-channel source
// dropped on the first entry of an unassigned list fills every entry it has a channel for.
// A slave of the list whose selection gives the object. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include "BVIVector.h"

class TQuorAudioFrm;
class TQuorAudioLink;
namespace Krd_ns {
class TAudioID;
}

class TEditControllerAudioSourceMC : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindAudioSourceMC;
    static constexpr TQuorEditControllerAction kActionSelect = 101;
    using TSources = Bo_ns::TBVIVector<Krd_ns::TAudioID>;

    TEditControllerAudioSourceMC(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerAudioSourceMC() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerAudioSourceMC"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void RegisterActions() override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // Assigns the source to the selected entry, or, dropped whole on the first entry of an
    // unassigned list, its channels to the entries in turn. One undo edit.
    virtual void SetSources(const Krd_ns::TAudioID& source);
    // The number of channels of a provider format: 1, 2, 6, or 0.
    static quint32 ChannelCount(quint32 format);

    TSources* GetSources() const { return FSources; }

private:
    void OnSelect(QObject* sender);
    void OnSelectionChanged();
    void OnLinkChanged();
    Krd_ns::TAudioID* EntryAt(int32_t index) const;

    TSources* FSources = nullptr;
    TQuorAudioFrm* FAudioFrame = nullptr;
    TQuorAudioLink* FAudioLink = nullptr;
    // The selection across a format change of the level detect, and whether the view is locked
    // for it.
    TQuorECIndexSet FFormatSelection;
    bool FFormatLocked = false;
};

#pragma once
// The fader channels of one virtual mixer: number, name, audio source and one property column
// of the frame's choice. Channels are added at the end or after the selected one, removed, cut,
// copied, pasted, sorted and moved; a channel's sources are picked in the audio-source window,
// channels become clean-feed channels or stop being ones, and an audio source dropped on a
// channel (or on the placeholder row, which makes one) becomes its source. The limit counts the
// channels of the whole device. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IAllocProvider;
class IKRRedirector;
class IVirtualMixer;
class TFaderCh;
} // namespace Krd_ns

class TEditControllerFaderChs : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindFaderChs;
    static constexpr TQuorEditControllerAction kActionPickSource = 100;
    static constexpr TQuorEditControllerAction kActionPickMicSource = 102;
    static constexpr TQuorEditControllerAction kActionSelected = 103;
    static constexpr TQuorEditControllerAction kActionPickAltSource = 104;
    static constexpr TQuorEditControllerAction kActionSetLogic = 105;
    static constexpr TQuorEditControllerAction kActionCleanFeed = 106;
    // To the application window: aim the audio-source window at a source without showing it
    // (1137), aim it and show it (1138).
    static constexpr uint32_t kMsgAimAudioSource = 0x400 + 113;
    static constexpr uint32_t kMsgShowAudioSource = 0x400 + 114;
    static constexpr uint32_t kMsgNoLogicAddresses = 0x21020025;
    static constexpr uint32_t kMsgNoPotAddresses = 0x6102004B;
    static constexpr uint32_t kMsgTooManyChannels = 0xA0020063;
    static constexpr uint32_t kMsgRemoveCleanFeedBus = 0x61020023;
    static constexpr int kRowHeight = 18;
    static constexpr int kPagebreakRowHeight = 36;

    TEditControllerFaderChs(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerFaderChs() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerFaderChs"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Fader Channel"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void MeasureRowHeight(Bo_ns::IQuorEditObject* object, int& height) override;
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& painter, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    void OnEditModeChanged(int32_t& mode, int32_t& old) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    Bo_ns::IBlockObject* GetElementContainer() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // The execute handlers of Add, Insert and Remove: Add and Insert check the addresses and the
    // limit first and say which is short.
    void OnAdd(QObject* sender);
    virtual void OnInsert(QObject* sender);
    void OnRemove(QObject* sender);

    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }
    Krd_ns::IKRRedirector* GetChannelList() const { return FChannels; }
    uint32_t GetLimit() const { return FLimit; }
    // The caption of a mixer's channel lists: device type, device name, mixer name.
    static QString MixerCaption(Krd_ns::IVirtualMixer* mixer);
    // The fader channels of the mixer's whole device.
    uint32_t GetDeviceChannelCount();

protected:
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    // The allocator of the mixer's logic and pot addresses.
    virtual Krd_ns::IAllocProvider* GetIDAllocator();

private:
    // Add's three checks, each showing its message when it fails.
    bool CheckLogicAddresses();
    bool CheckRoomForChannel();
    Krd_ns::TFaderCh* SelectedChannel();
    bool PickSource(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    bool SetCleanFeed(TQuorEditCtrlDragObject* params);
    Krd_ns::TFaderCh* DropTarget(TQuorEditCtrlDragObject* object);

    Krd_ns::IVirtualMixer* FMixer = nullptr;
    Krd_ns::IKRRedirector* FChannels = nullptr;
    // No limit until the first context.
    uint32_t FLimit = 0xFFFFFFFF;
};

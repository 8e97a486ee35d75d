#pragma once
// The fixed inserts of a virtual mixer: one row per layer of every fader, in fader order, with the
// layer's name, its fader channel and the source inserted into it. The source is picked in the
// audio-source frame or dropped on the row. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

class TQuorAudioFrm;
namespace Krd_ns {
class IBaseDevice;
class IVirtualMixer;
} // namespace Krd_ns

class TEditControllerFixedInsert : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindFixedInsert;
    static constexpr TQuorEditControllerAction kActionSelectSource = 100;

    TEditControllerFixedInsert(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerFixedInsert() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerFixedInsert"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void OnObjectClick(int32_t row, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // Aims the audio-source frame at the "InsertSource" of the first selected layer.
    void OnSelectInsertSource(QObject* sender);

    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }

private:
    Krd_ns::IVirtualMixer* FMixer = nullptr;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    TQuorAudioFrm* FAudioFrame = nullptr;
    QObject* FSourceLink = nullptr;
};

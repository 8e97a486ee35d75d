#pragma once
// The level detects of a device's logic: listed, added against the limit and two consecutive free
// logic addresses each, cut, copied and pasted; action 100 concerns the loudness meter DSP
// function (catalogue id 52), which the device holds only so many times. Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

#include "DSPFunction.h"

class TEditControllerLevelDetect : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kLimitMessage = 0xA0020016;
    static constexpr uint32_t kMeterFunctionID = 52;

    TEditControllerLevelDetect(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerLevelDetect() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerLevelDetect"); }
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Level Detect"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    void InitOptions() override {}
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindLevelDetect; }

    const TKRLogicListContext& GetListContext() const { return FList; }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    const Dspfunctions_ns::TDSPFunction& GetDSPFunction() const { return *FDSPFunction; }

protected:
    // The device's DSP plug-in mask, the high part of the catalogue keys; false without DSP data.
    virtual bool GetDSPMask(Krd_ns::IBaseDevice* device, uint32_t& mask);
    // How many instances of the DSP function the device uses.
    virtual int CountFunctionUses(Krd_ns::IBaseDevice* device, uint32_t functionID);

private:
    TKRLogicListContext FList;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    std::unique_ptr<Dspfunctions_ns::TDSPFunction> FDSPFunction;
};

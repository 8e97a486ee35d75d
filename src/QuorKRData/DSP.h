#pragma once
// One DSP of a DSP module of the device: a process block of type 0x1011 with
// a capacity, whose sub-processes are the blocks the fitting placed on it.
// Its sibling ID is module ID * 256 + the DSP's index on the module; all DSPs
// of one module share the module's channels. Only written. Main thread only.
#include "DSPProcessBlock.h"
#include "IDSP.h"

namespace Krd_ns {

class TDSPModule;

class TDSP : public TDSPProcessBlock, public IDSP
{
public:
    // {BE1BAF25-3C19-4C44-B0F3-39EBB95EB6DA}
    static const Bo_ns::TQuorClassID ClassID;
    // The sub-process that holds channels back until a block is placed.
    static constexpr quint32 ReservedChannelsType = 0x2003;

    explicit TDSP(Bo_ns::IBlockObject* parent);
    ~TDSP() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IDSP (GetKRObject serves both interfaces)
    IKRObject* GetKRObject() override { return this; }
    IDSPProcessBlock* GetProcessBlock() override { return this; }
    void SetResources(const Dspfunctions_ns::TDSPResource& capacity) override;
    void AddBlock(IDSPProcessBlock* block) override;
    Dspfunctions_ns::TDSPModuleChannels GetModuleChannelCapacity() override;
    Dspfunctions_ns::TDSPModuleChannels GetModuleChannelsUsed() override;
    Dspfunctions_ns::TDSPModuleChannels GetModuleChannelsFree() override;
    double GetFreeFigure() override;

    quint32 GetModuleNumber() const { return GetID() >> 8; }
    // The module through the device's fitting; null without one.
    TDSPModule* GetModule() const;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDSP"); }
};

} // namespace Krd_ns

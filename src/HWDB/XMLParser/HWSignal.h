#pragma once
// One group of audio channels of a part in one direction and of one audio
// type. Its sibling ID is the signal's ID; it owns its channels, whose
// sibling IDs are the channel IDs 1..0x7FFF.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWSignal.h"

class QDomElement;

namespace Hwinfo_ns {

class THWSignal : public THWInfo, public IHWSignal
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWSignal;
    static constexpr quint32 ChannelsID = 2;
    // Channel IDs run from 1 to this.
    static constexpr quint32 MaxChannelID = 0x7FFF;

    explicit THWSignal(Bo_ns::IBlockObject* parent);
    ~THWSignal() override;

    // "Signal Type %d Range %d".
    QString GetLabel() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IHWInfo* GetHWInfo() override { return this; }
    bool HasChannelAt(quint32 offset) override;

    // Reads one <CHANNEL> element into a new channel with the next free ID;
    // unless the range is static, the signal's range then ends with the
    // aligned block that holds the channel. Null when no channel can be made.
    IHWInfo* ReadChannel(const QDomElement& element);

    // Range in bits 0-13, StaticRange in 14, IOFlag in 15, Type in 16-21.
    quint32 GetSignalWord() const { return m_signal; }
    THWDBObjectVector& Channels() { return m_channels; }

private:
    THWDBObjectVector m_channels;
    quint32 m_signal = 0;
};

} // namespace Hwinfo_ns

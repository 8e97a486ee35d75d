#pragma once
// The subscription of one input sub-channel of an AES67 module: which announced stream it
// receives ("Source", a stream name). Kept in the device audio system's list
// "AES67StreamConfig" under the sub-channel's audio address, which the IO channel maintains.
// Its properties come from the hardware database's definition "TAES67StreamConfig".
// Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class IAES67StreamConfig
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~IAES67StreamConfig() = default;
};

class TAES67StreamConfig : public TKRXMLObject, public IAES67StreamConfig
{
public:
    // {02F9F583-FF05-439C-994C-BED191F6E521}
    static constexpr Bo_ns::TQuorClassID ClassID{0x02F9F583, 0xFF05, 0x439C, 0x99, 0x4C, 0xBE,
                                                 0xD1,       0x91,   0xF6,   0xE5, 0x21};

    explicit TAES67StreamConfig(Bo_ns::IBlockObject* parent);

    IKRObject* AsKRO() override { return this; }
    // A stream of any device may be subscribed.
    bool AcceptsAudioSource(const TAudioID&, const TAudioID&) override { return true; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TAES67StreamConfig"); }
};

} // namespace Krd_ns

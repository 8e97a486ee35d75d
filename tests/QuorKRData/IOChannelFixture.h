#pragma once
// IO channels placed as a unit's audio set-up places them: the unit holds one unit-I/O range per
// signal block of its part, and each channel one range inside its block at the offset of its
// hardware channel definition. The AES67 interface of the seed database (part 8346) has an input
// block of three mono subscriptions (channel groups 0, 0, 1) and an output block of two mono
// streams, a stereo line, two mono lines and a 5.1 line (offsets 0, 1, 2, 4, 5, 6).
#include "IOUnitFixture.h"

#include "Audio.h"
#include "AudioIDProvider.h"
#include "IOChannel.h"

namespace krtest {

// Ranges of the unit's blocks in block order, as providers 1, 2, ... of the unit.
inline void AddBlockRanges(TIOUnit* unit, const std::vector<TAudioIDCreationInfo>& blocks)
{
    unit->GetProviders()->InitProviders(blocks.data(), quint32(blocks.size()), unit->GetDevice());
}

// A channel of the format at the offset of the unit's block range (its provider index); its
// sibling ID is its first address, with bit 15 for outputs.
inline TIOChannel* AddChannel(TIOUnit* unit, quint32 block, quint32 offset, quint32 format)
{
    IAudioIDProvider* range = unit->GetProvider(block);
    auto* channel =
        range ? dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNewKRObject(BO_END_POS)) : nullptr;
    if (!channel)
        return nullptr;
    const quint32 count = format == AF_7_1 ? 8 : AudioFormatChannels[format];
    const TAudioIDCreationInfo record(range->GetKind(), format, count, range->IsOutput(),
                                      range->GetFirstAddress() + offset, offset, 1);
    channel->GetProviders()->InitProviders(&record, 1, unit->GetDevice());
    channel->SetID(channel->GetSubChannelAudioID(0) | (range->IsOutput() ? 0x8000u : 0u), sidNormal);
    return channel;
}

class IOChannelTest : public IOUnitTest
{
protected:
    static constexpr quint32 AES67Type = TIOUnit::Aes67InterfaceType;
    // Provider indexes of the AES67 interface's blocks.
    static constexpr quint32 Inputs = 0;
    static constexpr quint32 Outputs = 1;

    void SetUp() override
    {
        IOUnitTest::SetUp();
        unit = device->AddUnit(5);
        const quint32 mode = 0;
        unit->SetPartType(AES67Type, &mode, nullptr, nullptr);
        unit->GetLabelValue()->SetText(QStringLiteral("Stage"));
        // The tests place their own channels.
        unit->GetChannels()->Clear();
        AddBlockRanges(unit, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 3, false),
                              TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 12, true)});
    }
    void TearDown() override
    {
        unit = nullptr;
        IOUnitTest::TearDown();
    }

    TAudio* Audio() { return device->GetAudioSystem(); }
    TKRObjectVec* Routings() { return Audio()->GetVector(TAudio::OutputRoutings); }
    TKRObjectVec* StreamConfigs() { return Audio()->GetVector(TAudio::AES67StreamConfigs); }
    quint32 OutputBase() { return unit->GetProvider(Outputs)->GetFirstAddress(); }
    quint32 InputBase() { return unit->GetProvider(Inputs)->GetFirstAddress(); }

    TIOUnit* unit = nullptr;
};

} // namespace krtest

#pragma once
// A network device "Core" (device 5) with a stereo pair and a mono source of
// audio, whose functions of one of the audio system's vectors the output
// function tests make, copy and read back.
#include "AudioIDFixture.h"

#include "Audio.h"
#include "KRObjectVec.h"
#include "Logic.h"

#include <memory>

namespace krtest {

template <class TFunction, quint32 VectorID> class OutputFctFixture : public AudioIDTest
{
protected:
    void SetUp() override
    {
        AudioIDTest::SetUp();
        device = AddDevice<TNetDevice>(5);
        device->SetLabel(QStringLiteral("Core"));
        bus = std::make_unique<TAudioSource>(device, std::vector<TAudioIDCreationInfo>{
                                                         TAudioIDCreationInfo(AT_PGMBUS, AF_STEREO, 2, false),
                                                         Mono(AT_FIXEDPROC)});
    }
    void TearDown() override
    {
        bus.reset();
        device = nullptr;
        AudioIDTest::TearDown();
    }
    TKRObjectVec* Functions() { return device->GetAudioSystem()->GetVector(VectorID); }
    TFunction* AddFunction(const QString& label)
    {
        auto* function = dynamic_cast<TFunction*>(Functions()->InsertNewKRObject(quint32(-1)));
        if (function)
            function->SetLabel(label);
        return function;
    }
    static TAudioID* Audio(TKRObject* owner, const char* name)
    {
        return dynamic_cast<TAudioID*>(owner->GetPropObject(QString::fromLatin1(name)));
    }
    // Channel of provider 0 (the pair) or 1 (the mono source).
    quint32 Channel(quint32 provider, quint32 channel) { return bus->GetAudioID(provider, channel)->GetValue(); }

    TNetDevice* device = nullptr;
    std::unique_ptr<TAudioSource> bus;
};

} // namespace krtest

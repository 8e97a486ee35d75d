#pragma once
// A summing bus of a device (program, auxiliary, pre-fade listen) or an N-1
// bus, as the mixer, the filters and the editors use it. Bus types: 0 PGM,
// 1 AUX, 2 PFL, 3 N-1, 99 outside both bus lists; formats: 0 mono, 1 stereo,
// 2 5.1, 3 7.1.
#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class IKRObject;
class IVirtualMixerVirtualChild;

class ISumBus
{
public:
    virtual IKRObject* AsSumBusKRO() { return nullptr; }
    virtual IVirtualMixerVirtualChild* AsSumBusMixerChild() { return nullptr; }
    virtual QString GetBusLabel() { return QString(); }
    virtual quint32 GetBusType() = 0;
    // False, changing nothing, for the same type and for N-1 buses.
    virtual bool SetBusType(quint32 type)
    {
        (void)type;
        return false;
    }
    // The resource limit of the bus's type.
    virtual quint32 GetMaxBusCount() { return 0; }
    virtual quint32 GetBusFormat() { return 0; }
    virtual bool SetBusFormat(quint32 format)
    {
        (void)format;
        return false;
    }
    // Gives the bus its audio signals, or the kind of its type to the ones it has.
    virtual void UpdateAudioProvider() {}

protected:
    virtual ~ISumBus() = default;
};

} // namespace Krd_ns

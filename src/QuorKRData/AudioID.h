#pragma once
// The 32-bit reference to an audio signal of a device: bits 0-14 the address,
// 15 output, 16 phase, 22-23 the provider's channel format, 24-31 the device
// ID; 0 is unassigned. Each value is registered with its owner so that the
// project can find and retarget every reference when a provider moves, and
// keeps a small cache of the provider that supplies the addressed signal.
// Stored as a plain 32-bit number. Main thread only.
#include "BVBaseVector.h"
#include "AudioIDCreationInfo.h"

#include "BaseQuorDataTypeDef.h"
#include "IValidateData.h"
#include "QuorClass.h"
#include "QuorEditObject.h"
#include "RegisteredValue.h"

#include <QString>

#include <array>

namespace Bo_ns {
class TQuorClassInfo;
}

namespace Krd_ns {

class IAudioIDProvider;
class IBaseDevice;
class IKRObject;
class IKRProject;
class TIOChannel;

// Provider kinds (the database's AUDIOTYPE).
enum EAudioProviderKind : quint32 {
    AT_NONE = 0,
    AT_PFL = 1,
    AT_PGMBUS = 2,
    AT_AUXBUS = 3,
    AT_MONITORBUS = 4,
    AT_ROT_MON_SEL = 5,
    AT_SINGLE_ROT_MON_SEL = 6,
    AT_OUTPUTFCT = 7,
    AT_CLEANFEED = 8,
    AT_SUPEROUTPUTFCT = 9,
    AT_MIDI = 10,
    AT_MASTER_PGM = 11,
    AT_MASTER_AUX = 12,
    AT_FIXEDPROC = 13,
    AT_GLOBALPOOL = 14,
    AT_PREFADER = 15,
    AT_SELECTOR = 16,
    AT_TALKBACK = 17,
    AT_SWITCH_INS = 18,
    AT_VCA_FADER = 19,
    AT_DOWNMIX = 20,
    AT_CARDIO = 63,
};

struct TAudioChannelName
{
    const char16_t* Short;
    const char16_t* Long;
};

// Short and long names of the channels of a provider, by channel offset.
extern const std::array<TAudioChannelName, 8> AudioChannelNames;
// Names of the provider kinds 0-20.
extern const std::array<const char16_t*, 21> AudioProviderKindNames;
// Channels of the formats; 7.1 providers count their own channels (0 here).
extern const std::array<quint32, 4> AudioFormatChannels;

// The registered data type "KR5_AUDIOID".
class TQuorAudioIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    static constexpr qint32 TypeCode = 29;
    TQuorAudioIDDef();
};

class TAudioID : public Bo_ns::IQuorClass,
                 public Bo_ns::THexNumRegistered<unsigned int>,
                 public Bo_ns::TQuorEditObject,
                 public Bo_ns::IValidateData
{
public:
    // {79344FFD-4B82-4E16-BF72-FF0FA00CC3FA}
    static const Bo_ns::TQuorClassID ClassID;

    static constexpr quint32 AddressMask = 0x7FFF;
    static constexpr quint32 OutputBit = 0x8000;
    static constexpr quint32 PhaseBit = 0x10000;
    static constexpr quint32 FormatShift = 22;
    static constexpr quint32 DeviceShift = 24;

    // Options: 2 the global empty value, 8 silent (no destruction notice, options not handed on).
    static constexpr quint32 OptionEmpty = 2;
    static constexpr quint32 OptionSilent = 8;

    static constexpr quint32 TraceChanged = 0x20000005;
    static constexpr quint32 TraceUpdating = 0x2006;
    static constexpr quint32 TraceFix = 0x2002;

    // Project notices.
    static constexpr quint32 NoticeDestroyed = 5;

    // The class broker's form: parameter 0 the registry, 1 the value name, 2 the
    // preferred sub-channel, 3 the options.
    TAudioID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    TAudioID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, const QString& name = QString(),
             quint8 subChannel = 0, quint32 options = 1);
    TAudioID(IKRProject* project, quint32 value);
    TAudioID(IKRProject* project, IAudioIDProvider* provider, quint32 options);
    TAudioID(quint32 value, quint32 options);
    // The value vector's element form.
    TAudioID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, int)
        : TAudioID(owner, registry, QString())
    {
    }
    TAudioID(const TAudioID& other);
    TAudioID& operator=(const TAudioID& other);
    ~TAudioID() override;

    // The process-wide empty value (value 0, options 2).
    static TAudioID& Empty();

    // Bit fields.
    quint32 GetAddress() const { return GetValue() & AddressMask; }
    bool IsOutput() const { return GetValue() & OutputBit; }
    bool GetPhase() const { return GetValue() & PhaseBit; }
    quint32 GetFormat() const { return (GetValue() >> FormatShift) & 3; }
    quint32 GetDeviceID() const { return GetValue() >> DeviceShift; }
    bool IsAssigned() const { return GetValue() != 0; }
    bool IsUnassigned() const { return GetValue() == 0; }

    // The provider cache.
    void RefreshProvider(IAudioIDProvider* provider, quint32 value);
    IAudioIDProvider* FindProvider() const;
    Bo_ns::IBlockObject* GetProvidingObject() const { return m_providingObject; }
    quint32 GetProviderKind() const { return IsAssigned() ? (m_providerInfo >> 16) & 0xFF : 0; }
    quint32 GetProviderChannelCount() const { return m_providerInfo & 0xFFFF; }
    quint32 GetProviderFirst() const { return m_providerFirst; }
    quint32 GetProviderFormat() const { return (m_providerFirst >> FormatShift) & 3; }
    quint32 GetChannelOffset() const { return (GetAddress() - (m_providerFirst & AddressMask)) & AddressMask; }
    quint32 GetLastChannelIndex() const;
    quint8 GetDeviceFamily() const { return m_family; }

    // IO channels as providers: their hardware "IOType".
    bool IsIOTypeAB() const;  // 13 or 14
    bool IsIOTypeCD() const;  // 15 or 16
    bool IsStreamChannel() const;
    bool IsPlainInput() const;

    // Devices.
    bool SetDeviceID(quint32 id);
    IBaseDevice* FindDevice() const;
    IBaseDevice* GetDevice() const;

    // Changes.
    bool SetValue(unsigned int value) override;
    bool SetFromAudioID(const TAudioID& source);
    void CopyAll(const TAudioID& source);
    bool SetAddress(quint32 address);
    void SetSubChannel(quint32 index);
    bool SetPhase(bool on);
    bool SetOutput(const int* output);
    bool SetPreferredSubChannel(quint8 channel);
    quint8 GetPreferredSubChannel() const { return m_preferredSubChannel; }
    void Clear();
    // Records the value's owner for undo under the action, before a change.
    void RecordUndo(const QString& action) const;
    // Clears the value with an undo record of the action ("Remove AudioID").
    void Remove(const QString& action);
    void ResetToDefault();
    bool GetNextChannelAudioID(TAudioID& out) const;

    // Options.
    quint32 GetOptions() const { return m_options; }
    bool HasOption(quint32 mask) const { return m_options & mask; }
    bool AddOption(quint32 mask);

    // Acceptance of a candidate source by this value's owner.
    bool IsAccepted(const TAudioID& candidate) const;

    // Comparisons.
    static bool IsSameProvider(const TAudioID& a, const TAudioID& b);
    static bool IsSameSignal(const TAudioID& a, const TAudioID& b);
    static bool LessByValue(const TAudioID& a, const TAudioID& b) { return a.GetValue() < b.GetValue(); }

    // Texts.
    using Bo_ns::TQuorEditObject::GetDisplayName;
    QString GetDisplayName(bool compact, bool withChannel, bool withDevice, bool withMixer) const;
    QString GetFullDisplayName(bool compact, bool withDevice, bool withMixer) const;
    QString GetOwnerText() const;
    QString GetProviderUnitName() const;
    QString GetLabel() const { return m_label; }
    // A free-standing, silent copy with the same cache (registered nowhere).
    TAudioID Detached() const;
    void SetLabel(const QString& name) { m_label = name; }

    IKRProject* GetProject() const { return m_project; }

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IBlockValue
    void InitValue() override;

    // IQuorEditObject: the short display name; renaming is refused.
    QString GetName() const override { return GetDisplayName(true, true, false, false); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject* other) override { AssignFromEditObject(other); }
    quint8 AssignFromEditObject(Bo_ns::IQuorEditObject* other);

    // IValidateData: 1 valid, -1 a device of family 11, -2 no provider, -3 not accepted,
    // -4 an unknown device.
    int Validate() override;
    int Fix(Bo_ns::TQuorResultInfo* record, int code) override;
    bool GetOwnerUID(Bo_ns::TUID& path) override;

    // The project object the value belongs to: its parent, or the owner of the container it lies in.
    IKRObject* OwnerObject() const;

private:
    // The short name of a signal of an IO channel; an announced stream's name takes no channel
    // suffix.
    QString ChannelText(TIOChannel* channel, IBaseDevice* device, bool compact, bool withChannel,
                        bool& channelSuffix) const;
    void RefreshFamily();
    void Notify(quint32 code) const;
    // The providing object when it is a live IO channel, else none.
    IKRObject* ProvidingChannel() const;
    // The IO channel's "IOType", or -1 when the provider is no live IO channel.
    qint32 ChannelIOType() const;

    quint32 m_providerInfo = 0;
    quint32 m_providerFirst = 0;
    Bo_ns::IBlockObject* m_providingObject = nullptr;
    QString m_label;
    quint8 m_family = 0;
    quint32 m_options = 1;
    IKRProject* m_project = nullptr;
    quint8 m_preferredSubChannel = 0;
};

} // namespace Krd_ns

// The element type's name in the class names of vectors of this reference.
template <> struct Bo_ns::TBVElementTypeName<Krd_ns::TAudioID>
{
    static QString Get() { return QStringLiteral("Krd_ns::TAudioID"); }
};

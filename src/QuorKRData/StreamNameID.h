#pragma once
// The name of an AES67 stream that another device announces, as the text value an input
// sub-channel subscribes to ("Source" of an AES67 stream configuration). It stands where an audio
// source is expected: it answers the audio-reference queries as a source that has a name and no
// number, and is tested with the same acceptance rules. Registered in the project's registry of
// stream names (kind 4) while it lives, so that renames of the project, devices and units reach
// it. Main thread only.
#include "BVarString2.h"
#include "QuorPropertyCacheLink.h"
#include "QuorEditObject.h"
#include "RegisteredValue.h"

namespace Bo_ns {
class ICharFilter;
class IQuorProperty;
class TQuorPropertyData;
} // namespace Bo_ns

namespace Krd_ns {

class IBaseDevice;
class IKRObject;
class IKRProject;
class TAudioID;
class TQuorStreamNameIDDef;

class IStreamNameID
{
public:
    virtual ~IStreamNameID() = default;
    virtual const Bo_ns::ICharFilter* GetCharFilter() const = 0;
    virtual Bo_ns::TBBaseStringIntf* AsString() = 0;
};

class TStreamNameID : public Bo_ns::TBVarString2,
                      public Bo_ns::TQuorEditObject,
                      public Bo_ns::TRegisteredValue,
                      public IStreamNameID,
                      public Bo_ns::TQuorPropertyCacheLink
{
public:
    // {1D49838E-0AE3-4D6F-AAB6-1C4D081E3F5C}
    static constexpr Bo_ns::TQuorClassID ClassID{0x1D49838E, 0x0AE3, 0x4D6F, 0xAA, 0xB6, 0x1C,
                                                 0x4D,       0x08,   0x1E,   0x3F, 0x5C};
    // The project's registry of stream names.
    static constexpr int RegistryKind = 4;
    static constexpr quint32 TraceChanged = 0x20000005;
    // The audio-reference answers of a named source: the kind of IO units and channels, the
    // picker's options 4 and 16.
    static constexpr quint32 ProviderKind = 63;
    static constexpr quint32 Options = 20;

    // The class broker's form: the parameters of a variable string (0 text, 1 maximum length,
    // 2 options, 3 character filter).
    TStreamNameID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    TStreamNameID(Bo_ns::IBlockObject* owner, const TQuorStreamNameIDDef& definition, const QString& text);
    ~TStreamNameID() override;
    TStreamNameID(const TStreamNameID&) = delete;
    TStreamNameID& operator=(const TStreamNameID&) = delete;

    // The text; the same text again records nothing and answers false.
    bool SetText(const QString& text) override;
    using TBVarString2::GetText;

    // IQuorClass: a new stream name under the same owner with the same limits and text.
    Bo_ns::IQuorClass* Clone() override;

    // IStreamNameID
    const Bo_ns::ICharFilter* GetCharFilter() const override { return TBVarString2::GetCharFilter(); }
    Bo_ns::TBBaseStringIntf* AsString() override { return this; }

    // IQuorPropertyCache: the property that holds the value sees its changes.
    void AttachProperty(Bo_ns::IQuorProperty* property) override;

    // The audio-reference face: a source with a name and no number.
    void RefreshProvider() {}
    using Bo_ns::TQuorEditObject::GetDisplayName;
    QString GetDisplayName(bool compact, bool withChannel, bool withDevice, bool withMixer) const;
    QString GetFullDisplayName(bool compact, bool withDevice, bool withMixer) const;
    IBaseDevice* FindDevice() const;
    bool IsAssigned() const { return !GetTextRef().isEmpty(); }
    bool IsUnassigned() const { return GetTextRef().isEmpty(); }
    // Provided by an IO channel of IO type 15 or 16: true for every stream name.
    bool IsIOTypeCD() const { return true; }
    bool IsIOTypeAB() const { return false; }
    bool IsStreamChannel() const { return false; }
    bool IsOutput() const { return false; }
    quint32 GetProviderKind() const { return ProviderKind; }
    quint32 GetValue() const { return 0; }
    quint32 GetAddress() const { return 0; }
    quint32 GetDeviceID() const { return 0; }
    quint32 GetProviderFormat() const { return 0; }
    quint32 GetChannelOffset() const { return 0; }
    bool GetPhase() const { return false; }
    Bo_ns::IBlockObject* GetProvidingObject() const { return nullptr; }
    // The reference options (not the string's option word, GetOptions).
    quint32 GetSourceOptions() const { return Options; }
    bool HasOption(quint32 mask) const { return mask == 4 || mask == 16; }
    // Whether the owner takes the candidate as the stream this name subscribes to: any candidate
    // when there is no owner, else one the owner accepts that is a stream channel or unassigned.
    bool IsAccepted(const TAudioID& candidate) const;
    bool IsAcceptedIn(const TAudioID& candidate) const;

    // The edit-object face: the name is the stream name; renaming is refused; another value is
    // taken over only when it is accepted.
    QString GetName() const override { return GetDisplayName(false, false, false, false); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject* other) override { AssignFromEditObject(other); }
    bool AssignFromEditObject(Bo_ns::IQuorEditObject* other);

    IKRProject* GetProject() const { return m_project; }

private:
    // The owner as project object (a container's owner for a container); null when none.
    IKRObject* OwnerObject() const;
    void BeforeUpdate(Bo_ns::TQuorPropertyData& record);
    void AfterUpdate(const Bo_ns::TQuorPropertyData& record);

    IKRProject* m_project = nullptr;
};

} // namespace Krd_ns

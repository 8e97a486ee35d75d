#pragma once
// One audio address range of a device: stored as its first audio ID
// ("DataAddr") and its information word ("DataInfo": channel count, kind),
// placed inside a parent provider's range and followed by the references to
// it when it moves. Main thread only.
#include "IAudioIDProvider.h"

#include "BlockObject.h"
#include "QuorClass.h"
#include "QuorClassID.h"

#include <array>
#include <memory>
#include <vector>

namespace Krd_ns {

class IKRProject;

// The start addresses of the kinds placed at fixed addresses (MIDI, Master PGM,
// Master AUX, VCA fader); 0 for the kinds placed by searching.
extern const std::array<quint32, 21> FixedAudioBases;

class TAudioIDProvider : public Bo_ns::IQuorClass, public Bo_ns::TBlockObject, public IAudioIDProvider
{
public:
    // {3BD002CC-FDCC-5266-87D1-254DF8A0E471}, the ID the class factory registers it under.
    static constexpr Bo_ns::TQuorClassID ClassID{0x3BD002CC, 0xFDCC, 0x5266, 0x87, 0xD1, 0x25,
                                                 0x4D,       0xF8,   0xA0,   0xE4, 0x71};
    static constexpr quint32 TraceNoRoom = 0x2003;
    // Project notices.
    static constexpr quint32 NoticeReassigned = 6;
    static constexpr quint32 NoticeDetached = 7;
    static constexpr quint32 NoticeRetargeted = 8;
    // Addresses a range may use: 15 bits.
    static constexpr quint32 AddressLimit = 0x8000;

    // parent: the provider list, or the device for its root providers.
    TAudioIDProvider(Bo_ns::IBlockObject* parent, const TAudioIDCreationInfo* record, quint32 id);
    ~TAudioIDProvider() override;

    // TBlockObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;

    // IAudioAddr
    quint32 GetFirstAddress() const override { return m_dataAddr & 0x7FFF; }
    quint32 GetChannelCount() const override { return m_dataInfo & 0xFFFF; }
    quint32 GetRelativeAddress() const override;
    quint32 GetFormat() const override { return (m_dataAddr >> 22) & 3; }
    bool IsOutput() const override { return m_dataAddr & 0x8000; }

    // IAudioIDProvider
    Bo_ns::IBlockObject* AsBO() override { return this; }
    quint32 GetKind() const override { return (m_dataInfo >> 16) & 0xFF; }
    bool SetKind(quint32 kind) override;
    QString GetKindName() const override;
    QString GetDisplayName(bool compact) override;
    TAudioID* GetAudioID(quint32 channel) override;
    quint32 GetFirstAudioIDWord() const override { return m_dataAddr; }
    quint32 GetInfoWord() const override { return m_dataInfo; }
    void RemoveSubProvider(IAudioIDProvider* provider) override;
    void AddSubProvider(IAudioIDProvider* provider) override;
    bool Allocate(IAudioIDProvider* sub, const TAudioIDCreationInfo& record) override;
    void AssignRange(const TAudioIDCreationInfo& record) override;
    IAudioIDProvider* GetParentProvider() override;
    void LockUpdates(quint32 value) override;
    void Reassign(const TAudioIDCreationInfo& record, quint32 id) override;
    // The first range of a provider just made: there is no earlier state to restore, so no undo record.
    void AssignFirst(const TAudioIDCreationInfo& record, quint32 id);
    bool SetDevice(IBaseDevice* device, bool reallocate) override;
    void ReleaseReferences() override;
    void RemoveReferences() override;
    void Detach() override;
    int SetDeviceID(quint32 id) override;
    IBaseDevice* GetDevice() const override { return m_device; }
    bool SetFormat(quint32 format) override;
    void UpdateReferences(const TAudioID& old) override;
    void CollectReferences(std::vector<TAudioID*>& list, bool exact) override;
    bool IsReferenced(bool exact) override;
    quint32 GetSubProviderCount() const override { return quint32(m_subs.size()); }
    IAudioIDProvider* GetSubProvider(quint32 index) const override;
    Bo_ns::IBlockObject* GetProvidingObject() override;
    void ForgetDevice() override
    {
        m_device = nullptr;
        m_deviceBlock = nullptr;
    }

    // The record that would build this range again.
    TAudioIDCreationInfo GetCreationInfo() const;
    quint32 GetUpdateLock() const { return m_lockValue; }

    // The next multiple of n from start (start when n is 0 or start is one already).
    static quint32 AlignUp(quint32 start, quint32 n);
    // The first aligned start of n free addresses from start among the ranges, which are
    // sorted by first address and then larger first; false when none ends below the limit.
    static bool FindFreeRange(quint32& start, quint32 n, const std::vector<IAudioIDProvider*>& sorted,
                              quint32 limit = AddressLimit);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TAudioIDProvider"); }

private:
    bool AllocateFixed(IAudioIDProvider* sub, const TAudioIDCreationInfo& record);
    bool AllocateDynamic(IAudioIDProvider* sub, const TAudioIDCreationInfo& record);
    IKRProject* GetProject() const;
    void Notify(quint32 code);
    void RecordUndo(const QString& action);
    bool DeviceAlive() const;
    void JoinDeviceList();
    void LeaveDeviceList();
    std::vector<TAudioID*> RegisteredReferences() const;
    TAudioID ChannelZero();
    void JoinParent(IAudioIDProvider* parent);
    void SetJoinedParent(IAudioIDProvider* parent);
    // The parent joined last while it still exists; null once it is gone.
    IAudioIDProvider* JoinedParent() const;
    void LeaveParent();

    quint32 m_dataAddr = 0;
    quint32 m_dataInfo = 0;
    IBaseDevice* m_device = nullptr;
    Bo_ns::IBlockObject* m_deviceBlock = nullptr;
    // The parent provider this one was placed in, checked for life before use.
    IAudioIDProvider* m_joinedParent = nullptr;
    Bo_ns::TBlockObjectHandle m_joinedParentHandle;
    std::vector<IAudioIDProvider*> m_subs;
    std::unique_ptr<TAudioID> m_cached;
    quint32 m_lockCount = 0;
    quint32 m_lockValue = 0;
    bool m_constructing = false;
};

} // namespace Krd_ns

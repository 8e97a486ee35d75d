#pragma once
// A storage position of channel set-ups on a device, with the set of set-up
// numbers (0 to 255) it may hold: number n is bit n mod 32 of word n div 32.
// Main thread only.
#include "KRObject.h"

#include "BVVector.h"

#include <memory>

namespace Krd_ns {

class ISnapshotPosition
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual void AllowAll() = 0;
    virtual bool IsAllowed(quint8 number) = 0;
    virtual bool AnyAllowed() = 0;
    // False when the number already had that state; a change is passed to the device.
    virtual bool SetAllowed(quint8 number, bool allowed) = 0;

protected:
    ~ISnapshotPosition() = default;
};

class TSnapshotPosition : public TKRObject, public ISnapshotPosition
{
public:
    // {C0278112-E356-4181-A0B4-E64EBBA7B82A}
    static constexpr Bo_ns::TQuorClassID ClassID{0xC0278112, 0xE356, 0x4181, 0xA0, 0xB4,
                                                 0xE6, 0x4B, 0xBA, 0x7B, 0xB8, 0x2A};
    static constexpr quint32 MaskWords = 8;

    explicit TSnapshotPosition(Bo_ns::IBlockObject* parent);
    ~TSnapshotPosition() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    bool IsTaggable() override { return false; }
    // The first position allows every set-up.
    void OnIDChanging(quint32 oldID, quint32& newID) override;

    Bo_ns::TBVVector<quint32>* GetSetupNumbers() { return m_mask.get(); }

    // ISnapshotPosition
    IKRObject* AsKRO() override { return this; }
    void AllowAll() override;
    bool IsAllowed(quint8 number) override;
    bool AnyAllowed() override;
    bool SetAllowed(quint8 number, bool allowed) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSnapshotPosition"); }

private:
    void SaveUndo(const QString& property, const QString& value);

    std::unique_ptr<Bo_ns::TBVVector<quint32>> m_mask;
};

} // namespace Krd_ns

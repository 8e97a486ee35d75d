#pragma once
// A carrier of one virtual key: a key without hardware that belongs to one
// virtual mixer of a device, triggered by a logic source and limited to an
// access group. Its key (sibling ID 1) has a logic address of its own, so
// that the key's state is a logic source. Kept in the device's list of
// virtual keys carriers. Main thread only.
#include "ILogicIDProviding.h"
#include "KeyCarrier.h"

namespace Krd_ns {

class IVirtualKeysCarrier
{
public:
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~IVirtualKeysCarrier() = default;
};

class TVirtualKeysCarrier : public TKeyCarrier, public IVirtualKeysCarrier, public ILogicIDProviding
{
public:
    // {7A3FBBC1-0A07-4763-B8D7-BE67794C66C9}
    static constexpr Bo_ns::TQuorClassID ClassID{0x7A3FBBC1, 0x0A07, 0x4763, 0xB8, 0xD7,
                                                 0xBE, 0x67, 0x79, 0x4C, 0x66, 0xC9};
    static constexpr quint32 FirstKeyID = 1;

    explicit TVirtualKeysCarrier(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Adds the first key.
    void InitNew() override;
    // Deletes the key with its undo step.
    void BeforeDelete() override;
    // The trigger, the access group and the key's own settings.
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    // The label of the key.
    QString GetLabel() const override;
    // Names the key, whose label the carrier shows; the carrier's own without a key.
    bool SetLabel(const QString& text) override;
    // The mixer's name and "." on a device of several mixers, "VKey %d: " and the key's text.
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    QString GetTypeName() const override { return QStringLiteral("VK"); }

    // IKeyCarrier
    void UpdateKeysProviderCount() override;
    IKey* GetKey(quint32 number) override;
    IKey* GetKeyAt(qint32 position) override;
    qint32 GetKeyCount() override;
    // The key with the number; the first key when the carrier has none.
    IKey* GetOrAddKey(quint32 number, quint8 flag) override;
    // Deletes a live key with the undo step "Delete VKey".
    bool DeleteKey(IKey** key) override;

    // IVirtualKeysCarrier
    IKeyCarrier* AsKeyCarrier() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    // ILogicIDProviding: the key provider, whatever is asked.
    quint32 GetLogicProviderCount(bool) override { return 1; }
    ILogicProviderID* GetLogicProvider(quint32, bool) override;

    // With the undo step "Insert VKey", key 1 of an empty carrier; null when it has keys.
    IKey* AddFirstKey();
    // Key number 0 is refused (0), value 0 is taken as done (1); else the key's value setter.
    int SetKeyValue(quint32 number, quint32 value);
    bool IsKeyFree(IKey*) { return true; }
    bool HasKey(IKey*) { return true; }
    void RemoveKey(quint32) {}

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TVirtualKeysCarrier"); }

private:
    quint8 m_mixerKey = 255;
};

} // namespace Krd_ns

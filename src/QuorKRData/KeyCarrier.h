#pragma once
// The common base of every object that holds keys: IO units, virtual key
// carriers, the collector of virtual key carriers and the TFT views. It owns
// the key vector and the logic address provider whose address word the keys'
// own providers are bound to. Operations that concern only IO units answer a
// fixed default here; the concrete carriers override what concerns them.
// Main thread only.
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IKeyCarrier.h"
#include "KRXMLObject.h"

#include <memory>

namespace Krd_ns {

class TKRObjectVec;
class TLogicProviderID;

class TKeyCarrier : public TKRXMLObject, public IVirtualMixerVirtualChild, public IKeyCarrier
{
public:
    // {78325C0D-FC14-4D13-BDC2-21913838C203}
    static const Bo_ns::TQuorClassID ClassID;
    // Part types the key-function filters see for carriers without a hardware part.
    static constexpr quint32 TFTViewPartType = 4015;
    static constexpr quint32 VirtualKeysPartType = 60000;

    TKeyCarrier(Bo_ns::IBlockObject* parent, quint32 id, quint8 options, const QString& xmlClassName);
    // The class factory's plain carrier, with an empty XML class name.
    explicit TKeyCarrier(Bo_ns::IBlockObject* parent);
    ~TKeyCarrier() override;

    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;

    // IKeyCarrier
    IKRObject* AsKRO() override { return this; }
    const IKRObject* AsKRO() const override { return this; }
    ILogicProviderID* GetKeysProvider() override;
    qint32 GetKeyLogicBase() override { return -1; }
    void UpdateKeysProviderCount() override {}
    IKey* GetKey(quint32) override { return nullptr; }
    IKey* GetKeyAt(qint32) override { return nullptr; }
    qint32 IndexOfKey(IKey* key) override;
    qint32 GetKeyCount() override { return 0; }
    IKey* GetOrAddKey(quint32, quint8) override { return nullptr; }
    void ReleaseKey(IKey**) override {}
    bool CanEditKey(IKey*) override { return false; }
    bool DeleteKey(IKey**) override { return false; }
    bool OwnsKey(IKey*) override { return true; }
    bool InsertIndependentKey(quint32) override { return false; }
    quint32 GetIndependentKeyInfo() override { return 0; }
    bool DeleteIndependentKey(quint32) override { return false; }
    bool IsKeyFunctionAllowed(quint8, quint16) override { return false; }
    bool UsesDefaultUnit() override { return false; }
    quint32 GetMaxFaderLayers() override;
    qint32 GetKeyCarrierType() override;
    Bo_ns::IBaseObjectVector* GetKeyVector() override;
    const Bo_ns::IBaseObjectVector* GetKeyVector() const override;
    quint32 GetCarrierPartType() override;
    QString GetKeyPath(IKey* key, quint8 flag) override;
    qint32 GetKeyContextKind() override { return GetKeyCarrierType() == kctFader ? 2 : 1; }

    // IVirtualMixerVirtualChild: the key is the property "MixerID" (255: none).
    quint8 GetMixerKey() override;
    bool SetMixerKey(quint8 key) override;
    IVirtualMixer* GetVirtualMixer() override;

    TKRObjectVec* GetKeys() const { return m_keys.get(); }
    TLogicProviderID* GetOwnKeysProvider() const { return m_keysProvider.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKeyCarrier"); }

private:
    std::unique_ptr<TKRObjectVec> m_keys;
    std::unique_ptr<TLogicProviderID> m_keysProvider;
};

} // namespace Krd_ns

#pragma once
// An object that holds keys: an IO unit, a virtual key carrier, the collector
// of virtual key carriers, a TFT view or control. Editors, keys and other
// subsystems reach the keys through it without knowing the kind of carrier.
// Main thread only.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBaseObjectVector;
}

namespace Krd_ns {

class IKRObject;
class IKey;
class ILogicProviderID;

// Carrier types (the define "KeyCarrierType").
enum TKeyCarrierType : qint32
{
    kctNone = 0,
    kctControl = 1, // keys with their own logic addresses
    kctFader = 2,   // keys of a fader strip
};

class IKeyCarrier
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual const IKRObject* AsKRO() const = 0;
    // The provider whose address word the keys' logic addresses are bound to; null when none.
    virtual ILogicProviderID* GetKeysProvider() = 0;
    virtual qint32 GetKeyLogicBase() = 0;
    virtual void UpdateKeysProviderCount() = 0;
    // By key number (sibling ID, 1-based) and by position (0-based).
    virtual IKey* GetKey(quint32 number) = 0;
    virtual IKey* GetKeyAt(qint32 position) = 0;
    virtual qint32 IndexOfKey(IKey* key) = 0;
    virtual qint32 GetKeyCount() = 0;
    virtual IKey* GetOrAddKey(quint32 number, quint8 flag) = 0;
    virtual void ReleaseKey(IKey** key) = 0;
    virtual bool CanEditKey(IKey* key) = 0;
    virtual bool DeleteKey(IKey** key) = 0;
    virtual bool OwnsKey(IKey* key) = 0;
    virtual bool InsertIndependentKey(quint32 number) = 0;
    virtual quint32 GetIndependentKeyInfo() = 0;
    virtual bool DeleteIndependentKey(quint32 number) = 0;
    virtual bool IsKeyFunctionAllowed(quint8 number, quint16 functionID) = 0;
    virtual bool UsesDefaultUnit() = 0;
    virtual quint32 GetMaxFaderLayers() = 0;
    virtual qint32 GetKeyCarrierType() = 0;
    virtual Bo_ns::IBaseObjectVector* GetKeyVector() = 0;
    virtual const Bo_ns::IBaseObjectVector* GetKeyVector() const = 0;
    virtual quint32 GetCarrierPartType() = 0;
    virtual QString GetKeyPath(IKey* key, quint8 flag) = 0;
    // 0 when the carrier offers no keys of its own to edit (a console's unit, a unit whose
    // fader is only requested, a mounted desk unit); else 1, or 2 for a fader strip's keys.
    virtual qint32 GetKeyContextKind() = 0;

protected:
    ~IKeyCarrier() = default;
};

} // namespace Krd_ns

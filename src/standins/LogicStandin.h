#pragma once
// Stand-in for the logic side (subsystem 9) until it is built: the project's
// logic monitor, the level-detect face and the virtual keys carrier. The
// logic and pot references and address providers are real (LogicID.h,
// LogicProviderID.h, PotID.h, PotProviderID.h). Built into QuorKRData.
#include "BaseQuorDataTypeDef.h"
#include "IAllocProvider.h"
#include "IPotProviderID.h"
#include "KRObject.h"
#include "KeyCarrier.h"
#include "LogicID.h"
#include "PotID.h"

#include "QuorClass.h"
#include "RegisteredValue.h"

#include <set>

namespace Bo_ns {
class TItemIDConverter;
}

namespace Krd_ns {

class IEncoder;
class IKRObject;

class IKRLogicMonitor
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IKRLogicMonitor() = default;
};

// The project's logic monitor (sibling ID 12, block "LogicMonitor"); holds nothing yet.
class TKRLogicMonitor : public TKRObject, public IKRLogicMonitor
{
public:
    IKRObject* AsKRO() override { return this; }
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TKRLogicMonitor(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRLogicMonitor"); }
};

// Level detect: type tests and its property "Mode".
class ILevelDetect
{
protected:
    virtual ~ILevelDetect() = default;
};

// A carrier of one virtual key (key number 1), kept by the device. Stores its
// values, then its key vector as "&Keys" (block ID 2).
class TVirtualKeysCarrier : public TKeyCarrier
{
public:
    // {2BFA0CEB-5D2D-52FB-A136-67AAB14D0EC9}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TVirtualKeysCarrier(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // "VKey %d: " and the key's label.
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;

    void UpdateKeysProviderCount() override;
    IKey* GetKey(quint32 number) override;
    IKey* GetKeyAt(qint32 position) override;
    qint32 GetKeyCount() override;
    // Adds the key with the undo step "Insert VKey".
    IKey* GetOrAddKey(quint32 number, quint8 flag) override;
    // Deletes it with the undo step "Delete VKey".
    bool DeleteKey(IKey** key) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TVirtualKeysCarrier"); }
};

} // namespace Krd_ns

#pragma once
// Stand-in for the devices (subsystem 8) until they are built: the device
// interface as the project core uses it, the device classes the project's
// lists are declared with (a label and a ProjectID, nothing else), and the
// clone finaliser the project owns. Built into QuorKRData.
#include "AllocProvider.h"

#include "IOUnitsStandin.h"

#include "ResourceValue.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace Krd_ns {

class IIOUnit;
class IAudio;

// One item of a device's item list (a logic source, a pot, an encoder, ...).
class IDeviceItem
{
public:
    virtual bool IsPresent() = 0;
    virtual quint32 GetKind() = 0;
    virtual quint32 GetValue() = 0;
    virtual quint16 GetNumber() = 0;
    virtual QString GetName() = 0;
    virtual Bo_ns::IQuorEditObject* GetEditObject() = 0;
    // The IO unit the item belongs to, or null.
    virtual IIOUnit* GetUnit() = 0;

protected:
    ~IDeviceItem() = default;
};

// A device's table of part resources.
class IPartResources
{
public:
    virtual Hwinfo_ns::TResourceValue GetPartResource(quint32 partID, const QString& key, quint32 selector) = 0;
    virtual Hwinfo_ns::TResourceValue GetResource(quint32 resourceID) = 0;

protected:
    ~IPartResources() = default;
};

class IBaseDevice;

// The hardware fitting's progress callback, called as (data, sender, state, position).
using TFittingProgressCode = void (*)(void* data, void* sender, int state, int position);

// The two sides of a link between devices, as the project objects check them.
class ILinkSource
{
public:
    virtual IBaseDevice* GetOwnerDevice() = 0;

protected:
    ~ILinkSource() = default;
};

class ILinkTarget
{
public:
    virtual quint8 GetKindByte() = 0;
    // A target of free kind links to any source.
    virtual bool IsFreeKind() = 0;
    // Whether the owners must admit the link.
    virtual bool NeedsAdmission() = 0;
    virtual IBaseDevice* GetOwnerDevice() = 0;

protected:
    ~ILinkTarget() = default;
};

class IBaseDevice
{
public:
    virtual IKRObject* AsKRO() = 0;
    // 2 standard, 3 router, 6 other maker, 7 network, 11 unsupported, 12 clone, 0 otherwise.
    virtual quint8 GetDeviceType() = 0;
    virtual IPartResources* GetPartResources() = 0;
    // 4: the device's units have part resources.
    virtual quint32 GetResourceMode() = 0;
    virtual IIOUnit* GetUnit(quint32 number) = 0;
    virtual QString GetLogicControllerType() = 0;
    // Entries of the provided-stream list for a selector (0x80000011: AES67 streams).
    virtual quint32 GetProvidedStreamCount(quint32 selector) = 0;
    virtual std::vector<IDeviceItem*> GetDeviceItems() = 0;
    // The hardware fitting's preparation and its state (4: succeeded).
    virtual void PrepareFitting() = 0;
    virtual quint32 GetFittingState(int argument) = 0;
    virtual bool HasWideScreen() = 0;
    // The kind byte of the device's part record.
    virtual quint8 GetPartKindByte() = 0;
    // Whether the device accepts links as target (true) or as source (false).
    virtual bool Accepts(bool asTarget) = 0;
    // Gives a device just added to a project its defaults.
    virtual void SetupNewDevice() = 0;
    // Stores the pair the hardware fitting reports to; true when it differs from the stored one.
    virtual bool SetFittingProgressCallback(TFittingProgressCode code, void* data) = 0;
    // The device's sections of the ID list ("[Logic.", "[Audio." and "[Potentiometer." with its
    // name, entries "0x%08x=%s") and its typed ID sections of the global-logics list (those and
    // "[Channels.", each with a comment line); none while the devices carry no IDs.
    virtual QStringList GetIDListSections() { return {}; }
    virtual QStringList GetTypedIDSections() { return {}; }

protected:
    ~IBaseDevice() = default;
};

class TBaseDevice : public TAllocProvider, public IBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    explicit TBaseDevice(Bo_ns::IBlockObject* parent);
    ~TBaseDevice() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("DEVICE"); }

    IKRObject* AsKRO() override { return this; }
    quint8 GetDeviceType() override { return 0; }
    IPartResources* GetPartResources() override { return nullptr; }
    quint32 GetResourceMode() override { return 0; }
    IIOUnit* GetUnit(quint32) override { return nullptr; }
    QString GetLogicControllerType() override { return QString(); }
    quint32 GetProvidedStreamCount(quint32) override { return 0; }
    std::vector<IDeviceItem*> GetDeviceItems() override { return {}; }
    void PrepareFitting() override {}
    quint32 GetFittingState(int) override { return 0; }
    bool HasWideScreen() override { return false; }
    quint8 GetPartKindByte() override { return 0; }
    bool Accepts(bool) override { return false; }
    // The base device has no defaults of its own; the set-up is only remembered.
    void SetupNewDevice() override { m_setUp = true; }
    bool SetFittingProgressCallback(TFittingProgressCode code, void* data) override;

    // What the device was given, for its callers' checks.
    bool WasSetUp() const { return m_setUp; }
    TFittingProgressCode GetFittingProgressCode() const { return m_fittingCode; }
    void* GetFittingProgressData() const { return m_fittingData; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TBaseDevice"); }

private:
    Bo_ns::TBVarString2 m_projectID;
    // Seconds since 1970 of the last edit that touched the device.
    quint32 m_lastChange = 0;
    quint8 m_sendLogicControl = 0;
    TFittingProgressCode m_fittingCode = nullptr;
    void* m_fittingData = nullptr;
    bool m_setUp = false;
};

// A device on the network; unit 1 is its own main unit.
class TNetDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TNetDevice(Bo_ns::IBlockObject* parent);
    ~TNetDevice() override;
    quint8 GetDeviceType() override { return 7; }
    IIOUnit* GetUnit(quint32 number) override { return number == 1 ? m_mainUnit.get() : nullptr; }

private:
    std::unique_ptr<TIOUnit> m_mainUnit;
};

class TUnsupportedDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TUnsupportedDevice(Bo_ns::IBlockObject* parent);
    quint8 GetDeviceType() override { return 11; }
};

class TCloneDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TCloneDevice(Bo_ns::IBlockObject* parent);
    quint8 GetDeviceType() override { return 12; }
};

// Finishes clone devices; does nothing yet.
class TCloneDeviceFinalizer
{
public:
    explicit TCloneDeviceFinalizer(IKRProject* project) : m_project(project) {}
    IKRProject* GetProject() const { return m_project; }

private:
    IKRProject* m_project;
};

// The device queries of the reference filters.
class IDeviceQueries
{
public:
    // 4 and 7 are tested by the filters.
    virtual quint32 GetDeviceKind() = 0;
    virtual quint32 CountIOUnitsOfPartType(quint32 partType) = 0;
    virtual quint32 GetGlobalLabelCount() = 0;
    // The device's TFT view with the number; null when none.
    virtual Bo_ns::IBlockObject* GetTFTView(quint32 number) = 0;
    virtual IAudio* GetAudio() = 0;

protected:
    virtual ~IDeviceQueries() = default;
};

// Data object of the guided set-up.
class IWizardData
{
public:
    // Multi-IO module places of the current mode.
    virtual quint32 GetModulePlaceCount() = 0;
    // The module in place n (from 1); 0 when empty.
    virtual quint32 GetModule(quint32 place) = 0;
    virtual bool UsesPartType(quint32 partType) = 0;

protected:
    virtual ~IWizardData() = default;
};

} // namespace Krd_ns

/*
 * Implements a device that owns little more than a configuration object and asks its draft for the
 * rest. Loading and saving nest that object as a named block after the device's own values.
 * Writing the configuration runs the project's finaliser for this clone, then copies the stream
 * kept in the configuration object. The type name and master unit type are fetched from the draft
 * on each call, so they follow a change of draft.
 */
#include "CloneDevice.h"
#include "CloneDeviceConfig.h"
#include "ICloneDeviceFinalizer.h"
#include "IKRProject.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TCloneDevice::ClassID()
{
    // {B7975316-CB69-48EF-9242-7C4DFA6119EC}
    static const TQuorClassID id{0xB7975316, 0xCB69, 0x48EF, 0x92, 0x42, 0x7C, 0x4D, 0xFA, 0x61, 0x19, 0xEC};
    return &id;
}

IQuorClass* TCloneDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TCloneDevice(parent);
}

TCloneDevice::TCloneDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    GetClassInfo()->SetClassID(ClassID());
    SetElemName(u"CloneDev");
    m_treeFlag = 1;
    m_config = std::make_unique<TCloneDeviceConfig>(this, CloneConfigID);
}

TCloneDevice::~TCloneDevice()
{
    // The configuration has this device as its parent, so it goes while the device is still whole.
    m_config.reset();
}

qint16 TCloneDevice::DoIOObject(TBlockFilter* filter)
{
    DoIOShortValues(filter);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* config = m_config.get();
        filter->DoIONamedBO(u"FCloneCfg", config, 0);
    }
    return filter->GetIOState();
}

void TCloneDevice::InitNewDevice()
{
    InitNewDeviceNamed(QStringLiteral("Dolly_%1"));
}

ICloneConfig* TCloneDevice::GetCloneConfig()
{
    return m_config.get();
}

bool TCloneDevice::WriteConfiguration(QIODevice* stream, TBFProgressCallback, void*)
{
    IKRProject* project = GetProject();
    ICloneDeviceFinalizer* finalizer = project ? project->GetCloneFinalizer() : nullptr;
    if (!stream || !finalizer)
        return false;
    // The finaliser belongs to the project and may still hold other clones. Clearing it first
    // makes a result of 1 mean this very clone.
    finalizer->Clear();
    finalizer->Register(GetID(), true);
    if (finalizer->Finalize(false) != 1)
        return false;
    const TQuorMemoryStream& stored = m_config->GetStoredStream();
    return stream->write(stored.Memory(), stored.size()) == stored.size();
}

TBaseDevice* TCloneDevice::GetDraft()
{
    IBaseDevice* draft = m_config->GetDraftDevice();
    return draft ? dynamic_cast<TBaseDevice*>(draft) : nullptr;
}

QString TCloneDevice::GetDeviceTypeName()
{
    TBaseDevice* draft = GetDraft();
    return draft ? draft->GetLabelValue()->GetText() + QStringLiteral(" - Clone") : QStringLiteral("Clone");
}

quint32 TCloneDevice::GetMasterUnitType()
{
    TBaseDevice* draft = GetDraft();
    // A clone that names itself as draft would otherwise call this method without end.
    return draft && draft != this ? draft->GetMasterUnitType() : 0;
}

} // namespace Krd_ns

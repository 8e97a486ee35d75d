#pragma once
// A project with network devices, objects that provide audio ranges from a
// table of creation records, and objects that hold registered audio references.
#include "AudioID.h"
#include "NetDevice.h"
#include "UnsupportedDevice.h"
#include "KRObject.h"
#include "ProjectFixture.h"
#include "SignalProvidingObject.h"

#include "BOBaseVector.h"

#include <memory>
#include <vector>

namespace krtest {

inline TAudioIDCreationInfo Mono(quint32 kind, bool output = false)
{
    return TAudioIDCreationInfo(kind, AF_MONO, 1, output);
}

// An object that produces audio: its providers are placed in the device's roots.
class TAudioSource : public TKRObject, public TSignalProvidingObject
{
public:
    TAudioSource(IBlockObject* parent, const std::vector<TAudioIDCreationInfo>& records, quint32 id = 1)
        : TKRObject(parent, id, false, 0),
          TSignalProvidingObject(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)), nullptr, 0)
    {
        GetProviders()->InitProviders(records.data(), quint32(records.size()), GetDevice());
    }
    QString GetTypeName() const override { return QStringLiteral("SRC"); }
};

// An object that holds one audio reference "Source".
class TAudioSink : public TKRObject
{
public:
    explicit TAudioSink(IBlockObject* parent, quint32 id = 2)
        : TKRObject(parent, id, false, 0),
          source(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)), Registry(parent), QStringLiteral("Source"))
    {
    }
    static TRegisteredValues* Registry(IBlockObject* parent)
    {
        auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
        return project ? project->GetRegisteredValues(2) : nullptr;
    }
    TAudioID source;
};

class AudioIDTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
    }
    void TearDown() override
    {
        project.reset();
        ProjectTest::TearDown();
    }

    // A device of the type in the project's list of all devices, under the ID.
    template <class T> T* AddDevice(quint32 id)
    {
        // A network device lives in the project\'s list of network devices: the list gives its kind.
        IBOBaseVector* devices = project->GetAllDevices();
        if constexpr (std::is_base_of_v<TNetDevice, T>)
            devices = project->GetNetDevices();
        else if constexpr (std::is_base_of_v<TUnsupportedDevice, T>)
            devices = dynamic_cast<IBOBaseVector*>(project->GetChildByID(TBaseDevice::ListConsoleDummies));
        auto* device = new T(devices->GetBlockObject());
        device->SetID(id, 1);
        devices->InsertElem(quint32(-1), device, false);
        return device;
    }

    std::unique_ptr<TKRProject> project;
};

} // namespace krtest

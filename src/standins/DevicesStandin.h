#pragma once
// Stand-in for what the devices still lack: the clone finaliser. Built into QuorKRData.
#include "BaseDevice.h"
#include "CloneDevice.h"
#include "IMixerSnapshotChannel.h"
#include "IAudioIDProvider.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "UnsupportedDevice.h"

#include "IIOUnit.h"
#include "IPartResources.h"
#include "UnitItemIdent.h"

#include "BlockObject.h"
#include "ResourceValue.h"

#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Krd_ns {

class IKRChannel;
class TIOUnit;

class IBaseDevice;

// Finishes clone devices; does nothing yet.
class TCloneDeviceFinalizer
{
public:
    explicit TCloneDeviceFinalizer(IKRProject* project) : m_project(project) {}
    IKRProject* GetProject() const { return m_project; }

private:
    IKRProject* m_project;
};


} // namespace Krd_ns

/*
 * Finds a module's ID by cross-casting the module to its project object.
 */
#include "DSPModule.h"

#include "IKRObject.h"

#include "BlockObject.h"

namespace Krd_ns {

quint32 TDSPModule::GetModuleID()
{
    auto* object = dynamic_cast<IKRObject*>(this);
    return object ? object->AsBO()->GetID() : 0;
}

} // namespace Krd_ns

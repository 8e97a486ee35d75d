/*
 * Adapts the inherited output-function list to super output functions by overriding the points
 * where the two differ: type ID, class ID, limit, left-to-right copy and the mapping of foreign
 * objects. That mapping climbs the parent chain from an input or a source to the function owning
 * it, so a selection made elsewhere finds its row.
 */
#include "TEditControllerSuperOutputFct.h"

#include "TKRListShape.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SuperOutputFct.h"

#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The super output function two parents up from an input (its vector of inputs in between).
ISuperOutputFct* OwnerOfInput(IBlockObject* input)
{
    // Each step tolerates null, so a broken parent chain gives null instead of a crash.
    IBlockObject* inputs = input ? input->GetParent() : nullptr;
    return dynamic_cast<ISuperOutputFct*>(inputs ? inputs->GetParent() : nullptr);
}

} // namespace

uint32_t TEditControllerSuperOutputFct::GetControllerTypeID()
{
    return QueryControllerTypeID(kCtrlKindSuperOutputFct);
}

QUuid TEditControllerSuperOutputFct::ElementClassID() const
{
    return TSuperOutputFct::ClassID;
}

uint32_t TEditControllerSuperOutputFct::ReadLimit(IKRObject* audio)
{
    // The device's own limit, not the audio system's.
    IBaseDevice* device = audio ? audio->GetDevice() : nullptr;
    return TKRListShape::ReadLimit(device ? device->AsKRO() : nullptr,
                                   QStringLiteral("RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH"));
}

bool TEditControllerSuperOutputFct::TakeRightFromLeft(IQuorEditObject* left, IQuorEditObject* right)
{
    auto* from = dynamic_cast<ISuperOutputFct*>(AsKRObject(left));
    auto* to = dynamic_cast<ISuperOutputFct*>(AsKRObject(right));
    // Besides objects of another type, a function paired with itself is refused; false means
    // nothing was copied.
    if (!from || !to || from == to)
        return false;
    to->TakeRFromL(from);
    return true;
}

bool TEditControllerSuperOutputFct::IsOwnElement(IBlockObject*& object)
{
    ISuperOutputFct* function = dynamic_cast<ISuperOutputFct*>(object);
    if (!function && dynamic_cast<ISOFSources*>(object))
        function = OwnerOfInput(object);
    // A source lies one level deeper than an input, so the climb starts at its parent and covers
    // three steps in all.
    if (!function && dynamic_cast<ISOFSource*>(object))
        function = OwnerOfInput(object->GetParent());
    if (!function) {
        // The parameter is also the result: on failure the caller's pointer is cleared, on success
        // it is redirected to the owning function.
        object = nullptr;
        return false;
    }
    object = function->AsKRObject()->AsBO();
    return true;
}

/*
 * Edits the subscribers of the resource selected in another controller and caps additions by a
 * count over the whole project. GetContextFromController turns the remote selection into its
 * subscriber vector; InitContext walks back from that vector to the resource and the project and
 * stores limit and count. Adding through OnAdd first asks for a logic address in the master device
 * and then runs action 1, while IsActionEnabled ties that action to limit, devices and master.
 */
#include "TEditControllerGlobalResSub.h"

#include "TKRListShape.h"

#include "GlobalData.h"
#include "GlobalResource.h"
#include "IBaseDevice.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "QuorPropertyManager.h"
#include "ListObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerGlobalResSub::TEditControllerGlobalResSub(IQuorEC_Container* container,
                                                         TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 7, 50, 52, 53})
        FSupportedActions.set(action);
}

TEditControllerGlobalResSub::~TEditControllerGlobalResSub() = default;

bool TEditControllerGlobalResSub::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    // The base runs first, so its answer and its context stand when the remote has no resource
    // selected; with a resource, its context is replaced.
    const bool answered = TEditControllerKRBOBase::GetContextFromController(remote, context);
    auto* resource = remote ? dynamic_cast<IGlobalResource*>(remote->GetSelectedObject()) : nullptr;
    if (!resource)
        return answered;
    context = resource->GetSubscribers();
    return true;
}

uint32_t TEditControllerGlobalResSub::CountSubscribers(IKRProject* project)
{
    // The limit holds for all resources together: every subscriber of the project counts. They
    // are counted in the resources themselves: the item register also lists its "(None)" entry
    // and knows a subscriber only once its ID is registered.
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* resources = global ? global->GetGlobalResources() : nullptr;
    uint32_t count = 0;
    // A null vector ends the loop at once, so a missing project or missing global data counts as
    // 0. Three resources with 2, 0 and 3 subscribers give 5.
    for (quint32 i = 0; resources && i < resources->Size(); ++i)
        if (auto* resource = dynamic_cast<IGlobalResource*>(resources->GetByIndex(i)))
            count += resource->GetSubscribers()->Size();
    return count;
}

bool TEditControllerGlobalResSub::InitContext(TQuorEditControllerBase*)
{
    auto* subscribers = dynamic_cast<IBOBaseVector*>(FContext);
    auto* resource =
        subscribers ? dynamic_cast<IGlobalResource*>(subscribers->GetBlockObject()->GetParent()) : nullptr;
    IKRProject* project = resource ? resource->AsKRO()->GetProject() : nullptr;
    const uint32_t limit = TKRListShape::ReadLimit(project ? project->AsKRO() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_GLOBAL_RESOURCE_SubscriberS"));
    const uint32_t count = CountSubscribers(project);
    // The count takes part in the comparison, so a subscriber added under another resource also
    // makes the next call report a change.
    const bool changed =
        resource != FResource || project != FProject || limit != FLimit || count != FSubscriberCount;
    FResource = resource;
    FProject = project;
    FLimit = limit;
    FSubscriberCount = count;
    return changed;
}

bool TEditControllerGlobalResSub::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1: {
        // Counted again: a count from the context's start would let every Add since pass the limit.
        FSubscriberCount = CountSubscribers(FProject);
        IBOBaseVector* devices = FProject ? FProject->GetAllDevices() : nullptr;
        // FResource must be tested before the last condition dereferences it. With a limit of 10,
        // a count of 9 still allows one more subscriber and a count of 10 does not.
        return FResource && FSubscriberCount < FLimit && devices && devices->Size() != 0 &&
               FResource->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("Master")) != 0;
    }
    case 7: return GetSelectedCount() != 0;
    case 50:
    case 52:
    case 53: return true;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerGlobalResSub::RegisterActions()
{
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}

void TEditControllerGlobalResSub::OnAdd(QObject*)
{
    if (!FResource)
        return;
    // The new subscriber's own logic address comes from the resource's master device.
    IBaseDevice* master = FResource->GetMasterDevice();
    // Without a master a null object goes into the check. A refusal returns before ExecuteAction,
    // so nothing has been added by then.
    if (!TKRListShape::CheckLogicAddresses(master ? master->AsKRO() : nullptr, 1))
        return;
    ExecuteAction(1, nullptr);
}

QString TEditControllerGlobalResSub::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

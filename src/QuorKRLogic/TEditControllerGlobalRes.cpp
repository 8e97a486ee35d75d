/*
 * Ties the list controller to the resource vector in the active project's global data.
 * GetDefaultContext offers that vector as context, InitContext derives the project and the limit
 * from it, and IsActionEnabled answers from these stored values. The clipboard test, the row
 * actions and the cell text are delegated to TKRListShape.
 */
#include "TEditControllerGlobalRes.h"

#include "TKRListShape.h"

#include "GlobalData.h"
#include "GlobalResource.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerGlobalRes::TEditControllerGlobalRes(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 5, 3, 7, 4, 50, 52, 53})
        FSupportedActions.set(action);
}

TEditControllerGlobalRes::~TEditControllerGlobalRes() = default;

bool TEditControllerGlobalRes::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    // The result only tells whether a project is open; context can still be null when that project
    // has no global data.
    context = global ? static_cast<IBlockObject*>(global->GetGlobalResources()) : nullptr;
    return project != nullptr;
}

bool TEditControllerGlobalRes::InitContext(TQuorEditControllerBase*)
{
    auto* resources = dynamic_cast<IBOBaseVector*>(FContext);
    // The vector lives in the global data, which lives in the project.
    IBlockObject* global = resources ? resources->GetBlockObject()->GetParent() : nullptr;
    // A break anywhere in the chain from vector to global data to project leaves the project null,
    // and ReadLimit is then called with a null object.
    auto* project = dynamic_cast<IKRProject*>(global ? global->GetParent() : nullptr);
    const uint32_t limit =
        TKRListShape::ReadLimit(project ? project->AsKRO() : nullptr, QStringLiteral("RESOURCE.MAX_GLOBAL_RESOURCES"));
    // Compared before the fields are overwritten; afterwards the difference could no longer be
    // seen.
    const bool changed = resources != FResources || project != FProject || limit != FLimit;
    FResources = resources;
    FProject = project;
    FLimit = limit;
    return changed;
}

bool TEditControllerGlobalRes::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // A resource needs a device that can be its master.
    if (action == 1) {
        IBOBaseVector* devices = FProject ? FProject->GetAllDevices() : nullptr;
        if (!devices || devices->Size() == 0)
            return false;
    }
    bool answered = false;
    // Action 54 skips the shared rule, so answered stays false and the base class decides it.
    const bool enabled = action != 54 && TKRListShape::ListActionEnabled(this, FResources, FLimit, action, true, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerGlobalRes::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TGlobalResource::ClassID);
}

void TEditControllerGlobalRes::RegisterActions()
{
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}

QString TEditControllerGlobalRes::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

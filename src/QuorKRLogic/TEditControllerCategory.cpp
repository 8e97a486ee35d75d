/*
 * Lists the project's categories and leaves the usual list behaviour to the TKRListShape helpers.
 * The context is the category vector; InitContext caches it together with the limit read from the
 * vector's parent. IsActionEnabled hands both to the helper, so they must be current before
 * actions are queried.
 */
#include "TEditControllerCategory.h"

#include "TKRListShape.h"

#include "Category.h"
#include "GlobalData.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "IItemIDProvider.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerCategory::TEditControllerCategory(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // Added one by one to the set the base class has prepared, whose own entries are kept.
    for (TQuorEditControllerAction action : {1, 5, 3, 7, 4, 50, 52})
        FSupportedActions.set(action);
}

TEditControllerCategory::~TEditControllerCategory() = default;

bool TEditControllerCategory::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* categories = global ? global->GetCategories() : nullptr;
    context = categories ? categories->GetBlockObject() : nullptr;
    // True means that the context differs from the present one, so a project without categories
    // still reports a change if a vector was set before.
    return context != FContext;
}

bool TEditControllerCategory::InitContext(TQuorEditControllerBase*)
{
    auto* categories = dynamic_cast<IBOBaseVector*>(FContext);
    // The constant is asked of the object that owns the vector, not of the vector itself.
    auto* owner = dynamic_cast<IKRObject*>(categories ? categories->GetBlockObject()->GetParent() : nullptr);
    // The limit is a plain constant: it has no "RESOURCE." prefix.
    const uint32_t limit = TKRListShape::ReadLimit(owner, QStringLiteral("MAX_CATEGORIES"));
    // The limit counts as a change of its own: the same vector with a limit raised from 10 to 20
    // must still refresh the list.
    const bool changed = categories != FCategories || limit != FLimit;
    FCategories = categories;
    FLimit = limit;
    return changed;
}

void TEditControllerCategory::RegisterActions()
{
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}

bool TEditControllerCategory::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    bool answered = false;
    // The helper sets "answered" when it knows the action. Its result has a meaning only then,
    // otherwise the base class decides.
    const bool enabled = TKRListShape::ListActionEnabled(this, FCategories, FLimit, action, true, answered);
    // 53 and 54 are no list behaviour of categories.
    return answered && action != 53 && action != 54 ? enabled
                                                    : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerCategory::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TCategory::ClassID);
}

QString TEditControllerCategory::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: {
        auto* providing = dynamic_cast<IItemIDProviding*>(object);
        IItemIDProvider* id = providing ? providing->GetItemIDProvider() : nullptr;
        // The item ID is shown as it is, not the row position, so the numbers can have gaps and
        // need not start at 1.
        return id ? QString::number(id->GetID()) : QString();
    }
    case 1: return object ? object->GetName() : QString();
    default: return QString();
    }
}

/*
 * Looks up a list's element vector, the logic above it and that logic's element limit, then
 * answers caption, action and Add requests from these three. Init has to run first: until then the
 * vector and the owner are null and the limit is 0, and the other methods hand those values on to
 * TKRListShape.
 */
#include "TKRLogicListContext.h"

#include "TKRListShape.h"

#include "ILogic.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

bool TKRLogicListContext::Init(IBlockObject* context, const QString& limitKey)
{
    auto* container = dynamic_cast<IBOBaseVector*>(context);
    IBlockObject* parent = container ? container->GetBlockObject()->GetParent() : nullptr;
    auto* owner = dynamic_cast<ILogic*>(parent);
    const uint32_t limit = TKRListShape::ReadLimit(owner ? owner->AsKRObject() : nullptr, limitKey);
    // Compared before the fields are overwritten, so a second Init with the same vector, owner and
    // limit returns false.
    const bool changed = container != FContainer || owner != FOwner || limit != FLimit;
    FContainer = container;
    FOwner = owner;
    FLimit = limit;
    return changed;
}

IKRObject* TKRLogicListContext::GetOwnerObject() const
{
    return FOwner ? FOwner->AsKRObject() : nullptr;
}

QString TKRLogicListContext::Caption(const QString& closing) const
{
    return TKRListShape::OwnerCaption(GetOwnerObject(), closing);
}

bool TKRLogicListContext::ActionEnabled(TQuorEditControllerBase* controller, TQuorEditControllerAction action,
                                        bool guardCut, bool& answered) const
{
    return TKRListShape::ListActionEnabled(controller, FContainer, FLimit, action, guardCut, answered);
}

bool TKRLogicListContext::Add(TQuorEditControllerBase* controller, uint32_t addressCount, uint32_t limitMessage) const
{
    // The address check goes first: when it fails, neither the limit nor the list is touched.
    if (!TKRListShape::CheckLogicAddresses(GetOwnerObject(), addressCount))
        return false;
    return TKRListShape::AddBelowLimit(controller, FContainer, FLimit, limitMessage);
}

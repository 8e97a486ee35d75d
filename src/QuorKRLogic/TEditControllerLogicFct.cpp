/*
 * Edits the logic functions of a device's logic and offers a reference that a logic source can be
 * aimed at. GetDefaultContext narrows a context down to a function vector below an ILogic, and
 * InitContext sets FList up from FContext. Caption, enabling and adding then work from FList. The
 * destination reference belongs to one container: InitContext drops it, and GetLogicDest makes the
 * next one on demand.
 */
#include "TEditControllerLogicFct.h"

#include "TKRListShape.h"

#include "ILogic.h"
#include "LogicFct.h"
#include "LogicID.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "QuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerLogicFct::TEditControllerLogicFct(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54})
        FSupportedActions.set(action);
}

// Defined here because the header only forward-declares TLogicID, and the unique_ptr member needs
// the complete type to delete it.
TEditControllerLogicFct::~TEditControllerLogicFct() = default;

void* TEditControllerLogicFct::GetInterface(const QUuid& id)
{
    // The cast must come before the conversion to void*: with two base classes the interface part
    // lies at another address than the object's start, and a void* can no longer be adjusted.
    if (id == IQuorLogicTreeDest::InterfaceID)
        return static_cast<IQuorLogicTreeDest*>(this);
    return TEditControllerKRBOBase::GetInterface(id);
}

bool TEditControllerLogicFct::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    if (!TEditControllerKRBOBase::GetDefaultContext(context, remote))
        return false;
    // A single function is replaced by the vector that holds it, so both kinds of context pass the
    // same test below. The replacement stays in context even when that test fails.
    if (auto* function = dynamic_cast<ILogicFct*>(context))
        context = TKRListShape::HoldingVector(function->AsKRObject());
    auto* vector = dynamic_cast<IBOBaseVector*>(context);
    return vector && dynamic_cast<ILogic*>(vector->GetBlockObject()->GetParent());
}

QString TEditControllerLogicFct::GetContextCaption()
{
    if (!FList.GetOwner())
        return QStringLiteral("<NO Logic Context!>");
    return FList.Caption(QStringLiteral(", Logic Functions"));
}

bool TEditControllerLogicFct::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    bool answered = false;
    const bool enabled = FList.ActionEnabled(this, action, true, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerLogicFct::GetCellText(IQuorEditObject* object, int column)
{
    if (column < 2)
        return TKRListShape::NumberAndLabel(this, object, column);
    auto* function = dynamic_cast<ILogicFct*>(object);
    TQuorPropertyManager* properties = function ? function->AsKRObject()->AsPropertyManager() : nullptr;
    if (!properties || IsPlaceholder(object))
        return QString();
    if (column == 2)
        return properties->GetPropBool(QStringLiteral("And")) ? QStringLiteral("AND") : QStringLiteral("OR");
    // The bus shows only while the interlock is on; otherwise the cell stays empty. The mask keeps
    // the low byte, so a stored 0x0103 reads as 3.
    if (column == 3 && properties->GetPropBool(QStringLiteral("InterlockOn")))
        return QString::number(properties->GetPropUInt32(QStringLiteral("InterlockBus")) & 0xFF);
    return QString();
}

bool TEditControllerLogicFct::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TLogicFct::ClassID);
}

void TEditControllerLogicFct::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

void TEditControllerLogicFct::OnAdd(QObject*)
{
    // The limit is read anew: the constants may have changed since the context was taken.
    const uint32_t limit =
        TKRListShape::ReadLimit(FList.GetOwnerObject(), QStringLiteral("RESOURCE.MAX_LOGIC_FUNCTIONS"));
    // One free logic address is needed for the new function. The check comes before the add, so a
    // failure leaves the list as it was.
    if (!TKRListShape::CheckLogicAddresses(FList.GetOwnerObject(), 1))
        return;
    TKRListShape::AddBelowLimit(this, FList.GetContainer(), limit, kLimitMessage);
}

bool TEditControllerLogicFct::OnDragOver(TQuorEditCtrlDragObject* params)
{
    // The verdict travels in the parameters; the return value is true for refused drags as well.
    if (params)
        params->SetAccepted(params->GetSourceController() == this);
    return true;
}

void TEditControllerLogicFct::InitOptions()
{
    FOptions.set(2);
}

bool TEditControllerLogicFct::InitContext(TQuorEditControllerBase*)
{
    // GetLogicDest creates a reference only when none is held, so without this release it would go
    // on returning the one made under the previous container.
    ReleaseLogicDest();
    return FList.Init(FContext, QStringLiteral("RESOURCE.MAX_LOGIC_FUNCTIONS"));
}

ILogicID* TEditControllerLogicFct::GetLogicDest()
{
    // The controller owns the reference. Callers get null without a container, and must not keep
    // the pointer past the next InitContext or ReleaseLogicDest.
    if (FList.GetContainer() && !FLogicDest)
        FLogicDest = std::make_unique<TLogicID>(FList.GetContainer()->GetBlockObject(), nullptr, QString(), 4);
    return FLogicDest.get();
}

void TEditControllerLogicFct::ReleaseLogicDest()
{
    FLogicDest.reset();
}

/*
 * Lists the downmixes of an audio object and checks list actions against the device's limit.
 * InitContext resolves the vector, the audio object, the device and the limit and keeps them; the
 * caption and the action checks read these kept values, so they are right only after it has run.
 * The general list work goes to the static helpers of TKRListShape, to which this class supplies
 * the element type, the resource name and the texts.
 */
#include "TEditControllerDownmix.h"
#include "TKRListShape.h"

#include "Downmix.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerDownmix::TEditControllerDownmix(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // Added to the actions the base class has set, not put in their place.
    FSupportedActions |= TKRListShape::ListActions();
}

TEditControllerDownmix::~TEditControllerDownmix() = default;

bool TEditControllerDownmix::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    const bool found = TEditControllerKRBOBase::GetDefaultContext(context, remote);
    // The mapping runs whatever the base class answered, and that answer is returned unchanged.
    TKRListShape::MapElementToVector<IDownmix>(context);
    return found;
}

bool TEditControllerDownmix::IsOwnElement(IBlockObject*& object)
{
    return dynamic_cast<IDownmix*>(object) != nullptr;
}

void TEditControllerDownmix::InitOptions()
{
    // Sibling IDs follow the rows from 1.
    FOptions.set(2);
}

bool TEditControllerDownmix::InitContext(TQuorEditControllerBase*)
{
    // The order is fixed: the device is taken from the audio object and the limit from the device.
    // A difference in one of them is enough to report a change.
    bool changed = TKRListShape::InitAudioContext(GetContext(), FDownmixes, FAudio);
    auto* audio = dynamic_cast<IKRObject*>(FAudio);
    IBaseDevice* device = audio ? audio->GetDevice() : nullptr;
    changed = changed || device != FDevice;
    FDevice = device;
    const uint32_t limit = TKRListShape::ReadLimit(FDevice ? FDevice->AsKRO() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_DOWNMIXES_ENH"));
    changed = changed || limit != FLimit;
    FLimit = limit;
    return changed;
}

QString TEditControllerDownmix::GetContextCaption()
{
    return TKRListShape::OwnerCaption(dynamic_cast<IKRObject*>(FAudio), QStringLiteral(", 5.1 Downmix"));
}

bool TEditControllerDownmix::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // The helper sets this when it knows the action. Its result counts only then; other actions go
    // to the base class.
    bool answered = false;
    const bool enabled = TKRListShape::ListActionEnabled(this, FDownmixes, FLimit, action, true, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerDownmix::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TDownmix::ClassID);
}

void TEditControllerDownmix::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

QString TEditControllerDownmix::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: {
        auto* downmix = dynamic_cast<IDownmix*>(object);
        return downmix ? downmix->AsKRO()->AsEditObject()->GetName() : QString();
    }
    default: return QString();
    }
}

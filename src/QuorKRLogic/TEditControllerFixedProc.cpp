/*
 * Presents a vector of fixed processings as numbered, named rows and leaves most of the list rules
 * to TKRListShape. InitContext resolves vector, audio system, limit and device; the caption and
 * the enabling of actions read these cached members, so they depend on it having run. The source
 * selection is the one action handled here, by aiming the audio frame at the selected processing.
 */
#include "TEditControllerFixedProc.h"
#include "TKRListShape.h"
#include "TQuorEditCtrlInitTypeSingleSource.h"

#include "TQuorAudioLink.h"

#include "AudioID.h"
#include "FixedProc.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    // The last id, 100, is kActionSelectSource, which RegisterActions adds after the standard
    // rows.
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52, 53, 54, 100};
    return actions;
}

} // namespace

TEditControllerFixedProc::TEditControllerFixedProc(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    if (auto* single = dynamic_cast<TQuorEditCtrlInitTypeSingleSource*>(init)) {
        FAudioFrame = single->AudioFrame;
        FSourceLink = single->AudioLink;
    }
    FSupportedActions |= UnitActions();
}

TEditControllerFixedProc::~TEditControllerFixedProc() = default;

bool TEditControllerFixedProc::InitContext(TQuorEditControllerBase*)
{
    // This call comes first because the device below is read from the FAudio it refreshes. Its
    // result is kept and joined with the device comparison, so neither change is lost.
    bool changed = TKRListShape::InitLimitedAudioContext(GetContext(), FFixedProcs, FAudio,
                                                         QStringLiteral("RESOURCE.MAX_FIXED_PROCESSINGS"), FLimit);
    IKRObject* audio = dynamic_cast<IKRObject*>(FAudio);
    IBaseDevice* device = audio ? audio->GetDevice() : nullptr;
    changed = changed || device != FDevice;
    FDevice = device;
    return changed;
}

QString TEditControllerFixedProc::GetContextCaption()
{
    return TKRListShape::OwnerCaption(dynamic_cast<IKRObject*>(FAudio), QStringLiteral(", Fixed Processings"));
}

bool TEditControllerFixedProc::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == kActionSelectSource)
        return FFixedProcs && GetSelectedCount() != 0;
    // The helper tells through this flag whether it decided the action; while it stays false, the
    // base class is asked.
    bool answered = false;
    const bool enabled = TKRListShape::ListActionEnabled(this, FFixedProcs, FLimit, action, true, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerFixedProc::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TFixedProc::ClassID);
}

void TEditControllerFixedProc::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
    RegisterAction(kActionSelectSource, QStringLiteral("ECA_SOURCE_SEL"), QStringLiteral("Source..."),
                   [this](QObject* sender) { OnSelectSource(sender); }, QKeySequence(), QString());
}

QString TEditControllerFixedProc::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    // The index counts from 0 and the shown number from 1: the first row reads 1.
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: {
        auto* fixedProc = dynamic_cast<IFixedProc*>(object);
        return fixedProc ? fixedProc->AsKRO()->AsEditObject()->GetName() : QString();
    }
    default: return QString();
    }
}

void TEditControllerFixedProc::OnSelectSource(QObject*)
{
    if (GetSelectedCount() == 0)
        return;
    auto* fixedProc = dynamic_cast<IFixedProc*>(GetSelectedObject());
    // The frame is null when the constructor was given another kind of init object.
    if (!fixedProc || !FAudioFrame)
        return;
    TKRListShape::AimAudioFrame(FAudioFrame, FSourceLink, fixedProc->AsKRO(), dynamic_cast<IKRObject*>(FAudio));
}

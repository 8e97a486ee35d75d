/*
 * Fits the shared edit list to the switchable inserts of an audio object and adds an action that
 * picks an insert's source in a separate audio frame. The constructor takes the frame and its link
 * from the init object, and InitContext supplies the vector and the limit. HasRoom then governs
 * adding and pasting, while OnSelectSource aims the frame at the selected insert.
 */
#include "TEditControllerSwInserts.h"
#include "TKRListShape.h"
#include "TQuorEditCtrlInitTypeSingleSource.h"

#include "TQuorAudioLink.h"

#include "AudioID.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "SwitchInsert.h"

#include "BOBaseVector.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    // Built on the first call and shared by all instances; the constructor merges it into the
    // inherited actions instead of replacing them.
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52, 53, 54, 101};
    return actions;
}

} // namespace

TEditControllerSwInserts::TEditControllerSwInserts(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // Another kind of init object is accepted too, but then no frame is taken over here;
    // OnSelectSource checks for one before using it.
    if (auto* single = dynamic_cast<TQuorEditCtrlInitTypeSingleSource*>(init)) {
        FAudioFrame = single->AudioFrame;
        FSourceLink = single->AudioLink;
    }
    FSupportedActions |= UnitActions();
}

TEditControllerSwInserts::~TEditControllerSwInserts() = default;

void TEditControllerSwInserts::InitOptions()
{
    // Sibling IDs follow the rows from 0.
    FOptions.set(1);
}

bool TEditControllerSwInserts::InitContext(TQuorEditControllerBase*)
{
    return TKRListShape::InitLimitedAudioContext(GetContext(), FInserts, FAudio,
                                                 QStringLiteral("RESOURCE.MAX_SWITCHABLE_INSERTS"), FLimit);
}

bool TEditControllerSwInserts::HasRoom() const
{
    // Without a vector there is no room, so callers need no null test of their own. With a limit
    // of 16, the sixteenth insert can still be added and a seventeenth cannot.
    return FInserts && FInserts->Size() < FLimit;
}

bool TEditControllerSwInserts::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1:
    // 54 needs room just as adding does, whereas 50, 52 and 53 below are on even when the list is
    // full.
    case 54: return HasRoom();
    case 50:
    case 52:
    case 53: return true;
    case 3:
    case 5:
    case 7: return GetSelectedCount() != 0;
    // Inserts cut from this list may come back into it: the list renumbers them.
    case 4: return HasRoom() && CanPasteHere();
    // One frame can be aimed at one insert, so a multiple selection turns this off, unlike copy,
    // cut and remove, which take any number above zero.
    case kActionSelectSource: return GetSelectedCount() == 1;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TEditControllerSwInserts::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSwitchInsert::ClassID);
}

void TEditControllerSwInserts::RegisterActions()
{
    // Two handlers are passed: the first serves Add, the second the source row at the end. The row
    // with action 0 and the caption "-" stands for no action in UnitActions.
    TKRListShape::RegisterRows(this,
                               {{1, u"ECA_SRCADD", u"Add..."},
                                {7, u"ECA_SRCDEL", u"Remove"},
                                {0, u"ECA_SRCDUMMMY", u"-"},
                                {5, u"ECA_SRCCUT", u"Cut"},
                                {3, u"ECA_SRCCOPY", u"Copy"},
                                {4, u"ECA_SRCPASTE", u"Paste"},
                                {kActionSelectSource, u"ECA_SOURCE_SEL", u"Source ..."}},
                               [this](QObject* sender) { OnAdd(sender); },
                               [this](QObject* sender) { OnSelectSource(sender); });
}

QString TEditControllerSwInserts::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: {
        // The cast also covers a null object; both that and an object of another type give an
        // empty cell.
        auto* insert = dynamic_cast<ISwitchInsert*>(object);
        return insert ? insert->AsKRO()->AsEditObject()->GetName() : QString();
    }
    default: return QString();
    }
}

void TEditControllerSwInserts::OnSelectSource(QObject*)
{
    // The count is tested again because the handler may be called without IsActionEnabled having
    // been asked, and GetSelectedObject is meant here for a single selection.
    if (GetSelectedCount() != 1 || !FAudioFrame)
        return;
    auto* insert = dynamic_cast<ISwitchInsert*>(GetSelectedObject());
    if (!insert)
        return;
    // The insert is passed for both object parameters, so it serves the helper in both roles.
    TKRListShape::AimAudioFrame(FAudioFrame, FSourceLink, insert->AsKRO(), insert->AsKRO());
}

/*
 * Runs the editable list of a device's output functions on top of the shared list helpers in
 * TKRListShape. InitContext fills the container, the audio object and the limit, which the
 * captions, the action checks and the handlers then draw on. Adding goes through action 1, and the
 * two left-to-right handlers wrap their work in a GUI lock and one undo edit before pairing two
 * neighbouring rows with TakeRightFromLeft. The virtual getters let a derived list supply its own
 * class, limit and texts.
 */
#include "TEditControllerOutputFct.h"

#include "TKRListShape.h"
#include "TUndoEditScope.h"

#include "TQuorInfoFormatter.h"

#include "IFaderCh.h"
#include "IKRObject.h"
#include "OutputFct.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerOutputFct::TEditControllerOutputFct(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 7, 50, 52, 53, 54, 109, 110})
        FSupportedActions.set(action);
}

uint32_t TEditControllerOutputFct::GetControllerTypeID()
{
    return QueryControllerTypeID(kCtrlKindOutputFct);
}

QUuid TEditControllerOutputFct::ElementClassID() const
{
    return TOutputFct::ClassID;
}

uint32_t TEditControllerOutputFct::ReadLimit(IKRObject* audio)
{
    return TKRListShape::ReadLimit(audio, QStringLiteral("RESOURCE.MAX_OUTPUT_FCTS"));
}

// Both sides have to be output functions and differ, since an element cannot be its own twin; on
// false nothing has been changed.
bool TEditControllerOutputFct::TakeRightFromLeft(IQuorEditObject* left, IQuorEditObject* right)
{
    auto* from = dynamic_cast<IOutputFct*>(AsKRObject(left));
    auto* to = dynamic_cast<IOutputFct*>(AsKRObject(right));
    if (!from || !to || from == to)
        return false;
    to->TakeRFromL(from);
    return true;
}

bool TEditControllerOutputFct::InitContext(TQuorEditControllerBase*)
{
    bool changed = TKRListShape::InitAudioContext(GetContext(), FContainer, FAudio);
    const uint32_t limit = FAudio ? ReadLimit(dynamic_cast<IKRObject*>(FAudio)) : 0;
    // A new limit alone also counts as a change. Without an audio object the limit is 0, which
    // makes LimitReached true for whatever count.
    changed = changed || limit != FLimit;
    FLimit = limit;
    return changed;
}

void TEditControllerOutputFct::InitOptions()
{
    // Sibling IDs follow the rows, so an element's ID is its row.
    FOptions.set(1);
}

QString TEditControllerOutputFct::GetContextCaption()
{
    if (!FAudio)
        return NoContextCaption();
    return TKRListShape::OwnerCaption(dynamic_cast<IKRObject*>(FAudio), CaptionClosing());
}

QString TEditControllerOutputFct::GetCellText(IQuorEditObject* object, int column)
{
    if (column == 1) {
        IKRObject* element = AsKRObject(object);
        return element ? element->AsEditObject()->GetName() : QString();
    }
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerOutputFct::IsActionEnabled(TQuorEditControllerAction action,
                                               TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case kActionNewLtoR:
        return GetSelectedCount() == 1;
    case kActionCopyLtoR:
        return GetSelectedCount() == 1 && IndexOfObject(GetSelectedObject()) > 0;
    case 5:
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    default:
        break;
    }
    bool answered = false;
    const bool enabled = TKRListShape::ListActionEnabled(this, FContainer, FLimit, action, false, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerOutputFct::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, ElementClassID());
}

void TEditControllerOutputFct::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
    RegisterAction(
        kActionCopyLtoR, QStringLiteral("ECA_COPY_LTOR"), QStringLiteral("Make right Ch OF from previous"),
        [this](QObject* sender) { OnCopyLtoR(sender); }, QKeySequence(), QString());
    RegisterAction(
        kActionNewLtoR, QStringLiteral("ECA_NEW_LTOR"), QStringLiteral("Add right Ch OF from this"),
        [this](QObject* sender) { OnNewLtoR(sender); }, QKeySequence(), QString());
}

bool TEditControllerOutputFct::LimitReached()
{
    // With a limit of 8, a count of 7 lets the caller go on, while 8 shows the message and returns
    // true.
    if (TKRListShape::CountOf(FContainer) < FLimit)
        return false;
    Quorinfo_ns::QuorInfo().ShowMessageById(kLimitMessage, QString());
    return true;
}

void TEditControllerOutputFct::OnAdd(QObject*)
{
    if (!LimitReached())
        ExecuteAction(1, nullptr);
}

void TEditControllerOutputFct::OnCopyLtoR(QObject*)
{
    IQuorEditObject* right = GetSelectedObject();
    if (!right)
        return;
    // The lock and the edit are closed on every way out, in this order: edit first, then lock.
    TECGUILockScope lock(this);
    const int32_t index = IndexOfObject(right);
    TUndoEditScope edit(GetUndoManager(), CopyLtoRCaption());
    // Row 3 is paired with row 2; for row 0 left stays null and the pairing is skipped.
    IQuorEditObject* left = index > 0 ? GetObject(nullptr, uint32_t(index - 1)) : nullptr;
    // The selection is cleared before the change and comes back when the pairing succeeded;
    // otherwise it stays empty.
    ClearSelection(true);
    if (left && TakeRightFromLeft(left, right))
        Select(right, true);
}

void TEditControllerOutputFct::OnNewLtoR(QObject*)
{
    // Checked before the lock and the edit are opened, so a full list starts no undo edit.
    if (LimitReached())
        return;
    IQuorEditObject* left = GetSelectedObject();
    if (!left)
        return;
    TECGUILockScope lock(this);
    TUndoEditScope edit(GetUndoManager(), NewLtoRCaption());
    // Taken before the insertion, because the new element is then looked for one row below: with
    // the left function in row 2 the selection is asked to go to row 3.
    const int32_t leftIndex = IndexOfObject(left);
    if (!ExecuteAction(1, nullptr))
        return;
    MoveSelection(leftIndex + 1);
    IQuorEditObject* right = GetSelectedObject();
    // If the selection did not leave the old element there is nothing to pair, and the inserted
    // function stays unpaired.
    if (right && right != left)
        TakeRightFromLeft(left, right);
}

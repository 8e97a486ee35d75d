/*
 * Fits the shared edit list to a device's rotary selectors. InitContext fetches their vector and
 * the limit, which IsActionEnabled compares to decide on Add and Paste. Cell texts come from the
 * selector behind a row, and objects of another type are left to the base class. Before
 * InitContext has found a vector there is no room, so nothing can be added or pasted.
 */
#include "TEditControllerSelector.h"

#include "TKRListShape.h"

#include "IFaderCh.h"
#include "IKRObject.h"
#include "Selector.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerSelector::TEditControllerSelector(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= TKRListShape::ListActions();
}

TEditControllerSelector::~TEditControllerSelector() = default;

bool TEditControllerSelector::InitContext(TQuorEditControllerBase*)
{
    // The helper hands the audio object out through a reference, so a variable is needed; no
    // method here reads it later, hence it is not kept as a member.
    IAudio* audio = nullptr;
    return TKRListShape::InitLimitedAudioContext(GetContext(), FSelectors, audio,
                                                 QStringLiteral("RESOURCE.MAX_ROTARY_SELECTORS"), FLimit);
}

bool TEditControllerSelector::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Add and Paste share this test: with a limit of 4, three selectors leave room and four do
    // not. Paste also needs fitting clipboard content.
    const bool room = FSelectors && FSelectors->Size() < FLimit;
    switch (action) {
    case 1: return room;
    case 3:
    case 5:
    case 7: return GetSelectedCount() > 0;
    case 4: return room && CanPasteHere();
    case 50:
    case 52:
    case 53: return true;
    // Depends on the drag object rather than on the selection: without one, or with an empty one,
    // the action is off.
    case 54: return params && params->Objects().Size() > 0;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

QString TEditControllerSelector::GetCellText(IQuorEditObject* object, int column)
{
    IKRObject* kr = AsKRObject(object);
    auto* selector = kr ? dynamic_cast<ISelector*>(kr) : nullptr;
    // An object that is no selector gets the base class's text, not an empty cell.
    if (!selector)
        return TEditControllerKRBOBase::GetCellText(object, column);
    switch (column) {
    // The index counts from 0 and the shown number from 1, so index 0 reads "1".
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: return selector->AsKRO()->AsEditObject()->GetName();
    default: return QString();
    }
}

bool TEditControllerSelector::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSelector::ClassID);
}

void TEditControllerSelector::RegisterActions()
{
    // This class defines no OnAdd of its own, so the handler bound here is the inherited one.
    TKRListShape::RegisterRows(this,
                               {{1, u"ECA_SRCADD", u"Add..."},
                                {7, u"ECA_SRCDEL", u"Remove"},
                                {5, u"ECA_SRCCUT", u"Cut"},
                                {3, u"ECA_SRCCOPY", u"Copy"},
                                {4, u"ECA_SRCPASTE", u"Paste"}},
                               [this](QObject* s) { OnAdd(s); });
}

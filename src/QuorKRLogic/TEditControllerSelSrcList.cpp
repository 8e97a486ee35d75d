/*
 * Fits the shared edit list to the selector source lists of one audio object. InitContext turns
 * the context into the vector of lists, the audio object and the device's limit; enabling, cell
 * texts and Add then read those members. The work common to such lists goes to TKRListShape and
 * the base class. Until InitContext has found a vector, Add and Paste stay off and OnAdd does
 * nothing.
 */
#include "TEditControllerSelSrcList.h"

#include "TKRListShape.h"

#include "IFaderCh.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "SelSourceList.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerSelSrcList::TEditControllerSelSrcList(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= TKRListShape::ListActions();
}

TEditControllerSelSrcList::~TEditControllerSelSrcList() = default;

bool TEditControllerSelSrcList::InitContext(TQuorEditControllerBase*)
{
    return TKRListShape::InitLimitedAudioContext(GetContext(), FLists, FAudio,
                                                 QStringLiteral("RESOURCE.MAX_SEL_SOURCE_LISTS"), FLimit);
}

bool TEditControllerSelSrcList::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // No vector means no room. With a limit of 8, a size of 7 leaves room and 8 does not; a limit
    // of 0 leaves none at any size.
    const bool room = FLists && FLists->Size() < FLimit;
    switch (action) {
    case 1: return room;
    case 50:
    case 52:
    case 54: return true;
    case 3:
    case 5:
    case 7:
    case 53: return GetSelectedCount() > 0;
    case 4: return room && CanPasteHere();
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

QString TEditControllerSelSrcList::GetCellText(IQuorEditObject* object, int column)
{
    IKRObject* kr = AsKRObject(object);
    auto* list = kr ? dynamic_cast<ISelSourceList*>(kr) : nullptr;
    if (!list)
        return QString();
    switch (column) {
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: return list->AsKRO()->AsEditObject()->GetName();
    case 2: {
        // A list without a sources vector counts as empty and shows "0 Entries"; just the count 1
        // takes the singular.
        const quint32 count = list->GetSources() ? list->GetSources()->Size() : 0;
        return count == 1 ? QStringLiteral("1 Entry") : QString::number(count) + QStringLiteral(" Entries");
    }
    default: return QString();
    }
}

bool TEditControllerSelSrcList::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSelSourceList::ClassID);
}

void TEditControllerSelSrcList::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* s) { OnAdd(s); });
}

void TEditControllerSelSrcList::OnAdd(QObject*)
{
    // The null vector is caught here, while the limit goes to the helper with the message ID, so
    // that a full vector ends in the message.
    if (FLists)
        TKRListShape::AddBelowLimit(this, FLists, FLimit, kMsgTooManyLists);
}

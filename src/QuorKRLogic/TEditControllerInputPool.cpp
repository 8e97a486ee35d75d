/*
 * Shows the input pools held by the controller's context and decides which list actions are
 * enabled. InitContext walks from the pool vector to the audio object that owns it and caches
 * both, along with the pool limit read from there. HasRoom compares the vector's size with that
 * limit, and IsActionEnabled asks it before adding or pasting. Until InitContext has found a
 * vector and a limit, both actions stay disabled.
 */
#include "TEditControllerInputPool.h"

#include "IQuorEditClipboard.h"

#include "IFaderCh.h"
#include "IKRObject.h"
#include "InputPool.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52};
    return actions;
}

} // namespace

TEditControllerInputPool::TEditControllerInputPool(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
}

TEditControllerInputPool::~TEditControllerInputPool() = default;

bool TEditControllerInputPool::InitContext(TQuorEditControllerBase*)
{
    // A context of another type gives null here, and the null runs through the steps below: no
    // audio object, limit 0, and so HasRoom answers false.
    auto* pools = dynamic_cast<IBOBaseVector*>(GetContext());
    bool changed = pools != FPools;
    FPools = pools;

    IBlockObject* vectorObject = FPools ? FPools->GetBlockObject() : nullptr;
    IBlockObject* parent = vectorObject ? vectorObject->GetParent() : nullptr;
    auto* audio = parent ? dynamic_cast<IAudio*>(parent) : nullptr;
    changed = changed || audio != FAudio;
    FAudio = audio;

    auto* audioObject = FAudio ? dynamic_cast<IKRObject*>(FAudio) : nullptr;
    const uint32_t limit =
        audioObject ? audioObject->GetConst(QStringLiteral("RESOURCE.MAX_INPUTPOOLS"), nullptr, 0) : 0;
    // Each comparison has to come before its member is overwritten, or the result would report no
    // change. A new limit alone is enough to return true.
    changed = changed || limit != FLimit;
    FLimit = limit;
    return changed;
}

bool TEditControllerInputPool::HasRoom() const
{
    // Strictly less, as one more pool must still fit: with a limit of 8, 7 pools leave room and 8
    // do not. A limit of 0 leaves none.
    return FPools && FPools->Size() < FLimit;
}

bool TEditControllerInputPool::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1: return HasRoom();
    case 3:
    case 5:
    case 7: return GetSelectedCount() > 0;
    case 4: {
        if (!HasRoom() || !CanPasteHere())
            return false;
        // Pools cut from this very list would only come back where they are.
        IQuorEditClipboard* clipboard = GetClipboard();
        // Both conditions must hold to refuse, so pools copied from this list, or cut from another
        // one, can still be pasted.
        return !(clipboard && clipboard->GetMode() == 5 && clipboard->GetSourceContext() == GetContext());
    }
    case 50:
    case 52: return true;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TEditControllerInputPool::CanPaste(TQuorEditControllerBase*)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    // The clipboard must hold something and its content must be input pools; other objects are
    // refused before a paste starts.
    return clipboard && clipboard->GetCount() > 0 && clipboard->GetContentClassID() == TInputPool::ClassID;
}

void TEditControllerInputPool::RegisterActions()
{
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* s) { OnAdd(s); },
                   QKeySequence(), QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   QKeySequence(), QString());
    RegisterAction(5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_X), QString());
    RegisterAction(3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_C), QString());
    RegisterAction(4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_V), QString());
}

QString TEditControllerInputPool::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    // Positions count from 0 in the list but from 1 on screen, so the first pool shows 1.
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: {
        auto* pool = dynamic_cast<IInputPool*>(object);
        IKRObject* kr = pool ? pool->AsKRO() : nullptr;
        return kr ? kr->AsEditObject()->GetName() : QString();
    }
    default: return QString();
    }
}

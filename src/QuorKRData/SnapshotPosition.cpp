/*
 * Keeps a mask of 256 set-up numbers in eight 32-bit words, and stores, queries and changes it. A
 * change records an undo step before it touches the mask, and a change of a single number is then
 * passed to the device.
 */
#include "SnapshotPosition.h"

#include "IBaseDevice.h"
#include "IKRProject.h"

#include "BlockFilter.h"
#include "IUndoManager.h"

namespace Krd_ns {

using namespace Bo_ns;

TSnapshotPosition::TSnapshotPosition(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // Numbered from here on, so that taking number 1 is announced.
    TBlockObject::SetID(0, sidQuiet);
    m_mask = std::make_unique<TBVVector<quint32>>(this, 2, u"SetupNumber", 0);
    // All bits start clear, so a new position allows nothing until it takes number 1 or is
    // changed.
    m_mask->Resize(MaskWords, 0u);
}

TSnapshotPosition::~TSnapshotPosition()
{
    m_mask.reset();
}

qint16 TSnapshotPosition::DoIOObject(TBlockFilter* filter)
{
    // A pass for values only leaves the mask out and reports the filter's present state.
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    IBlockObject* mask = m_mask.get();
    const qint16 state = filter->DoIONamedBO(u"&SetupNumbers", mask, 2);
    // A short stored mask still answers for every set-up number.
    if (filter->GetMode() == bfmRead && m_mask->Size() < MaskWords)
        m_mask->Resize(MaskWords, 0u);
    return state;
}

void TSnapshotPosition::OnIDChanging(quint32 oldID, quint32& newID)
{
    // The base class receives the new number by reference and may alter it, so the test for 1
    // comes after the call.
    TKRObject::OnIDChanging(oldID, newID);
    if (newID == 1)
        AllowAll();
}

void TSnapshotPosition::SaveUndo(const QString& property, const QString& value)
{
    // Without a project there is no undo step, but the caller's change still goes ahead.
    if (!GetProject())
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(this, QStringLiteral("Set"), property, value);
}

void TSnapshotPosition::AllowAll()
{
    SaveUndo(QStringLiteral("AllowSnapshotPos"), QStringLiteral("All"));
    for (quint32 i = 0; i < m_mask->Size(); ++i)
        (*m_mask)[i] = 0xFFFFFFFF;
}

bool TSnapshotPosition::IsAllowed(quint8 number)
{
    // Number 70 is bit 6 of word 2, as 70 = 2 * 32 + 6. A word beyond the end of the mask counts
    // as not allowed.
    const quint32 word = number / 32u;
    return word < m_mask->Size() && ((*m_mask)[word] >> (number % 32u) & 1u) != 0;
}

bool TSnapshotPosition::AnyAllowed()
{
    for (quint32 i = 0; i < m_mask->Size(); ++i) {
        if ((*m_mask)[i] != 0)
            return true;
    }
    return false;
}

bool TSnapshotPosition::SetAllowed(quint8 number, bool allowed)
{
    const quint32 word = number / 32u;
    if (word >= m_mask->Size())
        m_mask->Resize(MaskWords, 0u);
    const quint32 bit = 1u << (number % 32u);
    const quint32 before = (*m_mask)[word];
    const quint32 after = allowed ? before | bit : before & ~bit;
    if (after == before)
        return false;
    // The undo step has to come before the write, while the mask still holds the old state.
    SaveUndo(QStringLiteral("AllowSnapshotPos%1").arg(number), allowed ? QStringLiteral("Yes") : QStringLiteral("No"));
    (*m_mask)[word] = after;
    if (IBaseDevice* device = GetDevice())
        device->UpdateChannelSetup(number);
    return true;
}

} // namespace Krd_ns

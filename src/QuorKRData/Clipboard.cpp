/*
 * Keeps three lists of references, one each for logic, audio and pot, and registers each list with
 * the project's register of its kind. Loading and saving run through the values block and then the
 * lists in a fixed order. The lookups and the clean-up share two templates that work on the
 * numeric value of an entry, where 0 means unassigned.
 */
#include "Clipboard.h"

#include "IKRProject.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Registered values of the project: kind 1 the logic, 2 the audio, 3 the pot references.
constexpr int LogicRegistry = 1;
constexpr int AudioRegistry = 2;
constexpr int PotRegistry = 3;

// Scans from the front and stops at the first match; an empty list gives false, and a search for 0
// finds an unassigned entry.
template <class V> bool ContainsValue(V& vector, quint32 value)
{
    for (quint32 i = 0; i < vector.Size(); ++i) {
        if (vector[i].GetValue() == value)
            return true;
    }
    return false;
}

// Erases the unassigned entries; the others keep their order.
template <class V> void EraseUnassigned(V& vector)
{
    // Runs backwards so that a deletion does not shift entries still to be checked. With 5, 0, 0,
    // 7 it deletes index 2, then index 1, and leaves 5, 7. The test before the decrement ends the
    // unsigned count at 0 and copes with an empty list.
    for (quint32 i = vector.Size(); i-- > 0;) {
        if (vector[i].GetValue() == 0)
            vector.Delete(i);
    }
}

} // namespace

TClipboard::TClipboard(IBlockObject* parent) : TKRObject(parent, ClipboardID, false, 0)
{
    IKRProject* project = GetProject();
    // Without a project the lists are created with a null register.
    const auto registry = [project](int kind) { return project ? project->GetRegisteredValues(kind) : nullptr; };
    m_logicIDs = std::make_unique<TLogicIDs>(this, registry(LogicRegistry), LogicIDsID, u"LogicID", 0);
    m_audioIDs = std::make_unique<TAudioIDs>(this, registry(AudioRegistry), AudioIDsID, u"AudioID", 0);
    m_potIDs = std::make_unique<TPotIDs>(this, registry(PotRegistry), PotIDsID, u"PotID", 0);
}

TClipboard::~TClipboard()
{
    m_potIDs.reset();
    m_audioIDs.reset();
    m_logicIDs.reset();
}

qint16 TClipboard::DoIOObject(TBlockFilter* filter)
{
    qint16 state = DoIOValuesBlock(filter, false);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* logic = m_logicIDs.get();
    state = filter->DoIONamedBO(u"&(FData->LogicIDs)", logic, LogicIDsID);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* audio = m_audioIDs.get();
    state = filter->DoIONamedBO(u"&(FData->AudioIDs)", audio, AudioIDsID);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* pots = m_potIDs.get();
    return filter->DoIONamedBO(u"&(FData->PotIDs)", pots, PotIDsID);
}

bool TClipboard::ContainsAudioID(quint32 value)
{
    return ContainsValue(*m_audioIDs, value);
}

bool TClipboard::ContainsLogicID(quint32 value)
{
    return ContainsValue(*m_logicIDs, value);
}

bool TClipboard::ContainsPotID(quint32 value)
{
    return ContainsValue(*m_potIDs, value);
}

void TClipboard::RemoveUnassigned()
{
    EraseUnassigned(*m_logicIDs);
    EraseUnassigned(*m_audioIDs);
    EraseUnassigned(*m_potIDs);
}

} // namespace Krd_ns

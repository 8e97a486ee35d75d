/*
 * Keeps a map from kind and ID to a state and a borrowed result object for one import or export
 * action, and traces inserts, erasures and results. SetElem registers or drops elements, SetResult
 * records what became of them, and GetElem, GetResult and CountElems read that back. The two free
 * functions at the end wrap these calls for callers whose elements may not be registered.
 */
#include "TFTImportExportControl.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "QuorClass.h"
#include "QuorDataTrace.h"
#include "WideFormat.h"

namespace Krd_ns {

using namespace Bo_ns;

QString TTFTImportExportControl::KindName(quint32 kind)
{
    // The kind is the array index, so the order must follow the kind constants; a kind of 7 or
    // more is shown as its number.
    static const char16_t* const names[] = {u"TFTView", u"Color", u"File", u"Logic", u"Encoder", u"Font", u"Palette"};
    return kind < std::size(names) ? QString::fromUtf16(names[kind]) : QString::number(kind);
}

QString TTFTImportExportControl::StateName(quint32 state)
{
    static const char16_t* const names[] = {u"None", u"Export", u"Import", u"Merge", u"Keep"};
    return state < std::size(names) ? QString::fromUtf16(names[state]) : QString::number(state);
}

// A value other than ModeImport reads ANALYSE.
QString TTFTImportExportControl::ModeName(int mode)
{
    return mode == ModeImport ? QStringLiteral("IMPORT") : QStringLiteral("ANALYSE");
}

// A provider's item ID wins; an object without a provider falls back to its sibling ID. A null
// result fails both casts and gives 0.
quint32 TTFTImportExportControl::ResultID(IQuorClass* result)
{
    if (auto* providing = dynamic_cast<IItemIDProviding*>(result)) {
        if (IItemIDProvider* provider = providing->GetItemIDProvider())
            return provider->GetID();
    }
    if (auto* object = dynamic_cast<IBlockObject*>(result))
        return object->GetID();
    return 0;
}

QString TTFTImportExportControl::ResultIDText(IQuorClass* result)
{
    return result ? QString::number(ResultID(result)) : QStringLiteral("none");
}

void TTFTImportExportControl::TraceElem(const char16_t* format, quint32 kind, quint32 id, quint32 state)
{
    internal::TraceBuilt(TraceID, [&] {
        return platform::WideFormat::sprintf(format, ModeName(m_mode), KindName(kind), id, StateName(state));
    });
}

// An unknown element is inserted, even with StateNone. A known one takes the new state and keeps
// its result, or is erased by StateNone, so two StateNone calls for a new ID insert it and then
// remove it. True means inserted or erased, false that only the state changed.
bool TTFTImportExportControl::SetElem(quint32 kind, quint32 id, quint32 state)
{
    const auto found = m_elems.find(Key(kind, id));
    if (found == m_elems.end()) {
        m_elems.emplace(Key(kind, id), TElem{state, nullptr});
        TraceElem(u"TFTImport::SetElem/Insert %s Elem RefType(%s) RefID(%u) processed(%s)", kind, id, state);
        return true;
    }
    if (state != StateNone) {
        found->second.State = state;
        return false;
    }
    m_elems.erase(found);
    TraceElem(u"TFTImport::SetElem/Erase %s Elem RefType(%s) RefID(%u) processed(%s)", kind, id, state);
    return true;
}

// The caller's state stays untouched when the element is unknown; GetImportState relies on that.
bool TTFTImportExportControl::GetElem(quint32 kind, quint32 id, quint32& state)
{
    const auto found = m_elems.find(Key(kind, id));
    if (found == m_elems.end())
        return false;
    state = found->second.State;
    return true;
}

// Never creates an element: for an unknown one the call is traced, nothing is stored and false
// comes back. The result pointer is kept without taking ownership.
bool TTFTImportExportControl::SetResult(quint32 kind, quint32 id, quint32 state, IQuorClass* result)
{
    const auto found = m_elems.find(Key(kind, id));
    if (found != m_elems.end())
        found->second = TElem{state, result};
    internal::TraceBuilt(TraceID, [&] {
        return platform::WideFormat::sprintf(
            u"TFTImport::SetResult %s Elem RefType(%s) RefID(%u) processed(%s) NewRefID(%s)", ModeName(m_mode),
            KindName(kind), id, StateName(state), ResultIDText(result));
    });
    return found != m_elems.end();
}

bool TTFTImportExportControl::GetResult(quint32 kind, quint32 id, quint32& state, IQuorClass*& result)
{
    const auto found = m_elems.find(Key(kind, id));
    if (found == m_elems.end())
        return false;
    state = found->second.State;
    result = found->second.Result;
    return true;
}

quint32 TTFTImportExportControl::CountElems(quint32 kind, quint32 state)
{
    quint32 count = 0;
    // Keys sort by kind first, so one kind is a contiguous run: kind 2 starts at 0x20000 and ends
    // before 0x30000.
    for (auto it = m_elems.lower_bound(kind << 16); it != m_elems.end() && (it->first >> 16) == kind; ++it) {
        if (it->second.State == state)
            ++count;
    }
    return count;
}

// An unregistered element counts as wanted and leaves the caller's state as it was. A registered
// one hands out its state, and only StateNone answers false.
bool GetImportState(ITFTImportExportControl& control, quint32 kind, quint32 id, quint32& state)
{
    quint32 recorded = state;
    if (!control.GetElem(kind, id, recorded))
        return true;
    state = recorded;
    return recorded != ITFTImportExportControl::StateNone;
}

// The element is registered first because SetResult stores nothing for an unknown one.
void ReportImportResult(ITFTImportExportControl& control, quint32 kind, quint32 id, quint32 state, IQuorClass* result)
{
    quint32 present = 0;
    // State None must not erase the element: its references are cleared by the re-pointing.
    if (state != ITFTImportExportControl::StateNone || !control.GetElem(kind, id, present))
        control.SetElem(kind, id, state);
    control.SetResult(kind, id, state, result);
}

} // namespace Krd_ns

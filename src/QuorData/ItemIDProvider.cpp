/*
 * Gives an object its ID within a schema and keeps the references to it right when the ID changes
 * or goes. The number comes from the owner, the provider itself or the schema's default, as
 * m_idSource tells, and GetID hides which. AssignNewID picks a number by the schema's rule and
 * ends in SetID, which carries the references along. Release clears the references and, in
 * renumbering schemas, closes the gap left behind. References are collected only while the
 * provider is active and has a register, so Activate must run before SetID can move any.
 */
#include "ItemIDProvider.h"

#include "BOBaseVector.h"
#include "BlockObject.h"
#include "GetObjectIDText.h"
#include "IItemRegister.h"
#include "IQuorPropertyManager.h"
#include "ItemID.h"
#include "ItemIDBits.h"
#include "ItemIDNotice.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "ICustomIDGenerator.h"
#include "DataCoreRevision.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"
#include "QuorPropertyData.h"
#include "QuorResultInfo.h"
#include "QuorVarParam.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <QRandomGenerator>

#include <atomic>
#include <map>
#include <vector>

namespace Bo_ns {

const TQuorClassID TItemIDProvider::ClassID(QStringLiteral("{49EBDD21-83EE-4943-A86A-5E2E6F8562A7}"));

namespace {
constexpr quint32 TraceItem = 0x20000000;
constexpr quint32 TraceItemDebug = 0x20000005;

std::atomic<int> g_liveProviders{0};

quint32 systemRandom(quint32 bound)
{
    // Results lie below bound. Zero is caught first, as an empty range has no number to draw.
    return bound ? QRandomGenerator::global()->bounded(bound) : 0u;
}

std::function<quint32(quint32)>& randomSource()
{
    // A static inside the function is built on first use, so it is ready whatever the order in
    // which other statics are built.
    static std::function<quint32(quint32)> source = systemRandom;
    return source;
}

constexpr quint32 TraceLifetime = 0x20000006;

// Lifetime lines are heavy debug: built only when the engine's filter lets them through.
bool lifetimeTraced()
{
    // The ready flag is tested first, so the formatter's settings are not asked for before it is
    // up.
    return Quorinfo_ns::InfoFormatterReady && Quorinfo_ns::TQuorInfoFormatter::PassesFilter(
                                                  TraceLifetime, Quorinfo_ns::QuorInfo().MessageLevel());
}
} // namespace

// Sets one busy flag for the length of an operation, also when it ends by an exception.
class TItemIDProvider::TBusy
{
public:
    // The flag's earlier state is noted before it is set. A nested TBusy on the same flag thus
    // leaves it standing, and the outermost one clears it.
    TBusy(quint8& flags, quint8 flag) : m_flags(flags), m_flag(flag), m_wasSet((flags & flag) != 0) { flags |= flag; }
    ~TBusy()
    {
        if (!m_wasSet)
            m_flags &= quint8(~m_flag);
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    quint8& m_flags;
    quint8 m_flag;
    bool m_wasSet;
};

TItemIDProvider::TItemIDProvider(IBlockObject* owner, IItemIDProvider* scope, IItemRegister* reg,
                                 const TObjectIDSchema* schema, IIDSpace* idSpace)
    : IQuorClass(&ClassID), THexNum<unsigned int>(0u), m_schema(schema ? schema : TObjectIDSchema::Invalid()),
      m_owner(owner), m_idSpace(idSpace), m_register(reg), m_scope(scope), m_idSource(isOwner)
{
    // Registered but not activated: AssignNewID calls Activate once a number has been chosen.
    Register();
}

TItemIDProvider::TItemIDProvider(quint32 id, IItemRegister* reg, const TObjectIDSchema* schema)
    : IQuorClass(&ClassID), THexNum<unsigned int>(id), m_schema(schema ? schema : TObjectIDSchema::Invalid()),
      m_register(reg), m_idSource(isOwnValue)
{
    Register();
    Activate();
}

TItemIDProvider::TItemIDProvider(IBlockObject* owner, TQuorClassInfo*& info)
    : IQuorClass(info), THexNum<unsigned int>(0u), m_owner(owner), m_idSource(isOwner)
{
    // The parameters are read by position: register, ID space, schema, scope. The casts check
    // nothing, so whoever fills the list must keep this order and these types.
    const TQuorVarParam& params = GetClassInfo()->GetParams();
    m_register = static_cast<IItemRegister*>(params.Get(0).GetPointer());
    m_idSpace = static_cast<IIDSpace*>(params.Get(1).GetPointer());
    const auto* schema = static_cast<const TObjectIDSchema*>(params.Get(2).GetPointer());
    m_schema = schema ? schema : TObjectIDSchema::Invalid();
    m_scope = static_cast<IItemIDProvider*>(params.Get(3).GetPointer());
    if (IsServerRevision()) {
        ReadServerParams(params);
        Register();
    } else {
        // Register, which also counts, is not run on this path, yet the destructor lowers the
        // count in either case.
        ++g_liveProviders;
    }
    Activate();
}

void TItemIDProvider::ReadServerParams(const TQuorVarParam& params)
{
    // Position 4 holds the ID source, 5 the number of parts, and the parts follow from 6. A number
    // too large for the list is cut at its end: with 8 parameters and a count of 3, only positions
    // 6 and 7 are read.
    m_idSource = params.Count() > 4 ? qint32(params.Get(4)) : qint32(isOwner);
    if (params.Count() >= 6) {
        const int parts = qint32(params.Get(5));
        for (int i = 0; i < parts && 6 + i < params.Count(); ++i)
            m_parts.push_back(static_cast<const TItemIDProviderDef*>(params.Get(6 + i).GetPointer()));
    }
    m_override = OverrideNotSet;
    if (m_idSource == isOwnValueHalves) {
        auto part = [this](size_t i) { return i < m_parts.size() && m_parts[i] ? m_parts[i]->GetPartValue() : 0u; };
        // Part 1 is the high half and part 0 the low one, and a missing part counts as 0. Values
        // 0x12 and 0x345 for parts 1 and 0 give 0x00120345.
        SetIDFromValue((part(1) << 16) | (part(0) & 0xFFFF), false);
    }
}

IQuorClass* TItemIDProvider::Create(IBlockObject* parent, TQuorClassInfo*& info)
{
    if (!info) {
        TQuorClassInfo* own = new TQuorClassInfo(&ClassID); // adopted by the provider
        return new TItemIDProvider(parent, own);
    }
    return new TItemIDProvider(parent, info);
}

void TItemIDProvider::Register()
{
    if (lifetimeTraced())
        internal::Trace(TraceLifetime, platform::WideFormat::sprintf("TItemIDProvider (%p) constructed",
                                                                     static_cast<const void*>(this)));
    ++g_liveProviders;
    if (m_register) {
        // The provider is entered before it is announced, so a listener can already find it. The
        // destructor announces first and removes afterwards, for the same reason.
        m_register->RegisterProvider(m_schema->SchemaKey, this);
        m_register->OnItemEvent(this, inProviderConstructed);
    }
}

TItemIDProvider::~TItemIDProvider()
{
    --g_liveProviders;
    if (m_register) {
        m_register->OnItemEvent(this, inProviderDestroyed);
        m_register->UnregisterProvider(m_schema->SchemaKey, this);
    }
    if (lifetimeTraced())
        internal::Trace(TraceLifetime, platform::WideFormat::sprintf("TItemIDProvider (%p) destroyed",
                                                                     static_cast<const void*>(this)));
}

int TItemIDProvider::LiveCount()
{
    return g_liveProviders.load();
}

void TItemIDProvider::SetRandom(std::function<quint32(quint32)> random)
{
    // An empty function brings the system's random numbers back, so the source can be called
    // without a test.
    randomSource() = random ? std::move(random) : std::function<quint32(quint32)>(systemRandom);
}

uint32_t TItemIDProvider::GetID() const
{
    // An owner source without an owner answers the schema's default, as does a source not listed
    // here.
    switch (m_idSource) {
    case isOwner:
        return m_owner ? m_owner->GetID() : m_schema->DefaultID;
    case isOwnValue:
    case isOwnValueHalves:
        return THexNum<unsigned int>::GetValue();
    default:
        return m_schema->DefaultID;
    }
}

QString TItemIDProvider::GetIDText()
{
    const quint32 id = GetID();
    const QString name = GetText(static_cast<IBlockObject*>(nullptr));
    if (!IsServerRevision())
        return name;
    // A split ID shows its halves: 0x00120345 begins with "H(0x0012) L(0x0345)".
    if (m_idSource == isOwnValueHalves)
        return platform::WideFormat::sprintf("H(0x%04x) L(0x%04x) %s", id >> 16, id & 0xFFFF, name);
    return platform::WideFormat::sprintf("(0x%08x) %s", id, name);
}

quint32 TItemIDProvider::GetOverride() const
{
    if (m_override != OverrideNotSet)
        return m_override;
    // Which of its values stands in is the owner's choice: its ID here.
    return m_owner ? m_owner->GetID() : GetID();
}

void TItemIDProvider::SetIDFromValue(quint32 id, bool fromSchema)
{
    // With fromSchema the given id is ignored, and AssignNewID carries the references along
    // through SetID. The path below writes the number alone and moves no references itself.
    if (fromSchema) {
        TBusy busy(m_busy, BusyFromSchema);
        AssignNewID();
        return;
    }
    TBusy busy(m_busy, BusyFromValue);
    if (m_idSource == isOwner && m_owner)
        m_owner->SetID(id, sidNormal);
    else
        THexNum<unsigned int>::SetValue(id);
}

int TItemIDProvider::MoveReferences(quint32 id)
{
    // Only the references get the new number; the provider keeps its own. The result counts the
    // references collected.
    TBusy busy(m_busy, BusyReferenceUpdate);
    TRegisteredValueSet references;
    CollectReferences(references, nullptr);
    MoveReferences(references, GetID(), id);
    return int(references.size());
}

QString TItemIDProvider::GetText(IBlockObject* context)
{
    const quint32 id = GetID();
    // The server asks the schema's name source for every ID, the shared core only for its none ID.
    if ((id == m_schema->DefaultID || IsServerRevision()) && m_schema->NoneText) {
        // An empty text from the schema falls through to the owner's name, and that to the generic
        // form. In the last, the ID is printed signed, so 0xFFFFFFFF reads -1.
        const QString none = m_schema->NoneText->GetText(id, context);
        if (!none.isEmpty())
            return none;
    }
    if (auto* edit = dynamic_cast<IQuorEditObject*>(m_owner))
        return edit->GetName();
    return QStringLiteral("%1.%2 (generic)").arg(m_schema->Name).arg(qint32(id));
}

IQuorPropertyManager* TItemIDProvider::GetOwnerPropertyManager()
{
    return dynamic_cast<IQuorPropertyManager*>(m_owner);
}

bool TItemIDProvider::IsReferencedBy(IItemIDRefBase* reference)
{
    if (!reference)
        return false;
    IQuorClass* quorClass = reference->AsQuorClass();
    bool names = false;
    if (auto* item = dynamic_cast<TItemID*>(quorClass))
        names = item->GetValue() == GetID();
    else if (auto* bits = dynamic_cast<TItemIDBits*>(quorClass))
        names = bits->IsBitSet(GetID());
    // An equal number is not enough, because separate scopes may use the same numbers.
    return names && IDPathMatch(reference);
}

bool TItemIDProvider::IDPathMatch(IItemIDRefBase* reference)
{
    if (!reference)
        return false;
    IItemIDProvider* scope = reference->GetScope();
    // Equal scopes match at once, two null ones included. Otherwise the search climbs from the
    // reference's scope: for a reference in scope S, itself inside P, a provider scoped by P
    // matches at the first step and one without a scope at the next. A reference without a scope
    // reaches only providers without one.
    return scope == m_scope || (scope && scope->IDPathMatch(static_cast<IItemIDProvider*>(this)));
}

bool TItemIDProvider::IDPathMatch(IItemIDProvider* other)
{
    if (!other)
        return false;
    if (other == this || other->GetScope() == m_scope)
        return true;
    return m_scope ? m_scope->IDPathMatch(other) : false;
}

void TItemIDProvider::Activate()
{
    // Set before the notice, so that code the register calls finds the provider active.
    m_state |= psActive;
    if (m_register)
        m_register->NotifyProviderChanged(this);
}

void TItemIDProvider::Deactivate()
{
    m_state &= ~quint32(psActive);
    // SetID and ForceID drop psBusy at their end. It still stands here when such a change is
    // running or was cut short, or when Release has just set it; the owner's ID is then reset.
    if ((m_state & psBusy) && m_owner)
        m_owner->ResetID();
    m_state &= ~quint32(psBusy);
}

void TItemIDProvider::MoveReferences(const TRegisteredValueSet& references, quint32 from, quint32 to)
{
    // A single reference takes the new number whole, while a bit set moves one bit and keeps the
    // rest. Values of other kinds are passed over.
    for (IRegisteredValue* value : references) {
        if (auto* item = dynamic_cast<TItemID*>(value))
            item->SetID(to);
        else if (auto* bits = dynamic_cast<TItemIDBits*>(value))
            bits->MoveBit(from, to);
    }
}

bool TItemIDProvider::SetID(quint32 id)
{
    TBusy busy(m_busy, BusyIDChange);
    m_state |= psBusy;
    const quint32 old = GetID();
    m_previousID = old;
    // Puts m_previousID back to 0 on each way out, by an exception too, so the old ID can be read
    // only during the change.
    struct TForget
    {
        quint32& id;
        ~TForget() { id = 0; }
    } forget{m_previousID};
    const quint32 none = m_schema->DefaultID;
    TRegisteredValueSet references;
    // Collected before the number changes, while the provider can still be matched with its old
    // references. From the default ID none are taken, because unassigned references hold that
    // number too and would all be drawn to the new one.
    if ((m_state & psActive) && id != old && old != none)
        CollectReferences(references, nullptr);
    internal::Trace(
        TraceItemDebug,
        QStringLiteral("ItemIDProvider '%1' ID Changed (%2->%3)").arg(GetText(nullptr)).arg(old).arg(id));
    // Through the default, so that no reference points at another provider
    // that holds the new ID while the owner is renumbered.
    MoveReferences(references, old, none);
    if (m_owner && m_idSource == isOwner)
        m_owner->SetID(id, sidNormal);
    else if (m_idSource == isOwnValue || m_idSource == isOwnValueHalves)
        THexNum<unsigned int>::SetValue(id);
    // The set collected above is used again, since a search now could not tell these references
    // from others resting on the default. Going from 5 to 9 with default 0, a single reference
    // reads 5, 0, 9.
    MoveReferences(references, none, id);
    m_state &= ~quint32(psBusy);
    // Tells whether references were moved, not whether the ID changed.
    return !references.empty();
}

void TItemIDProvider::ForceID(uint32_t id)
{
    // A split number is made of its parts; forcing it would tear them apart.
    if (m_idSource == isOwnValueHalves)
        return;
    TBusy busy(m_busy, BusyIDChange);
    m_state |= psBusy;
    const quint32 before = GetID();
    // No references are collected or moved here, unlike in SetID.
    if (m_owner)
        m_owner->SetID(id, sidNormal);
    internal::Trace(TraceItem, QStringLiteral("ItemIDProvider '%1' ID forced to ID (%2->%3)")
                                   .arg(GetText(nullptr))
                                   .arg(before)
                                   .arg(id));
    m_state &= ~quint32(psBusy);
}

void TItemIDProvider::ResetID()
{
    SetIDValue(m_schema->ParkID);
}

void TItemIDProvider::AssignNewID()
{
    // Starting from the present ID means that a rule without an ID space, or an unknown rule,
    // keeps the number. SetID then has nothing to move, and Activate still runs.
    quint32 id = GetID();
    switch (m_schema->AssignType) {
    case iatRandom:
        if (m_idSpace && m_schema->LastID > m_schema->FirstID) {
            // As many draws as the range has IDs; a full range must not hang the program, so
            // the lowest free ID is taken after that.
            const quint32 range = m_schema->LastID - m_schema->FirstID;
            quint32 draws = 0;
            do {
                id = randomSource()(range) + m_schema->FirstID;
            } while (m_idSpace->IDExists(id) && ++draws < range);
            // The loop can also end with its draws used up and a taken ID in hand, so the last
            // draw is tested once more.
            if (m_idSpace->IDExists(id))
                id = m_idSpace->GetLowestUniqueID(m_schema->FirstID);
        }
        break;
    case iatRenumber:
        if (m_idSpace) {
            m_idSpace->RecalcIDs(m_schema->FirstID);
            // RecalcIDs may have changed this provider's number along with others, so it is read
            // back; SetID below then finds it already in place.
            id = GetID();
        }
        break;
    case iatLowestFree:
        if (m_idSpace)
            id = m_idSpace->GetLowestUniqueID(m_schema->FirstID);
        break;
    case iatNextFree:
        if (m_idSpace)
            id = m_idSpace->GetHighestUniqueID(m_schema->FirstID, m_schema->LastID);
        break;
    case iatCustom:
        // The generator's number counts only when it says so; otherwise the ID stays.
        if (m_schema->Generator) {
            bool valid = false;
            const quint32 generated = m_schema->Generator->Generate(m_owner, valid);
            if (valid)
                id = generated;
        }
        break;
    default:
        break;
    }
    SetID(id);
    Activate();
}

void TItemIDProvider::CollectReferences(TRegisteredValueSet& set, const TItemIDRefPredicate* predicate)
{
    if (!(m_state & psActive) || !m_register)
        return;
    if (!predicate) {
        m_register->GetReferences(this, set);
        return;
    }
    // Gathered apart, because the caller's set may hold entries already and must receive only
    // those the predicate accepts. A bit set must also have a bit that resolves to this provider.
    TRegisteredValueSet all;
    m_register->GetReferences(this, all);
    for (IRegisteredValue* value : all) {
        if (auto* item = dynamic_cast<TItemID*>(value)) {
            if ((*predicate)(item))
                set.insert(value);
        } else if (auto* bits = dynamic_cast<TItemIDBits*>(value)) {
            if ((*predicate)(bits))
                bits->CollectIfReferences(this, set);
        }
    }
}

void TItemIDProvider::Release()
{
    // Has to come first: after the owner's ID is reset or Deactivate has run, these references
    // could no longer be found by number or collected at all.
    TRegisteredValueSet references;
    CollectReferences(references, nullptr);
    const quint32 id = GetID();
    for (IRegisteredValue* value : references) {
        if (auto* item = dynamic_cast<TItemID*>(value)) {
            // Only a reference that resolves to this very provider is cleared; one that shares the
            // number but leads elsewhere keeps its value.
            if (item->GetProvider(0) == this)
                item->Clear();
        } else if (auto* bits = dynamic_cast<TItemIDBits*>(value)) {
            if (bits->GetProvider(id) == this)
                bits->ClearBit(id);
        }
    }
    if (m_owner && m_idSource == isOwner) {
        m_state |= psBusy;
        m_owner->ResetID();
    }
    Deactivate();

    // The rest closes the gap, which only renumbering schemas want and which needs the register's
    // list of providers.
    if (m_schema->AssignType != iatRenumber || !m_register)
        return;
    TObjectsList list;
    m_register->GetProviderEntries(m_schema, list);
    list.Sort();
    std::vector<TItemIDProvider*> remaining;
    std::map<TItemIDProvider*, quint32> ids;
    for (auto& entry : list) {
        auto* provider = dynamic_cast<TItemIDProvider*>(entry.GetObject<IItemIDProvider>());
        // Providers that hold a fixed value of their own, or belong to a scope that does not
        // match, take no part in this numbering.
        if (!provider || provider == this || provider->m_idSource == isOwnValue ||
            !provider->IDPathMatch(static_cast<IItemIDProvider*>(this)))
            continue;
        remaining.push_back(provider);
        ids[provider] = quint32(entry.GetValue());
    }
    quint32 next = m_schema->FirstID;
    // Hands out numbers from FirstID in list order, with ids kept in step as the record of who
    // holds what. If 2 is released from 1, 2, 3, 4 and FirstID is 1, then 1 stays, 3 becomes 2 and
    // 4 becomes 3.
    for (TItemIDProvider* e : remaining) {
        TItemIDProvider* holder = nullptr;
        for (auto& [provider, providerID] : ids)
            if (providerID == next)
                holder = provider;
        const quint32 old = ids[e];
        bool parked = false;
        // Another provider still on the wanted number is parked first and given the old number of
        // e afterwards, so the two swap. If they shared a number even briefly, SetID would collect
        // the references of both together.
        if (holder && holder != e && holder != this) {
            holder->SetID(m_schema->ParkID);
            parked = true;
        }
        ids[e] = next;
        e->SetID(next);
        ++next;
        if (parked) {
            holder->SetID(old);
            ids[holder] = old;
        }
    }
    // SetID writes to the owner only when the owner is the ID source; this pass brings the number
    // to the owners of the other providers too.
    for (TItemIDProvider* e : remaining)
        if (e->m_owner)
            e->m_owner->SetID(e->GetID(), sidNormal);
}

void TItemIDProvider::ValidateReferences()
{
    // Collected before anything is cleared, so the walk does not depend on the register's entries
    // changing under it.
    TRegisteredValueSet references;
    CollectReferences(references, nullptr);
    for (IRegisteredValue* value : references) {
        if (auto* data = dynamic_cast<IValidateData*>(value)) {
            // Receives the messages and is dropped after each reference, so the caller gets no
            // report from here.
            TQuorResultInfo scratch(nullptr);
            data->Fix(&scratch, data->Validate());
        }
    }
}

} // namespace Bo_ns

/*
 * Treats one number as a set of provider references, one per bit. Text, validation and fixing walk
 * the set bits up to BitCount and resolve each through GetProvider, which adds the bit base and
 * asks the register. Changes to single bits work out a complete new value and pass it to SetID
 * once. Validate's code tells only the kind of the first problem, not its bit, so Fix examines
 * each set bit again.
 */
#include "ItemIDBits.h"

#include "BVarString2.h"
#include "GetObjectIDText.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ItemIDConverter.h"
#include "ItemIDNotice.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorItemIDBitsDef.h"
#include "QuorResultInfo.h"
#include "UID.h"

namespace Bo_ns {

const TQuorClassID TItemIDBits::ClassID(QStringLiteral("{F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}"));

TItemIDBits::TItemIDBits(IBlockObject* owner, IItemRegister* reg, IItemIDProvider* scope, IQuorItemIDDef* def,
                         quint32 bitBase)
    : TItemIDRefBase(&ClassID, owner, reg, scope, def), m_bitBase(bitBase)
{
    Notify(inReferenceConstructed);
}

TItemIDBits::TItemIDBits(TQuorClassInfo*& info, IBlockObject* owner)
    : TItemIDRefBase(info, owner), m_bitBase(0)
{
    // A definition of another kind, or none, leaves the base at 0, so that bit numbers and
    // provider IDs are then the same.
    if (auto* bitsDef = dynamic_cast<TQuorItemIDBitsDef*>(m_def))
        m_bitBase = bitsDef->GetBitBase();
    Notify(inReferenceConstructed);
}

IQuorClass* TItemIDBits::Create(IBlockObject* parent, TQuorClassInfo*& info)
{
    if (!info)
        return nullptr;
    return new TItemIDBits(info, parent);
}

TItemIDBits::TItemIDBits(const TItemIDBits& other) : TItemIDRefBase(other), m_bitBase(other.m_bitBase)
{
    Notify(inReferenceConstructed);
}

TItemIDBits::~TItemIDBits()
{
    Notify(inReferenceDestroying);
}

bool TItemIDBits::Assign(IQuorClass* source)
{
    if (auto* other = dynamic_cast<TItemIDBits*>(source))
        return SetID(other->GetValue());
    if (auto* provider = dynamic_cast<IItemIDProvider*>(source))
        return SetID(provider->GetID());
    if (auto* text = dynamic_cast<TBVarString2*>(source)) {
        // Empty text is refused before parsing, so the bits stay as they are.
        if (text->GetTextRef().isEmpty())
            return false;
        bool ok = false;
        const qint64 value = text->GetTextRef().trimmed().toLongLong(&ok, 10);
        return SetID(ok ? quint32(value) : 0x7FFFFFFA);
    }
    return false;
}

quint32 TItemIDBits::BitCount() const
{
    // One stored byte gives 8 bits and four give 32. A size of 0 gives no bits, and the walks
    // below then do nothing.
    return GetBinarySize(nullptr) * 8;
}

void TItemIDBits::SetBit(quint32 n)
{
    // The remainder keeps the shift below 32, since shifting a 32-bit value by its full width is
    // undefined. Bit 33 therefore means bit 1, here and in the other bit methods.
    SetID(GetValue() | (1u << (n % 32)));
}

void TItemIDBits::ClearBit(quint32 n)
{
    SetID(GetValue() & ~(1u << (n % 32)));
}

bool TItemIDBits::IsBitSet(quint32 n) const
{
    return (GetValue() & (1u << (n % 32))) != 0;
}

void TItemIDBits::MoveBit(quint32 from, quint32 to)
{
    // The source bit is read first because both bits are cleared next. Whatever stood at the
    // target is lost: binary 0110 moved from 1 to 3 gives 1100, and a clear source leaves the
    // target clear. The single SetID at the end keeps the state between out of sight.
    const bool wasSet = IsBitSet(from);
    quint32 value = GetValue() & ~(1u << (from % 32)) & ~(1u << (to % 32));
    if (wasSet)
        value |= 1u << (to % 32);
    SetID(value);
}

IItemIDProvider* TItemIDBits::GetProvider(quint32 bit)
{
    // With a bit base of 32, bit 3 asks for ID 35. The answer is null without a register.
    return m_register ? m_register->FindProvider(GetSchema(), this, m_bitBase + bit) : nullptr;
}

bool TItemIDBits::CollectIfReferences(IItemIDProvider* provider, TRegisteredValueSet& set)
{
    bool any = false;
    const quint32 n = BitCount();
    // The provider a bit resolves to is compared, not its number, so an equal ID in another scope
    // does not count. However many bits match, this reference is inserted once.
    for (quint32 bit = 0; bit < n; ++bit)
        if (IsBitSet(bit) && GetProvider(bit) == provider)
            any = true;
    if (any)
        set.insert(this);
    return any;
}

QString TItemIDBits::GetItemText(bool withValue)
{
    const quint32 n = BitCount();
    QString text;
    // The layout depends on the width: 10 gives "(0x0A) " for 8 bits, but "000A " without brackets
    // or prefix for 16.
    if (withValue) {
        const QString hex = QString::number(GetValue(), 16).toUpper();
        if (n == 8)
            text = QStringLiteral("(0x%1) ").arg(hex.rightJustified(2, u'0'));
        else
            text = hex.rightJustified(n == 16 ? 4 : 8, u'0') + u' ';
    }
    bool any = false;
    for (quint32 bit = 0; bit < n; ++bit) {
        if (!IsBitSet(bit))
            continue;
        if (any)
            text += QStringLiteral(", ");
        IItemIDProvider* provider = GetProvider(bit);
        text += provider ? provider->GetText(GetParent()) : QStringLiteral(" (unknown prov.)");
        any = true;
    }
    // The none text stands in only when no bit below BitCount is set; higher bits are not looked
    // at.
    if (!any) {
        const TObjectIDSchema* schema = GetSchema();
        if (schema->NoneText)
            text += schema->NoneText->GetText(schema->DefaultID, GetParent());
    }
    return text;
}

int TItemIDBits::Validate()
{
    TObjectIDFilter* filter = m_def ? m_def->GetFilter() : nullptr;
    const quint32 n = BitCount();
    // The first bad bit ends the walk, so a later one of the other kind goes unreported. A set
    // without bits is valid.
    for (quint32 bit = 0; bit < n; ++bit) {
        if (!IsBitSet(bit))
            continue;
        IItemIDProvider* provider = GetProvider(bit);
        if (!provider)
            return vdProviderMissing;
        if (filter && !filter->Accept(GetParent(), provider, GetSchema()))
            return vdProviderNotAccepted;
    }
    return vdValid;
}

int TItemIDBits::Fix(TQuorResultInfo* record, int code)
{
    if (code == 0)
        code = Validate();
    if (code != vdProviderMissing && code != vdProviderNotAccepted)
        return 0;
    TObjectIDFilter* filter = m_def ? m_def->GetFilter() : nullptr;
    bool cleared = false;
    const quint32 n = BitCount();
    // Both tests are made for each set bit whatever the code was, so one call clears missing and
    // refused providers together. With bits 0, 2 and 5 set and no provider for 2 and 5, bit 0
    // alone remains. ClearBit touches only the bit just examined, so the walk can go on.
    for (quint32 bit = 0; bit < n; ++bit) {
        if (!IsBitSet(bit))
            continue;
        IItemIDProvider* provider = GetProvider(bit);
        if (!provider || (filter && !filter->Accept(GetParent(), provider, GetSchema()))) {
            ClearBit(bit);
            cleared = true;
        }
    }
    if (cleared && record)
        record->SetMessage(3, QStringLiteral("%1 %2 does not exist or is not accepted here. (Cleared)")
                                  .arg(GetSchema()->Name)
                                  .arg(GetValue(), 8, 16, QLatin1Char('0')));
    // Tells that something was cleared, not how many bits.
    return cleared ? 1 : 0;
}

bool TItemIDBits::GetOwnerUID(TUID& path)
{
    IBlockObject* owner = GetParent();
    if (!owner)
        return false;
    owner->GetUID(path);
    return true;
}

} // namespace Bo_ns

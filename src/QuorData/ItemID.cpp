/*
 * Turns one stored number into the provider it names and tells the item register of the
 * reference's life. GetProvider is the centre: GetItemText, Validate and Fix go through it, and it
 * tries the register's cache, then a search by schema and number, then the definition's filter.
 * Assign reduces another reference, a provider or a decimal text to a number and hands it to
 * SetID. Validate yields the code that Fix acts on, and Fix clears a reference whose provider is
 * gone or refused.
 */
#include "ItemID.h"

#include "BVarString2.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ItemIDConverter.h"
#include "ItemIDNotice.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "QuorResultInfo.h"
#include "UID.h"

namespace Bo_ns {

const TQuorClassID TItemID::ClassID(QStringLiteral("{FEA1D340-09B7-44AC-9E39-FCA28534AE28}"));

namespace {
// Marks text that is no decimal number. Assign tests for it before the ranges, so a text that
// really reads 2147483642 counts as unreadable too.
constexpr qint64 ParseFailure = 0x7FFFFFFA;

// Blanks around the number are dropped and the base is fixed at 10: " 12 " gives 12, while "0x0C"
// gives ParseFailure.
qint64 parseDecimal(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : ParseFailure;
}
} // namespace

TItemID::TItemID(IBlockObject* owner, IItemRegister* reg, IItemIDProvider* scope, IQuorItemIDDef* def)
    : TItemIDRefBase(&ClassID, owner, reg, scope, def)
{
    Notify(inReferenceChanged);
    Notify(inReferenceConstructed);
}

TItemID::TItemID(TQuorClassInfo*& info, IBlockObject* owner) : TItemIDRefBase(info, owner)
{
    TakeInitialValue();
    Notify(inReferenceConstructed);
}

IQuorClass* TItemID::Create(IBlockObject* parent, TQuorClassInfo*& info)
{
    if (!info)
        return nullptr;
    return new TItemID(info, parent);
}

TItemID::TItemID(const TItemID& other) : TItemIDRefBase(other)
{
    Notify(inReferenceConstructed);
}

TItemID::~TItemID()
{
    // Sent from this destructor because the object is still a whole TItemID here; once the base
    // destructor runs, a dynamic_cast to TItemID would fail.
    Notify(inReferenceDestroying);
}

bool TItemID::Assign(IQuorClass* source)
{
    if (auto* other = dynamic_cast<TItemID*>(source))
        return SetID(other->GetValue());
    if (auto* provider = dynamic_cast<IItemIDProvider*>(source))
        return SetID(provider->GetID());
    if (auto* text = dynamic_cast<TBVarString2*>(source)) {
        if (text->GetTextRef().isEmpty())
            return false;
        const TObjectIDSchema* schema = GetSchema();
        const qint64 value = parseDecimal(text->GetTextRef());
        // The default and park IDs are let through by name, as they may lie outside FirstID to
        // LastID. With a range of 1 to 100, "57" stays 57 and "250" becomes the default. The tests
        // use the 64-bit value, so a negative or oversized number cannot wrap into the range by
        // the cast.
        const bool usable = value != ParseFailure && (value == schema->DefaultID || value == schema->ParkID ||
                                                      (value >= schema->FirstID && value <= schema->LastID));
        return SetID(usable ? quint32(value) : schema->DefaultID);
    }
    return false;
}

void TItemID::ResetRaw()
{
    TObjectIDFilter* filter = m_def ? m_def->GetFilter() : nullptr;
    THexNum<unsigned int>::SetValue(filter ? filter->GetDefaultValue(this) : GetSchema()->DefaultID);
}

IItemIDProvider* TItemID::GetProvider(quint32)
{
    if (!m_register)
        return nullptr;
    // A cached provider is returned as it is, without the filter test below.
    if (IItemIDProvider* cached = m_register->GetCachedProvider(this))
        return cached;
    const TObjectIDSchema* schema = GetSchema();
    IItemIDProvider* first = m_register->FindProvider(schema, this, GetValue());
    // Numbers that repeat in separate scopes (the elements of each TFT view count from 1): when
    // the first provider with the number is one the definition refuses here, one it accepts is meant.
    TObjectIDFilter* filter = m_def ? m_def->GetFilter() : nullptr;
    if (!first || !filter || filter->Accept(GetParent(), first, schema))
        return first;
    // This search repeats the number and scope tests and leaves out the provider already refused.
    // When nothing passes, the refused one is still returned, so that Validate can tell "not
    // accepted" from "missing".
    IItemIDProvider* accepted = m_register->FindProviderIf(schema, [&](IItemIDProvider* candidate) {
        return candidate != first && candidate->GetID() == GetValue() && candidate->IDPathMatch(this) &&
               filter->Accept(GetParent(), candidate, schema);
    });
    return accepted ? accepted : first;
}

QString TItemID::GetItemText(bool withID)
{
    IItemIDProvider* provider = GetProvider(0);
    const QString text = provider ? provider->GetText(GetParent()) : QStringLiteral("(no provider)");
    if (!withID)
        return text;
    const TItemIDConverter* converter = GetSchema()->Converter;
    const quint8 code = converter ? converter->GetWidthCode(nullptr, GetParent()) : 0;
    // The width code picks the digits: 10 shows as (0x0a) for a byte and as (0x0000000a) for a
    // code other than 1 and 2.
    const int digits = code == 1 ? 2 : code == 2 ? 4 : 8;
    return QStringLiteral("(0x%1) %2").arg(GetValue(), digits, 16, QLatin1Char('0')).arg(text);
}

int TItemID::Validate()
{
    // A reference that names nothing is valid, so it must leave before the look-up, which would
    // report a missing provider.
    if (!IsAssigned())
        return vdValid;
    IItemIDProvider* provider = GetProvider(0);
    if (!provider)
        return vdProviderMissing;
    TObjectIDFilter* filter = m_def ? m_def->GetFilter() : nullptr;
    if (filter && !filter->Accept(GetParent(), provider, GetSchema()))
        return vdProviderNotAccepted;
    return vdValid;
}

int TItemID::Fix(TQuorResultInfo* record, int code)
{
    // Code 0 lets the caller skip Validate. A code other than the two handled below changes
    // nothing and returns 0.
    if (code == 0)
        code = Validate();
    QString message;
    if (code == vdProviderNotAccepted) {
        IItemIDProvider* provider = GetProvider(0);
        message = QStringLiteral("%1 is not (longer) allowed here. (Cleared)")
                      .arg(provider ? provider->GetText(GetParent()) : QString());
    } else if (code == vdProviderMissing) {
        message = QStringLiteral("%1 0x%2 does not (longer) exist. (Cleared)")
                      .arg(GetSchema()->Name)
                      .arg(GetValue(), 8, 16, QLatin1Char('0'));
    } else {
        return 0;
    }
    if (record)
        record->SetMessage(3, message);
    internal::Trace(bmError, message);
    // The messages above quote the old value and provider, so Clear has to come after them. The
    // result is 1 only when Clear really altered the number.
    const quint32 before = GetValue();
    Clear();
    return GetValue() != before ? 1 : 0;
}

bool TItemID::GetOwnerUID(TUID& path)
{
    IBlockObject* owner = GetParent();
    if (!owner)
        return false;
    owner->GetUID(path);
    return true;
}

} // namespace Bo_ns

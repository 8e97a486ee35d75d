/*
 * Describes one condition by three locally stored properties: trigger, remote address and remote
 * module ID. The address is kept as a single 32-bit number and turned into dotted text only for
 * showing, by AddressText, and back on input, by ParseAddress. The property's presentation and the
 * display name both use AddressText, so they show the address alike.
 */
#include "ControlLinkCondition.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QStringList>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TControlLinkCondition::ClassID{0x7C721124, 0x3BBF, 0x427D, 0x9D, 0xC2,
                                                  0x9C, 0x12, 0xD2, 0x3A, 0xBF, 0xFF};

namespace {

// Shown as an IPv4 address; entered as one, or as the number itself.
tpres AddressPresentation()
{
    return tpres(
        tpres::tpFunction, TQuorVarParam(), tpres::tpFunction, TQuorVarParam(),
        [](QString& text, IQuorPropertyManager*, const TQuorPropertyData& value, const TQuorVarParam&) {
            text = TControlLinkCondition::AddressText(static_cast<unsigned int>(value));
        },
        [](IQuorPropertyManager*, const TQuorPropertyData& in, TQuorPropertyData& out, const TQuorVarParam&) {
            // An integral input is taken as the address directly. Other input is read as text and
            // must have the dotted form, so the text "167772161" is refused, while the number
            // 167772161 is accepted and shown as 10.0.0.1.
            if (TQuorPropertyData::IsIntegralType(in.GetType())) {
                out = TQuorPropertyData(static_cast<unsigned int>(in));
                return true;
            }
            quint32 address = 0;
            if (!TControlLinkCondition::ParseAddress(in.AsText(), address))
                return false;
            out = TQuorPropertyData(static_cast<unsigned int>(address));
            return true;
        });
}

} // namespace

TControlLinkCondition::TControlLinkCondition(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TControlLinkCondition"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"CTLC");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Trigger"), ttyp(QStringLiteral("KR5_LOGICID"), this, TQuorVarParam()), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("RemoteAddress"), *ttypUInt32(), *tstorLocalStored(), *taccDirect(), AddressPresentation()},
        {QStringLiteral("RemoteModuleID"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    // The count must match the number of entries in the array.
    CreateProperties(set, 3, FIXED_PROP_GROUP);
}

qint16 TControlLinkCondition::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

QString TControlLinkCondition::AddressText(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

bool TControlLinkCondition::ParseAddress(const QString& text, quint32& address)
{
    // Outer blanks are dropped and empty parts are kept, so "10..0.1" has four parts and fails
    // below at the empty one, while "10.0.1" fails at the count.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint byte = part.toUInt(&ok);
        if (!ok || byte > 255)
            return false;
        value = (value << 8) | byte;
    }
    // Set only after all four parts are accepted, so a failed parse leaves the caller's value as
    // it was.
    address = value;
    return true;
}

QString TControlLinkCondition::GetDisplayName()
{
    // The direct parent is the link's condition vector and the link is one level above it. Without
    // a link the owner part is empty and the name starts with the dot.
    IBlockObject* vector = GetParent();
    auto* link = dynamic_cast<IKRObject*>(vector ? vector->GetParent() : nullptr);
    const QString owner = link ? link->GetDisplayName() : QString();
    return owner + QLatin1Char('.') + AddressText(GetPropUInt32(QStringLiteral("RemoteAddress")));
}

void TControlLinkCondition::AssignFrom(IQuorEditObject* other)
{
    auto* condition = dynamic_cast<TControlLinkCondition*>(other);
    if (!condition || condition == this)
        return;
    SetPropUInt32(QStringLiteral("RemoteAddress"), condition->GetPropUInt32(QStringLiteral("RemoteAddress")));
    // The trigger is copied as a generic property value. When the other condition yields none,
    // this one keeps its own trigger.
    TQuorPropertyData trigger;
    if (condition->GetPropertyValue(QStringLiteral("Trigger"), trigger))
        SetPropertyValue(QStringLiteral("Trigger"), trigger);
    SetPropUInt16(QStringLiteral("RemoteModuleID"), condition->GetPropUInt16(QStringLiteral("RemoteModuleID")));
}

} // namespace Krd_ns

/*
 * Packs device, type, unit and number into one comparable 64-bit identifier and keeps a readable
 * label beside them. The constructors delegate to the default one and then fill in their fields,
 * and most setters rebuild the label when something changed. An optional reference to another edit
 * object travels with copies made by assignment, but takes no part in comparison. The label is
 * derived text, so code that changes a field without rebuilding it leaves the old text standing.
 */
#include "BUnitItemIdent.h"
#include "KRClasses.h"

#include "BlockObject.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Addresses are written with every digit of a pointer: cut to 32 bits two
// identifiers could show the same address.
QString Address(const void* pointer)
{
    // The width follows the pointer size, two hex digits per byte: 16 digits for an 8-byte
    // pointer, padded with zeros.
    return QStringLiteral("0x%1").arg(quintptr(pointer), int(sizeof(void*) * 2), 16, QLatin1Char('0'));
}

} // namespace

TUnitItemIdent::TUnitItemIdent(const TBUnitItemIdent& ident)
    : Item(ident.GetPort()), Unit(ident.GetUnit()), Device(ident.GetDevice())
{
}

TBUnitItemIdent::TBUnitItemIdent()
    : IQuorClass(&ClassID), m_label(static_cast<IBlockObject*>(nullptr), LabelMaxLength, QString(), 0)
{
    UpdateLabel(m_owner);
}

TBUnitItemIdent::TBUnitItemIdent(quint32 low, quint32 high) : TBUnitItemIdent()
{
    // The high word holds unit and number, the low word device and type: low 0x00010003 and high
    // 0x00070005 give device 3, type 1, unit 5 and number 7.
    SetIdent(quint64(high) << 32 | low);
}

TBUnitItemIdent::TBUnitItemIdent(const TBUnitItemIdent& other) : TBUnitItemIdent()
{
    SetIdent(other.GetIdent());
}

TBUnitItemIdent::TBUnitItemIdent(quint16 unit, quint16 number, quint16 type, IQuorEditObject* referenced,
                                 quint8 device)
    : TBUnitItemIdent()
{
    m_device = device;
    m_type = type;
    m_unit = unit;
    m_number = number;
    UpdateLabel(m_owner);
    // The label names the referenced object, so it is built once more after the reference is set.
    if (referenced) {
        m_ref.SetObject(referenced, false);
        UpdateLabel(m_owner);
    }
}

TBUnitItemIdent TBUnitItemIdent::FromWord(quint32 unitItem, quint8 device, quint16 type, IQuorEditObject* referenced)
{
    // The word 0x00050007 splits into unit 5 and number 7.
    return TBUnitItemIdent(quint16(unitItem >> 16), quint16(unitItem), type, referenced, device);
}

TBUnitItemIdent::TBUnitItemIdent(IBlockObject* parent) : TBUnitItemIdent()
{
    m_owner = dynamic_cast<IQuorEditObject*>(parent);
    // During construction this virtual call reaches this class's own version, not an override in a
    // derived class.
    if (m_owner)
        OwnerAttached(m_owner);
}

TBUnitItemIdent::~TBUnitItemIdent()
{
    ReleaseRefObject();
}

IQuorClass* TBUnitItemIdent::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TBUnitItemIdent(parent);
}

bool TBUnitItemIdent::SetDevice(quint8 device)
{
    if (m_device == device)
        return false;
    m_device = device;
    UpdateLabel(m_owner);
    return true;
}

bool TBUnitItemIdent::SetType(quint16 type)
{
    if (m_type == type)
        return false;
    m_type = type;
    UpdateLabel(m_owner);
    return true;
}

bool TBUnitItemIdent::StoreWord(quint16& word, quint16 value)
{
    // Compared before the word is overwritten, since the answer must tell whether it changed.
    const bool changed = word != value;
    word = value;
    // SetType stands first in the expression so that it runs whether or not the word changed. It
    // rebuilds the label itself, which is why this path does not do so again.
    if (m_type != itUnitOrPort)
        return SetType(itUnitOrPort) || changed;
    if (changed)
        UpdateLabel(m_owner);
    return changed;
}

bool TBUnitItemIdent::SetPort(quint16 port)
{
    return StoreWord(m_number, port);
}

bool TBUnitItemIdent::SetUnit(quint16 unit)
{
    return StoreWord(m_unit, unit);
}

void TBUnitItemIdent::SetIdent(quint64 ident)
{
    // Byte 1 of the packed value is not taken over; the reserved field is cleared instead. The
    // reference is dropped too, as it belonged to the former identifier.
    m_device = quint8(ident);
    m_reserved = 0;
    m_type = quint16(ident >> 16);
    m_unit = quint16(ident >> 32);
    m_number = quint16(ident >> 48);
    ReleaseRefObject();
    UpdateLabel(m_owner);
}

void TBUnitItemIdent::SetFromUnitItemIdent(const TUnitItemIdent& ident)
{
    m_device = ident.Device;
    m_unit = ident.Unit;
    m_number = ident.Item;
}

void TBUnitItemIdent::SetRefObject(IQuorEditObject* object)
{
    m_ref.SetObject(object, false);
}

void TBUnitItemIdent::AssignRefFrom(const TBUnitItemIdent& other)
{
    m_ref = other.m_ref;
}

bool TBUnitItemIdent::ReleaseRefObject()
{
    // Read before the release, after which the answer would be lost.
    const bool held = m_ref.GetObjectPointer() != nullptr;
    m_ref.ReleaseObject();
    return held;
}

bool TBUnitItemIdent::Assign(IQuorClass* source)
{
    // Another class leaves the identifier as it is; the answer is true all the same.
    AssignFrom(dynamic_cast<IQuorEditObject*>(source));
    return true;
}

IQuorClass* TBUnitItemIdent::Clone()
{
    return CloneThroughBroker(ClassID, this);
}

void TBUnitItemIdent::AssignFrom(const IQuorEditObject* source)
{
    const auto* other = dynamic_cast<const TBUnitItemIdent*>(source);
    if (!other || other == this)
        return;
    m_device = other->m_device;
    m_reserved = other->m_reserved;
    m_type = other->m_type;
    m_unit = other->m_unit;
    m_number = other->m_number;
    m_name = other->m_name;
    m_owner = other->m_owner;
    m_ref = other->m_ref;
    UpdateLabel(nullptr);
}

bool TBUnitItemIdent::IsSameIdent(const IQuorEditObject* other) const
{
    const auto* ident = dynamic_cast<const TBUnitItemIdent*>(other);
    // Comparing both halves covers the four counting fields at once; the reserved byte is not part
    // of GetLow() and so cannot make two identifiers differ.
    return ident && ident->GetLow() == GetLow() && ident->GetHigh() == GetHigh();
}

int TBUnitItemIdent::AssignEditObject(IQuorEditObject* other)
{
    // Another class and the object itself both answer 0, which tells the caller that nothing was
    // taken over.
    if (!dynamic_cast<const TBUnitItemIdent*>(other) || other == static_cast<IQuorEditObject*>(this))
        return 0;
    AssignFrom(other);
    return 1;
}

int TBUnitItemIdent::OwnerAttached(IQuorEditObject* owner)
{
    UpdateLabel(owner);
    return 0;
}

int TBUnitItemIdent::OwnerDetached(IQuorEditObject* owner)
{
    UpdateLabel(owner);
    return 0;
}

QString TBUnitItemIdent::GetName() const
{
    QString name = const_cast<TBVarString2&>(m_label).GetText();
    // With a reference the name becomes label, slash, the reference's caption, an arrow and the
    // referenced object's name.
    if (IQuorEditObject* referenced = GetRefObject())
        name += QLatin1Char('/') + m_ref.Caption() + QStringLiteral(" -> ") + referenced->GetName();
    return name;
}

void TBUnitItemIdent::UpdateLabel(const IQuorEditObject* parent)
{
    // No edit-object reference count is kept here: both counts are 0.
    constexpr int count = 0;
    QString prefix;
    if (m_device != 0)
        prefix += QStringLiteral(" Dev(%1)").arg(m_device);
    prefix += QStringLiteral(" TBUID(%1) RefCnt(%2)").arg(Address(static_cast<const IQuorEditObject*>(this))).arg(count);
    if (IQuorEditObject* referenced = GetRefObject())
        prefix += QStringLiteral(" RefTBO/Cnt(%1/%2 - %3)").arg(Address(referenced)).arg(count).arg(referenced->GetName());
    const QString parentText = parent ? parent->GetName() : QStringLiteral("<NO Parent>");
    QString label;
    // The order of the tests matters: a port also passes IsUnit(), so it must be tried first. Type
    // 1 with unit 5 and number 7 is a port, with number 0 a unit; anything that fits no kind ends
    // in the last form. The two texts are filled in together by one call, so a percent sign inside
    // a name is not taken for a placeholder.
    if (IsPort())
        label = QStringLiteral("U(%1) P(%2)%3 parent(%4)").arg(m_unit).arg(m_number).arg(prefix, parentText);
    else if (IsUnit())
        label = QStringLiteral("U(%1)%2 parent(%3)").arg(m_unit).arg(prefix, parentText);
    else if (IsInterface())
        label = QStringLiteral("U(%1) I(%2) T(%3)%4 parent(%5)")
                    .arg(m_unit)
                    .arg(m_number)
                    .arg(int(m_type))
                    .arg(prefix, parentText);
    else
        label = QStringLiteral("U(%1) P/I(%2) T(%3)%4 parent(%5)")
                    .arg(m_unit)
                    .arg(m_number)
                    .arg(int(m_type))
                    .arg(prefix, parentText);
    m_label.SetText(label);
}

} // namespace Krd_ns

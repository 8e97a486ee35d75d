/*
 * Gives a colour reference its property interface over one shared byte, m_data. Three properties
 * look at that byte: "__color_data" at all eight bits, "__color_idx" at bits 0-6 and "flash" at
 * bit 7. The constructor creates them, restores the default byte and then applies a default text
 * from the class parameters. Later changes go through SetData and the property, while DoIOObject
 * moves the byte itself and reloads the property values after a read.
 */
#include "ColorRef.h"

#include "StringParser.h"

#include "BlockFilter.h"
#include "IQuorExpressionEvaluator.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TColorRef::TColorRef(IBlockObject* parent, TQuorClassInfo*& info) : TKRObject(parent, info)
{
    SetBlockOptions(GetBlockOptions() | 1);
    // Must come before TakeDefault below, which assigns through these properties by name.
    CreateColorProperties();
    // Registering the parts writes their type defaults into the byte: start from white again.
    m_data = DefaultData;
    // Parameter 1 is read only when at least two parameters exist and it is a text; otherwise the
    // reference stays at DefaultData.
    const TQuorVarParam& params = GetClassInfo()->GetParams();
    if (params.Count() > 1 && params[1].GetType() == TQuorPropertyData::VT_LPWSTR)
        TakeDefault(params[1].AsText());
}

TColorRef::~TColorRef() = default;

IQuorClass* TColorRef::Create(IBlockObject* parent, TQuorClassInfo*& info)
{
    return new TColorRef(parent, info);
}

// The storage descriptors take the address of m_data with a start bit and a width, so the three
// views overlap: byte 0x8F reads as index 15 with flash 1, and clearing flash leaves 0x0F.
void TColorRef::CreateColorProperties()
{
    // The types resolve through the class registry against this object, so that
    // the colour-code reference finds the project's colour codes.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("__color_data"), ttypUInt8(), tstor(&m_data, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("__color_idx"), ttyp(QStringLiteral("KR5_COLORCODE"), this, nullptr), tstor(&m_data, 0, 7),
         tacc(tacc::taDirect, tacc::taDirect, {},
              [this](IQuorProperty* property, const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue,
                     int kind) { OnIndexChanged(property, oldValue, newValue, kind); }),
         tpresDefault()},
        {QStringLiteral("flash"), ttyp(QStringLiteral("ONOFF"), this, nullptr), tstor(&m_data, 7, 1), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

void TColorRef::TakeDefault(const QString& text)
{
    // An empty text keeps the byte the constructor has just set.
    if (text.isEmpty())
        return;
    // The two forms differ in reach. "$__color_idx:2;$flash:1" sets the fields one by one and
    // gives 0x82, whereas a text such as "2" replaces the whole byte and so also clears flash.
    if (text.contains(u':')) {
        if (IQuorExpressionEvaluator* evaluator = IQuorExpressionEvaluator::Installed())
            evaluator->Execute(text, static_cast<IQuorClass*>(this));
        return;
    }
    // The cast keeps the low eight bits of the result: 271 would be stored as 15.
    SetData(quint8(Hwinfo_ns::TStringParser::Evaluate(static_cast<IQuorClass*>(this), text, QString(), 0)));
}

void TColorRef::OnIndexChanged(IQuorProperty* property, const TQuorPropertyData&, const TQuorPropertyData&,
                               int kind)
{
    // Other kinds are dropped here, so the holder is told of a change only for kind 2.
    if (kind != 2)
        return;
    // The holder is the parent; a reference not yet placed under one asks the manager it was built under.
    auto* holder = dynamic_cast<IQuorPropertyManager*>(GetParent());
    if (!holder)
        holder = GetParentManager();
    // Bit 0 of the watch flags decides; a holder with other bits set but not this one hears
    // nothing.
    if (holder && (holder->IsChangeWatched(property) & 1))
        holder->OnPropertyChanged(property, kind);
}

void TColorRef::SetData(quint8 data)
{
    // Assigns by property name instead of writing m_data. Code that writes the byte directly has
    // to call ReloadValues afterwards, as DoIOObject does.
    SetPropUInt8(QStringLiteral("__color_data"), data);
}

IQuorClass* TColorRef::Clone()
{
    // The class information brings its own default text along, so the copy's byte is set after
    // creation to override it. The copy is requested without a parent; if creation yields no
    // TColorRef, the result is returned as it came.
    TQuorClassInfo* info = GetClassInfo();
    IQuorClass* made = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info, false);
    if (auto* copy = dynamic_cast<TColorRef*>(made))
        copy->SetData(m_data);
    return made;
}

qint16 TColorRef::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = filter->DoIOUInt8(u"Data", m_data);
    if (filter->GetMode() == bfmRead)
        ReloadValues();
    return state;
}

void TColorRef::AssignFrom(IQuorEditObject* source)
{
    // A source that is null or of another type leaves this reference unchanged.
    if (auto* other = dynamic_cast<TColorRef*>(source))
        SetData(other->m_data);
}

bool TColorRef::GetSearchProperties(TObjectsList& list)
{
    for (const QString& name : QStringLiteral("__Color_idx, flash").split(u','))
        list.Add(TListObject(name.trimmed()));
    return true;
}

} // namespace Krd_ns

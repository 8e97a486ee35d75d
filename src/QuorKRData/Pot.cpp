/*
 * Ties a device's pot to the provider registered at its address and keeps its type, limits and
 * label in step with it. The provider is looked up afresh on each call, by comparing the object's
 * ID with the registered addresses, so type, offset and IO unit all depend on that search and fall
 * to 0 or null when it finds nothing. A change of ID pulls the type and limits over from the new
 * provider. The label exists twice, as object label and as property, and both SetLabel and loading
 * bring the two together.
 */
#include "Pot.h"
#include "CachedCast.h"

#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "IPotProviderID.h"
#include "KRObjectVec.h"

#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "IQuorXMLDefinitionProvider.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TPot::ClassID{0x3CA12E84, 0xCE0B, 0x4498, 0x80, 0x0B, 0x38, 0x29, 0x61, 0x75, 0x10, 0x40};

namespace {

const QString TypeName = QStringLiteral("Type");
const QString LabelName = QStringLiteral("Label");
const QString DefineNamespaceText = QString::fromLatin1(TPot::DefineNamespace);
const QString InitialClassText = QString::fromLatin1(TPot::InitialClassName);

// Types 16 and 17 are the left halves and 18 and 19 the right ones; TPotID::GetSourceText pairs 16
// with 18 and 17 with 19.
bool IsLeftBalance(quint32 type)
{
    return type == 16 || type == 17;
}

bool IsRightBalance(quint32 type)
{
    return type == 18 || type == 19;
}

} // namespace

TPot::TPot(IBlockObject* parent) : TKRXMLObject(parent, 0, QString::fromLatin1(InitialClassName), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"POT");
}

TPot::~TPot() = default;

// ---- definition and provider --------------------------------------------------------------------

void TPot::UpdateXMLDefinition()
{
    // A type the database has no class for keeps the properties of the plain pot, so that the
    // pot's label and limits are not lost.
    FollowTypeDefine(TypeName, DefineNamespaceText, InitialClassText);
}

// While the object follows its type's define, the base class can refresh it; otherwise the
// definition is chosen anew from "Type".
void TPot::RefreshXMLClass()
{
    if (IsFollowingTypeDefine()) {
        TKRXMLObject::RefreshXMLClass();
        return;
    }
    UpdateXMLDefinition();
}

// Null when the pot has neither device nor project; GetPotProvider then finds nothing.
IAllocProvider* TPot::GetPotDomain()
{
    if (IBaseDevice* device = GetDevice())
        return CachedCast<IAllocProvider>(device->AsKRO());
    if (IKRProject* project = GetProject())
        return project->AsAllocProvider();
    return nullptr;
}

// A linear search without a cache, so the answer follows providers that come and go. An ID of 0 or
// above 0xFFFF ends it before any domain is asked.
IPotProviderID* TPot::GetPotProvider()
{
    if (!HasPotAddress())
        return nullptr;
    const quint32 id = GetID();
    IAllocProvider* domain = GetPotDomain();
    if (!domain)
        return nullptr;
    for (IPotProviderID* provider : domain->GetRegisteredPotProviders()) {
        if (provider->GetAddress() == id)
            return provider;
    }
    return nullptr;
}

// Without a provider at the new ID, the pot keeps the type and limits it had.
void TPot::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKRXMLObject::OnIDChanged(oldID, newID);
    IPotProviderID* provider = GetPotProvider();
    if (!provider)
        return;
    const quint32 type = provider->GetKind();
    // The type has to be stored before the definition is updated, because UpdateXMLDefinition goes
    // by the "Type" property.
    if (HasProperty(TypeName, false)) {
        SetPropUInt32(TypeName, type);
        UpdateXMLDefinition();
    }
    // Types 1, 2, 3, 6 and 25 get -101 to 0, as max keeps its initial 0; type 4 gets -30 to 10.
    // Other types return without touching Min, Max or Default.
    qint32 min = 0, max = 0;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 25:
        min = -101;
        break;
    case 4:
        min = -30;
        max = 10;
        break;
    default:
        return;
    }
    SetPropInt32(QStringLiteral("Min"), min);
    SetPropInt32(QStringLiteral("Max"), max);
    SetPropInt32(QStringLiteral("Default"), 0);
}

quint32 TPot::GetPotType()
{
    IPotProviderID* provider = GetPotProvider();
    return provider ? provider->GetKind() : 0;
}

// The distance from the provider's base to this ID, cut to 16 bits: with base 0x0100, ID 0x0105
// gives 5. A result of 0 can mean the first address or no provider.
quint32 TPot::GetAddrOffset()
{
    IPotProviderID* provider = GetPotProvider();
    return provider ? quint16(GetID() - *provider->GetBasePtr()) : 0;
}

// With resolve false this is the unit of the provider's owner itself; with true it climbs at most
// two owner units.
IIOUnit* TPot::GetIOUnit(bool resolve)
{
    IPotProviderID* provider = GetPotProvider();
    IKRObject* owner = provider ? provider->GetOwner() : nullptr;
    IIOUnit* unit = owner ? owner->GetIOUnit() : nullptr;
    if (!unit || !resolve)
        return unit;
    // A component stands for the unit above it, then a sub-unit for its main unit.
    for (int step = 0; step < 2; ++step) {
        // A unit that has no owner unit, or names itself as one, is already the top.
        IIOUnit* above = unit->GetOwnerUnit();
        if (!above || above == unit)
            break;
        unit = above;
    }
    return unit;
}

quint32 TPot::GetLocalNumber(quint32 potType)
{
    if (potType == 0)
        return 0;
    // The unresolved unit is asked, since the offset counts from the base of this very provider.
    auto* unit = dynamic_cast<TIOUnit*>(GetIOUnit(false));
    return unit ? unit->GetEncoderPosition(GetAddrOffset(), potType) : 0;
}

// ---- label --------------------------------------------------------------------------------------

QString TPot::GetLabelProperty()
{
    return HasProperty(LabelName, false) ? GetPropertyText(LabelName, nullptr, QString()) : QString();
}

// Sources in order: the property if it exists, else the object label; then the provider's source
// text; then the default label. A property that exists but is empty leads straight to the provider
// and does not consult the object label.
QString TPot::GetLabel() const
{
    auto* self = const_cast<TPot*>(this);
    QString text =
        self->HasProperty(LabelName, false) ? self->GetLabelProperty() : self->GetLabelValue()->GetText();
    if (text.isEmpty()) {
        if (IPotProviderID* provider = self->GetPotProvider())
            text = provider->GetSourceText(false);
    }
    return text.isEmpty() ? GetDefaultLabel() : text;
}

TKRObjectVec* TPot::GetDevicePots()
{
    IBaseDevice* device = GetDevice();
    IAudio* audio = device ? device->GetAudio() : nullptr;
    return audio ? audio->GetPots() : nullptr;
}

// With a left balance pot of ID 40, pot 41 gets the text first, through its own SetLabel. The
// result tells about this pot's change alone.
bool TPot::SetLabel(const QString& text)
{
    if (IsLeftBalance(GetPotType())) {
        TKRObjectVec* pots = GetDevicePots();
        auto* partner = pots ? dynamic_cast<TPot*>(pots->GetByID(GetID() + 1)) : nullptr;
        if (partner && partner != this)
            partner->SetLabel(text);
    }
    bool changed = TKRXMLObject::SetLabel(text);
    // The text is read back from the object label, so that the property receives exactly what the
    // label holds. SetPropText stands before the || because a changed that is already true would
    // otherwise skip the write.
    const QString stored = GetLabelValue()->GetText();
    if (HasProperty(LabelName, false) && GetLabelProperty() != stored)
        changed = SetPropText(LabelName, stored) > 0 || changed;
    return changed;
}

QString TPot::GetEncoderLabel(bool withSide)
{
    QString label = GetLabel();
    if (withSide) {
        const quint32 type = GetPotType();
        if (IsLeftBalance(type))
            label += QLatin1Char('L');
        else if (IsRightBalance(type))
            label += QLatin1Char('R');
    }
    return label;
}

// ---- persistence --------------------------------------------------------------------------------

qint16 TPot::DoIOObject(TBlockFilter* filter)
{
    // The device configuration carries the pot's number on its IO unit.
    const QString localNumber = QStringLiteral("LocalNumber");
    // The number must be set before the base class writes the properties. It is worked out from
    // the stored "Type", and a pot without that property gets 0.
    if (filter->GetFilterKind() == bfkBigBinary && filter->GetMode() == bfmWrite &&
        !(filter->GetFlags() & (0x400 | bffValuesOnly)) && HasProperty(localNumber, false))
        SetPropUInt32(localNumber,
                      GetLocalNumber(HasProperty(TypeName, false) ? GetPropUInt32(TypeName) : 0));
    const qint16 state = TKRXMLObject::DoIOObject(filter);
    // The stored label is the property's; the object label follows it without an undo step.
    if (filter->GetMode() == bfmRead && HasProperty(LabelName, false))
        GetLabelValue()->SetText(GetLabelProperty());
    return state;
}

} // namespace Krd_ns

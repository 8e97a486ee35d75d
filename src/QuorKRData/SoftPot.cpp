/*
 * Puts a soft pot in front of the pot at its provider's address: label, limits and default are
 * passed through to that pot, while mixer and store are kept here. The constructor makes the
 * provider and the soft pot's own properties. InitNew and AfterLoading then bind the
 * passed-through ones, and BeforeDelete unbinds them before the provider gives up its references.
 */
#include "SoftPot.h"

#include "PotProviderID.h"

#include "BlockFilter.h"
#include "IQuorProperty.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorXMLDefdData.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

const TQuorClassID TSoftPot::ClassID{0x98CBDD48, 0xD03A, 0x4F21, 0x9A, 0xEB, 0x55,
                                     0x54,       0x4A,   0xFC,   0x77, 0xD1};

namespace {

const QString LabelName = QStringLiteral("Label");
// Binding and unbinding run over this one list, so whatever is bound is also removed again.
const QString BoundNames[] = {LabelName, QStringLiteral("Min"), QStringLiteral("Max"),
                              QStringLiteral("Default")};
const QString ProviderName = QStringLiteral("PotProviderID");
const QString MixerName = QStringLiteral("MixerID");
const QString StoreName = QStringLiteral("Store");

} // namespace

TSoftPot::TSoftPot(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QString::fromLatin1(DefinitionName), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SOFTPOT");
    // Made before the properties are declared, because the provider property points straight at
    // this object.
    m_provider = std::make_unique<TPotProviderID>(this, PotType, 1, true, nullptr);
    DeclareProperties();
}

TSoftPot::~TSoftPot() = default;

void TSoftPot::DeclareProperties()
{
    // The provider can be read through its property but not replaced, as its write access is
    // taNone. Mixer and store are each backed by a byte member.
    TQuorPropertyInfoTypesEx set[] = {
        {ProviderName, ttyp(&TPotProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_provider.get())), tacc(tacc::taDirect, tacc::taNone),
         tpresDefault()},
        {MixerName, ttyp(QStringLiteral("KR5_MIXER"), AsBO(), nullptr), tstor(&m_mixerKey, 0, 8),
         taccDirect(), tpresDefault()},
        {StoreName, ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), tstor(&m_store, 0, 8), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Registering the properties writes their types' defaults into the members.
    m_mixerKey = 255;
    m_store = 0;
}

IPotProviderID* TSoftPot::GetPotProvider()
{
    return m_provider.get();
}

IPotProviderID* TSoftPot::GetPotProvider(bool)
{
    return m_provider.get();
}

// Null when there is no provider yet, no encoder at the address, or when the encoder found is this
// soft pot. The last case matters: SetLabel would otherwise call itself without end.
TKRObject* TSoftPot::GetEncoderObject() const
{
    // The provider's own traces may ask for the label while the provider is being made.
    IEncoder* encoder = m_provider ? m_provider->GetEncoder() : nullptr;
    IKRObject* object = encoder && encoder != static_cast<const IEncoder*>(this) ? encoder->AsKRO() : nullptr;
    return object ? dynamic_cast<TKRObject*>(object) : nullptr;
}

// ---- the encoder's values -----------------------------------------------------------------------

void TSoftPot::UnbindEncoderValues()
{
    for (const QString& name : BoundNames) {
        // A name without a property is passed over, so unbinding may run when nothing is bound.
        IQuorProperty* property = FindProperty(name, false);
        if (!property)
            continue;
        // An XML-defined one is kept out of the set from now on, so that no rebuild of the set
        // brings it back beside the bound one.
        if (property->GetTag() != 0)
            GetXMLDefdData()->AddExcluded(property->GetTag());
        DeleteProperty(property);
    }
}

void TSoftPot::BindEncoderValues()
{
    // Clearing first makes it possible to bind again without doubles. It also happens when no pot
    // is found, and the soft pot then has none of the four properties.
    UnbindEncoderValues();
    TKRObject* encoder = GetEncoderObject();
    if (!encoder)
        return;
    IQuorProperty* label = encoder->FindProperty(LabelName, false);
    // "Min" is the model for all three limits: "Max" and "Default" take their type and
    // presentation from it. A pot with "Max" but no "Min" therefore gets no limits bound here.
    IQuorProperty* limits = encoder->FindProperty(QStringLiteral("Min"), false);
    for (const QString& name : BoundNames) {
        IQuorProperty* model = name == LabelName ? label : limits;
        if (!model || !encoder->FindProperty(name, false))
            continue;
        taccfct get;
        get.Call = [this, name](PD& value, const TQuorVarParam&) {
            TKRObject* target = GetEncoderObject();
            return target && target->GetPropertyValue(name, value);
        };
        taccfct set;
        set.Call = [this, name](PD& value, const TQuorVarParam&) {
            TKRObject* target = GetEncoderObject();
            if (!target)
                return false;
            // The label goes through the pot's own SetLabel, the same path as a rename through the
            // soft pot.
            if (name == LabelName)
                target->SetLabel(value.AsText());
            else
                target->SetPropertyValue(name, value);
            return true;
        };
        TQuorPropertyInfoTypesEx description(name, *model->GetDescription().Type, *tstorLocal(),
                                             tacc(std::move(get), std::move(set)), model->GetDescription().Presentation);
        CreateProperty(description, FIXED_PROP_GROUP);
    }
}

// ---- label --------------------------------------------------------------------------------------

QString TSoftPot::GetLabel() const
{
    // Asks the encoder interface, so a pot whose object is no TKRObject can still give its label.
    // The test against this object keeps GetEncoderLabel from leading back here.
    IEncoder* encoder = m_provider ? m_provider->GetEncoder() : nullptr;
    return encoder && encoder != static_cast<const IEncoder*>(this) ? encoder->GetEncoderLabel(false)
                                                                    : QString();
}

bool TSoftPot::SetLabel(const QString& text)
{
    TKRObject* encoder = GetEncoderObject();
    return encoder && encoder->SetLabel(text);
}

// ---- life cycle ---------------------------------------------------------------------------------

void TSoftPot::InitNew()
{
    TKRXMLObject::InitNew();
    SetID(m_provider->GetAddress(), sidNormal);
    // The properties copy their types from the pot, so there must be one at the address before
    // binding makes sense.
    if (m_provider->GetOrCreateEncoder(QStringLiteral("Soft Pot."), false))
        BindEncoderValues();
}

void TSoftPot::AfterLoading(TBlockFilter* filter)
{
    // Binding looks up the pot by the provider's address, so it waits until loading is done.
    TKRXMLObject::AfterLoading(filter);
    BindEncoderValues();
}

void TSoftPot::BeforeDelete()
{
    // The bound properties reach the pot through the provider, so they go while both still exist.
    UnbindEncoderValues();
    // The references to the soft pot go with it, and so does its pot.
    m_provider->RemoveFromPotIDs();
    TKRXMLObject::BeforeDelete();
}

qint16 TSoftPot::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = m_provider->DoIOBase(filter, u"PotProviderID");
    for (const QString& name : {MixerName, StoreName}) {
        if (IQuorProperty* property = FindProperty(name, false))
            filter->DoIOProperty(property);
    }
    // Reading may have brought in another address, and the ID has to follow it. Writing leaves the
    // ID alone.
    if (filter->GetMode() == bfmRead)
        SetID(m_provider->GetAddress(), sidNormal);
    return state;
}

} // namespace Krd_ns

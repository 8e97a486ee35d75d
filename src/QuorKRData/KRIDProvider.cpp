/*
 * Implements an item that holds one ID of a schema through an owned provider and carries its own
 * label text. Both constructors that take a schema first register the label property, then set the
 * label, and make the provider last. The XML-defined properties come from the hardware database
 * and are built again by RefreshDefinition, which a database update reaches through
 * CanUpdateHWData. The related object passed in is only pointed to and serves to find the device.
 */
#include "KRIDProvider.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"

#include "IHWInfoDB.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorXMLDefdData.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TKRIDProvider::TKRIDProvider(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_labelText(static_cast<IBlockObject*>(this), LabelLength, QString()),
      m_provider(std::make_unique<TItemIDProvider>(0, nullptr, FindIDSchema(0, QStringLiteral("NONE"))))
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TKRIDProvider::TKRIDProvider(TNamed, IBlockObject* vector, const QString& name, quint32 id, IItemRegister* reg,
                             const TObjectIDSchema* schema, IQuorClass* related)
    : TKRObject(vector, id, false, 0), m_labelText(static_cast<IBlockObject*>(this), LabelLength, QString()),
      m_related(related)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // This has to precede SetLabel: until m_hasLabel is set, SetLabel would put the text in the
    // base class's label instead of m_labelText.
    RegisterLabel();
    GetXMLDefdData()->SetClassDefName(GetXMLDefinitionProvider(), name);
    InitXMLProperties(false);
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    const QString text = db ? db->Translate(name) : QString();
    // A missing database or an empty translation leaves the name itself as the label.
    SetLabel(text.isEmpty() ? name : text);
    MakeProvider(reg, schema);
}

TKRIDProvider::TKRIDProvider(IBlockObject* parent, const QString& label, quint32 id, IItemRegister* reg,
                             const TObjectIDSchema* schema, IQuorClass* related)
    : TKRObject(parent, id, false, 0), m_labelText(static_cast<IBlockObject*>(this), LabelLength, QString()),
      m_related(related)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    RegisterLabel();
    SetLabel(label);
    MakeProvider(reg, schema);
}

void TKRIDProvider::MakeProvider(IItemRegister* reg, const TObjectIDSchema* schema)
{
    // The item owns its ID as its sibling ID (the same number), so that the editors' lists show
    // its label and read its settings, as they do for every other item-providing object.
    m_provider = std::make_unique<TItemIDProvider>(AsBO(), nullptr, reg, schema, nullptr);
    m_provider->Activate();
}

TKRIDProvider::~TKRIDProvider()
{
    // Gives the ID back to the schema's register.
    m_provider.reset();
}

void TKRIDProvider::RegisterLabel()
{
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"),
                                   ttyp(&TBVarString2::ClassID, TQuorVarParam(TQuorPropertyData(LabelLength))),
                                   tstor(static_cast<IQuorClass*>(&m_labelText)), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
    m_hasLabel = true;
}

QString TKRIDProvider::GetLabel() const
{
    // An item from the factory constructor has no label property, so the base class answers, with
    // its default text when its label is empty.
    return m_hasLabel ? m_labelText.GetTextRef() : TKRObject::GetLabel();
}

bool TKRIDProvider::SetLabel(const QString& text)
{
    if (!m_hasLabel)
        return TKRObject::SetLabel(text);
    return m_labelText.SetText(text);
}

void TKRIDProvider::RefreshDefinition(int mode)
{
    if (mode == 1)
        ++m_reloads;
    TQuorXMLDefdData* data = GetXMLDefdData();
    bool changed = false;
    data->LookupClassDef(GetXMLDefinitionProvider(), changed);
    // A rebuild runs when the lookup reports a change or a reinit is still pending; the pending
    // mark is cleared first, so the next call does not rebuild again for it.
    if (changed || data->IsReinitPending()) {
        data->ClearReinit();
        InitXMLProperties(false);
    }
}

bool TKRIDProvider::CanUpdateHWData(quint32, quint32)
{
    RefreshDefinition(0);
    return true;
}

qint16 TKRIDProvider::DoIOObject(TBlockFilter*)
{
    return 0;
}

IBaseDevice* TKRIDProvider::GetDevice()
{
    // The related object may be a device itself; otherwise its own device is asked for. A null
    // related object fails both casts and gives null.
    if (auto* device = dynamic_cast<IBaseDevice*>(m_related))
        return device;
    auto* related = dynamic_cast<IKRObject*>(m_related);
    return related ? related->GetDevice() : nullptr;
}

bool TKRIDProvider::GetSearchProperties(TObjectsList&)
{
    return false;
}

IQuorXMLDefinitionProvider* TKRIDProvider::GetXMLDefinitionProvider()
{
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    return database ? database->AsXMLDefinitionProvider() : nullptr;
}

} // namespace Krd_ns

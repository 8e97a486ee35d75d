#include "HWFctBlock.h"

#include "HWChangeMessage.h"
#include "HWPartCombi.h"
#include "HWResource.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWFctBlock::THWFctBlock(IBlockObject* parent)
    : THWInfo(parent), m_resources(&ClassID_THWResource, this, cidResources, u"Resource"),
      m_rules(&ClassID_THWResource, this, cidRules, u"Rules"),
      m_consts(&ClassID_THWResource, this, cidConsts, u"Consts"),
      m_interfaces(&ClassID_THWInterface, this, cidInterfaces, u"Interface"),
      m_subParts(&ClassID_THWPartCombi, this, cidSubParts, u"SubPart"),
      m_components(&ClassID_THWPartCombi, this, cidComponents, u"Component"),
      m_relatedParts(&ClassID_THWPartCombi, this, cidRelatedParts, u"RelatedPart"),
      m_signals(&ClassID_THWSignal, this, cidSignals, u"Signal"),
      m_logics(&ClassID_THWLogic, this, cidLogics, u"Logic"),
      m_encoderInfos(&ClassID_THWEncoder, this, cidEncoderInfos, u"EncoderInfo"),
      m_displayInfos(&ClassID_THWDisplay, this, cidDisplayInfos, u"DisplayInfo"),
      m_keyInfos(&ClassID_THWKeyInfo, this, cidKeyInfos, u"KeyInfo"),
      m_autoConnects(this, cidAutoConnects, u"AutoConnect"), m_keyValues(this, cidKeyValues, u"KeyValue"),
      m_routings(&ClassID_THWRouting, this, cidRoutings, u"RoutingTable"),
      m_messages(&ClassID_THWChangeMessage, this, cidMessages, u"Message"),
      m_name(this, NameMaxLength, QString())
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("altdescription"), ttypString32767(), tstorLocalStored(), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWFctBlock::~THWFctBlock() = default;

QString THWFctBlock::GetLabel()
{
    return GetName();
}

void THWFctBlock::SetName(const QString& name)
{
    m_name.SetText(name);
}

QString THWFctBlock::GetName()
{
    return m_name.GetText();
}

QString THWFctBlock::GetAltDescription()
{
    return GetPropertyText(QStringLiteral("altdescription"), nullptr, QString());
}

qint16 THWFctBlock::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"Name", &m_name);
    values->DoIOUInt32(u"Excludes", m_excludes);
    values->DoIOUInt32(u"Options", m_options);
    if (IQuorProperty* description = FindProperty(QStringLiteral("altdescription"), false))
        values->DoIOProperty(description);
    EndIOBlock(values);

    struct TContainer
    {
        const char16_t* name;
        IBlockObject* container;
    };
    const TContainer containers[] = {
        {u"&SubParts", &m_subParts},
        {u"&KeyInfos", &m_keyInfos},
        {u"&DisplayInfos", &m_displayInfos},
        {u"&EncoderInfos", &m_encoderInfos},
        {u"&AutoConnects", &m_autoConnects},
        {u"&Components", &m_components},
        {u"&Interfaces", &m_interfaces},
        {u"&Resources", &m_resources},
        {u"&Rules", &m_rules},
        {u"&Consts", &m_consts},
        {u"&Signals", &m_signals},
        {u"&Logics", &m_logics},
        {u"&KeyValues", &m_keyValues},
        {u"&RelatedParts", &m_relatedParts},
        {u"&Routings", &m_routings},
        {u"&Messages", &m_messages},
    };
    for (const TContainer& c : containers) {
        if (filter->GetFlags() & bffValuesOnly)
            return qint16(filter->GetFlags());
        IBlockObject* container = c.container;
        state = filter->DoIONamedBO(c.name, container, container->GetID());
    }
    return state;
}

void THWFctBlock::AfterLoading(TBlockFilter*)
{
    m_messages.Sort(1);
}

IHWPartCombi* THWFctBlock::GetSubPart(quint32 id)
{
    return dynamic_cast<THWPartCombi*>(m_subParts.GetByID(id));
}

IHWPartCombi* THWFctBlock::GetComponent(quint32 id)
{
    return dynamic_cast<THWPartCombi*>(m_components.GetByID(id));
}

THWResource* THWFctBlock::FindConst(const QString& name)
{
    for (quint32 i = 0; i < m_consts.Size(); ++i) {
        auto* constant = dynamic_cast<THWResource*>(m_consts.At(i));
        if (constant && constant->GetLabel() == name)
            return constant;
    }
    return nullptr;
}

TResourceValue THWFctBlock::GetConstByName(const QString& name)
{
    if (THWResource* constant = FindConst(name))
        return {constant->GetPropInt32(QStringLiteral("Value")), TResourceValue::rvkDefine};
    return {};
}

int THWFctBlock::ListChangeMessages(quint32 upper, quint32 lower, quint32 action, TObjectsList* list)
{
    int count = 0;
    for (quint32 i = 0; i < m_messages.Size(); ++i) {
        auto* message = dynamic_cast<THWChangeMessage*>(m_messages.At(i));
        if (!message)
            continue;
        const quint32 version = message->GetID();
        if (version <= lower || version > upper || message->GetAction() != action)
            continue;
        ++count;
        if (list)
            list->Add(TListObject(qint32(version), message->GetMessage(), message->GetSeverity()));
    }
    return count;
}

THWDBObjectVector* THWFctBlock::GetContainer(quint32 id)
{
    THWDBObjectVector* containers[] = {
        &m_resources,    &m_rules,     &m_consts,   &m_interfaces,   &m_subParts,     &m_components,
        &m_relatedParts, &m_signals,   &m_logics,   &m_encoderInfos, &m_displayInfos, &m_keyInfos,
        &m_autoConnects, &m_keyValues, &m_routings, &m_messages,
    };
    for (THWDBObjectVector* container : containers)
        if (container->GetID() == id)
            return container;
    return nullptr;
}

} // namespace Hwinfo_ns

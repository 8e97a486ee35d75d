#include "HWInterface.h"

#include "HWFctBlock.h"
#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWInterfaceRule.h"
#include "HWInterfaceRules.h"
#include "HWPartCombi.h"
#include "HWPartInfo.h"
#include "HWResource.h"
#include "IUnitPortManager.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TBAutoLock.h"

#include <QDomElement>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

THWInfoRoot* DataSetOf(THWInfo* object)
{
    IHWInfoRoot* root = object->GetDSRoot();
    return root ? dynamic_cast<THWInfoRoot*>(root->AsHWInfo()) : nullptr;
}

THWPartInfo* PartOfType(THWInfoRoot* root, qint32 typeID)
{
    THWDBObjectVector& parts = root->Parts();
    for (quint32 i = 0; i < parts.Size(); ++i)
        if (auto* part = dynamic_cast<THWPartInfo*>(parts.At(i)); part && part->GetTypeID() == typeID)
            return part;
    return nullptr;
}

THWPartCombi* CombiOf(THWFctBlock* block, quint32 id)
{
    if (!block)
        return nullptr;
    if (auto* combi = dynamic_cast<THWPartCombi*>(block->GetSubPart(id)))
        return combi;
    return dynamic_cast<THWPartCombi*>(block->GetComponent(id));
}

} // namespace

THWInterface::THWInterface(IBlockObject* parent)
    : THWValuesEntry(parent, quint32(HWNotSet)), m_resources(&ClassID_THWResource, this, 2, u"Resource"),
      m_params(this, 3, u"InterfaceParam", 0), m_keyValues(this, 4, u"KeyValue")
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Name"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("IFType"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("MapUnit"), ttypUInt16(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("MapPort"), ttypUInt16(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Group"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWInterface::~THWInterface() = default;

QString THWInterface::GetLabel()
{
    return GetPropertyText(QStringLiteral("Name"), nullptr, QString());
}

qint16 THWInterface::DoIOObject(TBlockFilter* filter)
{
    return DoIOWithChildren(filter,
                            {{u"&Resources", &m_resources}, {u"&Params", &m_params}, {u"&KeyValues", &m_keyValues}});
}

void THWInterface::AfterLoading(TBlockFilter* filter)
{
    THWValuesEntry::AfterLoading(filter);
    m_rule = THWInterfaceRules::Find(GetIFType());
}

void THWInterface::SetIFType(const QString& type)
{
    SetPropText(QStringLiteral("IFType"), type);
    m_rule = THWInterfaceRules::Find(type);
}

QString THWInterface::GetIFType()
{
    return GetPropertyText(QStringLiteral("IFType"), nullptr, QString());
}

void THWInterface::AddParam(quint32 value)
{
    m_params.Insert(BO_END_POS, value);
}

quint32 THWInterface::GetParamCount()
{
    return m_params.Size();
}

quint32 THWInterface::GetParam(quint32 index)
{
    return index < m_params.Size() ? m_params[index] : 0;
}

QString THWInterface::GetResolvedType(IUnitPortManager* context, IUnitPortManager* counterpart)
{
    if (context) {
        IHWInterface* mapped = context->TranslateInterface(this);
        if (mapped && mapped != static_cast<IHWInterface*>(this))
            return mapped->GetResolvedType(context, counterpart);
        if (m_rule)
            return m_rule->Resolve(GetID(), this, context, counterpart);
    }
    return GetIFType();
}

bool THWInterface::CanConnect(IHWInterface* other, IUnitPortManager* own, IUnitPortManager* otherUnit)
{
    if (!other)
        return false;
    if (!own && otherUnit) {
        THWPartInfo* part = GetPartInfo();
        own = part ? static_cast<IUnitPortManager*>(part) : nullptr;
    }
    const QString otherType = other->GetResolvedType(otherUnit, own);
    const QString ownType = GetResolvedType(own, otherUnit);
    THWInfoRoot* root = DataSetOf(this);
    if (!root)
        return false;
    return root->Relations().HasTerm(ownType, otherType) || root->Relations().HasTerm(otherType, ownType);
}

bool THWInterface::IsCompatibleType(const QString& type, IUnitPortManager* own)
{
    THWInfoRoot* root = DataSetOf(this);
    return root && root->Relations().HasTerm(GetResolvedType(own, nullptr), type);
}

IHWInterface* THWInterface::GetMappedInterface()
{
    if (!m_mappedKnown) {
        m_mapped = FindMappedInterface();
        m_mappedKnown = true;
    }
    return m_mapped;
}

IHWInterface* THWInterface::FindMappedInterface()
{
    const quint32 unit = GetPropUInt32(QStringLiteral("MapUnit"));
    const quint32 port = GetPropUInt32(QStringLiteral("MapPort"));
    if (!unit || !port)
        return this;
    IBlockObject* container = GetParent();
    THWPartCombi* combi = CombiOf(dynamic_cast<THWFctBlock*>(container ? container->GetParent() : nullptr), unit);
    if (!combi) {
        THWPartInfo* part = GetPartInfo();
        combi = CombiOf(part ? part->FindFctBlock(0) : nullptr, unit);
    }
    if (!combi)
        return nullptr;
    THWInfoRoot* root = DataSetOf(this);
    THWPartInfo* target = root ? PartOfType(root, qint32(combi->GetPropUInt32(QStringLiteral("TypeID")))) : nullptr;
    return target ? FindInPart(target, port) : nullptr;
}

THWPartInfo* THWInterface::GetPartInfo()
{
    Quorutil_ns::TBAutoLock guard(this, true, "HWDB/XMLParser/HWInterface THWInterface::GetPartInfo");
    if (!m_part) {
        IBlockObject* object = this;
        for (int level = 0; level < 4 && object; ++level)
            object = object->GetParent();
        m_part = dynamic_cast<THWPartInfo*>(object);
    }
    return m_part;
}

QString THWInterface::GetFullName()
{
    // The owner of the interface's container; interfaces read inside
    // function blocks therefore have no full name.
    IBlockObject* container = GetParent();
    auto* part = dynamic_cast<THWPartInfo*>(container ? container->GetParent() : nullptr);
    if (!part)
        return QString();
    return QStringLiteral("%1.%2").arg(part->GetName(), GetLabel());
}

THWInterface* THWInterface::FindInPart(THWPartInfo* part, quint32 port)
{
    THWDBObjectVector& blocks = part->FctBlocks();
    for (quint32 i = 0; i < blocks.Size(); ++i)
        if (auto* block = dynamic_cast<THWFctBlock*>(blocks.At(i)))
            if (auto* found = dynamic_cast<THWInterface*>(block->Interfaces().GetByID(port)))
                return found;
    return nullptr;
}

quint32 THWInterface::ResourceKey(const QString& name)
{
    return HWUtf16Crc32(name.toUpper());
}

bool THWInterface::HasResource(const char16_t* name)
{
    return name && HasResourceID(ResourceKey(QString::fromUtf16(name)));
}

bool THWInterface::HasResourceID(quint32 key)
{
    return m_resources.GetByID(key) != nullptr;
}

IBaseObjectVector* THWInterface::GetResources()
{
    return &m_resources;
}

THWResource* THWInterface::AddResource(const QDomElement& element)
{
    // The name refers to a resource: "Name" "dsp" is "RESOURCE.DSP".
    const QString name =
        TXMLImport::GetAttrString(element, QStringLiteral("Name"), this, QStringLiteral("resource")).toUpper();
    const QString condition = TXMLImport::GetAttrString(element, QStringLiteral("Condition"), this).toUpper();
    const qint32 value = TXMLImport::GetAttrInt(element, QStringLiteral("Value"), HWNotSet, this);
    const QString units = TXMLImport::GetAttrString(element, QStringLiteral("Units"), this);
    const quint32 key = ResourceKey(name);
    // Two resources under one key would make lookups by key pick either.
    if (auto* existing = dynamic_cast<THWResource*>(m_resources.GetByID(key))) {
        internal::Trace(0x2003,
                        QStringLiteral("THWInterface::AddResource - found an other interface-resource(%1) "
                                       "condition(%2), value(%3), with the same id(%4)\nDo not add new "
                                       "interface-resource(%5) condition(%6), value(%7)")
                            .arg(existing->GetLabel(),
                                 existing->GetPropertyText(QStringLiteral("Condition"), nullptr, QString()))
                            .arg(existing->GetPropInt32(QStringLiteral("Value")))
                            .arg(key)
                            .arg(name, condition)
                            .arg(value));
        return nullptr;
    }
    auto* resource = dynamic_cast<THWResource*>(m_resources.InsertNew(BO_END_POS));
    if (!resource)
        return nullptr;
    resource->SetPropText(QStringLiteral("Name"), name);
    resource->SetPropText(QStringLiteral("Condition"), condition);
    resource->SetPropInt32(QStringLiteral("Value"), value);
    resource->SetPropText(QStringLiteral("Units"), units);
    resource->SetID(key, sidNormal);
    return resource;
}

void THWInterface::AddKeyValue(const QDomElement& element)
{
    m_keyValues.ReadRelation(element);
}

} // namespace Hwinfo_ns

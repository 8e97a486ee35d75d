/*
 * Turns property elements into definitions owned by the group and links them to other properties
 * of the same class. AddProperty inserts the new definition first and then fills it step by step:
 * ID, name, values, storage link, condition references, key and flags. A fault in the name or the
 * count ends the filling early but leaves the definition in the list, while a storage fault is
 * only reported. The links go through the owning class and are skipped when there is none.
 */
#include "XMLPropertyGroup.h"

#include "XMLClass.h"
#include "XMLClassProperties.h"
#include "XMLImport.h"
#include "XMLProperty.h"

#include "BlockFilter.h"
#include "CharFilter.h"
#include "HWInfoDefs.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "IQuorExpressionEvaluator.h"
#include "QuorPropertyInfoTypesEx.h"
#include "StringUtils.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace Hwinfo_ns {

using namespace Bo_ns;

// Options is bound to all 32 bits of m_options, while the other values use local storage.
TXMLPropertyGroup::TXMLPropertyGroup(IBlockObject* parent)
    : THWInfo(parent), m_properties(&ClassID_TXMLProperty, this, 2, u"XMLProperties")
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Name"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Options"), ttypUInt32(), tstor(&m_options, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("ElemClass"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ElemName"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TXMLPropertyGroup::~TXMLPropertyGroup() = default;

qint16 TXMLPropertyGroup::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = xmlclass::DoIOValues(this, filter);
    // The definitions follow the group's own values and are left out when the filter asks for
    // values only.
    if (!xmlclass::ValuesOnly(filter)) {
        IBlockObject* properties = &m_properties;
        filter->DoIONamedBO(u"&Properties", properties, 2);
    }
    return state;
}

IXMLClass* TXMLPropertyGroup::GetXMLClass()
{
    // The class is two levels up: the parent is the container of the groups, and its parent is the
    // class. A missing level or another type of object gives null.
    IBlockObject* container = GetParent();
    return container ? dynamic_cast<IXMLClass*>(container->GetParent()) : nullptr;
}

void TXMLPropertyGroup::Report(const QString& text, const QDomElement& element)
{
    xmlclass::ReportImport(this, text, element);
}

TXMLProperty* TXMLPropertyGroup::AddProperty(const QDomElement& element)
{
    auto* property = dynamic_cast<TXMLProperty*>(m_properties.InsertNew(0xFFFFFFFF));
    if (!property)
        return nullptr;
    IQuorClass* self = this;
    quint32 id = quint32(TXMLImport::GetAttrInt(element, QStringLiteral("ID"), HWNotSet, self));
    // The new definition is already counted in Size, so without an ID attribute the first one gets
    // 0 and the third gets 2.
    if (id == quint32(HWNotSet))
        id = m_properties.Size() - 1;
    property->SetID(id, 0);

    const QString name = TXMLImport::GetAttrString(element, QStringLiteral("name"));
    // The count includes the new definition: the 128th passes and the 129th is reported. That one
    // keeps its ID but gets no name, values or key.
    if (int(m_properties.Size()) > MaxProperties) {
        Report(QStringLiteral("XML Class %1 too many properties per group: Limit is %2.")
                   .arg(name)
                   .arg(MaxProperties),
               element);
        return property;
    }
    if (!xmlclass::CharFilterXMLPropertyName().IsValidText(name, 1)) {
        Report(QStringLiteral("XML Class Def Property name '%1' is invalid.").arg(name), element);
        return property;
    }
    auto* xmlClass = dynamic_cast<TXMLClass*>(GetXMLClass());
    // Properties of group 0 are not registered by name. The registration comes before the
    // condition is handled, because marking references reaches only registered properties.
    if (xmlClass && GetID() > 0)
        xmlClass->RegisterPropertyName(KeepAlphaNumeric(name.toUpper()), property);
    property->SetPropText(QStringLiteral("Name"), name);
    if (name.isEmpty()) {
        Report(QStringLiteral("XML Class Def Property 'name' is mandantory!"), element);
        return property;
    }

    // Text is read without a context object, whereas numbers pass the group, so the evaluator can
    // resolve names against it.
    const auto text = [&element](const char* attribute) {
        return TXMLImport::GetAttrString(element, QString::fromLatin1(attribute));
    };
    const auto number = [&element, self](const char* attribute, qint32 fallback) {
        return TXMLImport::GetAttrInt(element, QString::fromLatin1(attribute), fallback, self);
    };
    // Condition, storage and the three hook texts are upper-cased, which makes the later name
    // lookups independent of the spelling in the file. Type, filter and value keep their case.
    const QString condition = text("Condition").toUpper();
    const qint32 offset = number("offset", HWNotSet);
    const qint32 size = number("size", HWNotSet);
    property->SetPropUInt32(QStringLiteral("Index"), quint32(number("index", HWNotSet)));
    property->SetPropText(QStringLiteral("DataType"), text("type"));
    property->SetPropText(QStringLiteral("Condition"), condition);
    property->SetPropText(QStringLiteral("BeforeChange"), text("beforechange").toUpper());
    property->SetPropText(QStringLiteral("AfterChange"), text("afterchange").toUpper());
    property->SetPropText(QStringLiteral("AfterInit"), text("afterinit").toUpper());
    property->SetPropText(QStringLiteral("Filter"), text("Filter"));
    property->SetPropUInt32(QStringLiteral("Offset"), quint32(offset));
    property->SetPropUInt32(QStringLiteral("Size"), quint32(size));
    property->SetPropText(QStringLiteral("Value"), text("Value"));
    property->SetPropUInt32(QStringLiteral("Flags"), quint32(number("Flags", 0)));

    const QString storage = text("storage").toUpper();
    // Offset and size place the value inside another property's bits, so they belong together with
    // storage: either without storage, or storage without both, is reported. Reading goes on in
    // both cases.
    if (storage.isEmpty()) {
        if (offset != HWNotSet || size != HWNotSet)
            Report(QStringLiteral(
                       "XML Class Def Property %1: 'offset' and/or 'size' is specified but no foreign "
                       "storage property was given!")
                       .arg(name),
                   element);
    } else {
        property->SetPropText(QStringLiteral("Storage"), storage);
        if (offset == HWNotSet || size == HWNotSet)
            Report(
                QStringLiteral("XML Class Def Property %1: 'offset' and 'size' (in number of bits) must be "
                               "specified if 'storage' is given")
                    .arg(name),
                element);
        // The flag goes to the property that lends its bits, not to the new one. A storage name
        // that the lookup does not find is passed over without a message.
        if (xmlClass)
            if (auto* target = dynamic_cast<TXMLProperty*>(xmlClass->FindProperty(storage)))
                target->AddFlags(TXMLProperty::xpfForeignStorage);
    }

    if (!condition.isEmpty()) {
        // Mark the properties the condition names (only those already registered).
        TObjectsList references;
        // Without an installed evaluator the list stays empty: the trace line is still written,
        // but no property is marked.
        if (IQuorExpressionEvaluator* evaluator = IQuorExpressionEvaluator::Installed())
            evaluator->CollectReferences(condition, &references);
        internal::Trace(0x2005, QStringLiteral("%1 refers to %2")
                                    .arg(QStringLiteral("%1_%2_%3")
                                             .arg(GetID(), 4, 10, QLatin1Char('0'))
                                             .arg(property->GetID(), 4, 10, QLatin1Char('0'))
                                             .arg(name),
                                         references.GetText(QStringLiteral(", "))));
        if (xmlClass)
            for (const TListObject& entry : references)
                if (entry.GetData() == IQuorExpressionEvaluator::IdentifierReference)
                    xmlClass->MarkReferencedProperties(entry.Caption().toUpper());
    }

    // The key needs the final ID and the stored DataType, so it comes after both are set. Nothing
    // here renews it if either changes later.
    property->SetPropUInt32(QStringLiteral("UniqueID"),
                            MakePropertyUniqueID(GetID(), property->GetID(),
                                                 xmlclass::Text(property, QStringLiteral("DataType")), name));
    // This must follow the line that stores the Flags attribute, which would overwrite the bit.
    // AddFlags keeps the bits that came from the element.
    if (!text("afterinit").isEmpty() || !text("beforechange").isEmpty() || !text("afterchange").isEmpty())
        property->AddFlags(TXMLProperty::xpfHasHooks);
    return property;
}

} // namespace Hwinfo_ns

/*
 * Builds a project object's property set from an XML class definition and keeps the set in step
 * with the database. A constructor or FollowTypeDefine chooses the class name, the definition
 * behind it yields the property groups, and texts such as conditions and initial values are
 * evaluated against the object itself. Definitions are found through the hardware database, which
 * may be absent; the lookups then answer as if no class were defined. Storing and loading go over
 * the XML-defined properties alone.
 */
#include "KRXMLObject.h"

#include "IDSchemes.h"
#include "IKRProject.h"
#include "QuorXMLObjectDef.h"

#include "IHWInfoDB.h"
#include "StringParser.h"

#include "GlobalDefBuffer.h"
#include "IQuorExpressionEvaluator.h"
#include "IQuorProperty.h"
#include "IQuorXMLDefinitionProvider.h"
#include "QuorClassInfo.h"
#include "QuorXMLDefdData.h"
#include "XMLClassDef.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TKRXMLObject::ClassID()
{
    return XMLObjectClassID();
}

TKRXMLObject::TKRXMLObject(IBlockObject* parent, quint32 id, const QString& xmlClassName, bool flag, quint32 options)
    : TKRObject(parent, id, flag, options)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    // Virtual calls made from here reach this class's versions, as the derived part does not exist
    // yet; a derived class that overrides a condition or provider has to refresh the set itself.
    TakeXMLClass(xmlClassName, (options & xoElemNameFromClass) != 0);
}

TKRXMLObject::TKRXMLObject(IBlockObject* parent, TQuorClassInfo*& info) : TKRObject(parent, info)
{
    const TQuorVarParam& params = GetClassInfo()->GetParams();
    // The parameter is an untyped pointer and must have been stored as a TBaseQuorDataTypeDef,
    // since the static cast checks nothing. The dynamic cast then sorts out definitions of another
    // kind, which lead to an empty class name.
    auto* definition = dynamic_cast<TQuorXMLObjectDef*>(
        static_cast<TBaseQuorDataTypeDef*>(params.Count() > 0 ? params[0].GetPointer() : nullptr));
    TakeXMLClass(definition ? definition->GetName() : QString(), false);
    if (params.Count() > 1)
        TakeInitialValue(params[1].AsText());
}

TKRXMLObject::~TKRXMLObject() = default;

void TKRXMLObject::TakeXMLClass(const QString& name, bool elemNameFromClass)
{
    // Group 0 first: the conditions of the other groups read its values.
    GetXMLDefdData()->SetClassDefName(GetXMLDefinitionProvider(), name);
    InitXMLProperties(false);
    InitXMLProperties(true);
    const TXMLClassDef* definition = GetXMLClassDef();
    if (!definition)
        return;
    SetBlockOptions(definition->BlockFilterFlags);
    if (elemNameFromClass) {
        m_text = name;
        // The element name points into the buffer of m_text, so m_text must stay unchanged for as
        // long as the block bears this name.
        SetElemName(reinterpret_cast<const char16_t*>(m_text.utf16()));
    }
}

void TKRXMLObject::TakeInitialValue(const QString& text)
{
    if (text.contains(u':')) {
        // An assignment: it sets the properties it names itself.
        if (IQuorExpressionEvaluator* evaluator = IQuorExpressionEvaluator::Installed())
            evaluator->Execute(text, static_cast<IQuorClass*>(this));
        return;
    }
    const QString group = QStringLiteral("PROPGROUP_1");
    // A text without a colon is a value for this one property. A class that does not define it
    // ignores the text.
    if (!HasProperty(group, false))
        return;
    SetPropInt32(group, Hwinfo_ns::TStringParser::Evaluate(static_cast<IQuorClass*>(this), text, QString(), 0));
}

qint16 TKRXMLObject::DoIOObject(TBlockFilter* filter)
{
    return DoIOXMLProperties(filter, this);
}

bool TKRXMLObject::CanUpdateHWData(quint32, quint32)
{
    // Only the address of the definition is compared, to tell whether the refresh brought another
    // one. The answer is true in both cases, also when the set was left alone.
    TXMLClassDef* before = GetXMLClassDef();
    InitXMLDefinition(true);
    // The set follows the new definition: groups it lacks go, new ones come.
    if (GetXMLClassDef() != before) {
        InitXMLProperties(false);
        InitXMLProperties(true);
    }
    return true;
}

QString TKRXMLObject::GetXMLClassName()
{
    const QString name = TQuorXMLDefined::GetXMLClassName(false);
    return name.isEmpty() ? GetClassName() : name;
}

bool TKRXMLObject::HasXMLClassDefinition(const QString& name)
{
    return !name.isEmpty() && HasUpperCasedXMLClass(name.toUpper());
}

TBVarString2* TKRXMLObject::LabelPropertyValue(const QString& name)
{
    auto* label = dynamic_cast<TBVarString2*>(GetPropObject(name));
    return label ? label : TKRObject::GetLabelValue();
}

bool TKRXMLObject::HasUpperCasedXMLClass(const QString& upper)
{
    // The class cache is keyed by upper-case names, so callers have to convert the name first.
    // Without a database, provider or cache no class counts as defined.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    IQuorXMLDefinitionProvider* provider = db ? db->AsXMLDefinitionProvider() : nullptr;
    TGlobalDefBuffer* classes = provider ? provider->GetXMLClassCache() : nullptr;
    return classes && classes->find(upper) != classes->end();
}

bool TKRXMLObject::HasDefinedXMLClass(const QString& defined)
{
    if (defined.isEmpty())
        return false;
    // The same define name comes back on every value the object reads: its upper case is kept.
    return HasUpperCasedXMLClass(m_definedUpper.Of(defined));
}

void TKRXMLObject::FollowTypeDefine(const QString& typeProperty, const QString& defineNamespace,
                                    const QString& fallbackClass)
{
    QString name = fallbackClass;
    // The memo holds the property found for one name. When another name is asked for it must start
    // afresh, or the lookup could answer with the earlier property.
    if (typeProperty != m_typePropertyName) {
        m_typePropertyName = typeProperty;
        m_typeProperty = TOwnPropertyMemo();
    }
    if (IQuorProperty* type = FindProperty(typeProperty, m_typeProperty)) {
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        // As GetPropUInt32 reads it: a typed read of the object's own property.
        TQuorPropertyData value;
        value.SetFlag(TQuorPropertyData::pdTyped, true);
        type->GetValue(value);
        const QString defined =
            db ? db->GetDefineName(defineNamespace, qint32((unsigned int)(value))) : QString();
        // A define name alone is not enough: it replaces the fallback only if a class of that name
        // exists too.
        if (!defined.isEmpty() && HasDefinedXMLClass(defined))
            name = defined;
    }
    // The flag covers just this call, so that a class refresh started by it can be told from one
    // that has to follow the type again.
    m_followingType = true;
    SetXMLClassName(name);
    m_followingType = false;
}

bool TKRXMLObject::CheckCondition(const QString& text)
{
    if (text.isEmpty())
        return true;
    // Exactly 1 counts as true; a text that evaluates to 2 does not hold.
    return Hwinfo_ns::TStringParser::Evaluate(static_cast<IQuorClass*>(this), text, QString(), 0) == 1;
}

IItemRegister* TKRXMLObject::GetItemRegister()
{
    IKRProject* project = GetProject();
    return project ? project->AsIR() : nullptr;
}

IQuorXMLDefinitionProvider* TKRXMLObject::GetXMLDefinitionProvider()
{
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    return database ? database->AsXMLDefinitionProvider() : nullptr;
}

} // namespace Krd_ns

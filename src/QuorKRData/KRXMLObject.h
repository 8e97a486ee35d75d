#pragma once
// The project data class whose properties come from an XML class definition
// of the hardware database, so that new hardware brings new settings without
// a program change. Base of keys, key carriers, pots and the other
// XML-defined data classes; also the value of object-valued properties of
// type "KR5_ENCFCTNSET". Main thread only.
#include "KRObject.h"

#include "QuorXMLDefined.h"
#include "UpperCaseMemo.h"

namespace Bo_ns {
class IItemRegister;
class IQuorProperty;
} // namespace Bo_ns

namespace Krd_ns {

class TKRXMLObject : public TKRObject, public Bo_ns::TQuorXMLDefined
{
public:
    // {9F31D6EC-D784-4F2B-B152-8D1F76158584}
    static const Bo_ns::TQuorClassID* ClassID();
    // Options bit 1: the block's element name is the XML class name.
    static constexpr quint32 xoElemNameFromClass = 2;

    // The derived classes' form: the XML class name gives the property set.
    TKRXMLObject(Bo_ns::IBlockObject* parent, quint32 id, const QString& xmlClassName, bool flag, quint32 options);
    // The factory's form for property values: parameter 0 the type definition
    // (its name is the XML class name), 1 the initial value text, 2 the ID.
    TKRXMLObject(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    ~TKRXMLObject() override;

    // TBlockObject: the XML-defined properties.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Rebuilds the set from the current database's definition.
    bool CanUpdateHWData(quint32 oldVersion, quint32 newVersion) override;

    // The XML class name; the class name without namespace when there is none.
    using TQuorXMLDefined::GetXMLClassName;
    virtual QString GetXMLClassName();
    // The property whose value selects the definition in derived classes; none here.
    virtual QString GetTypePropertyName() { return QString(); }
    // True for an empty text, else when the text evaluates to 1 against the object.
    virtual bool CheckCondition(const QString& text);
    virtual Bo_ns::TQuorPropertyManager* GetPropertyManager() { return this; }
    virtual Bo_ns::IItemRegister* GetItemRegister();
    // The editor of XML-defined objects hands a changed property and the action its definition
    // names; classes that act on it answer true.
    virtual bool DoXMLAction(Bo_ns::IQuorProperty*, const QString&) { return false; }
    // Whether the database's active data set holds an XML class definition of the name.
    static bool HasXMLClassDefinition(const QString& name);

    // IQuorXMLDefined: the carrying class's part.
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override;
    bool EvaluateXMLCondition(const QString& condition) override { return CheckCondition(condition); }
    Bo_ns::IQuorPropertyManager* GetXMLPropertyManager() override { return this; }
    quint64 GetXMLContext() override { return 0; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRXMLObject"); }
    // Takes the XML class the database defines for the value of the type property in the
    // namespace; the fallback class when there is none, so that the properties common to every
    // type are kept. The texts are the caller's lasting ones: the refresh runs on every value read.
    void FollowTypeDefine(const QString& typeProperty, const QString& defineNamespace, const QString& fallbackClass);
    // True while FollowTypeDefine sets the class: the class refresh that setting it starts is
    // the plain one.
    bool IsFollowingTypeDefine() const { return m_followingType; }
    // The label value of a class that keeps its label as a property: that property's text value
    // where the current class defines it, else the object's own label.
    Bo_ns::TBVarString2* LabelPropertyValue(const QString& name);

private:
    // Sets the XML class name and builds the set; with a definition, takes its
    // block options and, when asked, names the element after the class.
    void TakeXMLClass(const QString& name, bool elemNameFromClass);
    void TakeInitialValue(const QString& text);
    // HasXMLClassDefinition for the define names FollowTypeDefine looks up.
    bool HasDefinedXMLClass(const QString& defined);
    static bool HasUpperCasedXMLClass(const QString& upper);

    // The element name the block refers to while it is named after its class.
    QString m_text;
    bool m_followingType = false;
    // The upper case of the define name HasDefinedXMLClass was last given.
    Quorutil_ns::TUpperCaseMemo m_definedUpper;
    // The type property FollowTypeDefine follows, found once while the set stays as it is: it is
    // asked on every value the object reads.
    QString m_typePropertyName;
    TOwnPropertyMemo m_typeProperty;
};

} // namespace Krd_ns

#pragma once
// A data object that takes part of its property set from an XML class
// definition. The first four operations are the carrying class's.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {

class IQuorProperty;
class IQuorPropertyManager;
class IQuorXMLDefinitionProvider;
class TQuorPropertyData;
class TXMLClassDef;

class IQuorXMLDefined
{
public:
    // Handler events.
    enum : int
    {
        xheBeforeChange = 1,
        xheAfterChange = 2,
        xheAfterInit = 3,
        xheRead = 4,
    };

    virtual IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() = 0;
    // Whether the object has a property with this condition.
    virtual bool EvaluateXMLCondition(const QString& condition) = 0;
    virtual IQuorPropertyManager* GetXMLPropertyManager() = 0;
    virtual quint64 GetXMLContext() = 0;
    virtual TXMLClassDef* GetXMLClassDef() = 0;
    // With the flag, the part after the first ".".
    virtual QString GetXMLClassName(bool withoutPrefix) = 0;
    virtual void ReloadXMLClass() = 0;
    // The property whose value selects the class definition; empty here.
    virtual QString GetXMLClassPropertyName() = 0;
    virtual QString GetXMLGroupElemName(quint32 groupID) = 0;
    virtual IQuorProperty* AddXMLArrayElement(quint32 groupID, const QString& name) = 0;
    virtual bool DeleteXMLArrayElement(quint32 groupID, const QString& name) = 0;
    // A carrying class may run a handler text itself and answer true.
    virtual bool ExecuteXMLHandler(IQuorProperty* property, int event, const QString& text,
                                   const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue) = 0;
    virtual QString GetPropertyXMLClassType(const QString& fallback) = 0;

protected:
    virtual ~IQuorXMLDefined() = default;
};

} // namespace Bo_ns

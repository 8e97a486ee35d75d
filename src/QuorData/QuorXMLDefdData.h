#pragma once
// What an XML-defined object keeps beside its properties: the name of its
// class definition, the class of an XML-defined object one of its properties
// holds, and two caches of condition results by property definition.
// Not a child of the carrying object. Main thread only.
#include "BVarString2.h"
#include "BlockObject.h"
#include "UpperCaseMemo.h"

#include <QtGlobal>
#include <vector>

namespace Bo_ns {

class IQuorXMLDefinitionProvider;
class TQuorXMLDefined;
class TXMLClassDef;

class TQuorXMLDefdData : public TBlockObject
{
public:
    explicit TQuorXMLDefdData(TQuorXMLDefined* owner);
    ~TQuorXMLDefdData() override;

    // Empties the condition cache; loads the definition when forced or none
    // is held. True when a definition was found.
    bool LoadClassDef(IQuorXMLDefinitionProvider* provider, bool force);
    bool LookupClassDef(IQuorXMLDefinitionProvider* provider, bool& changed);
    bool SetClassDef(TXMLClassDef* definition, bool& changed);
    // Stores the name upper-cased; when it changed, drops the definition and loads the new one.
    bool SetClassDefName(IQuorXMLDefinitionProvider* provider, const QString& name);
    TXMLClassDef* GetClassDef() const { return m_classDef; }
    void ClearClassDef() { m_classDef = nullptr; }
    QString GetClassDefName() const { return m_classDefName.CopyText(); }

    bool IsIncluded(quint32 uniqueID) const;
    void AddIncluded(quint32 uniqueID);
    bool IsExcluded(quint32 uniqueID) const;
    void AddExcluded(quint32 uniqueID);
    bool HasExcluded() const { return !m_excluded.empty(); }
    void ClearConditionCache();

    void RequestReinit();
    bool IsReinitPending() const { return m_reinitPending; }
    void ClearReinit() { m_reinitPending = false; }

    void SetPropertyXMLClassType(const QString& text);
    QString GetPropertyXMLClassType(const QString& fallback) const;

    void BeforeIO(TBlockFilter* filter) override;
    qint16 DoIOObject(TBlockFilter* filter) override;

private:
    bool m_reinitPending = false;
    TQuorXMLDefined* m_owner;
    TBVarString2 m_classDefName;
    TBVarString2 m_propertyXMLClassType;
    // The condition cache, by unique ID in ascending order. Never streamed, so plain lists: as
    // child blocks they made two more block objects for every XML-defined object.
    std::vector<quint32> m_included;
    std::vector<quint32> m_excluded;
    TXMLClassDef* m_classDef = nullptr;
    // The upper case of the name SetClassDefName was last given.
    Quorutil_ns::TUpperCaseMemo m_requestedUpper;
};

} // namespace Bo_ns

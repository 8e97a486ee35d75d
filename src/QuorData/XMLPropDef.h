#pragma once
// One property of a cached XML class definition, as the object side reads it.
#include <QString>

namespace Bo_ns {

class IQuorPropertyManager;
class TBaseQuorDataTypeDef;

class TXMLPropDef
{
public:
    TXMLPropDef();
    // Read from the properties of a database property definition: names and
    // condition upper-cased, the data type looked up in the class registry,
    // offset and size only with a foreign storage, flags and index cut to 16 bits.
    TXMLPropDef(IQuorPropertyManager* source, quint32 uniqueID);
    virtual ~TXMLPropDef();
    TXMLPropDef(const TXMLPropDef&) = delete;
    TXMLPropDef& operator=(const TXMLPropDef&) = delete;

    bool IsApplicable() const { return true; }
    bool NoStorage() const { return Storage.isEmpty(); }
    bool NoCondition() const { return Condition.isEmpty(); }
    bool HasHandlers() const
    {
        return !AfterInit.isEmpty() || !BeforeChange.isEmpty() || !AfterChange.isEmpty();
    }

    // Live definitions in the process.
    static int InstanceCount();

    QString Name;      // upper case
    QString Condition; // upper case; empty: always
    QString Storage;   // upper case; the property whose bits hold this one
    QString AfterInit;
    QString BeforeChange;
    QString AfterChange;
    TBaseQuorDataTypeDef* DataType = nullptr;
    IQuorPropertyManager* PropertyManager = nullptr; // of the XML property the definition was made from
    quint32 UniqueID = 0;
    quint32 Size = 0;   // bits, with a storage
    quint32 Offset = 0; // bits, with a storage
    quint16 Flags = 0;
    quint16 Index = 0;
};

} // namespace Bo_ns

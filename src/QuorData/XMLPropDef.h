#pragma once
// One property of a cached XML class definition, as the object side reads it.
#include <QString>

#include <memory>

namespace Bo_ns {

class IBlockObject;
class IQuorPropertyManager;
class TBaseQuorDataTypeDef;
class ttyp;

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

    // The type of a property made from this definition for the owner, resolved from the data
    // type through the definition's property manager. A type that follows from the definition's
    // value text alone is kept and copied to the next owner while that text, the manager and its
    // parents' lists of properties, the data type and the revision stay as they were.
    ttyp MakeType(IBlockObject* owner) const;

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

private:
    struct TKeptType;
    mutable std::unique_ptr<TKeptType> m_keptType;
};

} // namespace Bo_ns

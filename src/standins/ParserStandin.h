#pragma once
// Stand-in for the hardware-database import and expression parser
// (subsystem 12) until they are built: integer literals for property
// defaults, the cached XML class definitions that XML-defined classes read,
// and a parser entry that executes nothing.
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IQuorClass;
class IQuorPropertyManager;
class TBaseQuorDataTypeDef;

// One property of an XML class definition.
class TXMLPropDef {
public:
    TXMLPropDef();
    virtual ~TXMLPropDef();
    TXMLPropDef(const TXMLPropDef&) = delete;
    TXMLPropDef& operator=(const TXMLPropDef&) = delete;

    bool NoStorage() const { return Storage.isEmpty(); }
    bool NoCondition() const { return Condition.isEmpty(); }
    bool HasHandlers() const { return !AfterInit.isEmpty() || !BeforeChange.isEmpty() || !AfterChange.isEmpty(); }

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

// One property group of an XML class definition.
class TXMLPropGroup {
public:
    enum : quint32 {
        xpgNoGroupBlock = 0x01,
        xpgArray = 0x02,
        xpgNotStreamed = 0x04,
    };

    // Equal layouts: both array groups or both not, and for array groups the
    // same element class and name.
    bool IsSameLayout(const TXMLPropGroup& other) const;

    std::vector<std::unique_ptr<TXMLPropDef>> Props; // at most 128
    quint32 Options = 0;
    QString Name;
    QString ElemClass; // upper case
    QString ElemName;
    quint32 ID = 0; // below 256
};

// One XML class: its groups by ascending ID and its block-filter flags.
class TXMLClassDef {
public:
    std::map<quint32, std::unique_ptr<TXMLPropGroup>> Groups;
    quint32 BlockFilterFlags = 0;
};

// The class definitions of a data set by upper-case class name.
class TGlobalDefBuffer : public std::map<QString, TXMLClassDef> {};

} // namespace Bo_ns

// The text's integer value in the context of the object; 0x7FFFFFFF when the
// text is no integer. This stand-in knows decimal and "0x" hexadecimal
// literals with an optional sign and surrounding blanks, nothing else.
int QuorParserEvaluateInt(const QString& text, Bo_ns::IBlockObject* context);

// Executes an expression against the object. This stand-in executes nothing
// and answers false, so that callers fall back or report.
bool QuorParserExecute(const QString& text, Bo_ns::IQuorClass* object);

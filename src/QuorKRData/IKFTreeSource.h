#pragma once
// What the key-function tree reads of the hardware database: labels,
// the members of a define, member references resolved against defines, and
// the XML classes of key functions and groups with their static values.
#include "KeyFunctionsConfigTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Keyfunctions_ns {

class IKFTreeSource
{
public:
    // The database's label of a full member name.
    virtual QString GetLabel(const QString& fullName) = 0;
    // The members of a define in the database's order, by name (without the define's prefix).
    virtual std::vector<TKFMember> ListDefineMembers(const QString& defineName) = 0;
    // The comma-separated member references of the text ("$NoFct, $KeyFunctionGroup.KFN_Monitor"),
    // each resolved against the defines named; a name whose define is not among them is taken as one
    // of the first. Unresolved names carry KFNotResolved.
    virtual std::vector<TKFMember> ResolveMembers(const QString& text, const QStringList& defines) = 0;
    // The XML class of a registered type's member value with the class kind (kfcKeyFunction,
    // kfcKeyFunctionGroup or another schema number); null when there is none.
    virtual const Bo_ns::TXMLClassDef* FindClass(const QString& typeName, qint32 value, qint32& kind) = 0;
    // A static value of the class; false when the class has none of that name.
    virtual bool GetStaticValue(const Bo_ns::TXMLClassDef* xmlClass, const QString& name, QString& text) = 0;

    virtual ~IKFTreeSource() = default;
};

} // namespace Keyfunctions_ns

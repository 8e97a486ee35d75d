#pragma once
// The key-function tree's view of the process's hardware database (its active
// data set): string-table labels, defines, and the cached XML classes whose
// not-streamed groups hold the static values. Main thread only.
#include "IKFTreeSource.h"

namespace Keyfunctions_ns {

class THWKFTreeSource : public IKFTreeSource
{
public:
    QString GetLabel(const QString& fullName) override;
    // In the order of the members' values.
    std::vector<TKFMember> ListDefineMembers(const QString& defineName) override;
    std::vector<TKFMember> ResolveMembers(const QString& text, const QStringList& defines) override;
    const Bo_ns::TXMLClassDef* FindClass(const QString& typeName, qint32 value, qint32& kind) override;
    bool GetStaticValue(const Bo_ns::TXMLClassDef* xmlClass, const QString& name, QString& text) override;
};

// A static value of an XML class: the "Value" of the property of that name (any case) in a
// group the class does not stream. False when the class has none.
bool GetXMLStaticValue(const Bo_ns::TXMLClassDef* xmlClass, const QString& name, QString& text);

} // namespace Keyfunctions_ns

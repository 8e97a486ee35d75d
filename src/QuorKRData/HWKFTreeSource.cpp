#include "HWKFTreeSource.h"

#include "HWDefine.h"
#include "IHWInfoDB.h"

#include "GlobalDefBuffer.h"
#include "IQuorItemIDDef.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "XMLClassDef.h"

#include <algorithm>

namespace Keyfunctions_ns {

using namespace Bo_ns;

namespace {

// The define a registered type of the tree takes its member names from.
QString DefineOfType(const QString& typeName)
{
    if (typeName == QLatin1String("KR5_KEY_FUNCTION"))
        return QStringLiteral("KEYFUNCTION");
    if (typeName == QLatin1String("KR5_KEY_FUNCTION_GROUP"))
        return QStringLiteral("KEYFUNCTIONGROUP");
    return QString();
}

} // namespace

bool GetXMLStaticValue(const TXMLClassDef* xmlClass, const QString& name, QString& text)
{
    if (!xmlClass)
        return false;
    const QString upper = name.toUpper();
    for (const auto& [id, group] : xmlClass->Groups) {
        if (!(group->Options & TXMLPropGroup::xpgNotStreamed))
            continue;
        for (const auto& def : group->Props) {
            if (def->Name.compare(upper, Qt::CaseInsensitive) != 0)
                continue;
            text = def->PropertyManager ? def->PropertyManager->GetPropertyText(QStringLiteral("Value"), nullptr, QString())
                                        : QString();
            return true;
        }
    }
    return false;
}

QString THWKFTreeSource::GetLabel(const QString& fullName)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? db->Translate(fullName) : fullName;
}

std::vector<TKFMember> THWKFTreeSource::ListDefineMembers(const QString& defineName)
{
    std::vector<TKFMember> members;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return members;
    TObjectsList list;
    db->ListDefines(defineName, &list);
    for (const TListObject& entry : list) {
        auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>());
        if (!define)
            continue;
        const QString full = define->GetName();
        const qsizetype dot = full.indexOf(QLatin1Char('.'));
        members.emplace_back(db->GetConstByName(full).Value, dot < 0 ? full : full.mid(dot + 1));
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const TKFMember& a, const TKFMember& b) { return a.first < b.first; });
    return members;
}

std::vector<TKFMember> THWKFTreeSource::ResolveMembers(const QString& text, const QStringList& defines)
{
    std::vector<TKFMember> members;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    for (const QString& item : text.split(QLatin1Char(','))) {
        QString name = item.trimmed();
        while (name.startsWith(QLatin1Char('$')))
            name.remove(0, 1);
        if (name.isEmpty())
            continue;
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const bool accepted = dot > 0 && defines.contains(name.left(dot), Qt::CaseInsensitive);
        if (!accepted && !defines.isEmpty())
            name.prepend(defines.first() + QLatin1Char('.'));
        const qint32 value = db && db->HasDefine(name) ? db->GetConstByName(name).Value : KFNotResolved;
        members.emplace_back(value, name);
    }
    return members;
}

const TXMLClassDef* THWKFTreeSource::FindClass(const QString& typeName, qint32 value, qint32& kind)
{
    kind = 0;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    TQuorClassBroker* broker = GetQuorClassBroker();
    auto* type = broker ? dynamic_cast<IQuorItemIDDef*>(broker->GetDataTypeDef(typeName)) : nullptr;
    const QString define = DefineOfType(typeName);
    if (!db || !type || !type->GetSchema() || define.isEmpty())
        return nullptr;
    IQuorXMLDefinitionProvider* provider = db->AsXMLDefinitionProvider();
    TGlobalDefBuffer* classes = provider ? provider->GetXMLClassCache() : nullptr;
    if (!classes)
        return nullptr;
    const auto it = classes->find(db->GetDefineName(define, value).toUpper());
    if (it == classes->end())
        return nullptr;
    kind = qint32(type->GetSchema()->SchemaKey);
    return &it->second;
}

bool THWKFTreeSource::GetStaticValue(const TXMLClassDef* xmlClass, const QString& name, QString& text)
{
    return GetXMLStaticValue(xmlClass, name, text);
}

} // namespace Keyfunctions_ns

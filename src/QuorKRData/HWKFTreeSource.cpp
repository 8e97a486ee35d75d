/*
 * Supplies the key function tree with names, values and class definitions from the hardware info
 * database. Members come either from a whole define, sorted by value, or from a comma-separated
 * text that the parser resolves. FindClass turns a type and value into an XML class definition,
 * whose fixed texts GetStaticValue then reads. Without a database the lookups give empty or null
 * results, and labels stay untranslated.
 */
#include "HWKFTreeSource.h"

#include "HWDefine.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"
#include "StringParser.h"

#include "GlobalDefBuffer.h"
#include "IQuorItemIDDef.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "XMLClassDef.h"

#include <algorithm>

// ResolveMembers passes the parser's value on unchanged, so callers can test for KFNotResolved
// only while the two constants are equal.
static_assert(Keyfunctions_ns::KFNotResolved == Hwinfo_ns::HWNotSet, "an unresolved name keeps the parser's value");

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
    // An empty name means the type has no define here, and FindClass gives up on it.
    return QString();
}

} // namespace

bool GetXMLStaticValue(const TXMLClassDef* xmlClass, const QString& name, QString& text)
{
    if (!xmlClass)
        return false;
    const QString upper = name.toUpper();
    for (const auto& [id, group] : xmlClass->Groups) {
        // Static values sit in the groups that are not streamed; a property of the same name in
        // another group is passed over.
        if (!(group->Options & TXMLPropGroup::xpgNotStreamed))
            continue;
        for (const auto& def : group->Props) {
            if (def->Name.compare(upper, Qt::CaseInsensitive) != 0)
                continue;
            // A property without a manager still counts as found, with an empty text. When nothing
            // matches, the result is false and text keeps what the caller put in.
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
    // Without a database the full name itself serves as the label.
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
        // The value is looked up by the full name, while the member keeps only the part after the
        // first dot: "KEYFUNCTION.START" is listed as "START". A name without a dot is kept whole.
        members.emplace_back(db->GetConstByName(full).Value, dot < 0 ? full : full.mid(dot + 1));
    }
    // The sort is stable, so names that share a value stay in the database's order.
    std::stable_sort(members.begin(), members.end(),
                     [](const TKFMember& a, const TKFMember& b) { return a.first < b.first; });
    return members;
}

std::vector<TKFMember> THWKFTreeSource::ResolveMembers(const QString& text, const QStringList& defines)
{
    std::vector<TKFMember> members;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    // Without a database or an active data set the lookup object is null, but the text is still
    // parsed.
    Hwinfo_ns::IHWInfoRoot* dataSet = db ? db->GetActiveDataSet() : nullptr;
    // The names are looked up as the database's defines: the data set is the lookup's object.
    auto* object = dataSet ? dynamic_cast<IQuorClass*>(dataSet->AsHWInfo()) : nullptr;
    // A name keeps its own define only when that is one of the defines asked for.
    const auto accepted = [&defines](const QString& define) { return defines.contains(define, Qt::CaseInsensitive); };
    TObjectsList list;
    Hwinfo_ns::TStringParser::FillList(text, list, object, QLatin1Char(','),
                                       defines.isEmpty() ? QString() : defines.first(), false, {}, {}, accepted);
    members.reserve(size_t(list.Size()));
    // The members keep the order of the parsed list and are not sorted by value, unlike those of
    // ListDefineMembers.
    for (const TListObject& entry : list)
        members.emplace_back(entry.GetValue(), entry.Caption()); // not resolved: KFNotResolved
    return members;
}

const TXMLClassDef* THWKFTreeSource::FindClass(const QString& typeName, qint32 value, qint32& kind)
{
    // Cleared first, so that every return of null below also leaves kind at 0.
    kind = 0;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    TQuorClassBroker* broker = GetQuorClassBroker();
    auto* type = broker ? dynamic_cast<IQuorItemIDDef*>(broker->GetDataTypeDef(typeName)) : nullptr;
    const QString define = DefineOfType(typeName);
    // All of these are needed: the define names the value, and the type's schema supplies kind at
    // the end.
    if (!db || !type || !type->GetSchema() || define.isEmpty())
        return nullptr;
    IQuorXMLDefinitionProvider* provider = db->AsXMLDefinitionProvider();
    TGlobalDefBuffer* classes = provider ? provider->GetXMLClassCache() : nullptr;
    if (!classes)
        return nullptr;
    // The class is found by the name the define has for the value, in upper case, so the cache's
    // keys must be in upper case to match.
    const auto it = classes->find(db->GetDefineName(define, value).toUpper());
    if (it == classes->end())
        return nullptr;
    kind = qint32(type->GetSchema()->SchemaKey);
    // Points into the database's class cache, which keeps ownership; the caller must not delete it
    // or hold it beyond the life of that entry.
    return &it->second;
}

bool THWKFTreeSource::GetStaticValue(const TXMLClassDef* xmlClass, const QString& name, QString& text)
{
    return GetXMLStaticValue(xmlClass, name, text);
}

} // namespace Keyfunctions_ns

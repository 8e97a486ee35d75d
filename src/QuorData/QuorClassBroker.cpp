#include "QuorClassBroker.h"

#include "QuorData.h"


#include <QStringView>
#include <QVarLengthArray>

#include <memory>

namespace Bo_ns {

namespace {

std::unique_ptr<TQuorClassBroker> &brokerInstance()
{
    static std::unique_ptr<TQuorClassBroker> broker;
    return broker;
}

[[noreturn]] void raise(const QString &text)
{
    throw EQuorClassBroker(text);
}

} // namespace

namespace internal {

bool BrokerExists()
{
    return brokerInstance() != nullptr;
}

void CreateBroker()
{
    if (!brokerInstance())
        brokerInstance() = std::make_unique<TQuorClassBroker>();
}

void DestroyBroker()
{
    brokerInstance().reset();
}

} // namespace internal

TQuorClassBrokerImpl::~TQuorClassBrokerImpl()
{
    for (auto &[name, definition] : dataTypeDefs)
        delete definition;
}

void TQuorClassBroker::RegisterClass(const TQuorClassID *classID, TQuorCreateFunc create, const char *className,
                                     TQuorTypeDefFunc typeDef)
{
    const QString name = QString::fromLatin1(className ? className : "");
    if (classID && m_impl.classes.count(classID))
        raise(QStringLiteral("\n\nQuorClass '%1' (or class with same GUID) is already registered!\n\n").arg(name));
    if (!classID || *classID == EmptyClassID)
        raise(QStringLiteral("\n\nQuorClass '%1' is registered with EMPTY-classID!\n\n").arg(name));
    if (!create)
        raise(QStringLiteral("\n\nQuorClass '%1' provides no Create() function!\n\n").arg(name));
    const auto it = m_impl.classes.try_emplace(classID, TQuorClassRegister{create, typeDef, className}).first;
    m_impl.classIndex.insert_or_assign(FlatHashTaggedKey(it->first->data1), &it->second);
}

void TQuorClassBroker::UnregisterClass(const TQuorClassID *classID)
{
    const auto it = classID ? m_impl.classes.find(classID) : m_impl.classes.end();
    if (it == m_impl.classes.end())
        return;
    m_impl.classIndex.erase(FlatHashTaggedKey(it->first->data1));
    m_impl.classes.erase(it);
}

const TQuorClassRegister *TQuorClassBroker::FindClass(const TQuorClassID *classID) const
{
    if (!classID)
        return nullptr;
    const TQuorClassRegister *const *known = m_impl.classIndex.find(FlatHashTaggedKey(classID->data1));
    return known ? *known : nullptr;
}

bool TQuorClassBroker::IsRegistered(const TQuorClassID *classID) const
{
    return classID && m_impl.classes.count(classID) > 0;
}

const char *TQuorClassBroker::GetClassName(const TQuorClassID *classID) const
{
    if (!classID)
        return nullptr;
    const auto it = m_impl.classes.find(classID);
    return it == m_impl.classes.end() ? nullptr : it->second.className;
}

IQuorClass *TQuorClassBroker::CreateObject(const TQuorClassID *classID, IBlockObject *parent, TQuorClassInfo *&info,
                                           bool share)
{
    const TQuorClassRegister *entry = FindClass(classID);
    if (!entry)
        raise(QStringLiteral("\n\nQuorClass type '%1' was never registered!\n\n").arg(ClassIDText(classID)));
    if (info && share)
        info->SetFlags(TQuorClassInfo::cifShared, true);
    return entry->create(parent, info);
}

bool TQuorClassBroker::DefineClassInfo(TBaseQuorDataTypeDef *definition, quintptr reserved,
                                       const IQuorPropertySource *source, TQuorClassInfo *info)
{
    const TQuorClassID *classID = definition ? definition->GetClassID() : nullptr;
    const TQuorClassRegister *entry = FindClass(classID);
    if (!entry)
        raise(QStringLiteral("\n\nQuorClass type '%1' was never registered!\n\n").arg(ClassIDText(classID)));
    if (!entry->typeDef)
        return true;
    return entry->typeDef(definition, reserved, source, info);
}

bool TQuorClassBroker::RegisterDataTypeDef(const QString &typeName, TBaseQuorDataTypeDef *definition)
{
    if (!definition)
        return false;
    const QString name = typeName.toUpper();
    if (!m_impl.dataTypeDefs.emplace(name, definition).second)
        return false;
    m_impl.dataTypeIndex.emplace(name, definition);
    return true;
}

TBaseQuorDataTypeDef *TQuorClassBroker::GetDataTypeDef(const QString &typeName) const
{
    // Most names are definitions themselves, in plain letters, asked for every property declared
    // with one: upper-cased in place rather than into a new text, and found without the record of
    // aliases followed. A name with other letters takes the text's own upper case, which may
    // differ in length, and is looked up by the first turn of the aliases' loop.
    QVarLengthArray<char16_t, 64> plain(typeName.size());
    bool ascii = true;
    for (qsizetype i = 0; i < typeName.size() && ascii; ++i) {
        const char16_t c = typeName[i].unicode();
        ascii = c < 0x80;
        plain[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    if (ascii) {
        const auto def = m_impl.dataTypeIndex.find(QStringView(plain.data(), plain.size()));
        if (def != m_impl.dataTypeIndex.end())
            return def->second;
    }
    QString name = typeName.toUpper();
    // Each alias is followed at most once, so a cycle of aliases ends the search.
    std::set<QString> visited;
    while (visited.insert(name).second) {
        const auto def = m_impl.dataTypeIndex.find(name);
        if (def != m_impl.dataTypeIndex.end())
            return def->second;
        const auto alias = m_impl.typeAliases.find(name);
        if (alias == m_impl.typeAliases.end())
            return nullptr;
        name = alias->second;
    }
    return nullptr;
}

void TQuorClassBroker::RegisterTypeAlias(const QString &typeName, const QString &targetName)
{
    m_impl.typeAliases[typeName.toUpper()] = targetName.toUpper();
}

TQuorClassBroker *GetQuorClassBroker()
{
    // Asked for every property and object made: a broker that is there is answered at once.
    if (TQuorClassBroker *broker = brokerInstance().get())
        return broker;
    InitQuorData();
    // InitQuorData returns early while the data core is initialised; a broker
    // destroyed by a failed start is created anew here.
    internal::CreateBroker();
    return brokerInstance().get();
}

} // namespace Bo_ns

#include "XMLPropDef.h"

#include "CachedCast.h"
#include "DataCoreRevision.h"
#include "IQuorPropertyManager.h"
#include "QuorClassBroker.h"
#include "QuorPropertyManager.h"
#include "QuorVarStringDef.h"
#include "ttyp.h"

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace Bo_ns {

namespace {
std::atomic<int> g_propDefs{0};
}

TXMLPropDef::TXMLPropDef()
{
    ++g_propDefs;
}

TXMLPropDef::TXMLPropDef(IQuorPropertyManager* source, quint32 uniqueID) : TXMLPropDef()
{
    PropertyManager = source;
    UniqueID = uniqueID;
    if (!source)
        return;
    const auto text = [source](const char* name) {
        return source->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    };
    Name = text("Name").toUpper();
    Condition = text("Condition").toUpper();
    Storage = text("Storage").toUpper();
    AfterInit = text("AfterInit");
    BeforeChange = text("BeforeChange");
    AfterChange = text("AfterChange");
    if (TQuorClassBroker* broker = GetQuorClassBroker())
        DataType = broker->GetDataTypeDef(text("DataType"));
    Flags = quint16(source->GetPropUInt32(QStringLiteral("Flags")));
    Index = quint16(source->GetPropUInt32(QStringLiteral("Index")));
    if (!Storage.isEmpty()) {
        Offset = source->GetPropUInt32(QStringLiteral("Offset"));
        Size = source->GetPropUInt32(QStringLiteral("Size"));
    }
}

// A resolved type and what it was resolved from.
struct TXMLPropDef::TKeptType
{
    ttyp type;
    TBaseQuorDataTypeDef* dataType = nullptr;
    IQuorPropertyManager* manager = nullptr;
    bool serverRevision = false;
    QString value;
    // The manager and its parents, nearest first, with their list versions: the names the type
    // would be looked up by were found in none of them.
    std::vector<std::pair<const IQuorPropertyManager*, quint64>> chain;

    // The managers from the definition's up, with their versions; none when one of them is no
    // property manager of this core (its list of properties cannot be watched).
    static std::optional<decltype(chain)> ChainOf(IQuorPropertyManager* manager)
    {
        decltype(chain) managers;
        for (IQuorPropertyManager* m = manager; m; m = m->GetParentManager()) {
            const auto* own = CachedCast<TQuorPropertyManager>(m);
            if (!own)
                return std::nullopt;
            managers.emplace_back(m, own->GetListVersion());
        }
        return managers;
    }

    bool ChainUnchanged() const
    {
        std::size_t i = 0;
        for (IQuorPropertyManager* m = manager; m; m = m->GetParentManager(), ++i) {
            if (i == chain.size() || chain[i].first != m)
                return false;
            const auto* own = CachedCast<TQuorPropertyManager>(m);
            if (!own || own->GetListVersion() != chain[i].second)
                return false;
        }
        return i == chain.size();
    }
};

namespace {

const QString& ValueName()
{
    static const QString name = QStringLiteral("Value");
    return name;
}

} // namespace

ttyp TXMLPropDef::MakeType(IBlockObject* owner) const
{
    if (const TKeptType* kept = m_keptType.get()) {
        // The value text is read each time: a change of a value leaves the list versions as they are.
        if (kept->dataType == DataType && kept->manager == PropertyManager &&
            kept->serverRevision == IsServerRevision() && kept->ChainUnchanged() &&
            TQuorVarStringDef::IsDefinerOf(DataType) &&
            PropertyManager->GetPropertyText(ValueName(), nullptr, QString()) == kept->value)
            return ttyp(kept->type);
    }
    m_keptType.reset();
    ttyp type(DataType, owner, PropertyManager);
    if (type.IsObjectType() && type.ClassInfo && ttyp::FollowsFromValueText(DataType, PropertyManager)) {
        if (auto chain = TKeptType::ChainOf(PropertyManager)) {
            m_keptType.reset(new TKeptType{ttyp(type), DataType, PropertyManager, IsServerRevision(),
                                           PropertyManager->GetPropertyText(ValueName(), nullptr, QString()),
                                           std::move(*chain)});
        }
    }
    return type;
}

TXMLPropDef::~TXMLPropDef()
{
    --g_propDefs;
}

int TXMLPropDef::InstanceCount()
{
    return g_propDefs.load();
}

} // namespace Bo_ns

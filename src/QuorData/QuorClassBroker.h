#pragma once
// The process's class registry: creation functions by class ID, and data type
// definitions by type name with aliases. Used on the main thread; takes no lock.
#include "BaseQuorDataTypeDef.h"
#include "FlatHashMap.h"
#include "QuorClass.h"

#include "Exception.h"
#include "TQuorSyncObject.h"
#include "TBAutoLock.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <QHashFunctions>
#include <QStringView>

namespace Bo_ns {

class IBlockObject;
class IQuorPropertySource;

using TQuorCreateFunc = IQuorClass *(*)(IBlockObject *parent, TQuorClassInfo *&info);
// reserved: the owning IBlockObject of the property being described (0 when
// none), as property type descriptors pass it.
using TQuorTypeDefFunc = bool (*)(TBaseQuorDataTypeDef *definition, quintptr reserved,
                                  const IQuorPropertySource *source, TQuorClassInfo *info);

struct TQuorClassRegister
{
    TQuorCreateFunc create = nullptr;
    TQuorTypeDefFunc typeDef = nullptr;
    const char *className = nullptr;
};

class TQuorClassBrokerImpl
{
public:
    ~TQuorClassBrokerImpl();

    std::set<IQuorClass *> classObjects;
    std::map<const TQuorClassID *, TQuorClassRegister, TPred_OrderByGUID> classes;
    // Each class by the first field of its ID (FlatHashTaggedKey), which is all the ordered map
    // tells IDs apart by, for the look-up of every object made. Kept with the map by RegisterClass
    // and UnregisterClass.
    TFlatHashMap<quint64, const TQuorClassRegister *> classIndex;
    std::map<QString, TBaseQuorDataTypeDef *> dataTypeDefs;
    // The same definitions by the same upper-case names, for the look-up every declared property
    // makes; the ordered map serves the lists by name. RegisterDataTypeDef enters both. Found by
    // a name's text in place too.
    struct TNameHash
    {
        using is_transparent = void;
        std::size_t operator()(QStringView name) const noexcept { return qHash(name); }
    };
    std::unordered_map<QString, TBaseQuorDataTypeDef *, TNameHash, std::equal_to<>> dataTypeIndex;
    std::map<QString, QString> typeAliases;
};

// Raised by the registry for a duplicate, empty or unknown class ID or a class
// without creation function.
class EQuorClassBroker : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

class TQuorClassBroker
{
public:
    TQuorClassBroker() = default;
    TQuorClassBroker(const TQuorClassBroker &) = delete;
    TQuorClassBroker &operator=(const TQuorClassBroker &) = delete;

    void RegisterClass(const TQuorClassID *classID, TQuorCreateFunc create, const char *className,
                       TQuorTypeDefFunc typeDef = nullptr);
    void UnregisterClass(const TQuorClassID *classID);
    bool IsRegistered(const TQuorClassID *classID) const;
    // With share set, the given class info is marked shared so the new object
    // refers to it and never frees it.
    IQuorClass *CreateObject(const TQuorClassID *classID, IBlockObject *parent, TQuorClassInfo *&info,
                             bool share = false);
    bool DefineClassInfo(TBaseQuorDataTypeDef *definition, quintptr reserved, const IQuorPropertySource *source,
                         TQuorClassInfo *info);
    // The registry owns the definition when it enters it; a name taken already keeps its first one.
    bool RegisterDataTypeDef(const QString &typeName, TBaseQuorDataTypeDef *definition);
    TBaseQuorDataTypeDef *GetDataTypeDef(const QString &typeName) const;
    void RegisterTypeAlias(const QString &typeName, const QString &targetName);
    TQuorClassBrokerImpl &GetImpl() { return m_impl; }
    quint32 GetClassObjectCount() const { return quint32(m_impl.classObjects.size()); }

    // The registered name of a class, or null.
    const char *GetClassName(const TQuorClassID *classID) const;

private:
    const TQuorClassRegister *FindClass(const TQuorClassID *classID) const;

    TQuorClassBrokerImpl m_impl;
    Quorutil_ns::TQuorSyncObject m_lock;
};

// The process's broker; creates it (and starts the data core) when none exists.
TQuorClassBroker *GetQuorClassBroker();

} // namespace Bo_ns

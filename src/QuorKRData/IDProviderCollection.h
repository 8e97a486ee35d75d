#pragma once
// Item-ID providers for the values of value types whose choices come from a
// list of the hardware database (menu items, bus types, key functions, ...):
// per key (the type's schema number, or the list's number for types without
// a schema) a vector of provider objects, one per list entry. Stores nothing.
// Main thread only.
#include "KRObject.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Krd_ns {

class TKRObjectVec;

// One entry of a database list.
struct TIDListEntry
{
    quint32 Number = 0;
    QString Text;
    Bo_ns::IQuorClass* Object = nullptr;
};

class IIDProviderCollection
{
public:
    virtual Bo_ns::IItemIDProvider* GetSchemaProvider(quint32 schema) = 0;
    // items: the list's entries, or none to take them from the database.
    virtual void LoadProviders(const QString& listName, const QString& typeName,
                               const std::vector<TIDListEntry>* items) = 0;
    virtual void ReloadProviders() = 0;

protected:
    ~IIDProviderCollection() = default;
};

class TIDProviderCollection : public TKRObject, public IIDProviderCollection
{
public:
    // The database's entries of a named list and the list's number; false when it has no such list.
    using TListReader = std::function<bool(const QString& name, std::vector<TIDListEntry>& entries, quint32& number)>;

    TIDProviderCollection(Bo_ns::IBlockObject* parent, quint32 id);
    ~TIDProviderCollection() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }

    Bo_ns::IItemIDProvider* GetSchemaProvider(quint32) override { return nullptr; }
    void LoadProviders(const QString& listName, const QString& typeName,
                       const std::vector<TIDListEntry>* items) override;
    void ReloadProviders() override;

    // The vector of a key, or none.
    TKRObjectVec* GetVector(quint32 key) const;
    // Where the database lists are read; an empty function restores the
    // hardware database in use as the source.
    static void SetListReader(TListReader reader);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIDProviderCollection"); }

private:
    TKRObjectVec* FindOrCreateVector(quint32 key);

    std::map<quint32, std::unique_ptr<TKRObjectVec>> m_vectors;
};

} // namespace Krd_ns

#pragma once
// Stand-in for the parts of the hardware information database (subsystem 11)
// not built yet: the part definitions and text settings the project objects
// ask for, and the service of component "QuorHWDB" that keeps the process's
// database while it runs.
#include "TQuorAppServiceBase.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IBlockObject;
}

namespace Hwinfo_ns {

struct TResourceValue;

class IHWPartQueries
{
public:
    // The part definition of a part type and mode under a key (kind 4 when defined).
    virtual TResourceValue GetPartDefine(quint32 partType, quint32 mode, const QString& key) = 0;
    // A text setting of the database ("ExcludeSearchProps").
    virtual QString GetTextSetting(const QString& name) = 0;

protected:
    ~IHWPartQueries() = default;
};

namespace detail {
inline IHWPartQueries*& ProcessPartQueriesSlot()
{
    static IHWPartQueries* queries = nullptr;
    return queries;
}
} // namespace detail

// Set while a source of part definitions lives; null otherwise.
inline IHWPartQueries* GetProcessPartQueries()
{
    return detail::ProcessPartQueriesSlot();
}
inline void SetProcessPartQueries(IHWPartQueries* queries)
{
    detail::ProcessPartQueriesSlot() = queries;
}

// What the reference filters ask of the database and the settings: named
// value lists, part definitions by value and the settings' item filter.
class IFilterLists
{
public:
    // The values of the list; empty for an unknown or empty name.
    virtual QList<qint32> GetNamedList(const QString& name) = 0;
    // The part definition with the value: false when there is none.
    virtual bool GetPart(quint32 value, quint32& partType, quint32& itemStatus) = 0;
    // The settings' ItemFilter: bit n lets parts of status n through.
    virtual quint32 GetItemFilter() = 0;
    // "$KeyColorCode.kcYellow" as the control's hardware part resolves it.
    virtual quint32 GetYellowKeyColor(Bo_ns::IBlockObject* control) = 0;

protected:
    ~IFilterLists() = default;
};

namespace detail {
inline IFilterLists*& FilterListsSlot()
{
    static IFilterLists* lists = nullptr;
    return lists;
}
} // namespace detail

inline IFilterLists* GetFilterLists()
{
    return detail::FilterListsSlot();
}
inline void SetFilterLists(IFilterLists* lists)
{
    detail::FilterListsSlot() = lists;
}

class THWInfoDBImpl;

// The hardware-database service as its users see it: the database's sources
// are bits of a set the program switches before the start.
class IQuorServiceHWDB
{
public:
    // Switches source bit `source` (0 to 31) on or off; true when the set changed.
    virtual bool SetSource(uint32_t source, bool on) = 0;
    virtual uint32_t GetSources() const = 0;

protected:
    ~IQuorServiceHWDB() = default;
};

// The service of component "QuorHWDB". Its start makes the process's database
// (unless one exists already, which it then leaves alone) and its stop deletes
// the one it made. Reading the data sets from the sources belongs to the
// database import, which does not exist yet: the database starts empty.
class TQuorServiceHWDB : public Quorapp::TQuorAppServiceBase, public IQuorServiceHWDB
{
public:
    static constexpr uint32_t kTraceError = 0x202;

    TQuorServiceHWDB();
    ~TQuorServiceHWDB() override;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    bool SetSource(uint32_t source, bool on) override;
    uint32_t GetSources() const override { return m_sources; }

private:
    std::unique_ptr<THWInfoDBImpl> m_database;
    uint32_t m_sources = 0;
};

// Creates the service; null, with a log line, when that fails.
Quorapp::IQuorAppService* CreateServiceHWDB(Quorapp::IQuorApp* app);
// Deletes a service made by CreateServiceHWDB; null or another class is left alone (true).
bool DestroyServiceHWDB(Quorapp::IQuorAppService* service);

} // namespace Hwinfo_ns

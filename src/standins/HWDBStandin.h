#pragma once
// Stand-in for the parts of the hardware information database (subsystem 11)
// not built yet: the part definitions and text settings the project objects
// ask for.
#include <QList>
#include <QString>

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

} // namespace Hwinfo_ns

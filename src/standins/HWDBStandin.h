#pragma once
// Stand-in for the parts of the hardware information database (subsystem 11)
// not built yet: the part definitions and text settings the project objects
// ask for.
#include <QString>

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

} // namespace Hwinfo_ns

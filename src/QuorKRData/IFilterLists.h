#pragma once
// What the reference filters ask of the hardware database and the program
// settings; the filters answer without them while none is set.
#include <QList>
#include <QString>

namespace Bo_ns {
class IBlockObject;
}

namespace Hwinfo_ns {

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

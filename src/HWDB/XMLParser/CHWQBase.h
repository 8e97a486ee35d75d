#pragma once
// Base of the query objects that callers hand to the database's list
// operations; the number tells the kinds of query apart.
namespace Hwinfo_ns {

template <int Kind>
class CHWQBase
{
public:
    static constexpr int QueryKind = Kind;
    virtual ~CHWQBase() = default;
};

} // namespace Hwinfo_ns

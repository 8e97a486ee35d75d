#pragma once
// The base of search predicates over block-object vectors: a vector's Search
// answers the first element, in vector order, that the predicate matches.

namespace Bo_ns {

class IBlockObject;

class TBOVSearch
{
public:
    TBOVSearch() = default;
    TBOVSearch(const TBOVSearch&) = default;
    TBOVSearch& operator=(const TBOVSearch&) = default;
    virtual ~TBOVSearch() = default;

    // Whether the element is the one searched for; null elements are never passed.
    virtual bool Match(IBlockObject* element) const = 0;
};

} // namespace Bo_ns

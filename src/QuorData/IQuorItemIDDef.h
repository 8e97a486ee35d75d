#pragma once
// A registered type definition that ties a family of item-ID references to a
// schema and a filter.
#include <cstdint>

namespace Bo_ns {

class TObjectIDSchema;
class TObjectIDFilter;
class TBaseQuorDataTypeDef;

class IQuorItemIDDef
{
public:
    // Flags bit 0: after-change notices of a reference without scope are not
    // passed to the register.
    static constexpr int32_t idfNoUnscopedChangeNotice = 0x01;

    virtual const TObjectIDSchema* GetSchema() const = 0;
    virtual TObjectIDFilter* GetFilter() const = 0;
    virtual int32_t GetFlags() const = 0;
    virtual TBaseQuorDataTypeDef* AsTypeDef() = 0;

protected:
    virtual ~IQuorItemIDDef() = default;
};

} // namespace Bo_ns

#pragma once
// A value object that reports its own changes to the property holding it.
namespace Bo_ns {

class IQuorProperty;
class TQuorPropertyData;

class IQuorPropertyCache
{
public:
    virtual void AttachProperty(IQuorProperty* property) = 0;
    virtual void PropertyChanging(TQuorPropertyData& value) = 0;
    virtual void PropertyChanged(const TQuorPropertyData& value) = 0;

protected:
    virtual ~IQuorPropertyCache() = default;
};

} // namespace Bo_ns

#pragma once
// What every item-ID reference answers, whatever its kind.
#include <cstdint>

namespace Bo_ns {

class IRegisteredValue;
class IQuorClass;
class IQuorItemIDDef;
class IItemIDProvider;
class IItemRegister;
template <typename T> class THexNum;

class IItemIDRefBase
{
public:
    virtual IRegisteredValue* AsRegisteredValue() = 0;
    virtual IQuorClass* AsQuorClass() = 0;
    virtual const IQuorClass* AsQuorClass() const = 0;
    virtual const IRegisteredValue* AsRegisteredValue() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual IQuorItemIDDef* GetDef() const = 0;
    virtual IItemIDProvider* GetScope() const = 0;
    virtual bool SetScope(IItemIDProvider* scope) = 0;
    virtual IItemIDProvider* GetProvider(uint32_t index) = 0;
    virtual IItemRegister* GetRegister() const = 0;
    virtual void Notify(int code) = 0;
    // The reference's number, which its storage reads and writes.
    virtual THexNum<unsigned int>* AsNumber() = 0;

protected:
    virtual ~IItemIDRefBase() = default;
};

} // namespace Bo_ns

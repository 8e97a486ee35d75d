#pragma once
// The notices a value gives around each change of its number: before it (the
// undo step, or the attached property's changing notice) and after it (the
// property's changed notice, the change trace).
namespace Bo_ns {

class TQuorPropertyData;

class IQuorPropertyNotify
{
public:
    virtual void BeforeUpdate(TQuorPropertyData& data) = 0;
    virtual void AfterUpdate(const TQuorPropertyData& data) = 0;

protected:
    ~IQuorPropertyNotify() = default;
};

} // namespace Bo_ns

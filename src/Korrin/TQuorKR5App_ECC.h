#pragma once
// The application's own container: owned by the application as an edit
// object, it reaches the application through the function it was given.
#include "TQuorKR5_ECC_EOOwned.h"

class TQuorKR5App_ECC : public TQuorKR5_ECC_EOOwned
{
public:
    using TAppFunction = IQuorKR5App* (*)(void* argument);

    TQuorKR5App_ECC(Bo_ns::IQuorEditObject* owner, TAppFunction function, void* argument)
        : TQuorKR5_ECC_EOOwned(owner), m_function(function), m_argument(argument)
    {
    }

    IQuorKR5App* GetKR5App() override { return m_function ? m_function(m_argument) : nullptr; }

private:
    TAppFunction m_function;
    void* m_argument;
};

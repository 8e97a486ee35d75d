#pragma once

#include "TBaseSlot.h"

namespace Quor::Signalslot {

// A slot that calls a member of its owner when a signal fires. Released slots disconnect from
// every signal first.
template <class T> class TSlot final : public TBaseSlot
{
public:
    using TMethod = int32_t (T::*)(int32_t, int32_t);

    TSlot(T *owner, TMethod method, const char *name) : TBaseSlot(name), m_owner(owner), m_method(method) {}
    ~TSlot() override { DisconnectAll(); }

    int32_t Invoke(int32_t a, int32_t b) override { return (m_owner->*m_method)(a, b); }
    void Release() override { delete this; }

private:
    T *m_owner;
    TMethod m_method;
};

} // namespace Quor::Signalslot

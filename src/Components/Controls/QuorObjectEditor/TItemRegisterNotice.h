#pragma once
// The record that the application's item-register notice (WM_USER + 50) points to: the register,
// the provider concerned (none for the register as a whole) and the kind of the change. Sender
// and receivers share this one layout, whatever the size of a pointer.
#include <cstdint>

struct TItemRegisterNotice
{
    void *Register = nullptr;
    void *Object = nullptr;
    int32_t Event = 0;
};

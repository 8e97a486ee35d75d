#pragma once
// A message as the application window's own handling sees it; a handler that
// takes the message stores its answer in Result.
#include <QtGlobal>

#include <cstdint>

namespace Quorapp {

struct TMessage
{
    uint32_t Msg = 0;
    quintptr WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

} // namespace Quorapp

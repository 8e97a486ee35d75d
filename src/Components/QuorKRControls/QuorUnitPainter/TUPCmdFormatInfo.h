#pragma once
// One state look of paint commands: the pen and brush colours (ARGB) a state takes.
#include <QtGlobal>

namespace Krd_ns {

struct TUPCmdFormatInfo
{
    quint32 PenColor = 0;
    quint32 BrushColor = 0;
    bool Defined = false;
};

} // namespace Krd_ns

#pragma once
#include <QByteArray>

namespace Quorpaint_ns {

// The description of a device-independent pixel buffer; it owns its data buffer.
struct TDIBINFOS
{
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    QByteArray Data;

    // Frees the buffer and clears the description.
    void Release() { *this = TDIBINFOS(); }
};

} // namespace Quorpaint_ns

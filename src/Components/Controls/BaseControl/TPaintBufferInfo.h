#pragma once
#include "TDIBINFOS.h"

#include <QImage>

namespace Quorpaint_ns {

// One paint layer of a renderer.
struct TPaintBufferInfo
{
    explicit TPaintBufferInfo(int layerId) : LayerId(layerId) {}

    int LayerId;
    // Null until the layer is first drawn and after it must be rebuilt.
    QImage Bitmap;
    // The size the control reported when the layer was built (the image has at least one pixel).
    int Width = 0;
    int Height = 0;
    // The pixels when an outside renderer writes them directly, else null.
    uchar* Pixels = nullptr;
    TDIBINFOS DibInfos;
};

} // namespace Quorpaint_ns

#pragma once
// Pictures stored in the project (image files in block streams) and the background buttons of
// the editors that show them. Main thread only.
#include "Colortools.h"

#include <QImage>

#include <array>
#include <functional>

class QPushButton;
class QWidget;
namespace Bo_ns {
class TBlockStream;
}

namespace Quor_ctrls {

// The image file in the stream, decoded under the image reader's allocation limit; a null image
// (and a trace) when there is no stream or its bytes do not decode. The stream's position is
// left as it is.
QImage DecodeProjectPicture(Bo_ns::TBlockStream* stream);

// The three buttons that put white, grey or black behind a picture, 25 x 25 at the top, at left
// 120, 95 and 70; each glyph a 16 x 16 square framed black and filled in the button's colour.
// A click hands the button's colour (0x00BBGGRR) to the handler.
std::array<QPushButton*, 3> CreateBackgroundButtons(QWidget* parent, int top,
                                                   const std::function<void(Quorpaint_ns::TColor)>& onClick);
// The colour a background button stands for.
Quorpaint_ns::TColor BackgroundButtonColor(const QPushButton* button);

} // namespace Quor_ctrls

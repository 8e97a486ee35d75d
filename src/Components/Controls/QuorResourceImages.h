#pragma once
// The program's named images (bitmaps, icons, cursors), embedded at the resource root.
#include <QImage>
#include <QString>

#include <functional>

namespace Quorpaint_ns {

// The image of that name; a null image, traced, when the program carries none.
QImage QuorResourceImage(const QString &name);

// Where named images come from (tests hand in their own).
using TQuorImageSource = std::function<QImage(const QString &name)>;

} // namespace Quorpaint_ns

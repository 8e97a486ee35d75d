#pragma once
// The program's named pictures, embedded at the resource root under their names
// (":/Bitmap_SplashScreen").
#include <QImage>
#include <QString>

namespace Quor_ctrls {

// The picture of the name; a null image (and a trace) when the program has none of that name.
QImage QuorResourceImage(const QString& name);

} // namespace Quor_ctrls

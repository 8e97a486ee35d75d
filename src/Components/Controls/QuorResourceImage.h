#pragma once
// The program's named pictures, embedded at the resource root under their names
// (":/Bitmap_SplashScreen").
#include <QIcon>
#include <QImage>
#include <QString>

#include <vector>

namespace Quor_ctrls {

// The picture of the name; a null image (and a trace) when the program has none of that name.
QImage QuorResourceImage(const QString& name);

// The image list held by the strip of the name: one image per square of the given size, left to
// right, the strip's bottom-left pixel transparent (an image list's default mask colour). Empty
// when the program has no such picture. Needs the GUI application.
std::vector<QIcon> QuorResourceImageList(const QString& name, int size);

} // namespace Quor_ctrls

#pragma once
// The built-in link symbol that list views show beside linked entries: a 16 by 16 icon of 16
// colours in the Windows icon file format, 318 bytes. Main thread only (it makes pixmaps).
#include <QByteArray>

class QIcon;

// The icon file's bytes.
QByteArray LinkIconData();
// Puts the 16 by 16 link symbol, transparent around the link, into the icon; a null icon is left
// alone. False when the image could not be read.
bool LoadLinkIcon(QIcon* icon);

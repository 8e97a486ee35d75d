#pragma once
// Plain file copy.

#include <QString>

// Copies source to destination. The copy is written beside the destination and
// renamed over it only when complete, so a failed copy never destroys the old
// destination. A destination that may not be written is left alone.
bool FileCopy(const QString &source, const QString &destination);

#pragma once

// Byte-order marks of the text encodings the programs write (log files, text files).

#include <QByteArray>
#include <QStringConverter>

namespace platform {

// EF BB BF for UTF-8, FF FE / FE FF for UTF-16 (UTF-16 without an order: the
// processor's), the four-byte marks of UTF-32, empty for the 8-bit encodings.
QByteArray EncodingPreamble(QStringConverter::Encoding encoding);

} // namespace platform

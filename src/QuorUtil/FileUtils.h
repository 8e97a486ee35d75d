#pragma once
// Text files that begin with their encoding's byte-order mark, copying a stream
// into a file, the directory write test and the version record of program
// files. Failures are logged and answered, never thrown, except where noted.

#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include "TextEncoding.h"

#include <cstdint>

class QIODevice;

using platform::EncodingPreamble;

// Existing file: whether it begins with the encoding's mark (it is not changed).
// Missing file: created with the mark; true. Throws platform::EFCreateError
// when it cannot be created, platform::EFOpenError when an existing file cannot be opened.
bool EnsureTextFile(const QString &path, const QStringConverter::Encoding *encoding);

// Whether the bytes at the stream's position begin with exactly the encoding's
// mark; a stream without a mark matches an encoding without one. Throws
// platform::EArgumentError for a null encoding.
bool HasEncodingPreamble(QIODevice *stream, const QStringConverter::Encoding *encoding);

// Writes count bytes from start into a new file at path (a negative or too
// large count: up to the end; a count of 0: the whole stream). The stream's
// position is restored. Never throws.
void StreamToFile(QIODevice *stream, const QString &path, qint64 start, qint64 count);

// Whether a file can be written in the folder of path (path names a file).
bool CanWriteDirectory(const QString &path);

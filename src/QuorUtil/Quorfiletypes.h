#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

// The kinds of the block files: the 4-byte code each file begins with, the extension and the
// filter text of open and save dialogs. Other subsystems name kinds by these fixed numbers.
enum TQuorFileKind : std::uint32_t {
    fkUKN, fkQPF, fkQP6, fkQD5, fkQD6, fkQR5, fkQR6, fkXP5, fkXD5, fkXR5,
    fkQG5, fkQG6, fkQT5, fkQT6, fkQDP, fkOSP, fkOSN, fkOS32, fkMRou, fkQPX,
    fkQSF, fkQDB, fkHWI, fkQX6, fkKVC, fkMZC, fkEVT, fkQP8, fkQT8, fkQRC8,
    fkQP8A, fkIST, fkQTX, fkKV8, fkMZ8, fkRRI, fkPMX, fkDVB,
};

inline constexpr std::size_t QuorFileKindCount = 38;

extern const std::array<const char16_t *, QuorFileKindCount> QuorFileKindCodes;
extern const std::array<const char16_t *, QuorFileKindCount> QuorFileKindExtensions;
extern const std::array<const char16_t *, QuorFileKindCount> QuorFileKindFilters;

// The kind whose code equals the first four bytes; kind 0 when there are fewer or none matches.
// A zero byte has no weight in the comparison, so a three-letter code followed by a zero matches.
TQuorFileKind FileKindOfStream(QByteArrayView memory);
// The same for the first bytes of a seekable stream, whatever its position (which is kept).
TQuorFileKind FileKindOfStream(QIODevice &stream);
// Reads the whole file and answers its kind. Throws platform::EFOpenError when the file cannot be opened.
TQuorFileKind FileKindOfFile(const QString &fileName);

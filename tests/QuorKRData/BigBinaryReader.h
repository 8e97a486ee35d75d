#pragma once
// An independent reader of big-binary streams, written by hand from the
// format's tables (not from our filter): sections of a 20-byte stream header
// (file kind in 4 bytes padded with zeros, FileVersion, WriteTime,
// LowestSoftwareVersion, LowestFirmwareVersion, each big-endian 32 bits) and a
// root block (16-bit ID, size word: options in bits 24-31, content length in
// bits 0-23), then one CRC-32 (reflected 0xEDB88320, start 0xFFFFFFFF, final
// complement) of every byte before the last four, stored big-endian.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace krtest {

struct TBigBinarySection
{
    QString Kind;
    quint32 FileVersion = 0;
    quint32 WriteTime = 0;
    quint32 LowestSoftwareVersion = 0;
    quint32 LowestFirmwareVersion = 0;
    quint16 RootID = 0;
    quint8 RootOptions = 0;
    QByteArray Content; // uncompressed
};

// One block inside a content whose blocks all carry a size word.
struct TBigBinaryBlock
{
    quint16 ID = 0;
    quint8 Options = 0;
    QByteArray Content; // uncompressed
};

class TBigBinaryReader
{
public:
    static quint32 BE32(const QByteArray& bytes, qsizetype at)
    {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
               quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    }
    static quint16 BE16(const QByteArray& bytes, qsizetype at)
    {
        return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
    }
    static quint32 Crc32(const char* data, qsizetype size)
    {
        quint32 crc = 0xFFFFFFFFu;
        for (qsizetype i = 0; i < size; ++i) {
            crc ^= quint8(data[i]);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        return ~crc;
    }
    // A compressed content: the big-endian uncompressed length, then a zlib stream.
    static std::optional<QByteArray> Inflate(const QByteArray& content)
    {
        if (content.size() < 6 || quint8(content[4]) != 0x78)
            return std::nullopt;
        // qUncompress takes exactly this layout: length first, then the zlib stream.
        QByteArray plain = qUncompress(content);
        if (plain.size() != qsizetype(BE32(content, 0)))
            return std::nullopt;
        return plain;
    }
    // The sections of a stream with a valid CRC; none when anything does not fit.
    static std::optional<std::vector<TBigBinarySection>> Sections(const QByteArray& bytes)
    {
        if (bytes.size() < 4 || Crc32(bytes.constData(), bytes.size() - 4) != BE32(bytes, bytes.size() - 4))
            return std::nullopt;
        const qsizetype end = bytes.size() - 4;
        std::vector<TBigBinarySection> sections;
        qsizetype at = 0;
        while (at < end) {
            if (end - at < 26)
                return std::nullopt;
            TBigBinarySection section;
            section.Kind = QString::fromLatin1(bytes.mid(at, 4).constData(), qstrnlen(bytes.constData() + at, 4));
            section.FileVersion = BE32(bytes, at + 4);
            section.WriteTime = BE32(bytes, at + 8);
            section.LowestSoftwareVersion = BE32(bytes, at + 12);
            section.LowestFirmwareVersion = BE32(bytes, at + 16);
            section.RootID = BE16(bytes, at + 20);
            const quint32 word = BE32(bytes, at + 22);
            section.RootOptions = quint8(word >> 24);
            const qsizetype length = qsizetype(word & 0xFFFFFF);
            at += 26;
            if (end - at < length)
                return std::nullopt;
            section.Content = bytes.mid(at, length);
            at += length;
            if (section.RootOptions & 2) {
                std::optional<QByteArray> plain = Inflate(section.Content);
                if (!plain)
                    return std::nullopt;
                section.Content = *plain;
            }
            sections.push_back(section);
        }
        return sections;
    }
    // The blocks of a content made of size-word blocks only; none when they do not fill it exactly.
    static std::optional<std::vector<TBigBinaryBlock>> Blocks(const QByteArray& content)
    {
        std::vector<TBigBinaryBlock> blocks;
        qsizetype at = 0;
        while (at < content.size()) {
            if (content.size() - at < 6)
                return std::nullopt;
            TBigBinaryBlock block;
            block.ID = BE16(content, at);
            const quint32 word = BE32(content, at + 2);
            block.Options = quint8(word >> 24);
            const qsizetype length = qsizetype(word & 0xFFFFFF);
            at += 6;
            if (content.size() - at < length)
                return std::nullopt;
            block.Content = content.mid(at, length);
            at += length;
            if (block.Options & 2) {
                std::optional<QByteArray> plain = Inflate(block.Content);
                if (!plain)
                    return std::nullopt;
                block.Content = *plain;
            }
            blocks.push_back(block);
        }
        return blocks;
    }
};

} // namespace krtest

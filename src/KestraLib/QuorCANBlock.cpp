#include "QuorCANBlock.h"

#include "KestraLibForm.h"
#include "WireBytes.h"

#include "Windows1252.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Kestralib_ns {

void CANBlockToBytes(const QuorCANBlock &block, uint8_t (&bytes)[kCANBlockSize])
{
    bytes[0] = block.Length;
    bytes[1] = block.Handle;
    qToLittleEndian<uint32_t>(block.Id, bytes + 2);
    std::memcpy(bytes + kCANBlockHeaderSize, block.Data, kCANBlockDataSize);
}

void CANBlockFromBytes(const uint8_t *bytes, size_t count, QuorCANBlock &block)
{
    uint8_t image[kCANBlockSize];
    CANBlockToBytes(block, image);
    std::memcpy(image, bytes, std::min(count, kCANBlockSize));
    block.Length = image[0];
    block.Handle = image[1];
    block.Id = qFromLittleEndian<uint32_t>(image + 2);
    std::memcpy(block.Data, image + kCANBlockHeaderSize, kCANBlockDataSize);
}

bool CANBlock2Variant(const QuorCANBlock &block, QVariant &out)
{
    const size_t count = std::max<size_t>(block.Length, kCANBlockMinDataBytes) + kCANBlockHeaderSize;
    uint8_t image[kCANBlockSize];
    CANBlockToBytes(block, image);
    out = QByteArray(reinterpret_cast<const char *>(image), qsizetype(count));
    return true;
}

bool Variant2CANBlock(QVariant &in, QuorCANBlock &block)
{
    QByteArray bytes;
    if (!TakeVariantBytes(in, bytes))
        return false;
    CANBlockFromBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), block);
    return true;
}

bool IsMessageBlock(const QuorCANBlock &block)
{
    return block.Id == kMessageBlockId || block.Id == kMessageBlockIdAlt;
}

bool IsErrorBlock(const QuorCANBlock &block)
{
    return (block.Id & kBlockClassMask) == kErrorBlockClass;
}

int GetBlockLevel(const QuorCANBlock &block)
{
    if (IsErrorBlock(block))
        return -1;
    if (IsMessageBlock(block))
        return qFromBigEndian<uint16_t>(block.Data);
    return -2;
}

uint32_t GetCANBlockCode(const QuorCANBlock &block)
{
    if (IsErrorBlock(block))
        return qFromBigEndian<uint16_t>(block.Data);
    if (IsMessageBlock(block))
        return qFromBigEndian<uint32_t>(block.Data + 2);
    return 0;
}

QString CodeSeverityText(uint32_t code)
{
    switch (code & 0xE0000000u) {
    case 0x20000000u: return QStringLiteral("Warning");
    case 0x40000000u: return QStringLiteral("Debug");
    case 0x60000000u: return QStringLiteral("Question");
    case 0x80000000u: return QStringLiteral("Information");
    case 0xA0000000u: return QStringLiteral("Error");
    default: return QStringLiteral("Text");
    }
}

namespace {

bool IsFileTransferId(uint32_t id)
{
    return id == 0x98000000u || id == 0x99000000u || id == 0x99000001u;
}

} // namespace

QString CANBlock2String(const QuorCANBlock &block)
{
    const bool handleOnEveryBlock = KestraLibForm() == TKestraLibForm::ConfigurationProgram;
    QString text = QString::asprintf("0x%08X %3d", block.Id, int(block.Length));
    if (block.Handle != 0 && (handleOnEveryBlock || IsFileTransferId(block.Id)))
        text += QString::asprintf(" H%d", int(block.Handle));
    text += QLatin1Char(' ');
    const int columns = std::min<int>(block.Length, int(kCANBlockMinDataBytes));
    for (int i = 0; i < int(kCANBlockMinDataBytes); ++i)
        text += i < columns ? QString::asprintf("%02X ", block.Data[i]) : QStringLiteral("   ");
    text += QLatin1Char('{');
    for (int i = 0; i < block.Length; ++i) {
        const uint8_t c = block.Data[i];
        text += c < 32 ? QLatin1Char('.') : c > 127 ? QLatin1Char('*') : QLatin1Char(char(c));
    }
    text += QLatin1Char('}');
    return text;
}

QString CANBlock2MsgString(const QuorCANBlock &block)
{
    // The text runs from data byte 6 to its first zero byte. The record's last
    // byte and, below length 255, the data byte after length + 1 count as that
    // zero, so the text always ends inside the record (at most 249 characters).
    constexpr size_t textStart = 6;
    size_t end = kCANBlockDataSize - 1;
    if (block.Length < 255 && size_t(block.Length) + 1 >= textStart)
        end = std::min<size_t>(end, size_t(block.Length) + 1);
    size_t stop = textStart;
    while (stop < end && block.Data[stop] != 0)
        ++stop;
    const QString message = platform::Windows1252::toUnicode(
        QByteArrayView(reinterpret_cast<const char *>(block.Data + textStart), qsizetype(stop - textStart)));
    const uint32_t code = GetCANBlockCode(block);
    QString text = QString::asprintf("Level: %d, Code: 0x%08X, ", GetBlockLevel(block), code) +
                   CodeSeverityText(code) + QStringLiteral(": ") + message;
    qsizetype size = text.size();
    while (size > 0 && text.at(size - 1).unicode() <= 0x20)
        --size;
    text.truncate(size);
    return text;
}

} // namespace Kestralib_ns

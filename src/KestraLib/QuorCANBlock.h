#pragma once
// One block of the devices' CAN-style protocol, as both device protocol
// generations are handled inside the programs, with its automation byte-array
// form and its log texts.

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>

namespace Kestralib_ns {

inline constexpr size_t kCANBlockSize = 262;
inline constexpr size_t kCANBlockHeaderSize = 6;
inline constexpr size_t kCANBlockDataSize = 256;
// At least this many data bytes travel in the byte-array form.
inline constexpr size_t kCANBlockMinDataBytes = 8;

inline constexpr uint32_t kMessageBlockId = 0xFE000002;
inline constexpr uint32_t kMessageBlockIdAlt = 0x9A000002;
inline constexpr uint32_t kErrorBlockClass = 0x0F100000;
inline constexpr uint32_t kBlockClassMask = 0xFFFF0000;

// Length, transfer handle, id (host order), data. Its byte form (kCANBlockSize
// bytes, CANBlockToBytes) has no padding; in memory the id is aligned, so
// references to it are safe. Only the first Length data bytes are valid;
// Length counts at most 255.
struct QuorCANBlock
{
    uint8_t Length = 0;
    uint8_t Handle = 0;
    uint32_t Id = 0;
    uint8_t Data[kCANBlockDataSize] = {};
};

struct TQuorCANBlock : QuorCANBlock
{
};

// The record's 262 bytes in their layout (id little-endian), and the record
// made of the first `count` bytes of such an image laid over `block`.
void CANBlockToBytes(const QuorCANBlock &block, uint8_t (&bytes)[kCANBlockSize]);
void CANBlockFromBytes(const uint8_t *bytes, size_t count, QuorCANBlock &block);

// Byte array of max(Length, 8) + 6 bytes: the first bytes of the record.
bool CANBlock2Variant(const QuorCANBlock &block, QVariant &out);
// Lays at most 262 bytes of the array over the record and clears the VARIANT.
bool Variant2CANBlock(QVariant &in, QuorCANBlock &block);

// -1 for an error block, the big-endian level in data bytes 0-1 for a message
// block, -2 for every other block.
int GetBlockLevel(const QuorCANBlock &block);
// The error code of an error block, the message code of a message block, else 0.
uint32_t GetCANBlockCode(const QuorCANBlock &block);
bool IsMessageBlock(const QuorCANBlock &block);
bool IsErrorBlock(const QuorCANBlock &block);
// Severity word of a message code by its top three bits.
QString CodeSeverityText(uint32_t code);

// "0x%08X %3d[ H%d] " with up to 8 hex columns and the data as characters in
// braces. The handle shows on file-transfer blocks only, in the configuration
// program's form on every block with a handle.
QString CANBlock2String(const QuorCANBlock &block);
// "Level: %d, Code: 0x%08X, %s: <text>" of a message block.
QString CANBlock2MsgString(const QuorCANBlock &block);

} // namespace Kestralib_ns

#pragma once
// Control bytes and checksum of the serial device line.
#include <cstdint>

namespace SerialFraming {

inline constexpr std::uint8_t kStart = 0x02;
inline constexpr std::uint8_t kEnd = 0x08;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x05;
inline constexpr std::uint8_t kEscape = 0x0A;
inline constexpr std::uint8_t kEscapeOffset = 0x20; // bytes below it go escaped, raised by it
inline constexpr int kBaudRate = 38400;
inline constexpr int kReceiptWaitMs = 200;
inline constexpr int kPollMs = 5;
inline constexpr int kReadChunk = 524;

// The running checksum after one more (unescaped) frame byte.
inline std::uint8_t AddToChecksum(std::uint8_t checksum, std::uint8_t byte)
{
    return std::uint8_t(((unsigned(checksum) + (byte ^ 0xAAu)) & 0xFFu) * 2u);
}

} // namespace SerialFraming

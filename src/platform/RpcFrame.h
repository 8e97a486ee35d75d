#pragma once

#include "RpcValue.h"

#include <QByteArray>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace platform {

// One message of the local RPC layer. On the wire (all numbers little-endian):
//   header  u32 body length, u8 kind, u32 call id
//   Create  16-byte class id (RFC 4122 order)
//   Release u32 object id
//   Call    u32 object id, i32 dispatch id, u16 count, tagged arguments
//   Reply   i32 HRESULT, u16 count, tagged outputs
//   Control u32 code, u16 count, tagged arguments
// A tagged value is a u8 tag then: I1 one byte; I4 and UI4 four bytes; a text (Str, VarStr) a u32
// count of UTF-16 units and the units; VarBytes a u32 length and the bytes; VarEmpty nothing.
// A reply carries the call id of its request.
class RpcFrame
{
public:
    enum class Kind : std::uint8_t { Create = 1, Release = 2, Call = 3, Reply = 4, Control = 5 };

    static constexpr int kHeaderSize = 9;
    // Larger bodies are refused: a peer may not make us allocate without bound.
    static constexpr std::uint32_t kMaxBody = 16u * 1024u * 1024u;
    static constexpr int kMaxValues = 1024;
    // The control code that the serving end answers itself: the arguments are the object (UI4)
    // and one or more names (Str), the outputs the ids (I4) of IRpcObject::GetIDsOfNames.
    static constexpr std::uint32_t kControlGetIDsOfNames = 0xFFFF0001u;

    Kind kind = Kind::Reply;
    std::uint32_t callId = 0;
    QUuid classId;           // Create
    std::uint32_t object = 0; // Release, Call
    std::int32_t dispId = 0;  // Call
    std::uint32_t code = 0;   // Control
    std::int32_t hr = 0;      // Reply
    RpcArgs values;           // arguments of Call and Control, outputs of Reply

    QByteArray encode() const;

    struct Header
    {
        std::uint32_t bodyLength;
        Kind kind;
        std::uint32_t callId;
    };
    // A header with an unknown kind or an oversized body answers nothing.
    static std::optional<Header> decodeHeader(const char *bytes);
    // Answers nothing for a body that does not match its kind exactly (short, long, bad tag).
    static std::optional<RpcFrame> decodeBody(const Header &header, const QByteArray &body);
};

} // namespace platform

/*
 * Turns RPC messages into bytes and back. Encoding builds the body for the frame's kind, then puts
 * the header with the body's length in front. Decoding takes two steps, because a receiver must
 * know the length before it can read the body: decodeHeader vets the fixed part, then decodeBody
 * walks the rest with a Reader. The put functions and the Reader mirror each other, so a change of
 * layout must be made in both.
 */
#include "RpcFrame.h"

#include <QtEndian>

namespace platform {

namespace {

void putU8(QByteArray &out, std::uint8_t v)
{
    out.append(static_cast<char>(v));
}

void putU16(QByteArray &out, std::uint16_t v)
{
    char b[2];
    qToLittleEndian<std::uint16_t>(v, b);
    out.append(b, 2);
}

void putU32(QByteArray &out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian<std::uint32_t>(v, b);
    out.append(b, 4);
}

// The count is in UTF-16 units, not bytes: "Hi" gives 02 00 00 00 48 00 69 00, and a surrogate
// pair counts as two.
void putText(QByteArray &out, const QString &text)
{
    putU32(out, static_cast<std::uint32_t>(text.size()));
    for (QChar c : text)
        putU16(out, c.unicode());
}

void putValue(QByteArray &out, const RpcValue &v)
{
    putU8(out, static_cast<std::uint8_t>(v.tag()));
    switch (v.tag()) {
    case RpcValue::Tag::I1:
        putU8(out, static_cast<std::uint8_t>(v.toUInt()));
        break;
    case RpcValue::Tag::I4:
    case RpcValue::Tag::UI4:
        putU32(out, v.toUInt());
        break;
    case RpcValue::Tag::Str:
    case RpcValue::Tag::VarStr:
        putText(out, v.text());
        break;
    case RpcValue::Tag::VarBytes:
        putU32(out, static_cast<std::uint32_t>(v.byteArray().size()));
        out.append(v.byteArray());
        break;
    case RpcValue::Tag::VarEmpty:
        break;
    }
}

// Reads a body front to back; any read past the end makes the whole body invalid.
class Reader
{
public:
    explicit Reader(const QByteArray &b) : m_b(b) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_b.size(); }

    // After one failure m_ok stays false and later calls return null too, so callers may chain
    // reads and test ok() once. The check subtracts because m_pos + n could overflow. A length of
    // zero succeeds with a non-null pointer, even at the end, so empty texts and byte arrays pass.
    const char *take(qsizetype n)
    {
        if (!m_ok || n < 0 || m_b.size() - m_pos < n) {
            m_ok = false;
            return nullptr;
        }
        const char *p = m_b.constData() + m_pos;
        m_pos += n;
        return p;
    }
    std::uint8_t u8()
    {
        const char *p = take(1);
        return p ? static_cast<std::uint8_t>(*p) : 0;
    }
    std::uint16_t u16()
    {
        const char *p = take(2);
        return p ? qFromLittleEndian<std::uint16_t>(p) : 0;
    }
    std::uint32_t u32()
    {
        const char *p = take(4);
        return p ? qFromLittleEndian<std::uint32_t>(p) : 0;
    }
    QString text()
    {
        const std::uint32_t n = u32();
        // Tested before doubling, so that n * 2 stays within kMaxBody and fits a 32-bit qsizetype
        // as well.
        if (n > RpcFrame::kMaxBody / 2) {
            m_ok = false;
            return {};
        }
        const char *p = take(qsizetype(n) * 2);
        if (!p)
            return {};
        // Allocated only after take() found all the units present, so a false count in a short
        // body costs no memory.
        QString s(qsizetype(n), Qt::Uninitialized);
        for (std::uint32_t i = 0; i < n; ++i)
            s[qsizetype(i)] = QChar(qFromLittleEndian<std::uint16_t>(p + 2 * i));
        return s;
    }
    RpcValue value()
    {
        switch (static_cast<RpcValue::Tag>(u8())) {
        case RpcValue::Tag::I1:
            return RpcValue::i1(static_cast<std::int8_t>(u8()));
        case RpcValue::Tag::I4:
            return RpcValue::i4(static_cast<std::int32_t>(u32()));
        case RpcValue::Tag::UI4:
            return RpcValue::ui4(u32());
        case RpcValue::Tag::Str:
            return RpcValue::str(text());
        case RpcValue::Tag::VarStr:
            return RpcValue::varStr(text());
        case RpcValue::Tag::VarEmpty:
            return RpcValue::empty();
        case RpcValue::Tag::VarBytes: {
            const std::uint32_t n = u32();
            const char *p = n <= RpcFrame::kMaxBody ? take(qsizetype(n)) : nullptr;
            if (!p) {
                m_ok = false;
                return {};
            }
            return RpcValue::bytes(QByteArray(p, qsizetype(n)));
        }
        }
        // Reached for an unknown tag: its value's length is unknown too, so nothing after it can
        // be read.
        m_ok = false;
        return {};
    }
    RpcArgs values()
    {
        RpcArgs out;
        const std::uint16_t n = u16();
        if (n > RpcFrame::kMaxValues) {
            m_ok = false;
            return out;
        }
        // Stops at the first bad value; otherwise a short body could add up to 1024 default values
        // before it is refused.
        for (std::uint16_t i = 0; i < n && m_ok; ++i)
            out.push_back(value());
        return out;
    }

private:
    // Held by reference: the body must outlive the Reader, and the pointers from take() point into
    // it.
    const QByteArray &m_b;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

void putValues(QByteArray &out, const RpcArgs &values)
{
    putU16(out, static_cast<std::uint16_t>(values.size()));
    for (const RpcValue &v : values)
        putValue(out, v);
}

} // namespace

QByteArray RpcFrame::encode() const
{
    // Built first, since the header needs its size. A Release of object 3 with call id 7 becomes
    // 04 00 00 00, 02, 07 00 00 00, 03 00 00 00.
    QByteArray body;
    switch (kind) {
    case Kind::Create:
        body = classId.toRfc4122();
        break;
    case Kind::Release:
        putU32(body, object);
        break;
    case Kind::Call:
        putU32(body, object);
        putU32(body, static_cast<std::uint32_t>(dispId));
        putValues(body, values);
        break;
    case Kind::Reply:
        putU32(body, static_cast<std::uint32_t>(hr));
        putValues(body, values);
        break;
    case Kind::Control:
        putU32(body, code);
        putValues(body, values);
        break;
    }
    QByteArray out;
    out.reserve(kHeaderSize + body.size());
    putU32(out, static_cast<std::uint32_t>(body.size()));
    putU8(out, static_cast<std::uint8_t>(kind));
    putU32(out, callId);
    out.append(body);
    return out;
}

// The caller must have kHeaderSize bytes at hand, as the pointer carries no length.
std::optional<RpcFrame::Header> RpcFrame::decodeHeader(const char *bytes)
{
    Header h{qFromLittleEndian<std::uint32_t>(bytes), static_cast<Kind>(static_cast<std::uint8_t>(bytes[4])),
             qFromLittleEndian<std::uint32_t>(bytes + 5)};
    // Relies on the kinds being numbered without gaps from Create to Control; a kind added outside
    // that range needs this test widened.
    const auto k = static_cast<std::uint8_t>(h.kind);
    if (k < static_cast<std::uint8_t>(Kind::Create) || k > static_cast<std::uint8_t>(Kind::Control))
        return std::nullopt;
    if (h.bodyLength > kMaxBody)
        return std::nullopt;
    return h;
}

std::optional<RpcFrame> RpcFrame::decodeBody(const Header &header, const QByteArray &body)
{
    RpcFrame f;
    f.kind = header.kind;
    f.callId = header.callId;
    Reader r(body);
    switch (header.kind) {
    case Kind::Create:
        if (const char *p = r.take(16))
            f.classId = QUuid::fromRfc4122(QByteArrayView(p, 16));
        break;
    case Kind::Release:
        f.object = r.u32();
        break;
    case Kind::Call:
        f.object = r.u32();
        f.dispId = static_cast<std::int32_t>(r.u32());
        f.values = r.values();
        break;
    case Kind::Reply:
        f.hr = static_cast<std::int32_t>(r.u32());
        f.values = r.values();
        break;
    case Kind::Control:
        f.code = r.u32();
        f.values = r.values();
        break;
    }
    // Fields read before a failure are dropped with the frame. Leftover bytes are refused as well:
    // a Release body of 5 bytes yields an id but still answers nothing.
    if (!r.ok() || !r.atEnd())
        return std::nullopt;
    return f;
}

} // namespace platform

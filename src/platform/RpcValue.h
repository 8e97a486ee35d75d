#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace platform {

// One tagged argument or result of a call across the local RPC layer: the automation types the
// interfaces use (signed 8-bit, signed and unsigned 32-bit, text) and the variant forms (empty,
// byte array, text). The tag travels on the wire, so a receiver can check each type.
class RpcValue
{
public:
    enum class Tag : std::uint8_t { I1 = 1, I4 = 2, UI4 = 3, Str = 4, VarEmpty = 5, VarBytes = 6, VarStr = 7 };

    RpcValue() = default; // an empty variant

    static RpcValue i1(std::int8_t v);
    static RpcValue i4(std::int32_t v);
    static RpcValue ui4(std::uint32_t v);
    static RpcValue str(const QString &v);
    static RpcValue empty();
    static RpcValue bytes(const QByteArray &v);
    static RpcValue varStr(const QString &v);

    Tag tag() const { return m_tag; }
    bool isInteger() const { return m_tag == Tag::I1 || m_tag == Tag::I4 || m_tag == Tag::UI4; }
    bool isText() const { return m_tag == Tag::Str || m_tag == Tag::VarStr; }

    // The integer forms; a value of another tag answers 0.
    std::int32_t toInt() const { return isInteger() ? static_cast<std::int32_t>(m_int) : 0; }
    std::uint32_t toUInt() const { return isInteger() ? m_int : 0; }
    const QString &text() const { return m_text; }
    const QByteArray &byteArray() const { return m_bytes; }

    // The variant forms as a QVariant: invalid for empty, QByteArray for bytes, QString for text.
    // An integer becomes an int (I1, I4) or uint (UI4).
    QVariant toVariant() const;
    // A byte array or a text; anything else travels as empty.
    static RpcValue fromVariant(const QVariant &v);

    bool operator==(const RpcValue &o) const
    {
        return m_tag == o.m_tag && m_int == o.m_int && m_text == o.m_text && m_bytes == o.m_bytes;
    }

private:
    Tag m_tag = Tag::VarEmpty;
    std::uint32_t m_int = 0;
    QString m_text;
    QByteArray m_bytes;
};

using RpcArgs = std::vector<RpcValue>;

} // namespace platform

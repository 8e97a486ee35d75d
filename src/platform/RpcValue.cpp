#include "RpcValue.h"

namespace platform {

RpcValue RpcValue::i1(std::int8_t v)
{
    RpcValue r;
    r.m_tag = Tag::I1;
    r.m_int = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return r;
}

RpcValue RpcValue::i4(std::int32_t v)
{
    RpcValue r;
    r.m_tag = Tag::I4;
    r.m_int = static_cast<std::uint32_t>(v);
    return r;
}

RpcValue RpcValue::ui4(std::uint32_t v)
{
    RpcValue r;
    r.m_tag = Tag::UI4;
    r.m_int = v;
    return r;
}

RpcValue RpcValue::str(const QString &v)
{
    RpcValue r;
    r.m_tag = Tag::Str;
    r.m_text = v;
    return r;
}

RpcValue RpcValue::empty()
{
    return RpcValue();
}

RpcValue RpcValue::bytes(const QByteArray &v)
{
    RpcValue r;
    r.m_tag = Tag::VarBytes;
    r.m_bytes = v;
    return r;
}

RpcValue RpcValue::varStr(const QString &v)
{
    RpcValue r;
    r.m_tag = Tag::VarStr;
    r.m_text = v;
    return r;
}

QVariant RpcValue::toVariant() const
{
    switch (m_tag) {
    case Tag::I1:
    case Tag::I4:
        return QVariant(toInt());
    case Tag::UI4:
        return QVariant(toUInt());
    case Tag::Str:
    case Tag::VarStr:
        return QVariant(m_text);
    case Tag::VarBytes:
        return QVariant(m_bytes);
    case Tag::VarEmpty:
        break;
    }
    return QVariant();
}

RpcValue RpcValue::fromVariant(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return bytes(v.toByteArray());
    if (v.typeId() == QMetaType::QString)
        return varStr(v.toString());
    return empty();
}

} // namespace platform

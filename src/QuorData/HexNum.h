#pragma once
// The number value of every integer field: 8, 16, 32 or 64 bits, written most
// significant byte first, shown as "0x" and the full width in upper-case hex.
#include "BlockValue.h"

#include <QtEndian>
#include <type_traits>

namespace Bo_ns {

// Type names of the number widths; other templates name their element type with them.
template <typename T> QString HexNumTypeName();
template <> inline QString HexNumTypeName<unsigned char>() { return QStringLiteral("byte"); }
template <> inline QString HexNumTypeName<unsigned short>() { return QStringLiteral("word"); }
template <> inline QString HexNumTypeName<unsigned int>() { return QStringLiteral("uint"); }
template <> inline QString HexNumTypeName<qint64>() { return QStringLiteral("__int64"); }

// Reads hexadecimal digits from the end of the text backwards, stopping at the
// first character that is no digit; the number wraps at 64 bits.
quint64 ParseHexFromEnd(QStringView text);

// "0x" and the number in upper-case hex digits over the full width of T.
template <typename T> QString HexNumText(T value)
{
    using U = std::make_unsigned_t<T>;
    return QStringLiteral("0x") +
           QString::number(quint64(U(value)), 16).toUpper().rightJustified(int(2 * sizeof(T)), u'0');
}

template <typename T>
class THexNum : public IBlockValue
{
public:
    THexNum() { InitValue(); }
    THexNum(T value) : m_value(value) {}
    THexNum(const THexNum &other) = default;
    THexNum &operator=(const THexNum &other) = default;
    virtual ~THexNum() { InitValue(); }

    QString GetTypeName() const override { return HexNumTypeName<T>(); }
    void InitValue() override { m_value = 0; }
    void ClearValue() override { SetValue(0); }
    QString GetText(bool = false) override { return HexNumText(m_value); }
    bool SetText(const QString &text) override
    {
        const T before = m_value;
        m_value = 0;
        m_value = T(ParseHexFromEnd(QStringView(text).mid(qMin<qsizetype>(2, text.size()))));
        return m_value != before;
    }
    int GetValueKind() const override { return vkHexNum; }
    int GetValueCount() const override { return 1; }
    bool IsEqual(const IBlockValue *other) const override
    {
        if (other == this)
            return true;
        const auto *num = dynamic_cast<const THexNum<T> *>(other);
        return num && num->GetValue() == GetValue();
    }
    quint8 *BeginIO(TBlockFilter *, bool, bool &, quint8 *buffer, int) override
    {
        qToBigEndian(m_value, buffer);
        return buffer;
    }
    void EndIO(TBlockFilter *, bool, bool, bool valid, quint8 *bytes) override
    {
        if (valid)
            m_value = qFromBigEndian<T>(bytes);
    }
    void OnFilterPass(TBlockFilter *) override {}
    int GetFixedSize(TBlockFilter *, bool) override { return int(sizeof(T)); }
    bool IsBigSize() const override { return false; }

    virtual bool SetRaw(T value)
    {
        if (value == m_value)
            return false;
        m_value = value;
        return true;
    }
    virtual bool SetValue(T value)
    {
        if (value == m_value)
            return false;
        m_value = value;
        return true;
    }
    virtual T *GetValuePtr() { return &m_value; }
    virtual const T *GetValuePtr() const { return &m_value; }
    virtual T GetValue() const { return m_value; }

private:
    alignas(sizeof(T)) T m_value;
};

} // namespace Bo_ns

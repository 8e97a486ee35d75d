/*
 * Couples a number with a padded string so that both travel as one block value. A transfer runs as
 * a pair: BeginIO lays out index and characters in a buffer the object owns, and EndIO decodes the
 * bytes if they are valid, then frees that buffer. The text form goes through GetText and SetText,
 * which split at the first blank.
 */
#pragma once
// An index number of type T with a fixed-capacity string of N characters:
// binary form index (most significant byte first) then N padded characters,
// text form "0x" + index in hex + blank + text.
#include "BString.h"
#include "HexNum.h"

#include <QtEndian>
#include <memory>

namespace Bo_ns {

class IIBString
{
public:
    virtual quint32 GetIndex() const = 0;
    virtual TBBaseStringIntf *GetString() = 0;

protected:
    ~IIBString() = default;
};

template <typename T, int N>
class TIBString : public TBString<N>, public IIBString
{
    using Base = TBString<N>;

public:
    TIBString() = default;
    TIBString(const char16_t *chars) : Base(chars) {}
    TIBString(T index, const QString &text) : Base(text), m_index(index) {}
    // The transfer buffer belongs to one transfer of one object and is never shared.
    TIBString(const TIBString &other) : Base(other), m_index(other.m_index) {}
    TIBString &operator=(const TIBString &other)
    {
        Base::operator=(other);
        m_index = other.m_index;
        return *this;
    }
    // Replaces the text only; the index keeps its value.
    TIBString &operator=(const QString &text)
    {
        Base::operator=(text);
        return *this;
    }

    void Clear() override
    {
        this->m_text.clear();
        m_index = 0;
    }
    QString GetText() override
    {
        // The text is truncated in place first, so asking for the text can modify the stored
        // string.
        this->Truncate(false);
        return HexNumText(m_index) + u' ' + this->m_text;
    }
    QString GetText(bool) override { return GetText(); }
    bool SetText(const QString &text) override
    {
        const T before = m_index;
        const QString beforeText = this->m_text;
        // Only the first blank separates: with a 16-bit index, "0x002A Pump 1" gives 42 and "Pump
        // 1". Without a blank the whole text is read as the index and the string becomes empty.
        const qsizetype blank = text.indexOf(u' ');
        m_index = T(ParseHexFromEnd(blank < 0 ? QStringView(text) : QStringView(text).left(blank)));
        this->m_text = blank < 0 ? QString() : text.mid(blank + 1);
        this->Truncate(false);
        return m_index != before || this->m_text != beforeText;
    }
    QString GetTypeName() const override
    {
        return QStringLiteral("TIBFixString<%1, %2>").arg(HexNumTypeName<T>()).arg(N);
    }
    int GetValueKind() const override { return vkIBString; }

    quint8 *BeginIO(TBlockFilter *, bool wide, bool &, quint8 *, int) override
    {
        // The caller's buffer is ignored; the returned pointer stays valid only until EndIO or the
        // next BeginIO. The size must agree with GetFixedSize: a 16-bit index with N = 32 takes 34
        // bytes, or 66 in wide form.
        this->Pad(N);
        // Sized from the form in use, so the wide form has room for 2N bytes.
        const int size = int(sizeof(T)) + (wide ? 2 * N : N);
        m_buffer = std::make_unique<quint8[]>(size);
        qToBigEndian(m_index, m_buffer.get());
        quint8 *chars = m_buffer.get() + sizeof(T);
        if (wide) {
            PutWideChars(this->m_text, N, chars);
        } else {
            // Padding and cutting to exactly N bytes keeps the copy below within the array.
            this->m_shadow = platform::Windows1252::fromUnicode(this->m_text).leftJustified(N, '\0', true);
            std::copy_n(this->m_shadow.constData(), N, chars);
        }
        return m_buffer.get();
    }
    void EndIO(TBlockFilter *, bool wide, bool, bool valid, quint8 *bytes) override
    {
        if (valid && bytes) {
            const quint8 *chars = bytes + sizeof(T);
            if (wide) {
                this->m_text = GetWideChars(chars, N);
            } else {
                this->m_text = platform::Windows1252::toUnicode(QByteArrayView(chars, N));
            }
            m_index = qFromBigEndian<T>(bytes);
        }
        // Released only after decoding, since the bytes may lie in this very buffer, and also when
        // the transfer was invalid.
        m_buffer.reset();
        this->Truncate(false);
    }
    int GetFixedSize(TBlockFilter *, bool wide) override { return int(sizeof(T)) + (wide ? 2 * N : N); }

    quint32 GetIndex() const override { return m_index; }
    TBBaseStringIntf *GetString() override { return this; }
    void SetIndex(T index) { m_index = index; }

private:
    std::unique_ptr<quint8[]> m_buffer;
    T m_index = 0;
};

} // namespace Bo_ns

/*
 * Keeps a text in m_text and brings it back within N characters through Truncate, which the
 * setters call after storing. Format and the writable GetTextRef go around that, so the text can
 * be longer for a while; GetText() cuts before it answers, whereas CopyText, GetChars and
 * GetLength give the text as it stands. The block value methods work on the same m_text.
 */
#pragma once
// String value of at most N characters, cut after every store. The derived
// classes give the binary layouts.
#include "BBaseStringIntf.h"
#include "BlockValue.h"

#include "WideFormat.h"
#include "Windows1252.h"

namespace Bo_ns {

template <int N, int M = 0>
class TBBaseString : public TBBaseStringIntf, public IBlockValue
{
public:
    // During construction this call reaches the Truncate of this class, not a derived override.
    TBBaseString() { Truncate(false); }
    TBBaseString(const QString &text) : m_text(text) { Truncate(false); }
    TBBaseString(const char16_t *chars) : m_text(chars ? QString::fromUtf16(chars) : QString()) { Truncate(false); }
    TBBaseString(const TBBaseString &other) : m_text(other.m_text) { Truncate(false); }
    // Takes the text over uncut, together with the 8-bit form, which the copy constructor leaves
    // empty.
    TBBaseString &operator=(const TBBaseString &other)
    {
        m_text = other.m_text;
        m_shadow = other.m_shadow;
        return *this;
    }
    virtual ~TBBaseString() = default;

    // String access.
    void Clear() override { m_text.clear(); }
    QString GetText() override
    {
        Truncate(false);
        return m_text;
    }
    qint32 GetInt() override
    {
        qint32 value = 0;
        // The text "-2147483648" is a valid integer but gives the same answer as a text that is
        // none.
        return TextToInt32(m_text, value) ? value : NoIntValue;
    }
    bool SetText(const QString &text) override
    {
        if (text == m_text)
            return false;
        const QString before = m_text;
        m_text = text;
        Truncate(false);
        // Compared after the cut: with N = 4 and "Main" stored, "Mains" is cut back to "Main" and
        // the answer is false.
        return m_text != before;
    }
    bool ApplyText(QString &text) override
    {
        if (text == m_text)
            return false;
        m_text = text;
        Truncate(false);
        // The caller gets the cut text back. True means that the given text differed, even if the
        // stored one ends up as it was.
        text = m_text;
        return true;
    }
    QString AssignText(const QString &text) override
    {
        if (text != m_text) {
            m_text = text;
            Truncate(false);
        }
        return m_text;
    }
    void SetChars(const char16_t *chars, int count) override
    {
        // A count of -1 reads up to the NUL; a null pointer, 0 and other negative counts empty the
        // text.
        if (!chars || count == 0 || count < -1)
            m_text.clear();
        else
            m_text = count == -1 ? QString::fromUtf16(chars) : QString::fromUtf16(chars, count);
        Truncate(false);
    }
    void SetAnsiChars(const char *chars, int count) override
    {
        // There is no -1 form here: without a positive count the text becomes empty.
        m_text = chars && count > 0 ? platform::Windows1252::toUnicode(QByteArrayView(chars, count)) : QString();
        Truncate(false);
    }
    QString CopyText() const override { return m_text; }
    // The pointer holds until m_text is next changed or destroyed.
    const char16_t *GetChars() const override { return reinterpret_cast<const char16_t *>(m_text.utf16()); }
    QByteArray GetAnsiText() const override { return platform::Windows1252::fromUnicode(m_text); }
    int GetLength() const override { return int(m_text.size()); }
    QString &GetTextRef() override { return m_text; }
    const QString &GetTextRef() const override { return m_text; }

    virtual int GetMaxLength() const { return N; }

    // Block value.
    QString GetTypeName() const override { return QStringLiteral("TBBaseString<%1>").arg(N); }
    void InitValue() override { Clear(); }
    void ClearValue() override { m_text.clear(); }
    QString GetText(bool) override { return GetText(); }
    int GetValueKind() const override { return vkBBaseString; }
    int GetValueCount() const override { return int(m_text.size()); }
    bool IsEqual(const IBlockValue *other) const override
    {
        // Another string value matches by its text alone, whatever its capacity; null or another
        // kind of value gives false.
        const auto *s = dynamic_cast<const TBBaseStringIntf *>(other);
        return s && s->GetTextRef() == m_text;
    }
    void OnFilterPass(TBlockFilter *) override {}
    bool IsBigSize() const override { return false; }

    TBBaseString &operator=(const QString &text)
    {
        m_text = text;
        Truncate(false);
        return *this;
    }
    // The text becomes the formatted result; it is not cut.
    template <typename... Args> void Format(const platform::FormatText &format, const Args &...args)
    {
        m_text = platform::WideFormat::sprintf(format, args...);
    }

    // Cuts a text of at most N characters at its first NUL, a longer one to N.
    virtual bool Truncate(bool wide)
    {
        // The answer tells whether the length changed. The argument plays no part here but is
        // there for overrides.
        const qsizetype before = m_text.size();
        if (m_text.size() <= N)
            m_text = CutAtNul(m_text);
        else
            m_text.truncate(N);
        return m_text.size() != before;
    }

protected:
    QString m_text;
    QByteArray m_shadow; // the Windows-1252 form during an 8-bit transfer
};

} // namespace Bo_ns

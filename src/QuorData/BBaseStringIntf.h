#pragma once
// String access shared by the fixed-capacity strings and the variable string.
#include <QByteArray>
#include <QString>

namespace Bo_ns {

class TBBaseStringIntf
{
public:
    virtual void Clear() = 0;
    virtual QString GetText() = 0;
    virtual qint32 GetInt() = 0;
    virtual bool SetText(const QString &text) = 0;
    virtual bool ApplyText(QString &text) = 0;
    virtual QString AssignText(const QString &text) = 0;
    virtual void SetChars(const char16_t *chars, int count) = 0;
    virtual void SetAnsiChars(const char *chars, int count) = 0;
    virtual QString CopyText() const = 0;
    virtual const char16_t *GetChars() const = 0;
    virtual QByteArray GetAnsiText() const = 0;
    virtual int GetLength() const = 0;
    virtual QString &GetTextRef() = 0;
    virtual const QString &GetTextRef() const = 0;
    virtual bool IsObjectLabel() const { return false; }

protected:
    ~TBBaseStringIntf() = default;
};

// The smallest 32-bit integer: the answer of GetInt for a text that is no integer.
constexpr qint32 NoIntValue = qint32(0x80000000);

// Leading blanks, an optional sign, then decimal digits, or hexadecimal digits
// behind "$", "0x" or a lone "x"; false when the whole text is not such a number.
bool TextToInt32(QStringView text, qint32 &value);

// Text cut at its first NUL character.
QString CutAtNul(const QString &text);

// The wide forms carry UTF-16 code units least significant byte first:
// writes the first `count` units of `text` (2 * count bytes) to `dest`.
void PutWideChars(const QString &text, qsizetype count, quint8 *dest);
// Reads `count` code units (2 * count bytes) from `src`.
QString GetWideChars(const quint8 *src, qsizetype count);

} // namespace Bo_ns

#pragma once
// Character filters: which characters an editor accepts (usage 1) and which the
// 8-bit binary writer emits (usage 2).
#include <QString>

namespace Bo_ns {

enum : int { cfuTyping = 1, cfuWriting = 2 };

class ICharFilter
{
public:
    virtual ~ICharFilter() = default;
    virtual QString GetName() const = 0;
    virtual bool IsValidChar(QChar ch, int usage) const = 0;
    virtual bool IsValidText(const QString &text, int usage) const = 0;
    // Replaces every character rejected under both usages; true when one was replaced.
    virtual bool FixText(QString &text, QChar replacement) const = 0;
};

class TCharFilter : public ICharFilter
{
public:
    // A null set of valid characters accepts every character.
    TCharFilter(const char16_t *name, const char16_t *validChars, int usageMask);

    QString GetName() const override;
    bool IsValidChar(QChar ch, int usage) const override;
    bool IsValidText(const QString &text, int usage) const override;
    bool FixText(QString &text, QChar replacement) const override;

private:
    const char16_t *m_name;
    const char16_t *m_validChars;
    int m_usageMask;
};

// The global filters of the data core.
extern const ICharFilter *const CharsAllValid;
extern const ICharFilter *const CharsHostName;
extern const ICharFilter *const CharsHexDigits;
extern const ICharFilter *const CharsFWCompliant;
// The server's filters named "CharsNumbers": the ten digits, and the digits
// with the dot of an address text.
extern const ICharFilter *const CharsNumbers;
extern const ICharFilter *const CharsIPAddress;

} // namespace Bo_ns

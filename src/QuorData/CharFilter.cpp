/*
 * Checks characters against zero-terminated lists of valid UTF-16 units. A filter's list counts
 * only for the usages in its mask, so one text can pass for typing and fail for writing.
 * Whole-text checks and replacement both rest on the single-character test.
 */
#include "CharFilter.h"

namespace Bo_ns {

namespace {

// Printable ASCII without the grave accent, then the accented letters and signs
// that the device firmware shows.
const char16_t fwCompliantChars[] =
    u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    u"abcdefghijklmnopqrstuvwxyz{|}~"
    u"\u00D8\u00F8\u007F\u00E0\u00F2\u00F9\u00EA\u00C9\u00E9\u00E8\u00C5\u00E5\u00C4\u00E4\u00D6\u00F6\u00DC"
    u"\u00FC\u00DF\u00A3\u00BF\u00C6\u00E6\u00A5\u00F1\u00E7";

const TCharFilter allValid(u"CharsAllValid", nullptr, 0);
const TCharFilter hostName(u"CharsHostName",
                           u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_+-", 3);
const TCharFilter hexDigits(u"CharsHostName", u"ABCDEFabcdef0123456789", 3);
const TCharFilter fwCompliant(u"CharsFWCompliant", fwCompliantChars, 2);
const TCharFilter numbers(u"CharsNumbers", u"0123456789", cfuTyping);
const TCharFilter ipAddress(u"CharsNumbers", u"0123456789.", cfuTyping);

} // namespace

const ICharFilter *const CharsAllValid = &allValid;
const ICharFilter *const CharsHostName = &hostName;
const ICharFilter *const CharsHexDigits = &hexDigits;
const ICharFilter *const CharsFWCompliant = &fwCompliant;
const ICharFilter *const CharsNumbers = &numbers;
const ICharFilter *const CharsIPAddress = &ipAddress;

TCharFilter::TCharFilter(const char16_t *name, const char16_t *validChars, int usageMask)
    : m_name(name), m_validChars(validChars), m_usageMask(usageMask)
{
}

QString TCharFilter::GetName() const
{
    return QString::fromUtf16(m_name);
}

bool TCharFilter::IsValidChar(QChar ch, int usage) const
{
    // A usage outside the mask passes everything: fwCompliant has mask 2, so a grave accent is
    // accepted for typing (1 & 2 is 0) but rejected for writing.
    if (!(usage & m_usageMask) || !m_validChars)
        return true;
    for (const char16_t *c = m_validChars; *c; ++c)
        if (*c == ch.unicode())
            return true;
    return false;
}

bool TCharFilter::IsValidText(const QString &text, int usage) const
{
    // Empty text is valid, as no character fails.
    for (QChar ch : text)
        if (!IsValidChar(ch, usage))
            return false;
    return true;
}

bool TCharFilter::FixText(QString &text, QChar replacement) const
{
    bool replaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // With both bits set, the list applies whichever usage the filter has: numbers turns "1a2"
        // into "1?2" when the replacement is '?'. The replacement itself is not checked.
        if (!IsValidChar(text.at(i), cfuTyping | cfuWriting)) {
            text[i] = replacement;
            replaced = true;
        }
    }
    return replaced;
}

} // namespace Bo_ns

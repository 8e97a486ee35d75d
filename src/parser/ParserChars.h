#pragma once
// The character classes of the expression language's scans.
#include <QtGlobal>

namespace Quorparser::chars {

constexpr bool IsLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
constexpr bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
constexpr bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
constexpr bool IsAnyOf(char16_t c, const char16_t* set)
{
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// The two classes of the operator search, looked up per character (the
// search runs over the whole rest of a text at every level of a split).
enum : quint8
{
    ccOperator = 1,
    ccWord = 2
};
inline constexpr auto SearchClasses = [] {
    struct
    {
        quint8 bits[128]{};
    } table;
    for (char16_t c = 0; c < 128; ++c) {
        if (IsLetter(c) || c == u'_' || IsAnyOf(c, u"+-*/=^:"))
            table.bits[c] |= ccOperator;
        if (IsLetter(c) || IsDigit(c) || c == u'_' || c == u'.')
            table.bits[c] |= ccWord;
    }
    return table;
}();

// Operator search: where an operator text may stand.
constexpr bool IsOperatorChar(char16_t c)
{
    return c < 128 && (SearchClasses.bits[c] & ccOperator);
}
// Operator search: characters of a word (a word operator must begin one).
constexpr bool IsWordChar(char16_t c)
{
    return c < 128 && (SearchClasses.bits[c] & ccWord);
}
// The run of a number.
constexpr bool IsNumberChar(char16_t c)
{
    return IsHexDigit(c) || c == u'X' || c == u'x';
}
// The run of a string literal (outside quotes).
constexpr bool IsStringChar(char16_t c)
{
    return IsLetter(c) || IsDigit(c) || IsAnyOf(c, u"_.~!?(')");
}
// A text token ends with (and includes) one of these.
constexpr bool IsTextStop(char16_t c)
{
    return IsAnyOf(c, u" \t\n[],;+-*/=^:$'");
}
// The run of a "$"-name.
constexpr bool IsIdentifierChar(char16_t c)
{
    return IsLetter(c) || IsDigit(c) || IsAnyOf(c, u"$_.[](){}");
}
// The run of a "$"-function name.
constexpr bool IsFunctionNameChar(char16_t c)
{
    return IsLetter(c) || c == u'$' || c == u'_';
}

// Characters with the same letters but for case.
inline bool EqualsNoCase(const char16_t* text, const char16_t* word, int length)
{
    for (int i = 0; i < length; ++i) {
        char16_t a = text[i], b = word[i];
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - 32);
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace Quorparser::chars

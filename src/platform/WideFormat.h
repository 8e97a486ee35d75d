#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <cwchar>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// One argument of a printf-style wide format. The argument keeps its own type, so a format can never
// read more or other bytes than were passed: "%s" and "%S" print any text argument (wide texts as they
// are, 8-bit texts as UTF-8), numeric conversions print any number in the width of the argument it
// came from, "%hhu" and "%hu" cut it to 8 and 16 bits. Text arguments are borrowed for the call only.
class FormatArg
{
public:
    enum class Kind { Signed, Unsigned, Double, Text, Text8, Pointer };

    FormatArg(bool v) : m_kind(Kind::Unsigned), m_bits(8), m_u(v ? 1 : 0) {}
    FormatArg(char v) : m_kind(Kind::Signed), m_bits(8), m_i(static_cast<signed char>(v)), m_narrowChar(true) {}
    FormatArg(signed char v) : m_kind(Kind::Signed), m_bits(8), m_i(v) {}
    FormatArg(unsigned char v) : m_kind(Kind::Unsigned), m_bits(8), m_u(v) {}
    FormatArg(short v) : m_kind(Kind::Signed), m_bits(16), m_i(v) {}
    FormatArg(unsigned short v) : m_kind(Kind::Unsigned), m_bits(16), m_u(v) {}
    FormatArg(int v) : m_kind(Kind::Signed), m_bits(32), m_i(v) {}
    FormatArg(unsigned v) : m_kind(Kind::Unsigned), m_bits(32), m_u(v) {}
    FormatArg(long v) : m_kind(Kind::Signed), m_bits(8 * sizeof(long)), m_i(v) {}
    FormatArg(unsigned long v) : m_kind(Kind::Unsigned), m_bits(8 * sizeof(long)), m_u(v) {}
    FormatArg(long long v) : m_kind(Kind::Signed), m_bits(64), m_i(v) {}
    FormatArg(unsigned long long v) : m_kind(Kind::Unsigned), m_bits(64), m_u(v) {}
    FormatArg(char16_t v) : m_kind(Kind::Unsigned), m_bits(16), m_u(v) {}
    FormatArg(char32_t v) : m_kind(Kind::Unsigned), m_bits(32), m_u(v) {}
    FormatArg(wchar_t v) : m_kind(Kind::Unsigned), m_bits(32), m_u(static_cast<std::uint32_t>(v)) {}
    FormatArg(QChar v) : m_kind(Kind::Unsigned), m_bits(16), m_u(v.unicode()) {}
    FormatArg(float v) : m_kind(Kind::Double), m_d(v) {}
    FormatArg(double v) : m_kind(Kind::Double), m_d(v) {}
    FormatArg(long double v) : m_kind(Kind::Double), m_d(static_cast<double>(v)) {}

    FormatArg(const QString &v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(QStringView v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const char16_t *v) : m_kind(Kind::Text), m_text(v), m_null(v == nullptr) {}
    FormatArg(char16_t *v) : FormatArg(static_cast<const char16_t *>(v)) {}
    FormatArg(const wchar_t *v);
    FormatArg(wchar_t *v) : FormatArg(static_cast<const wchar_t *>(v)) {}
    FormatArg(QLatin1StringView v) : m_kind(Kind::Text8), m_text8(v.data(), v.size()), m_latin1(true) {}
    FormatArg(const char *v) : m_kind(Kind::Text8), m_text8(v), m_null(v == nullptr) {}
    FormatArg(char *v) : FormatArg(static_cast<const char *>(v)) {}
    FormatArg(const char8_t *v) : FormatArg(reinterpret_cast<const char *>(v)) {}
    FormatArg(const std::string &v) : m_kind(Kind::Text8), m_text8(v.data(), qsizetype(v.size())) {}
    FormatArg(std::string_view v) : m_kind(Kind::Text8), m_text8(v.data(), qsizetype(v.size())) {}
    FormatArg(const QByteArray &v) : m_kind(Kind::Text8), m_text8(v) {}
    FormatArg(std::nullptr_t) : m_kind(Kind::Pointer), m_bits(64), m_u(0) {}
    template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t> &&
                 !std::is_same_v<std::remove_cv_t<T>, wchar_t> && !std::is_same_v<std::remove_cv_t<T>, char8_t>)
    FormatArg(T *v) : m_kind(Kind::Pointer), m_bits(64), m_u(reinterpret_cast<std::uintptr_t>(v))
    {
    }
    template <typename E>
        requires std::is_enum_v<E>
    FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v))
    {
    }

    Kind kind() const { return m_kind; }
    int bits() const { return m_bits; }
    // The value as a signed / unsigned number of the argument's width (texts: 0).
    std::int64_t asSigned() const;
    std::uint64_t asUnsigned() const;
    double asDouble() const;
    // Texts as they are; 8-bit texts decoded from UTF-8; numbers in decimal.
    QString asText() const;
    bool isNullText() const { return m_null; }
    bool isNarrowChar() const { return m_narrowChar; }

private:
    Kind m_kind;
    int m_bits = 0;
    std::int64_t m_i = 0;
    std::uint64_t m_u = 0;
    double m_d = 0;
    QStringView m_text;
    QByteArrayView m_text8;
    QString m_owned; // wchar_t texts are UTF-32 here and are converted once
    bool m_hasOwned = false;
    bool m_null = false;
    bool m_latin1 = false;
    bool m_narrowChar = false;
};

// A format text as callers write it: u"...", L"...", an 8-bit literal (UTF-8) or a QString.
class FormatText
{
public:
    FormatText(const QString &s) : m_view(s) {}
    FormatText(QStringView s) : m_view(s) {}
    FormatText(const char16_t *s) : m_view(s) {}
    FormatText(const wchar_t *s) : m_owned(s ? QString::fromWCharArray(s) : QString()), m_view(m_owned) {}
    FormatText(const char *s) : m_owned(QString::fromUtf8(s)), m_view(m_owned) {}
    FormatText(QLatin1StringView s) : m_owned(s), m_view(m_owned) {}
    FormatText(const FormatText &o) : m_owned(o.m_owned), m_view(o.m_owned.isNull() ? o.m_view : m_owned) {}
    FormatText &operator=(const FormatText &) = delete;

    QStringView view() const { return m_view; }

private:
    QString m_owned;
    QStringView m_view;
};

// The printf-style wide formatter of trace and message texts, taking format strings as they stand in
// the system's tables: flags "-+ #0", width and precision (numbers or "*"), the length modifiers
// hh h l ll L I I32 I64 w z j t, and the conversions d i u o x X c C s S p e E f F g G a A %. What the
// arguments cannot satisfy is written as it stands in the format instead of reading past them.
class WideFormat
{
public:
    static QString format(QStringView format, std::span<const FormatArg> args);

    template <typename... Args>
    static QString sprintf(const FormatText &format, const Args &...args)
    {
        const std::array<FormatArg, sizeof...(Args)> a{FormatArg(args)...};
        return WideFormat::format(format.view(), a);
    }
};

} // namespace platform

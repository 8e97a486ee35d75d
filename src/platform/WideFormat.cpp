#include "WideFormat.h"

#include "Windows1252.h"

#include <cstdio>
#include <limits>

namespace platform {

FormatArg::FormatArg(const wchar_t *v)
    : m_kind(Kind::Text), m_owned(v ? QString::fromWCharArray(v) : QString()), m_hasOwned(true), m_null(v == nullptr)
{
}

std::int64_t FormatArg::asSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_i;
    case Kind::Unsigned:
    case Kind::Pointer:
        // Reinterpret the argument's own bits as signed, as a C "%d" would.
        if (m_bits < 64) {
            const std::uint64_t sign = std::uint64_t(1) << (m_bits - 1);
            const std::uint64_t mask = (std::uint64_t(1) << m_bits) - 1;
            const std::uint64_t v = m_u & mask;
            return (v & sign) ? std::int64_t(v) - std::int64_t(mask) - 1 : std::int64_t(v);
        }
        return static_cast<std::int64_t>(m_u);
    case Kind::Double:
        return static_cast<std::int64_t>(m_d);
    default:
        return 0;
    }
}

std::uint64_t FormatArg::asUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        if (m_bits < 64)
            return static_cast<std::uint64_t>(m_i) & ((std::uint64_t(1) << m_bits) - 1);
        return static_cast<std::uint64_t>(m_i);
    case Kind::Unsigned:
    case Kind::Pointer:
        return m_u;
    case Kind::Double:
        return static_cast<std::uint64_t>(m_d);
    default:
        return 0;
    }
}

double FormatArg::asDouble() const
{
    switch (m_kind) {
    case Kind::Signed:
        return double(m_i);
    case Kind::Unsigned:
    case Kind::Pointer:
        return double(m_u);
    case Kind::Double:
        return m_d;
    default:
        return 0;
    }
}

QString FormatArg::asText() const
{
    switch (m_kind) {
    case Kind::Text:
        if (m_null)
            return QStringLiteral("(null)");
        return m_hasOwned ? m_owned : m_text.toString();
    case Kind::Text8:
        if (m_null)
            return QStringLiteral("(null)");
        return m_latin1 ? QString(QLatin1StringView(m_text8.data(), m_text8.size())) : QString::fromUtf8(m_text8);
    case Kind::Signed:
        return QString::number(m_i);
    case Kind::Unsigned:
        return QString::number(m_u);
    case Kind::Pointer:
        return QStringLiteral("%1").arg(m_u, 16, 16, QChar(u'0')).toUpper();
    case Kind::Double:
        return QString::number(m_d);
    }
    return {};
}

namespace {

struct Conversion
{
    QString flags;
    int width = -1;
    int precision = -1;
    QString length;
    char16_t conversion = 0;
    bool left = false;
};

QString pad(QString text, const Conversion &s)
{
    if (s.width > text.size()) {
        const QString fill(s.width - text.size(), u' ');
        text = s.left ? text + fill : fill + text;
    }
    return text;
}

// Runs one numeric conversion through the C library, rebuilt as a narrow format with an argument
// of exactly the type it names, so the flags, width and precision behave as in C.
QString cNumber(const Conversion &s, const FormatArg &a)
{
    QByteArray cFormat = "%" + s.flags.toLatin1();
    if (s.width >= 0)
        cFormat += QByteArray::number(s.width);
    if (s.precision >= 0)
        cFormat += "." + QByteArray::number(s.precision);
    char buf[8192];
    int n = 0;
    const char c = char(s.conversion);
    switch (c) {
    case 'd':
    case 'i': {
        std::int64_t v = a.asSigned();
        if (s.length == u"hh")
            v = static_cast<signed char>(v);
        else if (s.length == u"h")
            v = static_cast<short>(v);
        cFormat += "lld";
        n = std::snprintf(buf, sizeof buf, cFormat.constData(), static_cast<long long>(v));
        break;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        std::uint64_t v = a.asUnsigned();
        if (s.length == u"hh")
            v &= 0xFF;
        else if (s.length == u"h")
            v &= 0xFFFF;
        cFormat += "ll";
        cFormat += c;
        n = std::snprintf(buf, sizeof buf, cFormat.constData(), static_cast<unsigned long long>(v));
        break;
    }
    default:
        cFormat += c;
        n = std::snprintf(buf, sizeof buf, cFormat.constData(), a.asDouble());
        break;
    }
    if (n < 0)
        return {};
    return QString::fromLatin1(buf, std::min<int>(n, int(sizeof buf) - 1));
}

bool isFlag(QChar c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

} // namespace

QString WideFormat::format(QStringView fmt, std::span<const FormatArg> args)
{
    QString out;
    out.reserve(fmt.size() + 16 * qsizetype(args.size()));
    std::size_t next = 0;
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = fmt[i];
        if (ch != u'%') {
            out += ch;
            ++i;
            continue;
        }
        const qsizetype start = i++;
        Conversion s;
        bool missing = false;
        while (i < n && isFlag(fmt[i])) {
            if (fmt[i] == u'-')
                s.left = true;
            if (!s.flags.contains(fmt[i]))
                s.flags += fmt[i];
            ++i;
        }
        auto readNumber = [&](int &target) {
            if (i < n && fmt[i] == u'*') {
                ++i;
                if (next < args.size())
                    target = int(args[next++].asSigned());
                else
                    missing = true;
                return true;
            }
            if (i < n && fmt[i].isDigit()) {
                long long v = 0;
                while (i < n && fmt[i].isDigit()) {
                    v = std::min<long long>(v * 10 + fmt[i].digitValue(), 4096);
                    ++i;
                }
                target = int(v);
            }
            return false;
        };
        const bool starWidth = readNumber(s.width);
        if (starWidth && s.width < 0 && !missing) {
            s.left = true;
            if (!s.flags.contains(u'-'))
                s.flags += u'-';
            s.width = s.width == std::numeric_limits<int>::min() ? 0 : -s.width;
        }
        s.width = std::min(s.width, 4096);
        if (i < n && fmt[i] == u'.') {
            ++i;
            s.precision = 0;
            readNumber(s.precision);
            if (s.precision < 0)
                s.precision = -1; // a negative "*" precision counts as none
            s.precision = std::min(s.precision, 4096);
        }
        static const char16_t *const lengths[] = {u"hh", u"h", u"ll", u"l", u"L", u"I64", u"I32",
                                                  u"I", u"w", u"z", u"j", u"t", u"q"};
        for (const char16_t *l : lengths) {
            const QStringView lv(l);
            if (fmt.mid(i).startsWith(lv)) {
                s.length = lv.toString();
                i += lv.size();
                break;
            }
        }
        if (i >= n) {
            out += fmt.mid(start);
            break;
        }
        s.conversion = fmt[i++].unicode();
        const QStringView raw = fmt.mid(start, i - start);
        if (s.conversion == u'%') {
            out += u'%';
            continue;
        }
        const bool known = QStringView(u"diuoxXcCsSpeEfFgGaAn").contains(QChar(s.conversion));
        if (!known || missing || (s.conversion != u'n' && next >= args.size())) {
            out += raw;
            continue;
        }
        if (s.conversion == u'n') {
            // Writing through an argument is never done; the conversion prints nothing.
            continue;
        }
        const FormatArg &a = args[next++];
        switch (s.conversion) {
        case u's':
        case u'S': {
            QString t = a.asText();
            if (s.precision >= 0 && t.size() > s.precision)
                t.truncate(s.precision);
            out += pad(t, s);
            break;
        }
        case u'c':
        case u'C': {
            QString t;
            if (a.kind() == FormatArg::Kind::Text || a.kind() == FormatArg::Kind::Text8) {
                t = a.asText().left(1);
            } else {
                const std::uint64_t v = a.asUnsigned();
                // 8-bit characters come from the code page of block files.
                const bool narrow = s.conversion == u'C' || s.length == u"h" || a.isNarrowChar();
                if (narrow)
                    t = QChar(Windows1252::table()[v & 0xFF]);
                else if (v > 0xFFFF && v <= 0x10FFFF) {
                    const char32_t c = char32_t(v);
                    t = QString::fromUcs4(&c, 1);
                }
                else
                    t = QChar(char16_t(v));
            }
            out += pad(t, s);
            break;
        }
        case u'p': {
            if (a.kind() == FormatArg::Kind::Text || a.kind() == FormatArg::Kind::Text8) {
                out += pad(a.asText(), s);
                break;
            }
            out += pad(QStringLiteral("%1").arg(a.asUnsigned(), 16, 16, QChar(u'0')).toUpper(), s);
            break;
        }
        default:
            if (a.kind() == FormatArg::Kind::Text || a.kind() == FormatArg::Kind::Text8)
                out += pad(a.asText(), s); // a text given for a number is shown, never read as one
            else
                out += cNumber(s, a);
            break;
        }
    }
    return out;
}

} // namespace platform

#include "StringUtils.h"

#include "Exception.h"
#include "VersionRecord.h"
#include "Windows1252.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

bool isAsciiAlnum(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

int hexNibble(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 0;
}

} // namespace

int CountChar(const QString &text, QChar ch)
{
    return int(text.count(ch));
}

int SplitPositions(QChar separator, const QString &text, std::deque<uint32_t> *positions)
{
    if (text.isEmpty())
        return 0;
    int fields = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == separator) {
            ++fields;
            if (positions)
                positions->push_back(uint32_t(i + 1));
        }
    }
    return fields;
}

QString TrimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

bool HasEdgeSpace(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

bool GetField(QChar separator, const QString &text, int index, QString &field)
{
    std::deque<uint32_t> p;
    const int n = SplitPositions(separator, text, &p);
    if (index < 0 || index >= n)
        return false;
    if (n == 1) {
        field = TrimControl(text);
        return true;
    }
    // Positions are 1-based; field i lies between separator i-1 and separator i.
    const qsizetype begin = index == 0 ? 0 : qsizetype(p[index - 1]);
    const qsizetype end = index == n - 1 ? text.size() : qsizetype(p[index]) - 1;
    field = TrimControl(text.mid(begin, end - begin));
    return true;
}

int ReverseBytes(void *buffer, int length)
{
    auto *b = static_cast<unsigned char *>(buffer);
    if (!b || length <= 1)
        return length > 0 ? length / 2 : 0;
    std::reverse(b, b + length);
    return length / 2;
}

QString KeepAlphaNumeric(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isAsciiAlnum(c.unicode()))
            out.append(c);
    return out;
}

QString KeepAlphaNumericW(const char16_t *text)
{
    return text ? KeepAlphaNumeric(QString::fromUtf16(text)) : QString();
}

void AppendAlphaNumericW(QString &out, const char16_t *text)
{
    for (const char16_t *c = text; c && *c; ++c)
        if (isAsciiAlnum(*c))
            out.append(QChar(*c));
}

bool IsPrintableChar(char16_t ch)
{
    if (ch >= 0x20 && ch <= 0x7F)
        return ch != 0x60;
    static constexpr std::array<char16_t, 25> extra = {
        u'Ø', u'ø', u'à', u'ò', u'ù', u'ê', u'É', u'é', u'è', u'Å', u'å', u'Ä', u'ä',
        u'Ö', u'ö', u'Ü', u'ü', u'ß', u'£', u'¿', u'Æ', u'æ', u'¥', u'ñ', u'ç'};
    return std::find(extra.begin(), extra.end(), ch) != extra.end();
}

QString ReplaceUnprintable(const char16_t *text, int count)
{
    if (!text)
        return {};
    qsizetype n = count;
    if (count < 0) {
        n = 0;
        while (text[n])
            ++n;
    }
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(IsPrintableChar(text[i]) ? QChar(text[i]) : QChar(u'?'));
    return out;
}

void StreamToHexText(QIODevice *stream, QString &text, qint64 count)
{
    if (!stream)
        return;
    const qint64 size = stream->size();
    if (count <= 0 || count >= size)
        count = size;
    const QByteArray bytes = stream->read(count);
    if (bytes.size() != count)
        throw platform::EReadError(QStringLiteral("Stream read error"));
    static const char digits[] = "0123456789ABCDEF";
    text.reserve(text.size() + 2 * bytes.size());
    for (unsigned char b : bytes) {
        text.append(QChar(digits[b >> 4]));
        text.append(QChar(digits[b & 0xF]));
    }
}

namespace {

void HexTextToStreamServer(const QString &input, QIODevice *stream)
{
    const QString text = input.toLower();
    QByteArray bytes;
    bool literal = false;
    int counter = 1;
    int pending = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\'') {
            literal = !literal;
            continue;
        }
        if (literal) {
            bytes.append(char(c & 0xFF));
            continue;
        }
        if (c == u' ')
            continue;
        const int value = c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'0' && c <= u'9' ? c - u'0' : 0;
        if (counter % 2 == 1) {
            pending = value << 4;
        } else {
            bytes.append(char(pending | value));
        }
        ++counter;
    }
    stream->write(bytes);
}

} // namespace

void HexTextToStream(const QString &text, QIODevice *stream, THexTextForm form)
{
    if (!stream)
        return;
    if (form == THexTextForm::Server) {
        HexTextToStreamServer(text, stream);
        return;
    }
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        bytes.append(char((hexNibble(text.at(i)) << 4) | hexNibble(text.at(i + 1))));
    stream->write(bytes);
}

QString IPToStr(uint32_t a)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(a >> 24)
        .arg((a >> 16) & 0xFF)
        .arg((a >> 8) & 0xFF)
        .arg(a & 0xFF);
}

const char *IPToAnsiBuf(uint32_t a)
{
    // One buffer per thread, so concurrent callers cannot tear each other's text.
    thread_local char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF,
                  a & 0xFF);
    return buffer;
}

bool StrToIPChecked(uint32_t &address, const QString &text)
{
    return StrToIP(text, address);
}

const char16_t *IPToWideBuf(uint32_t address)
{
    // One buffer per thread, so concurrent callers cannot overwrite each other's text.
    thread_local char16_t buffer[16];
    const QString text = IPToStr(address);
    const qsizetype n = std::min<qsizetype>(text.size(), 15);
    std::copy_n(reinterpret_cast<const char16_t *>(text.utf16()), n, buffer);
    buffer[n] = 0;
    return buffer;
}

bool IPToStrBool(uint32_t address, QString &text)
{
    text = IPToStr(address);
    return true;
}

void Value2Stream(QIODevice *stream, const QString &text, int length)
{
    if (length <= 0)
        return;
    QByteArray field = platform::Windows1252::fromUnicode(text).left(length);
    field.append(QByteArray(length - field.size(), '\0'));
    if (!stream || stream->write(field) != length)
        throw platform::Exception(
            QStringLiteral("Quorutil_ns::Value2Stream: Stream->WriteBuffer(buf, Length) failed"));
}

void Stream2Value(QIODevice *stream, QString &text, int length)
{
    if (!stream || length <= 0 || stream->pos() == stream->size())
        return;
    const QByteArray field = stream->read(length);
    if (field.size() != length)
        throw platform::EReadError(
            QStringLiteral("Quorutil_ns::Stream2Value: Stream->ReadBuffer(buf, Length) failed"));
    const qsizetype end = field.indexOf('\0');
    text = platform::Windows1252::toUnicode(end < 0 ? field : field.left(end));
}

uint32_t ReadFileVersion(const QString &path)
{
    const QByteArray record = ReadVersionRecord(path);
    bool inFixedInfo = false;
    for (const QByteArray &rawLine : record.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inFixedInfo = line == "[VS_VERSION_INFO]";
            continue;
        }
        if (!inFixedInfo || !line.startsWith("FileVersion="))
            continue;
        const QList<QByteArray> parts = line.mid(12).split('.');
        if (parts.size() != 4)
            return 0;
        uint32_t n[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            n[i] = parts[i].toUInt(&ok);
            if (!ok || n[i] > 0xFFFF)
                return 0;
        }
        return (n[0] << 24) + (n[1] << 16) + (n[2] << 8) + n[3];
    }
    return 0;
}

bool StrToIP(const QString &text, uint32_t &address)
{
    // Unread numbers stay at 4095 so that they fail the range test.
    long long n[4] = {4095, 4095, 4095, 4095};
    // Scanned like "%d.%d.%d.%d": leading blanks, a sign, digits, then a dot.
    qsizetype i = 0;
    int read = 0;
    for (; read < 4; ++read) {
        if (read > 0) {
            if (i >= text.size() || text.at(i) != QLatin1Char('.'))
                break;
            ++i;
        }
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        bool negative = false;
        if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            negative = text.at(i++) == QLatin1Char('-');
        const qsizetype digitsStart = i;
        long long v = 0;
        while (i < text.size() && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
            if (v < 100000)
                v = v * 10 + (text.at(i).unicode() - u'0');
            ++i;
        }
        if (i == digitsStart)
            break;
        n[read] = negative ? -v : v;
    }
    if (read < 4)
        return false;
    for (long long v : n)
        if (static_cast<unsigned long long>(v) > 255)
            return false;
    address = uint32_t(n[0] << 24 | n[1] << 16 | n[2] << 8 | n[3]);
    return true;
}

uint32_t FourCCToInt(const QByteArray &text)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = i < text.size() ? uint8_t(text.at(i)) : 0;
        v = (v << 8) | c;
    }
    return v;
}

QString IntToFourCC(uint32_t value)
{
    QString out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char16_t c = char16_t((value >> shift) & 0xFF);
        out.append(c ? QChar(c) : QChar(u' '));
    }
    return out.trimmed();
}

/*
 * Turns texts into 32-bit integers and moves UTF-16 text to and from bytes. The functions keep no
 * state, and the byte loops split and join each unit by arithmetic, so the layout does not depend
 * on the machine's byte order.
 */
#include "BBaseStringIntf.h"

namespace Bo_ns {

bool TextToInt32(QStringView text, qint32 &value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text.at(i) == u'x' || text.at(i) == u'X')) {
        base = 16;
        ++i;
    }
    // An empty text, a bare sign or a bare prefix such as "0x" has no digits left and fails.
    if (i >= text.size())
        return false;
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
        // Tested after each digit, so the next multiplication by at most 16 cannot overflow 64
        // bits.
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        // The negative side reaches one further: -2147483648 passes, 2147483648 does not.
        if (negative ? magnitude > 0x80000000ull : magnitude > 0x7FFFFFFFull)
            return false;
        value = negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
    } else {
        // Hexadecimal texts cover all 32 bits; the sign negates the pattern.
        const quint32 bits = quint32(magnitude);
        // Both "$FFFFFFFF" and "-$1" therefore give -1.
        value = negative ? qint32(0u - bits) : qint32(bits);
    }
    return true;
}

QString CutAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// The text must hold at least count units, as the loop does not check; the unit 0x20AC is written
// as AC 20.
void PutWideChars(const QString &text, qsizetype count, quint8 *dest)
{
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = text.at(i).unicode();
        dest[2 * i] = quint8(c & 0xFF);
        dest[2 * i + 1] = quint8(c >> 8);
    }
}

QString GetWideChars(const quint8 *src, qsizetype count)
{
    QString text(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        text[i] = QChar(char16_t(src[2 * i] | (src[2 * i + 1] << 8)));
    return text;
}

} // namespace Bo_ns

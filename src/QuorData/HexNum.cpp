/*
 * Reads a number from the tail of a text, lowest digit first: "0x1F" gives 15, then 16 more, and
 * the x ends the scan at 31.
 */
#include "HexNum.h"

namespace Bo_ns {

quint64 ParseHexFromEnd(QStringView text)
{
    quint64 value = 0;
    int shift = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break;
        // Shifting by 64 or more is undefined, so digits past the sixteenth are dropped.
        if (shift < 64)
            value |= quint64(digit) << shift;
        shift += 4;
    }
    return value;
}

} // namespace Bo_ns

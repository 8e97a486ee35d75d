/*
 * Appends the part of a text that still fits: with capacity 10 and 8 characters held, a text of 5
 * adds 2 and returns 2.
 */
#include "ParserBuffer.h"

namespace Quorparser {

int TParserBuffer::Append(QStringView text)
{
    const int room = m_capacity - int(m_text.size());
    if (room <= 0)
        return 0;
    const int count = text.size() < room ? int(text.size()) : room;
    m_text.append(text.left(count));
    return count;
}

} // namespace Quorparser

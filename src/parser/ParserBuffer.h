#pragma once
// The text a parse tree prints into: it holds at most its capacity and cuts what
// does not fit, so no printing can run past it.
#include <QString>
#include <QStringView>

namespace Quorparser {

class TParserBuffer
{
public:
    // The front end's buffer: 4096 characters with the terminating zero.
    static constexpr int kPrintCapacity = 4095;

    explicit TParserBuffer(int capacity = kPrintCapacity) : m_capacity(capacity) {}

    // Characters appended: all of the text, or what still fits.
    int Append(QStringView text);
    int Size() const { return int(m_text.size()); }
    int Capacity() const { return m_capacity; }
    const QString& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    QString m_text;
    int m_capacity;
};

} // namespace Quorparser

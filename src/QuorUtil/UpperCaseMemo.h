#pragma once
// A text's upper case, kept for the next time the same text is asked: callers that name one
// class, define or namespace over and over (on every value an object reads) upper-case it once.
#include <QString>

namespace Quorutil_ns {

class TUpperCaseMemo
{
public:
    // text.toUpper(), made again only when the text differs from the one asked last.
    const QString& Of(const QString& text)
    {
        if (!m_filled || text != m_text) {
            m_text = text;
            m_upper = text.toUpper();
            m_filled = true;
        }
        return m_upper;
    }

private:
    QString m_text;
    QString m_upper;
    bool m_filled = false;
};

} // namespace Quorutil_ns

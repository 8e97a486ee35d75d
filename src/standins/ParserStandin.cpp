#include "ParserStandin.h"

int QuorParserEvaluateInt(const QString& text, Bo_ns::IBlockObject*)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1).trimmed();
    }
    bool ok = false;
    qlonglong value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    if (!ok || value > 0xFFFFFFFFLL)
        return 0x7FFFFFFF;
    return int(quint32(negative ? -value : value));
}

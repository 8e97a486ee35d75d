/*
 * Reads integer literals, keeps one atomic count of the live property definitions and compares
 * group layouts. The execute entry refuses whatever expression it gets.
 */
#include "ParserStandin.h"

#include <atomic>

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
    // The limit is unsigned 32 bits: "0xFFFFFFFF" passes and becomes -1 through the cast, while
    // "0x100000000" fails just as a word does. "-5" is stored as 0xFFFFFFFB, which is int -5.
    if (!ok || value > 0xFFFFFFFFLL)
        return 0x7FFFFFFF;
    return int(quint32(negative ? -value : value));
}

namespace Bo_ns {

namespace {
std::atomic<int> g_propDefs{0};
}

TXMLPropDef::TXMLPropDef()
{
    ++g_propDefs;
}

TXMLPropDef::~TXMLPropDef()
{
    --g_propDefs;
}

int TXMLPropDef::InstanceCount()
{
    return g_propDefs.load();
}

bool TXMLPropGroup::IsSameLayout(const TXMLPropGroup& other) const
{
    const bool array = (Options & xpgArray) != 0;
    if (array != ((other.Options & xpgArray) != 0))
        return false;
    return !array || (ElemClass == other.ElemClass && ElemName == other.ElemName);
}

} // namespace Bo_ns

bool QuorParserExecute(const QString&, Bo_ns::IQuorClass*)
{
    return false;
}

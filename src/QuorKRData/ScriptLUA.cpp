/*
 * Runs a Lua script to collect its triggers, and writes the trigger list back into the script as a
 * Lua table. ParseScript fills the list and the error text from "Script"; UpdateTriggerTable goes
 * the other way and replaces the table after the marker. Two flags keep these directions apart, so
 * that neither starts while the other is at work. Check and Regenerate do the real work on the
 * list and text handed to them. The helpers above them read just enough Lua to find the table's
 * end and to write valid names, numbers and strings.
 */
#include "ScriptLUA.h"

#include "LUAParser.h"
#include "LUAScriptTrigger.h"
#include "LogicID.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"
#include "Windows1252.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QLocale>
#include <QRegularExpression>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 TraceError = 0x2002;
constexpr quint32 TraceDebug = 0x2005;
// Searched without regard to case, so "Trigger=" counts as well.
const QString Marker = QStringLiteral("TRIGGER=");

// The level of a long bracket "[", "=" * level, "[" opening at i; -1 when none opens there.
int LongBracketLevel(const QString& text, qsizetype i)
{
    if (i >= text.size() || text[i] != u'[')
        return -1;
    qsizetype j = i + 1;
    while (j < text.size() && text[j] == u'=')
        ++j;
    // "[[" gives 0 and "[==[" gives 2, while "[=x" gives -1.
    return j < text.size() && text[j] == u'[' ? int(j - i - 1) : -1;
}

// The position after the long bracket that closes one of this level; -1 when none does.
qsizetype SkipLongBracket(const QString& text, qsizetype i, int level)
{
    const QString close = QLatin1Char(']') + QString(level, u'=') + QLatin1Char(']');
    // The search starts behind the opening bracket, which is level + 2 characters long. For
    // "[[a]]" it starts at 2, finds the end at 3 and returns 5.
    const qsizetype end = text.indexOf(close, i + level + 2);
    return end < 0 ? -1 : end + close.size();
}

// The closing "}" of the block that opens at from, skipping braces inside
// strings and comments; -1 when the block is not closed.
qsizetype BlockEnd(const QString& text, qsizetype from)
{
    int depth = 0;
    qsizetype i = from;
    while (i < text.size()) {
        const QChar c = text[i];
        // Comments are tested before brackets, since "--[[" opens a long comment that may span
        // lines, while a plain "--" ends with its line.
        if (c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            const int level = LongBracketLevel(text, i + 2);
            if (level >= 0) {
                i = SkipLongBracket(text, i + 2, level);
                if (i < 0)
                    return -1;
            } else {
                // Without a further line the comment runs to the end of the text, and no brace can
                // close the block any more.
                const qsizetype eol = text.indexOf(u'\n', i);
                if (eol < 0)
                    return -1;
                i = eol + 1;
            }
            continue;
        }
        // A bracket that opens no long string, as in t[1], falls through and is passed as a single
        // character.
        if (c == u'[') {
            const int level = LongBracketLevel(text, i);
            if (level >= 0) {
                i = SkipLongBracket(text, i, level);
                if (i < 0)
                    return -1;
                continue;
            }
        }
        if (c == u'"' || c == u'\'') {
            ++i;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. A line break does end it, which keeps an unclosed quote from swallowing the
            // rest of the script.
            while (i < text.size() && text[i] != c && text[i] != u'\n')
                i += text[i] == u'\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            // In "{a={}}" the depth goes 1, 2, 1, 0, and the result is 5, the index of the last
            // brace.
            if (--depth == 0)
                return i;
        }
        ++i;
    }
    return -1;
}

// A Lua string literal of the text.
QString LuaQuoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            // Control characters get exactly three digits, because Lua reads up to three: the
            // character 1 followed by "2" must be "\0012", as "\12" would be a line break.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\%1").arg(int(c.unicode()), 3, 10, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

bool IsLuaKeyword(const QString& word)
{
    static const QStringList keywords = {
        QStringLiteral("and"),   QStringLiteral("break"),  QStringLiteral("do"),   QStringLiteral("else"),
        QStringLiteral("elseif"), QStringLiteral("end"),   QStringLiteral("false"), QStringLiteral("for"),
        QStringLiteral("function"), QStringLiteral("goto"), QStringLiteral("if"),  QStringLiteral("in"),
        QStringLiteral("local"), QStringLiteral("nil"),    QStringLiteral("not"),  QStringLiteral("or"),
        QStringLiteral("repeat"), QStringLiteral("return"), QStringLiteral("then"), QStringLiteral("true"),
        QStringLiteral("until"), QStringLiteral("while")};
    return keywords.contains(word);
}

// A name, or names joined by ".", that Lua reads as a variable.
bool IsLuaName(const QString& text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QStringList parts = text.split(QLatin1Char('.'));
    // Each part is tested alone, so "a.b" passes and "a.end" does not. An empty text has one empty
    // part and fails.
    for (const QString& part : parts)
        if (!name.match(part).hasMatch() || IsLuaKeyword(part))
            return false;
    return true;
}

// A decimal or hexadecimal number as Lua writes one.
bool IsLuaNumber(const QString& text)
{
    // "-5", "0x1F", ".5" and "1e3" match; "+5" does not and is written as a string.
    static const QRegularExpression number(QStringLiteral(
        "^-?(0[xX][0-9A-Fa-f]+|([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?)$"));
    return number.match(text).hasMatch();
}

QString Text(IKRObject* object, const char* name)
{
    return object->AsPropertyManager()->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
}

} // namespace

TLUAScriptTriggers::TLUAScriptTriggers(IBlockObject* parent)
    : TKRObjectVec(&TLUAScriptTrigger::ClassID, parent, BlockID, u"trigger", 0)
{
}

TScriptLUA::TScriptLUA(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_triggers = std::make_unique<TLUAScriptTriggers>(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)));
    // "Options" and "Enabled" share m_options: "Enabled" is its lowest bit, so setting "Options"
    // to 3 also sets "Enabled" to 1.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Options"), ttypUInt32(), tstor(&m_options, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("Script"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("ScriptTmp"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Enabled"), ttypUInt32(), tstor(&m_options, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("ErrorMsg"), ttypString32767(), tstorLocal(), taccDirect(), tpresDefault()},
    };
    // The count must follow the number of entries in the array.
    CreateProperties(set, 5, FIXED_PROP_GROUP);
}

TScriptLUA::~TScriptLUA()
{
    // The list has this script as its parent, so it goes first, while the script's other members
    // still exist.
    m_triggers.reset();
}

void TScriptLUA::SetClocks(TLUAClock* check, std::function<QDateTime()> calendar)
{
    // The pointer is kept for later parses, so the clock must live as long as ParseScript can be
    // called.
    m_clock = check;
    m_calendar = std::move(calendar);
}

qint16 TScriptLUA::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    // The triggers are an extra for full XML output. Other formats, reads and values-only output
    // skip them, and the returned state is that of the values block alone.
    if (filter->GetFilterKind() == bfkXML && filter->GetMode() == bfmWrite && !(filter->GetFlags() & bffValuesOnly))
    {
        IBlockObject* triggers = m_triggers.get();
        filter->DoIONamedBO(u"&Triggers.AsBO()", triggers, TLUAScriptTriggers::BlockID);
    }
    return state;
}

bool TScriptLUA::Check(TKRObjectVec& triggers, const QString& script, QString& errorText, TLUAClock* clock)
{
    // The old triggers go even if the script then fails, so a failed check does not keep the
    // earlier list.
    triggers.Clear();
    // The parser gets a bare pointer into this array, so the array has to outlive the run.
    const QByteArray text = platform::Windows1252::fromUnicode(script);
    TLUAParser parser(text.constData(), &triggers, clock);
    const bool ok = parser.Execute(CheckTimeoutMs) == TLUAExecEnv::lesOK;
    errorText = ok ? QString() : platform::Windows1252::toUnicode(QByteArray::fromStdString(parser.GetStatusText()));
    return ok;
}

bool TScriptLUA::ParseScript()
{
    // A parse would clear the list from which the table is being built. A refused call leaves
    // "ErrorMsg" as it was, so false alone does not mean that the script has an error.
    if (m_regenerating)
        return false;
    m_checking = true;
    QString errorText;
    const bool ok = Check(*m_triggers, GetPropertyText(QStringLiteral("Script"), nullptr, QString()), errorText, m_clock);
    // Written after success too, where the empty text removes the previous error.
    SetPropText(QStringLiteral("ErrorMsg"), errorText);
    if (!ok)
        Quorinfo_ns::QuorInfo().Print(TraceError, u"Error parsing Custom functions script:\n\n %s", errorText);
    m_checking = false;
    return ok;
}

QString TScriptLUA::Regenerate(TKRObjectVec& triggers, const QString& script, const QDateTime& now)
{
    // The first marker counts, and a script without one comes back unchanged.
    const qsizetype marker = script.indexOf(Marker, 0, Qt::CaseInsensitive);
    if (marker < 0)
        return script;
    const qsizetype p = marker + Marker.size();
    // Only blanks may stand between the marker and its table: anything else is
    // not the table, and replacing up to some later block would eat script text.
    qsizetype open = p;
    while (open < script.size() && script[open].isSpace())
        ++open;
    if (open >= script.size() || script[open] != u'{')
        return script;
    const qsizetype e = BlockEnd(script, open);
    // An unclosed table has no known end, so the script is left alone.
    if (e < 0)
        return script;

    QString table = QStringLiteral("{\n\t-- table generated at %1\n").arg(QLocale::system().toString(now, QLocale::ShortFormat));
    for (quint32 i = 0; i < triggers.Size(); ++i) {
        IKRObject* entry = triggers.GetKRObject(i);
        if (!entry)
            continue;
        auto* logicID = dynamic_cast<TLogicID*>(entry->AsPropertyManager()->GetPropObject(QStringLiteral("logicid")));
        const QString function = Text(entry, "function");
        const QString param = Text(entry, "param");
        const QString comment = Text(entry, "comment");
        // An entry without a logic ID still gets a line, with the ID 0x00000000; a value of 0x1A2B
        // is written as 0x00001A2B.
        const unsigned int value = logicID ? logicID->GetValue() : 0u;
        table += QStringLiteral("\t{id=0x") + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
        // A function text that is no Lua name (an anonymous function's "function() {}") would break the script.
        if (IsLuaName(function))
            table += QStringLiteral(", func=") + function;
        if (!param.isEmpty())
            table += QStringLiteral(", param=") + (IsLuaNumber(param) ? param : LuaQuoted(param));
        if (!comment.isEmpty())
            table += QStringLiteral(", comment=") + LuaQuoted(comment);
        table += QStringLiteral("},\n");
    }
    table += QLatin1Char('}');
    Quorinfo_ns::QuorInfo().Print(TraceDebug, u"Generated LUA Trigger Table: %s", table);
    // Blanks between marker and table are dropped. In "TRIGGER= {a}" p is 8, the brace opens at 9
    // and e is 11, so the new table directly follows the equals sign and the text from 12 on is
    // kept.
    return script.left(p) + table + script.mid(e + 1);
}

bool TScriptLUA::UpdateTriggerTable()
{
    // During a check the list may be empty or half filled, and a table made from it would lose
    // triggers.
    if (m_checking)
        return false;
    m_regenerating = true;
    const QString script = GetPropertyText(QStringLiteral("Script"), nullptr, QString());
    const QDateTime now = m_calendar ? m_calendar() : QDateTime::currentDateTime();
    const QString regenerated = Regenerate(*m_triggers, script, now);
    // The table holds its time of generation, so the text can differ even when no trigger has
    // changed. A script without a replaceable table is equal and is not set again, yet the result
    // is still true.
    if (regenerated != script)
        SetPropText(QStringLiteral("Script"), regenerated);
    m_regenerating = false;
    return true;
}

} // namespace Krd_ns

/*
 * Turns the process's command-line switches into the options form to show and its start-up
 * parameters. The parsers take an argument list, and the two global functions at the end feed them
 * the running process's own. Numeric values go through ReadNumber, which answers 0 for text it
 * can't read.
 */
#include "KestraRemoteParams.h"

#include "TKestraAutoServer.h"

#include <QCoreApplication>

namespace KestraRemote {

QStringList ProcessArguments()
{
    // Drops the program name at index 0; the application object must exist before this call.
    return QCoreApplication::arguments().mid(1);
}

bool IsShowOptions(const QStringList &args)
{
    for (const QString &a : args)
        if (TKestraAutoServer::IsSwitch(a, QStringLiteral("showoptions")))
            return true;
    return false;
}

// The first argument with the key decides, even if its value is unknown. The key is
// case-sensitive, the value is not.
int GetOptionsForm(const QStringList &args)
{
    static const QString key = QStringLiteral("-optionsform:");
    for (const QString &a : args) {
        if (!a.startsWith(key))
            continue;
        const QString value = a.mid(key.size());
        if (value.compare(QLatin1String("Logging"), Qt::CaseInsensitive) == 0)
            return kFormLogging;
        if (value.compare(QLatin1String("Preferences"), Qt::CaseInsensitive) == 0)
            return kFormPreferences;
        return kFormNone;
    }
    return kFormNone;
}

std::int32_t ReadNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    QStringView rest = text.mid(i);
    int base = 10;
    for (const char16_t *prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (rest.startsWith(QStringView(prefix))) {
            rest = rest.mid(QStringView(prefix).size());
            base = 16;
            break;
        }
    }
    // Leading zeros count towards the eight hex digits, so "0x000000001" gives 0.
    if (rest.isEmpty() || (base == 16 && rest.size() > 8))
        return 0;
    qint64 value = 0;
    for (QChar c : rest) {
        const char16_t u = c.toLower().unicode();
        const int digit = u >= u'0' && u <= u'9' ? u - u'0' : base == 16 && u >= u'a' && u <= u'f' ? 10 + (u - u'a') : -1;
        if (digit < 0)
            return 0;
        // Checking the limit after each digit keeps this product within qint64, however long the
        // text.
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL)
            return 0;
    }
    if (base == 16)
        value = std::int32_t(std::uint32_t(value)); // the bit pattern, signed
    // The sign applies after the reinterpretation: "-$FFFFFFFF" is 1, while "-$80000000" becomes
    // 2147483648 and fails the range check.
    value = negative ? -value : value;
    if (value > 0x7FFFFFFFLL || value < -0x80000000LL)
        return 0;
    return std::int32_t(value);
}

// A repeated switch overwrites the earlier value. The window handle passes through uint32 so that
// "$FFFF0000", negative as int32, widens without sign extension.
TParams ReadParams(const QStringList &args)
{
    TParams p;
    for (const QString &a : args) {
        // Only the first switch that an argument starts with is read from it.
        if (a.startsWith(QLatin1String("-wnd:")))
            p.ParentWindow = quintptr(std::uint32_t(ReadNumber(QStringView(a).mid(5))));
        else if (a.startsWith(QLatin1String("-posx:")))
            p.Left = ReadNumber(QStringView(a).mid(6));
        else if (a.startsWith(QLatin1String("-posy:")))
            p.Top = ReadNumber(QStringView(a).mid(6));
        else if (a.startsWith(QLatin1String("-initload:")))
            p.InitialLoad = ReadNumber(QStringView(a).mid(10)) != 0;
    }
    return p;
}

} // namespace KestraRemote

bool KestraRemote_IsShowOptions()
{
    return KestraRemote::IsShowOptions(KestraRemote::ProcessArguments());
}

int KestraRemote_GetOptionsForm()
{
    return KestraRemote::GetOptionsForm(KestraRemote::ProcessArguments());
}

#include "TKestraCommandLine.h"

bool TKestraCommandLine::IsHelpArgument(const QString &argument)
{
    return !argument.isEmpty() && QString::fromLatin1(kHelpText).contains(argument, Qt::CaseSensitive);
}

int TKestraCommandLine::HelpRequestCount(const QStringList &arguments)
{
    int count = 0;
    for (const QString &argument : arguments)
        if (IsHelpArgument(argument))
            ++count;
    return count;
}

bool TKestraCommandLine::HasNoHide(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        if (argument.compare(QLatin1String("NOHIDE"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

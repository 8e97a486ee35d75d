#pragma once
// How the server reads its own arguments (the program path is not among them).

#include <QString>
#include <QStringList>

class TKestraCommandLine
{
public:
    // An argument asks for the usage text when it is a piece of this text, as it always was: "-?",
    // "/?", "/help", "--help" and also "help" or "-h". An empty argument never does.
    static constexpr const char *kHelpText = "/? -? /help --help";

    static bool IsHelpArgument(const QString &argument);
    // How many of the arguments ask for the usage text: each of them is answered.
    static int HelpRequestCount(const QStringList &arguments);
    // "NOHIDE" as a whole argument, any letter case: the main window is visible at start.
    static bool HasNoHide(const QStringList &arguments);
};

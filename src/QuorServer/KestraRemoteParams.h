#pragma once
// The command line of the options process: its switch, the form it shows, the
// parent window, the form's position and whether the loaded options go to the
// running server at start. A switch counts only as a whole argument
// ("-showoptions", also "/showoptions", any letter case) or, for the switches
// with a value, at the start of an argument.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace KestraRemote {

enum TOptionsForm : int { kFormLogging = 1, kFormPreferences = 2, kFormNone = 255 };

struct TParams
{
    quintptr ParentWindow = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    bool InitialLoad = false;
};

// The process's arguments without the program (tests pass their own).
QStringList ProcessArguments();

bool IsShowOptions(const QStringList &args);
int GetOptionsForm(const QStringList &args);
// Visits the arguments in order; a later switch of the same kind wins.
TParams ReadParams(const QStringList &args);
// A 32-bit number: blanks, an optional sign, decimal digits or up to eight hexadecimal digits after
// "$", "x", "X", "0x" or "0X" (the bit pattern read as signed). Anything else gives 0.
std::int32_t ReadNumber(QStringView text);

} // namespace KestraRemote

// The options process's view of its command line.
bool KestraRemote_IsShowOptions();
int KestraRemote_GetOptionsForm();

/*
 * Maps a device type code to its display name, from a table for the low codes and by separate
 * checks for the two special ones.
 */
#include "BCDeviceType.h"

#include "KestraLibForm.h"

#include <array>

namespace Kestralib_ns {

namespace {

// The position is the type code, so entries must not move. Code 11 has no name and holds null.
constexpr std::array<const char *, 22> kNames = {
    "(Service)",       "61/BW",        "61/LW",         "KX571-046 (TFT)",         "61/JW",
    "61/HF",           "Velkor Console", "61-3926 (TFT)", "Series61/PT",           "Series61/NH",
    "Series61/RB",     nullptr,        "QUOR NH IP",    "Series61/PT2",            "Series61/NH2",
    "Series61/RB2",    "(Service Brask)", "OSTREL Plemora", "61-8346",             "(Service Controller 38)",
    "Series61/NH3",    "Series61/RB3",
};

} // namespace

QString BCDeviceTypeName(TBCDeviceType type)
{
    const bool serverForm = KestraLibForm() == TKestraLibForm::Server;
    // Codes 20 and 21 have names only in the server form; elsewhere they give "(unknown)".
    if (type < kNames.size() && kNames[type] && (serverForm || type < 20))
        return QString::fromLatin1(kNames[type]);
    if (type == kBCDeviceTypeV5)
        return QStringLiteral("KX 5710D");
    if (type == kBCDeviceTypeConnLost)
        return QStringLiteral("(Conn. lost)");
    return QStringLiteral("(unknown)");
}

} // namespace Kestralib_ns

/*
 * Answers both questions from the running system: whether the machine-wide hive is writable, and
 * the calling process's numeric user id.
 */
#include "ServerTokens.h"

#include "Registry.h"

#include <unistd.h>

int TokenIsElevated()
{
    try
    {
        return platform::Registry::isHiveWritable(platform::Registry::Hive::LocalMachine) ? 1 : 0;
    }
    catch (...)
    {
        return -1;
    }
}

QString GetCurrentUserSID()
{
    return QStringLiteral("S-1-22-1-") + QString::number(::getuid());
}

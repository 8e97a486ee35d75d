#include "UserDisplayName.h"

#include "TQuorInfoFormatter.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

// The part of the field before the first comma.
QString GetAccountDisplayName()
{
    passwd record{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) != 0 || !found || !record.pw_gecos)
        return QString();
    return QString::fromLocal8Bit(record.pw_gecos).section(u',', 0, 0).trimmed();
}

QString GetUserLoginName()
{
    passwd record{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &record, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(record.pw_name);
    return qEnvironmentVariable("USER");
}

QString GetUserDisplayName(const std::function<QString()> &systemName)
{
    auto &engine = Quorinfo_ns::QuorInfo();
    const QString name = systemName ? systemName() : GetAccountDisplayName();
    if (!name.isEmpty()) {
        engine.Print(0x105, u"GetUserNameW- Got username from system. %s; Res: 0x%08x", name, 1u);
        return name;
    }
    engine.Print(0x103, u"Got no username from system!");
    const QString environment = qEnvironmentVariable("USERNAME");
    if (!environment.isEmpty()) {
        engine.Print(0x105, u"Got username from environment: %s", environment);
        return environment;
    }
    return QStringLiteral("NO User");
}

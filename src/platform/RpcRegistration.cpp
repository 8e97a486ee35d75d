/*
 * Ties a class id to its server program in the registry layer. Registering and unregistering touch
 * the user's hive only, while lookup falls back to the machine's. A RegistryError ends here:
 * callers see false or an empty result.
 */
#include "RpcRegistration.h"

#include "Registry.h"

#include <QDir>

namespace platform {

namespace {
constexpr const char *kVersionValue = "Version";
}

QString RpcRegistration::keyPath(const QUuid &classId)
{
    return QStringLiteral("\\Software\\Classes\\CLSID\\") + classId.toString(QUuid::WithBraces).toUpper() +
           QStringLiteral("\\LocalServer32");
}

bool RpcRegistration::registerServer(const QUuid &classId, const QString &absolutePath, std::uint32_t version)
{
    if (!QDir::isAbsolutePath(absolutePath))
        return false;
    try {
        Registry reg(Registry::Hive::CurrentUser);
        if (!reg.openKey(keyPath(classId), true))
            return false;
        reg.writeString(QString(), absolutePath);
        // Stored as a signed number and cast back in lookup, so high versions survive: 0x80000001
        // is written as -2147483647.
        reg.writeInteger(QLatin1String(kVersionValue), static_cast<qint32>(version));
        return true;
    } catch (const RegistryError &) {
        return false;
    }
}

bool RpcRegistration::unregisterServer(const QUuid &classId)
{
    try {
        Registry reg(Registry::Hive::CurrentUser);
        // A registration in the machine's hive stays, and lookup then finds that one.
        return reg.deleteKey(keyPath(classId));
    } catch (const RegistryError &) {
        return false;
    }
}

std::optional<RpcRegistration::Entry> RpcRegistration::lookup(const QUuid &classId)
{
    for (auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine}) {
        try {
            Registry reg(hive, Registry::Access::Read);
            if (!reg.openKey(keyPath(classId), false))
                continue;
            Entry e;
            e.path = reg.readString(QString());
            // A version that is missing or of another type leaves 0, and the entry still counts.
            if (reg.valueType(QLatin1String(kVersionValue)) == Registry::ValueType::Integer)
                e.version = static_cast<std::uint32_t>(reg.readInteger(QLatin1String(kVersionValue)));
            return e;
        } catch (const RegistryError &) {
            // A failure in the user's hive does not hide the machine's entry.
            continue;
        }
    }
    return std::nullopt;
}

} // namespace platform

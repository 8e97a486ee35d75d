#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace platform {

// Where a class's server program is registered for activation: the key
// "Software\Classes\CLSID\{class id}\LocalServer32" of the registry layer, its default value the
// program's absolute path and "Version" its packed version. The user's hive is looked at first,
// then the machine's.
class RpcRegistration
{
public:
    struct Entry
    {
        QString path;
        std::uint32_t version = 0;
    };

    static QString keyPath(const QUuid &classId);
    // Writes into the user's hive; false for a path that is not absolute or a registry failure.
    static bool registerServer(const QUuid &classId, const QString &absolutePath, std::uint32_t version);
    static bool unregisterServer(const QUuid &classId);
    static std::optional<Entry> lookup(const QUuid &classId);
};

} // namespace platform

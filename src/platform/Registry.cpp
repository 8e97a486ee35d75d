#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>

namespace platform {

namespace {

// -1: decide by the file rights, 0 / 1: set by a test.
std::atomic<int> g_machineWritable{-1};

// Constant-initialised: the trace engine reads the registry while the program's
// static objects are still being made, in an order no file controls.
constexpr QLatin1StringView kKeyMarker(".k");

QString encodeName(const QString &name)
{
    // '.' is encoded too, so no encoded name can collide with the key marker.
    return QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray(), "."));
}

QString decodeName(const QString &encoded)
{
    return QUrl::fromPercentEncoding(encoded.toLatin1());
}

QString valueKey(const QString &name)
{
    return QLatin1Char('v') + encodeName(name);
}

const char *typeTag(Registry::ValueType t)
{
    switch (t) {
    case Registry::ValueType::String:
        return "sz:";
    case Registry::ValueType::ExpandString:
        return "expand:";
    case Registry::ValueType::Integer:
        return "dword:";
    case Registry::ValueType::Binary:
        return "binary:";
    default:
        return "";
    }
}

Registry::ValueType typeOf(const QString &raw)
{
    for (auto t : {Registry::ValueType::String, Registry::ValueType::ExpandString, Registry::ValueType::Integer,
                   Registry::ValueType::Binary})
        if (raw.startsWith(QLatin1StringView(typeTag(t))))
            return t;
    return Registry::ValueType::Unknown;
}

QString payload(const QString &raw)
{
    return raw.mid(raw.indexOf(u':') + 1);
}

} // namespace

Registry::Registry(Hive hive, Access access) : m_hive(hive), m_access(access)
{
    setHive(hive);
}

Registry::~Registry() = default;

void Registry::setHive(Hive hive)
{
    closeKey();
    m_hive = hive;
    m_settings = std::make_unique<QSettings>(hiveFile(hive), QSettings::IniFormat);
}

QString Registry::rootFolder()
{
    const QString env = qEnvironmentVariable(kRootVariable);
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quor/registry");
}

QString Registry::hiveFile(Hive hive)
{
    return rootFolder() +
           (hive == Hive::LocalMachine ? QStringLiteral("/HKEY_LOCAL_MACHINE.ini") : QStringLiteral("/HKEY_CURRENT_USER.ini"));
}

bool Registry::isHiveWritable(Hive hive)
{
    if (hive == Hive::LocalMachine) {
        const int forced = g_machineWritable.load();
        if (forced >= 0)
            return forced == 1;
    }
    const QFileInfo file(hiveFile(hive));
    if (file.exists())
        return file.isWritable();
    // A missing hive can be written when its folder can be made: the nearest folder above it that
    // exists must be writable. Walked by name, as a fresh home has none of the folders below it.
    QFileInfo folder(file.absolutePath());
    while (!folder.exists()) {
        const QString parent = folder.absolutePath();
        if (parent == folder.absoluteFilePath())
            return false;
        folder = QFileInfo(parent);
    }
    return folder.isDir() && folder.isWritable();
}

void Registry::setMachineHiveWritable(std::optional<bool> writable)
{
    g_machineWritable = writable ? (*writable ? 1 : 0) : -1;
}

QString Registry::resolve(const QString &path) const
{
    QString full = path.startsWith(u'\\') || !m_open ? path : m_path + u'\\' + path;
    QStringList parts = full.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

QString Registry::group(const QString &keyPath) const
{
    QStringList out;
    for (const QString &p : keyPath.split(u'\\', Qt::SkipEmptyParts))
        out << encodeName(p);
    return out.join(u'/');
}

void Registry::sync() const
{
    if (m_batchDepth == 0)
        m_settings->sync();
}

void Registry::beginBatch()
{
    ++m_batchDepth;
}

void Registry::endBatch()
{
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth == 0) {
        m_settings->sync();
        if (m_settings->status() != QSettings::NoError)
            throw RegistryError("Failed to write the changes to " + m_settings->fileName().toStdString());
    }
}

bool Registry::keyExistsResolved(const QString &keyPath) const
{
    if (keyPath.isEmpty())
        return true;
    sync();
    return m_settings->contains(group(keyPath) + u'/' + kKeyMarker);
}

bool Registry::openKey(const QString &path, bool canCreate)
{
    const QString target = resolve(path);
    if (m_access == Access::All && !isHiveWritable(m_hive))
        return false;
    if (!keyExistsResolved(target)) {
        if (!canCreate || m_access == Access::Read)
            return false;
        // Every level of the path exists as a key of its own.
        QString partial;
        for (const QString &p : target.split(u'\\')) {
            partial = partial.isEmpty() ? p : partial + u'\\' + p;
            m_settings->setValue(group(partial) + u'/' + kKeyMarker, true);
        }
        sync();
        if (m_settings->status() != QSettings::NoError)
            return false;
    }
    m_path = target;
    m_open = true;
    return true;
}

bool Registry::keyExists(const QString &path) const
{
    return keyExistsResolved(resolve(path));
}

void Registry::closeKey()
{
    m_open = false;
    m_path.clear();
}

QStringList Registry::valueNames() const
{
    if (!m_open)
        return {};
    sync();
    m_settings->beginGroup(group(m_path));
    QStringList names;
    for (const QString &k : m_settings->childKeys())
        if (k.startsWith(u'v'))
            names << decodeName(k.mid(1));
    m_settings->endGroup();
    return names;
}

QStringList Registry::keyNames() const
{
    if (!m_open)
        return {};
    sync();
    m_settings->beginGroup(group(m_path));
    QStringList names;
    for (const QString &g : m_settings->childGroups())
        names << decodeName(g);
    m_settings->endGroup();
    return names;
}

std::optional<QString> Registry::rawValue(const QString &name) const
{
    if (!m_open)
        return std::nullopt;
    const QVariant v = m_settings->value(group(m_path) + u'/' + valueKey(name));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

Registry::ValueType Registry::valueType(const QString &name) const
{
    sync();
    const auto raw = rawValue(name);
    return raw ? typeOf(*raw) : ValueType::None;
}

QString Registry::readString(const QString &name) const
{
    const auto raw = rawValue(name);
    if (!raw)
        throw RegistryError("Value not found: " + name.toStdString());
    const ValueType t = typeOf(*raw);
    if (t != ValueType::String && t != ValueType::ExpandString)
        throw RegistryError("Invalid data type for '" + name.toStdString() + "'");
    return payload(*raw);
}

qint32 Registry::readInteger(const QString &name) const
{
    const auto raw = rawValue(name);
    if (!raw)
        throw RegistryError("Value not found: " + name.toStdString());
    if (typeOf(*raw) != ValueType::Integer)
        throw RegistryError("Invalid data type for '" + name.toStdString() + "'");
    return qint32(payload(*raw).toLongLong());
}

QByteArray Registry::readBinary(const QString &name) const
{
    const auto raw = rawValue(name);
    if (!raw)
        throw RegistryError("Value not found: " + name.toStdString());
    if (typeOf(*raw) != ValueType::Binary)
        throw RegistryError("Invalid data type for '" + name.toStdString() + "'");
    return QByteArray::fromHex(payload(*raw).toLatin1());
}

void Registry::checkWritable(const QString &name) const
{
    if (!m_open)
        throw RegistryError("No key open to write '" + name.toStdString() + "'");
    if (m_access == Access::Read || !isHiveWritable(m_hive))
        throw RegistryError("Failed to set data for '" + name.toStdString() + "'");
}

void Registry::writeRaw(const QString &name, const QString &raw)
{
    checkWritable(name);
    m_settings->setValue(group(m_path) + u'/' + valueKey(name), raw);
    sync();
    if (m_settings->status() != QSettings::NoError)
        throw RegistryError("Failed to set data for '" + name.toStdString() + "'");
}

void Registry::writeString(const QString &name, const QString &value)
{
    writeRaw(name, QLatin1StringView(typeTag(ValueType::String)) + value);
}

void Registry::writeExpandString(const QString &name, const QString &value)
{
    writeRaw(name, QLatin1StringView(typeTag(ValueType::ExpandString)) + value);
}

void Registry::writeInteger(const QString &name, qint32 value)
{
    writeRaw(name, QLatin1StringView(typeTag(ValueType::Integer)) + QString::number(value));
}

void Registry::writeBinary(const QString &name, const QByteArray &value)
{
    writeRaw(name, QLatin1StringView(typeTag(ValueType::Binary)) + QString::fromLatin1(value.toHex()));
}

bool Registry::deleteValue(const QString &name)
{
    checkWritable(name);
    const QString key = group(m_path) + u'/' + valueKey(name);
    if (!m_settings->contains(key))
        return false;
    m_settings->remove(key);
    sync();
    return m_settings->status() == QSettings::NoError;
}

bool Registry::deleteKey(const QString &path)
{
    const QString target = resolve(path);
    if (target.isEmpty() || m_access == Access::Read || !isHiveWritable(m_hive) || !keyExistsResolved(target))
        return false;
    m_settings->remove(group(target));
    sync();
    if (m_open && (m_path == target || m_path.startsWith(target + u'\\')))
        closeKey();
    return m_settings->status() == QSettings::NoError;
}

} // namespace platform

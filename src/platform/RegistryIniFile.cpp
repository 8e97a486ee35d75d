/*
 * Maps section and name pairs onto one registry key by moving a single shared Registry object to
 * the section's sub-key before each value access. Reads open without creating and fall back to the
 * caller's default; writes create the section or throw. The open key therefore changes even in
 * const methods, and no method relies on where the last one left it.
 */
#include "RegistryIniFile.h"

namespace platform {

RegistryIniFile::RegistryIniFile(const QString &keyPath, Registry::Hive hive)
    : m_keyPath(keyPath), m_registry(hive, Registry::Access::All)
{
    // The leading separator makes every later path start at the hive, not at the section opened
    // last: "App" with section "Main" opens "\App\Main".
    if (!m_keyPath.startsWith(u'\\'))
        m_keyPath.prepend(u'\\');
    m_open = m_registry.openKey(m_keyPath, true);
}

RegistryIniFile::~RegistryIniFile() = default;

bool RegistryIniFile::openSection(const QString &section, bool create) const
{
    return m_open && m_registry.openKey(m_keyPath + u'\\' + section, create);
}

bool RegistryIniFile::valueExists(const QString &section, const QString &name) const
{
    return openSection(section, false) && m_registry.valueExists(name);
}

qint32 RegistryIniFile::readInteger(const QString &section, const QString &name, qint32 defaultValue) const
{
    if (!openSection(section, false))
        return defaultValue;
    // The type is checked first because Registry's reads throw on a missing or differently typed
    // value.
    switch (m_registry.valueType(name)) {
    case Registry::ValueType::Integer:
        return m_registry.readInteger(name);
    case Registry::ValueType::String:
    case Registry::ValueType::ExpandString: {
        bool ok = false;
        // Text " 42 " gives 42; "4x", "0x1F" or a number beyond 32 bits gives the default.
        const qint32 value = m_registry.readString(name).trimmed().toInt(&ok, 10);
        return ok ? value : defaultValue;
    }
    default:
        return defaultValue;
    }
}

QString RegistryIniFile::readString(const QString &section, const QString &name, const QString &defaultValue) const
{
    if (!openSection(section, false))
        return defaultValue;
    switch (m_registry.valueType(name)) {
    case Registry::ValueType::Integer:
        return QString::number(m_registry.readInteger(name));
    case Registry::ValueType::String:
    case Registry::ValueType::ExpandString:
        return m_registry.readString(name);
    default:
        return defaultValue;
    }
}

void RegistryIniFile::writeInteger(const QString &section, const QString &name, qint32 value)
{
    if (!openSection(section, true))
        throw RegistryError("cannot open the section " + section.toStdString());
    if (m_registry.valueType(name) == Registry::ValueType::String)
        m_registry.writeString(name, QString::number(value));
    else
        m_registry.writeInteger(name, value);
}

void RegistryIniFile::writeString(const QString &section, const QString &name, const QString &value)
{
    if (!openSection(section, true))
        throw RegistryError("cannot open the section " + section.toStdString());
    m_registry.writeString(name, value);
}

void RegistryIniFile::eraseSection(const QString &section)
{
    if (!m_open)
        throw RegistryError("the key is not open");
    // An earlier call may have left this section open. The full paths below need no open key, and
    // a missing section counts as erased.
    m_registry.closeKey();
    if (m_registry.keyExists(m_keyPath + u'\\' + section) && !m_registry.deleteKey(m_keyPath + u'\\' + section))
        throw RegistryError("cannot delete the section " + section.toStdString());
}

} // namespace platform

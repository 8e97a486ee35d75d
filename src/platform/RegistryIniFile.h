#pragma once

#include "Registry.h"

#include <QString>

namespace platform {

// The registry seen as an INI file, in the manner of the class library's registry INI class: the
// file is one key, a section is a sub-key of it, a value is a named value of that sub-key.
// Integers are written as registry numbers, texts as strings; an integer written over a value
// that exists as text stays text (decimal). One object per thread.
class RegistryIniFile
{
public:
    // Opens the key (a path from the hive, "\" separated), creating it when missing. isOpen()
    // tells whether that worked.
    explicit RegistryIniFile(const QString &keyPath, Registry::Hive hive = Registry::Hive::CurrentUser);
    ~RegistryIniFile();
    RegistryIniFile(const RegistryIniFile &) = delete;
    RegistryIniFile &operator=(const RegistryIniFile &) = delete;

    bool isOpen() const { return m_open; }
    QString keyPath() const { return m_keyPath; }

    bool valueExists(const QString &section, const QString &name) const;
    // A missing value, or a text that is no decimal number, reads as the default.
    qint32 readInteger(const QString &section, const QString &name, qint32 defaultValue) const;
    // A missing value reads as the default; a number reads as its decimal text.
    QString readString(const QString &section, const QString &name, const QString &defaultValue) const;
    // Throws RegistryError when the value cannot be written.
    void writeInteger(const QString &section, const QString &name, qint32 value);
    void writeString(const QString &section, const QString &name, const QString &value);
    // Removes the section with its values; throws RegistryError when it cannot.
    void eraseSection(const QString &section);
    // Many changes reach the file in one write (see Registry::beginBatch).
    void beginBatch() { m_registry.beginBatch(); }
    void endBatch() { m_registry.endBatch(); }

private:
    // Opens the section's key; false when it is missing and may not be created.
    bool openSection(const QString &section, bool create) const;

    QString m_keyPath;
    bool m_open = false;
    mutable Registry m_registry;
};

} // namespace platform

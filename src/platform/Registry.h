#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace platform {

// A registry operation that could not be done (missing value, wrong type, read-only hive).
class RegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Keys and typed values in the manner of the system registry, kept in one INI file per hive under a
// root folder: $QUOR_REGISTRY_ROOT when set (tests point it at a temporary folder), else "Quor/registry"
// in the user's configuration folder. Key paths use "\" as separator; names are case-sensitive. Each
// value carries its type, so integers stay integers. The machine hive is read-only unless its file can
// be written. One object per thread; several objects may share a hive.
class Registry
{
public:
    enum class Hive : quint32 { CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };
    enum class Access { Read, All };
    enum class ValueType { None, String, ExpandString, Integer, Binary, Unknown };

    static constexpr const char *kRootVariable = "QUOR_REGISTRY_ROOT";

    explicit Registry(Hive hive = Hive::CurrentUser, Access access = Access::All);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    Hive hive() const { return m_hive; }
    // Closes the open key.
    void setHive(Hive hive);
    Access access() const { return m_access; }

    static QString rootFolder();
    static QString hiveFile(Hive hive);
    static bool isHiveWritable(Hive hive);
    // Tests decide whether the machine hive counts as writable (the default checks the file rights).
    static void setMachineHiveWritable(std::optional<bool> writable);

    // A path beginning with "\" starts at the hive, any other at the open key. Answers false when the
    // key is missing and may not be created, or when full access is asked of a read-only hive.
    bool openKey(const QString &path, bool canCreate);
    bool keyExists(const QString &path) const;
    void closeKey();
    bool hasOpenKey() const { return m_open; }
    // The open key's path from the hive, without leading separator.
    QString currentPath() const { return m_path; }

    QStringList valueNames() const;
    QStringList keyNames() const;
    ValueType valueType(const QString &name) const;
    bool valueExists(const QString &name) const { return valueType(name) != ValueType::None; }

    // Reads throw RegistryError when the value is missing or of another type.
    QString readString(const QString &name) const;
    qint32 readInteger(const QString &name) const;
    QByteArray readBinary(const QString &name) const;

    // Writes throw RegistryError when no key is open or the hive is read-only.
    void writeString(const QString &name, const QString &value);
    void writeExpandString(const QString &name, const QString &value);
    void writeInteger(const QString &name, qint32 value);
    void writeBinary(const QString &name, const QByteArray &value);
    bool deleteValue(const QString &name);
    // Deletes the key (relative as for openKey) with all its sub-keys.
    bool deleteKey(const QString &path);

    // Changes between beginBatch() and the matching endBatch() stay in this object and reach the
    // file once, at the end: each change otherwise rewrites and syncs the whole file, which on a
    // busy disk holds a caller that saves many values for seconds. Other objects see the changes
    // after the end. Batches nest; endBatch() throws RegistryError when the file cannot be written.
    void beginBatch();
    void endBatch();

private:
    QString resolve(const QString &path) const;
    QString group(const QString &keyPath) const;
    bool keyExistsResolved(const QString &keyPath) const;
    std::optional<QString> rawValue(const QString &name) const;
    void writeRaw(const QString &name, const QString &raw);
    void checkWritable(const QString &name) const;
    // Writes pending changes and reads the file's news, unless a batch runs.
    void sync() const;

    Hive m_hive;
    Access m_access;
    bool m_open = false;
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    int m_batchDepth = 0;
};

} // namespace platform

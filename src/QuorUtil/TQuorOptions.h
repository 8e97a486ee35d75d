#pragma once
// Typed options kept under one key of the maker's registry tree: "Software",
// "Quor", the program name and an optional sub-key, in the current user's or
// the local machine's hive. Every string and integer value is read into memory
// at construction; reads never touch the registry again. Every operation holds
// the store's lock, so one store may be used from several threads.

#include "TQuorSyncObject.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

class TQuorOptions
{
public:
    static constexpr int kLocalMachine = 2; // any other kind selects the current user
    static constexpr const char *kWriteTestValue = "TestWrite";

    // The configuration program reads only and always asks for full access;
    // the communication server opens a store it may not write read-only and
    // writes its options back.
    enum class TBuild { Program, Server };

    TQuorOptions(int kind, const QString &programName, const QString &subKey = QString(),
                 TBuild build = TBuild::Program);
    ~TQuorOptions();
    TQuorOptions(const TQuorOptions &) = delete;
    TQuorOptions &operator=(const TQuorOptions &) = delete;

    // True when the keys "Software", "Quor" and the program name exist in the
    // hive of the kind (nothing is created).
    static bool IsKnownQuorApp(const QString &programName, int kind, TBuild build = TBuild::Program);

    // The value as an integer (0 when absent); a text that is no number throws
    // platform::EConvertError.
    int32_t GetIntValue(const QString &name) const;
    // The value as text (empty when absent).
    QString GetStringValue(const QString &name) const;
    bool IsReadOnly() const { return m_readOnly; }
    quint32 RootHive() const { return m_rootHive; }

    // Server build.
    bool WriteToRegistry();
    // String values whose names begin with prefix, in name order.
    std::unique_ptr<QStringList> GetStringList(const QString &prefix) const;
    // Item i as prefix + i; names beyond the list are left as they are.
    void SetStringList(const QString &prefix, const QStringList &list);
    void SetValue(const QString &name, const QVariant &value);

private:
    void readRegistry();
    QStringList keyPath() const;

    quint32 m_rootHive;
    bool m_readOnly = false;
    QString m_programName;
    QString m_subKey;
    TBuild m_build;
    QMap<QString, QVariant> m_values;
    mutable Quorutil_ns::TQuorSyncObject m_lock;
};

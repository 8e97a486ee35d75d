#pragma once
// One entry of a project's diary: when it was made, by whom, with which
// program version, and its message. Main thread only.
#include "KRObject.h"

#include <functional>

namespace Krd_ns {

class IHistoryItem
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IHistoryItem() = default;
};

// Where a new entry's user name comes from; tests give their own.
struct THistoryUserSource
{
    // The user's display name from the operating system; on failure the
    // answer is false and the error code is the system's error number.
    std::function<bool(QString& name, quint32& error)> SystemName;
    // The environment variable USERNAME; empty when unset.
    std::function<QString()> EnvironmentName;
};

class THistoryItem : public TKRObject, public IHistoryItem
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    // System errors the user-name lookup reports.
    enum : quint32 {
        ErrorBufferTooSmall = 234,
        ErrorNameNotInFormat = 1332,
        ErrorNoDomainController = 1355,
    };
    // The display name lookup's buffer in characters.
    static constexpr int UserNameBuffer = 256;
    static constexpr quint8 FlagHidden = 0x01;
    static constexpr quint8 FlagOpen = 0x02;

    explicit THistoryItem(Bo_ns::IBlockObject* parent, quint32 id = 0);
    ~THistoryItem() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("ProjectDiary"); }
    // A hidden entry is not searched.
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    void InitNew() override;
    IKRObject* AsKRO() override { return this; }

    QString GetMessage() const;
    bool IsHidden() const { return m_flags & FlagHidden; }
    quint32 GetKRVersion() const { return m_version; }

    // The process's user-name source; an empty source asks the system.
    static void SetUserSource(const THistoryUserSource& source);
    // "NO User" when neither the system nor the environment has a name.
    static QString LookUpUserName();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::THistoryItem"); }

private:
    quint8 m_flags = 0;
    quint32 m_version = 0;
};

} // namespace Krd_ns

#pragma once
// Every setting of the communication server (logging, log filters, device
// restore, broadcast interface), readable and writable by name through the
// property manager and kept under Software\Quor\SERVER of the machine hive.
// No lock of its own: loaded, saved and changed on the main thread only.

#include "BVarString2.h"
#include "IKestraOptions.h"
#include "BlockObject.h"
#include "QuorPropertyManager.h"
#include "Registry.h"

#include <QString>

#include <cstdint>
#include <functional>

class TKestraOptions : public IKestraOptions, public Bo_ns::TBlockObject, public Bo_ns::TQuorPropertyManager
{
public:
    // Bits of the option word.
    enum : quint32 {
        kMemoLog = 1u << 0,
        kFileLog = 1u << 1,
        kLogAllPools = 1u << 2,
        kChangeDaily = 1u << 4,
        kKeepLast = 1u << 5,
        kLogSpecialPing = 1u << 6,
        kNoLogRemoteControl = 1u << 7,
        kNoLogDSPControl = 1u << 8,
        kNoLogFileTransfer = 1u << 9,
        kIPBCAutoBind = 1u << 10,
        kRestoreLogging = 1u << 11,
        kRestoreAddDevice = 1u << 12,
        kNoUDPErrorLog = 1u << 13,
        kAllClientActsLog = 1u << 14,
        kUDPEverythingLog = 1u << 15,
        kUDPGlobalLogicLog = 1u << 16,
        kNoUDPRouting = 1u << 17,
    };
    static constexpr const char16_t *kKeyPath = u"\\Software\\Quor\\SERVER";
    static constexpr int32_t kMaxLogFileSize = 31457280; // 30 MiB
    static constexpr quint32 kDefaultAutoBindTimeout = 5;
    static constexpr quint32 kDefaultKeepDays = 5;
    static constexpr quint16 kLogDirLength = 4096;

    // What the options need of their process: elevation (only an elevated
    // process may write the machine hive), the program's folder (with its
    // trailing separator), the application's mode (empty: the process application's,
    // 0 without one) and the owner's broadcast addresses (null when the object has no owner).
    struct TEnvironment {
        std::function<bool()> isElevated;
        QString programFolder;
        std::function<int()> appMode;
        std::function<void(quint32 send, quint32 receive, bool force)> setBroadcastAddrs;
    };

    TKestraOptions() : TKestraOptions(TEnvironment()) {}
    explicit TKestraOptions(TEnvironment environment);
    ~TKestraOptions() override;
    TKestraOptions(const TKestraOptions &) = delete;
    TKestraOptions &operator=(const TKestraOptions &) = delete;

    Bo_ns::TQuorPropertyManager *GetPropertyManager() override { return this; }
    Bo_ns::TQuorPropertyManager *QueryPropertyManager() override { return this; }
    void ApplyPropertiesTo(IKestraOptionsTarget &target) override { target.UsePropertyManager(this); }
    // The stream form (every option by name), in which options travel between processes.
    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    // Takes every value of the other options (a copy made by the options process).
    void AssignFrom(TKestraOptions &source);
    void Load(bool userChange) override;
    void Save() override;
    // Reads the options from the key of the hive; presets stay for missing values.
    void RegistryLoadOptions(platform::Registry::Hive hive, const QString &keyPath);

    void SetLogOptions(bool logAllPools, bool allClientActs, bool fileLog, bool memoLog) override;
    bool SetFileLog(bool on) override; // true when the bit changed
    QString GetLogDir() override;
    bool SetLogDir(const QString &dir) override;
    double GetLastGeneratedFileNameDate() override;
    bool SetLastGeneratedFileNameDate(double date) override;
    bool SetAutoBindOption(quint32 value) override; // false when unchanged

    quint32 OptionFlags() const { return m_flags; }
    bool GetNoUDPErrorLog() const override { return bit(kNoUDPErrorLog); }
    bool GetNoLogRemoteControl() const override { return bit(kNoLogRemoteControl); }
    bool GetNoLogDSPControl() const override { return bit(kNoLogDSPControl); }
    bool GetNoLogFileTransfer() const override { return bit(kNoLogFileTransfer); }
    bool GetLogAllPools() const override { return bit(kLogAllPools); }
    bool GetLogSpecialPing() const override { return bit(kLogSpecialPing); }
    bool GetMemoLog() const override { return bit(kMemoLog); }
    bool GetFileLog() const override { return bit(kFileLog); }
    bool GetAllClientActsLog() const override { return bit(kAllClientActsLog); }
    bool GetChangeDaily() const override { return bit(kChangeDaily); }
    bool GetKeepLast() const override { return bit(kKeepLast); }
    quint32 GetKeepLastDays() const override { return m_keepLastDays; }
    int32_t GetLogFileMaxSize() const override { return int32_t(m_logFileMaxSize); }
    bool GetUDPEverythingLog() const override { return bit(kUDPEverythingLog); }
    bool GetUDPGlobalLogicLog() const override { return bit(kUDPGlobalLogicLog); }
    bool GetIPBCAutoBind() const override { return bit(kIPBCAutoBind); }
    bool GetNoUDPRouting() const override { return bit(kNoUDPRouting); }
    bool GetRestoreLogging() const { return bit(kRestoreLogging); }
    bool GetRestoreAddDevice() const { return bit(kRestoreAddDevice); }
    quint32 GetAutoBindOption() const { return m_autoBindOption; }
    quint32 GetAutoBindTimeout() const { return m_autoBindTimeout; }
    quint32 GetBroadcastSend() const { return m_bcSend; }
    quint32 GetBroadcastReceive() const { return m_bcReceive; }
    quint8 GetBcBind() const { return m_bcBind; }

private:
    bool bit(quint32 mask) const { return (m_flags & mask) != 0; }
    void setBit(quint32 mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
    bool elevated() const { return m_env.isElevated && m_env.isElevated(); }
    int AppMode() const;

    TEnvironment m_env;
    quint32 m_flags = kNoLogRemoteControl | kNoLogDSPControl | kNoLogFileTransfer;
    quint32 m_keepLastDays = 0;
    quint32 m_autoBindOption = 1;
    quint32 m_autoBindTimeout = kDefaultAutoBindTimeout;
    quint32 m_bcSend = 0xFFFFFFFFu;
    quint32 m_bcReceive = 0;
    quint32 m_logFileMaxSize = 0; // signed in use; unsigned for the property
    quint8 m_bcBind = 1;
    Bo_ns::TBVarString2 m_logDir;
    bool m_userChange = false;
};

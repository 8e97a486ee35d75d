#pragma once
// The server options as the forms, the RPC layer and the server core use them:
// the property manager for access by name, load and save, and the named
// options one by one.
#include <QString>

#include <cstdint>

namespace Bo_ns {
class TQuorPropertyManager;
}

// Something that works on a property manager handed to it (a form or an editor of the options).
class IKestraOptionsTarget
{
public:
    virtual void UsePropertyManager(Bo_ns::TQuorPropertyManager *manager) = 0;

protected:
    ~IKestraOptionsTarget() = default;
};

class IKestraOptions
{
public:
    virtual Bo_ns::TQuorPropertyManager *GetPropertyManager() = 0;
    virtual Bo_ns::TQuorPropertyManager *QueryPropertyManager() = 0;
    virtual void Load(bool userChange) = 0;
    virtual void Save() = 0;
    virtual void SetLogOptions(bool logAllPools, bool allClientActs, bool fileLog, bool memoLog) = 0;
    virtual bool GetNoUDPErrorLog() const = 0;
    virtual bool GetNoLogRemoteControl() const = 0;
    virtual bool GetNoLogDSPControl() const = 0;
    virtual bool GetNoLogFileTransfer() const = 0;
    virtual bool GetLogAllPools() const = 0;
    virtual bool GetLogSpecialPing() const = 0;
    virtual bool GetMemoLog() const = 0;
    virtual bool GetFileLog() const = 0;
    virtual bool SetFileLog(bool on) = 0;
    virtual bool GetAllClientActsLog() const = 0;
    virtual bool GetChangeDaily() const = 0;
    virtual bool GetKeepLast() const = 0;
    virtual std::uint32_t GetKeepLastDays() const = 0;
    virtual std::int32_t GetLogFileMaxSize() const = 0;
    virtual QString GetLogDir() = 0;
    virtual bool SetLogDir(const QString &dir) = 0;
    virtual bool GetUDPEverythingLog() const = 0;
    virtual bool GetUDPGlobalLogicLog() const = 0;
    virtual bool GetIPBCAutoBind() const = 0;
    virtual double GetLastGeneratedFileNameDate() = 0;
    virtual bool SetLastGeneratedFileNameDate(double date) = 0;
    virtual bool SetAutoBindOption(std::uint32_t value) = 0;
    virtual ~IKestraOptions() = default;
    virtual bool GetNoUDPRouting() const = 0;
    // Hands this object's property manager to the target.
    virtual void ApplyPropertiesTo(IKestraOptionsTarget &target) = 0;
};

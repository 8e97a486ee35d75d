#pragma once
// What callers reach of the installer service: the files the program carries in its installer
// database, by install-item id.

#include <QString>

#include <cstdint>

class QIODevice;

namespace Quorapp {
class IQuorAppService;
}

namespace Inst_ns {

class IQuorInstallerDB;

class IQuorInstaller
{
public:
    virtual Quorapp::IQuorAppService *GetAppService() = 0;
    virtual IQuorInstallerDB *GetDB() = 0;
    // Every item as a setup program.
    virtual void Install() = 0;
    // The item's data (owned by the item), null for an unknown item.
    virtual QIODevice *GetFileData(uint32_t itemID) = 0;
    // The item's whole data appended to the target at its position.
    virtual bool CopyFileData(uint32_t itemID, QIODevice *target) = 0;
    virtual bool GetVersion(uint32_t itemID, uint32_t &version) = 0;
    // Installs the item of the installer database when its file type allows it.
    virtual bool Install(uint32_t itemID) = 0;
    // The item's destination with its placeholders and environment references expanded.
    virtual bool GetDestination(uint32_t itemID, QString &path) = 0;

protected:
    ~IQuorInstaller() = default;
};

} // namespace Inst_ns

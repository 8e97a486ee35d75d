#pragma once
// The installer service (component "QuorInstaller"): answers requests by install-item id from
// the installer database carried in the program, and puts a library or program of it in place.

#include "IQuorInstaller.h"
#include "TQuorAppServiceBase.h"
#include "TQuorInstallerDB.h"

#include <functional>
#include <memory>

namespace Inst_ns {

class TQuorInstaller : public Quorapp::TQuorAppServiceBase, public IQuorInstaller
{
public:
    TQuorInstaller();
    ~TQuorInstaller() override;

    bool Init(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID) override;
    bool Exit(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID) override;

    Quorapp::IQuorAppService *GetAppService() override { return this; }
    IQuorInstallerDB *GetDB() override { return m_db.get(); }
    void Install() override;
    QIODevice *GetFileData(uint32_t itemID) override;
    bool CopyFileData(uint32_t itemID, QIODevice *target) override;
    bool GetVersion(uint32_t itemID, uint32_t &version) override;
    bool Install(uint32_t itemID) override;
    bool GetDestination(uint32_t itemID, QString &path) override;

    // Writes the data to path when the file there is missing, older, or of the same version with
    // another CRC-32; raises EQuorInstallerErr or EQuorInstallerDllLoadedErr. True only when it
    // wrote the file and the written file reports the item's version.
    static bool InstallUpdateDll(QIODevice *data, const QString &path, uint32_t version, uint32_t crc);
    // The copy and check of a control, then its registration with the system through the
    // registrar; false when nothing was written or the registration failed.
    bool InstallOCX(QIODevice *data, const QString &path, uint32_t version, uint32_t crc);

    // Registers a written control; true on success. There is no system registration of controls
    // on this platform: without a registrar the registration fails. Nothing is run elevated.
    using TControlRegistrar = std::function<bool(const QString &path)>;
    void SetControlRegistrar(TControlRegistrar registrar) { m_registrar = std::move(registrar); }

    // Tests start the service on a database of their own.
    void SetDatabase(std::unique_ptr<TQuorInstallerDB> db) { m_db = std::move(db); }

private:
    TQuorInstallItem *FindItem(uint32_t itemID);

    std::unique_ptr<TQuorInstallerDB> m_db;
    TControlRegistrar m_registrar;
};

} // namespace Inst_ns

/*
 * Answers requests by item id from the database that Init() loads, and puts items in place on
 * disk. The lookups go through FindItem(), which finds nothing while there is no database, so
 * callers then get null or false. Install() with an id picks the path by file type:
 * InstallUpdateDll() decides by version and CRC whether to write, and InstallOCX() adds the
 * registration. An unknown id or type is answered by false, a failed copy by an exception that
 * passes through Install().
 */
#include "TQuorInstaller.h"

#include "InstallerErrors.h"

#include "DataCoreRevision.h"

#include "FileUtils.h"
#include "ProcessTools.h"
#include "QuorAppComponents.h"
#include "StreamCRC.h"
#include "TFileInfoProvider.h"
#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Inst_ns {

namespace {

// A file whose version record differs from the item's is kept, with a warning.
void WarnOtherVersion(const QString &path, uint32_t version, const char16_t *which)
{
    const uint32_t found = GetFileVersion(path);
    if (found == version)
        return;
    Quorinfo_ns::QuorInfo().Print(0x2003, u"TQuorInstaller::InstallUpdateDll%s",
                                  QStringLiteral("Found different Version for %1 installed Module(%2) -> Version "
                                                 "DB-Item/Installed(0x%3/0x%4)!")
                                      .arg(QString::fromUtf16(which), path)
                                      .arg(version, 8, 16, QLatin1Char('0'))
                                      .arg(found, 8, 16, QLatin1Char('0')));
}

} // namespace

TQuorInstaller::TQuorInstaller() = default;
TQuorInstaller::~TQuorInstaller() = default;

bool TQuorInstaller::Init(Quorapp::IQuorApp *, const Bo_ns::TQuorClassID &)
{
    try {
        // A database given through SetDatabase() is used as it is, without Load().
        if (!m_db) {
            m_db = std::make_unique<TQuorInstallerDB>();
            m_db->Load();
        }
        // The interface is announced after the database is in place; a failed load ends in false
        // below, with no exception leaving Init().
        AddInterfaceID(Quorapp::CID_QuorInstaller);
        return true;
    } catch (const EQuorInstallDataLoadErr &e) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TQuorInstaller::Init - %s", e.Message());
    } catch (...) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TQuorInstaller::Init - UNKNOWN ERROR(Exception)!");
    }
    return false;
}

bool TQuorInstaller::Exit(Quorapp::IQuorApp *, const Bo_ns::TQuorClassID &)
{
    if (m_db)
        m_db->Clear();
    // Pointers got from GetDB() are invalid from here on.
    m_db.reset();
    return true;
}

TQuorInstallItem *TQuorInstaller::FindItem(uint32_t itemID)
{
    return m_db ? m_db->GetDataSet()->FindItem(itemID) : nullptr;
}

// Hands out the item's own stream, not a copy: reading it moves a position shared by all who hold
// it, so rewind before use, as CopyFileData() does.
QIODevice *TQuorInstaller::GetFileData(uint32_t itemID)
{
    TQuorInstallItem *item = FindItem(itemID);
    return item ? item->GetFileData() : nullptr;
}

bool TQuorInstaller::CopyFileData(uint32_t itemID, QIODevice *target)
{
    QIODevice *data = GetFileData(itemID);
    if (!data || !target)
        return false;
    data->seek(0);
    const QByteArray bytes = data->readAll();
    // A short write gives false but leaves what was written in target.
    return target->write(bytes) == bytes.size();
}

bool TQuorInstaller::GetVersion(uint32_t itemID, uint32_t &version)
{
    TQuorInstallItem *item = FindItem(itemID);
    if (!item)
        return false;
    version = item->GetVersion();
    return true;
}

bool TQuorInstaller::GetDestination(uint32_t itemID, QString &path)
{
    TQuorInstallItem *item = FindItem(itemID);
    if (!item)
        return false;
    path = item->GetDestination(true);
    return true;
}

bool TQuorInstaller::Install(uint32_t itemID)
{
    TQuorInstallItem *item = FindItem(itemID);
    if (!item)
        return false;
    const int32_t type = item->GetFileType();
    // The server program's build also installs binary resources and controls, and reports
    // whether it wrote a current file.
    const bool server = Bo_ns::IsServerRevision();
    const bool copied = type == qft_ProgrammDLL || type == qft_Exe || (server && type == qft_BinRessource);
    if (!copied && !(server && type == qft_OCX)) {
        Quorinfo_ns::QuorInfo().Print(0x2003, u"TQuorInstaller::Install - FileType(%s/%i) NOT supported!",
                                      InstallFileTypeName(type), type);
        return false;
    }
    // A null makes InstallUpdateDll() raise its error; an empty stream would be written as an
    // empty file.
    QIODevice *data = item->GetFileData();
    if (data && data->size() == 0)
        data = nullptr; // an item that never got a file
    if (type == qft_OCX)
        return InstallOCX(data, item->GetDestination(true), item->GetVersion(), item->GetCRC());
    const bool written = InstallUpdateDll(data, item->GetDestination(true), item->GetVersion(), item->GetCRC());
    // Outside the server build true also covers a present file that was kept, since nothing needed
    // doing.
    return server ? written : true;
}

void TQuorInstaller::Install()
{
    // Setup programs are not run on this platform: nothing is executed without the user's own
    // action. Each item is reported as not installed.
    if (!m_db)
        return;
    auto &items = m_db->GetDataSet()->Items;
    for (quint32 i = 0; i < items.Size(); ++i)
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TQuorInstaller::Install - Failed to install file(%s)!",
                                      items[i]->GetDestination(true));
}

bool TQuorInstaller::InstallUpdateDll(QIODevice *data, const QString &path, uint32_t version, uint32_t crc)
{
    if (!data)
        throw EQuorInstallerErr(QStringLiteral("Got no FileData to install for: %1").arg(path));
    const QFileInfo info(path);
    bool update = false;
    if (info.exists()) {
        const uint32_t installed = GetFileVersion(path);
        if (installed < version) {
            update = true;
        } else if (installed == version) {
            QFile file(path);
            // At equal versions the CRC decides, which also replaces a damaged copy; a file that
            // cannot be opened counts as different.
            update = !file.open(QIODevice::ReadOnly) || Bo_ns::CalcStreamCRC32(&file, file.size()) != crc;
        }
    } else {
        const QString folder = info.absolutePath();
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            throw EQuorInstallerErr(QStringLiteral("Failed to create destination directory for: %1").arg(path));
        update = true;
    }

    if (update) {
        if (!CanWriteDirectory(path))
            throw EQuorInstallerErr(QStringLiteral("Can NOT write directory to install : %1").arg(path));
        if (info.exists()) {
            QStringList users;
            // Checked before any write: a file mapped by a process is not replaced, and the
            // message lists its users.
            const int count = TQuorProcessInfo::CountModuleLoaded(info.absoluteFilePath(), &users);
            if (count > 0)
                throw EQuorInstallerDllLoadedErr(
                    QStringLiteral("Can NOT install. Module(%1) is loaded by a process:\n%2\nCount loaded Act/Thr: %3/0")
                        .arg(path, users.join(u'\n'))
                        .arg(count));
        }
        // Written beside the old file and renamed over it: the old one stays whole until the new
        // one is complete.
        data->seek(0);
        const QByteArray bytes = data->readAll();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw EQuorInstallerErr(QStringLiteral("Failed to delete old File - Version: %1").arg(path));
        WarnOtherVersion(path, version, u"new");
        // Read back from disk: a written file without the expected version record gives false, and
        // InstallOCX() then skips the registration.
        return GetFileVersion(path) == version;
    }
    // Reached by a newer file or an identical one; neither is touched.
    WarnOtherVersion(path, version, u"still");
    return false;
}

bool TQuorInstaller::InstallOCX(QIODevice *data, const QString &path, uint32_t version, uint32_t crc)
{
    // A control that was already current is not registered again.
    if (!InstallUpdateDll(data, path, version, crc))
        return false;
    auto &log = Quorinfo_ns::QuorInfo();
    log.Print(0x202, u"ActiveX component %s installed or updated", path);
    // An empty registrar counts as failure; the test also keeps an empty std::function from being
    // called, which would throw.
    const bool registered = m_registrar && m_registrar(path);
    log.Print(0x202, u"ActiveX component %s register %s", path,
              registered ? QStringLiteral("Success") : QStringLiteral("Failed"));
    return registered;
}

} // namespace Inst_ns

#pragma once
// The installer database a program carries inside itself: a block stream of kind "IST" held as
// the program resource kResourcePath.

#include "TQuorInstallerDataSet.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace Inst_ns {

class IQuorInstallerDB
{
public:
    virtual void ImportConfig(const QString &xmlPath) = 0;
    virtual bool SaveToFile(const QString &path) = 0;
    virtual void Load() = 0;
    virtual void Clear() = 0;
    virtual TQuorInstallerDataSet *GetDataSet() = 0;
    virtual QString GetSourceFiles() = 0;

protected:
    ~IQuorInstallerDB() = default;
};

class TQuorInstallerDB final : public IQuorInstallerDB
{
public:
    static constexpr const char *kResourcePath = ":/QuorInstaller/InstallerDB.ist";
    static constexpr const char16_t *kFileKind = u"IST";
    static constexpr quint32 kFilterFlags = 0x42;
    // The build's manifest beside the database: one line "<item id> <SHA-256 in hex>" per item.
    static constexpr const char *kManifestPath = ":/QuorInstaller/InstallerDB.sha256";

    // The item's digest by the manifest, lower-case hex; empty when the manifest does not name it.
    static QByteArray ManifestDigest(uint32_t itemID, const QString &manifest = QString::fromLatin1(kManifestPath));

    TQuorInstallerDB();
    ~TQuorInstallerDB();

    void ImportConfig(const QString &xmlPath) override;
    // Written only when the stream was made without error.
    bool SaveToFile(const QString &path) override;
    // Clears, then reads the program's resource; a missing or damaged one leaves what was read.
    // The items' file data (the whole server program among them) is read when an item's data is
    // first needed, so a start that installs nothing neither copies nor frees it.
    void Load() override;
    // The same from another source: a resource path or a file.
    void LoadFrom(const QString &path);
    void Clear() override;
    TQuorInstallerDataSet *GetDataSet() override { return m_dataSet.get(); }
    // The distinct source paths of the items, sorted without regard to case, one a line.
    QString GetSourceFiles() override;

    // The stream of the data set; its read status (bffValuesOnly: the items without their data).
    QByteArray ToBytes(quint32 extraFlags = 0);
    qint16 FromBytes(const QByteArray &bytes, quint32 extraFlags = 0);

private:
    // The source's bytes: a resource's own memory where it is stored plain.
    static QByteArray SourceBytes(const QString &path);
    // Reads the file data of every item still waiting for it from the source.
    void LoadFileData(const QString &path);

    std::unique_ptr<TQuorInstallerDataSet> m_dataSet;
};

} // namespace Inst_ns

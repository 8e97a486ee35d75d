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
    void Load() override;
    void Clear() override;
    TQuorInstallerDataSet *GetDataSet() override { return m_dataSet.get(); }
    // The distinct source paths of the items, sorted without regard to case, one a line.
    QString GetSourceFiles() override;

    // The stream of the data set; its read status.
    QByteArray ToBytes(quint32 extraFlags = 0);
    qint16 FromBytes(const QByteArray &bytes);

private:
    std::unique_ptr<TQuorInstallerDataSet> m_dataSet;
};

} // namespace Inst_ns

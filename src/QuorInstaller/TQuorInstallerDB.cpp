#include "TQuorInstallerDB.h"

#include "TQuorInstallerConfigImport.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

#include <QBuffer>
#include <QFile>
#include <QResource>
#include <QSaveFile>

#include <algorithm>

namespace Inst_ns {

namespace {

const Bo_ns::TBlockFilterVersion &InstallerVersion()
{
    static const Bo_ns::TBlockFilterVersion version = [] {
        Bo_ns::TBlockFilterVersion v;
        v.FileVersion = 0x01000000;
        v.LowestSoftwareVersion = 0x01000000;
        v.LowestFirmwareVersion = 0;
        v.LowestFileVersion = 0x01000000;
        return v;
    }();
    return version;
}

} // namespace

TQuorInstallerDB::TQuorInstallerDB()
    : m_dataSet(std::make_unique<TQuorInstallerDataSet>())
{
}

TQuorInstallerDB::~TQuorInstallerDB() = default;

QByteArray TQuorInstallerDB::ToBytes(quint32 extraFlags)
{
    Bo_ns::TQuorMemoryStream stream(8192);
    qint16 status;
    {
        Bo_ns::TBlockFilterVersion version = InstallerVersion();
        Bo_ns::TBinaryFilter32 filter(&stream, kFilterFlags | extraFlags, &version);
        status = filter.Write(kFileKind, m_dataSet.get());
    }
    if (status >= Bo_ns::iosError)
        return QByteArray();
    return QByteArray(static_cast<const char *>(stream.Memory()), qsizetype(stream.size()));
}

qint16 TQuorInstallerDB::FromBytes(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    Bo_ns::TBlockFilterVersion version = InstallerVersion();
    Bo_ns::TBinaryFilter32 filter(&stream, kFilterFlags, &version);
    return filter.Read(kFileKind, m_dataSet.get());
}

bool TQuorInstallerDB::SaveToFile(const QString &path)
{
    const QByteArray bytes = ToBytes();
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void TQuorInstallerDB::Load()
{
    Clear();
    const QResource resource(QString::fromLatin1(kResourcePath));
    if (!resource.isValid())
        return; // no database: no items
    // Read where the program holds it: the database carries the whole server program, and copying it
    // into fresh memory first cost the start as much as reading it.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        FromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
    else
        FromBytes(resource.uncompressedData());
}

void TQuorInstallerDB::Clear()
{
    m_dataSet->ClearItems();
}

QString TQuorInstallerDB::GetSourceFiles()
{
    QStringList paths;
    for (quint32 i = 0; i < m_dataSet->Items.Size(); ++i) {
        const QString path = m_dataSet->Items[i]->GetSourcePath();
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return paths.join(u'\n');
}

QByteArray TQuorInstallerDB::ManifestDigest(uint32_t itemID, const QString &manifest)
{
    QFile file(manifest);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray id = QByteArray::number(itemID);
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && fields[0] == id && fields[1].size() == 64)
            return fields[1].toLower();
    }
    return QByteArray();
}

void TQuorInstallerDB::ImportConfig(const QString &xmlPath)
{
    TQuorInstallerConfigImport import;
    import.Import(xmlPath, *m_dataSet);
}

} // namespace Inst_ns

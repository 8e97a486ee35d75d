/*
 * Keeps an installer data set and moves it between memory, files and program resources as a block
 * stream. ToBytes and FromBytes do the conversion, and both need the same file kind, base flags
 * and version record to match. Loading runs in two passes: LoadFrom reads the items without their
 * file data and leaves each a callback, and the first callback to run makes LoadFileData read the
 * stream again in full. Failures come back as an empty array, false or a status, not as exceptions
 * raised here.
 */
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
    // Built once on first use. ToBytes and FromBytes each take a local copy, because the filter is
    // given a pointer to a record that is not const.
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
    // The filter lives in its own scope, so it is destroyed before the stream's memory is copied;
    // whatever it still writes on destruction is then included.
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

qint16 TQuorInstallerDB::FromBytes(const QByteArray &bytes, quint32 extraFlags)
{
    // QBuffer wants a non-const array. This copy shares the caller's bytes, so even a large
    // database is not duplicated.
    QByteArray data = bytes;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    Bo_ns::TBlockFilterVersion version = InstallerVersion();
    Bo_ns::TBinaryFilter32 filter(&stream, kFilterFlags | extraFlags, &version);
    return filter.Read(kFileKind, m_dataSet.get());
}

bool TQuorInstallerDB::SaveToFile(const QString &path)
{
    const QByteArray bytes = ToBytes();
    if (bytes.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a short
    // write or a failed open leaves an existing database as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray TQuorInstallerDB::SourceBytes(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid()) {
        // Read where the program holds it: copying tens of megabytes into fresh memory first would
        // cost as much as reading them.
        if (resource.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
        return resource.uncompressedData();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TQuorInstallerDB::Load()
{
    LoadFrom(QString::fromLatin1(kResourcePath));
}

void TQuorInstallerDB::LoadFrom(const QString &path)
{
    Clear();
    const QByteArray bytes = SourceBytes(path);
    if (bytes.isEmpty())
        return; // no database: no items
    if (FromBytes(bytes, Bo_ns::bffValuesOnly) >= Bo_ns::iosError)
        return;
    // Reached only after a good read: after an error the items read so far get no callback. The
    // path is captured by value, but the database by pointer, so it must outlive any callback
    // still waiting.
    auto &items = m_dataSet->Items;
    for (quint32 i = 0; i < items.Size(); ++i)
        items[i]->DeferFileData([this, path] { LoadFileData(path); });
}

void TQuorInstallerDB::LoadFileData(const QString &path)
{
    auto &items = m_dataSet->Items;
    // The second read goes into a separate database, so the live items keep their identity and
    // only their file data is taken over.
    TQuorInstallerDB full;
    const QByteArray bytes = SourceBytes(path);
    const bool read = !bytes.isEmpty() && full.FromBytes(bytes) < Bo_ns::iosError;
    for (quint32 i = 0; i < items.Size(); ++i) {
        TQuorInstallItem *item = items[i];
        // One call serves all waiting items; an item no longer waiting keeps the data it has.
        if (!item->IsFileDataDeferred())
            continue;
        TQuorInstallItem *source = read ? full.GetDataSet()->FindItem(item->GetItemID()) : nullptr;
        if (source)
            item->TakeFileData(*source);
        else
            item->DeferFileData(nullptr); // none to be had: the item stays without data
    }
}

void TQuorInstallerDB::Clear()
{
    m_dataSet->ClearItems();
}

QString TQuorInstallerDB::GetSourceFiles()
{
    QStringList paths;
    for (quint32 i = 0; i < m_dataSet->Items.Size(); ++i) {
        // Duplicates are found with regard to case, so two spellings of one path both stay and end
        // up next to each other after the sort.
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
        // The text is simplified first, so tabs, repeated blanks and a trailing carriage return do
        // not matter. The ID is compared as decimal text: 7 matches "7" but not "07". The first
        // fitting line wins.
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

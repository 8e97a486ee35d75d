// The database's sources and files: start-up from the XML files, the database
// file or the compiled-in copy; writing and reading database files; the
// re-import of the XML files.
#include "HWDBImage.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "HWInfoRootInfo.h"
#include "HWInfoState.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "OPMHub.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "TOPMRunable.h"
#include "TQuorFI.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// A status of 0 or below is success; above it the reader or writer failed.
bool Succeeded(qint16 status)
{
    return status <= 0;
}

QString ResultText(const QString& context, qint16 status)
{
    return QStringLiteral("%1 %2 (%3)").arg(context).arg(status).arg(GetIOStateText(status));
}

// Entries that are no THWInfoRoot are skipped. The loaders call this after a successful read,
// because reading a data set also reads its stored source kind, which this overwrites.
void SetSourceKind(THWDBObjectVector& dataSets, quint32 kind)
{
    for (quint32 i = 0; i < dataSets.Size(); ++i)
        if (auto* dataSet = dynamic_cast<THWInfoRoot*>(dataSets.At(i)))
            dataSet->GetRootInfo()->SourceKind = kind;
}

// Lends the database's entries to an image while it is written and gives them
// back whatever happens.
class TLentImage
{
public:
    // Holds references only, so the image and both vectors must outlive this object. From here
    // until the destructor runs the entries sit in the image, so nothing may look them up through
    // the database's own vectors in between.
    TLentImage(THWDBImage& image, THWDBObjectVector& dataSets, THWDBObjectVector& stringLists)
        : m_image(image), m_dataSets(dataSets), m_stringLists(stringLists)
    {
        THWDBImage::MoveElements(m_dataSets, m_image.DataSets());
        THWDBImage::MoveElements(m_stringLists, m_image.StringLists());
    }
    ~TLentImage()
    {
        THWDBImage::MoveElements(m_image.DataSets(), m_dataSets);
        THWDBImage::MoveElements(m_image.StringLists(), m_stringLists);
    }

private:
    THWDBImage& m_image;
    THWDBObjectVector& m_dataSets;
    THWDBObjectVector& m_stringLists;
};

} // namespace

// Turns a file name into an absolute path; an absolute name passes unchanged. With the folder
// "/opt/app", "a.bin" becomes "/opt/app/a.bin", and "." stands for the folder itself, which is how
// InitXML uses it.
QString THWInfoDBImpl::SourcePath(const QString& name) const
{
    if (QDir::isAbsolutePath(name))
        return name;
    // Beside the program unless a folder was configured: the current folder
    // depends on how the program was started.
    QString folder = m_workingFolder;
    // applicationDirPath needs an application object. Without one the folder stays empty and QDir
    // falls back to the current folder.
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).absoluteFilePath(name);
}

// Tries the sources named in the bit mask in a fixed order: XML, then the database file, then the
// compiled-in copy. The first success ends the search, so a later source is only a fallback. With
// the file and compiled-in bits set, an unreadable file leads on to InitInternal. The result is
// false if no permitted source succeeded.
bool THWInfoDBImpl::Init(quint32 sources)
{
    Quorinfo_ns::TFunctionProf profile(u"THWInfoDBImpl::Init");
    Quorinfo_ns::OPMBeginTask(QStringLiteral("Start HWDBs"), 4);
    Quorinfo_ns::OPMStepDetail(QStringLiteral("Load internal HWDB"), 1);
    bool ok = false;
    if (sources & SourceXML) {
        ok = InitXML();
        profile.Step(u"Success |= InitXML()");
        Quorinfo_ns::OPMStepDetail(QStringLiteral("Select active HWDB"), 1);
    }
    if (!ok && (sources & SourceExternalFile)) {
        ok = InitExternal();
        profile.Step(u"Success |= InitExternal()");
        Quorinfo_ns::OPMStepDetail(QStringLiteral("Load external XML HWDB"), 1);
    }
    if (!ok && (sources & SourceCompiledIn)) {
        ok = InitInternal();
        profile.Step(u"Success = InitInternal()");
        Quorinfo_ns::OPMStepDetail(QStringLiteral("Load internal binary HWDB"), 1);
    }
    // Runs for every outcome, also after a failure. It comes after the loaders because ReadImage
    // sets m_activeRoot from the file, and here the newest data set is chosen instead.
    SetActiveDataSet(GetNewestDataSet());
    Quorinfo_ns::OPMEndTask(ok);
    if (!ok)
        internal::Trace(0x2001, QStringLiteral("HWDB Init failed!"));
    return ok;
}

// Adds an empty data set and lets the importer fill it from the source folder. It stays only if
// the import succeeded with new content; otherwise it is deleted again and the result is false,
// also when the content was already imported. Init then goes on to the next permitted source.
bool THWInfoDBImpl::InitXML()
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoDBImpl::InitXML");
    auto* dataSet = dynamic_cast<THWInfoRoot*>(AddDataSet());
    if (!dataSet) {
        internal::Trace(0x2002, QStringLiteral("InitXML error: Could not create new data set"));
        return false;
    }
    qint32 state;
    {
        // The inner block ends the importer's life before the data set it points to can be deleted
        // below.
        TXMLImport import(dataSet, SourcePath(QStringLiteral(".")));
        state = import.Import();
    }
    if (state >= hisOk && state != hisAlreadyImported)
        return true;
    QString text;
    if (state == hisAlreadyImported) {
        // The version is formatted on its own so that toUpper touches only its digits and not the
        // "0x" or the name: 0x1A0B appears as 0x00001A0B.
        text = QStringLiteral("HWDB: InitXML - HWInfoDB(%1), version(0x%2) hisAlreadyImported!")
                   .arg(dataSet->GetRootInfo()->Name.GetText())
                   .arg(QStringLiteral("%1").arg(dataSet->GetRootInfo()->Version, 8, 16, QLatin1Char('0')).toUpper());
        internal::Trace(0x2004, text);
    } else {
        text = QStringLiteral("InitXML error: failed to import. Error: %1").arg(HWInfoStateToString(state));
        internal::Trace(0x2002, text);
    }
    // Only a re-import adds the text to the messages; at start-up it goes to the trace alone.
    if (m_reImporting)
        AddMessage(text);
    // No half-filled data set stays behind.
    if (dataSet->GetID() == m_activeRoot)
        m_activeRoot = 0;
    // The comparison with m_activeRoot has to come first, since it reads the data set's ID, and
    // the pointer must not be used after this call.
    m_dataSets.Delete(static_cast<IBlockObject*>(static_cast<TBlockObject*>(dataSet)));
    return false;
}

bool THWInfoDBImpl::InitExternal()
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoDBImpl::InitExternal");
    return ReadExternalFile(m_externalFile);
}

bool THWInfoDBImpl::InitInternal()
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoDBImpl::InitInternal");
    if (m_compiledIn.isEmpty()) {
        internal::Trace(0x2002, QStringLiteral("Failed InitDB to compiled-in data: %1")
                                    .arg(QStringLiteral("no compiled-in copy")));
        return false;
    }
    // QBuffer works on the array it is given rather than on a copy, so the array is declared first
    // and outlives the stream.
    QByteArray bytes = m_compiledIn;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    QString resultText;
    if (!Succeeded(ReadImage(&stream, QStringLiteral("Load internal HWDB"), &resultText))) {
        internal::Trace(0x2002, QStringLiteral("Failed InitDB to compiled-in data: %1").arg(resultText));
        return false;
    }
    SetSourceKind(m_dataSets, THWInfoRootInfo::dsCompiledIn);
    return true;
}

// Reads into a local image and replaces the database's content only on success. After a failure
// the old data sets and string lists are untouched, and the caller gets the status (above 0) and,
// if it passed resultText, a readable text.
qint16 THWInfoDBImpl::ReadImage(QIODevice* stream, const QString& task, QString* resultText)
{
    THWDBImage image;
    image.SetID(GetID(), sidNormal);
    qint16 status;
    {
        Quorinfo_ns::TOPMRunable progress;
        progress.Begin(task, 100);
        // The reader uses the same CRC flag and version object as the writers in WriteImage;
        // change them together. It is declared after the progress object it points to, so it is
        // destroyed first.
        TBinaryFilter32 reader(stream, bffCRC, &g_HWDBVersion);
        // The reader's position as a share of the stream.
        reader.SetProgressCallback(
            [](void* userData, TBlockFilter*, qint64 total, qint64 position) {
                // Multiplying before dividing keeps the integer result useful: position 512 of
                // 2048 gives 25. The test avoids a division by zero for an empty stream.
                if (total > 0)
                    static_cast<Quorinfo_ns::TOPMRunable*>(userData)->SetPosition(quint32(position * 100 / total));
            },
            &progress, 100);
        reader.SetShowProgress(true);
        status = reader.Read(u"HWI", &image);
        progress.End(Succeeded(status));
    }
    if (!Succeeded(status)) {
        if (resultText)
            *resultText = ResultText(QStringLiteral("HWI"), status);
        return status;
    }
    // The whole file was read: only now does it replace the content.
    m_currentStringList = nullptr;
    // The active ID and the string list pointer are reset before the clears, as they refer to
    // entries that are about to go. The ID stored in the image is taken over only once the new
    // entries are in place.
    m_activeRoot = 0;
    m_dataSets.Clear();
    m_stringLists.Clear();
    THWDBImage::MoveElements(image.DataSets(), m_dataSets);
    THWDBImage::MoveElements(image.StringLists(), m_stringLists);
    // Each data set built its class definitions and took over what an old one lacks while the
    // file was read (its after-loading step).
    m_activeRoot = image.ActiveRoot;
    return status;
}

bool THWInfoDBImpl::ReadExternalFile(const QString& file)
{
    const QString path = SourcePath(file);
    QFile input(path);
    // The isFile test also turns down a folder, which is what an empty file name resolves to.
    if (!QFileInfo(path).isFile() || !input.open(QIODevice::ReadOnly)) {
        internal::Trace(0x2002, QStringLiteral("Error locating external HWDB: File not found: %1").arg(path));
        return false;
    }
    QString resultText;
    if (!Succeeded(ReadImage(&input, QStringLiteral("Load external HWDB"), &resultText))) {
        internal::Trace(0x2002, QStringLiteral("Error reading external HWDB: %1").arg(resultText));
        return false;
    }
    // ReadImage has replaced the string lists and left no current one, so the language is set
    // again once the new lists are there.
    SwitchLanguage(QString());
    SetSourceKind(m_dataSets, THWInfoRootInfo::dsDatabaseFile);
    return true;
}

bool THWInfoDBImpl::WriteBinary(const QString& file, bool compressed)
{
    return WriteImage(file, compressed, false);
}

bool THWInfoDBImpl::WriteXML(const QString& file)
{
    return WriteImage(file, false, true);
}

// Builds the whole output in memory first and opens the target only if the writer succeeded.
// Either kind of failure is traced with the same text frame and gives false.
bool THWInfoDBImpl::WriteImage(const QString& file, bool compressed, bool xml)
{
    const QString errorText = xml ? QStringLiteral("Error writing HWDB to xml: %1") : QStringLiteral("Error writing HWDB: %1");
    THWDBImage image;
    image.SetID(GetID(), sidNormal);
    image.ActiveRoot = m_activeRoot;
    quint32 options = image.GetBlockOptions();
    // Only the bit with value 2 follows the compressed argument, the others are kept: options 5
    // become 7 with compression, and 7 become 5 without.
    image.SetBlockOptions(compressed ? (options | 2u) : (options & ~2u));
    TQuorMemoryStream stream(65536);
    qint16 status;
    {
        // The entries are back in the database at the end of this block, before any file access
        // and its early returns. The writer is declared later and so goes first, while the image
        // still holds the entries.
        TLentImage lent(image, m_dataSets, m_stringLists);
        std::unique_ptr<TBlockFilter> writer;
        if (xml)
            writer = std::make_unique<TXMLFilter>(&stream, bffCRC, &g_HWDBVersion);
        else
            writer = std::make_unique<TBinaryFilter32>(&stream, bffCRC, &g_HWDBVersion);
        status = writer->Write(u"HWI", &image);
    }
    if (Succeeded(status)) {
        // A temporary file renamed at the end: a failed write keeps the old file.
        QSaveFile output(SourcePath(file));
        // The conditions run from left to right, and a short write counts as a failure. Leaving
        // without a commit discards the temporary file.
        if (!output.open(QIODevice::WriteOnly) ||
            output.write(static_cast<const char*>(stream.Memory()), qint64(stream.size())) != qint64(stream.size()) ||
            !output.commit()) {
            internal::Trace(0x2002, errorText.arg(output.errorString()));
            return false;
        }
        return true;
    }
    internal::Trace(0x2002, errorText.arg(ResultText(QStringLiteral("HWI"), status)));
    return false;
}

// Refuses a nested call. While the flag is set InitXML also records its failures as messages, and
// the guard clears it on each way out, exceptions included.
bool THWInfoDBImpl::ReImportXML()
{
    if (m_reImporting)
        return false;
    struct TFlag
    {
        bool& flag;
        ~TFlag() { flag = false; }
    } guard{m_reImporting};
    m_reImporting = true;
    return InitXML();
}

bool THWInfoDBImpl::RemoveStaleXMLDataSets()
{
    bool removed = false;
    // Counting down keeps the indexes still to visit valid after a deletion: removing entry 2 of
    // three leaves 0 and 1 where they were. An empty list ends the loop at once.
    for (quint32 i = m_dataSets.Size(); i-- > 0;) {
        THWInfoRoot* dataSet = DataSetAt(i);
        if (dataSet && dataSet->GetRootInfo()->SourceKind == THWInfoRootInfo::dsXMLImport && dataSet->GetID() != m_activeRoot) {
            // The fitters go before the data set does, and only if there is one to remove; a call
            // that finds nothing stale leaves them alone.
            DeleteAllFitters();
            m_dataSets.Delete(i);
            removed = true;
        }
    }
    return removed;
}

// Without messages no file is created and the result is false. The captions are joined without a
// separator. The list is cleared only after the commit, so a failed save can be repeated.
bool THWInfoDBImpl::SaveMessages(const QString& file)
{
    if (m_messages.Size() == 0)
        return false;
    QString text;
    for (const TListObject& entry : m_messages)
        text += entry.Caption();
    QSaveFile output(SourcePath(file));
    if (!output.open(QIODevice::WriteOnly) || output.write(text.toUtf8()) < 0 || !output.commit())
        return false;
    m_messages.Clear();
    return true;
}

// An empty result makes InitInternal report that there is no compiled-in copy.
QByteArray THWInfoDBImpl::CompiledInImage()
{
    // Carried by programs that link the image library; absent otherwise.
    QFile file(QStringLiteral(":/hwdb/HWInfo.qhi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Hwinfo_ns

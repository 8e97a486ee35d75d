/*
 * Holds one installable file as a block object: a block of values plus a byte stream that may be
 * filled late. The bytes come from disk through LoadFile(), from a filter through DoIOObject(),
 * from another item, or from a deferred loader. Methods that hand the bytes on get them through
 * FileData(), which runs a pending loader first; methods that replace the bytes drop that loader,
 * or it would overwrite them later. The destination is kept as raw text and expanded anew by
 * GetDestination(), so it follows later changes of the version.
 */
#include "TQuorInstallItem.h"

#include "InstallerErrors.h"
#include "TQuorInstallItemPM.h"

#include "BlockFilter.h"
#include "DataCoreRevision.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"
#include "TFileInfoProvider.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace Inst_ns {

QString InstallFileTypeName(int32_t type)
{
    const bool server = Bo_ns::IsServerRevision();
    const QString prefix = server ? QStringLiteral("dft_") : QStringLiteral("qft_");
    switch (type) {
    case qft_ProgrammDLL: return prefix + QStringLiteral("ProgrammDLL");
    case qft_InnoSetupExe: return prefix + QStringLiteral("InnoSetupExe");
    case qft_Exe: return prefix + QStringLiteral("Exe");
    case qft_COMSvrExe: return prefix + QStringLiteral("COMSvrExe");
    case qft_BinRessource:
        if (server)
            return prefix + QStringLiteral("BinRessource");
        break;
    case qft_OCX:
        if (server)
            return prefix + QStringLiteral("OCX");
        break;
    default: break;
    }
    return QStringLiteral("<UNKNOWN enum value>");
}

QString InstallFileTypeText(int32_t type)
{
    if (Bo_ns::IsServerRevision()) {
        if (type == qft_BinRessource)
            return QStringLiteral("A Binary resource file");
        if (type == qft_OCX)
            return QStringLiteral("Active X Control");
    }
    switch (type) {
    case qft_ProgrammDLL: return QStringLiteral("A loadable library file with executable program code");
    case qft_InnoSetupExe: return QStringLiteral("An excecutable InnoSetup installer program file");
    case qft_Exe: return QStringLiteral("An excecutable program file");
    case qft_COMSvrExe: return QStringLiteral("A COM server program file");
    default: return QStringLiteral("<UNKNOWN enum value>");
    }
}

// The property manager gets m_version itself, not a copy, so placeholders see the current version.
// m_version is declared before m_properties in the class and so is initialised earlier and
// destroyed later.
TQuorInstallItem::TQuorInstallItem(Bo_ns::IBlockObject *parent)
    : TBlockObject(parent)
    , Description(this, 255, QString(), Bo_ns::vsoBigSize)
    , Label(this, 64, QString())
    , FileName(this, 1024, QString(), Bo_ns::vsoBigSize)
    , Destination(this, 1024, QString(), Bo_ns::vsoBigSize)
    , m_data(this, 0, 0)
    , m_properties(std::make_unique<TQuorInstallItemPM>(m_version))
{
}

// Defined here, where TQuorInstallItemPM is a complete type; the header just declares it, and the
// unique_ptr needs the full type to delete it.
TQuorInstallItem::~TQuorInstallItem() = default;

Bo_ns::TQuorPropertyManager *TQuorInstallItem::GetPropertyManager()
{
    return m_properties.get();
}

// One method for both directions: the filter's mode decides whether the fields are written or
// read. m_sourcePath takes no part, so it is not stored with the item.
qint16 TQuorInstallItem::DoIOObject(Bo_ns::TBlockFilter *filter)
{
    Bo_ns::TBlockFilter *values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"Version", m_version);
    values->DoIOUInt32(u"CRC", m_crc);
    values->DoIOInt32(u"FileType", m_fileType);
    values->DoIOValue(u"Label", &Label);
    values->DoIOValue(u"Description", &Description);
    values->DoIOValue(u"FileName", &FileName);
    values->DoIOValue(u"Destination", &Destination);
    EndIOBlock(values);
    // With bffValuesOnly the bytes are left out and a pending loader stays pending, so handling
    // the values alone does not force a read of the file data.
    if (!(filter->GetFlags() & Bo_ns::bffValuesOnly)) {
        // Written out, deferred data is read first; read in, it is replaced.
        if (filter->GetMode() == Bo_ns::bfmWrite)
            FileData();
        else
            m_fileDataLoader = nullptr;
        Bo_ns::IBlockObject *data = &m_data;
        filter->DoIONamedBO(u"&File", data, 0);
    }
    return state;
}

Bo_ns::TQuorMemoryStream *TQuorInstallItem::FileData()
{
    if (m_fileDataLoader) {
        // A copy: the loader fills this item, and the others waiting with it, and drops theirs.
        const TFileDataLoader loader = m_fileDataLoader;
        loader();
        // Cleared after the run: when the loader throws without dropping itself, the item stays
        // deferred and the next call tries again.
        m_fileDataLoader = nullptr;
    }
    return m_data.GetStream();
}

QIODevice *TQuorInstallItem::GetFileData()
{
    return FileData();
}

// Moves the bytes alone; version, CRC, names and type of both items stay as they are. The other
// item must be a different one, since the target stream is cleared before the source is read.
void TQuorInstallItem::TakeFileData(TQuorInstallItem &other)
{
    m_fileDataLoader = nullptr;
    Bo_ns::TQuorMemoryStream *to = m_data.GetStream();
    Bo_ns::TQuorMemoryStream *from = other.FileData();
    to->Clear();
    to->write(from->Memory(), from->DirectSize());
    to->seek(0);
    from->Clear();
}

int TQuorInstallItem::SetFileType(int32_t type)
{
    if (type == m_fileType)
        return 0;
    m_fileType = type;
    return 1;
}

bool TQuorInstallItem::SetVersion(uint32_t version)
{
    if (version == m_version)
        return false;
    m_version = version;
    return true;
}

QString TQuorInstallItem::GetDestination(bool expand) const
{
    const QString raw = Destination.CopyText();
    const QString result = ExpandInstallDestination(raw, *m_properties, expand);
    // 1024 is also the length given to the Destination field. Empty or longer results are logged
    // and replaced by the text with its properties filled in but "%NAME%" and backslashes left as
    // written.
    if (expand && (result.isEmpty() || result.size() > 1024)) {
        Quorinfo_ns::QuorInfo().Print(
            0x2002, u"TQuorInstallItem::GetDestination - Failed to expand environments for : \"%s\"; Ret : %i", raw,
            int(result.size()));
        return ExpandInstallDestination(raw, *m_properties, false);
    }
    return result;
}

void TQuorInstallItem::CreateInstallFile(const QString &path)
{
    Bo_ns::TQuorMemoryStream *data = FileData();
    // Checked before path is touched, so an item without bytes cannot replace a present file by an
    // empty one.
    if (!data || data->size() == 0)
        throw EQuorInstallItemErr(QStringLiteral("TQuorInstallItem::CreateInstallFile - Failed to create file, NO "
                                                 "FileData available! Item-Label(%1) ID(%2) path(%3)")
                                      .arg(GetLabel())
                                      .arg(GetID())
                                      .arg(path));
    // Written beside its place and renamed over it, so a reader never sees half a file.
    QSaveFile file(path);
    const QByteArray bytes(static_cast<const char *>(data->Memory()), qsizetype(data->size()));
    // commit() is reached after a complete write; otherwise QSaveFile discards its temporary file
    // and what stood at path remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EQuorInstallItemErr(QStringLiteral("TQuorInstallItem::CreateInstallFile - Failed to write file, Could "
                                                 "NOT create file! Item-Label(%1) ID(%2) path(%3)")
                                      .arg(GetLabel())
                                      .arg(GetID())
                                      .arg(path));
}

void TQuorInstallItem::LoadFile(const QString &path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo::exists(full))
        throw EQuorInstallItemErr(QStringLiteral("TQuorInstallItem::LoadFile - Item-Label(%1) ID(%2) Got invalid path(%3)!")
                                      .arg(GetLabel())
                                      .arg(GetID())
                                      .arg(full));
    FileName.SetText(QFileInfo(full).fileName());
    Quorinfo_ns::QuorInfo().Print(0x2005, u"TQuorInstallItem::LoadFile - Open file : \"%s\" ...", full);
    QFile file(full);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuorInstallItemErr(QStringLiteral("TQuorInstallItem::LoadFile - Item-Label(%1) ID(%2) Failed to open "
                                                 "file, path(%3)!\nErr: %4")
                                      .arg(GetLabel())
                                      .arg(GetID())
                                      .arg(full, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    m_sourcePath = full;
    m_fileDataLoader = nullptr;
    Bo_ns::TQuorMemoryStream *data = m_data.GetStream();
    data->Clear();
    data->write(bytes);
    data->seek(0);
    {
        // scope must outlive trace, which gets a pointer into its text; the braces end the trace
        // right after the CRC is computed.
        const QString scope = QStringLiteral("%1(%2)").arg(
            QStringLiteral("TQuorInstallItem::LoadFile"),
            QStringLiteral("CRC(%1) FileSize(%2)").arg(FileName.CopyText()).arg(qint64(data->size())));
        Quorinfo_ns::TQuorFI trace(reinterpret_cast<const char16_t *>(scope.utf16()));
        m_crc = Bo_ns::CalcStreamCRC32(data, data->size());
    }
    if (m_version == 0) {
        if (const uint32_t version = GetFileVersion(full)) {
            Quorinfo_ns::QuorInfo().Print(0x2005, u"TQuorInstallItem::LoadFile - Auto set version : 0x%08x for file- : \"%s\" ...",
                                          version, full);
            m_version = version;
        }
    }
}

// Works in two passes: properties first, then environment variables over the result. With version
// 0x01020304 and TEMP set to "/t", "%TEMP%\v${V1}.${V2}" becomes "%TEMP%\v1.2" and then "/t/v1.2";
// without expand it stops at the first form.
QString ExpandInstallDestination(const QString &text, Bo_ns::IQuorPropertyManager &properties, bool expand)
{
    static const QRegularExpression placeholder(QStringLiteral("\\$\\{([^}]*)\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        // Property names are matched without regard to case: "${v1}" names "V1".
        const QString name = m.captured(1);
        if (properties.FindProperty(name, false))
            out += QString::number(properties.GetPropUInt32(name));
        else
            out += m.captured(0);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    if (!expand)
        return out;
    static const QRegularExpression variable(QStringLiteral("%([A-Za-z_][A-Za-z0-9_]*)%"));
    QString expanded;
    at = 0;
    // Scans the output of the first pass, so a property can form part of a variable name:
    // "%DIR${V1}%" with V1 = 1 looks up DIR1. Inserted values are not scanned again.
    for (auto it = variable.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        expanded += out.mid(at, m.capturedStart() - at);
        const QByteArray name = m.captured(1).toUtf8();
        QString value = qEnvironmentVariable(name.constData());
        // These two are often unset outside Windows, so the system's temporary folder stands in;
        // the names are matched in capital letters only.
        if (value.isEmpty() && (name == "TEMP" || name == "TMP"))
            value = QDir::tempPath();
        expanded += value.isEmpty() ? m.captured(0) : value;
        at = m.capturedEnd();
    }
    expanded += out.mid(at);
    // fromNativeSeparators() converts backslashes just on Windows, so the explicit replace does it
    // elsewhere.
    return QDir::fromNativeSeparators(expanded.replace(u'\\', u'/'));
}

} // namespace Inst_ns

/*
 * Manages a project's resource files through two child objects, a file database with one item per
 * file and a container for the contents. Both ways of adding a file run through AddItem, which
 * creates the item, labels it, loads it and removes it again on failure. Successful additions and
 * removals renew the ContainerVersion property, and WriteContainer passes that value on as the
 * write time of the container's stream. Type recognition and image checks take their headers and
 * limits from the file types in the project's providers. Merging finds equal files by their hash
 * and imports the rest.
 */
#include "KRFileManager.h"

#include "IDSchemes.h"
#include "KRFileRessourceContainer.h"
#include "KRFileRessourceInfo.h"
#include "KRProject.h"
#include "QuorFileDBManager.h"

#include "AnalyseFilter.h"
#include "BlockFilter.h"
#include "ByteOrder.h"
#include "IItemIDProvider.h"
#include "ITFTImportExportControl.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <QFile>
#include <QFileInfo>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 LogDebug = 0x100;
// How far into a file the image header is looked for.
constexpr qint64 HeaderSearchRange = 256;
// The PNG header data: width and height of four bytes each, then one byte each for bit depth,
// colour type, compression, filter and interlace.
constexpr int ImageHeaderSize = 13;

// A missing provider or property manager gives an empty text, which callers treat like a property
// that is not filled in.
QString PropertyText(IItemIDProvider* provider, const QString& name)
{
    IQuorPropertyManager* owner = provider ? provider->GetOwnerPropertyManager() : nullptr;
    return owner ? owner->GetPropertyText(name, nullptr, QString()) : QString();
}

// Restores a stream's position on every path.
class TKeepPosition
{
public:
    // The stream must not be null and must outlive this object; GetFileType and CheckImage test
    // for null before they create one.
    explicit TKeepPosition(QIODevice* stream) : m_stream(stream), m_pos(stream->pos()) {}
    ~TKeepPosition() { m_stream->seek(m_pos); }
    TKeepPosition(const TKeepPosition&) = delete;
    TKeepPosition& operator=(const TKeepPosition&) = delete;

private:
    QIODevice* m_stream;
    qint64 m_pos;
};

} // namespace

const TQuorClassID* TKRFileManager::ClassID()
{
    // {669DA156-DA27-4814-8838-AC6DCED163C7}
    static const TQuorClassID id{0x669DA156, 0xDA27, 0x4814, 0x88, 0x38, 0xAC, 0x6D, 0xCE, 0xD1, 0x63, 0xC7};
    return &id;
}

const TQuorClassID* TKRFileManager::FileDBClassID()
{
    return &TKRFileRessourceInfo::ClassID;
}

TKRFileManager::TKRFileManager(IBlockObject* parent, quint32 id)
    : TKRXMLObject(parent, id, QStringLiteral("TKRFileManager"), false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    // The two properties with stored local storage are the ones DoIOObject puts through the
    // filter. RessourceInfo has a getter only and is worked out at each request.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("RessourcePath"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("RessourceInfo"), ttypString4096(), tstorLocal(),
         tacc(taccfct::Bind(this, &TKRFileManager::GetInfoProperty), taccfct()), tpresDefault()},
        {QStringLiteral("WithContent"), ttypBool(), tstorLocal(), taccDirect(), tpresDefault()},
        {QStringLiteral("OverwriteExisting"), ttypBool(), tstorLocal(), taccDirect(), tpresDefault()},
        {QStringLiteral("ContainerVersion"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    IKRProject* project = GetProject();
    // The child IDs 2 and 3 are the ones DoIOObject passes for these objects, so the two places
    // have to change together.
    m_fileDB = std::make_unique<Filedb::TQuorFileDBManager>(this, 2, project ? project->AsIR() : nullptr, nullptr,
                                                           FileDBClassID());
    m_container = std::make_unique<TKRFileRessourceContainer>(this, 3);
}

TKRFileManager::~TKRFileManager() = default;

qint16 TKRFileManager::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    for (const QString& name : {QStringLiteral("RessourcePath"), QStringLiteral("ContainerVersion")}) {
        if (IQuorProperty* property = FindProperty(name, false))
            values->DoIOProperty(property);
    }
    EndIOBlock(values);
    // A values-only pass ends before the file database and the container.
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    IBlockObject* files = m_fileDB.get();
    filter->DoIONamedBO(u"FileDB", files, 2);
    IBlockObject* container = m_container.get();
    return filter->DoIONamedBO(u"FContainer", container, 3);
}

Filedb::TQuorFileDBManager* TKRFileManager::GetFileDB()
{
    return m_fileDB.get();
}

int TKRFileManager::GetContentSize()
{
    // Nothing is really stored for the estimate: the analysis filter counts what writing the
    // container would produce.
    TAnalyseFilter analysis(2);
    analysis.Write(u"FILEDBContent", m_container.get());
    TResultAnaFilter r;
    analysis.GetResult(r);
    // With 10 blocks, 3 values of 8 bits, 5 of 32 bits, 1000 stream bytes and 40 text bytes this
    // gives 20 + 60 + 3 + 20 + 1000 + 40 = 1143. The sum is kept in 64 bits and capped at the
    // largest int, so a huge container cannot turn negative.
    const qint64 size = 20 + 6 * qint64(r.BlockCount) + r.Value8Count + 4 * qint64(r.Value32Count) + r.StreamBytes +
                        r.TextValueBytes;
    return int(qMin<qint64>(size, std::numeric_limits<int>::max()));
}

QString TKRFileManager::GetRessourceInfo()
{
    // Computed as double, because the size times 100 could exceed an int. 26214400 bytes give
    // 50.0%.
    const double usage = double(GetContentSize()) * 100.0 / MaxContentBytes;
    return QString::asprintf("%d of max. %d Files, Ressource memory usage: %3.1f%%", int(m_fileDB->GetFileList()->Size()),
                             MaxFiles, usage);
}

bool TKRFileManager::GetInfoProperty(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = GetRessourceInfo();
    return true;
}

// Answers true only for an item that is fully loaded. The item pointer is written on success
// alone, so callers have to initialise it themselves.
bool TKRFileManager::AddItem(const QString& name, const std::function<bool(TKRFileRessourceInfo&)>& load,
                             TKRFileRessourceInfo** item)
{
    Filedb::IQuorFileDBItem* created = m_fileDB->AddFile(name);
    auto* added = dynamic_cast<TKRFileRessourceInfo*>(created);
    if (!added) {
        // The database made an item of another class, which is of no use here and is taken out
        // again. If it made none, the cast gives null and there is nothing to remove.
        if (auto* other = dynamic_cast<IBlockObject*>(created))
            m_fileDB->RemoveFile(other->GetID());
        return false;
    }
    added->GetLabelValue()->SetText(name);
    if (!load(*added)) {
        // No half-added item stays behind.
        m_fileDB->RemoveFile(added->GetID());
        return false;
    }
    if (item)
        *item = added;
    // Comes after the load, so a failed addition leaves the container version as it was.
    TouchContainer();
    return true;
}

bool TKRFileManager::AddFile(const QString& fileName, TKRFileRessourceInfo** item)
{
    return AddItem(
        fileName,
        [&fileName](TKRFileRessourceInfo& info) {
            // The label keeps the full path as given, while the object name is only its last part:
            // "images/logo.png" becomes "logo.png".
            info.AsEditObject()->SetName(QFileInfo(fileName).fileName());
            return info.SetFromFileAndUpdate(fileName);
        },
        item);
}

bool TKRFileManager::AddFileFromStream(QIODevice* stream, const QString& name, TKRFileRessourceInfo** item)
{
    return AddItem(name, [stream](TKRFileRessourceInfo& info) { return info.SetFromStreamAndUpdate(stream); }, item);
}

TKRFileRessourceInfo* TKRFileManager::GetFile(quint32 index)
{
    return dynamic_cast<TKRFileRessourceInfo*>(m_fileDB->GetFileList()->GetByIndex(index));
}

TKRFileRessourceInfo* TKRFileManager::FindFile(quint32 itemID)
{
    return dynamic_cast<TKRFileRessourceInfo*>(m_fileDB->GetFileList()->GetByID(itemID));
}

bool TKRFileManager::RemoveFile(quint32 itemID)
{
    const bool removed = m_fileDB->RemoveFile(itemID);
    if (removed)
        TouchContainer();
    return removed;
}

void TKRFileManager::TouchContainer()
{
    // The current time serves as version, cut to 32 bits.
    SetPropUInt32(QStringLiteral("ContainerVersion"), quint32(TKRProject::Now()));
}

IItemIDProvider* TKRFileManager::FindFileType(quint32 typeID)
{
    IKRProject* project = GetProject();
    if (!project)
        return nullptr;
    TObjectsList list;
    project->AsIR()->GetProviderEntries(FindIDSchema(FileTypeSchema), list);
    for (const TListObject& entry : list) {
        auto* provider = entry.GetObject<IItemIDProvider>();
        if (provider && provider->GetID() == typeID)
            return provider;
    }
    return nullptr;
}

// Answers the ID of the first type whose header matches, in the providers' order, or 0 when none
// does. The stream's position is unchanged afterwards.
int TKRFileManager::GetFileType(QIODevice* stream)
{
    IKRProject* project = GetProject();
    if (!stream || !project)
        return 0;
    TKeepPosition keep(stream);
    stream->seek(0);
    // Sixteen bytes become up to 32 hex digits, two per byte. A type header "89504E47" is compared
    // with the first eight digits; one longer than 32 digits can never match.
    const QString digits = QString::fromLatin1(stream->read(16).toHex().toUpper());
    TObjectsList list;
    project->AsIR()->GetProviderEntries(FindIDSchema(FileTypeSchema), list);
    for (const TListObject& entry : list) {
        auto* provider = entry.GetObject<IItemIDProvider>();
        const QString header = PropertyText(provider, QStringLiteral("FileHeaderID"));
        // A type without a header would claim every file.
        if (header.isEmpty())
            continue;
        if (digits.left(header.size()).compare(header, Qt::CaseInsensitive) == 0)
            return int(provider->GetID());
    }
    return 0;
}

int TKRFileManager::GetFileTypeOfFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives the same 0 as an unknown type.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return GetFileType(&file);
}

int TKRFileManager::CheckImage(QIODevice* stream, quint32 typeID)
{
    IItemIDProvider* type = FindFileType(typeID);
    // The type must be known to the project, even for PNG, as the size limits are its properties.
    if (!type || typeID != PNGFileType || !stream)
        return CheckNoImageType;
    TKeepPosition keep(stream);
    stream->seek(0);
    // Reads 256 + 4 + 13 = 273 bytes, enough for the complete header even if its mark starts at
    // the last searched offset, 255.
    const QByteArray head = stream->read(HeaderSearchRange + 4 + ImageHeaderSize);
    const qint64 size = stream->size();
    qint64 at = -1;
    // In a regular PNG the mark stands at offset 12, after the 8-byte signature and the 4-byte
    // chunk length, so the header data begins at 16 and the file needs at least 29 bytes.
    for (qint64 offset = 0; offset < HeaderSearchRange && offset < size - 4; ++offset) {
        if (head.mid(offset, 4) == "IHDR") {
            at = offset + 4;
            break;
        }
    }
    // A header cut short is no header either.
    if (at < 0 || head.size() < at + ImageHeaderSize)
        return CheckNoImageHeader;
    // PNG stores its numbers with the high byte first, whatever the machine's own order. Bytes 8
    // and 9, bit depth and colour type, are not examined.
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData()) + at;
    const quint32 width = GetBigEndian<quint32>(bytes);
    const quint32 height = GetBigEndian<quint32>(bytes + 4);
    const quint8 compression = bytes[10];
    const quint8 filter = bytes[11];
    const quint8 interlace = bytes[12];
    IQuorPropertyManager* limits = type->GetOwnerPropertyManager();
    int result = CheckAccepted;
    // Without a property manager no size limit applies. An image exactly at the limit is accepted.
    if (limits && (width > limits->GetPropUInt32(QStringLiteral("ImageMaxWidth")) ||
                   height > limits->GetPropUInt32(QStringLiteral("ImageMaxHeight"))))
        result = CheckTooLarge;
    // PNG defines only method 0 for compression and filter, and 0 or 1 for interlace. Tested last,
    // so this result replaces CheckTooLarge when both apply.
    if (compression != 0 || filter != 0 || interlace > 1)
        result = CheckUnsupportedMethod;
    return result;
}

int TKRFileManager::CheckFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return CheckNoImageType;
    // An unrecognised file has type 0 and ends as CheckNoImageType, just like one that cannot be
    // opened.
    return CheckImage(&file, quint32(GetFileType(&file)));
}

QString TKRFileManager::GetFileExtension(quint32 typeID)
{
    return PropertyText(FindFileType(typeID), QStringLiteral("FileExtension"));
}

bool TKRFileManager::WriteContainer(TKRFileRessourceContainer* container, QIODevice* stream)
{
    if (!stream)
        return false;
    // No container given means the manager's own. The write time comes from this manager's
    // ContainerVersion in both cases.
    TKRFileRessourceContainer* written = container ? container : m_container.get();
    Quorinfo_ns::QuorInfo().Print(LogDebug, u"Writing Container %p (%s) to stream", static_cast<const void*>(written),
                                  container ? u"given" : u"internal");
    return written->SaveToStream(stream, GetPropUInt32(QStringLiteral("ContainerVersion")));
}

int TKRFileManager::ReadContainer(TKRFileRessourceContainer* container, QIODevice* stream)
{
    if (!stream)
        return 0;
    return (container ? container : m_container.get())->ReadFromStream(stream);
}

bool TKRFileManager::MergeResources(IKRFileManager* other, ITFTImportExportControl* control)
{
    if (!other || !control)
        return false;
    // Brings the hashes of the own files up to date before the source items are compared with
    // them.
    for (quint32 i = 0; i < m_fileDB->GetFileList()->Size(); ++i) {
        if (TKRFileRessourceInfo* own = GetFile(i))
            own->UpdateTypeAndHash();
    }
    Filedb::TQuorFileDBManager* source = other->GetFileDB();
    for (quint32 i = 0; i < source->GetFileList()->Size(); ++i) {
        auto* item = dynamic_cast<TKRFileRessourceInfo*>(source->GetFileList()->GetByIndex(i));
        if (!item)
            continue;
        quint32 decision = ITFTImportExportControl::StateMerge;
        // Items the control gives no state for are left out entirely, without a report.
        if (!GetImportState(*control, ITFTImportExportControl::KindFile, item->GetID(), decision))
            continue;
        TKRFileRessourceInfo* result = nullptr;
        if (decision == ITFTImportExportControl::StateMerge) {
            const quint32 hash = item->GetPropUInt32(QStringLiteral("Hash"));
            // The size is asked for again in each round, so files imported earlier in this merge
            // are candidates too. The first equal hash ends the search.
            for (quint32 j = 0; j < m_fileDB->GetFileList()->Size() && !result; ++j) {
                TKRFileRessourceInfo* own = GetFile(j);
                if (own && own->GetPropUInt32(QStringLiteral("Hash")) == hash)
                    result = own;
            }
            // A merge without a counterpart turns into an import, and the changed decision is what
            // gets reported below.
            if (!result)
                decision = ITFTImportExportControl::StateImport;
        }
        // In any mode but ModeImport nothing is added; the decision is still reported, with a null
        // object.
        if (decision == ITFTImportExportControl::StateImport && control->GetMode() == ITFTImportExportControl::ModeImport)
            AddFileFromStream(item->GetStreamAdapter(), item->GetLabelValue()->GetText(), &result);
        ReportImportResult(*control, ITFTImportExportControl::KindFile, item->GetID(), decision,
                           result ? result->AsClass() : nullptr);
    }
    return true;
}

} // namespace Krd_ns

/*
 * Ties a project's file item to bytes held elsewhere: the item stores label, CRC and type, while
 * its content sits in file set 0 of the file manager's container, keyed by the item's ID. Content
 * operations therefore climb the parent chain to the manager, take the stream from the set and
 * work on that; without a manager they fail or answer null or empty. New content comes in through
 * TakeContent, and UpdateTypeAndHash then brings FileType, Hash and the XML class in line with it.
 * The disk path is built from label and type, so changing either can change which file is meant.
 */
#include "KRFileRessourceInfo.h"

#include "IDSchemes.h"
#include "IKRProject.h"
#include "KRFileManager.h"
#include "KRFileRessourceContainer.h"
#include "KRFileRessourceStream.h"
#include "KRFileSet.h"

#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "BlockStream.h"
#include "IDsVector.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "StreamCRC.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 FileItemSchema = 106;
// How far up the file manager may be: item, item list, file database, manager.
constexpr int ManagerLevels = 3;

// Looked up once: whatever the first call finds, null included, is used for every later item.
const TObjectIDSchema* Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(FileItemSchema, QStringLiteral("FileItem"));
    return schema;
}

// Answers 0 when the file cannot be opened, so to SaveContentToDisk such a file differs from any
// non-zero hash.
quint32 DiskFileCRC(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return CalcStreamRangeCRC32(&file, 0, file.size());
}

} // namespace

TKRFileRessourceInfo::TKRFileRessourceInfo(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QString::fromLatin1(GenericClass), false, 0),
      m_label(static_cast<IBlockObject*>(this), 1024, QString(), 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // Label, Hash and FileType are bound to the addresses of the members, so the properties and
    // the members share one value. Stream has no member behind it and is fetched through
    // GetStreamProperty.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_label)), taccDirect(), tpresDefault()},
        {QStringLiteral("Hash"), ttypUInt32(), tstor(&m_hash, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("FileType"), ttypUInt32(), tstor(&m_fileType, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("Stream"), ttyp(&BlockStreamClassID, TQuorVarParam()), tstorLocal(),
         tacc(taccfct::Bind(this, &TKRFileRessourceInfo::GetStreamProperty), taccfct()), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Project and list may both be missing here; the provider then gets null for the project or
    // for the ID space.
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
}

TKRFileRessourceInfo::~TKRFileRessourceInfo()
{
    // The provider was handed this item, so it goes first, while the other members still exist.
    m_provider.reset();
}

qint16 TKRFileRessourceInfo::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // Stream is left out on purpose: the bytes are stored with the file set, not with the item. A
    // property that is not found is skipped.
    for (const QString& name : {QStringLiteral("Label"), QStringLiteral("Hash"), QStringLiteral("FileType")}) {
        if (IQuorProperty* property = FindProperty(name, false))
            values->DoIOProperty(property);
    }
    EndIOBlock(values);
    // The XML class depends on FileType, which has just been read, so it is chosen here, before
    // the base class does its own part of the reading.
    if (filter->GetMode() == bfmRead)
        SelectXMLClass();
    return TKRXMLObject::DoIOObject(filter);
}

void TKRFileRessourceInfo::BeforeIO(TBlockFilter* filter)
{
    TKRXMLObject::BeforeIO(filter);
    if (filter->GetMode() != bfmWrite)
        return;
    // A missing disk file does no harm: LoadContentFromDisk then returns before it touches the
    // stream, and the content in memory stays as it is.
    TKRFileManager* manager = GetFileManager();
    // A project that carries its contents carries the files as they are on disk now.
    if (manager && manager->GetPropBool(QStringLiteral("WithContent")))
        LoadContentFromDisk();
}

void TKRFileRessourceInfo::InitNew()
{
    TKRXMLObject::InitNew();
    // Only a new item asks for an ID. A loaded one goes through AfterLoading, which activates the
    // provider instead, because its content is filed under the ID it already has.
    m_provider->AssignNewID();
}

void TKRFileRessourceInfo::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    m_provider->Activate();
}

void TKRFileRessourceInfo::BeforeDelete()
{
    m_provider->Release();
    // The content belongs to the container and not to this item, so it would stay behind under a
    // dead ID if it were not removed here.
    if (TKRFileManager* manager = GetFileManager()) {
        if (TKRFileSet* set = manager->GetContainer()->GetFileSet0())
            set->DeleteStream(GetID());
    }
    TKRXMLObject::BeforeDelete();
}

QString TKRFileRessourceInfo::GetLabel() const
{
    const QString& text = m_label.GetTextRef();
    return text.isEmpty() ? GetDefaultLabel() : text;
}

bool TKRFileRessourceInfo::SetLabel(const QString& text)
{
    // The undo manager is told before the text changes, while the item still holds its old label.
    // Without an undo manager the label is set all the same.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(this, QStringLiteral("Set"), QStringLiteral("Label"), text);
    return m_label.SetText(text);
}

QString TKRFileRessourceInfo::GetDefaultLabel() const
{
    // For ID 7 this gives "(File 7)". GetDiskPath uses it too, so an item without a label still
    // has a file name.
    return QStringLiteral("(File %1)").arg(GetID());
}

IItemIDProvider* TKRFileRessourceInfo::GetItemIDProvider()
{
    return m_provider.get();
}

TKRFileManager* TKRFileRessourceInfo::GetFileManager()
{
    IBlockObject* owner = GetParent();
    // Checks the parent, its parent and the one above that, then gives up. An item placed deeper
    // than that would find no manager and so no content.
    for (int level = 0; owner && level < ManagerLevels; ++level, owner = owner->GetParent()) {
        if (auto* manager = dynamic_cast<TKRFileManager*>(owner))
            return manager;
    }
    return nullptr;
}

TKRFileRessourceStream* TKRFileRessourceInfo::GetContentStream(bool create)
{
    TKRFileManager* manager = GetFileManager();
    TKRFileSet* set = manager ? manager->GetContainer()->GetFileSet0() : nullptr;
    if (!set)
        return nullptr;
    // Readers pass false, so that merely asking for content does not add an empty stream to the
    // set.
    return create ? set->ProvideStream(GetID()) : set->GetStream(GetID());
}

TBlockStream* TKRFileRessourceInfo::GetMemoryStream()
{
    TKRFileRessourceStream* stream = GetContentStream(false);
    return stream ? stream->GetBlockStream() : nullptr;
}

QIODevice* TKRFileRessourceInfo::GetStreamAdapter()
{
    // The content's memory stream is a stream device of its own: it serves as the adapter.
    TBlockStream* stream = GetMemoryStream();
    return stream ? stream->GetStream() : nullptr;
}

QByteArray TKRFileRessourceInfo::GetContent()
{
    TKRFileRessourceStream* stream = GetContentStream(false);
    return stream ? stream->GetContent() : QByteArray();
}

bool TKRFileRessourceInfo::GetStreamProperty(TQuorPropertyData& value, const TQuorVarParam&)
{
    value = TQuorPropertyData(static_cast<IQuorClass*>(GetMemoryStream()));
    return true;
}

QString TKRFileRessourceInfo::FileNameOf(const QString& label)
{
    QString name;
    for (const QChar c : label) {
        // Separators of either kind and control characters would leave the folder or break the name.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c == u':')
            name += u'_';
        else
            name += c;
    }
    // Trimming comes before the dots are removed. "../x" has become ".._x" by now and ends as
    // "_x"; a label of dots alone ends empty, which GetDiskPath answers with an empty path.
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name.truncate(MaxFileNameLength);
    return name;
}

QString TKRFileRessourceInfo::GetDiskPath()
{
    TKRFileManager* manager = GetFileManager();
    if (!manager)
        return QString();
    const QString folder = manager->GetPropertyText(QStringLiteral("RessourcePath"), nullptr, QString());
    // The label names one file inside the resource folder, never a path of its own.
    const QString name = FileNameOf(GetLabel() + manager->GetFileExtension(m_fileType));
    // An empty folder has to be refused, since QDir takes an empty path as the current directory
    // and the file would land there.
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    return QDir(folder).filePath(name);
}

QString TKRFileRessourceInfo::XMLClassOfType(quint32 type)
{
    switch (type) {
    case 0:
        return QString::fromLatin1(GenericClass);
    case 1:
        return QStringLiteral("FILEITEM_TYPE.IMAGE_PNG");
    default:
        break;
    }
    // Types without a fixed name above are looked up in the hardware database. No database, an
    // empty name or one that begins with '<' leads to the generic class.
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    const QString name = database ? database->GetDefineName(QStringLiteral("FILEITEM_TYPE"), qint32(type)) : QString();
    if (name.isEmpty() || name.startsWith(u'<'))
        return QString::fromLatin1(GenericClass);
    // The prefix is added only when missing: "ABC" becomes "FILEITEM_TYPE.ABC", while
    // "FILEITEM_TYPE.ABC" stays as it is.
    return name.startsWith(QStringLiteral("FILEITEM_TYPE.")) ? name : QStringLiteral("FILEITEM_TYPE.") + name;
}

void TKRFileRessourceInfo::SelectXMLClass()
{
    // Falls back to the generic class when the item has no FileType property. The class is set
    // only if its name differs from the present one.
    const QString name = HasProperty(QStringLiteral("FileType"), false) ? XMLClassOfType(m_fileType)
                                                                         : QString::fromLatin1(GenericClass);
    if (name != TQuorXMLDefined::GetXMLClassName(false))
        SetXMLClassName(name);
}

// False means either that nothing changed or that there was no manager or content to look at, so
// it is no sign of failure by itself.
bool TKRFileRessourceInfo::UpdateTypeAndHash()
{
    TKRFileManager* manager = GetFileManager();
    TBlockStream* content = GetMemoryStream();
    if (!manager || !content)
        return false;
    TQuorMemoryStream* stream = content->GetStream();
    stream->seek(0);
    const quint32 type = quint32(manager->GetFileType(stream));
    // GetFileType works on the same stream and may leave its position anywhere, hence the second
    // rewind before the CRC is taken.
    stream->seek(0);
    const quint32 hash = CalcStreamRangeCRC32(stream, 0, stream->size());
    // Compared before the properties are set, because they write to these same members and the
    // difference would be gone afterwards.
    const bool changed = type != m_fileType || hash != m_hash;
    SetPropUInt32(QStringLiteral("FileType"), type);
    SetPropUInt32(QStringLiteral("Hash"), hash);
    // Has to follow the new FileType, from which the class name is derived.
    SelectXMLClass();
    return changed;
}

// Shared path of SetFromFile and SetFromStream: makes the stream if needed, lets the caller's
// function fill it and touches the container only on success. Type and hash are left alone; the
// "AndUpdate" variants refresh them. After a failed load the stream stays in the set, empty.
bool TKRFileRessourceInfo::TakeContent(const std::function<bool(TKRFileRessourceStream&)>& load)
{
    TKRFileRessourceStream* stream = GetContentStream(true);
    if (!stream || !load(*stream))
        return false;
    if (TKRFileManager* manager = GetFileManager())
        manager->TouchContainer();
    return true;
}

bool TKRFileRessourceInfo::SetFromFile(const QString& path)
{
    return TakeContent([&path](TKRFileRessourceStream& stream) { return stream.LoadFromFile(path); });
}

bool TKRFileRessourceInfo::SetFromStream(QIODevice* stream)
{
    return TakeContent([stream](TKRFileRessourceStream& content) { return content.LoadFromStream(stream); });
}

bool TKRFileRessourceInfo::SetFromFileAndUpdate(const QString& path)
{
    if (!SetFromFile(path))
        return false;
    // The result is ignored because it tells whether type or hash changed; loading the same bytes
    // again is still a success.
    UpdateTypeAndHash();
    return true;
}

bool TKRFileRessourceInfo::SetFromStreamAndUpdate(QIODevice* stream)
{
    if (!SetFromStream(stream))
        return false;
    UpdateTypeAndHash();
    return true;
}

bool TKRFileRessourceInfo::LoadContentFromDisk()
{
    const QString path = GetDiskPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    TKRFileRessourceStream* stream = GetContentStream(true);
    return stream && stream->LoadFromFile(path);
}

bool TKRFileRessourceInfo::SaveContentToDisk(bool checkHash)
{
    const QString path = GetDiskPath();
    if (path.isEmpty())
        return false;
    const quint32 stored = m_hash;
    quint32 computed = 0;
    // A missing file is written whatever checkHash says. With checkHash, an existing file is
    // written only if its CRC differs from the item's hash: disk 0x11 against hash 0x22 writes,
    // 0x22 against 0x22 leaves the file alone and keeps the content in memory.
    bool write = !QFileInfo::exists(path);
    if (!write && checkHash) {
        computed = DiskFileCRC(path);
        write = computed != stored;
    }
    if (!write)
        return stored == computed;
    TKRFileRessourceStream* stream = GetContentStream(false);
    if (!stream)
        return false;
    // The content leaves memory only once the file is written whole.
    QSaveFile file(path);
    const QByteArray bytes = stream->GetContent();
    // The order matters: commit is reached only after a complete write. If an earlier step fails,
    // QSaveFile drops its temporary file and the existing one stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Quorinfo_ns::QuorInfo().Print(0x102, u"Resource file %s could not be written: %s", path, file.errorString());
        return false;
    }
    // From here on GetContent answers empty bytes until the content is loaded again, for instance
    // by LoadContentFromDisk.
    stream->ClearContent();
    return true;
}

} // namespace Krd_ns

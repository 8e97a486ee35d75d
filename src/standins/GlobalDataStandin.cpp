#include "GlobalDataStandin.h"

#include "DevicesStandin.h"
#include "FileDBStandin.h"
#include "KRFileManager.h"

#include "KRProjectFile.h"

#include "AnalyseFilter.h"
#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"

#include "BlockFilter.h"
#include "ObjectTagManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tstor.h"
#include "ttyp.h"

#include <QFile>

namespace Krd_ns {

using namespace Bo_ns;

// ---- global data ---------------------------------------------------------------

const TQuorClassID* TGlobalData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F40, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x01};
    return &id;
}

TGlobalData::TGlobalData(IBlockObject* parent) : TKRObject(parent, 2, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    m_hwInfo = std::make_unique<TKRDataHWInfo>(this, 1, false, 0);
}

TGlobalData::~TGlobalData() = default;

qint16 TGlobalData::DoIOObject(TBlockFilter* filter)
{
    DoIOValuesBlock(filter, false);
    IBlockObject* hwInfo = m_hwInfo.get();
    return filter->DoIONamedBO(u"HWInfo", hwInfo, 0);
}

// ---- extra data ----------------------------------------------------------------

const TQuorClassID* TExtraData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F41, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x02};
    return &id;
}

TExtraData::TExtraData(IBlockObject* parent) : TKRObject(parent, 7, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    m_results = std::make_unique<TQuorResultInfos>(this, 1, u"Result", 0);
    m_files = std::make_unique<TKRFileManager>(this, 2);
}

TExtraData::~TExtraData() = default;

qint16 TExtraData::DoIOObject(TBlockFilter* filter)
{
    DoIOValuesBlock(filter, false);
    IBlockObject* files = m_files.get();
    return filter->DoIONamedBO(u"FileManager", files, 2);
}

IKRFileManager* TExtraData::GetFileManager()
{
    return m_files.get();
}

// ---- documentation data --------------------------------------------------------

const TQuorClassID* TDocuData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F42, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x03};
    return &id;
}

TDocuData::TDocuData(IBlockObject* parent, IUndoManager* undo) : TKRObject(parent, 15, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    m_tags = std::make_unique<TObjectTagManager>(this, 1, undo);
}

TDocuData::~TDocuData() = default;

qint16 TDocuData::DoIOObject(TBlockFilter* filter)
{
    DoIOValuesBlock(filter, false);
    IBlockObject* tags = m_tags.get();
    return filter->DoIONamedBO(u"ObjectTags", tags, 0);
}

IObjectTagManager* TDocuData::GetTagManager()
{
    return m_tags.get();
}

// ---- general data --------------------------------------------------------------

const TQuorClassID* TGeneralData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F43, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x04};
    return &id;
}

TGeneralData::TGeneralData(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
}

qint16 TGeneralData::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, false);
}

// ---- history -------------------------------------------------------------------

const TQuorClassID* THistoryItem::ClassID()
{
    static const TQuorClassID id{0x6A1D0F44, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x05};
    return &id;
}

IQuorClass* THistoryItem::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new THistoryItem(parent);
}

THistoryItem::THistoryItem(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_message(static_cast<IBlockObject*>(this), 4096, QString(), vsoBigSize)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Message"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_message)), taccDirect(), tpresDefault()},
        {QStringLiteral("Hidden"), ttypBool(), tstor(&m_flags, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("KRVersion"), ttypUInt32(), tstor(&m_version, 0, 32), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THistoryItem::~THistoryItem() = default;

qint16 THistoryItem::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

TKRHistory::TKRHistory(IBlockObject* parent) : TKRObjectVec(THistoryItem::ClassID(), parent, 11, u"HistoryItem", 0)
{
}

THistoryItem* TKRHistory::GetItem(quint32 index)
{
    return index < Size() ? dynamic_cast<THistoryItem*>(GetByIndex(index)) : nullptr;
}

THistoryItem* TKRHistory::AppendItem()
{
    return dynamic_cast<THistoryItem*>(InsertNew(BO_END_POS));
}

// ---- constants -----------------------------------------------------------------

namespace {

std::map<QString, std::map<QString, quint32>>& ConstantsTable()
{
    static std::map<QString, std::map<QString, quint32>> table;
    return table;
}

} // namespace

quint32 TConstants::Lookup(const QString& key, IKRObject* object)
{
    const qsizetype dot = key.indexOf(u'.');
    const QString name = dot >= 0 ? key.mid(dot + 1) : key;
    QString section = QStringLiteral("Default");
    if (object) {
        if (IBaseDevice* device = object->GetDevice()) {
            const QString type = device->GetLogicControllerType();
            const auto it = ConstantsTable().find(type);
            if (!type.isEmpty() && it != ConstantsTable().end() && it->second.count(name))
                section = type;
        }
    }
    const auto it = ConstantsTable().find(section);
    if (it == ConstantsTable().end())
        return 0;
    const auto value = it->second.find(name);
    if (value == it->second.end())
        return 0;
    Quorinfo_ns::QuorInfo().Print(0x2006, u"GetConst: <%s.%s> source=INI value=%d", section, name,
                                  int(value->second));
    return value->second;
}

void TConstants::SetValue(const QString& section, const QString& key, quint32 value)
{
    ConstantsTable()[section][key] = value;
}

void TConstants::Clear()
{
    ConstantsTable().clear();
}

} // namespace Krd_ns

namespace Krd_ns {

// ---- resource files ------------------------------------------------------------

TKRFileRessourceInfo::TKRFileRessourceInfo(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_name(static_cast<IBlockObject*>(this), 1024, QString(), 0)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("Hash"), ttypUInt32(), tstor(&m_hash, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("FileType"), ttypUInt32(), tstor(&m_fileType, 0, 32), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TKRFileRessourceInfo::~TKRFileRessourceInfo() = default;

qint16 TKRFileRessourceInfo::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

bool TKRFileRessourceInfo::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && LoadFromStream(&file);
}

bool TKRFileRessourceInfo::LoadFromStream(QIODevice* stream)
{
    if (!stream || !stream->isReadable() || (!stream->isSequential() && !stream->seek(0)))
        return false;
    const QByteArray content = stream->readAll();
    if (content.isEmpty() && stream->size() > 0)
        return false;
    m_content = content;
    ComputeHash();
    return true;
}

QIODevice* TKRFileRessourceInfo::GetDataStream()
{
    m_stream.close();
    m_stream.setData(m_content);
    m_stream.open(QIODevice::ReadOnly);
    return &m_stream;
}

quint32 TKRFileRessourceInfo::ComputeHash()
{
    QBuffer content(&m_content);
    content.open(QIODevice::ReadOnly);
    m_hash = CalcStreamRangeCRC32(&content, 0, m_content.size());
    return m_hash;
}

TKRFileRessourceContainer::TKRFileRessourceContainer(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ContainerID"), ttypUInt32(), tstor(&m_containerID, 0, 32), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TKRFileRessourceContainer::~TKRFileRessourceContainer() = default;

bool TKRFileRessourceContainer::CarriesContent(TBlockFilter* filter)
{
    if (m_ownStream || (filter->GetFlags() & TAnalyseFilter::bffAnalysis))
        return true;
    auto* owner = dynamic_cast<TQuorPropertyManager*>(GetParent());
    return owner && owner->GetPropBool(QStringLiteral("WithContent"));
}

qint16 TKRFileRessourceContainer::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOProperties(this);
    values->DoIOUInt32(u"Version", m_version);
    EndIOBlock(values);
    return DoIOContent(filter);
}

qint16 TKRFileRessourceContainer::DoIOContent(TBlockFilter* filter)
{
    const bool writing = filter->GetMode() != bfmRead;
    // Nested blocks go through the filter itself: an object keeps only one open block.
    TBlockFilter* content = filter;
    quint32 contentID = 2;
    quint32 contentOptions = 0;
    filter->BeginSubBlock(content, u"FILEDBContent", contentID, contentOptions, false, -1, false);
    // Without content the block lists no file, and reading it keeps the content the files have.
    quint32 count = writing && m_files && CarriesContent(filter) ? m_files->GetItemCount() : 0;
    content->DoIOUInt32(u"Count", count);
    for (quint32 i = 0; i < count && content->GetIOState() < iosError; ++i) {
        TKRFileRessourceInfo* item = writing ? m_files->GetItem(i) : nullptr;
        quint32 fileID = item ? item->GetID() : 0;
        content->DoIOUInt32(u"FileID", fileID);
        // A count larger than the block's files ends with the block.
        if (!writing && content->GetIOState() != iosOk)
            break;
        TBlockFilter* data = content;
        quint32 dataID = 1;
        quint32 dataOptions = 0;
        content->BeginSubBlock(data, u"Data", dataID, dataOptions, false, -1, false);
        if (writing) {
            data->DoIOStream(u"Bytes", item->GetDataStream());
        } else {
            QBuffer bytes;
            bytes.open(QIODevice::WriteOnly);
            data->DoIOStream(u"Bytes", &bytes);
            if (TKRFileRessourceInfo* target = m_files ? m_files->FindItem(fileID) : nullptr)
                target->SetContent(bytes.data());
        }
        content->EndSubBlock(data, dataOptions);
    }
    filter->EndSubBlock(content, contentOptions);
    return filter->GetIOState();
}

bool TKRFileRessourceContainer::WriteContainer(QIODevice* stream, quint32 version)
{
    if (!stream)
        return false;
    m_version = version;
    m_ownStream = true;
    // Written in memory first: the check sum is taken over what was written, and the caller's
    // stream gets the bytes only when they are complete.
    TQuorMemoryStream memory(8192);
    qint16 status;
    {
        TBinaryFilter32 filter(&memory, bffCRC, &ProjectFileVersion());
        status = filter.Write(u"FCON", this);
    }
    m_ownStream = false;
    if (status >= iosError)
        return false;
    const qint64 size = qint64(memory.size());
    return stream->write(static_cast<const char*>(memory.Memory()), size) == size;
}

qint16 TKRFileRessourceContainer::ReadContainer(QIODevice* stream)
{
    if (!stream)
        return 0;
    TBinaryFilter32 filter(stream, bffCRC, &ProjectFileVersion());
    return filter.Read(u"FCON", this);
}

} // namespace Krd_ns

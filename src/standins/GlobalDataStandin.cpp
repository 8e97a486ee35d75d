#include "GlobalDataStandin.h"

#include "DevicesStandin.h"

#include "BlockFilter.h"
#include "ObjectTagManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tstor.h"
#include "ttyp.h"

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
}

TExtraData::~TExtraData() = default;

qint16 TExtraData::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, false);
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

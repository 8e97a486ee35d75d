/*
 * Builds the root of a project's object tree, streams it as one block and keeps its devices,
 * names, history and hardware data consistent. The constructor creates the children and then fills
 * in defaults, so loading streams into objects that already exist. Reading an older file queues
 * work in a map of after-load procedures, which RunAfterLoadProcs later runs key by key. The I/O
 * hooks add a save entry to the history and stamp the last editor. Lookup by device number, item
 * collection and the spreading of a new project ID all work on the list of all devices.
 */
#include "IDeviceItem.h"
#include "KRProject.h"

#include "TQuorExceptionStruct.h"
#include "CachedCast.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ThirdPartyDevice.h"
#include "CloneDeviceFinalizer.h"
#include "CloneDevice.h"
#include "NetDevice.h"
#include "WizardsConfigHelper.h"
#include "UnsupportedDevice.h"
#include "IIOUnit.h"
#include <memory>
#include <set>
#include <vector>
#include "AudioID.h"
#include "Clipboard.h"
#include "ExtraData.h"
#include "DocuData.h"
#include "GeneralData.h"
#include "GlobalData.h"
#include "KRDataHWInfo.h"
#include "GlobalIDProvider.h"
#include "IHWInfoDB.h"
#include "StringParser.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KRHistory.h"
#include "KRObjectVec.h"
#include "KRProjectFile.h"
#include "LocationName.h"
#include "KRLogicMonitor.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "BlockFilter.h"
#include "IItemIDProvider.h"
#include "ListObject.h"
#include "IQuorProperty.h"
#include "ObjectTagManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorResultInfo.h"
#include "TOPMRunable.h"
#include "TQuorInfoFormatter.h"
#include "OPMHub.h"
#include "UndoManager.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <QCollator>
#include <QDateTime>
#include <QRandomGenerator>

#include <mutex>

namespace Krd_ns {

using namespace Bo_ns;

// {B2E58762-4108-49E0-BB60-C6EAA69A5F53}
const TQuorClassID TKRProject::ClassID{0xB2E58762, 0x4108, 0x49E0, 0xBB, 0x60, 0xC6, 0xEA, 0xA6, 0x9A, 0x5F, 0x53};

namespace {

// One set of hooks for the process, built on first use. SetEnvironment replaces it as a whole, and
// a hook left empty falls back to the system's clock, user name or random source.
TProjectEnvironment& Environment()
{
    static TProjectEnvironment environment;
    return environment;
}

// One generator for the process, seeded from the system's entropy: two
// projects made in the same second draw independent IDs.
quint32 SystemRandom(quint32 bound)
{
    static QRandomGenerator generator = QRandomGenerator::securelySeeded();
    static std::mutex lock;
    // A generator of this kind does not lock by itself, so draws from several threads have to take
    // turns.
    std::lock_guard<std::mutex> guard(lock);
    // The bound itself is not drawn: 25 yields 0 to 24.
    return generator.bounded(bound);
}

QString SystemUserName()
{
    // USER wins, and LOGNAME is asked only when USER is unset or empty. The result may still be
    // empty, which StampLastEdit writes as unknown.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

// A display name that does not fit the 100-character buffer counts as unknown.
constexpr int UserNameBuffer = 100;

QString VersionText(quint32 v)
{
    // One byte for each part, highest first: 0x010A0203 reads 1.10.2.3.
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

void StreamProperty(TBlockFilter* filter, TQuorPropertyManager* manager, const QString& name)
{
    // A name without a property is skipped silently: nothing is streamed for it and no error is
    // raised.
    if (IQuorProperty* property = manager->FindProperty(name, false))
        filter->DoIOProperty(property);
}

// The after-load list stores a code pointer with a data pointer, hence a plain function. The data
// has to be the project itself, as the cast back checks nothing.
void ConvertLocationNamesProc(void* data)
{
    static_cast<TKRProject*>(data)->ConvertLocationNames();
}

} // namespace

void TKRProject::SetEnvironment(const TProjectEnvironment& environment)
{
    Environment() = environment;
}

time_t TKRProject::Now()
{
    return Environment().Now ? Environment().Now() : time_t(QDateTime::currentSecsSinceEpoch());
}

// The order of the steps matters: the children come first, then the class info and the properties,
// then the defaults, and last the first history entry, which needs the history list and the undo
// manager.
TKRProject::TKRProject(IBlockObject* parent, quint32 id, IKRProjectManager* owner)
    : TAllocProvider(parent, id, false, boUniqueNames), m_owner(owner),
      m_title(static_cast<IBlockObject*>(this), 36, QStringLiteral("New Project"), vsoFixedSize | vsoIsObjectLabel | vsoNotifyOnChange),
      m_projectID(static_cast<IBlockObject*>(this), 4, QString(), vsoFixedSize),
      m_lastEditor(static_cast<IBlockObject*>(this), 30, QString(), vsoFixedSize),
      m_userNote(static_cast<IBlockObject*>(this), 4096, QString(), vsoBigSize),
      m_compat(static_cast<IBlockObject*>(this), 127, QString(), 0)
{
    // A child vector finds its project by walking up to this object, which answers with the
    // pointer set here. It has to be in place before the first child is built.
    SetProject(this);
    m_undo = std::make_unique<TUndoManager>(this);
    m_globalIDProvider = std::make_unique<TGlobalIDProvider>(this);
    m_keys = std::make_unique<TKRObjectVec>(KeyClassID(), this, 0, u"Vector", 0);
    m_allDevices = std::make_unique<TBaseDevices>(this, 256, u"AllDevices");
    m_baseDevices = std::make_unique<TBaseDevices>(this, 5, u"BaseDev");
    // The lists that DoIOObject streams are created with the same ID it names for their block, for
    // instance 10 for this one and 13 for the network devices. The two have to change together.
    m_thirdPartyDevices = std::make_unique<TKRObjectVec>(TThirdPartyDevice::ClassID(), this, 10, u"ThirdPartyDev", 0);
    m_consoleDummies = std::make_unique<TKRObjectVec>(TUnsupportedDevice::ClassID(), this, 6, u"KX5710Dummy", 0);
    m_routerDummies = std::make_unique<TKRObjectVec>(TUnsupportedDevice::ClassID(), this, 8, u"LWDummy", 0);
    m_stageBoxes = std::make_unique<TKRObjectVec>(TThirdPartyDevice::ClassID(), this, 9, u"LWDummy", 0);
    m_netDevices = std::make_unique<TKRObjectVec>(TNetDevice::ClassID(), this, 13, u"NetDevice", 0);
    m_history = std::make_unique<TKRHistory>(this);
    m_locationNames = std::make_unique<TKRObjectVec>(&TLocationName::ClassID, this, 16, u"LocationName",
                                                     TKRObjectVec::NumberBySiblingID);
    m_cloneDevices = std::make_unique<TKRObjectVec>(TCloneDevice::ClassID(), this, 17, u"CloneDevice", 0);
    m_oldLocationNames = std::make_unique<TOldLocationNames>(this, 14, u"LocationName", 0);
    // This object is handed the undo manager's bare pointer, so the manager has to be built before
    // it and destroyed after it.
    m_docuData = std::make_unique<TDocuData>(this, m_undo.get());
    m_logicMonitor = std::make_unique<TKRLogicMonitor>(this);
    m_globalData = std::make_unique<TGlobalData>(this);
    m_extraData = std::make_unique<TExtraData>(this);
    m_generalData = std::make_unique<TGeneralData>(this);
    m_cloneFinalizer = std::make_unique<TCloneDeviceFinalizer>(this);
    // An undo that wrote a device's unit list back built its units anew: the guided set-up's unit
    // table finds them again before any editor wakes up and reads it.
    m_undo->SetOnUndoDone([this](IUndoManager*, const QString&, uint16_t) {
        // The callback holds a bare project pointer. The project owns the undo manager that stores
        // it, so the callback does not outlive the project. Elements that are no device, and
        // devices without this helper class, are passed over.
        for (quint32 i = 0; i < m_allDevices->Size(); ++i)
            if (auto* device = dynamic_cast<IBaseDevice*>(m_allDevices->GetByIndex(i)))
                if (auto* helper = dynamic_cast<TWizardsConfigHelper*>(device->GetWizardConfigHelper()))
                    helper->RefindStaleUnits();
    });

    SetClassInfo(&ClassID, TQuorVarParam());
    SetXMLClassName(QStringLiteral("PROJECT"));
    DeclareProperties();
    SetElemName(u"PROJECT");
    SetLargeBlock();
    m_baseDevices->SetLargeBlock();
    // The root block's content is stored compressed.
    SetBlockOptions(0x02);

    m_globalData->InitDefaults();
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    // A new project records the data set active now, or 0 without a database. CheckHWDBVersion
    // later compares this number and takes 0 as nothing to update.
    m_globalData->GetHWInfoData()->SetProjectHWInfoVersion(db ? db->GetActiveDataSetID() : 0);

    const QString projectID = DrawProjectID();
    SetNoIDCheck(false);
    m_title.SetText(QStringLiteral("New Project"));
    m_projectID.SetText(projectID);
    // From here on a write adds a save entry to the history, as OnBeforeIO tests this flag.
    m_flags |= FlagSaveStamps;
    AddHistoryMessage(QStringLiteral("Created a new project"), false);
}

TKRProject::~TKRProject()
{
    // The whole project goes: its registries and the item register's caches are emptied in one
    // sweep, so that each value, as it is destroyed below, finds nothing to take out of them (one by
    // one, the erasing is much of a close).
    for (TRegisteredValues& values : m_registered)
        values.clear();
    ForgetAllItems();
    // The children go in an explicit order, independent of how the members are declared. The first
    // one was handed the undo manager, and the manager goes last, so it outlasts the other objects
    // released here.
    m_docuData.reset();
    m_logicMonitor.reset();
    m_globalData.reset();
    m_extraData.reset();
    m_generalData.reset();
    m_history.reset();
    m_cloneFinalizer.reset();
    m_oldLocationNames.reset();
    m_cloneDevices.reset();
    m_locationNames.reset();
    m_netDevices.reset();
    m_stageBoxes.reset();
    m_routerDummies.reset();
    m_consoleDummies.reset();
    m_thirdPartyDevices.reset();
    m_baseDevices.reset();
    m_allDevices.reset();
    m_keys.reset();
    m_globalIDProvider.reset();
    m_undo.reset();
}

void TKRProject::DeclareProperties()
{
    using namespace std::placeholders;
    // The ID is the one property with hooks. In phase 1 OnProjectIDChanging may still put the old
    // value back; in phase 2 OnProjectIDChanged passes the accepted value on to the devices and
    // the stream names.
    tacc projectIDAccess(
        [this](IQuorProperty*, const TQuorPropertyData& a, const TQuorPropertyData& b, int phase) {
            if (phase == 1)
                OnProjectIDChanging(a, b);
        },
        [this](IQuorProperty*, const TQuorPropertyData& a, const TQuorPropertyData& b, int phase) {
            if (phase == 2)
                OnProjectIDChanged(a, b);
        });
    auto text = [](TBVarString2& value) { return tstor(static_cast<IQuorClass*>(&value)); };
    const ttyp stringType(&TBVarString2::ClassID, TQuorVarParam());
    // Each text property is bound to the member value itself, so a write through the property and
    // a direct SetText reach the same storage.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Title"), stringType, text(m_title), taccDirect(), tpresDefault()},
        {QStringLiteral("ProjectID"), stringType, text(m_projectID), projectIDAccess, tpresDefault()},
        {QStringLiteral("LastEditor"), stringType, text(m_lastEditor), taccDirect(), tpresDefault()},
        {QStringLiteral("LastChange"), ttypUInt32(), tstor(&m_lastChange, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("UserNote"), stringType, text(m_userNote), taccDirect(), tpresDefault()},
        {QStringLiteral("KR5_7_4_COMPAT"), stringType, text(m_compat), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

QString TKRProject::DrawProjectID()
{
    // Four capitals from "A" to "Y".
    auto& random = Environment().Random;
    QString id;
    // The remainder keeps a hook that ignores its bound within range: a draw of 27 gives 2, hence
    // the letter C.
    for (int i = 0; i < 4; ++i)
        id += QChar(u'A' + (random ? random(25) : SystemRandom(25)) % 25);
    return id;
}

// ---- stored layout -------------------------------------------------------------

qint16 TKRProject::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    // True only for a read, so a write uses the current layout whatever version the filter
    // reports.
    const bool oldFile = reading && filter->IsFileVersionBelow(VersionLocationNames);

    // The begin and end calls work on a copy of the pointer, so the blocks further down go through
    // the caller's filter.
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    StreamProperty(values, this, QStringLiteral("Title"));
    StreamProperty(values, this, QStringLiteral("ProjectID"));
    StreamProperty(values, this, QStringLiteral("LastEditor"));
    StreamProperty(values, this, QStringLiteral("LastChange"));
    // Read at the place where older files hold it. A write does not get here, since oldFile is
    // then false.
    if (oldFile)
        StreamProperty(values, this, QStringLiteral("KR5_7_4_COMPAT"));
    StreamProperty(values, this, QStringLiteral("UserNote"));
    EndIOBlock(values);

    const quint32 flags = filter->GetFlags();
    // With bffValuesOnly set, the streaming ends after the values block and no child object is
    // touched.
    if (!(flags & bffValuesOnly)) {
        auto block = [filter](const char16_t* name, IBlockObject* object, quint32 id) {
            filter->DoIONamedBO(name, object, id);
        };
        block(u"GlobalData", m_globalData.get(), 0);
        block(u"&KX5710Devs", m_consoleDummies.get(), 6);
        block(u"ExtraData", m_extraData.get(), 0);
        block(u"&LWDevs", m_routerDummies.get(), 8);
        block(u"&StageBoxDevs", m_stageBoxes.get(), 9);
        // Either flag leaves the history out. Under the same two flags OnBeforeIO adds no save
        // entry, so a write without the history does not change it either.
        if (!(flags & (0x400 | 0x1000)))
            block(u"History", m_history.get(), 11);
        // Older binary files lack the block: only a block 12 is the monitor. The XML form finds it by name.
        if (filter->GetMode() == bfmWrite ||
            (reading && (filter->GetFilterKind() == bfkXML || filter->PeekBlockID() == 12)))
            block(u"LogicMonitor", m_logicMonitor.get(), 0);
        block(u"&ThirdPartyDevs", m_thirdPartyDevices.get(), 10);
        block(u"&NetDevices", m_netDevices.get(), 13);
        block(u"&OldLocationNames", m_oldLocationNames.get(), 14);
        block(u"DocuData", m_docuData.get(), 0);
        block(u"&LocationNames", m_locationNames.get(), 16);
        block(u"&CloneDevs", m_cloneDevices.get(), 17);
    }
    // The conversion inserts objects and a history message, so it is only queued here and left to
    // RunAfterLoadProcs. If the old list stayed empty, it adds and logs nothing.
    if (oldFile)
        AddAfterLoadProc(KeyLocationNames, {&ConvertLocationNamesProc, this});
    return filter->GetIOState();
}

// The entry has to be in the history before that block is written, otherwise the stored project
// would lack the entry of its own save.
void TKRProject::OnBeforeIO(TBlockFilter* filter)
{
    // The undo manager's capture of the project's state (0x4000) is no save: it leaves no stamp.
    if (filter->GetMode() == bfmWrite && (m_flags & FlagSaveStamps)
        && !(filter->GetFlags() & (0x400 | 0x1000 | 0x4000)))
        AddSaveStamp();
}

void TKRProject::OnAfterIO(TBlockFilter* filter)
{
    const quint32 mode = filter->GetMode();
    // Loads are stamped as well as saves: afterwards LastEditor and LastChange name the current
    // user and time. The three flags exempt special passes from this.
    if ((mode == bfmRead || mode == bfmWrite) && !(filter->GetFlags() & (0x400 | 0x800 | 0x1000)))
        StampLastEdit();
}

void TKRProject::AddSaveStamp()
{
    const quint32 version = ProjectFileVersion().FileVersion;
    // Null for an empty history, otherwise the newest entry, which may be reused below.
    THistoryItem* last = m_history->Size() ? m_history->GetItem(m_history->Size() - 1) : nullptr;
    QString recorded;
    // The steps are asked for with the time of the previous save, so m_lastSaveTime may only move
    // on after this call.
    m_undo->DumpSteps(recorded, time_t(m_lastSaveTime));
    QString message;
    if (!recorded.isEmpty())
        message = QStringLiteral("Recorded edit operations:\r\n\r\n") + recorded + QStringLiteral("\n\n");
    m_lastSaveTime = quint32(Now());
    // Both texts go in with one call, so a percent sign followed by a digit in the file name is
    // not taken for a place marker.
    message += QStringLiteral("Saved with Korrin V%1 as '%2'")
                   .arg(VersionText(version), m_owner ? m_owner->GetFileName() : QString());
    // Two saves in a row without recorded steps, under the same version and file name, give the
    // same text and share one entry. A new file name or a recorded step makes the text differ and
    // appends an entry.
    THistoryItem* item = last && last->GetMessage() == message ? last : m_history->AppendItem();
    if (!item)
        return;
    item->SetPropBool(QStringLiteral("Hidden"), true);
    item->SetPropUInt32(QStringLiteral("KRVersion"), version);
    item->SetPropText(QStringLiteral("Message"), message);
}

void TKRProject::StampLastEdit()
{
    const QString name = Environment().UserName ? Environment().UserName() : SystemUserName();
    // A name of 99 characters is passed on, while one of 100 counts as unknown, just like an empty
    // one.
    m_lastEditor.SetText(name.isEmpty() || name.size() >= UserNameBuffer ? QStringLiteral("(unknown)") : name);
    m_lastChange = quint32(Now());
}

void TKRProject::AddHistoryMessage(const QString& text, bool hidden)
{
    // The list is saved before the entry goes in, so the undo step holds the history without it.
    // AddSaveStamp appends without such a step.
    m_undo->SaveObject(m_history.get(), QStringLiteral("Add history message"), QString(), QString());
    THistoryItem* item = m_history->AppendItem();
    if (!item)
        return;
    item->SetPropBool(QStringLiteral("Hidden"), hidden);
    item->SetPropUInt32(QStringLiteral("KRVersion"), ProjectFileVersion().FileVersion);
    item->SetPropText(QStringLiteral("Message"), text);
}

// ---- names ---------------------------------------------------------------------

TBVarString2* TKRProject::GetLabelValue()
{
    return &m_title;
}

QString TKRProject::GetDefaultLabel() const
{
    return QStringLiteral("%1 %2").arg(GetTypeName(), m_projectID.GetTextRef());
}

QString TKRProject::GetPartName()
{
    return m_title.GetText();
}

QByteArray TKRProject::ProjectIDBytes() const
{
    // Cut to four bytes first, so that the padding length below cannot become negative.
    QByteArray bytes = m_projectID.GetAnsiText().left(4);
    // A shorter ID reads as if padded with zero bytes.
    bytes.append(QByteArray(4 - bytes.size(), '\0'));
    return bytes;
}

// The first character lands in the lowest byte: ABCD gives 0x44434241. The casts through quint8
// keep a byte above 0x7F from spreading its sign into the higher bytes.
quint32 TKRProject::GetProjectIDNumber()
{
    const QByteArray b = ProjectIDBytes();
    return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16 |
           quint32(quint8(b[3])) << 24;
}

// The same bytes with the first character highest: ABCD gives 0x41424344, so comparing two codes
// as numbers compares the IDs from their first byte on.
quint32 TKRProject::GetProjectIDCode()
{
    const QByteArray b = ProjectIDBytes();
    return quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8 |
           quint32(quint8(b[3]));
}

void TKRProject::OnProjectIDChanging(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    bool streams = false;
    for (quint32 i = 0; i < m_allDevices->Size() && !streams; ++i) {
        if (auto* device = dynamic_cast<IBaseDevice*>(m_allDevices->GetByIndex(i)))
            streams = device->GetProvidedStreamCount(0x80000011) > 0;
    }
    const QString before = oldValue.AsText();
    // No question is asked when no device provides such streams, when the ID is set for the first
    // time, or when the value stays the same.
    if (!streams || before.isEmpty() || newValue == oldValue)
        return;
    const int answer = Quorinfo_ns::QuorInfo().ShowMsg(
        MsgChangeProjectID,
        QStringLiteral("This project provides AES67 streams. Changing the ProjectID will change the announcement of "
                       "that streams. Existing subscriptions will break and audio of that streams will be "
                       "interrupted.\n\nDo you really want to change the ProjectID?"),
        QStringLiteral("YN"));
    // The property machinery hands its own working copy: overwriting it cancels the change.
    if (answer != 6)
        const_cast<TQuorPropertyData&>(newValue) = oldValue;
}

void TKRProject::OnProjectIDChanged(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    const QString text = newValue.AsText();
    for (quint32 i = 0; i < m_allDevices->Size(); ++i) {
        // Devices carry a ProjectID property of their own, which has to follow the project's.
        if (auto* device = dynamic_cast<IKRObject*>(m_allDevices->GetByIndex(i)))
            device->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), text);
    }
    // Level 0 is the last part of a stream name, the one that holds the project ID.
    RenameStreamNames(oldValue.AsText(), text, 0);
}

bool TKRProject::RenameStreamNames(const QString& oldText, const QString& newText, int level)
{
    bool result = false;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    for (IRegisteredValue* value : m_registered[3].Snapshot()) {
        auto* name = dynamic_cast<TBBaseStringIntf*>(value);
        if (!name)
            continue;
        const QString current = name->GetText();
        const qsizetype at = current.indexOf(u'@');
        if (at < 0)
            continue;
        // Levels: 3 before "@", then 2, 1 and 0 separated by "."; the last part is the rest.
        QString parts[4];
        parts[3] = current.left(at);
        const QString rest = current.mid(at + 1);
        // Only the first two dots split the rest: Desk.Main.A.B gives Desk for level 2, Main for
        // level 1 and A.B for level 0. With one dot level 0 stays empty, with none level 1 does
        // too.
        const qsizetype first = rest.indexOf(u'.');
        parts[2] = first < 0 ? rest : rest.left(first);
        const QString afterFirst = first < 0 ? QString() : rest.mid(first + 1);
        const qsizetype second = first < 0 ? -1 : afterFirst.indexOf(u'.');
        parts[1] = first < 0 ? QString() : (second < 0 ? afterFirst : afterFirst.left(second));
        parts[0] = second < 0 ? QString() : afterFirst.mid(second + 1);
        auto build = [&](const QString& replacement) {
            QString p[4] = {parts[0], parts[1], parts[2], parts[3]};
            if (level >= 0 && level < 4)
                p[level] = replacement;
            return p[3] + u'@' + p[2] + u'.' + p[1] + u'.' + p[0];
        };
        // The name is rebuilt with the old text at the given level and compared as a whole, so a
        // name that holds another text there is left alone. One with fewer than two dots does not
        // match, because the rebuilt text has both.
        if (collator.compare(current, build(oldText)) == 0)
            result = name->SetText(build(newText));
    }
    return result;
}

// ---- owned data ----------------------------------------------------------------

IUndoManager* TKRProject::GetUndoManager()
{
    return m_undo.get();
}

IBaseDevice* TKRProject::GetDevice(quint32 number)
{
    // The device number is the element's sibling ID, not its index, so numbers may have gaps.
    return Bo_ns::CachedCast<IBaseDevice>(m_allDevices->GetByID(number));
}

IIOUnit* TKRProject::GetUnitByIdent(const TBUnitItemIdent& ident)
{
    // A zero in either number names no unit and is answered before a lookup.
    if (ident.GetDevice() == 0 || ident.GetUnit() == 0)
        return nullptr;
    IBaseDevice* device = GetDevice(ident.GetDevice());
    return device ? device->GetUnit(ident.GetUnit()) : nullptr;
}

TRegisteredValues* TKRProject::GetRegisteredValues(int kind)
{
    // Kinds count from 1, the array from 0: kind 2 is m_registered[1], which ReInitAllAudioIDs
    // refreshes, and kind 4 is m_registered[3], which RenameStreamNames walks. Other numbers give
    // null.
    return kind >= 1 && kind <= 4 ? &m_registered[kind - 1] : nullptr;
}

IGlobalData* TKRProject::GetGlobalData()
{
    return m_globalData.get();
}

const IGlobalData* TKRProject::GetGlobalData() const
{
    return m_globalData.get();
}

IExtraData* TKRProject::GetExtraData()
{
    return m_extraData.get();
}

IKRLogicMonitor* TKRProject::GetLogicMonitor()
{
    return m_logicMonitor.get();
}

IDocuData* TKRProject::GetDocuData()
{
    return m_docuData.get();
}

IObjectTagManager* TKRProject::GetTagStore()
{
    // The check matters during destruction: m_docuData is released first, and whatever asks for
    // tags after that gets null.
    return m_docuData ? m_docuData->GetTagManager() : nullptr;
}

IBOBaseVector* TKRProject::GetKeyVector() { return m_keys.get(); }
IBOBaseVector* TKRProject::GetAllDevices() { return m_allDevices.get(); }
IBOBaseVector* TKRProject::GetBaseDevices() { return m_baseDevices.get(); }
IBOBaseVector* TKRProject::GetNetDevices() { return m_netDevices.get(); }
ICloneDeviceFinalizer* TKRProject::GetCloneFinalizer() { return m_cloneFinalizer.get(); }
IBOBaseVector* TKRProject::GetCloneDevices() { return m_cloneDevices.get(); }
IBOBaseVector* TKRProject::GetThirdPartyDevices() { return m_thirdPartyDevices.get(); }
IBOBaseVector* TKRProject::GetHistory() { return m_history.get(); }
IBOBaseVector* TKRProject::GetLocationNames() { return m_locationNames.get(); }

qint32 TKRProject::GetFreeLogicSenders()
{
    qint32 senders = 0;
    for (quint32 i = 0; i < m_allDevices->Size(); ++i) {
        auto* device = dynamic_cast<IBaseDevice*>(m_allDevices->GetByIndex(i));
        if (!device)
            continue;
        const quint8 type = device->GetDeviceKind();
        if ((type == 2 || type == 3 || type == 7) &&
            device->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("SendLogicControl")))
            ++senders;
    }
    // The cast to a signed type lets the result fall below zero: a limit of 0, which is also the
    // default passed here, and two senders give -2. Callers have to test for more than zero, not
    // for a value other than zero.
    return qint32(GetConst(QStringLiteral("MAX_LOGIC_SENDERS"), nullptr, 0)) - senders;
}

int TKRProject::GetTreeChildCount()
{
    // The 2 counts the general and the global data, which GetTreeChild puts at index 0 and 1. A
    // list added to one of these two methods has to be added to the other as well.
    return 2 + int(m_baseDevices->Size() + m_netDevices->Size() + m_consoleDummies->Size() +
                   m_routerDummies->Size() + m_thirdPartyDevices->Size() + m_cloneDevices->Size());
}

IBlockObject* TKRProject::GetTreeChild(int index)
{
    if (index < 0)
        return nullptr;
    if (index == 0)
        return m_generalData.get();
    if (index == 1)
        return m_globalData.get();
    quint32 i = quint32(index - 2);
    for (TKRObjectVec* list : {static_cast<TKRObjectVec*>(m_baseDevices.get()), m_netDevices.get(),
                               m_consoleDummies.get(), m_routerDummies.get(), m_thirdPartyDevices.get(),
                               m_cloneDevices.get()}) {
        // The index is counted down through the lists. With 3 base devices and 2 network devices,
        // index 6 starts as 4, becomes 1 after the first list and gives the second network device.
        if (i < list->Size())
            return list->GetByIndex(i);
        i -= list->Size();
    }
    return nullptr;
}

void TKRProject::ReInitAllAudioIDs()
{
    m_globalData->ReinitTalkback();
    // Read values carry no provider cache yet.
    const std::vector<IRegisteredValue*> values(m_registered[1].begin(), m_registered[1].end());
    for (IRegisteredValue* value : values) {
        if (auto* id = dynamic_cast<TAudioID*>(value))
            id->RefreshProvider(nullptr, 0);
    }
}

void TKRProject::ForwardProjectMessage(quintptr wParam, intptr_t lParam)
{
    // The clean-up comes before the message goes out. It also runs while a project is being opened
    // or when there is no window, cases in which nothing is sent.
    if ((wParam == 3 || wParam == 4 || wParam == 7 || wParam == 8) && m_extraData)
        m_extraData->GetClipboard()->RemoveUnassigned();
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget* window = app ? app->GetHandle() : nullptr;
    if (window && m_owner && !m_owner->IsOpenInProgress())
        window->send(WM_QUOR_PROJECTMESSAGE, wParam, lParam);
}

bool TKRProject::PrepareFittingDevices()
{
    // Every network device prepares; the states are asked only while all answered 4.
    bool fitted = true;
    for (quint32 i = 0; i < m_allDevices->Size(); ++i) {
        auto* device = dynamic_cast<IBaseDevice*>(m_allDevices->GetByIndex(i));
        if (!device || device->GetDeviceKind() != 7)
            continue;
        // Called even after another device has spoiled the result, so one pass prepares them all.
        // Without a network device the method answers true.
        device->PrepareFitting();
        if (fitted)
            fitted = device->GetFittingState(1) == 4;
    }
    return fitted;
}

// The result is left in m_collectedItems and lasts until the next call, which the listing and
// lookup methods below also make. The list holds bare pointers and owns none of the items.
int TKRProject::CollectDeviceItems(const std::set<quint32>& kinds, quint32 deviceNumber)
{
    m_collectedItems.clear();
    if (IBaseDevice* device = GetDevice(deviceNumber)) {
        for (IDeviceItem* item : device->GetDeviceItems()) {
            if (item && item->IsPresent() && kinds.count(item->GetKind()))
                m_collectedItems.push_back(item);
        }
    }
    // Kind 5 adds the project-wide encoder items whatever the device number, even when no such
    // device exists. Unlike the device's items they are not tested for presence.
    if (kinds.count(5)) {
        for (IDeviceItem* item : m_globalData->GetEncoderItems())
            m_collectedItems.push_back(item);
    }
    return int(m_collectedItems.size());
}

int TKRProject::ListDeviceItems(quint32 deviceNumber, const std::set<quint32>& kinds, TObjectsList& list)
{
    CollectDeviceItems(kinds, deviceNumber);
    for (IDeviceItem* item : m_collectedItems) {
        QString name = item->GetName();
        if (IIOUnit* unit = item->GetUnit())
            name += QStringLiteral(" (") + unit->GetUnitName() + QStringLiteral(")");
        list.Add(TListObject(item->GetEditObject(), qint32(item->GetNumber()), name));
    }
    // The size covers the whole list, including entries the caller had put in before.
    return list.Size();
}

// The index refers to a collection made anew on each call, so it keeps its meaning only while the
// kinds and the device's present items stay the same.
IDeviceItem* TKRProject::GetDeviceItem(quint32 deviceNumber, const std::set<quint32>& kinds, quint32 index)
{
    CollectDeviceItems(kinds, deviceNumber);
    return index < m_collectedItems.size() ? m_collectedItems[index] : nullptr;
}

quint32 TKRProject::GetDeviceItemValue(quint32 deviceNumber, const std::set<quint32>& kinds, quint32 index)
{
    IDeviceItem* item = GetDeviceItem(deviceNumber, kinds, index);
    return item ? item->GetValue() : 0;
}

bool TKRProject::EvaluateCondition(const QString& text)
{
    if (text.isEmpty())
        return true;
    // Exactly 1 counts as met; another result, such as 2, counts as not met.
    return Hwinfo_ns::TStringParser::Evaluate(static_cast<TKRObject*>(this), text, QString(), 0) == 1;
}

void TKRProject::CheckGlobalLogicImport(TKRProject* other, QString& report)
{
    if (other)
        m_globalData->ImportGlobalLogics(other->m_globalData.get(), report);
}

Hwinfo_ns::IHWInfo* TKRProject::GetHWDBView()
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    return db ? db->AsHWInfo() : nullptr;
}

// ---- after-load processing -----------------------------------------------------

void TKRProject::AddAfterLoadProc(quint32 key, TAfterLoadProc procedure)
{
    m_afterLoadProcs[key].push_back(procedure);
}

void TKRProject::AddAfterLoadProcOnce(quint32 key, TAfterLoadProc procedure)
{
    TAfterLoadProcList& list = m_afterLoadProcs[key];
    // Duplicates are looked for under the same key only; the same procedure under another key is
    // still added.
    if (std::find(list.begin(), list.end(), procedure) == list.end())
        list.push_back(procedure);
}

void TKRProject::RunAfterLoadProcs()
{
    Quorinfo_ns::TOPMRunable task;
    // The total is the number of keys at the start. Each finished key makes one step, so keys
    // added during the run go beyond it.
    task.Begin(QStringLiteral("Project check"), quint32(m_afterLoadProcs.size()));
    // The walk follows the map: keys added on the way above the current one are reached.
    for (auto it = m_afterLoadProcs.begin(); it != m_afterLoadProcs.end();) {
        TAfterLoadProcList& list = it->second;
        // The size is read anew each round and the entry is copied, because a running procedure
        // may append to this very list. Such an entry still runs in this pass.
        for (size_t i = 0; i < list.size(); ++i) {
            const TAfterLoadProc procedure = list[i];
            // A failure is reported by the guard with where it was raised, and passes on.
            QuorGuardedCall(__FILE__, "TKRProject::RunAfterLoadProcs", __LINE__, "Proc()",
                            [&] { procedure.Code(procedure.Data); });
        }
        // The next key is taken only now, after the procedures have run, so that a higher key they
        // added is seen.
        it = m_afterLoadProcs.erase(it);
        task.Step(1);
    }
    // Drops what was queued during the run under a key lower than the current one, which the loop
    // had already passed.
    m_afterLoadProcs.clear();
    if (!m_pendingMessage.isEmpty())
        AddHistoryMessage(m_pendingMessage, true);
    task.End(true);
}

void TKRProject::ConvertLocationNames()
{
    const quint32 count = m_oldLocationNames->Size();
    for (quint32 i = 0; i < count; ++i) {
        auto* location = dynamic_cast<TLocationName*>(m_locationNames->InsertNew(BO_END_POS));
        if (!location)
            continue;
        // Each old entry carries its own number, which the project's data refers to.
        const auto& entry = (*m_oldLocationNames)[i];
        location->GetItemIDProvider()->SetIDValue(entry.GetIndex());
        location->SetPropText(QStringLiteral("Label"), entry.CopyText());
    }
    // Emptied once the entries are copied, so that another run finds nothing to convert and adds
    // no duplicates.
    m_oldLocationNames->Clear();
    if (count > 0)
        AddHistoryMessage(QStringLiteral("Converted %1 Location names").arg(count), true);
}

void TKRProject::CheckHWDBVersion()
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    TKRDataHWInfo* record = m_globalData->GetHWInfoData();
    if (!db || !record)
        return;
    const quint32 recorded = record->GetProjectHWInfoVersion();
    const quint32 loaded = db->GetActiveDataSetID();
    // Only a project that recorded an older data set goes on. One from a newer database keeps its
    // number and its data.
    if (recorded == 0 || recorded >= loaded)
        return;
    // The old number is kept aside, since the record is overwritten at the end.
    m_previousHWDBVersion = recorded;
    Quorinfo_ns::TOPMRunable task;
    task.Begin(QStringLiteral("Check modules HWInfo"), Quorinfo_ns::OPMIsAvailable() ? CountHWUpdateSteps() : 0);
    // Marks the time of the update and is cleared on both ways out, the normal end and the
    // exception.
    m_hwdbUpdating = 1;
    try {
        db->SetActiveDataSet(loaded);
        TObjectsList changes;
        db->ListChangeMessages(loaded, recorded, 1, &changes);
        for (const TListObject& entry : changes) {
            // The caption is bound first, because the name entry is reused below for the inserted
            // result.
            const QString& change = entry.Caption();
            IBOBaseVector* results = m_extraData->GetResultInfos()->GetObjectVector();
            if (auto* entry = dynamic_cast<IQuorResultInfo*>(results->InsertNew(BO_END_POS))) {
                entry->SetDataOpType(1);
                entry->SetMessage(4, change);
            }
        }
        // Takes the old number first, while the call that lists the changes takes the new one
        // first.
        UpdateHWDataTree(recorded, loaded);
        // Splits a number into 8, 8 and 16 bits: 0x01020003 reads 1.2.3.
        auto part = [](quint32 v, int i) { return i == 0 ? (v >> 24) : i == 1 ? ((v >> 16) & 0xFF) : (v & 0xFFFF); };
        AddHistoryMessage(QStringLiteral("Updated Config HWDB from %1.%2.%3 to %4.%5.%6")
                              .arg(part(recorded, 0))
                              .arg(part(recorded, 1))
                              .arg(part(recorded, 2))
                              .arg(part(loaded, 0))
                              .arg(part(loaded, 1))
                              .arg(part(loaded, 2)),
                          true);
    } catch (...) {
        // The record moves to the new number even after a failure, so the next check does not
        // start the same update again. The exception still reaches the caller.
        m_hwdbUpdating = 0;
        record->SetProjectHWInfoVersion(loaded);
        task.End(false);
        throw;
    }
    m_hwdbUpdating = 0;
    record->SetProjectHWInfoVersion(loaded);
    task.End(true);
}

} // namespace Krd_ns

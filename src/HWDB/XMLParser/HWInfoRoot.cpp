/*
 * Holds one data set: its parts, constants, relations, control actions, XML classes, paint
 * commands and change messages, each in a container of its own. The Add methods fill the
 * containers from XML elements, while DoIOObject reads and writes them through a block filter.
 * After a read, AfterLoading completes an old data set from a neighbour and then builds the class
 * definitions, in that order. The object's ID is also its version, and the copy in the root info
 * is refreshed from it.
 */
#include "HWInfoRoot.h"

#include "HWChangeMessage.h"
#include "HWConfigControlAction.h"
#include "HWDefine.h"
#include "HWFctBlock.h"
#include "HWPartInfo.h"
#include "HWPartView.h"
#include "IHWPaintCmd.h"
#include "IHWInfoDB.h"
#include "XMLImport.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "GlobalDefBuffer.h"
#include "IXMLClass.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "TQuorFI.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

// The numbers 2 to 8 are the container IDs that DoIOObject repeats in its table, so a change here
// has to be made there too.
THWInfoRoot::THWInfoRoot(IBlockObject* parent)
    : THWInfo(parent, 0), m_info(this), m_xmlClassDefs(std::make_unique<TGlobalDefBuffer>()),
      m_parts(&ClassID_THWPartInfo, this, 2, u"Part"), m_defines(this, 3, u"Const"),
      m_relations(this, 4, u"Relation"), m_configControlActions(this, 5, u"ConfigControlActions"),
      m_metafiles(this, 6, u"Metafiles"),
      m_xmlClasses(&ClassID_TXMLClass, this, 7, u"XMLClass"),
      m_paintCommands(&ClassID_THWPaintCmd, this, 8, u"HWPaintCmd"),
      m_changeMessages(&ClassID_THWChangeMessage, this, 9, u"ChangeMessage")
{
    // GetDSRoot begins its search at the parent and would miss the data set itself, ending at the
    // active one. With itself in the cache, the data set and its look-ups stay with its own
    // constants.
    SetDSRootCache(this, this);
}

THWInfoRoot::~THWInfoRoot()
{
    // The stream and the class definitions go before the containers.
    m_cachedStream.reset();
    m_xmlClassDefs.reset();
}

// The version is packed one byte per part, and the top byte is not shown: 0x00020103 gives
// "V2.1.3" followed by the name in brackets.
QString THWInfoRoot::GetLabel()
{
    const quint32 version = GetID();
    return QStringLiteral("V%1.%2.%3 (%4)")
        .arg((version >> 16) & 0xFF)
        .arg((version >> 8) & 0xFF)
        .arg(version & 0xFF)
        .arg(m_info.Name.GetText());
}

bool THWInfoRoot::HasDefine(const QString& name)
{
    return m_defines.IsDefined(name);
}

// Tests for the name first, so that an unknown one gives an empty result rather than a value of
// kind rvkDefine.
TResourceValue THWInfoRoot::GetConstByName(const QString& name)
{
    if (!m_defines.IsDefined(name))
        return TResourceValue();
    return TResourceValue(m_defines.GetValue(name), TResourceValue::rvkDefine);
}

TResourceValue THWInfoRoot::GetConstByID(const quint32& id)
{
    // A constant that exists but holds HWUndefined is answered like a missing one.
    auto* define = dynamic_cast<THWDefine*>(m_defines.GetByID(id));
    if (!define || define->GetValue() == HWUndefined)
        return TResourceValue();
    return TResourceValue(define->GetValue(), TResourceValue::rvkDefine);
}

// Returns the data set's own record, not a copy, so callers can change it in place as the loaders
// do with the source kind. A version written there does not last: the next call sets it from the
// ID again.
THWInfoRootInfo* THWInfoRoot::GetRootInfo()
{
    m_info.Version = GetID();
    return &m_info;
}

// Null until a read has filled the cache. The data set keeps ownership, and the next read reuses
// the same stream object, so its content can change under a holder.
QIODevice* THWInfoRoot::GetCachedStream()
{
    return m_cachedStream.get();
}

// Takes over the fields and reports whether at least one differed. The version is compared twice,
// with the record and with the ID, since the two can differ until GetRootInfo aligns them.
bool THWInfoRoot::SetRootInfo(const THWInfoRootInfo& info)
{
    bool changed = false;
    auto take = [&changed](quint32& field, quint32 value) {
        // The old value is compared before it is overwritten, and the flag, once set, stays set
        // through the later fields.
        changed |= field != value;
        field = value;
    };
    take(m_info.Version, info.Version);
    take(m_info.FileDate, info.FileDate);
    changed |= m_info.Name.SetText(const_cast<THWInfoRootInfo&>(info).Name.GetText());
    take(m_info.SourceKind, info.SourceKind);
    if (GetID() != info.Version) {
        SetID(info.Version, sidNormal);
        changed = true;
    }
    return changed;
}

// Counts the messages with a version above lower and up to and including upper: with lower 0x100
// and upper 0x300, 0x100 is left out and 0x300 is in. The list is optional; without it the call
// only counts.
int THWInfoRoot::ListChangeMessages(quint32 upper, quint32 lower, quint32, TObjectsList* list)
{
    int count = 0;
    for (quint32 i = 0; i < m_changeMessages.Size(); ++i) {
        auto* message = dynamic_cast<THWChangeMessage*>(m_changeMessages.At(i));
        if (!message)
            continue;
        const quint32 version = message->GetID();
        if (version <= lower || version > upper)
            continue;
        ++count;
        if (list)
            list->Add(TListObject(qint32(version), message->GetMessage()));
    }
    return count;
}

// Serves reading and writing with one sequence of calls, so the order of fields and containers is
// the file layout. Changing it makes existing files unreadable unless the version is taken into
// account.
qint16 THWInfoRoot::DoIOObject(TBlockFilter* filter)
{
    Quorinfo_ns::TFunctionProf profile(u"THWInfoRoot::DoIOObject");
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // The version passes through a local variable: a write sends the object's ID, not the possibly
    // older copy in the record, and a read brings the stored value into the record afterwards.
    quint32 version = GetID();
    values->DoIOUInt32(u"RootInfo.Version", version);
    values->DoIOUInt32(u"RootInfo.Timestamp", m_info.FileDate);
    values->DoIOValue(u"RootInfo.Comment", &m_info.Name);
    values->DoIOUInt32(u"RootInfo.DataSource", m_info.SourceKind);
    EndIOBlock(values);
    m_info.Version = version;

    // A filter that wants values only stops after the root info block, and the containers are left
    // as they are.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        struct TContainer
        {
            const char16_t* name;
            IBlockObject* container;
            quint32 id;
            const char16_t* step;
        };
        // The table order is the order in the stream, and the IDs have to match those given to the
        // containers in the constructor.
        const TContainer containers[] = {
            {u"&Parts", &m_parts, 2, u"DOIO_BO_OPTIONAL(&Parts, BID_PartList)"},
            {u"&Consts", &m_defines, 3, u"DOIO_BO_OPTIONAL(&Consts, BID_Consts)"},
            {u"&Relations", &m_relations, 4, u"DOIO_BO_OPTIONAL(&Relations, BID_Relations)"},
            {u"&ConfCtrlActions", &m_configControlActions, 5,
             u"DOIO_BO_OPTIONAL(&ConfCtrlActions, BID_ConfigControlActions)"},
            {u"&Metafiles", &m_metafiles, 6, u"DOIO_BO_OPTIONAL(&Metafiles, BID_Metafiles)"},
            {u"&XMLClasses", &m_xmlClasses, 7, u"DOIO_BO_OPTIONAL(&XMLClasses, BID_XMLClasses)"},
            {u"&PaintCmds", &m_paintCommands, 8, u"DOIO_BO_OPTIONAL(&PaintCmds, BID_PaintCmds)"},
        };
        for (const TContainer& c : containers) {
            IBlockObject* container = c.container;
            filter->DoIONamedBO(c.name, container, c.id);
            profile.Step(c.step);
        }
    }
    // Only a read refreshes the cached stream; a write leaves it as it was.
    if (filter->GetMode() == bfmRead)
        CacheStream(filter);
    return state;
}

// Works in two levels. The terms of DATATYPES_FALLBACK are type names, and each of these is again
// a relation whose terms are its fallbacks. If the first lists A, and A lists B and C, the aliases
// A to B and A to C are registered.
void THWInfoRoot::RegisterDataTypeFallbacks()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    TObjectsList types;
    m_relations.GetTerms(QStringLiteral("DATATYPES_FALLBACK"), &types);
    for (const TListObject& type : types) {
        TObjectsList fallbacks;
        m_relations.GetTerms(type.Caption(), &fallbacks);
        for (const TListObject& fallback : fallbacks)
            broker->RegisterTypeAlias(type.Caption(), fallback.Caption());
    }
}

int THWInfoRoot::DoCacheXMLClassDefs()
{
    // The aliases come first, so that they are known by the time the class definitions are built.
    RegisterDataTypeFallbacks();
    for (quint32 i = 0; i < m_xmlClasses.Size(); ++i)
        if (auto* xmlClass = dynamic_cast<IXMLClass*>(m_xmlClasses.At(i)))
            xmlClass->CacheClassDef();
    return 1;
}

// Keeps a binary copy of the block the reader has just read. The stream is created at the first
// use and emptied at each later one. The header has to be written before the block, because it
// opens the stream.
void THWInfoRoot::CacheStream(TBlockFilter* reader)
{
    if (!m_cachedStream)
        m_cachedStream = std::make_unique<TQuorMemoryStream>();
    m_cachedStream->Clear();
    m_cachedStream->open(QIODevice::ReadWrite);
    TBinaryFilter32 writer(m_cachedStream.get(), 0, &g_HWDBVersion);
    writer.WriteStreamHeader(u"BO");
    if (!reader->GetCurrentBOStream(m_cachedStream.get(), bfkBinary32, true)) {
        // Drops the header already written, so a failure leaves an empty stream and not a header
        // without content. GetCachedStream then still returns a stream, not null.
        m_cachedStream->Clear();
        internal::Trace(0x2002, QStringLiteral("HWInfo: failed to cache stream for the blockobject!"));
    }
}

void THWInfoRoot::AfterLoading(TBlockFilter*)
{
    // Has to come before the definitions are built, since it replaces the classes and relations
    // they are built from.
    if (GetID() < FirstOwnClassesVersion)
        TakeOverFromNewerDataSet();
    // Also for a data set read on its own (a project's older copy): its XML-defined objects find
    // their definitions only once these are built.
    DoCacheXMLClassDefs();
    m_changeMessages.Sort(1);
}

void THWInfoRoot::RefreshPartViews()
{
    for (quint32 i = 0; i < m_parts.Size(); ++i) {
        auto* part = dynamic_cast<THWPartInfo*>(m_parts.At(i));
        THWDBObjectVector* views = part ? &part->Views() : nullptr;
        for (quint32 v = 0; views && v < views->Size(); ++v)
            if (auto* view = dynamic_cast<THWPartView*>(views->At(v)))
                view->UpdateHash();
    }
}

// Replaces this data set's classes, relations and constants with those of the neighbour that has
// the highest version among those with classes. Without a fitting parent or such a neighbour
// nothing changes.
void THWInfoRoot::TakeOverFromNewerDataSet()
{
    // The data sets beside this one: those of the database, or those of the same database file
    // while the file is read (it takes the database's place only once it was read whole).
    auto* container = dynamic_cast<THWDBObjectVector*>(GetParent());
    if (!container)
        return;
    THWInfoRoot* source = nullptr;
    for (quint32 i = 0; i < container->Size(); ++i) {
        auto* other = dynamic_cast<THWInfoRoot*>(container->At(i));
        // A neighbour without classes of its own has nothing to offer and is passed over, however
        // high its version.
        if (!other || other == this || other->m_xmlClasses.Size() == 0)
            continue;
        if (!source || other->GetID() > source->GetID())
            source = other;
    }
    if (!source)
        return;
    // The list needs pairs of one type. The classes give it by themselves, while the other two
    // containers are converted to their base by the explicit pair type.
    for (auto [target, from] :
         {std::pair{&m_xmlClasses, &source->m_xmlClasses}, std::pair<THWDBObjectVector*, THWDBObjectVector*>{&m_relations, &source->m_relations},
          std::pair<THWDBObjectVector*, THWDBObjectVector*>{&m_defines, &source->m_defines}}) {
        target->ClearWithoutNotify();
        target->Append(from);
    }
    // The constants were exchanged as a plain list, so the namespaces have to be rebuilt from the
    // new entries.
    m_defines.BuildNamespaces();
}

// Enters one constant, named by type and name joined with a dot. A duplicate is reported through
// the database but still added. The entry starts with a placeholder ID and gets the hash of its
// name once that is known.
THWDefine* THWInfoRoot::AddDefine(const QDomElement& element)
{
    auto* define = dynamic_cast<THWDefine*>(m_defines.InsertNew(0xFFFFFFFF));
    if (!define)
        return nullptr;
    const QString type = TXMLImport::GetAttrString(element, QStringLiteral("type"), this);
    const QString name = TXMLImport::GetAttrString(element, QStringLiteral("Name"), this);
    // Only "$" at the very start is dropped: type "$Color" with name "Red" gives "COLOR.RED",
    // while type "Color" with name "$Red" keeps the "$" after the dot.
    QString fullName = type.isEmpty() ? name : type + u'.' + name;
    while (fullName.startsWith(u'$'))
        fullName.remove(0, 1);
    define->SetName(fullName.toUpper());
    // A missing value is stored as HWUndefined, which GetConstByID treats as not defined.
    const qint32 value = TXMLImport::GetAttrInt(element, QStringLiteral("Value"), HWUndefined, this);
    define->SetValue(value);
    IHWInfoDB* db = GetDB();
    const quint32 id = db ? db->GetStringHash(fullName) : HWStrToID(fullName);
    // This look-up has to come before SetID, or it would find the new entry itself and report each
    // constant as a duplicate.
    if (m_defines.GetByID(id) && db)
        db->AddImportMessage(
            QStringLiteral("multiple defines for global %1%2").arg(fullName, TXMLImport::LineText(element)),
            element);
    define->SetID(id, sidNormal);
    // No filter loads this entry, so the after-loading step is called by hand, once name, value
    // and ID are set.
    define->AfterLoading(nullptr);
    internal::Trace(0x2006, QStringLiteral("HWInfo: Added Define %1 Value=%2h")
                                .arg(define->GetName())
                                .arg(quint32(value), 8, 16, QLatin1Char('0')));
    return define;
}

THWPartInfo* THWInfoRoot::AddPart(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoRoot::AddPart");
    const qint32 typeID =
        TXMLImport::GetAttrInt(element, QStringLiteral("typeid"), HWNotSet, this, QStringLiteral("PartType"));
    IHWInfoDB* db = GetDB();
    // Without a type ID the part could not be found later, so it is reported and nothing is added.
    // The caller gets null.
    if (typeID == HWNotSet) {
        if (db)
            db->AddImportMessage(
                QStringLiteral("Invalid Part TypeID at %1").arg(TXMLImport::NodeXML(element)), element);
        return nullptr;
    }
    // A second part of one type is read all the same, but the look-ups find
    // only one of them: it is reported.
    if (m_parts.GetByID(quint32(typeID)) && db)
        db->AddImportMessage(QStringLiteral("multiple parts of TypeID %1 (%2)%3")
                                 .arg(typeID)
                                 .arg(element.attribute(QStringLiteral("name")), TXMLImport::LineText(element)),
                             element);
    auto* part = dynamic_cast<THWPartInfo*>(m_parts.InsertNew(0xFFFFFFFF));
    if (!part)
        return nullptr;
    // The type ID is also the object's ID, the key that GetByID searches. It is set after the
    // duplicate check above, which would otherwise find this very part.
    part->SetID(quint32(typeID), sidNormal);
    part->SetTypeID(typeID);
    part->SetName(TXMLImport::GetAttrString(element, QStringLiteral("name"), this));
    part->SetDefaultLabel(TXMLImport::GetAttrString(element, QStringLiteral("defaultlabel"), this));
    part->SetWizardLabel(TXMLImport::GetAttrString(element, QStringLiteral("wizardlabel"), this));
    part->SetClass(TXMLImport::GetAttrInt(element, QStringLiteral("class"), HWNotSet, this,
                                          QStringLiteral("UnitClassType")));
    internal::Trace(0x2005, QStringLiteral("HWInfo: Added Part %1 (%2) TypeiD=%3")
                                .arg(part->GetName(), Translate(QString::number(quint32(part->GetClass()))))
                                .arg(typeID));
    return part;
}

THWChangeMessage* THWInfoRoot::AddChangeMessage(const QDomElement& element)
{
    auto* message = dynamic_cast<THWChangeMessage*>(m_changeMessages.InsertNew(0xFFFFFFFF));
    if (message)
        message->ReadXML(element);
    return message;
}

// Brings the attributes into the form the action list expects: link and condition in upper case,
// the link without leading "$", and defaults for an unset event or condition. The result is null
// if the action could not be added.
THWConfigControlAction* THWInfoRoot::AddConfigControlAction(const QDomElement& element)
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoRoot::AddConfigControlAction");
    const auto text = [&](const char* name) {
        return TXMLImport::GetAttrString(element, QString::fromLatin1(name), this);
    };
    QString link = text("link");
    QString event = text("event");
    QString condition = text("condition").toUpper();
    const QString dataSource = text("datasource");
    const QString action = text("action");
    // An event that is not set can arrive as the marker HWNotSet in decimal text, "2147483642",
    // and is turned into "0".
    if (event == QString::number(quint32(HWNotSet)))
        event = QStringLiteral("0");
    while (link.startsWith(u'$'))
        link.remove(0, 1);
    // An action without a condition gets the constant condition "1".
    if (condition.isEmpty())
        condition = QStringLiteral("1");
    THWConfigControlAction* added =
        m_configControlActions.AddAction(link.toUpper(), event, condition, action, dataSource);
    internal::Trace(0x2005, QStringLiteral("HWInfo: new ConfigControl in xml found! add-cfgctrlatcion(%1)")
                                .arg(added ? QStringLiteral("OK") : QStringLiteral("FAILED")));
    return added;
}

// Searches part by part and returns the first block whose article number constant equals the
// argument, or null. The kind is tested as well as the number, so that a block without that
// constant cannot match by its default value.
THWFctBlock* THWInfoRoot::FindFctBlockByArticle(quint32 article)
{
    for (quint32 i = 0; i < m_parts.Size(); ++i) {
        auto* part = dynamic_cast<THWPartInfo*>(m_parts.At(i));
        for (quint32 b = 0; part && b < part->FctBlocks().Size(); ++b) {
            auto* block = dynamic_cast<THWFctBlock*>(part->FctBlocks().At(b));
            const TResourceValue number =
                block ? block->GetConstByName(QStringLiteral("RESOURCE.ARTIKELNUMMER")) : TResourceValue();
            if (number.Kind == TResourceValue::rvkDefine && quint32(number.Value) == article)
                return block;
        }
    }
    return nullptr;
}

// Stops at the first command whose FreeImage gives false, so the commands behind it are not asked
// in this call. A caller that gets false has to call again. Entries of another type are passed
// over, and an empty list counts as ready.
bool THWInfoRoot::ArePaintCommandsReady()
{
    for (quint32 i = 0; i < m_paintCommands.Size(); ++i) {
        auto* command = dynamic_cast<IHWPaintCmd*>(m_paintCommands.At(i));
        if (command && !command->FreeImage())
            return false;
    }
    return true;
}

} // namespace Hwinfo_ns

/*
 * Implements the database object's core: its data sets, the constants of the active one, language
 * lists, the string hash dictionary and collected messages. The active data set is remembered by
 * ID and looked up at each use, so queries about constants get it through GetActiveDataSet and
 * fall back to a neutral answer when there is none. Translations go through the current string
 * list in the same way, which is chosen on first need. Fitters work on data sets and are therefore
 * deleted before any data set goes. The constructor also publishes the object as the process's
 * database and fills the global version record that ReadDataSet passes to its reader.
 */
#include "HWInfoDB.h"
#include "CachedCast.h"

#include "HWDefine.h"
#include "HWInfoRoot.h"
#include "HWInterfaceRules.h"
#include "HWStringList.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "QuorDataTrace.h"
#include "TBAutoLock.h"
#include "TQuorFI.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Returns a reference to the pointer itself, so the getter and the setter below share one slot.
IHWInfoDB*& processDatabase()
{
    static IHWInfoDB* database = nullptr;
    return database;
}

} // namespace

// Null until a database has been created, and again after the current one is destroyed.
IHWInfoDB* GetHWInfoDB()
{
    return processDatabase();
}

// Only the pointer is replaced; a database that was set before is not deleted.
void SetHWInfoDB(IHWInfoDB* database)
{
    processDatabase() = database;
}

THWInfoDBImpl::THWInfoDBImpl()
    : THWInfo(nullptr), m_stringLists(&ClassID_THWStringList, this, 5, u"StringList"),
      m_dataSets(&ClassID_THWInfoRoot, this, 2, u"DataSet"), m_fitters(&ClassID_THWFitter, this, 3, u"Fitter")
{
    // The newest object wins: creating a second database redirects GetHWInfoDB to it, while the
    // first lives on.
    SetHWInfoDB(this);
    THWInterfaceRules::Register();
    internal::Trace(0x2004, QStringLiteral("Created HWInfoDB Object"));
    // Every reader and writer of database files uses this record.
    g_HWDBVersion.FileVersion = 0x073F0000;
    // Same number as FileVersion, whereas LowestFileVersion below is smaller, so the record spans
    // a range of file versions.
    g_HWDBVersion.LowestSoftwareVersion = 0x073F0000;
    g_HWDBVersion.LowestFirmwareVersion = 0;
    g_HWDBVersion.LowestFileVersion = 0x02000000;
    // Nothing is loaded into the register later: its references resolve at once.
    m_itemRegister.SetNoIDCheck(false);
}

// Order matters. The fitters go while the data sets still exist, then the progress callback hears
// of the end with a null fitter and -1, and the members are destroyed after this body.
THWInfoDBImpl::~THWInfoDBImpl()
{
    m_currentStringList = nullptr;
    DeleteAllFitters();
    if (m_fitCallback.Code)
        m_fitCallback.Code(m_fitCallback.Data, nullptr, fsDestroyed, -1);
    THWInterfaceRules::Clear();
    // A database created later may have taken the slot; it must stay published when this older one
    // goes.
    if (GetHWInfoDB() == this)
        SetHWInfoDB(nullptr);
    internal::Trace(0x2004, QStringLiteral("Destroyed HWInfoDB Object"));
}

// Null when the element is not a THWInfoRoot, so the loops that use this test each result.
THWInfoRoot* THWInfoDBImpl::DataSetAt(quint32 index)
{
    return dynamic_cast<THWInfoRoot*>(m_dataSets.At(index));
}

// ---- data sets ------------------------------------------------------------------------

int THWInfoDBImpl::ListChangeMessages(quint32 upper, quint32 lower, quint32 unused, TObjectsList* list)
{
    IHWInfoRoot* active = GetActiveDataSet();
    return active ? active->ListChangeMessages(upper, lower, unused, list) : 0;
}

IHWInfoRoot* THWInfoDBImpl::AddDataSet()
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoDBImpl::AddDataSet");
    // With 32 data sets stored, the next call returns null and adds nothing.
    if (m_dataSets.Size() >= MaxDataSets)
        return nullptr;
    return dynamic_cast<THWInfoRoot*>(m_dataSets.InsertNew(BO_END_POS));
}

qint16 THWInfoDBImpl::ReadDataSet(QIODevice* stream, IHWInfoRoot* dataSet, TBlockFilter* source)
{
    // Checked before the reader is built, since both the stream and the root are used without
    // further tests.
    if (!stream || !dataSet)
        return iosObjectRequired;
    TBinaryFilter32 reader(stream, 0, &g_HWDBVersion);
    // A read started from within another filter takes over its callback, user data, interval and
    // display setting, so progress keeps going to the same receiver.
    if (source) {
        void* userData = nullptr;
        const TBFProgressCallback callback = source->GetProgressCallback(&userData);
        reader.SetProgressCallback(callback, userData, source->GetProgressInterval());
        reader.SetShowProgress(source->GetShowProgress());
    }
    // The given data set is filled in place, and the reader's status is returned unchanged. A
    // failed read does not remove the data set here.
    return reader.Read(u"BO", dataSet->AsHWInfo()->AsBlockObject());
}

bool THWInfoDBImpl::DeleteDataSet(quint32 id)
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoDBImpl::DeleteDataSet");
    IBlockObject* dataSet = m_dataSets.TBOBaseVector::GetByID(id);
    // An unknown ID counts as deleted: the result is true, and the fitters are left alone.
    if (!dataSet)
        return true;
    DeleteAllFitters();
    if (id == m_activeRoot) {
        // Deselecting first means the active ID never names a data set that is being destroyed.
        // Afterwards the newest remaining one takes over; with none left, GetNewestDataSet gives 0
        // and nothing stays active.
        SetActiveDataSet(0);
        m_dataSets.Delete(dataSet);
        SetActiveDataSet(GetNewestDataSet());
    } else {
        m_dataSets.Delete(dataSet);
    }
    return true;
}

IHWInfoRoot* THWInfoDBImpl::GetDataSet(const quint32& id)
{
    // ID 0 stands for no data set, the value m_activeRoot starts with.
    if (id == 0)
        return nullptr;
    return Bo_ns::CachedCast<THWInfoRoot>(m_dataSets.GetByID(id));
}

// Newest means the highest ID, not the last position: IDs 5, 9, 7 give 9. A sourceKind of 0
// accepts all kinds.
IHWInfoRoot* THWInfoDBImpl::GetNewestDataSetOfKind(quint32 sourceKind)
{
    THWInfoRoot* newest = nullptr;
    for (quint32 i = 0; i < m_dataSets.Size(); ++i) {
        THWInfoRoot* dataSet = DataSetAt(i);
        if (!dataSet || (sourceKind != 0 && dataSet->GetRootInfo()->SourceKind != sourceKind))
            continue;
        if (!newest || dataSet->GetID() > newest->GetID())
            newest = dataSet;
    }
    return newest;
}

bool THWInfoDBImpl::HasDataSet(quint32 id, quint32* proposedID)
{
    // While importing again, the answer is false whatever the ID, so the caller can take the
    // proposed number. If the newest data set has version 7, the proposal is 8. Without any data
    // set the normal lookup below decides.
    if (m_reImporting && proposedID) {
        if (IHWInfoRoot* newest = GetNewestDataSetOfKind(0)) {
            *proposedID = newest->GetRootInfo()->Version + 1;
            return false;
        }
    }
    return GetDataSet(id) != nullptr;
}

int THWInfoDBImpl::ListDataSets(TObjectsList* list)
{
    if (!list)
        return 0;
    for (quint32 i = 0; i < m_dataSets.Size(); ++i) {
        if (THWInfoRoot* dataSet = DataSetAt(i))
            list->Add(TListObject(static_cast<IHWInfoRoot*>(dataSet), qint32(dataSet->GetID()),
                                  dataSet->GetLabel()));
    }
    // The list is not cleared first, so entries it already held are counted too: two old ones and
    // three data sets give 5.
    return list->Size();
}

bool THWInfoDBImpl::SetActiveDataSet(quint32 id)
{
    // False means nothing changed, not an error. The ID is not checked for existence; an unknown
    // one is stored, and GetActiveDataSet then returns null.
    if (id == m_activeRoot)
        return false;
    internal::Trace(0x2004, QStringLiteral("HWDB: Selecting HWDB V%1 (was: V%2)")
                                .arg(id, 8, 16, QLatin1Char('0'))
                                .arg(m_activeRoot, 8, 16, QLatin1Char('0')));
    m_activeRoot = id;
    return true;
}

quint32 THWInfoDBImpl::GetNewestDataSet()
{
    // Held until the return, so the walk, the trace and the refresh of the part views all run
    // under the lock.
    Quorutil_ns::TBAutoLock guard(&m_dataSets, false, "THWInfoDBImpl::GetNewestDataSet(474)");
    THWInfoRoot* newest = nullptr;
    for (quint32 i = 0; i < m_dataSets.Size(); ++i) {
        THWInfoRoot* dataSet = DataSetAt(i);
        if (dataSet && (!newest || dataSet->GetID() > newest->GetID()))
            newest = dataSet;
    }
    if (!newest)
        return 0;
    internal::Trace(0x2004,
                    QStringLiteral("HWDB: GetNewestDataSet - HWInfoDB(%1), version(0x%2)!")
                        .arg(newest->GetRootInfo()->Name.GetText())
                        .arg(QStringLiteral("%1").arg(newest->GetID(), 8, 16, QLatin1Char('0')).toUpper()));
    // A side effect of the query: the data set found also has its part views refreshed before its
    // ID is returned.
    newest->RefreshPartViews();
    return newest->GetID();
}

IHWInfoRoot* THWInfoDBImpl::GetActiveDataSet()
{
    return GetDataSet(m_activeRoot);
}

bool THWInfoDBImpl::IsActiveDataSetReady()
{
    auto* active = dynamic_cast<THWInfoRoot*>(GetActiveDataSet());
    // Ready means that painting data is complete and that no metafile image is still in use.
    return active && active->ArePaintCommandsReady() && !active->Metafiles().HasImagesInUse();
}

bool THWInfoDBImpl::ClearImageCache()
{
    auto* active = dynamic_cast<THWInfoRoot*>(GetActiveDataSet());
    // The cache is touched only once the paint commands are ready; before that the answer is
    // false.
    return active && active->ArePaintCommandsReady() && active->Metafiles().ClearCachedImages();
}

int THWInfoDBImpl::CountDataSetsOfKind(quint32 sourceKind)
{
    int count = 0;
    for (quint32 i = 0; i < m_dataSets.Size(); ++i) {
        THWInfoRoot* dataSet = DataSetAt(i);
        // Kind 0 is no wildcard here, unlike in GetNewestDataSetOfKind.
        if (dataSet && dataSet->GetRootInfo()->SourceKind == sourceKind)
            ++count;
    }
    return count;
}

// ---- constants ------------------------------------------------------------------------

int THWInfoDBImpl::ListDefines(const QString& nameSpace, TObjectsList* list)
{
    if (!list)
        return 0;
    // Cleared before the data set is looked up, so a caller never sees old entries when nothing is
    // active.
    list->Clear();
    auto* active = dynamic_cast<THWInfoRoot*>(GetActiveDataSet());
    if (!active)
        return 0;
    THWDefines& defines = active->Defines();
    for (quint32 i = 0; i < defines.Size(); ++i) {
        auto* define = dynamic_cast<THWDefine*>(defines.At(i));
        if (define && define->IsInNamespace(nameSpace))
            defines.AddToList(list, i);
    }
    return list->Size();
}

bool THWInfoDBImpl::HasDefine(const QString& name)
{
    IHWInfoRoot* active = GetActiveDataSet();
    return active && active->HasDefine(name);
}

TResourceValue THWInfoDBImpl::GetConstByName(const QString& name)
{
    IHWInfoRoot* active = GetActiveDataSet();
    return active ? active->GetConstByName(name) : TResourceValue();
}

QString THWInfoDBImpl::GetDefineName(const QString& nameSpace, qint32 value)
{
    IHWInfoRoot* active = GetActiveDataSet();
    return active ? active->GetDefines()->GetName(nameSpace, value)
                  : QString::fromLatin1(THWDefines::UndefinedName);
}

void THWInfoDBImpl::DumpDefines()
{
    if (IHWInfoRoot* active = GetActiveDataSet())
        active->GetDefines()->DumpNamespaces();
}

// ---- languages and string hashes ------------------------------------------------------

THWStringList* THWInfoDBImpl::AddStringList(const QString& name)
{
    Quorinfo_ns::TQuorFI trace(u"THWInfoDBImpl::AddStringList");
    // Names are compared upper-cased, so "en" finds a list called "EN", but a new list keeps the
    // spelling it was given.
    const QString key = name.toUpper();
    for (quint32 i = 0; i < m_stringLists.Size(); ++i) {
        auto* list = dynamic_cast<THWStringList*>(m_stringLists.At(i));
        if (list && list->GetLangString().toUpper() == key)
            return list;
    }
    const quint32 id = m_stringLists.GetHighestUniqueID(1, 256);
    // Valid IDs run from 1 to 255. A result outside that range, or one already in use, ends the
    // call before anything is inserted.
    if (id < 1 || id > 255 || m_stringLists.GetByID(id))
        return nullptr;
    auto* list = dynamic_cast<THWStringList*>(m_stringLists.InsertNew(BO_END_POS));
    if (!list)
        return nullptr;
    list->SetID(id, sidNormal);
    list->SetLangString(name);
    return list;
}

bool THWInfoDBImpl::SwitchLanguage(const QString& name)
{
    THWStringList* chosen = nullptr;
    const QString key = name.toUpper();
    for (quint32 i = 0; i < m_stringLists.Size() && !chosen; ++i) {
        auto* list = dynamic_cast<THWStringList*>(m_stringLists.At(i));
        if (list && list->GetLangString().toUpper() == key)
            chosen = list;
    }
    bool result = chosen != nullptr;
    if (!chosen) {
        // No such language: the first list, and false; no list at all: true.
        chosen = dynamic_cast<THWStringList*>(m_stringLists.At(0));
        // With lists "DE" and "EN", "en" selects EN and gives true, while "FR" selects DE and
        // gives false.
        result = chosen == nullptr;
    }
    m_currentStringList = chosen;
    internal::Trace(0x2004, QStringLiteral("HWDB Switching Language to '%1', Result: '%2' Success(%3)")
                                .arg(name.isEmpty() ? QStringLiteral("(Default)") : name,
                                     chosen ? chosen->GetLangString() : QStringLiteral("(NULL - no table)"))
                                .arg(int(result)));
    return result;
}

THWStringList* THWInfoDBImpl::CurrentStringList()
{
    // Without any list the pointer stays null, so each call tries again and picks up a list added
    // later.
    if (!m_currentStringList)
        SwitchLanguage(QString());
    return m_currentStringList;
}

bool THWInfoDBImpl::HasStringID(quint32 id)
{
    THWStringList* list = CurrentStringList();
    return list && list->HasText(id);
}

QString THWInfoDBImpl::Translate(const QString& key)
{
    THWStringList* list = CurrentStringList();
    return list ? list->GetLangText(key) : key;
}

QString THWInfoDBImpl::TranslateByID(quint32 id)
{
    THWStringList* list = CurrentStringList();
    // Without a language list the hash dictionary supplies the text.
    return list ? list->GetTextByID(id) : GetHashText(id);
}

quint32 THWInfoDBImpl::GetStringHash(const QString& text)
{
    // Normalising first gives spellings that normalise alike one shared entry and one hash.
    const QString normal = HWNormaliseName(text);
    const auto known = m_textToHash.find(normal);
    if (known != m_textToHash.end())
        return known->second;
    const quint32 hash = HWStrToID(normal);
    m_textToHash.emplace(normal, hash);
    // emplace keeps an existing entry, so when two texts share a hash, the first one remains its
    // readable form.
    m_hashToText.emplace(hash, normal);
    return hash;
}

QString THWInfoDBImpl::GetHashText(quint32 hash)
{
    const auto known = m_hashToText.find(hash);
    return known != m_hashToText.end() ? known->second : HWUnknownHashText(hash);
}

void THWInfoDBImpl::RegisterStringHash(quint32 hash, const QString& text)
{
    const QString normal = HWNormaliseName(text);
    // Assignment overwrites, unlike in GetStringHash: a registered pair replaces a computed one,
    // and later lookups of this text return the given hash.
    m_hashToText[hash] = normal;
    m_textToHash[normal] = hash;
}

QString THWInfoDBImpl::TranslateWithWildcard(const QString& key, const QString& part)
{
    const QString translated = Translate(key);
    // A result equal to the key is taken as no translation.
    if (translated != key)
        return translated;
    const qsizetype at = part.isEmpty() ? -1 : key.indexOf(part);
    if (at < 0)
        return key;
    QString starred = key;
    // Only the first occurrence is replaced, matching case: key "Port_X1_Name" with part "X1"
    // becomes "Port_*_Name".
    starred.replace(at, part.size(), QLatin1Char('*'));
    const QString starredText = Translate(starred);
    // If the starred key has no text either, the caller gets the original key back, not the one
    // with the star.
    return starredText != starred ? starredText : key;
}

// ---- messages -------------------------------------------------------------------------

void THWInfoDBImpl::AddMessage(const QString& text)
{
    m_messages.Add(TListObject(0, text + QLatin1Char('\n')));
}

bool THWInfoDBImpl::GetMessages(TObjectsList* list)
{
    // The caller's list is overwritten with a copy. A null list is allowed and just asks whether
    // there are messages.
    if (list)
        *list = m_messages;
    return m_messages.Size() > 0;
}

} // namespace Hwinfo_ns

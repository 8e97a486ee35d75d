/*
 * Keeps the ordered list of properties of one object and finds them by name, by position and by
 * group; the free functions near the end move properties between managers, intersect the sets of
 * several objects and dump them as text. A name goes through FindOwnProperty, which scans a short
 * list and otherwise uses a hash index built on first need; a dotted name descends into a manager
 * held as a value, and a miss can climb to the parent manager. The name index, the view of one
 * group, the cached hash and the list version are all derived from the list, so code that changes
 * the list has to update or drop them. Nested calls take m_lock again on the thread that already
 * holds it.
 */
#include "QuorPropertyManager.h"

#include "QuorPropertyBase.h"
#include "CachedCast.h"

#include "BlockObject.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "ListObject.h"
#include "QuorClass.h"
#include "QuorClassInfo.h"
#include "QuorMProperty.h"
#include "QuorPropertyInfoTypesEx.h"
#include "StreamCRC.h"
#include "ttyp.h"

#include "TBAutoLock.h"

#include "Crc32.h"
#include "StringUtils.h"
#include "Windows1252.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Bo_ns {

// GroupIDForCreate registers this group on demand under pgFixed; any other name has to be in
// m_groups already.
const QString FIXED_PROP_GROUP = QStringLiteral("__FIXED_PROP__");

namespace {

using PD = TQuorPropertyData;
using Quorutil_ns::TBAutoLock;
constexpr const char* kLockSite = "QuorData/PropertyManager";

// Up to this many properties a scan is as quick as hashing the name.
constexpr size_t NameScanLimit = 8;
constexpr quint64 NonAsciiName = 0;

// A hash of the name with ASCII letters folded to lower case; NonAsciiName for a name with any
// other character, and never 0 otherwise (0 marks a free slot). Every property declared and every
// look-up by name takes one: four characters are folded and mixed at a time.
quint64 nameHash(const QString& name)
{
    // The prime and the starting value are those of 64-bit FNV-1a, but longer names are mixed four
    // characters per step, so the results are not standard FNV values.
    constexpr quint64 Prime = 0x100000001B3ull;
    constexpr quint64 HighBits = 0xFF80FF80FF80FF80ull; // a character of a lane at 0x80 or above
    constexpr quint64 LaneTop = 0x0080008000800080ull;
    quint64 hash = 0xCBF29CE484222325ull;
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    qsizetype left = name.size();
    for (; left >= 4; left -= 4, p += 4) {
        quint64 word;
        // Copied because the text need not be aligned for a quint64. The order of the lanes
        // follows the machine's byte order, so the hash is fit for use in memory, not for storing.
        std::memcpy(&word, p, sizeof word);
        if (word & HighBits)
            return NonAsciiName;
        // Each lane is below 0x80, so adding stays inside it: 0x41 and above reach 0x80 with
        // 0x3F added, 0x5B and above with 0x25 added; 'A'-'Z' are the lanes of the first only.
        const quint64 atLeastA = (word + 0x003F003F003F003Full) & LaneTop;
        const quint64 pastZ = (word + 0x0025002500250025ull) & LaneTop;
        // Moves the marker 0x80 down to 0x20, the bit that separates the two cases. 'Q' (0x51)
        // gives 0x90 with 0x3F added and 0x76 with 0x25 added, so it is marked and becomes 0x71,
        // 'q'. '[' (0x5B) reaches 0x80 in the second sum as well and stays as it is.
        word |= (atLeastA & ~pastZ) >> 2;
        hash = (hash ^ word) * Prime;
        // A product carries upwards only, so without this step the characters in the high lanes
        // would never reach the low bits of the hash.
        hash ^= hash >> 32;
    }
    // The last one to three characters, folded to the same lower case as the lanes above. Names
    // equal but for ASCII case have the same length, take the same path and so get the same hash.
    for (; left > 0; --left, ++p) {
        char16_t u = *p;
        if (u >= 0x80)
            return NonAsciiName;
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + (u'a' - u'A'));
        hash = (hash ^ u) * Prime;
    }
    // A real hash of 0 would read as NonAsciiName. Sharing 1 with another name does no harm, as
    // FindOwnProperty compares the names after a hit.
    return hash == NonAsciiName ? 1 : hash;
}

// Two names of one length, equal but for case. ASCII letters are folded here; a name with any
// other character is left to the text's own comparison, which folds every letter.
bool sameName(const QString& own, const QString& name)
{
    const char16_t* a = reinterpret_cast<const char16_t*>(own.constData());
    const char16_t* b = reinterpret_cast<const char16_t*>(name.constData());
    // Only the length of own bounds the loop, so callers compare the sizes first; a shorter name
    // would be read past its end.
    for (qsizetype i = 0, n = own.size(); i < n; ++i) {
        const char16_t x = a[i];
        const char16_t y = b[i];
        // Starts the comparison over on the whole of both names, so nothing is lost by giving up
        // in the middle.
        if (x >= 0x80 || y >= 0x80)
            return own.compare(name, Qt::CaseInsensitive) == 0;
        if (x != y && (x | 0x20) != (y | 0x20))
            return false;
        // Equal once folded: both must be letters, not '@' and '`' or '[' and '{'.
        if (x != y && !((x | 0x20) >= u'a' && (x | 0x20) <= u'z'))
            return false;
    }
    return true;
}

// A list version no manager had before (0 is a memo's empty state).
quint64 nextListVersion()
{
    // One counter serves every manager and its first answer is 1. A version therefore belongs to
    // one state of one manager, and a memo filled by one cannot match another by chance.
    static std::atomic<quint64> last{0};
    return ++last;
}

// The version of a manager being destroyed, which no memo is filled with: its list shrinks with
// every property freed, and a version per property would cost an atomic step each.
constexpr quint64 TearingDown = ~quint64(0);

// TearingDown is final: once the destructor has set it, a removal made during the teardown does
// not bring back an ordinary version.
quint64 changedListVersion(quint64 current)
{
    return current == TearingDown ? TearingDown : nextListVersion();
}

quint32 crcOf(const QByteArray& bytes)
{
    return quint32(Crc32Buffer(bytes.constData(), size_t(bytes.size())));
}

// Left without a general body, so reading a type that has no specialisation below fails at link
// time instead of converting in some default way.
template <class T> T readAs(const PD& data);
template <> char readAs<char>(const PD& d) { return char(d); }
template <> unsigned char readAs<unsigned char>(const PD& d) { return (unsigned char)(d); }
template <> short readAs<short>(const PD& d) { return short(d); }
template <> unsigned short readAs<unsigned short>(const PD& d) { return (unsigned short)(d); }
template <> int readAs<int>(const PD& d) { return int(d); }
template <> unsigned int readAs<unsigned int>(const PD& d) { return (unsigned int)(d); }
template <> bool readAs<bool>(const PD& d) { return bool(d); }
template <> double readAs<double>(const PD& d) { return double(d); }
template <> IQuorClass* readAs<IQuorClass*>(const PD& d) { return d.GetObject(); }

// Chosen by the static type of the value in SetPropValue. The two pointer overloads matter: a raw
// pointer without an overload of its own would convert to bool.
PD dataOf(unsigned char v) { return PD(v); }
PD dataOf(char v) { return PD(v); }
PD dataOf(unsigned short v) { return PD(v); }
PD dataOf(short v) { return PD(v); }
PD dataOf(unsigned int v) { return PD(v); }
PD dataOf(int v) { return PD(v); }
PD dataOf(bool v) { return PD(v); }
PD dataOf(double v) { return PD(v); }
PD dataOf(const QString& v) { return PD(v); }
// A null pointer is stored as a null QString.
PD dataOf(const char16_t* v) { return PD(v ? QString::fromUtf16(v) : QString()); }
PD dataOf(IQuorClass* v) { return PD(v); }

} // namespace

// The search for the parent starts at owner itself; with a null owner there is no parent. The
// version is taken at once, so that even the empty list has one that no memo holds.
TQuorPropertyManager::TQuorPropertyManager(IBlockObject* owner)
    : m_parent(FindParentManager(owner)), m_listVersion(nextListVersion())
{
}

TQuorPropertyManager::~TQuorPropertyManager()
{
    // The view holds plain pointers to the properties about to be freed.
    m_groupView.reset();
    // Freed in the order they were added, each unlisted before it goes. The list is turned round
    // once so that each leaves it from the end: taking the first of many off the front moves all
    // the others every time.
    std::reverse(m_properties.begin(), m_properties.end());
    m_listVersion = TearingDown;
    while (!m_properties.empty()) {
        IQuorProperty* property = m_properties.back();
        m_properties.pop_back();
        // Repeated on each round because a look-up made while the previous property was being
        // freed may have built the index again, and it would then still hold the property just
        // taken off.
        m_nameIndex.reset();
        // A property owned by someone else is only unlisted; its owner frees it.
        if (property->GetOwner() == this)
            TQuorPropertyBase::Dispose(property);
    }
    m_groups.clear();
}

// Returns the nearest manager on the way up, start included, or null when the chain ends without
// one.
TQuorPropertyManager* TQuorPropertyManager::FindParentManager(IBlockObject* start)
{
    for (IBlockObject* object = start; object; object = object->GetParent())
        if (auto* manager = CachedCast<TQuorPropertyManager>(object))
            return manager;
    return nullptr;
}

// The parent is found once and kept, not searched for at each look-up, so inherited look-ups learn
// of a new place in the object tree through this call.
void TQuorPropertyManager::FollowParent(IBlockObject* newParent)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    m_parent = FindParentManager(newParent);
}

int TQuorPropertyManager::GetPropertyCount() const
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    return int(m_properties.size());
}

IQuorProperty* TQuorPropertyManager::GetPropertyAt(int index) const
{
    // Positions follow the order of adding. The lock ends with the call and does not keep the
    // returned property alive.
    TBAutoLock lock(&m_lock, true, kLockSite);
    return index >= 0 && size_t(index) < m_properties.size() ? m_properties[size_t(index)] : nullptr;
}

void TQuorPropertyManager::AddProperty(IQuorProperty* property)
{
    // A hash of 0 means not known; IndexName then computes it if there is an index to enter.
    Add(property, 0);
}

// Appends without looking for a property of the same name; that check belongs to CreateProperty.
// An existing index or group view is extended in place, while one not built yet is left for the
// next look-up to build. The property must already carry its group number, as the view is matched
// against it.
void TQuorPropertyManager::Add(IQuorProperty* property, quint64 knownHash)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    m_properties.push_back(property);
    m_listVersion = changedListVersion(m_listVersion);
    // A type gets its converter when it is made, never later.
    if (const ttyp* type = property->GetDescription().Type; type && type->Converter)
        m_mayUpgrade = true;
    if (m_nameIndex)
        IndexName(property, knownHash);
    if (m_groupView && m_groupView->groupID == property->GetGroupID()) {
        // Put at the end and then sorted stably, so the newcomer comes after the entries of equal
        // order.
        m_groupView->entries.push_back(property);
        SortGroupView();
    }
}

// Goes by name, ignoring case, and not by address: the first property of that name leaves the
// list. Nothing is freed here, and a name that is not listed changes nothing.
void TQuorPropertyManager::RemoveProperty(IQuorProperty* property)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    const QString& name = property->GetName();
    auto it = std::find_if(m_properties.begin(), m_properties.end(), [&](IQuorProperty* p) {
        return p->GetName().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_properties.end())
        return;
    // Dropped whole instead of losing one entry: a later property with the same hash may have to
    // take over the slot, and only a new pass over the list finds it.
    m_nameIndex.reset();
    m_listVersion = changedListVersion(m_listVersion);
    // Kept before the erase, which invalidates the iterator. The view is cleaned of the property
    // really found, which may be another than the one passed in.
    IQuorProperty* found = *it;
    if (m_groupView && m_groupView->groupID == found->GetGroupID()) {
        auto& entries = m_groupView->entries;
        entries.erase(std::remove(entries.begin(), entries.end(), found), entries.end());
    }
    m_properties.erase(it);
}

void TQuorPropertyManager::ReloadValues()
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    // Walks the live list, so Reload must not add or remove properties of this manager.
    for (IQuorProperty* property : m_properties)
        property->Reload();
}

// The flag is raised in Add and not lowered when a property leaves, so true means that a converter
// may be present, not that one is.
void TQuorPropertyManager::UpgradeValues(IDataUpgradeInfo* info)
{
    // Only a property whose type has a converter does anything here; most objects have none, and
    // asking each of their properties would touch every one of them again after reading.
    if (!m_mayUpgrade)
        return;
    for (IQuorProperty* property : m_properties)
        property->Upgrade(info);
}

// Needs an existing m_nameIndex, but may destroy it: after a name with a non-ASCII character the
// index is gone and callers must check m_nameIndexOff before they use it again.
void TQuorPropertyManager::IndexName(IQuorProperty* property, quint64 knownHash) const
{
    const quint64 hash = knownHash != 0 ? knownHash : nameHash(property->GetName());
    if (hash == NonAsciiName) {
        // One such name rules the index out, since full case folding can equate it with an ASCII
        // name: the Kelvin sign folds to 'k'. A missing hash would then no longer prove that the
        // name is absent, so look-ups fall back to the scan from now on.
        m_nameIndexOff = true;
        m_nameIndex.reset();
        return;
    }
    // The first property of a hash stays: a scan finds the first of equal names too.
    if (auto [slot, added] = m_nameIndex->try_emplace(hash); added)
        *slot = property;
}

// Call it with the lock held. Dots are not interpreted and the parents are not asked. hashOut is
// written only if a hash was computed, so the caller presets it to 0; a list of 8 properties is
// scanned and leaves it alone, one of 9 goes on to the hash.
IQuorProperty* TQuorPropertyManager::FindOwnProperty(const QString& name, quint64* hashOut) const
{
    if (m_properties.size() <= NameScanLimit || m_nameIndexOff)
        return ScanOwnProperty(name);
    const quint64 hash = nameHash(name);
    if (hashOut)
        *hashOut = hash;
    // A non-ASCII name being looked up has no hash, but it may still match by full folding, so it
    // is scanned for even when an index exists.
    if (hash == NonAsciiName || !EnsureNameIndex())
        return ScanOwnProperty(name);
    IQuorProperty* const* slot = m_nameIndex->find(hash);
    // A miss is final: while the index exists every listed name is ASCII, and names equal but for
    // case share one hash.
    if (!slot)
        return nullptr;
    // Two names of one hash: the property asked for may be a later one.
    const QString& own = (*slot)->GetName();
    if (own.size() == name.size() && sameName(own, name))
        return *slot;
    return ScanOwnProperty(name);
}

// Builds the index from the list on first use and after each removal. False means that look-ups
// have to scan.
bool TQuorPropertyManager::EnsureNameIndex() const
{
    if (m_nameIndexOff)
        return false;
    if (!m_nameIndex) {
        m_nameIndex = std::make_unique<TNameIndex>();
        for (IQuorProperty* property : m_properties) {
            IndexName(property);
            // IndexName has just released m_nameIndex, so another round would go through a null
            // pointer.
            if (m_nameIndexOff)
                return false;
        }
    }
    return true;
}

// Returns the first match in list order, the same one the index keeps for equal names.
IQuorProperty* TQuorPropertyManager::ScanOwnProperty(const QString& name) const
{
    // Names of another length never match, whatever their case: most are passed over on the length.
    const qsizetype length = name.size();
    for (IQuorProperty* property : m_properties) {
        const QString& own = property->GetName();
        if (own.size() == length && sameName(own, name))
            return property;
    }
    return nullptr;
}

// An own property wins over an inherited one. For a dotted name the first part must give an object
// that is itself a manager, and the rest is asked of that one; if this fails, the parent gets the
// whole name, dots included.
IQuorProperty* TQuorPropertyManager::FindProperty(const QString& name, bool inherited)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    IQuorProperty* found = nullptr;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        found = FindOwnProperty(name);
    } else {
        PD value;
        // Only the first dot splits: "A.B.C" reads the value of "A" here and asks its manager for
        // "B.C". The first part is read through GetPropertyValue, which searches the parents too,
        // whatever inherited says.
        if (GetPropertyValue(name.left(dot), value) && value.GetType() == PD::VT_USERDEFINED)
            if (auto* inner = dynamic_cast<IQuorPropertyManager*>(value.GetObject()))
                found = inner->FindProperty(name.mid(dot + 1), inherited);
    }
    if (!found && inherited && m_parent)
        found = m_parent->FindProperty(name, true);
    return found;
}

// A memo belongs to one name, because a hit is recognised by the list version alone and the name
// is not compared. A miss is remembered as well, as a null property.
IQuorProperty* TQuorPropertyManager::FindProperty(const QString& name, TOwnPropertyMemo& memo)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    // During the teardown the list shrinks under an unchanged version, so a memo could hand out a
    // freed property.
    if (m_listVersion == TearingDown)
        return FindProperty(name, false);
    if (memo.m_listVersion == m_listVersion)
        return memo.m_property;
    IQuorProperty* const found = FindProperty(name, false);
    // The result of a dotted name depends on the list of another manager, whose changes do not
    // move this version; it is looked up anew each time. Parents are left out of the search above
    // for the same reason.
    if (!name.contains(QLatin1Char('.'))) {
        memo.m_property = found;
        memo.m_listVersion = m_listVersion;
    }
    return found;
}

quint64 TQuorPropertyManager::GetListVersion() const
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    // A manager being destroyed keeps one version for its whole teardown while it frees its
    // properties: asked from outside then, it answers one that no later question matches.
    return m_listVersion == TearingDown ? nextListVersion() : m_listVersion;
}

QString TQuorPropertyManager::GetPropertyText(const QString& name, const TQuorPropertyData* value,
                                              const QString& fallback)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    IQuorProperty* property = FindProperty(name, true);
    QString text;
    // The fallback serves two cases: a name unknown here and in the parents, and a property whose
    // FormatValue reports failure.
    if (!property || !property->FormatValue(text, value))
        return fallback;
    return text;
}

// An unknown name leaves out untouched, and callers build on that: CopyValuesFrom presets a zero.
// What out holds on entry also reaches the property, which is how GetPropValue hands over its
// pdTyped flag.
bool TQuorPropertyManager::GetPropertyValue(const QString& name, TQuorPropertyData& out)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    IQuorProperty* property = FindProperty(name, true);
    if (!property)
        return false;
    property->GetValue(out);
    return true;
}

int TQuorPropertyManager::CopyValuesFrom(IQuorPropertyManager* source)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    // Setting a value may run code that adds properties, which would invalidate a walk over the
    // live list. The copy holds plain pointers, so none of these properties may be freed
    // meanwhile.
    const std::vector<IQuorProperty*> own = m_properties;
    for (IQuorProperty* property : own) {
        // The value used when source is null or does not know the name: the property is then set
        // to 0, not skipped. The result counts the own properties, found in source or not.
        PD value(int(0));
        if (source)
            source->GetPropertyValue(property->GetName(), value);
        SetPropertyValue(property->GetName(), value);
    }
    return int(own.size());
}

// Strict, unlike the overload above: the first name that cannot be read or set ends it with -1,
// and the values set before that stay set. Success is 1, not a count.
int TQuorPropertyManager::CopyValuesFrom(IQuorPropertyManager* source, const TObjectsList& names,
                                         bool withEvents)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    for (const TListObject& entry : names) {
        PD value;
        if (!source || !source->GetPropertyValue(entry.Caption(), value))
            return -1;
        // Set after reading and on the local copy, so the source keeps its own flags.
        if (!withEvents)
            value.SetFlag(PD::pdNoEvents, true);
        if (SetPropertyValue(entry.Caption(), value) == -1)
            return -1;
    }
    return 1;
}

QString TQuorPropertyManager::GetValuesText()
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    QString text;
    for (IQuorProperty* property : m_properties) {
        const quint16 type = property->GetDescription().Type ? property->GetDescription().Type->Type : 0;
        // This form of arg fills all three places in one pass, so a value that contains "%1"
        // itself is not expanded. A property without a type is listed under the name of type 0.
        text += QStringLiteral("%1 %2 = %3\n;")
                    .arg(QString::fromUtf16(PD::TypeName(type)), property->GetName(),
                         GetPropertyText(property->GetName(), nullptr, QString()));
    }
    return text;
}

QString TQuorPropertyManager::GetQualifiedName(const QString& name)
{
    // Succeeds if the complete object, possibly of a derived class, is an IBlockObject too: class
    // "Frame" and name "Width" give "Frame::Width". Otherwise the name comes back unchanged.
    if (auto* object = dynamic_cast<IBlockObject*>(this))
        return QStringLiteral("%1::%2").arg(object->GetClassName(), name);
    return name;
}

quint16 TQuorPropertyManager::GroupIDForCreate(const QString& groupName)
{
    if (groupName == FIXED_PROP_GROUP) {
        // May run for every property created: registering the same number again changes nothing
        // and leaves the list version alone, so memos stay valid.
        SetGroupID(FIXED_PROP_GROUP, pgFixed);
        return pgFixed;
    }
    return GetGroupID(groupName);
}

IQuorProperty* TQuorPropertyManager::CreateProperty(TQuorPropertyInfoTypesEx& description,
                                                    const QString& groupName)
{
    const quint16 id = GroupIDForCreate(groupName);
    // A group that was never registered creates nothing.
    if (id == pgNoGroup)
        return nullptr;
    return CreateProperty(description, id, true);
}

// With reuse, a name already present yields the existing property if its description is equal and
// null if it differs; its group is left as it is. Without reuse the name is not checked, so a
// second property of the same name can arise.
IQuorProperty* TQuorPropertyManager::CreateProperty(TQuorPropertyInfoTypesEx& description,
                                                    quint16 groupID, bool reuse)
{
    // The hash of the name looked up, which its entry in the name index takes too.
    quint64 hash = 0;
    const QString& name = description.Name;
    if (reuse) {
        TBAutoLock lock(&m_lock, true, kLockSite);
        // A name with space at its edges is looked up trimmed. Its hash is not kept then, because
        // it would belong to another text.
        if (IQuorProperty* existing = HasEdgeSpace(name) ? FindOwnProperty(name.trimmed()) : FindOwnProperty(name, &hash))
            return existing->GetDescription() == description ? existing : nullptr;
    }
    auto* property = new TQuorMProperty(this, description);
    // Only for the very text looked up: the property holds a copy of the description's name.
    if (property->GetName().constData() != name.constData())
        hash = 0;
    // QString copies share their buffer, so equal addresses prove that the property's name is the
    // text that was hashed. A hash of 0 only costs computing it again in IndexName.
    Insert(groupID, property, hash);
    return property;
}

int TQuorPropertyManager::InsertProperty(quint16 groupID, IQuorProperty* property)
{
    Insert(groupID, property, 0);
    return 1;
}

// Clearing m_hash makes GetPropertiesHash compute anew. The group number has to be set before Add,
// which compares it with the group of the current view.
void TQuorPropertyManager::Insert(quint16 groupID, IQuorProperty* property, quint64 knownHash)
{
    m_hash = 0;
    property->SetGroupID(groupID);
    Add(property, knownHash);
}

void TQuorPropertyManager::CreateProperties(TQuorPropertyInfoTypesEx* descriptions, int count,
                                            const QString& groupName)
{
    const quint16 id = GroupIDForCreate(groupName);
    // Held for the whole batch: the look-up, the adding and the ordering of each property take it
    // again, which on the holding thread costs no atomic exchange.
    TBAutoLock lock(&m_lock, true, kLockSite);
    // A negative count becomes 0; cast directly it would turn into a huge size for reserve.
    const size_t batch = size_t(std::max(count, 0));
    m_properties.reserve(m_properties.size() + batch);
    // A batch that will be looked up through the index enters it at its full size: grown one
    // doubling at a time, the index of a large object is made again several times as it fills.
    if (m_properties.size() + batch > NameScanLimit && EnsureNameIndex())
        m_nameIndex->reserve(m_nameIndex->size() + batch);
    // The place in the array becomes the order, for reused properties too. A description refused
    // by CreateProperty leaves a gap: with the second of three refused, the orders are 0 and 2.
    for (int i = 0; i < count; ++i) {
        if (IQuorProperty* property = CreateProperty(descriptions[i], id, true))
            property->SetOrder(qint16(i));
    }
}

bool TQuorPropertyManager::DeleteProperty(IQuorProperty* property)
{
    {
        TBAutoLock lock(&m_lock, true, kLockSite);
        // Compares addresses only, so a pointer that is not listed is turned away without being
        // dereferenced.
        if (std::find(m_properties.begin(), m_properties.end(), property) == m_properties.end())
            return false;
        m_hash = 0;
        RemoveProperty(property);
    }
    // Done after the lock taken above has been released. A property with another owner is unlisted
    // but not freed, and the result is still true.
    if (property->GetOwner() == this)
        TQuorPropertyBase::Dispose(property);
    return true;
}

// Unlists without freeing and without changing the owner; MoveProperty uses it to hand a property
// to another manager.
void TQuorPropertyManager::TakeOut(IQuorProperty* property)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    m_hash = 0;
    RemoveProperty(property);
}

bool TQuorPropertyManager::DeleteProperty(const QString& name)
{
    IQuorProperty* property;
    {
        TBAutoLock lock(&m_lock, true, kLockSite);
        property = FindOwnProperty(name);
    }
    return property && DeleteProperty(property);
}

void TQuorPropertyManager::SortGroupView()
{
    // Stable: properties of equal order keep the order they were made in, which is the order the
    // binary formats (they carry no names) write and read them in.
    std::stable_sort(m_groupView->entries.begin(), m_groupView->entries.end(),
              [](IQuorProperty* a, IQuorProperty* b) {
                  // Compared as unsigned: an order of -1 counts as 65535 and so comes last.
                  return quint16(a->GetOrder()) < quint16(b->GetOrder());
              });
}

// One view exists at a time, so asking for two groups in turn rebuilds it at each change of group.
void TQuorPropertyManager::BuildGroupView(quint16 groupID)
{
    auto view = std::make_unique<TGroupView>();
    view->groupID = groupID;
    for (IQuorProperty* property : m_properties)
        if (property->GetGroupID() == groupID)
            view->entries.push_back(property);
    // Installed before sorting, because SortGroupView works on m_groupView.
    m_groupView = std::move(view);
    SortGroupView();
}

IQuorProperty* TQuorPropertyManager::GetGroupProperty(const unsigned& index,
                                                      const QString& groupName)
{
    return GetGroupProperty(index, GetGroupID(groupName));
}

// The index counts within the group in sorted order, not within the whole list. A caller can count
// up from 0 until null comes back; the view is built for the first question and serves the
// following ones.
IQuorProperty* TQuorPropertyManager::GetGroupProperty(const unsigned& index, quint16 groupID)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    if (!m_groupView || m_groupView->groupID != groupID)
        BuildGroupView(groupID);
    return index < m_groupView->entries.size() ? m_groupView->entries[index] : nullptr;
}

int TQuorPropertyManager::CountProperties(const QString& groupName)
{
    // A null name, unlike an empty one, counts the properties of all groups, as the number 0 does
    // in the overload below.
    if (groupName.isNull())
        return int(m_properties.size());
    return CountProperties(GetGroupID(groupName));
}

int TQuorPropertyManager::CountProperties(quint16 groupID)
{
    if (groupID == 0)
        return int(m_properties.size());
    return int(std::count_if(m_properties.begin(), m_properties.end(),
                             [&](IQuorProperty* p) { return p->GetGroupID() == groupID; }));
}

// Appends to the list without clearing it, in list order and not in the sorted order of the group
// view. The tag goes in second and the order last, the reverse of ListProperties.
void TQuorPropertyManager::ListGroupProperties(TObjectsList& list, const QString& groupName)
{
    const quint16 id = GetGroupID(groupName);
    for (IQuorProperty* property : m_properties)
        if (property->GetGroupID() == id)
            list.Add(TListObject(property, qint32(property->GetTag()), property->GetName(),
                                 quint32(quint16(property->GetOrder()))));
}

// Keeps the view in step when the order of a listed property changes. A view of another group or
// with a single entry cannot have come out of order, and one not built yet is sorted when it is
// made.
void TQuorPropertyManager::OnPropertyOrderChanged(IQuorProperty* property)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    if (m_groupView && m_groupView->groupID == property->GetGroupID() &&
        m_groupView->entries.size() > 1 && quint16(property->GetOrder()) != 0xFFFF)
        SortGroupView();
}

template <class T> T TQuorPropertyManager::GetPropValue(const char16_t* name, bool typed)
{
    PD data;
    data.SetFlag(PD::pdTyped, typed);
    if (GetPropertyValue(QString::fromUtf16(name), data))
        return readAs<T>(data);
    // An unknown name gives the int 0x7FFFFFFF put through the same conversion, so an int caller
    // gets 2147483647 and a narrower type what the conversion makes of it.
    return readAs<T>(PD(int(0x7FFFFFFF)));
}

// A plain name is sought in this manager alone, while GetPropValue and SetPropertyValue go on to
// the parents. -1 reports an unknown name; otherwise the result is that of SetValue.
template <class T> int TQuorPropertyManager::SetPropValue(const char16_t* name, T value)
{
    IQuorProperty* property = FindProperty(QString::fromUtf16(name), false);
    if (!property)
        return -1;
    return property->SetValue(dataOf(value));
}

// The template bodies are in this source file, so other sources can link only to the types
// instantiated here. A new type needs a line here and a readAs specialisation, or a dataOf
// overload for setting.
template char TQuorPropertyManager::GetPropValue<char>(const char16_t*, bool);
template unsigned char TQuorPropertyManager::GetPropValue<unsigned char>(const char16_t*, bool);
template short TQuorPropertyManager::GetPropValue<short>(const char16_t*, bool);
template unsigned short TQuorPropertyManager::GetPropValue<unsigned short>(const char16_t*, bool);
template int TQuorPropertyManager::GetPropValue<int>(const char16_t*, bool);
template unsigned int TQuorPropertyManager::GetPropValue<unsigned int>(const char16_t*, bool);
template bool TQuorPropertyManager::GetPropValue<bool>(const char16_t*, bool);
template double TQuorPropertyManager::GetPropValue<double>(const char16_t*, bool);
template IQuorClass* TQuorPropertyManager::GetPropValue<IQuorClass*>(const char16_t*, bool);

template int TQuorPropertyManager::SetPropValue<unsigned char>(const char16_t*, unsigned char);
template int TQuorPropertyManager::SetPropValue<char>(const char16_t*, char);
template int TQuorPropertyManager::SetPropValue<unsigned short>(const char16_t*, unsigned short);
template int TQuorPropertyManager::SetPropValue<short>(const char16_t*, short);
template int TQuorPropertyManager::SetPropValue<unsigned int>(const char16_t*, unsigned int);
template int TQuorPropertyManager::SetPropValue<int>(const char16_t*, int);
template int TQuorPropertyManager::SetPropValue<bool>(const char16_t*, bool);
template int TQuorPropertyManager::SetPropValue<double>(const char16_t*, double);
template int TQuorPropertyManager::SetPropValue<const QString&>(const char16_t*, const QString&);
template int TQuorPropertyManager::SetPropValue<const char16_t*>(const char16_t*, const char16_t*);
template int TQuorPropertyManager::SetPropValue<IQuorClass*>(const char16_t*, IQuorClass*);

namespace {
// The pointer lives no longer than the name it comes from. Its reader stops at the first zero
// character, so a name containing one would be cut there.
const char16_t* wideOf(const QString& name)
{
    return reinterpret_cast<const char16_t*>(name.utf16());
}
} // namespace

char TQuorPropertyManager::GetPropInt8(const QString& n, bool t) { return GetPropValue<char>(wideOf(n), t); }
unsigned char TQuorPropertyManager::GetPropUInt8(const QString& n, bool t) { return GetPropValue<unsigned char>(wideOf(n), t); }
short TQuorPropertyManager::GetPropInt16(const QString& n, bool t) { return GetPropValue<short>(wideOf(n), t); }
unsigned short TQuorPropertyManager::GetPropUInt16(const QString& n, bool t) { return GetPropValue<unsigned short>(wideOf(n), t); }
int TQuorPropertyManager::GetPropInt32(const QString& n, bool t) { return GetPropValue<int>(wideOf(n), t); }
unsigned int TQuorPropertyManager::GetPropUInt32(const QString& n, bool t) { return GetPropValue<unsigned int>(wideOf(n), t); }
bool TQuorPropertyManager::GetPropBool(const QString& n, bool t) { return GetPropValue<bool>(wideOf(n), t); }
double TQuorPropertyManager::GetPropDouble(const QString& n, bool t) { return GetPropValue<double>(wideOf(n), t); }
IQuorClass* TQuorPropertyManager::GetPropObject(const QString& n, bool t) { return GetPropValue<IQuorClass*>(wideOf(n), t); }

int TQuorPropertyManager::SetPropUInt8(const QString& n, unsigned char v) { return SetPropValue<unsigned char>(wideOf(n), v); }
int TQuorPropertyManager::SetPropInt8(const QString& n, char v) { return SetPropValue<char>(wideOf(n), v); }
int TQuorPropertyManager::SetPropUInt16(const QString& n, unsigned short v) { return SetPropValue<unsigned short>(wideOf(n), v); }
int TQuorPropertyManager::SetPropInt16(const QString& n, short v) { return SetPropValue<short>(wideOf(n), v); }
int TQuorPropertyManager::SetPropUInt32(const QString& n, unsigned int v) { return SetPropValue<unsigned int>(wideOf(n), v); }
int TQuorPropertyManager::SetPropInt32(const QString& n, int v) { return SetPropValue<int>(wideOf(n), v); }
int TQuorPropertyManager::SetPropBool(const QString& n, bool v) { return SetPropValue<bool>(wideOf(n), v); }
int TQuorPropertyManager::SetPropText(const QString& n, const QString& v) { return SetPropValue<const QString&>(wideOf(n), v); }
int TQuorPropertyManager::SetPropWChars(const QString& n, const char16_t* v) { return SetPropValue<const char16_t*>(wideOf(n), v); }
int TQuorPropertyManager::SetPropObject(const QString& n, IQuorClass* v) { return SetPropValue<IQuorClass*>(wideOf(n), v); }

// Lists depth first, each object property followed by its contents: "Font" and then "Font.Size".
// An empty prefix marks the outermost call, which clears the list; nested calls pass at least a
// dot and so append. The recursion ends only if the nested managers form no cycle.
void TQuorPropertyManager::ListProperties(TObjectsList& list, bool recursive, const QString& prefix)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    if (prefix.isEmpty())
        list.Clear();
    // Walks a copy, as GetValue or a nested manager may run code that changes the list.
    for (IQuorProperty* property : std::vector<IQuorProperty*>(m_properties)) {
        PD value;
        property->GetValue(value);
        list.Add(TListObject(property, qint32(property->GetOrder()), prefix + property->GetName(),
                             property->GetTag()));
        if (recursive && value.GetType() == PD::VT_USERDEFINED)
            if (auto* inner = dynamic_cast<IQuorPropertyManager*>(value.GetObject()))
                inner->ListProperties(list, true, prefix + property->GetName() + QLatin1Char('.'));
    }
}

void TQuorPropertyManager::AppendPropertyNames(QString& text)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    bool first = true;
    for (IQuorProperty* property : m_properties) {
        if (!first)
            text += QStringLiteral(", ");
        // The separator goes between names only: text already present is followed directly by the
        // first name.
        text += property->GetName();
        first = false;
    }
}

bool TQuorPropertyManager::HasProperty(const QString& name, bool inherited)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    return FindProperty(name, inherited) != nullptr;
}

// Without an own property of this name the value is set in the nearest parent that has one. -1
// means that none was found.
int TQuorPropertyManager::SetPropertyValue(const QString& name, const TQuorPropertyData& value)
{
    TBAutoLock lock(&m_lock, true, kLockSite);
    IQuorProperty* property = FindProperty(name, true);
    if (!property)
        return -1;
    return property->SetValue(value);
}

bool TQuorPropertyManager::DeleteGroup(const QString& groupName)
{
    return RemoveGroup(groupName);
}

QString TQuorPropertyManager::GetSummaryText()
{
    QString text;
    for (IQuorProperty* property : m_properties) {
        QString value;
        property->FormatValue(value, nullptr);
        text += QStringLiteral("%1(%2)").arg(property->GetName(), value);
    }
    return text;
}

// A value of 0 means not computed yet, which is why Insert, DeleteProperty and TakeOut reset it.
// The hashes are joined as upper-case hexadecimal, 0x1F becoming "_1F", in list order, so the same
// properties in another order give another result. An empty list computes nothing.
quint32 TQuorPropertyManager::GetPropertiesHash(const quint8& flags)
{
    if (m_hash == 0 && !m_properties.empty()) {
        QString text;
        for (IQuorProperty* property : m_properties)
            text += QStringLiteral("_%1").arg(property->GetHash(flags), 0, 16).toUpper();
        m_hash = crcOf(platform::Windows1252::fromUnicode(text));
    }
    return m_hash;
}

// Registers the group or gives it another number. Properties already made keep the number they
// were created with.
quint16 TQuorPropertyManager::SetGroupID(const QString& groupName, quint16 id)
{
    const auto [it, added] = m_groups.try_emplace(groupName, id);
    if (added || it->second != id) {
        it->second = id;
        // The group's properties are others now.
        m_listVersion = changedListVersion(m_listVersion);
    }
    return id;
}

// A null name and an unregistered one both give pgNoGroup.
quint16 TQuorPropertyManager::GetGroupID(const QString& groupName)
{
    if (groupName.isNull())
        return pgNoGroup;
    const auto it = m_groups.find(groupName);
    return it == m_groups.end() ? quint16(pgNoGroup) : it->second;
}

void TQuorPropertyManager::DeleteGroupProperties(const QString& groupName)
{
    const quint16 id = GetGroupID(groupName);
    if (id == pgNoGroup)
        return;
    // Collected first, because each DeleteProperty erases from m_properties and would invalidate a
    // loop over it.
    std::vector<IQuorProperty*> doomed;
    for (IQuorProperty* property : m_properties)
        if (property->GetGroupID() == id)
            doomed.push_back(property);
    for (IQuorProperty* property : doomed)
        DeleteProperty(property);
}

bool TQuorPropertyManager::RemoveGroup(const QString& groupName)
{
    const auto it = m_groups.find(groupName);
    if (it == m_groups.end())
        return false;
    // Has to come before the erase, as it finds the group's number through m_groups.
    DeleteGroupProperties(groupName);
    // Erased by name and not through the iterator, so it holds even if freeing the properties has
    // changed m_groups.
    m_groups.erase(groupName);
    m_listVersion = changedListVersion(m_listVersion);
    return true;
}

// Returns the property in every case, moved or not. It stays where it is if an argument is null,
// if its owner is not a TQuorPropertyManager or if that owner does not list it.
IQuorProperty* MoveProperty(TQuorPropertyManager* target, IQuorProperty* property,
                            const QString& groupName)
{
    if (!target || !property)
        return property;
    auto* old = dynamic_cast<TQuorPropertyManager*>(property->GetOwner());
    if (!old)
        return property;
    bool listed = false;
    for (int i = 0; i < old->GetPropertyCount(); ++i)
        listed = listed || old->GetPropertyAt(i) == property;
    if (!listed)
        return property;
    // The number comes from the table of the old manager and is handed to the target as it is.
    const quint16 id = old->GetGroupID(groupName);
    // Taking out comes before inserting: the old manager cleans its group view by the property's
    // present group number, which InsertProperty overwrites. The owner changes last, and from then
    // on the target is the one to free the property.
    old->TakeOut(property);
    target->InsertProperty(id, property);
    property->SetOwner(target);
    return property;
}

// A null manager leaves the list as it is. Otherwise the list is refilled with the properties of
// all levels, and a null classID keeps every one of them.
int ListPropertiesOfClass(IQuorPropertyManager* manager, TObjectsList& list,
                          const TQuorClassID* classID)
{
    if (!manager)
        return 0;
    manager->ListProperties(list, true, QString());
    if (list.Size() == 0 || !classID)
        return list.Size();
    for (auto it = list.begin(); it != list.end();) {
        IQuorProperty* property = it->GetObject<IQuorProperty>();
        PD value;
        if (property)
            property->GetValue(value);
        // A value that is not an object cannot have a class and is dropped. The identifiers are
        // compared for equality.
        IQuorClass* object = value.GetType() == PD::VT_USERDEFINED ? value.GetObject() : nullptr;
        const bool keep = object && object->GetClassInfo() &&
                          *object->GetClassInfo()->GetClassID() == *classID;
        // Erase returns the entry after the removed one, so only a kept entry moves the iterator
        // on; doing both would skip an entry.
        it = keep ? it + 1 : list.Erase(it);
    }
    return list.Size();
}

namespace {

// An entry without a property counts as 0. The sort and the merge in GetCommonProperties both
// compare this signed value and so agree on the order.
qint32 hashOf(const TListObject& entry)
{
    IQuorProperty* property = entry.GetObject<IQuorProperty>();
    const quint8 flags = 1;
    return property ? qint32(property->GetHash(flags)) : 0;
}

// The merge in GetCommonProperties needs ascending hashes. Entries of equal hash keep the order in
// which they were listed.
void sortByHash(TObjectsList& list)
{
    std::vector<TListObject> entries(list.begin(), list.end());
    std::stable_sort(entries.begin(), entries.end(), [](const TListObject& a, const TListObject& b) {
        return hashOf(a) < hashOf(b);
    });
    list.Clear();
    for (const TListObject& entry : entries)
        list.Add(entry);
}

IQuorPropertyManager* managerOf(const TListObject& entry)
{
    return dynamic_cast<IQuorPropertyManager*>(entry.GetEditObject());
}

} // namespace

// Intersects the properties of the objects by hash and returns a checksum of what they share, or 0
// if nothing is shared. The entries put into result are those of the first object that has a
// manager.
quint32 GetCommonProperties(const TObjectsList& objects, TObjectsList& result)
{
    if (objects.Size() == 0)
        return 0;
    if (objects.Size() == 1) {
        IQuorPropertyManager* manager = managerOf(objects[0]);
        if (!manager)
            return 0;
        // Clears result first, while the path for several objects appends to it. The checksum is
        // also built differently, so values of the two paths cannot be compared.
        manager->ListProperties(result, true, QString());
        return manager->GetPropertiesHash(1);
    }
    TObjectsList a(nullptr, QStringLiteral("PropsI_A"));
    TObjectsList b(nullptr, QStringLiteral("PropsI_B"));
    TObjectsList c(nullptr, QStringLiteral("PropsI_C"));
    TObjectsList* current = nullptr;
    for (const TListObject& entry : objects) {
        IQuorPropertyManager* manager = managerOf(entry);
        // An object without a manager is passed over and does not empty the intersection.
        if (!manager)
            continue;
        if (!current) {
            manager->ListProperties(b, true, QString());
            sortByHash(b);
            current = &b;
            continue;
        }
        manager->ListProperties(a, true, QString());
        sortByHash(a);
        // The lists b and c take turns: one holds the intersection so far while the other receives
        // the next one.
        TObjectsList* next = current == &b ? &c : &b;
        next->Clear();
        auto ia = a.begin();
        // Merges two ascending lists, each entry of a serving one match at most. Kept hashes 3, 5,
        // 5, 9 against 3, 5, 7, 9 leave 3, 5, 9: the second 5 meets 7 and is dropped. The result
        // is ascending again and needs no sorting for the next object.
        for (const TListObject& kept : *current) {
            const qint32 h = hashOf(kept);
            while (ia != a.end() && hashOf(*ia) < h)
                ++ia;
            if (ia != a.end() && hashOf(*ia) == h) {
                next->Add(kept);
                ++ia;
            }
        }
        current->Clear();
        a.Clear();
        current = next;
    }
    if (!current || current->Size() == 0)
        return 0;
    QString text;
    for (const TListObject& entry : *current) {
        result.Add(entry);
        // The checksum covers the hashes in ascending order, so the order in which the objects
        // list their properties does not affect it unless the sort meets equal hashes, which add
        // equal text.
        text += QStringLiteral("_%1").arg(quint32(hashOf(entry)));
    }
    return Utf16CRC32(text);
}

// The short form covers the manager's own properties; the full one goes into nested managers too
// and names them by their dotted path, ordered by hash.
QString DumpProperties(IQuorPropertyManager* manager, bool full)
{
    if (!manager)
        return QStringLiteral("!!! INVALID property manager!!!");
    if (!full)
        return manager->GetSummaryText();
    TObjectsList list(nullptr, QStringLiteral("DmpProps"));
    manager->ListProperties(list, true, QString());
    const quint8 hashFlags = 1;
    std::vector<TListObject> entries(list.begin(), list.end());
    // Each entry is dereferenced without a test, so it must hold a property, as those added by
    // ListProperties do.
    std::stable_sort(entries.begin(), entries.end(), [&](const TListObject& a, const TListObject& b) {
        return a.GetObject<IQuorProperty>()->GetHash(hashFlags) <
               b.GetObject<IQuorProperty>()->GetHash(hashFlags);
    });
    QString text = QStringLiteral("HashOrderd properties(%1) all-hash(0x%2): ")
                       .arg(entries.size())
                       .arg(manager->GetPropertiesHash(hashFlags), 8, 16, QLatin1Char('0'));
    for (const TListObject& entry : entries) {
        IQuorProperty* property = entry.GetObject<IQuorProperty>();
        QString value;
        property->FormatValue(value, nullptr);
        // Hashes are padded to eight digits: 0x1F is written as 0000001f.
        text += QStringLiteral("%1(0x%2/%3), ")
                    .arg(entry.Caption())
                    .arg(property->GetHash(hashFlags), 8, 16, QLatin1Char('0'))
                    .arg(value);
    }
    return text;
}

} // namespace Bo_ns

/*
 * Loads and stores a part's values and child containers, and answers queries about its function
 * blocks for a mode or a block mask. A mask holds one bit per block ID modulo 32; the queries walk
 * the blocks in container order and skip those whose bit is clear. GetConstant and the interface
 * type checks take the mask of the default mode. Element lists come from CollectUniqueElems,
 * keyword lists from the blocks' relations, and both are kept in m_queryCache, which is read and
 * filled under a lock on the part. GetInterface, IsInsertConnectExcluded and ListInterfacesOfType
 * all go through that cache.
 */
#include "HWPartInfo.h"

#include "HWFctBlock.h"
#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWPartMode.h"
#include "HWRelation.h"
#include "HWRelations.h"
#include "IHWInterface.h"
#include "IHWPartView.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TBAutoLock.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPartInfo::THWPartInfo(IBlockObject* parent)
    : THWInfo(parent), m_fctBlocks(&ClassID_THWFctBlock, this, cidFctBlocks, u"FctBlock"),
      m_views(&ClassID_THWPartView, this, cidViews, u"PartView"),
      m_properties(&ClassID_THWProperty, this, cidProperties, u"Property"),
      m_partModes(&ClassID_THWPartMode, this, cidPartModes, u"PartMode"),
      m_patches(&ClassID_THWPatch, this, cidPatches, u"Patch"), m_name(this, NameMaxLength, QString()),
      m_defaultLabel(this, LabelMaxLength, QString()), m_wizardLabel(this, LabelMaxLength, QString())
{
    // The description is a property, not a member like the name and labels. DoIOObject and
    // GetDescription find it by this same string.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Description"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPartInfo::~THWPartInfo() = default;

qint16 THWPartInfo::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    // The plain values form one named block, which is closed before the containers follow under
    // the outer filter.
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOInt32(u"TypeID", m_typeID);
    values->DoIOValue(u"Name", &m_name);
    // The lookup may give null, in which case the description is left out of the block and the
    // other values still go through.
    if (IQuorProperty* description = FindProperty(QStringLiteral("Description"), false))
        values->DoIOProperty(description);
    values->DoIOInt32(u"Class", m_class);
    values->DoIOInt32(u"StripCount", m_stripCount);
    values->DoIOInt32(u"StripWidth", m_stripWidth);
    values->DoIOUInt32(u"MetaKeyCount", m_metaKeyCount);
    values->DoIOUInt32(u"MetaDisplayCount", m_metaDisplayCount);
    values->DoIOUInt32(u"MetaEncCount", m_metaEncCount);
    values->DoIOUInt32(u"MaxDataDWords", m_maxDataDWords);
    values->DoIOInt32(u"DefaultMode", m_defaultMode);
    values->DoIOValue(u"DefaultLabel", &m_defaultLabel);
    values->DoIOValue(u"WizardLabel", &m_wizardLabel);
    EndIOBlock(values);

    struct TContainer
    {
        const char16_t* name;
        IBlockObject* container;
    };
    const TContainer containers[] = {
        {u"&Views", &m_views},         {u"&FctBlocks", &m_fctBlocks}, {u"&Properties", &m_properties},
        {u"&PartModes", &m_partModes}, {u"&Patches", &m_patches},
    };
    for (const TContainer& c : containers) {
        // Tested before each container, the first included, so a values-only pass ends here with
        // the filter's flags as its result. A full pass returns the state of the last container
        // instead.
        if (filter->GetFlags() & bffValuesOnly)
            return qint16(filter->GetFlags());
        IBlockObject* container = c.container;
        state = filter->DoIONamedBO(c.name, container, container->GetID());
    }
    return state;
}

void THWPartInfo::InitNew()
{
    EnsureDefaultMode();
}

// Calling this again is harmless, since an existing mode 0 is returned unchanged, whatever its
// name or filter. Null means that the container gave no usable new element.
THWPartMode* THWPartInfo::EnsureDefaultMode()
{
    if (THWPartMode* mode = FindPartMode(0))
        return mode;
    auto* mode = dynamic_cast<THWPartMode*>(m_partModes.InsertNew(BO_END_POS));
    if (!mode)
        return nullptr;
    // The ID must be 0: FindPartMode(0) finds the mode by it on the next call, and m_defaultMode
    // starts as 0.
    mode->SetID(0, sidNormal);
    mode->SetPropText(QStringLiteral("Name"), QStringLiteral("(default)"));
    // With all bits in the filter, FindModeByFctBlockBits accepts this mode only when its active
    // blocks equal the asked mask exactly.
    mode->SetPropUInt32(QStringLiteral("BitFilter"), 0xFFFFFFFFu);
    return mode;
}

THWFctBlock* THWPartInfo::FindFctBlock(quint32 id)
{
    return dynamic_cast<THWFctBlock*>(m_fctBlocks.GetByID(id));
}

THWPartMode* THWPartInfo::FindPartMode(quint32 id)
{
    return dynamic_cast<THWPartMode*>(m_partModes.GetByID(id));
}

// Block IDs that differ by a multiple of 32 share a bit: 3 and 35 both give 0x8, so a mask cannot
// select one without the other.
quint32 THWPartInfo::FctBlockBit(quint32 blockID)
{
    // Shifted as a 64-bit value: a block ID of 31 or more never shifts a
    // 32-bit signed one out of range.
    return quint32(quint64(1) << (blockID & 31));
}

// Covers every block of the part, whatever the mode. Blocks 0, 1 and 4 give 0x13.
quint32 THWPartInfo::GetFctBlockBits()
{
    quint64 bits = 0;
    for (quint32 i = 0; i < m_fctBlocks.Size(); ++i)
        bits |= FctBlockBit(m_fctBlocks[i]->AsBlockObject()->GetID());
    return quint32(bits);
}

// The fallback is worked out on each call and not stored, so a part without a label follows a
// later change of its name.
QString THWPartInfo::GetDefaultLabel()
{
    const QString label = m_defaultLabel.GetText();
    return label.isEmpty() ? GetName() : label;
}

// An empty wizard label falls back to the name, not to the default label; SetDefaultLabel is what
// carries the default label over.
QString THWPartInfo::GetWizardLabel()
{
    const QString label = m_wizardLabel.GetText();
    return label.isEmpty() ? GetName() : label;
}

// Only the first non-empty label reaches an empty wizard label. Setting "A" and then "B" leaves
// "B" as default label and "A" as wizard label.
void THWPartInfo::SetDefaultLabel(const QString& label)
{
    m_defaultLabel.SetText(label);
    if (m_wizardLabel.GetText().isEmpty())
        m_wizardLabel.SetText(label);
}

// These are counts for one strip. GetKeyCount and its siblings multiply them by the strip count,
// so 8 keys on 2 strips are reported as 16.
void THWPartInfo::SetMetaCounts(quint32 keys, quint32 displays, quint32 encoders)
{
    m_metaKeyCount = keys;
    m_metaDisplayCount = displays;
    m_metaEncCount = encoders;
}

bool THWPartInfo::ReserveDataWords(quint32 dwIndex, quint32 dwCount)
{
    // Summed in 64 bits: an index near 2^32 must not wrap to a small end.
    const quint64 end = quint64(dwIndex) + dwCount;
    // The count only grows here, up to the limit of 16. Index 4 with 2 words needs 6 and succeeds;
    // index 14 with 4 words ends at 18, so the count becomes 16 and the result is false.
    if (m_maxDataDWords < end)
        m_maxDataDWords = quint32(std::min<quint64>(end, DataWordLimit));
    // Also cuts a larger value that SetMaxDataDWords or a load has put in.
    m_maxDataDWords = std::min(m_maxDataDWords, DataWordLimit);
    return end <= DataWordLimit;
}

// A null mode pointer, an unknown mode and a mode without an alternative description all end at
// the part's own text.
QString THWPartInfo::GetDescription(const quint32* modeID)
{
    if (modeID) {
        if (THWPartMode* mode = FindPartMode(*modeID)) {
            QString text;
            if (mode->GetAltDescription(text))
                return text;
        }
    }
    return GetPropertyText(QStringLiteral("Description"), nullptr, QString());
}

// When the default mode does not exist, the result is 1, the bit of function block 0.
quint32 THWPartInfo::GetDefaultFctBlockBits()
{
    THWPartMode* mode = FindPartMode(quint32(m_defaultMode));
    return mode ? mode->GetActiveFctBlockBits() : 1;
}

IHWPartMode* THWPartInfo::FindModeByFctBlockBits(quint32 mask)
{
    for (quint32 i = 0; i < m_partModes.Size(); ++i) {
        auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(i));
        if (!mode)
            continue;
        // Bits outside the mode's filter are ignored on both sides. With filter 0x6, active bits
        // 0x3 match a mask of 0xA, as both reduce to 0x2. A filter of 0 matches any mask, so the
        // order of the modes decides which one is returned.
        const quint32 filter = mode->GetBitFilter();
        if ((mode->GetActiveFctBlockBits() & filter) == (mask & filter))
            return mode;
    }
    return nullptr;
}

// The first block in order that yields a valid value ends the search, so later blocks cannot
// override it. If none has the constant, the returned value stays invalid.
TResourceValue THWPartInfo::GetBlockConst(const QString& name, quint32 mask)
{
    const QString key = name.toUpper();
    TResourceValue merged;
    for (quint32 i = 0; i < m_fctBlocks.Size() && !merged.IsValid(); ++i) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(i));
        if (block && (mask & FctBlockBit(block->GetID())))
            merged.Merge(block->GetConstByName(key));
    }
    return merged;
}

// Null when no block of the mask holds the ID. If several do, the first block's interface is the
// one returned.
IHWInterface* THWPartInfo::GetInterface(quint32 id, quint32 mask)
{
    TListObject entry;
    if (!GetUniqueElement(THWFctBlock::cidInterfaces, mask, id, entry))
        return nullptr;
    return dynamic_cast<IHWInterface*>(entry.GetObject<IHWInfo>());
}

IHWPartView* THWPartInfo::GetView(quint32 id)
{
    return dynamic_cast<IHWPartView*>(m_views.GetByID(id));
}

// True as soon as one interface of the default mode has a type named in the data set's exclusion
// relation, ignoring case. Without a root or that relation nothing is excluded.
bool THWPartInfo::IsInsertConnectExcluded()
{
    auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
    THWRelation* excluded =
        root ? root->Relations().GetRelation(HWUtf16Crc32(QStringLiteral("NO_INSERTCONNECT_INTFTYPES")))
             : nullptr;
    if (!excluded)
        return false;
    // Passing a list makes GetUniqueElems keep the result. ListInterfacesOfType asks with the same
    // kind and mask and so shares the entry.
    TObjectsList interfaces(nullptr, QStringLiteral("HWPI_GTUEMS"));
    GetUniqueElems(THWFctBlock::cidInterfaces, GetDefaultFctBlockBits(), &interfaces);
    for (const TListObject& entry : interfaces) {
        const QString type = entry.GetObject<IHWInfo>()->GetPropertyManager()->GetPropertyText(
            QStringLiteral("IFType"), nullptr, QString());
        for (quint32 i = 0; i < excluded->TermCount(); ++i)
            if (excluded->Term(i).compare(type, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

qint32 THWPartInfo::GetConstant(const QString& name)
{
    return GetBlockConst(name, GetDefaultFctBlockBits()).Value;
}

int THWPartInfo::ListInterfacesOfType(const QString& typeName, TObjectsList* list, quint32)
{
    // A "*" ends a prefix; without one the whole type must match.
    QString pattern = typeName.toUpper();
    // Text after the star is dropped: "ab*c" becomes the prefix "AB". A lone "*" leaves an empty
    // prefix, which matches every type.
    const qsizetype star = pattern.indexOf(QLatin1Char('*'));
    const bool prefix = star >= 0;
    if (prefix)
        pattern.truncate(star);
    TObjectsList interfaces(nullptr, QStringLiteral("HWPI_GTUEMS"));
    GetUniqueElems(THWFctBlock::cidInterfaces, GetDefaultFctBlockBits(), &interfaces);
    int count = 0;
    for (const TListObject& entry : interfaces) {
        IHWInfo* hwInterface = entry.GetObject<IHWInfo>();
        const QString type = hwInterface->GetPropertyManager()
                                 ->GetPropertyText(QStringLiteral("IFType"), nullptr, QString())
                                 .toUpper();
        if (prefix ? !type.startsWith(pattern) : type != pattern)
            continue;
        ++count;
        // The entry keeps the interface ID as its value and carries the upper-cased type as its
        // text. With a null list the matches are only counted.
        if (list)
            list->Add(TListObject(hwInterface, entry.GetValue(), type));
    }
    return count;
}

// Gives the map its order: kind, then mask, then keyword. The keyword comparison is
// case-sensitive, so callers must upper-case it before building a key.
std::strong_ordering THWPartInfo::TQueryKey::operator<=>(const TQueryKey& other) const
{
    if (const auto order = std::tie(kind, mask) <=> std::tie(other.kind, other.mask); order != 0)
        return order;
    const int text = keyword.compare(other.keyword);
    return text < 0   ? std::strong_ordering::less
           : text > 0 ? std::strong_ordering::greater
                      : std::strong_ordering::equal;
}

// The query as the traces show it: kind and the whole mask, with a keyword its hash in front.
QString THWPartInfo::QueryIDText(const TQueryKey& key) const
{
    // Kind 5 with mask 0x3 gives "0x0000000500000003". With a keyword, eight hash digits come
    // first, making 24 digits in all.
    const quint64 id = (quint64(key.kind) << 32) | key.mask;
    const QString text = QStringLiteral("%1").arg(id, 16, 16, QLatin1Char('0'));
    return key.keyword.isEmpty()
               ? QStringLiteral("0x") + text
               : QStringLiteral("0x%1").arg(HWUtf16Crc32(key.keyword), 8, 16, QLatin1Char('0')) + text;
}

size_t THWPartInfo::CachedQueryCount()
{
    Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), false, "THWPartInfo::CachedQueryCount");
    return m_queryCache.size();
}

// Does not touch the cache and takes no lock itself. The result is the number of distinct IDs, not
// of elements found.
int THWPartInfo::CollectUniqueElems(quint32 kind, quint32 mask, TObjectsList* list)
{
    std::set<quint32> seen;
    for (quint32 i = 0; i < m_fctBlocks.Size(); ++i) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(i));
        if (!block || !(mask & FctBlockBit(block->GetID())))
            continue;
        THWDBObjectVector* container = block->GetContainer(kind);
        if (!container)
            continue;
        for (quint32 k = 0; k < container->Size(); ++k) {
            IHWInfo* element = container->At(k);
            const quint32 id = element->AsBlockObject()->GetID();
            // If blocks 0 and 1 both hold element 5, block 0's is listed and block 1's is dropped,
            // for a count of 1. The drop is traced only when a list is being built, so a mere
            // count stays silent.
            if (seen.insert(id).second) {
                if (list)
                    list->Add(TListObject(element, qint32(id), QString()));
            } else if (list) {
                internal::Trace(
                    0x08000003,
                    QStringLiteral("%1 Part %2 FctBlock %3 Element %4.%5 not in result vector because "
                                   "ID is not unique!")
                        .arg(QStringLiteral("THWPartInfo::GetUniqueElems"), GetName())
                        .arg(block->GetID())
                        .arg(QString::fromUtf16(container->GetElemName()))
                        .arg(id));
            }
        }
    }
    return int(seen.size());
}

// A cached result replaces whatever the caller's list held; it is not appended.
int THWPartInfo::GetUniqueElems(quint32 kind, quint32 mask, TObjectsList* list)
{
    const TQueryKey key{kind, mask, QString()};
    {
        // The inner scope releases this lock before the collecting starts and before the second
        // lock below is requested.
        Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), false, "THWPartInfo::GetUniqueElems");
        const auto cached = m_queryCache.find(key);
        if (cached != m_queryCache.end()) {
            if (list)
                *list = cached->second;
            return cached->second.Size();
        }
    }
    if (!list) {
        const int count = CollectUniqueElems(kind, mask, nullptr);
        internal::Trace(0x2005,
                        QStringLiteral("%1 Part %2 from data-vector(%3) size(%4) NOT cached for queryid(%5)")
                            .arg(QStringLiteral("THWPartInfo::GetUniqueElems"), GetName())
                            .arg(kind)
                            .arg(count)
                            .arg(QueryIDText(key)));
        return count;
    }
    // Built outside the lock: a caller that cached the same query meanwhile wins.
    TObjectsList built(nullptr, QStringLiteral("HWPI_GTUEMS"));
    CollectUniqueElems(kind, mask, &built);
    Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), true, "THWPartInfo::GetUniqueElems");
    // try_emplace leaves an existing entry untouched, and the caller gets the stored entry either
    // way, so parallel callers end up with the same result. Empty results are kept too.
    const auto [entry, inserted] = m_queryCache.try_emplace(key, built);
    if (!inserted)
        internal::Trace(0x08000003,
                        QStringLiteral("%1 Part %2 from data-vector(%3) still cached for queryid(%4)")
                            .arg(QStringLiteral("THWPartInfo::GetUniqueElems"), GetName())
                            .arg(kind)
                            .arg(QueryIDText(key)));
    *list = entry->second;
    return entry->second.Size();
}

// Fetches the whole list for the kind and mask, which also caches it, and then searches it. The ID
// gets the same signed cast as in CollectUniqueElems, so IDs above 0x7FFFFFFF still match.
bool THWPartInfo::GetUniqueElement(quint32 kind, quint32 mask, quint32 id, TListObject& element)
{
    TObjectsList list(nullptr, QStringLiteral("HWPI_GTUEM"));
    GetUniqueElems(kind, mask, &list);
    return list.GetByValue(qint32(id), element);
}

int THWPartInfo::GetUniqueElems(quint32 kind, const QString& keyword, quint32 mask, TObjectsList& list)
{
    // Upper-casing lets spellings that differ only in case share one cache entry, and the same
    // form feeds the hash and the comparison below.
    const TQueryKey key{kind, mask, keyword.toUpper()};
    {
        Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), false, "THWPartInfo::GetUniqueElems");
        const auto cached = m_queryCache.find(key);
        if (cached != m_queryCache.end()) {
            list = cached->second;
            return list.Size();
        }
    }
    const quint32 hash = HWUtf16Crc32(key.keyword);
    for (quint32 i = 0; i < m_fctBlocks.Size(); ++i) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(i));
        if (!block || !(mask & FctBlockBit(block->GetID())))
            continue;
        // A kind whose container is not a relation list gives null here, and the block adds
        // nothing.
        auto* relations = dynamic_cast<THWRelations*>(block->GetContainer(kind));
        THWRelation* relation = relations ? relations->GetRelation(hash) : nullptr;
        // Another keyword with the same hash is not this one.
        QString found;
        if (relation && relation->GetKeyword(found) && found.toUpper() == key.keyword)
            relation->FillTermList(&list);
    }
    Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), true, "THWPartInfo::GetUniqueElems");
    // Kept even when no block had the keyword, so the next ask for it skips the search.
    m_queryCache.try_emplace(key, list);
    return list.Size();
}

} // namespace Hwinfo_ns

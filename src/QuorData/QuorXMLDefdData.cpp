/*
 * Holds the tie between an XML-defined carrier and its class definition, and remembers which
 * conditions came out true or false. A new name runs from SetClassDefName through LoadClassDef and
 * LookupClassDef to SetClassDef, which lets the carrier check the groups of the definition. The
 * remembered results are dropped when a definition is loaded, when a rebuild is requested and
 * after reading. On writing, BeforeIO works out the class type text that DoIOObject then streams.
 */
#include "QuorXMLDefdData.h"

#include "BlockFilter.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefinitionProvider.h"
#include "IQuorXMLDefined.h"
#include "GlobalDefBuffer.h"
#include "PropertyObject.h"
#include "QuorDataTrace.h"
#include "QuorXMLDefined.h"

#include <algorithm>

namespace Bo_ns {

namespace {

bool holds(const std::vector<quint32>& ids, quint32 id)
{
    return std::binary_search(ids.begin(), ids.end(), id);
}

// Keeps the list ascending and free of duplicates, which the binary search in holds relies on.
// With 3 and 9 in the list, entering 5 puts it before the 9, and entering 9 changes nothing.
void enter(std::vector<quint32>& ids, quint32 id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id)
        ids.insert(at, id);
}

} // namespace

TQuorXMLDefdData::TQuorXMLDefdData(TQuorXMLDefined* owner)
    : TBlockObject(nullptr, 0xFFFF), m_owner(owner),
      m_classDefName(static_cast<IBlockObject*>(this), 255, QString(), vsoUTF8),
      m_propertyXMLClassType(static_cast<IBlockObject*>(this), 255, QString(), vsoUTF8)
{
}

TQuorXMLDefdData::~TQuorXMLDefdData() = default;

// False means that no definition was found or that none was looked up, as when one is already held
// and force is not set. The condition cache is emptied in either case.
bool TQuorXMLDefdData::LoadClassDef(IQuorXMLDefinitionProvider* provider, bool force)
{
    ClearConditionCache();
    if ((force || !m_classDef) && provider) {
        bool changed = false;
        return LookupClassDef(provider, changed);
    }
    return false;
}

// Without a provider or its cache the held definition stays as it is; an unknown name replaces it
// by none. The pointer stored leads into the provider's cache, so the entry must stay there while
// it is in use.
bool TQuorXMLDefdData::LookupClassDef(IQuorXMLDefinitionProvider* provider, bool& changed)
{
    TGlobalDefBuffer* definitions = provider ? provider->GetXMLClassCache() : nullptr;
    if (!definitions)
        return false;
    const QString name = GetClassDefName();
    TXMLClassDef* found = nullptr;
    const auto it = definitions->find(name);
    if (it == definitions->end())
        internal::Trace(bmWarning, QStringLiteral("No XML class definition for '%1'").arg(name));
    else
        found = &it->second;
    return SetClassDef(found, changed);
}

bool TQuorXMLDefdData::SetClassDef(TXMLClassDef* definition, bool& changed)
{
    changed = definition != m_classDef;
    m_classDef = definition;
    // A definition newly in use is checked against its carrier; none leaves nothing refused.
    if ((changed || !definition) && m_owner)
        m_owner->CheckXMLGroupIDs(definition);
    return definition != nullptr;
}

bool TQuorXMLDefdData::SetClassDefName(IQuorXMLDefinitionProvider* provider, const QString& name)
{
    // The carrier asks again and again with the name it asked with before (on every value it
    // reads): the upper case of the last name asked for is kept.
    const QString upper = m_requestedUpper.Of(name);
    if (upper == GetClassDefName())
        return false;
    m_classDefName.SetText(upper);
    // With the old definition still held, the unforced load would return without looking up the
    // new name.
    m_classDef = nullptr;
    return LoadClassDef(provider, false);
}

// The caches are the carrier's alone, on the main thread.
bool TQuorXMLDefdData::IsIncluded(quint32 uniqueID) const
{
    return holds(m_included, uniqueID);
}

void TQuorXMLDefdData::AddIncluded(quint32 uniqueID)
{
    enter(m_included, uniqueID);
}

bool TQuorXMLDefdData::IsExcluded(quint32 uniqueID) const
{
    return holds(m_excluded, uniqueID);
}

void TQuorXMLDefdData::AddExcluded(quint32 uniqueID)
{
    enter(m_excluded, uniqueID);
}

void TQuorXMLDefdData::ClearConditionCache()
{
    m_included.clear();
    m_excluded.clear();
}

// The cached results go at once, but the rebuild waits until the carrier next sets its class name,
// even if that name is the same.
void TQuorXMLDefdData::RequestReinit()
{
    ClearConditionCache();
    m_reinitPending = true;
}

void TQuorXMLDefdData::SetPropertyXMLClassType(const QString& text)
{
    m_propertyXMLClassType.SetText(text);
}

QString TQuorXMLDefdData::GetPropertyXMLClassType(const QString& fallback) const
{
    const QString text = m_propertyXMLClassType.CopyText();
    return text.isEmpty() ? fallback : text;
}

void TQuorXMLDefdData::BeforeIO(TBlockFilter* filter)
{
    if (!filter || filter->GetMode() != bfmWrite || !m_owner)
        return;
    const quint32 kind = filter->GetFilterKind();
    if (kind != bfkBinary32 && kind != bfkXML)
        return;
    // Emptied first, so that the class of an object no property holds any more is not written.
    m_propertyXMLClassType.SetText(QString());
    IQuorPropertyManager* manager = m_owner->GetXMLPropertyManager();
    if (!manager)
        return;
    for (int i = 0; i < manager->GetPropertyCount(); ++i) {
        IQuorClass* object = GetPropertyObject(manager->GetPropertyAt(i));
        auto* block = dynamic_cast<IBlockObject*>(object);
        // If several properties hold XML-defined objects, the last one in the manager's order
        // gives the text.
        if (block && dynamic_cast<IQuorXMLDefined*>(object))
            m_propertyXMLClassType.SetText(block->GetClassName());
    }
}

qint16 TQuorXMLDefdData::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, u"Values", 1, 0, 0, false);
    values->DoIOValue(u"ClassDefName", &m_classDefName);
    values->DoIOValue(u"PropertyXMLClassType", &m_propertyXMLClassType);
    EndIOBlock(values);
    // The name just read may belong to another definition than the one the cached results were
    // worked out for.
    if (filter->GetMode() == bfmRead)
        ClearConditionCache();
    return state;
}

} // namespace Bo_ns

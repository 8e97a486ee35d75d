/*
 * Implements a list entry that joins a value, a data word and a caption with an object of some
 * interface, and the list that searches, edits and sorts such entries. The object is kept as an
 * untyped pointer together with its type and two functions that convert it to and from the common
 * base class. An entry either borrows its object or owns a clone; copying an owning entry clones
 * again, and releasing it deletes the clone. The list builds on this, so removing an entry also
 * settles what happens to its object. The function objects at the end give alternative sort
 * orders.
 */
#include "ListObject.h"

#include "IItemIDProvider.h"

#include "BBaseStringIntf.h"
#include "IQuorPropertyManager.h"
#include "QuorDataTrace.h"

#include "WideFormat.h"

#include <QStringList>

#include <algorithm>

namespace Bo_ns {

namespace internal {

// Reports the mismatch and returns, leaving it to the caller what the read yields.
void TraceWrongInterface(const std::type_info &stored, const std::type_info &requested)
{
    Trace(bmError, platform::WideFormat::sprintf(u"TObjectsList element was added as interface '%S' but read as '%S'",
                                                 TypeName(stored), TypeName(requested)));
}

} // namespace internal

// Takes value, data and caption from the source but not its object: that comes from editObject,
// cloned if asked for. A null source leaves those three at their defaults.
TListObject::TListObject(IQuorEditObject *editObject, const TListObject *source, bool clone)
{
    if (source) {
        m_value = source->m_value;
        m_data = source->m_data;
        m_caption = source->m_caption;
    }
    SetObject(editObject, clone);
}

TListObject::TListObject(const TListObject &other)
{
    CopyFrom(other);
}

TListObject &TListObject::operator=(const TListObject &other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// The entry's own object is released first, so other must not be this entry; the assignment
// operator checks for that.
void TListObject::CopyFrom(const TListObject &other)
{
    ReleaseObject();
    m_value = other.m_value;
    m_data = other.m_data;
    if (other.OwnsObject()) {
        // Each entry owns its own clone.
        Store(other.m_object, other.m_toClass, other.m_fromClass, *other.m_type, true);
    } else {
        // A borrowed object is shared: both entries point to it and neither deletes it, so it has
        // to outlive them.
        m_object = other.m_object;
        m_toClass = other.m_toClass;
        m_fromClass = other.m_fromClass;
        m_type = other.m_type;
        m_flags = other.m_flags;
    }
    m_caption = other.m_caption;
}

// Keeps the object as it is, or a clone that the entry then owns. Cloning works just for edit
// objects; when it cannot be done, the members are left unset, so after a release the entry simply
// has no object.
void TListObject::Store(void *object, ToClassFunc to, FromClassFunc from, const std::type_info &type, bool clone)
{
    if (!clone) {
        m_object = object;
        m_toClass = to;
        m_fromClass = from;
        m_type = &type;
        return;
    }
    IQuorClass *source = to(object);
    if (!source || !dynamic_cast<IQuorEditObject *>(source))
        return;
    IQuorClass *copy = source->Clone();
    if (!copy)
        return;
    // A clone that is no edit object is of no use here and has no other owner, so it is deleted at
    // once.
    if (!dynamic_cast<IQuorEditObject *>(copy)) {
        delete copy;
        return;
    }
    copy->Assign(source);
    // Converted back to the interface the entry was filled with, since the pointer must match the
    // stored type and m_toClass.
    m_object = from(copy);
    m_toClass = to;
    m_fromClass = from;
    m_type = &type;
    m_flags |= lofOwned;
}

void TListObject::ReleaseObject()
{
    // Deleted through the base class, because the stored pointer is untyped and may point to an
    // interface inside the object.
    if ((m_flags & lofOwned) && m_object && m_toClass)
        delete m_toClass(m_object);
    m_flags &= quint8(~lofOwned);
    m_object = nullptr;
    m_toClass = nullptr;
    m_fromClass = nullptr;
    // The type pointer is never left null, so it can be dereferenced for an entry without an
    // object too.
    m_type = &typeid(NO_TYPE);
}

// Runs backwards: the entry with the larger value, caption or data comes first, so value 7 stands
// before value 3. Captions are compared without regard to case, and pointers serve as the last
// tie-breakers.
bool TListObject::operator<(const TListObject &other) const
{
    if (m_value != other.m_value)
        return m_value > other.m_value;
    const int captions = m_caption.compare(other.m_caption, Qt::CaseInsensitive);
    if (captions != 0)
        return captions > 0;
    if (m_data != other.m_data)
        return m_data > other.m_data;
    if (m_object != other.m_object)
        return std::greater<const void *>()(m_object, other.m_object);
    return std::greater<const void *>()(this, &other);
}

TObjectsList::TObjectsList(const TObjectsList &other)
    : m_entries(other.m_entries), m_text(other.m_text), m_name(other.m_name), m_ownerData(other.m_ownerData)
{
}

// A list that already has a name keeps it and takes the other's only when its own is empty. The
// owner data stays as it was, and the user pointer is reset by Clear.
TObjectsList &TObjectsList::operator=(const TObjectsList &other)
{
    if (this == &other)
        return *this;
    Clear();
    m_entries = other.m_entries;
    if (m_name.isEmpty())
        m_name = other.m_name;
    m_text = other.m_text;
    return *this;
}

TObjectsList::~TObjectsList()
{
    if (m_entries.size() > 6)
        internal::Trace(bmHeavyDebug,
                        platform::WideFormat::sprintf(u"~TObjectsList(%s) size(%u).", m_name, unsigned(m_entries.size())));
}

TObjectsList::iterator TObjectsList::Erase(iterator it)
{
    it->ReleaseObject();
    return m_entries.erase(it);
}

void TObjectsList::Clear()
{
    m_entries.clear();
    m_userPointer = nullptr;
}

TListObject *TObjectsList::FindByValue(qint32 value)
{
    for (TListObject &entry : m_entries)
        if (entry.GetValue() == value)
            return &entry;
    return nullptr;
}

quint8 TObjectsList::CountValue(qint32 value) const
{
    return quint8(std::count_if(m_entries.begin(), m_entries.end(),
                                [value](const TListObject &e) { return e.GetValue() == value; }));
}

bool TObjectsList::ContainsData(quint32 data) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [data](const TListObject &e) { return e.GetData() == data; });
}

// Copies the first match into entry, so an owned object is cloned for the caller. Without a match,
// entry is left unchanged.
bool TObjectsList::GetByValue(qint32 value, TListObject &entry) const
{
    for (const TListObject &e : m_entries)
        if (e.GetValue() == value) {
            entry = e;
            return true;
        }
    return false;
}

bool TObjectsList::GetByData(quint32 data, TListObject &entry) const
{
    for (const TListObject &e : m_entries)
        if (e.GetData() == data) {
            entry = e;
            return true;
        }
    return false;
}

bool TObjectsList::ContainsCaption(const QString &text) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), ListObject_FindIF_Caption{text, true});
}

bool TObjectsList::ContainsObject(const void *object) const
{
    return IndexOfObject(object) >= 0;
}

bool TObjectsList::Contains(const TListObject &entry) const
{
    return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
}

int TObjectsList::IndexOfValue(qint32 value) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].GetValue() == value)
            return int(i);
    return -1;
}

int TObjectsList::IndexOfValueData(qint32 value, quint32 data) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].GetValue() == value && m_entries[i].GetData() == data)
            return int(i);
    return -1;
}

// Compares the stored interface pointers. One object entered through two interfaces can have two
// addresses, and is then found only through the one it was added with.
int TObjectsList::IndexOfObject(const void *object) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].GetObjectPointer() == object)
            return int(i);
    return -1;
}

// The first entry speaks for the list: if it holds no edit object, the answer is false without
// looking at the others. Otherwise an entry matches by the same pointer or by IsSame.
bool TObjectsList::ContainsEditObject(const IQuorEditObject *editObject) const
{
    if (m_entries.empty() || !m_entries.front().GetEditObject())
        return false;
    for (const TListObject &e : m_entries)
        if (IQuorEditObject *held = e.GetEditObject())
            if (held == editObject || held->IsSame(editObject))
                return true;
    return false;
}

bool TObjectsList::RemoveObject(const void *object)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->GetObjectPointer() == object) {
            Erase(it);
            return true;
        }
    return false;
}

// Removes the first entry whose edit object IsSame accepts; unlike ContainsEditObject, it passes
// over entries without one and searches on.
bool TObjectsList::RemoveEditObject(const IQuorEditObject *editObject, bool release)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        IQuorEditObject *held = it->GetEditObject();
        if (held && held->IsSame(editObject)) {
            if (release)
                it->ReleaseObject();
            Erase(it);
            return true;
        }
    }
    return false;
}

// Matches on value and data together and ignores caption and object, where RemoveAll compares
// whole entries. Passing the list itself as other is not meant to work, as it shrinks during the
// walk.
void TObjectsList::RemoveMatching(const TObjectsList &other)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Erasing makes the iterator invalid, so the walk goes on from the one returned, which
        // already stands on the next entry.
        if (other.IndexOfValueData(it->GetValue(), it->GetData()) >= 0)
            it = Erase(it);
        else
            ++it;
    }
}

void TObjectsList::RemoveAll(const TObjectsList &other)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (other.Contains(*it))
            it = Erase(it);
        else
            ++it;
    }
}

void TObjectsList::ReleaseEditObjects()
{
    for (TListObject &e : m_entries)
        if (e.GetEditObject())
            e.ReleaseObject();
    Clear();
}

// Writes value, colon, caption and separator for each entry, the last included: 3 with A and 5
// with B give 3:A;5:B; for a semicolon. The text is also kept in m_text until the next call.
QString TObjectsList::GetText(const QString &separator)
{
    m_text.clear();
    for (const TListObject &e : m_entries)
        m_text += QString::number(e.GetValue()) + u':' + e.Caption() + separator;
    return m_text;
}

// Replaces the content with one entry per comma-separated piece. From 12,abc come an entry of
// value 12 without a caption and one captioned abc with CaptionOnlyValue. An empty text still
// gives one entry, as the split yields one empty piece. The value:caption form of GetText is not
// taken apart here.
void TObjectsList::FromText(const QString &text)
{
    Clear();
    for (const QString &piece : text.split(u',')) {
        qint32 value = 0;
        if (TextToInt32(piece, value))
            Add(TListObject(value, QString(), 0));
        else
            Add(TListObject(CaptionOnlyValue, piece, 0));
    }
}

// Ascending by value read as unsigned, so -1 counts as 4294967295 and goes last. This is not the
// order of operator<, and entries of equal value may end up in either order.
void TObjectsList::Sort()
{
    std::sort(m_entries.begin(), m_entries.end(),
              [](const TListObject &a, const TListObject &b) { return quint32(a.GetValue()) < quint32(b.GetValue()); });
}

namespace {

// An entry without an edit object, or with one that has no property manager, gives an empty text
// and so sorts ahead of non-empty ones in ascending order.
QString propertyText(const TListObject &entry, const QString &name)
{
    auto *manager = dynamic_cast<IQuorPropertyManager *>(entry.GetEditObject());
    return manager ? manager->GetPropertyText(name, nullptr, QString()) : QString();
}

} // namespace

bool ListObject_ByPropertyText::operator()(const TListObject &a, const TListObject &b) const
{
    // Descending order swaps the two sides instead of negating the result, so that equal texts
    // still compare as not less, as std::sort requires.
    const QString left = propertyText(descending ? b : a, propertyName);
    const QString right = propertyText(descending ? a : b, propertyName);
    return left < right;
}

bool ListObject_ByReferenceOrder::operator()(const TListObject &a, const TListObject &b) const
{
    // A value missing from the reference list has index -1, which becomes the largest unsigned
    // number and goes last. Without a reference list all entries count as equal.
    const quint32 ia = quint32(reference ? reference->IndexOfValue(a.GetValue()) : -1);
    const quint32 ib = quint32(reference ? reference->IndexOfValue(b.GetValue()) : -1);
    return ia < ib;
}

namespace {

bool definitionOrder(const TListObject &entry, int32_t &order)
{
    // The stored type is tested before the object is read as a provider, so that entries of
    // another interface just answer that they have no order.
    if (!entry.IsType(typeid(IItemIDProvider)))
        return false;
    const IItemIDProvider *provider = entry.GetObject<IItemIDProvider>();
    return provider && provider->GetDefinitionOrder(order);
}

} // namespace

bool ListObject_ByItemIDOrder::operator()(const TListObject &a, const TListObject &b) const
{
    int32_t left = 0, right = 0;
    // The definition order counts only if both entries have one; otherwise the values are
    // compared, again as unsigned.
    if (definitionOrder(a, left) && definitionOrder(b, right))
        return left < right;
    return quint32(a.GetValue()) < quint32(b.GetValue());
}

const TQuorClassID *GetListObjectClassID()
{
    // Built once on the first call, so each call returns the same address.
    static const TQuorClassID id{0xB543A71C, 0x54A8, 0x490F, 0x87, 0x91, 0xE7, 0x68, 0xC0, 0xB0, 0x42, 0x6B};
    return &id;
}

} // namespace Bo_ns

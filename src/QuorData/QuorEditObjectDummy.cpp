/*
 * Implements a placeholder made of a name, a number and a data word, and helps to fill and search
 * lists of edit objects. Content passes between placeholders through ReleaseEditObject, which
 * copies the three fields from its argument into this object; Assign calls it, and Clone calls
 * Assign on a new object. Two placeholders are the same when the three fields match, and the list
 * search relies on that through IsSame.
 */
#include "QuorEditObjectDummy.h"

#include "ListObject.h"
#include "QuorClassBroker.h"
#include "IBlockObject.h"
#include "TreeObject.h"

namespace Bo_ns {

const TQuorClassID TQuorEditObjectDummy::ClassID{0x05234141, 0xC277, 0x4DD7, 0xAE, 0x4C, 0xAC, 0x43, 0xCC, 0xC9, 0x5E, 0xEE};

namespace {

// One class info shared by every placeholder; none of them frees it.
TQuorClassInfo *&sharedClassInfo()
{
    static TQuorClassInfo info(&TQuorEditObjectDummy::ClassID, TQuorVarParam(), TQuorClassInfo::cifShared);
    static TQuorClassInfo *pointer = &info;
    return pointer;
}

} // namespace

// Neither argument reaches the object: the parent is dropped, and the shared class info is used
// instead of the one passed in.
IQuorClass *TQuorEditObjectDummy::Create(IBlockObject *parent, TQuorClassInfo *&)
{
    return new TQuorEditObjectDummy(parent);
}

TQuorEditObjectDummy::TQuorEditObjectDummy() : IQuorClass(sharedClassInfo()) {}

TQuorEditObjectDummy::TQuorEditObjectDummy(const QString &name, qint32 value, quint32 data)
    : IQuorClass(sharedClassInfo()), m_name(name), m_value(value), m_data(data)
{
}

TQuorEditObjectDummy::TQuorEditObjectDummy(IBlockObject *) : IQuorClass(sharedClassInfo()) {}

TQuorEditObjectDummy::~TQuorEditObjectDummy() = default;

bool TQuorEditObjectDummy::SetName(const QString &name)
{
    if (name == m_name)
        return false;
    m_name = name;
    return true;
}

void TQuorEditObjectDummy::ReleaseEditObject(IQuorEditObject *other)
{
    if (auto *dummy = dynamic_cast<TQuorEditObjectDummy *>(other)) {
        m_name = dummy->m_name;
        m_value = dummy->m_value;
        m_data = dummy->m_data;
    }
}

bool TQuorEditObjectDummy::IsSame(const IQuorEditObject *other) const
{
    // The cast fails for null and for other kinds of edit object; the base then compares addresses
    // and answers false for null.
    if (const auto *dummy = dynamic_cast<const TQuorEditObjectDummy *>(other))
        return m_value == dummy->m_value && m_data == dummy->m_data && m_name == dummy->m_name;
    return TQuorEditObject::IsSame(other);
}

bool TQuorEditObjectDummy::Assign(IQuorClass *source)
{
    auto *editObject = dynamic_cast<IQuorEditObject *>(source);
    if (!editObject)
        return false;
    ReleaseEditObject(editObject);
    return true;
}

IQuorClass *TQuorEditObjectDummy::Clone()
{
    // This copy of the class info lives only until Clone returns. The result is null when the
    // broker creates nothing.
    auto info = std::make_unique<TQuorClassInfo>(*GetClassInfo());
    TQuorClassInfo *infoPointer = info.get();
    IQuorClass *clone = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, infoPointer, false);
    if (clone)
        clone->Assign(this);
    return clone;
}

int FillEditObjectList(ITreeObject *treeObject, TObjectsList *list)
{
    if (!treeObject || !list)
        return 0;
    int appended = 0;
    const int count = treeObject->GetTreeChildCount();
    for (int i = 0; i < count; ++i) {
        // Other children, null included, are skipped, so three children with one plain object
        // among them give 2.
        if (auto *editObject = dynamic_cast<IQuorEditObject *>(treeObject->GetTreeChild(i))) {
            list->Add(TListObject(editObject));
            ++appended;
        }
    }
    return appended;
}

bool ListHasEditObject(const TObjectsList *list, const IQuorEditObject *editObject)
{
    if (!list || !editObject)
        return false;
    // The held object's own IsSame decides, so a placeholder in the list matches by content and
    // not by address.
    for (const TListObject &entry : *list)
        if (IQuorEditObject *held = entry.GetEditObject())
            if (held->IsSame(editObject))
                return true;
    return false;
}

} // namespace Bo_ns

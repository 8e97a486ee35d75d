/*
 * Gives one mixer its own list, numbered from 0, over the elements of a vector shared with other
 * mixers. The list operations rest on one private walk over the source, which compares an
 * element's mixer key with the key taken from the redirector's parent and hands a visitor the
 * element and its source index. Counting, lookup, moving and sorting are thus translations between
 * the two numberings. The object is at once a block object, a child of the mixer and an edit
 * object, and most of its edit-object part is passed to a member adapter.
 */
#pragma once
// A redirector stands in a virtual mixer's tree for the part of a device-wide
// vector that belongs to this mixer: the elements whose mixer key is the
// redirector's mixer number (its parent's ID). It owns nothing and filters
// the source on every call, so changes of the source show at once. Main
// thread only.
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"

#include "BOBaseVector.h"
#include "BORedirector.h"
#include "ListObject.h"
#include "QuorClassInfo.h"
#include "QuorEditObject.h"
#include "QuorEditObjectIKRRD.h"

namespace Krd_ns {

// Lets callers work with the filtered list without knowing the source type T. Item indices count
// this mixer's elements only; SourceIndexOf turns one into a position in the whole vector.
class IKRRedirector
{
public:
    virtual Bo_ns::IBlockObject* GetSource() = 0;
    virtual bool MoveItem(quint32 from, quint32 to, quint32 count) = 0;
    // 2 ascending, 3 descending by name; other kinds do nothing.
    virtual void SortItems(int kind) = 0;
    virtual quint32 GetCount() = 0;
    virtual Bo_ns::IQuorEditObject* GetItem(quint32 index) = 0;
    // The same through the redirector's own item access.
    virtual Bo_ns::IQuorEditObject* GetItemAt(quint32 index) = 0;
    virtual quint32 IndexOfItem(Bo_ns::IQuorEditObject* item) = 0;
    virtual void AddItemsToList(Bo_ns::TObjectsList* list) = 0;
    virtual quint32 SourceIndexOf(quint32 index) = 0;
    virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual IKRRedirector* AsRedirector() = 0;

protected:
    // Protected, so nobody can delete a redirector through this interface; its life is managed
    // through its block object side.
    virtual ~IKRRedirector() = default;
};

template <class T>
class TKRRedirector : public Bo_ns::TBORedirector<T>,
                      public IKRRedirector,
                      public IVirtualMixerVirtualChild,
                      public Bo_ns::IQuorEditObject
{
public:
    TKRRedirector(Bo_ns::IBlockObject* parent, quint32 id, T* source)
        : Bo_ns::TBORedirector<T>(parent, id, source), m_editObject(this)
    {
    }
    // Class parameter 0 the ID, parameter 1 the source as a pointer-sized value.
    TKRRedirector(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info)
        : TKRRedirector(parent, IDOf(info), SourceOf(info))
    {
    }

    // A cast across the hierarchy, so T itself need not derive from IBlockObject. A null target,
    // or one that is no block object, gives null.
    Bo_ns::IBlockObject* GetSource() override { return dynamic_cast<Bo_ns::IBlockObject*>(this->m_target); }

    bool MoveItem(quint32 from, quint32 to, quint32 count) override
    {
        Bo_ns::TBOBaseVector* v = Vector();
        // Both indices are translated before the vector changes. With the keys 1, 2, 1, 2 in the
        // source and a redirector of mixer 2, moving item 1 to 0 asks the vector to move element 3
        // to position 1. The count is passed on as it is.
        return v && v->Move(SourceIndexOf(from), SourceIndexOf(to), count);
    }

    void SortItems(int kind) override
    {
        if (kind != 2 && kind != 3)
            return;
        // Position i is compared with all later items, and one that belongs before it is moved
        // there at once. GetCount and NameOf both walk the source, so the work grows faster than
        // the square of the item count.
        for (quint32 i = 0; i < GetCount(); ++i) {
            QString first = NameOf(i);
            for (quint32 j = i + 1; j < GetCount(); ++j) {
                const QString name = NameOf(j);
                // Ordinal order: code units, capitals first.
                const int order = QString::compare(name, first, Qt::CaseSensitive);
                if ((kind == 2 && order < 0) || (kind == 3 && order > 0)) {
                    MoveItem(j, i, 1);
                    // After the move another item stands at i, so the name to compare with has to
                    // be read again.
                    first = NameOf(i);
                }
            }
        }
    }

    quint32 GetCount() override
    {
        // Stays 0 for a source that is no vector, although GetItem then still answers with the
        // source itself.
        quint32 n = 0;
        Walk([&](Bo_ns::IBlockObject*, quint32) {
            ++n;
            return false;
        });
        return n;
    }

    Bo_ns::IQuorEditObject* GetItem(quint32 index) override
    {
        // A source that is a single object stands for the item at whatever index is asked.
        if (!Vector())
            return dynamic_cast<Bo_ns::IQuorEditObject*>(GetSource());
        Bo_ns::IBlockObject* element = Element(index);
        return element ? dynamic_cast<Bo_ns::IQuorEditObject*>(element) : nullptr;
    }

    Bo_ns::IQuorEditObject* GetItemAt(quint32 index) override { return GetItem(index); }

    quint32 IndexOfItem(Bo_ns::IQuorEditObject* item) override
    {
        // The position among this mixer's elements, not in the source. An item that is not among
        // them gives 0, the same answer as for the first one, so callers need to know that it is
        // in the list.
        quint32 n = 0;
        quint32 found = 0;
        Walk([&](Bo_ns::IBlockObject* element, quint32) {
            if (dynamic_cast<Bo_ns::IQuorEditObject*>(element) == item) {
                found = n;
                return true;
            }
            ++n;
            return false;
        });
        return found;
    }

    void AddItemsToList(Bo_ns::TObjectsList* list) override
    {
        if (!list)
            return;
        Walk([&](Bo_ns::IBlockObject* element, quint32) {
            list->Add(Bo_ns::TListObject(dynamic_cast<Bo_ns::IQuorEditObject*>(element), qint32(element->GetID()),
                                         QString(), 0));
            return false;
        });
    }

    quint32 SourceIndexOf(quint32 index) override
    {
        // With the keys 1, 2, 1, 2 and mixer 2, index 1 passes source element 1 as item 0 and
        // stops at element 3, which is returned. An index past the last item gives 0.
        quint32 n = 0;
        quint32 source = 0;
        Walk([&](Bo_ns::IBlockObject*, quint32 at) {
            if (n++ == index) {
                source = at;
                return true;
            }
            return false;
        });
        return source;
    }

    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    IKRRedirector* AsRedirector() override { return this; }

    // IQuorEditObject: the adapter's name; the rest goes to the adapter.
    QString GetName() const override { return m_editObject.GetName(); }
    QString GetDisplayName() const override { return GetName(); }
    bool SetName(const QString& name) override { return m_editObject.SetName(name); }
    int AssignEditObject(Bo_ns::IQuorEditObject* other) override { return m_editObject.AssignEditObject(other); }
    void ReleaseEditObject(Bo_ns::IQuorEditObject* other) override { m_editObject.ReleaseEditObject(other); }
    void* GetEditData() const override { return m_editObject.GetEditData(); }
    // Identity is decided here and not by the adapter: both sides are compared as IQuorEditObject
    // addresses, because the other bases of this object may lie at different addresses.
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override
    {
        return other == static_cast<const Bo_ns::IQuorEditObject*>(this);
    }
    quint32 GetEditObjectFlags() const override { return m_editObject.GetEditObjectFlags(); }
    void* GetEditObjectOwner() const override { return m_editObject.GetEditObjectOwner(); }
    Bo_ns::IQuorEditObject* GetEditObjectParent() const override { return m_editObject.GetEditObjectParent(); }
    Bo_ns::IQuorClass* GetEditObjectClass() const override { return m_editObject.GetEditObjectClass(); }
    quint32 GetEditObjectTag() const override { return m_editObject.GetEditObjectTag(); }
    void BeginEditObject() override { m_editObject.BeginEditObject(); }
    void EndEditObject() override { m_editObject.EndEditObject(); }

    // IVirtualMixerVirtualChild: the key is the parent's ID and cannot be set.
    quint8 GetMixerKey() override
    {
        Bo_ns::IBlockObject* parent = this->GetParent();
        // The ID is cut to eight bits: 3 gives key 3, while 258 would give 2. Without a parent the
        // key is 255, and the walk then passes the elements that report 255 themselves.
        return parent ? quint8(parent->GetID()) : 255;
    }
    bool SetMixerKey(quint8) override { return false; }
    IVirtualMixer* GetVirtualMixer() override
    {
        // The search begins with the object itself and goes up, so the nearest mixer wins.
        for (Bo_ns::IBlockObject* p = this; p; p = p->GetParent())
            if (auto* mixer = dynamic_cast<IVirtualMixer*>(p))
                return mixer;
        return nullptr;
    }

private:
    // This and SourceOf are static because they run while the arguments of the delegated
    // constructor are formed, before the object has any members. A null info or a short parameter
    // list gives 0 or null.
    static quint32 IDOf(Bo_ns::TQuorClassInfo*& info)
    {
        return info && info->GetParamCount() > 0 ? (unsigned int)(info->GetParams().Get(0)) : 0;
    }
    static T* SourceOf(Bo_ns::TQuorClassInfo*& info)
    {
        // The pointer must have been stored as a T*: the cast from an untyped pointer neither
        // checks nor adjusts it.
        return info && info->GetParamCount() > 1 ? static_cast<T*>(info->GetParams().Get(1).GetPointer()) : nullptr;
    }

    Bo_ns::TBOBaseVector* Vector() { return dynamic_cast<Bo_ns::TBOBaseVector*>(GetSource()); }

    // Calls the visitor with each passing element and its source index until it answers true.
    template <class F> void Walk(F visit)
    {
        Bo_ns::TBOBaseVector* v = Vector();
        if (!v)
            return;
        const quint8 key = GetMixerKey();
        // Key and size are read once, before the first visit, so a visitor must not add or remove
        // elements of the source.
        const quint32 size = v->Size();
        for (quint32 i = 0; i < size; ++i) {
            Bo_ns::IBlockObject* element = v->GetByIndex(i);
            // Empty places and elements without a mixer key are passed over; they belong to no
            // redirector and take up no item index.
            auto* child = element ? dynamic_cast<IVirtualMixerVirtualChild*>(element) : nullptr;
            if (child && child->GetMixerKey() == key && visit(element, i))
                return;
        }
    }

    // Null when the index lies past the last item of this mixer.
    Bo_ns::IBlockObject* Element(quint32 index)
    {
        Bo_ns::IBlockObject* found = nullptr;
        quint32 n = 0;
        Walk([&](Bo_ns::IBlockObject* element, quint32) {
            if (n++ == index) {
                found = element;
                return true;
            }
            return false;
        });
        return found;
    }

    QString NameOf(quint32 index)
    {
        Bo_ns::IQuorEditObject* item = GetItem(index);
        // An index without an item yields an empty name, which sorts before all others in
        // ascending order.
        return item ? item->GetName() : QString();
    }

    // Receives a pointer to the redirector that holds it, so both exist for the same time.
    TQuorEditObjectIKRRD m_editObject;
};
} // namespace Krd_ns

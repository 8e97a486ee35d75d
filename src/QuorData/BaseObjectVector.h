#pragma once
// The object vector whose elements are made by class ID through the class
// registry; the editors see its elements as edit objects and sort them by name.

#include "BOVector.h"
#include "CachedCast.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorEditObject.h"

#include <algorithm>

namespace Bo_ns {

template <class T> class TBaseObjectVector : public TBOVector<T, 0, 0>
{
    using Base = TBOVector<T, 0, 0>;

public:
    TBaseObjectVector(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                      const char16_t* elemName, quint32 options)
        : Base(parent, id, elemName, options), m_elementClassID(elementClassID)
    {
    }
    // Made from a parameter list (the project object vector): parameter 0 the
    // element class ID, 1 the sibling ID, 2 the element name, 3 the options;
    // the vector's own class info is the container's.
    TBaseObjectVector(IBlockObject* parent, const TQuorClassInfo& info)
        : TBaseObjectVector(static_cast<const TQuorClassID*>(info.GetParams()[0].GetPointer()), parent,
                            quint32(info.GetParams()[1]), nullptr, quint8(info.GetParams()[3]))
    {
        this->SetOwnElemName(info.GetParams()[2].AsText());
    }
    TBaseObjectVector(const TBaseObjectVector& other) = default;

    IBlockObject* NewElement() override
    {
        TQuorClassInfo* info = nullptr;
        IQuorClass* created = GetQuorClassBroker()->CreateObject(m_elementClassID, this, info, 0);
        auto* element = CachedCast<IBlockObject>(created);
        if (!element) {
            delete created;
            return nullptr;
        }
        element->SetParent(this);
        return element;
    }

    const TQuorClassID* GetClassID() override { return m_elementClassID; }

    bool AddToList(TObjectsList* list, quint32 index) override
    {
        if (!list || index >= this->Size())
            return false;
        IBlockObject* e = this->m_elements[index];
        TListObject entry(dynamic_cast<IQuorEditObject*>(e), qint32(e ? e->GetID() : 0),
                          e ? e->GetUniqueName() : QString());
        list->Add(entry);
        return true;
    }

    void Sort(int kind) override
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBaseObjectVector<T>::Sort");
        if (this->m_updateDepth > 0)
            return;
        if (kind == 2 || kind == 3) {
            // Elements that are no edit objects compare as neither less nor greater.
            auto name = [](IBlockObject* e, QString& out) {
                auto* edit = dynamic_cast<IQuorEditObject*>(e);
                if (edit)
                    out = edit->GetName();
                return edit != nullptr;
            };
            std::stable_sort(this->m_elements.begin(), this->m_elements.end(),
                             [&](IBlockObject* a, IBlockObject* b) {
                                 QString na, nb;
                                 if (!name(a, na) || !name(b, nb))
                                     return false;
                                 const int c = QString::compare(na, nb, Qt::CaseSensitive);
                                 return kind == 2 ? c < 0 : c > 0;
                             });
            return;
        }
        TBOBaseVector::Sort(kind);
    }

private:
    const TQuorClassID* m_elementClassID;
};

} // namespace Bo_ns

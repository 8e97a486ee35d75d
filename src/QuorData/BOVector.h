#pragma once
// The typed object vector: typed access by index and, through the ID index,
// by ID; new elements of a class element type are made here.

#include "BOSortedBaseVector.h"
#include "CachedCast.h"
#include "QuorDataTrace.h"

#include <type_traits>

namespace Bo_ns {

void ReportTemplateVectorClassID();
template <class T> class TBVVector;

template <class T, int ID_T, int Sorted> class TBOVector : public TBOSortedBaseVector<Sorted>
{
    using Base = TBOSortedBaseVector<Sorted>;

public:
    TBOVector(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
        : Base(parent, id, elemName, options)
    {
    }
    TBOVector(const TBOVector& other) = default;

    // A new T with the vector as parent for a class element type; null for an interface.
    IBlockObject* NewElement() override
    {
        // Byte vectors are made under the element name they are read by.
        if constexpr (std::is_same_v<T, TBVVector<unsigned char>>)
            return new T(static_cast<IBlockObject*>(this), 0, u"BVVector", 0);
        else if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, IBlockObject*>)
            return nullptr;
        else
            return new T(static_cast<IBlockObject*>(this));
    }

    virtual const TQuorClassID* GetClassID() override
    {
        ReportTemplateVectorClassID();
        return nullptr;
    }

    T* operator[](quint32 index)
    {
        Quorutil_ns::TBAutoLock guard(this, false, "TBOVector<T,ID_T,Sorted>::operator[]");
        if (index >= this->m_elements.size()) {
            this->LogIndexOutOfRange();
            return nullptr;
        }
        return Bo_ns::CachedCast<T>(this->m_elements[index]);
    }
    const T* operator[](quint32 index) const { return const_cast<TBOVector*>(this)->operator[](index); }

    // Through the ID index; searches only when the index cannot be complete.
    // Not an override of the vector's linear GetByID (hence const): callers of
    // the typed vector get the typed look-up on purpose.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    T* GetByID(quint32 id) const
    {
        auto* self = const_cast<TBOVector*>(this);
        self->LockRead("TBOVector<T,ID_T,Sorted>::GetByID");
        struct Unlock
        {
            TBOVector* v;
            ~Unlock() { v->UnlockRead(); }
        } unlock{self};
        if (id != 0) {
            if (IBlockObject* const* indexed = this->m_idIndex.find(id)) {
                if (T* typed = Bo_ns::CachedCast<T>(*indexed))
                    return typed;
            }
            if (this->m_idIndex.size() == this->m_elements.size())
                return nullptr;
        }
        return Bo_ns::CachedCast<T>(self->TBOBaseVector::GetByID(id));
    }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
};

} // namespace Bo_ns

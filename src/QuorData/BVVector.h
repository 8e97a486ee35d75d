#pragma once
// The ordinary value vector.

#include "BVBaseVector.h"
#include "BVarString2.h"
#include "HexNum.h"
#include "IBString.h"

#include <optional>

namespace Bo_ns {

template <> struct TBVElementTypeName<THexNum<unsigned short>>
{
    static QString Get() { return QStringLiteral("Bo_ns::THexNum<unsigned short>"); }
};
template <> struct TBVElementTypeName<THexNum<unsigned int>>
{
    static QString Get() { return QStringLiteral("Bo_ns::THexNum<unsigned int>"); }
};
template <> struct TBVElementTypeName<TBVarString2>
{
    static QString Get() { return QStringLiteral("Bo_ns::TBVarString2"); }
};
template <class I, int N> struct TBVElementTypeName<TIBString<I, N>>
{
    static QString Get()
    {
        return QStringLiteral("Bo_ns::TIBString<%1,%2>")
            .arg(sizeof(I) == 2 ? QStringLiteral("unsigned short") : QStringLiteral("unsigned int"))
            .arg(N);
    }
};

template <class T> class TBVVector : public TBVBaseVector<T>
{
    using Base = TBVBaseVector<T>;

public:
    TBVVector(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
        : Base(parent, id, elemName, options)
    {
    }
    // Made from a parameter list: parameter 0 the sibling ID, 1 the options,
    // 2 the element name (kept as the vector's own copy).
    TBVVector(IBlockObject* parent, const TQuorClassInfo& info)
        : Base(parent, quint32(info.GetParams()[0]), nullptr, quint8(info.GetParams()[1]))
    {
        this->SetOwnElemName(info.GetParams()[2].AsText());
    }
    TBVVector(const TBVVector& other) : Base(other) {}

    qint16 DoIOObject(TBlockFilter* filter) override
    {
        std::optional<T> temporary;
        return this->StreamElements(filter, [&]() -> T& {
            temporary.emplace(bv_detail::MakeDefault<T>());
            return *temporary;
        });
    }

    T NewValue() override { return bv_detail::MakeDefault<T>(); }

    using Base::Resize;
    void Resize(quint32 count) { Base::Resize(count, NewValue()); }

    // The block object's copy through a 32-bit binary stream.
    void CopyFrom(IBlockObject* source, const TBlockFilterVersion* version) override
    {
        TBlockObject::CopyFrom(source, version);
    }

    // Own write lock, then the source's read lock; a copy onto itself changes nothing.
    void CopyFrom(const TBVVector<T>* source)
    {
        if (!source || source == this)
            return;
        Quorutil_ns::TBAutoLock guard(this, true, "TBVVector<T>::CopyFrom");
        Quorutil_ns::TBAutoLock guardSource(const_cast<TBVVector<T>*>(source), false,
                                            "TBVVector<T>::CopyFrom");
        typename Base::TElements copy(source->m_elements);
        this->m_elements.swap(copy);
    }
};

} // namespace Bo_ns

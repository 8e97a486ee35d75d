#pragma once
// An object vector that keeps its ID index current when an element's sibling
// ID changes, brackets bulk changes with an update depth, and is read and
// written as one block holding one named sub-block per element.

#include "BOBaseVector.h"
#include "BlockFilter.h"

namespace Bo_ns {

template <int Sorted> class TBOSortedBaseVector : public TBOBaseVector
{
public:
    TBOSortedBaseVector(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
        : TBOBaseVector(parent, id, elemName, options)
    {
    }
    TBOSortedBaseVector(const TBOSortedBaseVector& other) = default;

    void OnChildIDChanged(IBlockObject* child, quint32 oldID) override
    {
        if (!child)
            return;
        IndexDrop(oldID, child);
        if (child->IsDetached())
            return;
        if (child->GetID() == 0)
            return;
        m_idIndex[child->GetID()] = child;
        if (Sorted)
            Sort(1);
    }

    void RecalcIDs(quint32 first) override
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBOSortedBaseVector<Sorted>::RecalcIDs");
        BeginUpdate();
        try {
            TBOBaseVector::RecalcIDs(first);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    }

    void BeginUpdate() { ++m_updateDepth; }
    void EndUpdate() { --m_updateDepth; }
    qint32 GetUpdateDepth() const { return m_updateDepth; }

    // Every mode but writing reads: a pass over a vector answers the end of
    // the list at once.
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        const bool writing = filter->GetMode() == bfmWrite;
        Quorutil_ns::TBAutoLock guard(this, filter->GetMode() != bfmRead,
                                      "TBOSortedBaseVector<Sorted>::DoIOObject");
        filter->BeginList();
        if (writing) {
            for (IBlockObject* element : TElements(m_elements))
                filter->DoIONamedBO(m_containerElemName, element, 0);
            return filter->GetIOState();
        }
        ClearWithoutNotify();
        BeginUpdate();
        qint16 status = iosOk;
        while (status < iosEndOfBlock) {
            IBlockObject* element = NewElement();
            if (!element)
                break;
            InsertElem(BO_END_POS, element, false);
            status = filter->DoIONamedBO(m_containerElemName, element, 0);
            if (status >= iosEndOfList) {
                Remove(element);
                DestroyBlockObject(element);
            }
        }
        EndUpdate();
        return status;
    }

protected:
    qint32 m_updateDepth = 0;
};

} // namespace Bo_ns

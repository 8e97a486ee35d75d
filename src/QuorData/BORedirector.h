#pragma once
// A block object that stands in the tree for another object's interface of
// type T (a key carrier, an audio object, a console network): the project's
// redirectors derive from it and add the forwarding. It is no registered
// class (null class ID) and does not own its target. Main thread only.
#include "BlockFilter.h"
#include "BlockObject.h"
#include "QuorClass.h"

namespace Bo_ns {

template <class T> class TBORedirector : public IQuorClass, public TBlockObject
{
public:
    // Enters the parent's children; the target is left alone when the redirector goes.
    TBORedirector(IBlockObject* parent, quint32 id, T* target)
        : IQuorClass(&EmptyClassID), TBlockObject(parent, id, false, 0), m_target(target)
    {
    }
    ~TBORedirector() override = default;

    TBORedirector(const TBORedirector&) = delete;
    TBORedirector& operator=(const TBORedirector&) = delete;

    T* GetTarget() const { return m_target; }

    // A redirector has no content of its own.
    qint16 DoIOObject(TBlockFilter* filter) override { return filter->GetIOState(); }

protected:
    T* m_target;
};

} // namespace Bo_ns

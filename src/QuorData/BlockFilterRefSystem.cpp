#include "BlockFilterRefSystem.h"

#include "BlockMsg.h"
#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IUIDAuto.h"
#include "TBAutoLock.h"
#include "TQuorExceptionStruct.h"
#include "TQuorSyncObject.h"

namespace Bo_ns {

TBlockFilterRefSystem::TBlockFilterRefSystem(quint16 flags, quint8 enable)
    : TBlockFilterBase(static_cast<QIODevice*>(nullptr), flags, nullptr), m_enable(enable)
{
    m_mode = bfmWrite;
    m_filterKind = bfkRefSystem;
}

qint16 TBlockFilterRefSystem::Write(TBFName, IBlockObject* object)
{
    if (object) {
        Quorutil_ns::TBAutoLock lock(dynamic_cast<Quorutil_ns::TQuorSyncObject*>(object), m_mode != bfmWrite,
                                     "QuorData/BlockFilterRefSystem");
        QuorGuardedCall("QuorData/BlockFilterRefSystem", "TBlockFilterRefSystem::Write", __LINE__,
                        "BO->DoIOObject(this)", [&] { return object->DoIOObject(this); });
    }
    return m_ioState;
}

void TBlockFilterRefSystem::EnableRefs(IBlockObject* object)
{
    if (!m_enable || !object)
        return;
    if (auto* providing = dynamic_cast<IItemIDProviding*>(object)) {
        if (IItemIDProvider* provider = providing->GetItemIDProvider())
            provider->Activate();
    }
    if (auto* reference = dynamic_cast<IUIDAuto*>(object))
        reference->Update();
}

qint16 TBlockFilterRefSystem::DoIONamedBO(TBFName, IBlockObject*& object, quint32)
{
    if (object) {
        IBlockObject* child = object;
        EnableRefs(child);
        QuorGuardedCall("QuorData/BlockFilterRefSystem", "TBlockFilterRefSystem::DoIONamedBO", __LINE__,
                        "BO->DoIOObject(this)", [&] { return child->DoIOObject(this); });
    }
    return m_ioState;
}

void TBlockFilterRefSystem::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool)
{
    sub = this;
}

qint32 TBlockFilterRefSystem::EndSubBlock(TBlockFilter*& sub, quint32)
{
    if (sub && sub != this) {
        if (TBlockMsgs* theirs = sub->GetMessages(); theirs && theirs != GetMessages())
            GetMessages()->Append(theirs);
        if (sub->GetIOState() > 98)
            SetIOState(sub->GetIOState());
    }
    sub = this;
    return -1;
}

} // namespace Bo_ns

/*
 * Walks a tree in write mode without a stream and asks each value it meets that supports
 * validation whether it is valid. Unlike a repairing walk it changes no value: a failure is
 * reported only through SetIOState, and Write returns the resulting state. Nested objects and
 * sub-blocks go through the same filter, so a failure deep in the tree shows in the state of the
 * root call.
 */
#include "BlockFilterDataValidator.h"
#include "CachedCast.h"

#include "BlockObject.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "IValidateData.h"
#include "QuorResultInfo.h"

namespace Bo_ns {

TBlockFilterDataValidator::TBlockFilterDataValidator(quint32 mode)
    : TBlockFilterBase(static_cast<QIODevice*>(nullptr), 0x10, nullptr),
      m_results(std::make_unique<TQuorResultInfos>(nullptr, 0, ElemNameVector, 0))
{
    m_mode = mode;
    m_filterKind = bfkPass;
}

TBlockFilterDataValidator::~TBlockFilterDataValidator() = default;

IQuorResultInfos* TBlockFilterDataValidator::GetResults() const
{
    return m_results.get();
}

qint16 TBlockFilterDataValidator::Write(TBFName, IBlockObject* object)
{
    WalkLockedTree(object, "QuorData/BlockFilterDataValidator", "TBlockFilterDataValidator::Write", __LINE__);
    return m_ioState;
}

void TBlockFilterDataValidator::Check(IValidateData* value)
{
    // A null value, meaning one that cannot validate itself, is passed over and does not count as
    // invalid.
    if (value && value->Validate() != IValidateData::vdValid)
        SetIOState(iosValidationFailed);
}

qint16 TBlockFilterDataValidator::DoIOValue(TBFName, IBlockValue* value, const void*)
{
    if (m_mode == bfmWrite)
        Check(CachedCast<IValidateData>(value));
    return m_ioState;
}

// Replaces the base loop, which breaks off at the first property returning a state other than 0;
// here the returned states are ignored. A null owner leaves the state unchanged.
qint16 TBlockFilterDataValidator::DoIOProperties(IQuorPropertyManager* owner)
{
    // Every property is checked; an invalid one does not stop the walk.
    if (owner) {
        for (int i = 0; i < owner->GetPropertyCount(); ++i)
            DoIOProperty(owner->GetPropertyAt(i));
    }
    return m_ioState;
}

qint16 TBlockFilterDataValidator::DoIOProperty(IQuorProperty* property)
{
    if (m_mode != bfmWrite)
        return m_ioState;
    if (auto* value = CachedCast<IValidateData>(WalkPropertyObject(property)))
        Check(value);
    return m_ioState;
}

qint16 TBlockFilterDataValidator::DoIONamedBO(TBFName, IBlockObject*& object, quint32)
{
    if (m_mode == bfmWrite && object) {
        // A copy of the pointer is walked, so the caller's reference cannot be replaced.
        IBlockObject* child = object;
        GuardedWalk(child, "QuorData/BlockFilterDataValidator", "TBlockFilterDataValidator::DoIONamedBO",
                    __LINE__);
    }
    return m_ioState;
}

void TBlockFilterDataValidator::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32,
                                              bool)
{
    // Handing out this same filter keeps the state shared between a block and its parents.
    sub = this;
}

qint32 TBlockFilterDataValidator::EndSubBlock(TBlockFilter*& sub, quint32)
{
    return EndPassSubBlock(sub);
}

} // namespace Bo_ns

/*
 * Walks a tree of objects as if writing it, but without a stream: values that can validate
 * themselves are checked, and invalid ones are asked to fix themselves. Write starts at the root,
 * and the DoIO methods handle the values, properties and nested objects met on the way. Repairs
 * are collected in a list that the filter owns. In modes other than write the DoIO methods check
 * nothing.
 */
#include "BlockFilterDataFix.h"

#include "BlockObject.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "IValidateData.h"
#include "QuorResultInfo.h"

namespace Bo_ns {

TBlockFilterDataFix::TBlockFilterDataFix(quint32 mode)
    : TBlockFilterBase(static_cast<QIODevice*>(nullptr), 0x10, nullptr),
      m_results(std::make_unique<TQuorResultInfos>(nullptr, 0, ElemNameVector, 0))
{
    m_mode = mode;
    m_filterKind = bfkPass;
}

TBlockFilterDataFix::~TBlockFilterDataFix() = default;

IQuorResultInfos* TBlockFilterDataFix::GetResults() const
{
    return m_results.get();
}

qint16 TBlockFilterDataFix::Write(TBFName, IBlockObject* object)
{
    WalkLockedTree(object, "QuorData/BlockFilterDataFix", "TBlockFilterDataFix::Write", __LINE__);
    return m_ioState;
}

void TBlockFilterDataFix::Check(IValidateData* value, const QString& name)
{
    if (!value)
        return;
    const int code = value->Validate();
    if (code == IValidateData::vdValid)
        return;
    TQuorResultInfo finding(nullptr);
    // Only a return of 1 counts as a repair; after any other result the value gets no entry in the
    // list.
    if (value->Fix(&finding, code) != 1)
        return;
    if (IQuorResultInfo* record = AddResultInfo(m_results.get(), value)) {
        record->SetMessage(finding.GetSeverity(), finding.GetMessage(nullptr));
        record->SetPropertyName(name);
    }
}

qint16 TBlockFilterDataFix::DoIOValue(TBFName name, IBlockValue* value, const void*)
{
    if (m_mode == bfmWrite)
        Check(dynamic_cast<IValidateData*>(value), name ? QString::fromUtf16(name) : QString());
    return m_ioState;
}

qint16 TBlockFilterDataFix::DoIOProperty(IQuorProperty* property)
{
    if (m_mode != bfmWrite)
        return m_ioState;
    if (auto* value = dynamic_cast<IValidateData*>(WalkPropertyObject(property)))
        Check(value, property->GetName());
    return m_ioState;
}

qint16 TBlockFilterDataFix::DoIONamedBO(TBFName, IBlockObject*& object, quint32)
{
    if (m_mode == bfmWrite && object) {
        // The walk gets a copy of the pointer, so the caller's reference stays as it is.
        IBlockObject* child = object;
        GuardedWalk(child, "QuorData/BlockFilterDataFix", "TBlockFilterDataFix::DoIONamedBO", __LINE__);
    }
    return m_ioState;
}

void TBlockFilterDataFix::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool)
{
    // No block is stored, so the whole tree is walked by one filter with one mode and one result
    // list.
    sub = this;
}

qint32 TBlockFilterDataFix::EndSubBlock(TBlockFilter*& sub, quint32)
{
    return EndPassSubBlock(sub);
}

} // namespace Bo_ns

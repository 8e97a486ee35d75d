#include "BlockFilterDataValidator.h"

#include "BlockMsg.h"
#include "BlockObject.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "IValidateData.h"
#include "PropertyObject.h"
#include "QuorResultInfo.h"
#include "TBAutoLock.h"
#include "TQuorExceptionStruct.h"
#include "TQuorSyncObject.h"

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
    if (object) {
        Quorutil_ns::TBAutoLock lock(dynamic_cast<Quorutil_ns::TQuorSyncObject*>(object), m_mode != bfmWrite,
                                     "QuorData/BlockFilterDataValidator");
        QuorGuardedCall("QuorData/BlockFilterDataValidator", "TBlockFilterDataValidator::Write", __LINE__,
                        "BO->DoIOObject(this)", [&] { return object->DoIOObject(this); });
    }
    return m_ioState;
}

void TBlockFilterDataValidator::Check(IValidateData* value, const QString&)
{
    if (value && value->Validate() != IValidateData::vdValid)
        SetIOState(iosValidationFailed);
}

qint16 TBlockFilterDataValidator::DoIOValue(TBFName name, IBlockValue* value, const void*)
{
    if (m_mode == bfmWrite)
        Check(dynamic_cast<IValidateData*>(value), name ? QString::fromUtf16(name) : QString());
    return m_ioState;
}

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
    IQuorClass* object = GetPropertyObject(property);
    if (auto* block = dynamic_cast<IBlockObject*>(object)) {
        const QString name = property->GetName();
        IBlockObject* target = block;
        DoIONamedBO(reinterpret_cast<const char16_t*>(name.utf16()), target, 0);
    } else if (auto* value = dynamic_cast<IValidateData*>(object)) {
        Check(value, property->GetName());
    }
    return m_ioState;
}

qint16 TBlockFilterDataValidator::DoIONamedBO(TBFName, IBlockObject*& object, quint32)
{
    if (m_mode == bfmWrite && object) {
        IBlockObject* child = object;
        QuorGuardedCall("QuorData/BlockFilterDataValidator", "TBlockFilterDataValidator::DoIONamedBO",
                        __LINE__, "BO->DoIOObject(this)", [&] { return child->DoIOObject(this); });
    }
    return m_ioState;
}

void TBlockFilterDataValidator::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32,
                                              bool)
{
    sub = this;
}

qint32 TBlockFilterDataValidator::EndSubBlock(TBlockFilter*& sub, quint32)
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

#include "BlockFilterAutoLabel.h"

#include "BVarString2.h"
#include "BlockMsg.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "PropertyObject.h"
#include "QuorEditObject.h"
#include "TBAutoLock.h"
#include "TQuorSyncObject.h"

namespace Bo_ns {

TBlockFilterAutoLabel::TBlockFilterAutoLabel(quint32 mode)
    : TBlockFilterBase(static_cast<QIODevice*>(nullptr), 0x10, nullptr)
{
    m_mode = mode;
    m_filterKind = bfkPass;
}

qint16 TBlockFilterAutoLabel::Write(TBFName, IBlockObject* object)
{
    if (object) {
        Quorutil_ns::TBAutoLock lock(dynamic_cast<Quorutil_ns::TQuorSyncObject*>(object), m_mode != bfmWrite,
                                     "QuorData/BlockFilterAutoLabel");
        object->DoIOObject(this);
    }
    return m_ioState;
}

void TBlockFilterAutoLabel::Relabel(IBlockValue* value)
{
    auto* text = dynamic_cast<TBVarString2*>(value);
    if (!text)
        return;
    auto* owner = dynamic_cast<IQuorEditObject*>(text->GetOwner());
    if (!owner || !(owner->GetEditObjectFlags() & 0x01))
        return;
    owner->SetName(owner->GetName());
}

qint16 TBlockFilterAutoLabel::DoIOValue(TBFName, IBlockValue* value, const void*)
{
    if (m_mode == bfmWrite)
        Relabel(value);
    return m_ioState;
}

qint16 TBlockFilterAutoLabel::DoIOProperty(IQuorProperty* property)
{
    if (m_mode != bfmWrite)
        return m_ioState;
    IQuorClass* object = GetPropertyObject(property);
    if (auto* block = dynamic_cast<IBlockObject*>(object)) {
        const QString name = property->GetName();
        IBlockObject* target = block;
        DoIONamedBO(reinterpret_cast<const char16_t*>(name.utf16()), target, 0);
    } else if (auto* value = dynamic_cast<IBlockValue*>(object)) {
        Relabel(value);
    }
    return m_ioState;
}

qint16 TBlockFilterAutoLabel::DoIONamedBO(TBFName, IBlockObject*& object, quint32)
{
    if (m_mode == bfmWrite && object)
        object->DoIOObject(this);
    return m_ioState;
}

void TBlockFilterAutoLabel::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool)
{
    sub = this;
}

qint32 TBlockFilterAutoLabel::EndSubBlock(TBlockFilter*& sub, quint32)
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

/*
 * Visits an object tree through the write interface without a stream. Write locks the root and
 * starts its DoIOObject; the values, properties and named blocks that come back as calls are then
 * relabelled or descended into. This happens only in bfmWrite mode: in another mode those calls
 * just return the state.
 */
#include "BlockFilterAutoLabel.h"

#include "BVarString2.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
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
    // Not an empty round trip: GetName may answer a computed name, and SetName stores it.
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
    if (auto* value = dynamic_cast<IBlockValue*>(WalkPropertyObject(property)))
        Relabel(value);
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
    // The same filter serves the nested block, so EndPassSubBlock finds sub equal to this and has
    // nothing to merge.
    sub = this;
}

qint32 TBlockFilterAutoLabel::EndSubBlock(TBlockFilter*& sub, quint32)
{
    return EndPassSubBlock(sub);
}

} // namespace Bo_ns

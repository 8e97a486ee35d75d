#include "InitFilter.h"

#include "BOBaseVector.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "TBAutoLock.h"
#include "TQuorSyncObject.h"

namespace Bo_ns {

TInitFilter::TInitFilter(quint32 mode) : TBlockFilterBase(static_cast<QIODevice*>(nullptr), 0x10, nullptr)
{
    m_mode = mode;
    m_filterKind = bfkInit;
}

qint16 TInitFilter::Read(TBFName, IBlockObject* object)
{
    return DoIOBlock(object);
}

qint16 TInitFilter::DoIOBlock(IBlockObject* object)
{
    if (!object)
        return m_ioState;
    Quorutil_ns::TBAutoLock lock(dynamic_cast<Quorutil_ns::TQuorSyncObject*>(object), true,
                                 "QuorData/InitFilter");
    AddCount(1);
    object->DoIOObject(this);
    return m_ioState;
}

template <class T> qint16 TInitFilter::Zero(T& value)
{
    if (m_mode == ifmInitValues)
        value = T(0);
    return m_ioState;
}

qint16 TInitFilter::DoIOValue(TBFName, IBlockValue* value, const void*)
{
    if (m_mode == ifmInitValues && value)
        value->InitValue();
    return m_ioState;
}

qint16 TInitFilter::DoIOUInt8(TBFName, quint8& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOUInt16(TBFName, quint16& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOUInt32(TBFName, quint32& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOInt8(TBFName, qint8& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOWChar(TBFName, char16_t& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOInt16(TBFName, qint16& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOInt32(TBFName, qint32& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIOInt64(TBFName, qint64& value)
{
    return Zero(value);
}
qint16 TInitFilter::DoIODouble(TBFName, double& value)
{
    return Zero(value);
}

qint16 TInitFilter::DoIOBool(TBFName, bool& value)
{
    if (m_mode == ifmInitValues)
        value = false;
    return m_ioState;
}

qint16 TInitFilter::DoIOStream(TBFName, QIODevice*)
{
    return m_ioState;
}

qint16 TInitFilter::DoIONamedBO(TBFName, IBlockObject*& object, quint32 id)
{
    if (m_mode == ifmInitValues) {
        // Only the caller's pointer is forgotten: the child is neither visited nor deleted.
        if (id != 0)
            object = nullptr;
    } else if (m_mode == ifmBeforeDelete && object) {
        TBOBaseVector::ReleaseElement(object);
    }
    return m_ioState;
}

void TInitFilter::BeginList()
{
    m_ioState = iosEndOfList;
}

void TInitFilter::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32& id, quint32& options, bool, qint32,
                                bool)
{
    sub = this;
    if (m_mode == ifmInitValues) {
        id = 0;
        options = 0;
    }
}

qint32 TInitFilter::EndSubBlock(TBlockFilter*& sub, quint32)
{
    sub = this;
    return -1;
}

} // namespace Bo_ns

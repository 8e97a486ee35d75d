/*
 * Measures an object tree by posing as a writing filter: Write starts the walk, the objects hand
 * their fields to the DoIO methods, and these raise counters instead of producing bytes. Child
 * objects come in through DoIONamedBO, which enters them in turn, so one filter serves the whole
 * recursion. The counters live in m_result, except the object count, which the base class keeps
 * and GetResult merges in. Outside the write mode the DoIO methods leave the counters alone. Write
 * resets everything first, so a result has to be fetched before the next walk.
 */
#include "AnalyseFilter.h"

#include "BBaseContainer.h"
#include "BBaseStringIntf.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "TBAutoLock.h"
#include "TQuorSyncObject.h"

#include <QIODevice>

#include <chrono>

namespace Bo_ns {

namespace {

// The steady clock never runs backwards, so a change of the system time cannot disturb the elapsed
// difference.
quint64 NowUs()
{
    using namespace std::chrono;
    return quint64(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsTextKind(int kind)
{
    return kind >= 3 && kind <= 6;
}

constexpr const char* LockSite = "QuorData/AnalyseFilter";

} // namespace

TAnalyseFilter::TAnalyseFilter(quint32 mode)
    : TBlockFilterBase(static_cast<QIODevice*>(nullptr), quint16(0x10 | bffAnalysis), nullptr)
{
    m_mode = mode;
    m_filterKind = bfkAnalyse;
    Reset();
}

void TAnalyseFilter::Reset()
{
    ResetCount();
    m_result = TResultAnaFilter();
}

void TAnalyseFilter::GetResult(TResultAnaFilter& result) const
{
    result = m_result;
    result.ObjectCount = GetCount();
}

quint32 TAnalyseFilter::GetTotalObjects(const TResultAnaFilter& result)
{
    // Empty references and skipped containers stay out of the sum: 10 objects, 3 filled and 2
    // empty containers give 15.
    return result.ObjectCount + result.FilledContainerCount + result.EmptyContainerCount;
}

qint16 TAnalyseFilter::Write(TBFName, IBlockObject* object)
{
    // Taken before the lock, so time spent waiting for it is part of the elapsed microseconds.
    m_startTime = NowUs();
    Reset();
    if (object) {
        // A writing walk only reads the objects and takes the lock shared; another mode asks for
        // it exclusively.
        Quorutil_ns::TBAutoLock lock(dynamic_cast<Quorutil_ns::TQuorSyncObject*>(object), m_mode != bfmWrite,
                                     LockSite);
        object->DoIOObject(this);
    }
    m_result.ElapsedTime = NowUs() - m_startTime;
    return m_ioState;
}

qint16 TAnalyseFilter::Count(quint32& counter)
{
    if (m_mode == bfmWrite)
        ++counter;
    return m_ioState;
}

qint16 TAnalyseFilter::DoIOValue(TBFName, IBlockValue* value, const void*)
{
    if (m_mode != bfmWrite || !value)
        return m_ioState;
    if (IsTextKind(value->GetValueKind())) {
        ++m_result.TextValueCount;
        // A text adds its length in characters, so "Fader" adds 5.
        if (auto* text = dynamic_cast<TBBaseStringIntf*>(value))
            m_result.TextValueBytes += quint32(text->GetLength());
        else
            m_result.TextValueBytes += quint32(qMax(0, value->GetValueCount()));
    } else {
        ++m_result.OtherValueCount;
        // A negative size counts as 0; cast without the clamp, -1 would add 4294967295.
        m_result.OtherValueBytes += quint32(qMax(0, value->GetFixedSize(this, (m_flags & bffWideText) != 0)));
    }
    return m_ioState;
}

qint16 TAnalyseFilter::DoIOUInt8(TBFName, quint8&)
{
    return Count(m_result.Value8Count);
}
qint16 TAnalyseFilter::DoIOInt8(TBFName, qint8&)
{
    return Count(m_result.Value8Count);
}
qint16 TAnalyseFilter::DoIOBool(TBFName, bool&)
{
    return Count(m_result.Value8Count);
}
qint16 TAnalyseFilter::DoIOUInt16(TBFName, quint16&)
{
    return Count(m_result.Value16Count);
}
qint16 TAnalyseFilter::DoIOWChar(TBFName, char16_t&)
{
    return Count(m_result.Value16Count);
}
qint16 TAnalyseFilter::DoIOInt16(TBFName, qint16&)
{
    return Count(m_result.Value16Count);
}
qint16 TAnalyseFilter::DoIOUInt32(TBFName, quint32&)
{
    return Count(m_result.Value32Count);
}
qint16 TAnalyseFilter::DoIOInt32(TBFName, qint32&)
{
    return Count(m_result.Value32Count);
}
qint16 TAnalyseFilter::DoIOInt64(TBFName, qint64&)
{
    return Count(m_result.Value64Count);
}
qint16 TAnalyseFilter::DoIODouble(TBFName, double&)
{
    return Count(m_result.DoubleCount);
}

qint16 TAnalyseFilter::DoIOStream(TBFName, QIODevice* stream)
{
    if (m_mode == bfmWrite) {
        // The stream is asked for its size and not read; a null stream still counts as one, with
        // no bytes.
        ++m_result.StreamCount;
        if (stream)
            m_result.StreamBytes += quint32(stream->size());
    }
    return m_ioState;
}

qint16 TAnalyseFilter::DoIOProperties(IQuorPropertyManager* owner)
{
    if (m_mode == bfmWrite && owner)
        m_result.PropertyCount += quint32(qMax(0, owner->GetPropertyCount()));
    return m_ioState;
}

qint16 TAnalyseFilter::DoIOProperty(IQuorProperty*)
{
    return Count(m_result.PropertyCount);
}

qint16 TAnalyseFilter::DoIONamedBO(TBFName, IBlockObject*& object, quint32 id)
{
    if (m_mode != bfmWrite)
        return m_ioState;
    if (!object) {
        ++m_result.EmptyRefCount;
        return m_ioState;
    }
    // Held until the method returns, so the object stays locked while its children are walked.
    Quorutil_ns::TBAutoLock lock(dynamic_cast<Quorutil_ns::TQuorSyncObject*>(object), false, LockSite);
    auto* container = dynamic_cast<IBBaseContainer*>(object);
    if (!container) {
        AddCount(1);
    } else if (container->Size() > 0) {
        ++m_result.FilledContainerCount;
    } else if (id != 0) {
        // An empty container with an ID is counted as skipped and not entered; with ID 0 it is
        // counted as empty and entered like a filled one.
        ++m_result.SkippedContainerCount;
        return m_ioState;
    } else {
        ++m_result.EmptyContainerCount;
    }
    object->DoIOObject(this);
    return m_ioState;
}

void TAnalyseFilter::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool)
{
    // The block gets no filter of its own: handing back this one keeps its contents in the same
    // counters.
    Count(m_result.BlockCount);
    sub = this;
}

qint32 TAnalyseFilter::EndSubBlock(TBlockFilter*& sub, quint32)
{
    sub = this;
    return -1;
}

} // namespace Bo_ns

#pragma once
// Counts what a writing filter would meet in an object tree, without a
// stream: objects, containers, values by width, streams, properties and the
// time the walk took. Run before a save for the progress range and to
// forecast binary sizes; data classes recognise it by filter flag 0x400.
//
// Threads: the caller's; each visited object is read-locked while visited.

#include "BlockFilterBase.h"
#include "ResultAnaFilter.h"

namespace Bo_ns {

class TAnalyseFilter : public TBlockFilterBase
{
public:
    static constexpr quint16 bffAnalysis = 0x400;

    explicit TAnalyseFilter(quint32 mode);

    QString GetFilterName() const override { return QStringLiteral("TAnalyseFilter"); }
    qint16 Read(TBFName, IBlockObject*) override { return m_ioState; }
    // The walk; the name is not used.
    qint16 Write(TBFName name, IBlockObject* object) override;

    qint16 DoIOValue(TBFName name, IBlockValue* value, const void* cellKey = nullptr) override;
    qint16 DoIOUInt8(TBFName name, quint8& value) override;
    qint16 DoIOUInt16(TBFName name, quint16& value) override;
    qint16 DoIOUInt32(TBFName name, quint32& value) override;
    qint16 DoIOInt8(TBFName name, qint8& value) override;
    qint16 DoIOWChar(TBFName name, char16_t& value) override;
    qint16 DoIOInt16(TBFName name, qint16& value) override;
    qint16 DoIOInt32(TBFName name, qint32& value) override;
    qint16 DoIOInt64(TBFName name, qint64& value) override;
    qint16 DoIODouble(TBFName name, double& value) override;
    qint16 DoIOBool(TBFName name, bool& value) override;
    qint16 DoIOStream(TBFName name, QIODevice* stream) override;
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;
    qint16 DoIOProperties(IQuorPropertyManager* owner) override;
    qint16 DoIOProperty(IQuorProperty* property) override;
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;

    void Reset();
    // The counts, with ObjectCount taken from the filter's object counter.
    void GetResult(TResultAnaFilter& result) const;
    static quint32 GetTotalObjects(const TResultAnaFilter& result);

private:
    qint16 Count(quint32& counter);

    TResultAnaFilter m_result;
    quint64 m_startTime = 0;
};

} // namespace Bo_ns

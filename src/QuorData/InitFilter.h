#pragma once
// A stream-less pass over one object's own content: mode 3 sets every value
// to zero and forgets optional children held by pointer, mode 4 tells every
// child the object visits that it is about to be deleted. Block objects use it
// so that no data class needs its own code for either.
//
// Threads: the caller's; the visited object is locked for writing.

#include "BlockFilterBase.h"

namespace Bo_ns {

class TInitFilter : public TBlockFilterBase
{
public:
    enum : quint32
    {
        ifmInitValues = 3,
        ifmBeforeDelete = 4,
    };

    explicit TInitFilter(quint32 mode);

    QString GetFilterName() const override { return QStringLiteral("InitFilter"); }
    // Visits the object; the name is not used.
    qint16 Read(TBFName name, IBlockObject* object) override;
    qint16 Write(TBFName, IBlockObject*) override { return m_ioState; }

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
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;
    // A container walked by this pass would read elements for ever: its list ends at once.
    void BeginList() override;

    qint16 DoIOBlock(IBlockObject* object);

private:
    template <class T> qint16 Zero(T& value);
};

} // namespace Bo_ns

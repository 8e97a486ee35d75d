#pragma once
// Switches the object reference system on for a freshly loaded or copied
// tree: every item-ID provider below the root becomes active and every
// automatic object reference resolves its path again, parents before their
// children. The root itself is walked but not enabled.
//
// Threads: the caller's; only the root object is locked.

#include "BlockFilterBase.h"

namespace Bo_ns {

class TBlockFilterRefSystem : public TBlockFilterBase
{
public:
    TBlockFilterRefSystem(quint16 flags, quint8 enable);

    QString GetFilterName() const override { return QStringLiteral("RefSystemEnabler"); }
    qint16 Read(TBFName, IBlockObject*) override { return m_ioState; }
    qint16 Write(TBFName name, IBlockObject* object) override;

    qint16 DoIOValue(TBFName, IBlockValue*, const void* = nullptr) override { return m_ioState; }
    qint16 DoIOUInt8(TBFName, quint8&) override { return m_ioState; }
    qint16 DoIOUInt16(TBFName, quint16&) override { return m_ioState; }
    qint16 DoIOUInt32(TBFName, quint32&) override { return m_ioState; }
    qint16 DoIOInt8(TBFName, qint8&) override { return m_ioState; }
    qint16 DoIOWChar(TBFName, char16_t&) override { return m_ioState; }
    qint16 DoIOInt16(TBFName, qint16&) override { return m_ioState; }
    qint16 DoIOInt32(TBFName, qint32&) override { return m_ioState; }
    qint16 DoIOInt64(TBFName, qint64&) override { return m_ioState; }
    qint16 DoIODouble(TBFName, double&) override { return m_ioState; }
    qint16 DoIOBool(TBFName, bool&) override { return m_ioState; }
    qint16 DoIOStream(TBFName, QIODevice*) override { return m_ioState; }
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;
    qint16 DoIOProperty(IQuorProperty*) override { return m_ioState; }
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;
    void BeginCompressedBlock(TBlockFilter*&) override {}
    void EndCompressedBlock(TBlockFilter*&) override {}
    void SetCurrentObject(IBlockObject* object) override { m_currentObject = object; }

    // Activates the object's item-ID provider and resolves it when it is an automatic reference.
    virtual void EnableRefs(IBlockObject* object);

private:
    quint8 m_enable;
};

} // namespace Bo_ns

#pragma once
// Walks a whole tree and makes every editable object that asks for it store
// the name it shows, so that a generated default name becomes its stored
// label (run before a device's configuration is built).
//
// Threads: the caller's; only the root object is locked.

#include "BlockFilterBase.h"

namespace Bo_ns {

class TBlockFilterAutoLabel : public TBlockFilterBase
{
public:
    explicit TBlockFilterAutoLabel(quint32 mode);

    QString GetFilterName() const override { return QStringLiteral("FataValidationFilter"); }
    qint16 Read(TBFName, IBlockObject*) override { return m_ioState; }
    qint16 Write(TBFName name, IBlockObject* object) override;

    qint16 DoIOValue(TBFName name, IBlockValue* value, const void* cellKey = nullptr) override;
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
    qint16 DoIOProperty(IQuorProperty* property) override;
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;
    void BeginCompressedBlock(TBlockFilter*&) override {}
    void EndCompressedBlock(TBlockFilter*&) override {}
    void SetCurrentObject(IBlockObject* object) override { m_currentObject = object; }

private:
    void Relabel(IBlockValue* value);
};

} // namespace Bo_ns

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
    // The number, bool and stream operations are the base's, without effect.
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;
    qint16 DoIOProperty(IQuorProperty* property) override;
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;

private:
    void Relabel(IBlockValue* value);
};

} // namespace Bo_ns

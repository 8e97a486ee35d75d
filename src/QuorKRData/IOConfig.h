#pragma once
// The device's "I/O Overview": a project object without stored data that
// stands in the project tree for all IO units of one device and answers the
// IO configuration views. Main thread only.
#include "IIOConfig.h"
#include "KRObject.h"

#include "TreeObject.h"

namespace Krd_ns {

class IBaseDevice;

class TIOConfig : public TKRObject, public Bo_ns::TTreeObject, public IIOConfig
{
public:
    // {A871E7E5-1F30-45D4-89D4-B65113023D8F}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 TraceDebug = 0x2005;

    // Criteria bits of CollectUnits: bit 0 enables the signal tests, bit 1 the logic tests; bits
    // 30 and 31 ask for inputs and outputs (signals with "IOFlag" 0 or 1, logics with
    // "Direction" 0 or 1), bit 4 for AES67 outputs; bit 14 takes the unit types of the
    // database's list "IO_UNITS_SHOWALWAYS".
    enum : quint32
    {
        ccSignals = 0x1,
        ccLogics = 0x2,
        ccAES67 = 0x10,
        ccShowAlways = 0x4000,
        ccInputs = 0x40000000,
        ccOutputs = 0x80000000,
    };
    // "IOType" of an AES67 audio channel.
    static constexpr quint32 IOTypeAES67 = 37;

    // The device is the first among the parents.
    explicit TIOConfig(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetFullLabel(bool withParent);
    IBaseDevice* GetOwnerDevice() const { return m_device; }

    // IIOConfig
    int CollectUnits(quint32 criteria, Bo_ns::TObjectsList* units, bool countOnly) override;
    int ListSignalPorts(const TUnitItemIdent& ident, quint32 filter, Bo_ns::TObjectsList* list,
                        bool countOnly) override;
    int ListPortSignals(const TUnitItemIdent& ident, quint32 filter, Bo_ns::TObjectsList* list) override;
    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOConfig"); }

private:
    IBaseDevice* m_device = nullptr;
};

} // namespace Krd_ns

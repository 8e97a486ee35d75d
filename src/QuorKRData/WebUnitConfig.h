#pragma once
// How the web access offers one IO unit of the device: on or off, only to watch or not, its
// caption, its view size and the user groups it is offered to. Its sibling ID is the unit's.
// Its further properties come from the XML definition "TWebUnitConfig". Main thread only.
#include "IWebConfig.h"
#include "KRXMLObject.h"

namespace Krd_ns {

class TWebUnitConfig : public TKRXMLObject, public IWebUnitConfig
{
public:
    // {EBA50865-0009-42AA-8438-E64C8B2534A1}
    static constexpr Bo_ns::TQuorClassID ClassID{0xEBA50865, 0x0009, 0x42AA, 0x84, 0x38,
                                                 0xE6,       0x4C,   0x8B,   0x25, 0x34, 0xA1};
    static constexpr quint32 EnabledBit = 31;
    static constexpr quint32 ViewOnlyBit = 30;

    explicit TWebUnitConfig(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    quint32 GetFlags() const { return m_flags; }

    // IWebUnitConfig; the nearest IO unit is the configured one, not one of the parent chain.
    IKRObject* AsKRO() override { return this; }
    IIOUnit* GetIOUnit() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TWebUnitConfig"); }

private:
    quint32 m_flags = 0;
};

} // namespace Krd_ns

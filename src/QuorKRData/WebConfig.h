#pragma once
// The web access of a device: "Enabled" (off for a new device), the access password (kept only
// as its hash) and the configurations of the offered IO units in the list "WebUnitConfig". Its
// further properties come from the XML definition "TDeviceWebConfig". Main thread only.
#include "IWebConfig.h"
#include "KRXMLObject.h"

#include <memory>

namespace Bo_ns {
class IPassword;
}

namespace Krd_ns {

class TWebConfig : public TKRXMLObject, public IWebConfig
{
public:
    // {21F1EEA3-D1CC-4C70-8B5C-C7BD1906C2AE}
    static constexpr Bo_ns::TQuorClassID ClassID{0x21F1EEA3, 0xD1CC, 0x4C70, 0x8B, 0x5C,
                                                 0xC7,       0xBD,   0x19,   0x06, 0xC2, 0xAE};
    static constexpr quint32 UnitsID = 2;
    static constexpr quint32 EnabledBit = 31;
    // The view size of a unit whose module names none.
    static constexpr quint32 DefaultViewWidth = 213;
    static constexpr quint32 DefaultViewHeight = 153;

    TWebConfig(Bo_ns::IBlockObject* parent, quint32 id);
    ~TWebConfig() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    quint32 GetFlags() const { return m_flags; }
    // The value of "Password": set it from a text, check a text against it.
    Bo_ns::IPassword* GetPassword();

    // IWebConfig
    IKRObject* AsKRO() override { return this; }
    IWebUnitConfig* AddWebUnit(quint32 unitID) override;
    bool DeleteWebUnit(quint32 unitID) override;
    TKRObjectVec* GetWebUnits() override { return m_units.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TWebConfig"); }

private:
    quint32 m_flags = 0;
    std::unique_ptr<TKRObjectVec> m_units;
};

} // namespace Krd_ns

#pragma once
// Stand-in for what of subsystem 7 is not built yet: the least virtual mixer
// that IO units need (their default units and the take-over of mounted units)
// until the console elements exist. The IO unit itself is IOUnit.h. Built into
// QuorKRData.
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"

#include "ConsoleStandin.h"
#include "KRObject.h"

#include "QuorClassID.h"

#include <QStringList>
#include <QtGlobal>

namespace Krd_ns {

class TNetDevice;

// A virtual mixer of a network device: registered with the device while it lives, it keeps the
// default unit of each strip type among the device's meta units, adopts mounted units and holds
// the fader settings "InvertFader", "ZerodBTop" and "FaderSpeed".
class TVirtualMixerStandin : public TKRObject, public IVirtualMixer
{
public:
    static constexpr quint32 FirstDefaultUnit = 0xFF01;
    static constexpr quint32 LastDefaultUnit = 0xFFFF;

    TVirtualMixerStandin(TNetDevice* device, quint8 number);
    ~TVirtualMixerStandin() override;
    TVirtualMixerStandin(const TVirtualMixerStandin&) = delete;
    TVirtualMixerStandin& operator=(const TVirtualMixerStandin&) = delete;

    quint8 GetMixerNumber() override { return m_number; }
    IKRObject* AsKRO() override { return this; }
    void AdoptMountedUnits(IIOUnit* unit) override;
    IIOUnit* GetDefaultUnit(quint32 typeID) override;
    // Faders are not built yet: what was asked is recorded ("Insert Faders 4", "Delete Faders 2",
    // "Recalc Faders").
    bool InsertFaders(quint32 count) override;
    bool DeleteFaders(IIOUnit* unit) override;
    bool DeleteDefaultUnit(IIOUnit* unit) override;
    void RecalcFaderPositions() override;
    QStringList GetFaderChanges() const { return m_faderChanges; }
    quint32 GetStripCount() override { return m_stripCount; }
    void SetStripCount(quint32 count) { m_stripCount = count; }

private:
    TNetDevice* m_device;
    quint8 m_number;
    quint8 m_invertFader = 0;
    quint8 m_zerodBTop = 0;
    quint8 m_faderSpeed = 0;
    quint32 m_stripCount = 0;
    QStringList m_faderChanges;
};

} // namespace Krd_ns

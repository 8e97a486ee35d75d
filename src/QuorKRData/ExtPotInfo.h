#pragma once
// The extended pot record of a pot reference, as the device needs it beside
// the pot's address: for a channel pot the fader channel's ID, for a layer
// pot the layer's place among the layers of its mixer and that mixer's key.
// Built while a pot control writes a configuration and discarded after it;
// never read back. Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class TExtPotInfo : public TKRObject
{
public:
    // {A808BC96-A2AA-4CCD-B51B-B3AE5CCB96F0}
    static constexpr Bo_ns::TQuorClassID ClassID{0xA808BC96, 0xA2AA, 0x4CCD, 0xB5, 0x1B,
                                                 0xB3, 0xAE, 0x5C, 0xCB, 0x96, 0xF0};
    // The pot kinds with a record of their own.
    static constexpr quint32 KindChannel = 3;
    static constexpr quint32 KindLayer = 25;
    static constexpr quint8 NoMixer = 255;

    // The factory's form: all members 0.
    explicit TExtPotInfo(Bo_ns::IBlockObject* parent);
    // Filled from the pot reference's value; value 0 leaves all members 0.
    TExtPotInfo(Bo_ns::IBlockObject* parent, quint32 id, quint32 potValue);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    quint32 GetPotType() const { return m_type; }
    quint16 GetChannelID() const { return m_channel; }
    quint16 GetLayerIndex() const { return m_layerIndex; }
    quint8 GetMixerID() const { return m_mixer; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TExtPotInfo"); }

private:
    void RegisterProperties();
    void Fill(quint32 potValue);

    quint32 m_type = 0;
    quint16 m_channel = 0;
    quint16 m_layerIndex = 0;
    quint8 m_mixer = 0;
};

} // namespace Krd_ns

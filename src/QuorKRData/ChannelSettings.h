#pragma once
// The settings of one IO channel taken out of the channel and put back later (the patches of a
// type exchange keep them across the device's data upgrade): its label and a block of nine bytes,
// the routed source, the option word, the level word and the mute logics. A free object: it has
// no parent and is stored nowhere. Main thread only.
#include "KRObject.h"

#include "BVarString2.h"

namespace Krd_ns {

class TChannelSettings : public TKRObject
{
public:
    static constexpr quint16 LabelMaxLength = 127;

    // In the order the nine bytes hold them; all 0 at creation.
    struct TSettings
    {
        quint32 Source = 0;
        quint16 Data = 0;
        quint16 Data2 = 0;
        quint8 MuteLogics = 0;
        bool operator==(const TSettings&) const = default;
    };

    TChannelSettings();

    // The label of up to 127 characters.
    Bo_ns::TBVarString2* GetLabelValue() override { return &m_text; }
    QString GetLabel() const override { return m_text.GetTextRef(); }
    bool SetLabel(const QString& text) override { return m_text.SetText(text); }

    const TSettings& GetSettings() const { return m_settings; }
    void SetSettings(const TSettings& settings) { m_settings = settings; }

    // A new record with the same label and settings.
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }
    // From another record only.
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TChannelSettings"); }

private:
    Bo_ns::TBVarString2 m_text;
    TSettings m_settings;
};

} // namespace Krd_ns

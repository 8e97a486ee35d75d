#pragma once
// A timer of a virtual mixer that logic sources start, stop and reset. Its
// options word holds the mode in bits 0-2 and "stop at zero" in bit 3; the
// other bits travel with the word. Lives in the mixer's "Timer" vector.
// Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class IMixerTimer
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IMixerTimer() = default;
};

class TMixerTimer : public TKRXMLObject, public IMixerTimer
{
public:
    // {E5ACB00C-BDC0-4D81-905C-47345EDB98CD}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE5ACB00C, 0xBDC0, 0x4D81, 0x90, 0x5C,
                                                 0x47, 0x34, 0x5E, 0xDB, 0x98, 0xCD};

    explicit TMixerTimer(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Timer"); }

    IKRObject* AsKRO() override { return this; }

    quint32 GetOptions() const { return m_options; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TMixerTimer"); }

private:
    quint32 m_options = 0;
};

} // namespace Krd_ns

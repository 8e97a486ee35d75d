#pragma once
// An output routing of the device audio system's list "OutputRouting": its
// sibling ID is the address of the output it feeds, "Source" the signal it
// feeds and "MuteLogics" the bits of the mute logics that silence it. The
// audio system makes and removes them as outputs come and go. Main thread
// only.
#include "AudioID.h"
#include "KRObject.h"

namespace Krd_ns {

class IOutputRouting
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TAudioID& GetSource() = 0;
    virtual quint8 GetMuteLogics() = 0;
    // True when the bits changed.
    virtual bool SetMuteLogics(quint8 bits) = 0;

protected:
    virtual ~IOutputRouting() = default;
};

class TOutputRouting : public TKRObject, public IOutputRouting
{
public:
    // {25E1711C-710F-4342-8DC5-FF9CCCF31FA3}
    static constexpr Bo_ns::TQuorClassID ClassID{0x25E1711C, 0x710F, 0x4342, 0x8D, 0xC5,
                                                 0xFF, 0x9C, 0xCC, 0xF3, 0x1F, 0xA3};

    explicit TOutputRouting(Bo_ns::IBlockObject* parent);

    // The two values, directly in the object's block.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("OUT"); }
    // The name of the output it feeds, " L" or " R" added for a stereo pair by the parity of
    // the sibling ID; "Unknown: " and the source's eight hexadecimal digits when no output is
    // known.
    using TKRObject::GetDisplayName;
    QString GetDisplayName() override;

    // IOutputRouting
    IKRObject* AsKRO() override { return this; }
    TAudioID& GetSource() override { return m_source; }
    quint8 GetMuteLogics() override { return m_muteLogics; }
    bool SetMuteLogics(quint8 bits) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TOutputRouting"); }

private:
    TAudioID m_source;
    quint8 m_muteLogics = 0;
};

} // namespace Krd_ns

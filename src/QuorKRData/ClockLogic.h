#pragma once
// A clock logic of a device: a logic source that is on between a start and a
// stop time on chosen days of the week. Each time word holds the time in its
// bits 0-16 and the seven days in bits 17-23. Lives in the device logic's
// "&ClockLogics". Main thread only.
#include "SingleSourceLogic.h"


namespace Krd_ns {

class IClockLogic
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~IClockLogic() = default;
};

class TClockLogic : public TSingleSourceLogic, public IClockLogic
{
public:
    // {E70FBFC7-6C40-4A63-9CE0-F9AACCBF39D6}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE70FBFC7, 0x6C40, 0x4A63, 0x9C, 0xE0,
                                                 0xF9, 0xAA, 0xCC, 0xBF, 0x39, 0xD6};
    static constexpr quint32 Kind = 28;

    explicit TClockLogic(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("CL"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    quint32 GetStartWord() const { return m_start; }
    quint32 GetStopWord() const { return m_stop; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TClockLogic"); }

private:
    quint32 m_start = 0;
    quint32 m_stop = 0;
};

} // namespace Krd_ns

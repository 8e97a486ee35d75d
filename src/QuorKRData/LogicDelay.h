#pragma once
// A logic delay of a device: a delayed impulse of another logic source,
// offered as a logic source of its own. Lives in the device logic's
// "&LogicDelays". Main thread only.
#include "SingleSourceLogic.h"


namespace Krd_ns {

class ILogicDelay
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~ILogicDelay() = default;
};

class TLogicDelay : public TSingleSourceLogic, public ILogicDelay
{
public:
    // {B9054D7D-D70A-4488-BF0C-EABDF4160539}
    static constexpr Bo_ns::TQuorClassID ClassID{0xB9054D7D, 0xD70A, 0x4488, 0xBF, 0x0C,
                                                 0xEA, 0xBD, 0xF4, 0x16, 0x05, 0x39};
    static constexpr quint32 Kind = 12;

    explicit TLogicDelay(Bo_ns::IBlockObject* parent);

    // Every property straight in the object's block: no "Values" block.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("LD"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    quint8 GetOptionByte() const { return m_options; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLogicDelay"); }

private:
    quint8 m_options = 0;
};

} // namespace Krd_ns

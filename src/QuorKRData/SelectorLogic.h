#pragma once
// A selector logic of a device: a logic source of its own that names one of
// the device's selectors and a left and a right audio source. Lives in the
// device logic's "&SelectorLogics". Main thread only.
#include "SingleSourceLogic.h"


namespace Krd_ns {

class ISelectorLogic
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~ISelectorLogic() = default;
};

class TSelectorLogic : public TSingleSourceLogic, public ISelectorLogic
{
public:
    // {BB8CC117-E8A9-471D-96E0-9D7001862888}
    static constexpr Bo_ns::TQuorClassID ClassID{0xBB8CC117, 0xE8A9, 0x471D, 0x96, 0xE0,
                                                 0x9D, 0x70, 0x01, 0x86, 0x28, 0x88};
    static constexpr quint32 Kind = 26;

    explicit TSelectorLogic(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Names the first selector of the device, when it has one.
    void InitNew() override;
    // The audio sources only within one device; label and selector always.
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("SL "); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSelectorLogic"); }

};

} // namespace Krd_ns

#pragma once
// An N-1 bus (clean feed): a summing bus of the audio object's list "CleanFeed"
// fed by one fader channel, its source, with an output selector, two talk
// conditions, a limiter and its own logic and pot addresses. Its type is
// always 3. Main thread only.
#include "ICleanFeedBus.h"
#include "ILogicIDProviding.h"
#include "IPotIDProviding.h"
#include "SumBus.h"

#include <memory>

namespace Krd_ns {

class TLogicProviderID;
class TPotProviderID;

class TCleanFeedBus : public TSumBus, public ICleanFeedBus, public ILogicIDProviding, public IPotIDProviding
{
public:
    // {9DDABF5D-4197-4E33-8613-2762B6E40B39}
    static const Bo_ns::TQuorClassID ClassID;
    // The data version from which the values stand in a "Values" block.
    static constexpr quint32 ValuesBlockVersion = 0x07000000;

    explicit TCleanFeedBus(Bo_ns::IBlockObject* parent);
    ~TCleanFeedBus() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;

    // ICleanFeedBus
    IKRObject* AsCleanFeedKRO() override { return this; }
    ISumBus* AsSumBus() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }

    // Base: the range provider; else prepare, talk, off and output selector.
    quint32 GetLogicProviderCount(bool base) override { return base ? 1 : 4; }
    ILogicProviderID* GetLogicProvider(quint32 index, bool base) override;
    quint32 GetPotProviderCount() override { return 1; }
    IPotProviderID* GetPotProvider(bool base) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCleanFeedBus"); }
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;
    void DoIOValues(Bo_ns::TBlockFilter* values) override;
    bool IsCleanFeedBus() const override { return true; }

private:
    std::unique_ptr<TLogicProviderID> m_baseLogic;
    std::unique_ptr<TLogicProviderID> m_prepare;
    std::unique_ptr<TLogicProviderID> m_talk;
    std::unique_ptr<TLogicProviderID> m_off;
    std::unique_ptr<TLogicProviderID> m_outputSelector;
    std::unique_ptr<TPotProviderID> m_pot;
    quint8 m_extra = 0;
};

} // namespace Krd_ns

#pragma once
// What the tests of type changes need besides a unit: the message form in
// place of a window, and an address domain with nothing left to hand out.
#include "FakePotRange.h"
#include "IAllocProvider.h"
#include "LogicProviderID.h"
#include "FakeLogicRange.h"
#include "PotProviderID.h"

#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace krtest {

using namespace Krd_ns;

// Stands in for the message form and records what was shown. The messages are switched on meanwhile
// and put back as found: a test before may have switched them off.
struct ShownMessages
{
    struct Shown
    {
        quint32 id;
        QString text;
        QString letters;
    };
    std::vector<Shown> shown;
    bool dialogsWereOff = Quorinfo_ns::QuorInfo().NoDialog();
    ShownMessages()
    {
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, std::uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    ~ShownMessages()
    {
        Quorinfo_ns::SetMessagePresenter({});
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(!dialogsWereOff);
    }
};

// A logic range over every address of the device's domain that is still free, taken back at the end.
class TAllAddresses final : public TFakeLogicRange
{
public:
    explicit TAllAddresses(IAllocProvider* domain) : TFakeLogicRange(0, 0), m_domain(domain)
    {
        quint32 count = domain->GetLogicAddressLimit();
        while (count > 0 && !domain->CanAllocateLogicRanges(count, 1))
            --count;
        quint16 first = 1;
        FindFreeAddressRange(first, count, domain->GetLogicAddressLimit(), domain->GetAllocatedLogicRanges(),
                             nullptr);
        base = first;
        this->count = quint16(count);
        domain->GetAllocatedLogicRanges().push_back(this);
    }
    ~TAllAddresses() { m_domain->GetAllocatedLogicRanges().EraseAll(this); }

private:
    IAllocProvider* m_domain;
};

// A pot range over every pot address of the device's domain that is still free, taken back at the end.
class TAllPots : public TFakePotRange
{
public:
    explicit TAllPots(IAllocProvider* domain) : TFakePotRange(0, 0, 0), m_domain(domain)
    {
        quint32 all = domain->GetPotAddressLimit();
        while (all > 0 && !domain->CanAllocatePotRanges(all, 1))
            --all;
        quint16 first = 1;
        FindFreeEncoderRange(first, all, domain->GetPotAddressLimit(), domain->GetAllocatedPotRanges(), nullptr);
        base = first;
        count = quint16(all);
        domain->GetAllocatedPotRanges().push_back(this);
    }
    ~TAllPots() override { m_domain->GetAllocatedPotRanges().EraseAll(this); }

private:
    IAllocProvider* m_domain;
};

} // namespace krtest

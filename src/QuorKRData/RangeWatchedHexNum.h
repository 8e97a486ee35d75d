#pragma once
// The 16-bit base word of an address provider. A domain keeps its providers' ranges in
// order of their base, so every write of the word tells the owner, which tells the domain.
#include "HexNum.h"

namespace Krd_ns {

// TOwner derives from this and answers TellRangesOfChange().
template <class TOwner> class TRangeWatchedHexNum : public Bo_ns::THexNum<unsigned short>
{
    using TBase = Bo_ns::THexNum<unsigned short>;

public:
    explicit TRangeWatchedHexNum(unsigned short value) : TBase(value) {}

    bool SetRaw(unsigned short value) override { return Told(TBase::SetRaw(value)); }
    bool SetValue(unsigned short value) override { return Told(TBase::SetValue(value)); }
    bool SetText(const QString& text) override { return Told(TBase::SetText(text)); }
    void InitValue() override
    {
        TBase::InitValue();
        Tell();
    }
    using TBase::GetValuePtr;
    // Whoever takes the writable word may change the address.
    unsigned short* GetValuePtr() override
    {
        Tell();
        return TBase::GetValuePtr();
    }

private:
    void Tell() { static_cast<TOwner*>(this)->TellRangesOfChange(); }
    bool Told(bool changed)
    {
        if (changed)
            Tell();
        return changed;
    }
};

} // namespace Krd_ns

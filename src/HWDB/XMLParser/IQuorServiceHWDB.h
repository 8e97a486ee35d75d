#pragma once
// The hardware-database service as its users see it: the database it made
// and the set of sources the database loads from, switched before the start.
namespace Quorapp {
class IQuorAppService;
}

namespace Hwinfo_ns {

class IHWInfoDB;

class IQuorServiceHWDB
{
public:
    virtual Quorapp::IQuorAppService* GetAppService() = 0;
    // Null before Init and after Exit.
    virtual IHWInfoDB* GetHWInfoDB() = 0;
    // Adds (enable) or removes source bit 0 to 4; other bits do nothing.
    virtual void SetSource(int bit, bool enable) = 0;

protected:
    ~IQuorServiceHWDB() = default;
};

} // namespace Hwinfo_ns

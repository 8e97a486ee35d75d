#pragma once
// The project-data service as its users see it: found through the application
// object by its component id (component "QuorKRData"). Main thread only.
namespace Quorapp {
class IQuorAppService;
}

namespace Quorsvc_tbd {

class IQuorServiceKRData
{
public:
    virtual Quorapp::IQuorAppService* AsAppService() = 0;

protected:
    ~IQuorServiceKRData() = default;
};

} // namespace Quorsvc_tbd

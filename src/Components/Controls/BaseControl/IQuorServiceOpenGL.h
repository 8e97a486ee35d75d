#pragma once
// The application service that loads the TFT rendering library and hands out its off-screen
// renderers (component "QuorSvcOpenGL"). Main thread only.
#include <cstdint>

class ITFTOffScreen;

namespace Quorapp {
class IQuorAppService;
}

class IQuorServiceOpenGL
{
public:
    // The service as the application knows it (what ReleaseService takes).
    virtual Quorapp::IQuorAppService* GetService() = 0;
    // Null while the library's CreateTFTOffScreen is not bound.
    virtual ITFTOffScreen* CreateOffScreen(int width, int height) = 0;
    virtual void DestroyRenderer(ITFTOffScreen* renderer) = 0;
    // The option word under the mask.
    virtual uint32_t GetOptions(const uint32_t& mask) = 0;
    // The bits under the mask replaced; true when the word changed.
    virtual bool SetOptions(const uint32_t& mask, uint32_t bits) = 0;

protected:
    ~IQuorServiceOpenGL() = default;
};

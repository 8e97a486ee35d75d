#include "QuorAppExports.h"

extern "C" __attribute__((visibility("default"))) Quorapp::IQuorApp* GetProcessQuorApp()
{
    return Quorapp::GetProcessQuorApp();
}

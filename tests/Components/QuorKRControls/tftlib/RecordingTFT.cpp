// A stand-in rendering library for the service's tests: it reports its loading, unloading and
// every export's call to the test program's QuorTFTTestRecord. Built once whole and once without
// DestroyTFTWindow.
#include <dlfcn.h>

class ITFTOffScreen;

namespace {

using TRecord = void (*)(const char *event, const char16_t *text, int value);

void Record(const char *event, const char16_t *text, int value)
{
    if (auto record = reinterpret_cast<TRecord>(dlsym(RTLD_DEFAULT, "QuorTFTTestRecord")))
        record(event, text, value);
}

__attribute__((constructor)) void Loaded()
{
    Record("load", nullptr, 0);
}

__attribute__((destructor)) void Unloaded()
{
    Record("unload", nullptr, 0);
}

int g_renderer;

} // namespace

extern "C" __attribute__((visibility("default"))) void SetD3DCompilerDll(const char16_t *path)
{
    Record("compiler", path, 0);
}

extern "C" __attribute__((visibility("default"))) ITFTOffScreen *CreateTFTOffScreen(int width, int height, int flags)
{
    Record("create", nullptr, flags);
    return reinterpret_cast<ITFTOffScreen *>(&g_renderer);
}

#ifndef RECORDING_TFT_WITHOUT_DESTROY
extern "C" __attribute__((visibility("default"))) void DestroyTFTWindow(ITFTOffScreen *)
{
    Record("destroy", nullptr, 0);
}
#endif

// The rendering library's entry points, looked up by name by the program's OpenGL service.
#include "TTFTOffScreen.h"

#include <QString>

namespace {

// The shader compiler's path is only kept: the software renderer compiles nothing.
QString& CompilerPath()
{
    static QString path;
    return path;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SetD3DCompilerDll(const char16_t* path)
{
    CompilerPath() = path ? QString::fromUtf16(path) : QString();
}

extern "C" __attribute__((visibility("default"))) ITFTOffScreen* CreateTFTOffScreen(int width, int height,
                                                                                     int flags)
{
    try {
        return new Quortft::TTFTOffScreen(width, height, flags);
    } catch (...) {
        // No exception crosses the library's border.
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) void DestroyTFTWindow(ITFTOffScreen* renderer)
{
    delete static_cast<Quortft::TTFTOffScreen*>(renderer);
}


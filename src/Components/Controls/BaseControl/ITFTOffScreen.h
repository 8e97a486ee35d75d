#pragma once
// An off-screen renderer of the TFT rendering library: a tree of elements under one root, drawn
// into a picture of the paint buffer's size and copied out. Made and destroyed by the library's
// exports, used under the owning control's lock from any one thread at a time.
#include <cstdint>

class ITFTElem;
class ITFTElemFactory;

class ITFTOffScreen
{
public:
    // The paint buffer's size in pixels.
    virtual void SetSize(int width, int height) = 0;
    // The view's coordinates: left, right, top, bottom.
    virtual void SetCoordinateRange(int left, int right, int top, int bottom) = 0;
    virtual void SetScale(float x, float y) = 0;
    // Null draws the tree into the picture; else copies the picture into the 32-bit premultiplied
    // pixels of the paint buffer (width × height, rows without padding). 0 on success; value is
    // set to the picture's size in bytes.
    virtual int RenderTo(void* pixels, uint32_t& value) = 0;
    virtual ITFTElem* GetRootElem() = 0;
    virtual ITFTElemFactory* GetElemFactory() = 0;
    virtual void SetPaletteColor(uint32_t argb, int index) = 0;
    virtual void EndPalette() = 0;
    // A text owned by the renderer.
    virtual const char16_t* GetDescription() = 0;

protected:
    ~ITFTOffScreen() = default;
};

// The rendering library's exports.
using TSetD3DCompilerDll = void (*)(const char16_t* path);
using TCreateTFTOffScreen = ITFTOffScreen* (*)(int width, int height, int flags);
using TDestroyTFTWindow = void (*)(ITFTOffScreen* renderer);

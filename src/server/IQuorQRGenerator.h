#pragma once
// The QR-code library's interface: a generator that encodes a text into an
// image object, which hands out the bytes of an image file. The library is
// built into the program (no library is loaded at run time).
#include <cstdint>

namespace Quorsvc_qrcode {

// The options record handed to the library with every text: eleven words.
struct TQuorQROptions
{
    int32_t Mode;          // 2: 8-bit data
    int32_t Version;       // 0: the smallest symbol that holds the text
    int32_t Level;         // error correction: 0 L, 1 M, 2 Q, 3 H
    int32_t CaseSensitive; // used by the text modes only
    int32_t Reserved1;
    int32_t Margin;        // quiet zone, in modules
    int32_t Foreground;    // ARGB of the dark modules; -1: black
    int32_t Resolution;    // dots per inch written into the image file
    int32_t Reserved2;
    int32_t Reserved3;
    int32_t ModuleSize;    // pixels per module
};

class IQuorQRImage
{
public:
    virtual void Release() = 0;
    // The image's size in pixels (not used by the service).
    virtual int32_t GetWidth() = 0;
    // Writes the image file into the buffer; the number of bytes written, 0
    // when it does not fit.
    virtual int32_t GetData(uint8_t* buffer, int32_t capacity) = 0;

protected:
    ~IQuorQRImage() = default;
};

class IQuorQRGenerator
{
public:
    virtual void Release() = 0;
    // The symbol of the bytes, or null when they cannot be encoded.
    virtual IQuorQRImage* Encode(const char* text, int32_t length, const TQuorQROptions& options) = 0;

protected:
    ~IQuorQRGenerator() = default;
};

// The library's entry: a new generator (released through Release), or null.
IQuorQRGenerator* CreateQuorQRGenerator();

} // namespace Quorsvc_qrcode

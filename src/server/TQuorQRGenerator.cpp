/*
 * Encodes bytes with libqrencode, paints the modules into a one-bit image and keeps the finished
 * PNG in an object from which the caller copies it. The generator and the image are handed out as
 * interface pointers and delete themselves in Release, so the holder calls it once and does not
 * use the pointer afterwards.
 */
#include "TQuorQRGenerator.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <qrencode.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Quorsvc_qrcode {

namespace {

// One encoded symbol: the image file's bytes, made once.
class TQuorQRImage final : public IQuorQRImage
{
public:
    TQuorQRImage(QByteArray file, int32_t width) : m_file(std::move(file)), m_width(width) {}
    void Release() override { delete this; }
    int32_t GetWidth() override { return m_width; }
    int32_t GetData(uint8_t* buffer, int32_t capacity) override
    {
        // There is no partial copy: too little room gives 0, the same answer as a null buffer.
        if (!buffer || capacity < m_file.size())
            return 0;
        std::memcpy(buffer, m_file.constData(), size_t(m_file.size()));
        return int32_t(m_file.size());
    }

private:
    // Being private, it leaves Release as the way to destroy an image from outside.
    ~TQuorQRImage() = default;
    QByteArray m_file;
    int32_t m_width;
};

QRecLevel LevelOf(int32_t level)
{
    switch (level) {
    case 0: return QR_ECLEVEL_L;
    case 2: return QR_ECLEVEL_Q;
    case 3: return QR_ECLEVEL_H;
    default: return QR_ECLEVEL_M;
    }
}

} // namespace

void TQuorQRGenerator::Release()
{
    delete this;
}

IQuorQRImage* TQuorQRGenerator::Encode(const char* text, int32_t length, const TQuorQROptions& options)
{
    if (length < 0 || (length > 0 && !text))
        return nullptr;
    // libqrencode refuses empty data; a symbol of no bytes is still a valid one.
    const unsigned char empty = 0;
    // Version 0 lets the library pick the smallest version that holds the data, and negative
    // values are raised to it.
    QRcode* code = QRcode_encodeData(length, length > 0 ? reinterpret_cast<const unsigned char*>(text) : &empty,
                                     std::max(0, options.Version), LevelOf(options.Level));
    if (!code)
        return nullptr;
    const int margin = std::clamp(options.Margin, 0, 64);
    const int moduleSize = std::clamp(options.ModuleSize, 1, 64);
    // A symbol 21 modules wide with margin 1 and module size 3 becomes (21 + 2) * 3 = 69 pixels a
    // side.
    const int modules = code->width + 2 * margin;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, options.Foreground == -1 ? qRgb(0, 0, 0) : QRgb(uint32_t(options.Foreground)));
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // libqrencode marks a dark module in bit 0; the other bits tell what part of the
            // symbol it belongs to.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < moduleSize; ++dy)
                for (int dx = 0; dx < moduleSize; ++dx)
                    image.setPixel((x + margin) * moduleSize + dx, (y + margin) * moduleSize + dy, 1);
        }
    }
    QRcode_free(code);
    if (options.Resolution > 0) {
        // PNG stores dots per metre: 72 dpi gives 72 / 0.0254, rounded to 2835.
        const int dotsPerMeter = qRound(options.Resolution / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return nullptr;
    return new (std::nothrow) TQuorQRImage(std::move(file), image.width());
}

IQuorQRGenerator* CreateQuorQRGenerator()
{
    return new (std::nothrow) TQuorQRGenerator();
}

} // namespace Quorsvc_qrcode

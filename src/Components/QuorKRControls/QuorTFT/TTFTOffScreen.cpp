#include "TTFTOffScreen.h"

#include "TTFTElem.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace Quortft {

TTFTOffScreen::TTFTOffScreen(int width, int height, int flags)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_flags(flags),
      m_root(std::make_unique<TTFTElem>(TTFTElemFactory::kRect, nullptr)),
      m_description(QStringLiteral("Quor TFT software renderer (QPainter), flags 0x%1")
                        .arg(uint32_t(flags), 8, 16, QLatin1Char('0')))
{
}

// The root goes first, so every element's destroy signal fires while the renderer is whole.
TTFTOffScreen::~TTFTOffScreen()
{
    m_root.reset();
}

void TTFTOffScreen::SetSize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
}

void TTFTOffScreen::SetCoordinateRange(int left, int, int top, int)
{
    m_left = left;
    m_top = top;
}

void TTFTOffScreen::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
}

ITFTElem* TTFTOffScreen::GetRootElem()
{
    return m_root.get();
}

void TTFTOffScreen::SetPaletteColor(uint32_t argb, int index)
{
    m_pendingPalette[index] = argb;
}

void TTFTOffScreen::EndPalette()
{
    // The palette changes as a whole, so a drawing never mixes two of them.
    for (const auto& [index, argb] : m_pendingPalette)
        m_palette[index] = argb;
    m_pendingPalette.clear();
}

const char16_t* TTFTOffScreen::GetDescription()
{
    return reinterpret_cast<const char16_t*>(m_description.utf16());
}

void TTFTOffScreen::Draw()
{
    if (m_picture.size() != QSize(m_width, m_height))
        m_picture = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    if (m_picture.isNull())
        return;
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A view unit (one cell of the designer's grid) is four pixels at scale 1, as the designer's
    // cells are.
    painter.scale(m_scaleX * kPixelsPerUnit, m_scaleY * kPixelsPerUnit);
    painter.translate(-m_left, -m_top);
    m_root->PaintTree(painter);
}

int TTFTOffScreen::RenderTo(void* pixels, uint32_t& value)
{
    if (!pixels) {
        Draw();
        value = uint32_t(m_picture.sizeInBytes());
        return m_picture.isNull() ? kStateNoPicture : kStateOK;
    }
    // A picture of another size than the buffer's is never copied.
    if (m_picture.isNull() || m_picture.size() != QSize(m_width, m_height)) {
        value = 0;
        return kStateNoPicture;
    }
    value = uint32_t(m_picture.sizeInBytes());
    std::memcpy(pixels, m_picture.constBits(), size_t(m_picture.sizeInBytes()));
    return kStateOK;
}

} // namespace Quortft

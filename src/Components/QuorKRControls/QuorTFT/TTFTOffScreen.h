#pragma once
// The software off-screen renderer: draws its element tree with QPainter into a picture of the
// paint buffer's size and copies it out. No lock: its user holds the control's lock.
#include "ITFTOffScreen.h"
#include "TTFTElemFactory.h"

#include <QImage>
#include <QString>

#include <map>
#include <memory>

namespace Quortft {

class TTFTElem;

class TTFTOffScreen final : public ITFTOffScreen
{
public:
    TTFTOffScreen(int width, int height, int flags);
    ~TTFTOffScreen();
    TTFTOffScreen(const TTFTOffScreen&) = delete;
    TTFTOffScreen& operator=(const TTFTOffScreen&) = delete;

    void SetSize(int width, int height) override;
    void SetCoordinateRange(int left, int right, int top, int bottom) override;
    void SetScale(float x, float y) override;
    int RenderTo(void* pixels, uint32_t& value) override;
    ITFTElem* GetRootElem() override;
    ITFTElemFactory* GetElemFactory() override { return &m_factory; }
    void SetPaletteColor(uint32_t argb, int index) override;
    void EndPalette() override;
    const char16_t* GetDescription() override;

    // States of RenderTo.
    static constexpr int kStateOK = 0;
    static constexpr int kStateNoPicture = 1;
    // Pixels of one view unit at scale 1.
    static constexpr float kPixelsPerUnit = 4.0f;

    int Flags() const { return m_flags; }
    const std::map<int, uint32_t>& Palette() const { return m_palette; }
    const QImage& Picture() const { return m_picture; }

private:
    void Draw();

    int m_width;
    int m_height;
    int m_flags;
    int m_left = 0, m_top = 0;
    float m_scaleX = 1, m_scaleY = 1;
    TTFTElemFactory m_factory;
    std::unique_ptr<TTFTElem> m_root;
    std::map<int, uint32_t> m_palette;
    std::map<int, uint32_t> m_pendingPalette;
    QImage m_picture;
    QString m_description;
};

} // namespace Quortft

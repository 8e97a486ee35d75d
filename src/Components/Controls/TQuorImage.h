#pragma once
// An image control: shows a picture at its own size from the top-left corner, centred, or
// stretched into the control (keeping its proportions when asked; a proportional picture that is
// too large is also shrunk). It has no background of its own: the parent shows around and
// through the picture. A transparent control leaves out the picture's pixels of the transparent
// colour (magenta). Main thread only.
#include <QImage>
#include <QWidget>

class TQuorImage : public QWidget
{
public:
    static constexpr QRgb kTransparentColor = 0xFFFF00FF;

    explicit TQuorImage(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    void SetTransparent(bool on);
    bool Transparent() const { return m_transparent; }
    void SetProportional(bool on);
    bool Proportional() const { return m_proportional; }
    void SetCenter(bool on);
    bool Center() const { return m_center; }
    void SetStretch(bool on);
    bool Stretch() const { return m_stretch; }
    // Where the picture is drawn inside the control.
    QRect DestRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_transparent = false;
    bool m_proportional = false;
    bool m_center = false;
    bool m_stretch = false;
};

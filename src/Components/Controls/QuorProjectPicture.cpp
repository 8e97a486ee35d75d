/*
 * Decodes image files held in memory streams and builds the row of buttons that choose a picture's
 * background. Decoding works on the stream's own memory and hands back an image independent of it.
 * Each button carries its colour twice: in the click handler it was given, and as a dynamic
 * property from which the colour can be read back later.
 */
#include "QuorProjectPicture.h"

#include "QuorColorConverter.h"
#include "TQuorInfoFormatter.h"

#include "BlockStream.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>

namespace Quor_ctrls {

namespace {
constexpr uint32_t kTracePicture = 0x20002; // GUI tracing, error
const char* const kColorProperty = "QuorBackgroundColor";
} // namespace

QImage DecodeProjectPicture(Bo_ns::TBlockStream* stream)
{
    Bo_ns::TQuorMemoryStream* memory = stream ? stream->GetStream() : nullptr;
    if (!memory || memory->DirectSize() <= 0)
        return QImage();
    // Read in place from the first byte: the stream's own position stays.
    QByteArray bytes = QByteArray::fromRawData(memory->Memory(), qsizetype(memory->DirectSize()));
    // The byte array only refers to the stream's memory, so the stream must stay alive and
    // unchanged until the read is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        Quorinfo_ns::QuorInfo().Print(kTracePicture, u"DecodeProjectPicture - the picture does not decode (%s)",
                                      reader.errorString());
    // The bytes belong to the stream: the image gets its own copy.
    image.detach();
    return image;
}

std::array<QPushButton*, 3> CreateBackgroundButtons(QWidget* parent, int top,
                                                   const std::function<void(Quorpaint_ns::TColor)>& onClick)
{
    // The offsets differ by 25, the button width, so the buttons touch: 70 to 94, 95 to 119 and
    // 120 to 144. The array order is white, grey, black, which is right to left on screen.
    const struct
    {
        Quorpaint_ns::TColor Color;
        int Left;
    } kinds[] = {{Quorpaint_ns::clWhite, 150 - 30}, {Quorpaint_ns::clGray, 150 - 55}, {Quorpaint_ns::clBlack, 150 - 80}};
    std::array<QPushButton*, 3> buttons{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the glyph is converted to a pixmap.
            QPainter painter(&glyph);
            painter.setPen(Qt::black);
            painter.setBrush(Quorpaint_ns::ToQColor(kinds[i].Color));
            // A one-pixel pen draws the outline one pixel beyond the given width and height, so 15
            // reaches the last row and column of the 16-pixel glyph.
            painter.drawRect(0, 0, 15, 15);
        }
        auto* button = new QPushButton(parent);
        button->setGeometry(kinds[i].Left, top, 25, 25);
        button->setIcon(QIcon(QPixmap::fromImage(glyph)));
        button->setIconSize(QSize(16, 16));
        button->setProperty(kColorProperty, int(kinds[i].Color));
        // A click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->show();
        const Quorpaint_ns::TColor color = kinds[i].Color;
        // The handler is captured by copy, so the caller's function object may go away before the
        // buttons do. An empty handler makes the click do nothing.
        QObject::connect(button, &QPushButton::clicked, button, [onClick, color] {
            if (onClick)
                onClick(color);
        });
        buttons[i] = button;
    }
    return buttons;
}

Quorpaint_ns::TColor BackgroundButtonColor(const QPushButton* button)
{
    // A button without the property yields the colour value 0, since an invalid variant converts
    // to 0.
    return button ? Quorpaint_ns::TColor(button->property(kColorProperty).toInt()) : Quorpaint_ns::clBlack;
}

} // namespace Quor_ctrls

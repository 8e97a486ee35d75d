/*
 * Shows one key cap and keeps the widget's height in proportion to its width. Setters change the
 * key, text or draw info and request a repaint; a new carrier or number also runs Resize, which
 * derives the scale that OnDraw applies. The carrier has to be set before the number, because
 * SetKeyIndex looks the key up in it and a carrier change forgets the key. Carrier and key are not
 * owned and must stay alive while they are set here.
 */
#include "TQuorKeyDrawCtrl.h"

#include "Colortools.h"
#include "IIOUnit.h"
#include "IKey.h"
#include "IKeyCarrier.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace Krd_ns {

TQuorKeyDrawCtrl::TQuorKeyDrawCtrl(QWidget* parent, bool loading, bool designing)
    : QFrame(parent), m_designing(designing)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_options.PixelsPerInch = screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
    m_options.TextScale = 1.0f;
    m_options.Bits = 0x2F;
    if (!loading)
        ComputeNaturalSize();
}

void TQuorKeyDrawCtrl::Loaded()
{
    ComputeNaturalSize();
}

void TQuorKeyDrawCtrl::ComputeNaturalSize()
{
    // Qt sets WA_Resized once a widget has an explicit size, so the default size of a new widget
    // is not taken for a chosen one.
    if (width() > 0 && height() > 0 && testAttribute(Qt::WA_Resized)) {
        m_naturalSize = size();
        return;
    }
    // Half the standard cap.
    const int side = int(TKeyDrawInfo().OuterWidth * 0.5f);
    m_naturalSize = QSize(side, side);
}

void TQuorKeyDrawCtrl::SetKeyCarrier(IKeyCarrier* carrier)
{
    if (carrier == m_carrier)
        return;
    // Without this, setting the same number again after a carrier change would count as unchanged
    // and skip the lookup in the new carrier.
    m_keyNumber = 0;
    m_carrier = carrier;
    m_key = nullptr;
    Resize();
}

void TQuorKeyDrawCtrl::SetKeyIndex(quint32 number)
{
    if (number == m_keyNumber)
        return;
    m_key = nullptr;
    // Without a carrier the number is not stored, so the same call still takes effect once a
    // carrier is set.
    if (m_carrier) {
        m_keyNumber = number;
        m_key = m_carrier->GetKey(number);
    }
    if (!m_key || !ReadKeyGeometry(m_key, m_info))
        m_info.ResetGeometry();
    Resize();
}

void TQuorKeyDrawCtrl::SetKeyText(const QString& text)
{
    m_keyText = text;
    update();
}

void TQuorKeyDrawCtrl::SetDefaultText(const QString& text)
{
    if (text == m_defaultText)
        return;
    m_defaultText = text;
    update();
}

void TQuorKeyDrawCtrl::SetDefaultTextColor(qint32 colour)
{
    if (colour == m_defaultTextColor)
        return;
    m_defaultTextColor = colour;
    update();
}

void TQuorKeyDrawCtrl::SetKeyBorderSize(float size)
{
    if (size == m_info.Border)
        return;
    m_info.Border = size;
    update();
}

void TQuorKeyDrawCtrl::SetKeyBorderColor(qint32 colour)
{
    SetColour(m_info.BorderColor, colour);
}

void TQuorKeyDrawCtrl::SetKeyFaceColor(qint32 colour)
{
    SetColour(m_info.FaceColor, colour);
}

void TQuorKeyDrawCtrl::SetColour(quint32& field, qint32 colour)
{
    // The field holds ARGB, so the platform colour is converted before the comparison.
    const quint32 argb = Quorpaint_ns::ColorToARGB(Quorpaint_ns::TColor(colour));
    if (argb == field)
        return;
    field = argb;
    update();
}

void TQuorKeyDrawCtrl::Resize()
{
    // The resize calls below can re-enter through resizeEvent; the flag stops that recursion.
    if (m_resizing)
        return;
    m_resizing = true;
    const int w = int(m_info.OuterWidth + m_info.Border);
    const int h = int(m_info.OuterHeight + m_info.Border);
    // Comes before the scale is computed, because it sets the width too.
    if (height() == 0 && m_naturalSize.isValid())
        resize(m_naturalSize);
    if (w > 0) {
        // For a cap of 200 by 100 with border in a widget 50 wide, the scale is 0.25 and the
        // height becomes 25.
        m_scale = float(width()) / float(w);
        resize(width(), int(float(h) * m_scale));
    }
    m_resizing = false;
    update();
}

void TQuorKeyDrawCtrl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Resize();
}

void TQuorKeyDrawCtrl::paintEvent(QPaintEvent*)
{
    if (!isVisible())
        return;
    QPainter painter(this);
    OnDraw(painter);
}

void TQuorKeyDrawCtrl::OnDraw(QPainter& painter)
{
    // The same sums as in Resize, so the centre is in unscaled cap units and fits the widget after
    // painter.scale.
    const int cx = int((m_info.OuterWidth + m_info.Border) / 2);
    const int cy = int((m_info.OuterHeight + m_info.Border) / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!m_key || m_designing) {
        // The control's own cap with the text shown while no key resolves.
        m_info.Label.SetText(m_keyText.isEmpty() ? m_defaultText : m_keyText);
        m_info.FaceColor = kNoKeyFaceColour;
        m_info.TextColor = Quorpaint_ns::ColorToARGB(Quorpaint_ns::TColor(m_defaultTextColor));
        painter.scale(m_scale, m_scale);
        DrawKey(cx, cy, painter, m_info, m_options);
    } else if (dynamic_cast<IIOUnit*>(m_key->GetKeyCarrier())) {
        // Reached only when the key's carrier is an IIOUnit; for other carriers nothing is drawn.
        painter.scale(m_scale, m_scale);
        // At 96 pixels per inch this gives about 2.65; the check avoids a division by zero.
        m_options.TextScale = m_options.PixelsPerInch > 0 ? 254.0f / float(m_options.PixelsPerInch) : 1.0f;
        DrawKeyObject(cx, cy, painter, m_key, m_options);
    }
    painter.restore();
}

} // namespace Krd_ns

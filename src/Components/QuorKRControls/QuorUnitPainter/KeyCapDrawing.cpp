/*
 * Paints key caps from a TKeyDrawInfo and fills such records from the hardware database or a
 * project key. DrawKeyObject() runs the whole path: it starts from the default record, lets the
 * readers for geometry, font and label overwrite what they find, and passes the result to
 * DrawKey(). The cap is painted from back to front, each layer covering the middle of the one
 * before, and the label comes last. The readers report missing data by returning false and leave
 * the defaults in place, so a cap can be drawn from incomplete data.
 */
#include "KeyCapDrawing.h"

#include "Colortools.h"
#include "GlobalDefBuffer.h"
#include "HWKFTreeSource.h"
#include "IBlockObject.h"
#include "IHWInfoDB.h"
#include "IKRObject.h"
#include "IKey.h"
#include "IQuorXMLDefinitionProvider.h"
#include "QuorPropertyManager.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace Krd_ns {

namespace {

QColor Argb(quint32 value)
{
    // The QColor constructor that takes a QRgb ignores the alpha byte, so fromRgba() is needed to
    // keep it.
    return QColor::fromRgba(QRgb(value));
}

// Factor 0 is the darkened colour, 1 the face colour.
constexpr float kBevelPositions[] = {0.0f, 0.2f, 0.25f, 0.3f, 0.6f, 0.65f, 0.7f, 1.0f};
// The outer fifth of a bevel stays fully dark and the inner 30 percent has the plain face colour,
// so the shade changes only between the two.
constexpr float kBevelFactors[] = {0.0f, 0.0f, 0.01f, 0.1f, 0.8f, 0.95f, 1.0f, 1.0f};

QColor Mix(quint32 dark, quint32 face, float factor)
{
    const QColor a = Argb(dark), b = Argb(face);
    // Interpolates one channel and rounds it: from 0 to 221 with factor 0.8 gives 176.8, stored as
    // 177.
    const auto channel = [factor](int from, int to) { return int(std::lround(from + (to - from) * factor)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

// A bevel from its outer edge (dark) to its inner edge (face).
void FillBevel(QPainter& painter, const QPolygonF& quad, QPointF outer, QPointF inner, quint32 dark,
               quint32 face)
{
    // The gradient runs straight across the bevel, so points at the same depth get the same shade,
    // also along the slanted ends where two bevels meet.
    QLinearGradient gradient(outer, inner);
    for (size_t i = 0; i < std::size(kBevelPositions); ++i)
        gradient.setColorAt(kBevelPositions[i], Mix(dark, face, kBevelFactors[i]));
    painter.setBrush(gradient);
    painter.drawPolygon(quad);
}

// The static value of a key type's definition as a number; false when it is not there.
bool TypeValue(const Bo_ns::TXMLClassDef* definition, const char* name, qint32& value)
{
    QString text;
    if (!Keyfunctions_ns::GetXMLStaticValue(definition, QString::fromLatin1(name), text))
        return false;
    bool ok = false;
    // The text is read as a decimal number. When that fails, value has already become 0, so a
    // caller may use it only after a true result.
    value = text.toInt(&ok);
    return ok;
}

} // namespace

quint32 KeyFaceColour(const TKeyDrawInfo& info, const TKeyDrawOptions& options)
{
    // kdoAuthorised counts only together with kdoShowAuthorised; alone it leaves the face colour
    // as it is.
    if (options.Bits & TKeyDrawOptions::kdoShowAuthorised)
        return (options.Bits & TKeyDrawOptions::kdoAuthorised) ? 0xFFFF0000u : 0xFFFFFFFFu;
    return info.FaceColor;
}

void DrawKey(int cx, int cy, QPainter& painter, const TKeyDrawInfo& info, const TKeyDrawOptions& options)
{
    const float oW = info.OuterWidth, oH = info.OuterHeight;
    const float iW = info.InnerWidth, iH = info.InnerHeight;
    const float b = info.Border;
    const float x = float(cx), y = float(cy);
    const QRectF face(x - iW / 2, y - iH / 2, iW, iH);
    if (options.Bits & TKeyDrawOptions::kdoCap) {
        const quint32 t = KeyFaceColour(info, options);
        painter.save();
        painter.setPen(Qt::NoPen);
        // The rim adds half of Border on each side of the body: a width of 190 with border 8 fills
        // 198 units, 4 beyond either edge.
        painter.fillRect(QRectF(x - (oW + b) / 2, y - (oH + b) / 2, oW + b, oH + b), Argb(info.BorderColor));
        if (options.Bits & TKeyDrawOptions::kdoBevel) {
            // The left and top bevels use the milder shade and the right and bottom ones the
            // deeper, which makes the cap look raised and lit from the upper left.
            const quint32 half = Quorpaint_ns::LightenARGB(t, -50);
            const quint32 deep = Quorpaint_ns::LightenARGB(t, -80);
            // Names starting with o and u are the outer corners, those with i and j the face
            // corners, upper before lower. The underscore in or_ is needed because "or" is an
            // operator word in C++.
            const QPointF ol(x - oW / 2, y - oH / 2), or_(x + oW / 2, y - oH / 2);
            const QPointF ul(x - oW / 2, y + oH / 2), ur(x + oW / 2, y + oH / 2);
            const QPointF il(x - iW / 2, y - iH / 2), ir(x + iW / 2, y - iH / 2);
            const QPointF jl(x - iW / 2, y + iH / 2), jr(x + iW / 2, y + iH / 2);
            FillBevel(painter, QPolygonF{ol, ul, jl, il}, QPointF(x - oW / 2, y), QPointF(x - iW / 2, y),
                      half, t);
            FillBevel(painter, QPolygonF{ol, or_, ir, il}, QPointF(x, y - oH / 2), QPointF(x, y - iH / 2),
                      half, t);
            FillBevel(painter, QPolygonF{or_, ur, jr, ir}, QPointF(x + oW / 2, y), QPointF(x + iW / 2, y),
                      deep, t);
            FillBevel(painter, QPolygonF{ul, ur, jr, jl}, QPointF(x, y + oH / 2), QPointF(x, y + iH / 2),
                      deep, t);
        } else {
            painter.fillRect(QRectF(x - oW / 2, y - oH / 2, oW, oH), Argb(info.BodyColor));
        }
        painter.fillRect(face, Argb(t));
        // Only a square face has room for the round lamp.
        if ((options.Bits & TKeyDrawOptions::kdoLamp) && iW == iH) {
            QLinearGradient gradient(face.topLeft(), face.bottomRight());
            gradient.setColorAt(0, Argb(Quorpaint_ns::LightenARGB(t, -15)));
            gradient.setColorAt(1, Argb(Quorpaint_ns::LightenARGB(t, 25)));
            painter.setBrush(gradient);
            // The lamp covers 80 percent of the face's side: a face of 161 gives a radius of 64.4.
            const float r = 0.4f * iW;
            painter.drawEllipse(QPointF(x, y), r, r);
        }
        painter.restore();
    }
    // The label does not depend on kdoCap, so a caller can draw the text alone over something
    // already painted.
    if (options.Bits & TKeyDrawOptions::kdoLabel)
        DrawKeyText(painter, face, info, options);
}

void DrawKeyText(QPainter& painter, const QRectF& face, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options)
{
    const int lines = info.Label.Count();
    if (lines == 0)
        return;
    // The font list is asked once per process, at the first label drawn; a font installed later is
    // not noticed.
    static const bool hasArial = QFontDatabase::hasFamily(QStringLiteral("Arial"));
    // Without Arial the generic sans-serif family.
    QFont font(hasArial ? QStringLiteral("Arial") : QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Points of the key's font, as key units under the caller's transform.
    const double points = double(info.FontSize) * double(options.TextScale);
    // A point is 1/72 inch: 8 points at 96 pixels per inch are 10.67, rounded to 11. The lower
    // limit of 1 is there because Qt rejects a pixel size of 0.
    const double pixels = points * double(options.PixelsPerInch) / 72.0;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(info.FontStyle & 1);
    font.setItalic(info.FontStyle & 2);
    painter.save();
    painter.setFont(font);
    painter.setPen(Argb(info.TextColor));
    const double h = QFontMetricsF(font, painter.device()).height();
    const double yc = face.top() + face.height() / 2;
    for (int i = 0; i < lines; ++i) {
        // The block of lines is centred on the face: two lines of height 13 start at yc - 13 and
        // yc. Each row is cut to the face, and drawText() clips to its rectangle, so long or
        // numerous lines do not spill over the bevel.
        const QRectF row = QRectF(face.left(), yc - lines * h / 2 + i * h, face.width(), h).intersected(face);
        painter.drawText(row, Qt::AlignCenter | Qt::TextSingleLine, info.Label.Line(i));
    }
    painter.restore();
}

bool ReadKeyTypeGeometry(Hwinfo_ns::IHWInfoDB* database, quint32 type, TKeyDrawInfo& info)
{
    if (!database)
        return false;
    const QString name = database->GetDefineName(QStringLiteral("QUOR_HW_KEYTYPE"), qint32(type));
    Bo_ns::IQuorXMLDefinitionProvider* provider = database->AsXMLDefinitionProvider();
    Bo_ns::TGlobalDefBuffer* classes = provider ? provider->GetXMLClassCache() : nullptr;
    if (!classes)
        return false;
    // The class cache is searched with the upper-case name.
    const auto found = classes->find(name.toUpper());
    if (found == classes->end())
        return false;
    const Bo_ns::TXMLClassDef* definition = &found->second;
    // A size the type leaves out keeps the cap's own, rather than a cap of the "unset" word.
    qint32 value = 0;
    TKeyDrawInfo read = info;
    read.Border = 8.0f;
    if (TypeValue(definition, "PKWidth", value))
        read.OuterWidth = float(value);
    if (TypeValue(definition, "PKHeight", value))
        read.OuterHeight = float(value);
    if (TypeValue(definition, "PKInnerWidth", value))
        read.InnerWidth = float(value);
    if (TypeValue(definition, "PKInnerHeight", value))
        read.InnerHeight = float(value);
    // Unlike the sizes, missing flags become 0 and do not keep the value that info came with.
    read.Flags = TypeValue(definition, "Flags", value) ? value : 0;
    info = read;
    return true;
}

bool ReadKeyGeometry(IKey* key, TKeyDrawInfo& info)
{
    // The null test must stay first, as the key is asked for its type while the arguments are
    // evaluated.
    return key && ReadKeyTypeGeometry(Hwinfo_ns::GetHWInfoDB(), key->GetPanelKeyType(), info);
}

bool ReadKeyFont(IKRObject* object, TKeyDrawInfo& info, const QString& child)
{
    Bo_ns::IQuorPropertyManager* props = object ? object->AsPropertyManager() : nullptr;
    if (!props || !props->FindProperty(child, true))
        return false;
    // The reference may lead to nothing or to another kind of object; the cast then gives null and
    // the font counts as missing.
    auto* font = dynamic_cast<IKRObject*>(object->GetReferencedObject(child));
    Bo_ns::IQuorPropertyManager* fontProps = font ? font->AsPropertyManager() : nullptr;
    if (!fontProps)
        return false;
    const auto number = [fontProps](const QString& name) {
        return fontProps->FindProperty(name, true) ? fontProps->GetPropInt32(name) : 0;
    };
    // Without "Points" the size already in info stays, whereas the style is always rewritten and a
    // missing property means not bold or not italic.
    if (fontProps->FindProperty(QStringLiteral("Points"), true))
        info.FontSize = number(QStringLiteral("Points"));
    info.FontStyle = (number(QStringLiteral("FontBold")) != 0 ? 1 : 0) |
                     (number(QStringLiteral("FontItalic")) != 0 ? 2 : 0);
    return true;
}

bool ReadKeyLabel(IKey* key, TKeyDrawInfo& info)
{
    Bo_ns::TQuorPropertyManager* props = key && key->AsKRO() ? key->AsKRO()->AsPropertyManager() : nullptr;
    if (!props)
        return false;
    // A key whose label is empty still returns true, and the old label is cleared.
    info.Label.SetText(props->GetPropertyText(QStringLiteral("Label"), nullptr, QString()));
    return true;
}

void DrawKeyObject(int cx, int cy, QPainter& painter, IKey* key, const TKeyDrawOptions& options)
{
    // The results are ignored on purpose of the defaults: a null key gives the standard cap of 190
    // units without text. No reader sets colours, so these are the defaults too.
    TKeyDrawInfo info;
    ReadKeyGeometry(key, info);
    ReadKeyFont(key ? key->AsKRO() : nullptr, info, QStringLiteral("FontOptions"));
    ReadKeyLabel(key, info);
    DrawKey(cx, cy, painter, info, options);
}

} // namespace Krd_ns

#pragma once
// Key caps drawn in key units (0.1 mm) under the caller's world transform: rim, bevel or flat
// body, face, lamp and label lines; and the cap geometry of a hardware key type. Used by the
// unit painter, the key preview and the printout. Any thread that owns the painter.
#include "TKeyDrawInfo.h"

#include <QRectF>

class QPainter;

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Krd_ns {

class IKRObject;
class IKey;

// What one drawing of a cap asks for.
struct TKeyDrawOptions
{
    enum : quint8
    {
        kdoSet = 0x01, // set by every caller, read by no drawing
        kdoCap = 0x02,
        kdoLamp = 0x04,
        kdoLabel = 0x08,
        kdoBevel = 0x20,
        kdoShowAuthorised = 0x40,
        kdoAuthorised = 0x80,
    };
    qint32 PixelsPerInch = 96;
    // Factor on the label's font size.
    float TextScale = 1.0f;
    quint8 Bits = 0x2F;
};

// Draws the cap centred at (cx, cy).
void DrawKey(int cx, int cy, QPainter& painter, const TKeyDrawInfo& info, const TKeyDrawOptions& options);
// Draws the label lines centred as one block in the face rectangle.
void DrawKeyText(QPainter& painter, const QRectF& face, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options);
// The face colour of a drawing: red or white when the authorised state is shown, else the info's.
quint32 KeyFaceColour(const TKeyDrawInfo& info, const TKeyDrawOptions& options);
// The cap sizes and flags of the hardware key type with the number ("PKWidth", "PKHeight",
// "PKInnerWidth", "PKInnerHeight", "Flags" of its definition "QUOR_HW_KEYTYPE.<name>"); border 8.
// False, the info unchanged, when the database defines no such type.
bool ReadKeyTypeGeometry(Hwinfo_ns::IHWInfoDB* database, quint32 type, TKeyDrawInfo& info);
// The same for a project key's panel key type, from the process's hardware database.
bool ReadKeyGeometry(IKey* key, TKeyDrawInfo& info);
// Font size ("Points") and style (bit 0 "FontBold", bit 1 "FontItalic") of the font that the
// object's reference named child ("FontOptions" for every caller) refers to; false, the info
// unchanged, when the object has no such font.
bool ReadKeyFont(IKRObject* object, TKeyDrawInfo& info, const QString& child);
// The key's "Label", split into lines at "\"; false without a key.
bool ReadKeyLabel(IKey* key, TKeyDrawInfo& info);
// A fresh cap of the key's geometry, font and label, drawn centred at (cx, cy).
void DrawKeyObject(int cx, int cy, QPainter& painter, IKey* key, const TKeyDrawOptions& options);

} // namespace Krd_ns

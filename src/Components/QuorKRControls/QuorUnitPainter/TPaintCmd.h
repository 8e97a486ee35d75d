#pragma once
// One drawable element of the unit painter: a symbol, line, key, display, encoder, text, image
// or a tool element of the painter. Commands are values: copied into the painter's storage,
// grouped, drawn, hit-tested and destroyed with the storage. Used under the painter's lock.
#include "TKeyDrawInfo.h"
#include "TUPConnectionPoint.h"

#include "UnitItemIdent.h"

#include <QBrush>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QImage;

namespace Hwinfo_ns {
class IHWDisplay;
class IHWEncoder;
class IHWKey;
class IHWPaintCmd;
} // namespace Hwinfo_ns

namespace Krd_ns {

class TUPCmdFormatters;

class TPaintCmd
{
public:
    // Kinds; the names are the hardware database's kind table.
    enum : quint32
    {
        pcNoCmd = 0,
        pcSens = 1,
        pcRect = 2,
        pcLine = 3,
        pcElipse = 4,
        pcSlot = 5,
        pcHole = 6,
        pcScrew = 7,
        pcBnc = 8,
        pcRJ45 = 9,
        pcMadi = 10,
        pcKey = 11,
        pcDisplay = 12,
        pcSpeaker = 13,
        pcText = 14,
        pcEncoder = 15,
        pcXLR3 = 16,
        pcXLR4 = 17,
        pcConnector = 18,
        pcTFT = 19,
        pcToolLine = 20,
        pcToolText = 21,
        pcNetConnection = 22,
        pcImage = 23,
        pcView = 24,
        pcFader = 25,
        pcTextExport = 26,
        pcFaderLED = 27,
        pcFaderLevel = 28,
        pcMetafile = 100,
    };
    static constexpr int kKindCount = 101;

    // Selectable-type bits (TypeMask).
    enum : quint32
    {
        tmNone = 0,
        tmPort = 1,
        tmKey = 2,
        tmDisplay = 4,
        tmEncoder = 8,
        tmNull = 32,
        tmConnector = 64,
        tmNetConnection = 128,
    };

    // State bits.
    enum : quint32
    {
        stFormatter = 0x00400000,
        stBlink = 0x00800000,
        stCompatible = 0x01000000,
        stNetConnection = 0x02000000,
        stHighlighted = 0x08000000,
        stSelected = 0x10000000,
        stDragDest = 0x20000000,
    };
    // Change marks of State.
    enum : quint32
    {
        chFormatter = 0x10000000,
        chBlink = 0x20000000,
        chStateSet = 0x40000000,
        chStateCleared = 0x80000000,
    };
    // Options bit 31: the command embeds another part's view.
    static constexpr quint32 kEmbedOption = 0x80000000;
    static constexpr qint16 kNoFormatter = -2;

    // The name of a kind in messages: the table's entry, "_NO_" for 29 to 99, "UNKNOWN" outside.
    static QString KindName(qint64 kind);

    // Bare: a reset command with the type mask.
    explicit TPaintCmd(quint32 typeMask = tmNone);
    // From a paint command of the hardware database.
    explicit TPaintCmd(Hwinfo_ns::IHWPaintCmd* source);
    // From the part's key, display and encoder definitions; the offset is added to the number.
    TPaintCmd(Hwinfo_ns::IHWKey* key, quint16 offset);
    TPaintCmd(Hwinfo_ns::IHWDisplay* display, quint16 offset);
    TPaintCmd(Hwinfo_ns::IHWEncoder* encoder, quint16 offset);
    // Copies take no picture, pen or brush: they make their own when drawn.
    TPaintCmd(const TPaintCmd& other);
    TPaintCmd& operator=(const TPaintCmd& other);
    ~TPaintCmd();

    // The process's null command: "none" in every command pointer of the painter.
    static TPaintCmd* NullCmd();

    void Reset();
    void SetType(quint32 kind);
    void InitKind();
    // Run when the command is taken into a storage.
    void InitPaintData();
    void MoveBy(int deltaX, int deltaY);
    float PenWidth() const;
    void SetHighlighted(bool on);
    void SetCompatible(bool on);
    void SetBlink(bool on);
    void ToggleBlink();
    void SetFormatter(qint16 index);
    void ClearFormatter();
    void ApplyFormatter(const TUPCmdFormatters* formatters, int index);
    void ReleaseGraphics();
    // Same PortIdent, TypeMask, ElemIdent and OwnerIdent.
    bool IsSameElement(const TPaintCmd& other) const;
    // A picture rendered for this command alone: owned and deleted with it.
    void SetOwnedImage(QImage* image);

    quint32 Type = pcNoCmd;
    quint8 Modified = 0;
    quint8 OwnsImage = 0;
    std::unique_ptr<TKeyDrawInfo> KeyDrawInfo;
    quint32 BrushColor = 0xFF000000;
    quint32 PenColor = 0xFF000000;
    std::unique_ptr<QPen> Pen;
    std::unique_ptr<QBrush> Brush;
    QImage* Image = nullptr;
    Hwinfo_ns::IHWPaintCmd* Source = nullptr;
    TUnitItemIdent ElemIdent;
    TUnitItemIdent PortIdent;
    TUnitItemIdent ParentIdent;
    TUnitItemIdent OwnerIdent;
    quint16 OwnerItem = 0;
    quint32 State = 0;
    quint32 Changes = 0;
    qint32 Order = -1;
    quint32 PColor = 0;
    quint32 BColor = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Weight = 0;
    quint32 Options = 0;
    QString Text;
    quint32 Tag = 0;
    quint32 TypeMask = tmNone;
    quint32 ViewIndex = 0;
    quint32 Reserved = 0;
    quint32 Hash = 0;
    QPoint DrawOffset;
    float Angle = 0;
    QPointF RotationCentre;
    std::vector<TUPConnectionPoint> ConnectionPoints;
    void* Listener = nullptr;
    qint16 FormatterIndex = kNoFormatter;
    quint32 Facing = 0;
    qint32 LinkedNodeIndex = -1;

private:
    void CopyFrom(const TPaintCmd& other);
    // Forgets (does not delete) pen, brush and picture.
    void ForgetGraphics();
    void SetState(quint32 bit, bool on);
};

} // namespace Krd_ns

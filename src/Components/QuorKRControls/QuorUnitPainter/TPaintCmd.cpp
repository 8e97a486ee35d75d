/*
 * Builds, copies and changes the single elements of a unit view, such as keys, displays, encoders,
 * ports and connections. The constructors for hardware objects reset the command, read its values
 * from the object's property manager and finish with InitKind(), which sets what depends on the
 * kind. Pen, brush and picture are kept apart from these values: they are dropped when the kind
 * changes and are not copied. Changes to state bits, blinking and the formatter are also noted in
 * Changes.
 */
#include "TPaintCmd.h"

#include "TUPCmdFormatters.h"

#include "HWPaintCmd.h"
#include "IBlockObject.h"
#include "IHWDisplay.h"
#include "IHWEncoder.h"
#include "IHWInfo.h"
#include "IHWKey.h"
#include "IHWPaintCmd.h"
#include "IQuorPropertyManager.h"
#include "ThreadTrace.h"

#include <QImage>

namespace Krd_ns {

namespace {

Bo_ns::IQuorPropertyManager* Properties(Hwinfo_ns::IHWInfo* info)
{
    // A null object gives a null manager, which the readers below turn into empty text or 0, so
    // the constructors need no checks of their own for each property.
    return info ? info->GetPropertyManager() : nullptr;
}

QString ReadText(Bo_ns::IQuorPropertyManager* pm, const QString& name)
{
    return pm ? pm->GetPropertyText(name, nullptr, QString()) : QString();
}

float Coordinate(Bo_ns::IQuorPropertyManager* pm, const QString& name)
{
    return pm ? float(pm->GetPropInt32(name)) : 0.0f;
}

quint32 Word(Bo_ns::IQuorPropertyManager* pm, const QString& name)
{
    return pm ? pm->GetPropUInt32(name) : 0;
}

} // namespace

QString TPaintCmd::KindName(qint64 kind)
{
    // The parameter is signed and wide so that callers can pass a kind through qint32: 0xFFFFFFFF
    // arrives as -1 and is named UNKNOWN.
    if (kind < 0 || kind >= kKindCount)
        return QStringLiteral("UNKNOWN");
    return Hwinfo_ns::THWPaintCmd::KindName(quint32(kind));
}

TPaintCmd* TPaintCmd::NullCmd()
{
    // One object shared by the whole process; whatever is written to it is seen by everyone who
    // holds the pointer.
    static TPaintCmd null(tmNull);
    return &null;
}

TPaintCmd::TPaintCmd(quint32 typeMask)
{
    // Reset() sets TypeMask to tmNone, so the mask must be assigned after it.
    Reset();
    TypeMask = typeMask;
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWPaintCmd* source)
{
    Reset();
    Weight = 0;
    Source = source;
    auto* pm = source ? Properties(source->AsHWInfo()) : nullptr;
    Type = Word(pm, QStringLiteral("Command"));
    PortIdent = TUnitItemIdent(Word(pm, QStringLiteral("PortInfo")));
    PColor = Word(pm, QStringLiteral("PColor"));
    BColor = Word(pm, QStringLiteral("BColor"));
    X1 = Coordinate(pm, QStringLiteral("X1"));
    Y1 = Coordinate(pm, QStringLiteral("Y1"));
    X2 = Coordinate(pm, QStringLiteral("X2"));
    Y2 = Coordinate(pm, QStringLiteral("Y2"));
    Options = Word(pm, QStringLiteral("OptionsAll"));
    Text = ReadText(pm, QStringLiteral("Text"));
    Hash = Word(pm, QStringLiteral("Hash"));
    Facing = Word(pm, QStringLiteral("Facing")) & 0xFF;
    // Must follow the reading of Type, since the kind decides on TypeMask, Order and the
    // connection points.
    InitKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWKey* key, quint16 offset)
{
    Reset();
    Weight = 0;
    auto* pm = key ? Properties(key->GetHWInfo()) : nullptr;
    Type = pcKey;
    // The item number is the key's ID moved by the offset of its sub-part and kept to 16 bits:
    // offset 32 and ID 5 give 37.
    PortIdent.Item = quint16(offset + (key ? key->GetHWInfo()->AsBlockObject()->GetID() : 0));
    X1 = Coordinate(pm, QStringLiteral("X"));
    Y1 = Coordinate(pm, QStringLiteral("Y"));
    Options = Word(pm, QStringLiteral("Type")) & 0xFF;
    Text = ReadText(pm, QStringLiteral("DefaultText"));
    PColor = 0;
    BColor = 0xFF656565;
    TypeMask = tmKey;
    // Starts as the default cap; the key's real geometry is not read here.
    KeyDrawInfo = std::make_unique<TKeyDrawInfo>();
    InitKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWDisplay* display, quint16 offset)
{
    Reset();
    Weight = 0;
    auto* pm = display ? Properties(display->AsHWInfo()) : nullptr;
    Type = pcDisplay;
    PortIdent.Item = quint16(offset + (display ? display->AsHWInfo()->AsBlockObject()->GetID() : 0));
    X1 = Coordinate(pm, QStringLiteral("X"));
    Y1 = Coordinate(pm, QStringLiteral("Y"));
    Options = Word(pm, QStringLiteral("Type")) & 0xFF;
    Text = QStringLiteral("Display");
    PColor = 0xFF00FF00;
    BColor = 0xFF000000;
    TypeMask = tmDisplay;
    InitKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWEncoder* encoder, quint16 offset)
{
    Reset();
    Weight = 0;
    auto* pm = encoder ? Properties(encoder->AsHWInfo()) : nullptr;
    Type = pcEncoder;
    PortIdent.Item = quint16(offset + (encoder ? encoder->AsHWInfo()->AsBlockObject()->GetID() : 0));
    X1 = Coordinate(pm, QStringLiteral("X"));
    Y1 = Coordinate(pm, QStringLiteral("Y"));
    // Two bytes share the word, the type's ID above the style: ID 3 with style 2 gives 0x0302.
    Options = (Word(pm, QStringLiteral("IDOfType")) & 0xFF) << 8 | (Word(pm, QStringLiteral("Style")) & 0xFF);
    PColor = 0xFFFFFFFF;
    BColor = 0xFF101010;
    TypeMask = tmEncoder;
    InitKind();
}

TPaintCmd::TPaintCmd(const TPaintCmd& other)
{
    CopyFrom(other);
}

TPaintCmd& TPaintCmd::operator=(const TPaintCmd& other)
{
    // Without this test, assigning a command to itself would throw away its pen, brush and
    // picture.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void TPaintCmd::CopyFrom(const TPaintCmd& other)
{
    // The graphics are dropped and not taken from the other command: with a shared owned picture
    // both destructors would delete it. The copy has no picture until one is set. ForgetGraphics()
    // reads Image and OwnsImage, so both need their initial values before a constructor body runs.
    ForgetGraphics();
    Type = other.Type;
    Modified = other.Modified;
    // A deep copy, so that changing the cap of one command leaves the other alone.
    KeyDrawInfo = other.KeyDrawInfo ? std::make_unique<TKeyDrawInfo>(*other.KeyDrawInfo) : nullptr;
    BrushColor = other.BrushColor;
    PenColor = other.PenColor;
    Source = other.Source;
    ElemIdent = other.ElemIdent;
    PortIdent = other.PortIdent;
    ParentIdent = other.ParentIdent;
    OwnerIdent = other.OwnerIdent;
    OwnerItem = other.OwnerItem;
    State = other.State;
    Changes = other.Changes;
    Order = other.Order;
    PColor = other.PColor;
    BColor = other.BColor;
    X1 = other.X1;
    Y1 = other.Y1;
    X2 = other.X2;
    Y2 = other.Y2;
    Weight = other.Weight;
    Options = other.Options;
    Text = other.Text;
    Tag = other.Tag;
    TypeMask = other.TypeMask;
    ViewIndex = other.ViewIndex;
    Reserved = other.Reserved;
    Hash = other.Hash;
    DrawOffset = other.DrawOffset;
    Angle = other.Angle;
    RotationCentre = other.RotationCentre;
    ConnectionPoints = other.ConnectionPoints;
    Listener = other.Listener;
    FormatterIndex = other.FormatterIndex;
    Facing = other.Facing;
    LinkedNodeIndex = other.LinkedNodeIndex;
}

TPaintCmd::~TPaintCmd()
{
    Pen.reset();
    Brush.reset();
    // An owned picture is deleted here, while one that came from the source is given back through
    // ReleaseImage(). Source is used in both cases and must therefore outlive the command.
    if (OwnsImage) {
        Hwinfo_ns::IHWInfo* info = Source ? Source->AsHWInfo() : nullptr;
        auto* block = info ? info->AsBlockObject() : nullptr;
        const QString name = block && Bo_ns::IBlockObject::IsBlockObject(block, "TPaintCmd::~TPaintCmd")
                                 ? info->GetPropertyManager()->GetPropertyText(
                                       QStringLiteral("MFName"), nullptr, QString())
                                 : QStringLiteral("NO CMDSOURCE");
        ControlsTrace::Print(0x405, u"UPCmd: Delete Bitmap(0x%08X) (not cached) from WMF %s:",
                             quint64(quintptr(Image)), name);
        delete Image;
        Image = nullptr;
        OwnsImage = 0;
    } else if (Image && Source) {
        Source->ReleaseImage();
    }
    Image = nullptr;
    KeyDrawInfo.reset();
}

void TPaintCmd::ForgetGraphics()
{
    Pen.reset();
    Brush.reset();
    // A picture rendered for this command alone has no other owner: forgetting it would lose it.
    if (OwnsImage)
        delete Image;
    Image = nullptr;
    OwnsImage = 0;
}

void TPaintCmd::SetOwnedImage(QImage* image)
{
    // Takes over the image and deletes the owned one held before, so the argument must be a
    // different object. Null leaves the command without a picture.
    ForgetGraphics();
    Image = image;
    OwnsImage = image ? 1 : 0;
}

// Returns the identity, position, state and links to their start values. Text, KeyDrawInfo,
// Facing, Changes and the connection points are not touched. Weight becomes 1 here, but the
// constructors for hardware objects set it to 0 afterwards.
void TPaintCmd::Reset()
{
    Options = 0;
    State = 0;
    X1 = Y1 = X2 = Y2 = 0;
    Type = pcNoCmd;
    PColor = 0;
    BColor = 0;
    Tag = 0;
    TypeMask = tmNone;
    ViewIndex = 0;
    Reserved = 0;
    Hash = 0;
    OwnerItem = 0;
    Angle = 0;
    RotationCentre = QPointF();
    // Only the words: the device bytes stay.
    ElemIdent.Unit = ElemIdent.Item = 0;
    OwnerIdent.Unit = OwnerIdent.Item = 0;
    PortIdent.Unit = PortIdent.Item = 0;
    ParentIdent = TUnitItemIdent();
    Weight = 1.0f;
    Order = -1;
    Source = nullptr;
    Listener = nullptr;
    FormatterIndex = kNoFormatter;
    LinkedNodeIndex = -1;
    ForgetGraphics();
}

void TPaintCmd::SetType(quint32 kind)
{
    // Setting the same kind again keeps the graphics and the connection points, which InitKind()
    // would discard.
    if (kind == Type)
        return;
    Type = kind;
    InitKind();
}

void TPaintCmd::InitKind()
{
    ForgetGraphics();
    switch (Type) {
    case pcNoCmd:
        break;
    case pcSens:
    case pcRect:
    case pcElipse:
    case pcSlot:
    case pcBnc:
    case pcRJ45:
    case pcMadi:
    case pcSpeaker:
    case pcXLR3:
    case pcXLR4:
    case pcTFT:
    case pcImage:
    case pcMetafile:
        TypeMask = tmPort;
        break;
    case pcLine:
    case pcHole:
    case pcScrew:
    case pcText:
    case pcToolLine:
    case pcToolText:
    case pcView:
    case pcFader:
    case pcTextExport:
    case pcFaderLED:
    case pcFaderLevel:
        Order = 0;
        break;
    case pcKey:
    case pcDisplay:
    case pcEncoder:
        Order = 1000;
        // TypeMask is left alone for these three kinds, as their own constructors have set it
        // before calling InitKind().
        break;
    case pcConnector:
        // Replaces whatever points there were with a single default one.
        ConnectionPoints.assign(1, TUPConnectionPoint());
        TypeMask = tmConnector;
        break;
    case pcNetConnection:
        TypeMask = tmNetConnection;
        State |= stNetConnection;
        break;
    default:
        ControlsTrace::Print(0x402, u"TPaintCmd - cmd-type(%s) not handled with this constructor!",
                             KindName(qint64(qint32(Type))));
        break;
    }
}

void TPaintCmd::InitPaintData()
{
    if (Type == pcNetConnection) {
        // A net connection has two ends and gets one default point for each; earlier points are
        // lost.
        ConnectionPoints.assign(2, TUPConnectionPoint());
        return;
    }
    // The range test relies on the numeric order of the kind constants, so a kind inserted between
    // pcSens and pcToolText is accepted here without a trace.
    if ((Type >= pcSens && Type <= pcToolText) || Type == pcImage || Type == pcMetafile)
        return;
    ControlsTrace::Print(0x402, u"TPaintCmd - cmd-type(%s) not handled for paintdata init!",
                         KindName(qint64(qint32(Type))));
}

void TPaintCmd::MoveBy(int deltaX, int deltaY)
{
    X1 += float(deltaX);
    Y1 += float(deltaY);
    // Only a line has its second point moved along: from (10, 10) to (50, 10), moved by (5, 0), it
    // runs from (15, 10) to (55, 10). For other kinds X2 and Y2 stay as they are.
    if (Type == pcLine) {
        X2 += float(deltaX);
        Y2 += float(deltaY);
    }
}

float TPaintCmd::PenWidth() const
{
    // Blinking and the compatible state do not widen the pen. For a connector, highlighting wins
    // over selection, so one that is both gets width 5 and not 3.
    const bool any = (State & (stHighlighted | stSelected | stDragDest)) != 0;
    switch (Type) {
    case pcConnector:
        if (State & stHighlighted)
            return 5.0f;
        return (State & (stSelected | stDragDest)) ? 3.0f : 1.0f;
    case pcNetConnection:
        return any ? 2.0f : 1.0f;
    default:
        return any ? 10.0f : 1.0f;
    }
}

void TPaintCmd::SetState(quint32 bit, bool on)
{
    if (on)
        State |= bit;
    else
        State &= ~bit;
    // The change is noted even if the bit already had this value. Setting and then clearing a bit
    // leaves both marks in Changes, so the current value has to be read from State.
    Changes |= on ? chStateSet : chStateCleared;
}

void TPaintCmd::SetHighlighted(bool on)
{
    SetState(stHighlighted, on);
}

void TPaintCmd::SetCompatible(bool on)
{
    SetState(stCompatible, on);
}

void TPaintCmd::SetBlink(bool on)
{
    // Unlike SetState(), an unchanged value leaves no mark. The test also makes the toggle below
    // correct, because it is reached only when the bit has to flip.
    if (((State & stBlink) != 0) == on)
        return;
    State ^= stBlink;
    Changes |= chBlink;
}

void TPaintCmd::ToggleBlink()
{
    State ^= stBlink;
    Changes |= chBlink;
}

void TPaintCmd::SetFormatter(qint16 index)
{
    if (index == FormatterIndex)
        return;
    FormatterIndex = index;
    // The bit is set for whatever index comes in, so a formatter is removed with ClearFormatter()
    // and not by passing kNoFormatter.
    State |= stFormatter;
    Changes |= chFormatter;
}

void TPaintCmd::ClearFormatter()
{
    if (FormatterIndex == kNoFormatter)
        return;
    FormatterIndex = kNoFormatter;
    State &= ~stFormatter;
    Changes |= chFormatter;
}

void TPaintCmd::ApplyFormatter(const TUPCmdFormatters* formatters, int index)
{
    if (!formatters)
        return;
    // The entry is chosen by the caller's index and not by FormatterIndex. An index without an
    // entry leaves both colours as they were, and neither State nor Changes is altered.
    const TUPCmdFormatInfo* entry = formatters->At(index);
    if (!entry)
        return;
    BrushColor = entry->BrushColor;
    PenColor = entry->PenColor;
}

void TPaintCmd::ReleaseGraphics()
{
    // Frees only the pen and brush; the picture stays, in contrast to ForgetGraphics().
    Pen.reset();
    Brush.reset();
}

bool TPaintCmd::IsSameElement(const TPaintCmd& other) const
{
    // Compares identity alone: two commands with different positions, colours or states still
    // count as the same element, and ParentIdent is not considered.
    return PortIdent == other.PortIdent && TypeMask == other.TypeMask && ElemIdent == other.ElemIdent &&
           OwnerIdent == other.OwnerIdent;
}

} // namespace Krd_ns

// The unit painter's passes and the drawing of its commands: the list context of a pass, the
// walk over the unit groups, the state look of each command and its hit areas.
#include "TQuorUnitPainter.h"

#include "KeyCapDrawing.h"
#include "TUPCellAction.h"

#include "Colortools.h"
#include "IBlockObject.h"
#include "IHWInterface.h"
#include "IHWPaintCmd.h"
#include "IHWPartInfo.h"
#include "IIOUnit.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IQuorBaseControlRender.h"
#include "MainThread.h"
#include "TBAutoLock.h"
#include "TPaintBufferInfo.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "ThreadTrace.h"

#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Krd_ns {

namespace {

using Quorutil_ns::TBAutoLock;

// The alpha byte is kept: QColor's constructor from a QRgb would drop it, and half-transparent
// fills would come out solid.
QColor Argb(quint32 value)
{
    return QColor::fromRgba(QRgb(value));
}

// Display sizes by display type 0 to 4; larger types draw nothing.
constexpr float kDisplayWidth[] = {0, 275, 210, 420, 840};
// Both tables are indexed by the low byte of a display command's Options. Their lengths must stay
// equal, because PaintCommand checks the index against the width table alone before it reads both.
constexpr float kDisplayHeight[] = {0, 190, 105, 105, 105};

// Encoder styles 0 to 6: hit half-size, knob radius and inner radius.
constexpr float kEncoderHit[] = {0, 110, 65, 90, 65, 65, 200};
// The fader, style 6, has zero radii here: its branch in PaintEncoder draws from fixed measures
// and needs just the hit size.
constexpr float kEncoderKnob[] = {0, 80, 55, 80, 55, 55, 0};
constexpr float kEncoderInner[] = {0, 60, 45, 60, 45, 45, 0};
// Ring colours of style 5 as platform colours (0x00BBGGRR).
constexpr Quorpaint_ns::TColor kRingColours[] = {0xFF0000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                                 0xFF80FF, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
constexpr quint32 kGrey = 0xFF808080;

// The point at radius r and angle a (degrees, clockwise on screen, y downwards).
QPointF Polar(float x, float y, float r, float a)
{
    // With y pointing down a growing angle turns clockwise. At 120 degrees the cosine is -0.5 and
    // the sine about 0.87, so the point lies to the lower left of the centre; 270 degrees is
    // straight up.
    const double rad = double(a) * M_PI / 180.0;
    return QPointF(x + r * std::cos(rad), y + r * std::sin(rad));
}

} // namespace

quint32 TQuorUnitPainter::EncoderRingColour(quint32 index)
{
    // Indexes past the table take grey rather than reading beyond it.
    if (index >= std::size(kRingColours))
        return kGrey;
    // The table has red in its lowest byte, so index 0 (0xFF0000) is blue and index 1 is red. The
    // conversion is needed before Argb can take the value.
    return Quorpaint_ns::ColorToARGB(kRingColours[index]);
}

// Draws an encoder or fader centred on x and y. It expects PaintCommand to have made Pen and Brush
// already, since both are dereferenced unchecked. A style outside 1 to 6 returns before any
// drawing and leaves no hit area.
void TQuorUnitPainter::PaintEncoder(TPaintCmdListContext& context, TPaintCmd& command, QPainter& painter,
                                    float x, float y)
{
    // Options packs two values: the low byte is the style, the next byte the ring colour index
    // that style 5 uses. 0x0305 is style 5 with ring colour 3, green.
    const quint32 style = command.Options & 0xFF;
    if (style == 0 || style > 6)
        return;
    const float r1 = kEncoderKnob[style];
    const float r2 = kEncoderInner[style];
    painter.setPen(*command.Pen);
    painter.setBrush(*command.Brush);
    if (style == 1 || style == 2) {
        if (context.HighQuality) {
            const float longOuter = style == 1 ? 110 : 85, longInner = style == 1 ? 75 : 0;
            const float shortOuter = style == 1 ? 105 : 85, shortInner = style == 1 ? 85 : 0;
            // The scale runs clockwise from lower left (120) over the top to lower right (420, the
            // same as 60), 21 marks in steps of 15 degrees. Multiples of 30 take the long
            // measures, the others the short ones; style 2 uses one length for both.
            for (int a = 120; a <= 420; a += 15) {
                const bool major = a % 30 == 0;
                painter.drawLine(Polar(x, y, major ? longOuter : shortOuter, float(a)),
                                 Polar(x, y, major ? longInner : shortInner, float(a)));
            }
        }
        // Drawn after the scale so that the filled knob covers the inner part of the marks; style
        // 2 draws them right from the centre.
        painter.drawEllipse(QPointF(x, y), r1, r1);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(x, y), r2, r2);
        painter.drawLine(QPointF(x, y), Polar(x, y, r1, 120));
    } else if (style >= 3 && style <= 5) {
        if (context.HighQuality) {
            const float ring = style == 3 ? 90 : 65;
            const quint32 colour = style == 5 ? EncoderRingColour((command.Options >> 8) & 0xFF) : kGrey;
            // The save keeps the command's pen and brush, which the knob below needs again after
            // the ring has been filled without an outline.
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(Argb(colour));
            // drawPie counts in sixteenths of a degree, counterclockwise when positive, so the
            // negative values turn clockwise. Each segment fills 25 of its 36 degrees and leaves a
            // gap of 11; the step at 360 falls on the one at 0, which makes ten visible segments.
            for (int a = 0; a <= 360; a += 36)
                painter.drawPie(QRectF(x - ring, y - ring, 2 * ring, 2 * ring), -a * 16, -25 * 16);
            painter.restore();
        }
        painter.drawEllipse(QPointF(x, y), r1, r1);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(x, y), r2, r2);
    } else {
        // A fader: scale marks, slot, knob with grip lines and the two end marks.
        const int t = int(y - 563);
        // The marks are distances from the slot's top edge t. The slot is 1126 high, twice 563, so
        // it is centred on y.
        for (int mark : {70, 260, 430, 610, 710, 790, 855, 920, 985, 1070}) {
            painter.drawLine(QPointF(x - 130, t + mark), QPointF(x - 30, t + mark));
            painter.drawLine(QPointF(x + 30, t + mark), QPointF(x + 130, t + mark));
        }
        painter.drawRect(QRectF(int(x - 13), t, 26, 1126));
        // The knob comes after the slot and its fill covers the slot's middle; the grip lines
        // follow so that they lie on the knob.
        painter.drawRect(QRectF(x - 55, y - 120, 110, 240));
        for (int grip : {-80, -70, -50, -25, 0, 25, 50, 70, 80})
            painter.drawLine(QPointF(x - 55, y + grip), QPointF(x + 55, y + grip));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // The end marks sit 600 from the centre, 37 past the slot's ends at 563, so circles of
        // radius 20 stay clear of the slot.
        for (int end : {-600, 600}) {
            painter.drawEllipse(QPointF(x, y + end), 20, 20);
            painter.drawLine(QPointF(x - 20, y + end), QPointF(x + 20, y + end));
            painter.drawLine(QPointF(x, y + end - 20), QPointF(x, y + end + 20));
        }
    }
    const float hit = kEncoderHit[style];
    RegisterHit(context, command, QRectF(x - hit, y - hit, 2 * hit, 2 * hit), true);
}

// Copies the painter's state into the context and records in Restyle what differs from the last
// pass. DoRender and PaintTo both call it with m_lock held, before anything that reads the
// context.
void TQuorUnitPainter::PreparePass(TPaintCmdListContext& context, bool screen)
{
    // A scrolled diagram never starts right of or below the client's corner.
    if (m_scrollHNeeded && m_origin.x() > 0)
        m_origin.setX(0);
    if (m_scrollVNeeded && m_origin.y() > 0)
        m_origin.setY(0);
    // Factor from diagram units to pixels: the screen's own scale times the user's zoom.
    const float scale = m_screenScale * m_zoom;
    quint32 marks = 0;
    // The comparisons have to run before the assignments below, which overwrite the old values; in
    // the other order no change would ever be noticed.
    if (context.Zoom != m_zoom)
        marks |= 0x80000000u;
    if (context.OffsetX != m_origin.x() || context.OffsetY != m_origin.y())
        marks |= 0x40000000u;
    if (context.Extent != m_extent)
        marks |= 0x10000000u;
    // Bits in 0x0F000000 survive from earlier requests, while the rest is rebuilt from this pass's
    // comparisons. Any bit left set makes PaintCommand discard its cached pens and brushes.
    context.Restyle = (context.Restyle & 0x0F000000u) | marks;
    context.OffsetX = m_origin.x();
    context.OffsetY = m_origin.y();
    context.Extent = m_extent;
    context.Scale = scale;
    context.Zoom = m_zoom;
    context.ScrollHNeeded = m_scrollHNeeded;
    context.ScrollVNeeded = m_scrollVNeeded;
    // m_dragDestCmd and m_selectedCmd are dereferenced without a test, so they must point at a
    // command even when nothing is dragged or selected.
    context.SubIdent = m_dragDestCmd->PortIdent;
    context.DragDestType = qint32(m_dragDestCmd->TypeMask);
    // A zero mask while panning does two things at once: PaintCmdList sets no selection or drag
    // marks, and RegisterHit adds no hit areas.
    context.SelectMask = (m_activeModes & upePan) ? 0 : m_selectableTypes;
    context.Ident = m_selectedCmd->PortIdent;
    context.SelectedType = qint32(m_selectedCmd->TypeMask);
    // Tool commands live for one screen pass.
    if (screen)
        m_storage.ClearToolCmds();
    // On screen a zoom below 0.4 turns off antialiasing, gradients, encoder scales and rings, and
    // the lamps and bevels of keys. A pass for another canvas has full quality at any zoom.
    context.HighQuality = screen ? m_zoom >= 0.4f : true;
    context.CacheImages = m_cacheWMFBitmaps;
    *context.Formatters = m_formatters;
    context.ActiveModes = m_activeModes;
    context.KeptCmds = m_selection;
    context.ConCircleWidth = m_conCircleWidth;
}

// Sets the transform and draws the unit groups in the map's order. It changes the painter without
// restoring it, so callers must save and restore around it; DoRender relies on the transform
// staying in place for the tools drawn afterwards.
void TQuorUnitPainter::RunPass(TPaintCmdListContext& context, QPainter& painter, bool reported)
{
    painter.setRenderHint(QPainter::Antialiasing, context.HighQuality);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(context.Scale, context.Scale);
    // Translating after scaling makes the offsets diagram units. With scale 0.5 and OffsetX -100,
    // a point at x 300 lands at pixel 100.
    painter.translate(context.OffsetX, context.OffsetY);
    // Taken once scale and offset are in place, so the stored matrix also holds what the caller
    // set before, such as PaintTo's shift.
    context.CreateTransform() = painter.worldTransform();
    for (auto& [key, group] : m_storage.ByUnit) {
        if (group.Kind != TPaintCmdsGroup::gkUnit)
            continue;
        // The unit has to be set before its commands are drawn, because KeyDrawOptions looks up
        // keys through context.Unit.
        context.Unit = group.Unit;
        context.UnitBounds = group.Bounds;
        if (reported)
            QuorReportedCall(__FILE__, "TQuorUnitPainter::DoRender", __LINE__,
                             "TQuorUnitPainter::PaintCmdList(FPC, 0, 0, SI->second.ElemID.Ident, &OutputPlus)",
                             [&] { PaintCmdList(context, key, painter, 0, 0); });
        else
            PaintCmdList(context, key, painter, 0, 0);
    }
}

// Paints one screen frame. The order is fixed: context, pre-passes, background, units, tools, then
// the new hit areas. The lock spans all of it and ends before the after-render message goes out,
// so that message's handler does not run inside the pass. Without a canvas nothing happens, the
// message included.
void TQuorUnitPainter::DoRender(Basecontrol::IQuorBaseControlRender* renderer)
{
    ControlsTrace::Print(0x405, u"%s (%p)", u"TQuorUnitPainter::DoRender", static_cast<const void*>(this));
    Quorinfo_ns::TQuorFI trace(u"TQuorUnitPainter::DoRender");
    QPainter* canvas = renderer ? renderer->GetCanvas() : nullptr;
    if (!canvas)
        return;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoRender");
        TPaintCmdListContext& context = *m_mainContext;
        PreparePass(context, true);
        // The pre-passes follow PreparePass, which empties the tool commands; called earlier, the
        // info text added here would be lost. They precede RunPass because they set the formatter
        // and compatible states it draws.
        RunCustomFormatPrePass(context);
        RunCompatiblePrePass(context);
        RunCommandInfoPrePass(context);
        std::unique_ptr<std::vector<TUPCellAction>> actions;
        // Hit areas are collected on request, not in each frame. Without a list RegisterHit
        // returns at once, and the areas of an earlier pass stay in force.
        if (m_registerAction && m_controlEnabled.load())
            actions = std::make_unique<std::vector<TUPCellAction>>();
        m_registerAction = false;
        context.CellActions = actions.get();
        canvas->save();
        // Also when the drawing raises: the canvas comes back as it was and the context keeps no
        // pointer to the pass's hit areas.
        struct TPassEnd
        {
            QPainter* Canvas;
            TPaintCmdListContext& Context;
            ~TPassEnd()
            {
                Context.CellActions = nullptr;
                Canvas->restore();
            }
        } passEnd{canvas, context};
        // The render thread reads no widget state: the buffer's own size bounds the fill.
        const QPaintDevice* device = canvas->device();
        // Filled before RunPass scales the canvas, so the rectangle is in device pixels. A missing
        // device gives an empty rectangle.
        canvas->fillRect(QRect(0, 0, device ? device->width() : 0, device ? device->height() : 0),
                         Argb(Quorpaint_ns::ColorToARGB(Quorpaint_ns::TColor(m_backgroundColor))));
        // This comes after PreparePass, which would wipe bits outside its kept range. Brushes with
        // the picture-wide gradient are stretched over PaintWidth and PaintHeight and have to be
        // rebuilt when these change.
        if (context.PaintWidth != m_visibleWidth || context.PaintHeight != m_visibleHeight)
            context.Restyle |= TPaintCmdListContext::rsResized;
        context.PaintWidth = m_visibleWidth;
        context.PaintHeight = m_visibleHeight;
        // What a group's or the tools' drawing raises is reported with the step and ends the
        // pass; the lock goes with it.
        RunPass(context, *canvas, true);
        QuorReportedCall(__FILE__, "TQuorUnitPainter::DoRender", __LINE__,
                         "TQuorUnitPainter::PaintCmdListDrawTools(FPC, &OutputPlus)",
                         [&] { PaintCmdListDrawTools(context, *canvas); });
        // The new list replaces the old one once all drawing has succeeded. If a step raises,
        // control leaves before this point and the previous hit areas remain whole.
        if (actions) {
            m_cellActions = std::move(actions);
            ControlsTrace::Print(0x405,
                                 u"UP::PaintBackground - CellActions update after paintcommand processing.");
            // The dragged element is never its own drop target, in a new list too.
            if (m_dragging)
                SetDragOverActions(false);
        }
    }
    // Window controls change on the main thread only: the scroll bars follow there.
    if (platform::MainThread::isCurrent())
        Window()->send(kMsgAfterRender, 0, 0);
    else if (Window()->pendingCount(kMsgAfterRender) == 0)
        Window()->post(kMsgAfterRender, 0, 0);
}

// Moves the custom formats onto the commands after a view build or SetCustomFormats. FormatGroup
// remembers which commands carry a formatter, so the old ones can be cleared before the new ones
// are set.
void TQuorUnitPainter::RunCustomFormatPrePass(TPaintCmdListContext& context)
{
    if (!(context.Restyle & TPaintCmdListContext::rsViewBuilt))
        return;
    TPaintCmdsGroup& formatted = m_storage.FormatGroup;
    for (TPaintCmd* command : formatted.Cmds)
        command->ClearFormatter();
    formatted.Cmds.clear();
    for (const TCustomFormat& entry : m_customFormats)
        if (TPaintCmdsGroup* port = m_storage.FindPortGroup(entry.Ident))
            for (TPaintCmd* command : port->Cmds)
                if (command->TypeMask & entry.TypeMask) {
                    // An entry applies to the commands of its port that share at least one type
                    // bit with it. A command matched by two entries is set twice, in list order,
                    // and stands in the group twice.
                    command->SetFormatter(entry.Formatter);
                    formatted.Cmds.push_back(command);
                }
    // Just the pre-pass's own bit is cleared; other marks must still reach PaintCommand in this
    // pass.
    context.Restyle &= ~quint32(TPaintCmdListContext::rsViewBuilt);
}

// Replaces the whole list; an empty one removes the formats at the next pass. The lock is needed
// because a render pass reads the list, possibly on another thread.
void TQuorUnitPainter::SetCustomFormats(const std::vector<TCustomFormat>& formats)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetCustomFormats");
        m_customFormats = formats;
        // Applied by the next pass, as after a view build.
        m_mainContext->Restyle |= TPaintCmdListContext::rsViewBuilt;
    }
    // Outside the locked block, so the repaint is requested with the lock released.
    Invalidate();
}

// Works like the custom format pre-pass, with CompatibleGroup as the memory of what to undo. Here
// there is no type filter: each command of a listed port is marked.
void TQuorUnitPainter::RunCompatiblePrePass(TPaintCmdListContext& context)
{
    if (!(context.Restyle & TPaintCmdListContext::rsCompatibleChanged))
        return;
    TPaintCmdsGroup& compatible = m_storage.CompatibleGroup;
    for (TPaintCmd* command : compatible.Cmds)
        command->SetCompatible(false);
    compatible.Cmds.clear();
    for (quint32 ident : context.CompatibleIdents)
        if (TPaintCmdsGroup* port = m_storage.FindPortGroup(ident))
            for (TPaintCmd* command : port->Cmds) {
                command->SetCompatible(true);
                compatible.Cmds.push_back(command);
            }
    context.Restyle &= ~quint32(TPaintCmdListContext::rsCompatibleChanged);
}

// Adds the info text of the highlighted command as a tool command. PreparePass removes it at the
// start of the next screen pass, so it is built anew each time and disappears once the highlight
// or the mode ends.
void TQuorUnitPainter::RunCommandInfoPrePass(TPaintCmdListContext& context)
{
    if (m_highlightedCmd == TPaintCmd::NullCmd() || !(context.ActiveModes & upeShowCmdInfo))
        return;
    const TPaintCmd& highlighted = *m_highlightedCmd;
    const quint16 item = highlighted.PortIdent.Item;
    QString text;
    // For a unit, item 0 gives the bare unit name; any other item adds the part type and, on a
    // second line, the interface name.
    if (m_viewSource == vsIOUnit) {
        if (IIOUnit* unit = dynamic_cast<IIOUnit*>(context.Unit)) {
            text = unit->GetUnitName();
            if (item != 0)
                text = QStringLiteral("%1 - %2\n-%3")
                           .arg(text)
                           .arg(unit->GetPartType())
                           .arg(unit->GetInterfaceName(item));
        }
    } else if (m_viewSource == vsPart) {
        // For a part the port line is added when the item is not 0, the command has the port type
        // bit and the interface exists; otherwise the part's own line stands alone.
        if (Hwinfo_ns::IHWPartInfo* part = context.Part) {
            text = QStringLiteral("%1/%2 - %3")
                       .arg(unsigned(part->GetTypeID()))
                       .arg(part->GetName(), part->GetDescription(nullptr));
            if (item != 0 && (highlighted.TypeMask & TPaintCmd::tmPort))
                if (Hwinfo_ns::IHWInterface* port = part->GetInterface(item, part->GetDefaultFctBlockBits()))
                    text += QStringLiteral("\n- %1").arg(port->GetFullName());
        }
    }
    if (text.isEmpty())
        return;
    TPaintCmd info;
    info.SetType(TPaintCmd::pcToolText);
    info.X1 = highlighted.X1;
    info.Y1 = highlighted.Y1;
    // Text height in screen pixels.
    info.Y2 = 11.0f;
    info.BColor = 0xFFFFFF99;
    info.PColor = 0xFF000000;
    info.Text = text;
    m_storage.AddToolCmd(info);
}

// Draws the tools under the transform RunPass left behind, after the units so that they lie on
// top. The group is sorted in place, and the stable sort keeps tools of equal Order as they were
// added. The zoom band is not part of the group and comes last.
void TQuorUnitPainter::PaintCmdListDrawTools(TPaintCmdListContext& context, QPainter& painter)
{
    TPaintCmdsGroup& tools = m_storage.ToolGroup;
    if (!tools.Cmds.empty()) {
        std::stable_sort(tools.Cmds.begin(), tools.Cmds.end(),
                         [](const TPaintCmd* a, const TPaintCmd* b) { return a->Order < b->Order; });
        for (TPaintCmd* command : tools.Cmds)
            PaintCommand(context, *command, painter, 0, 0, 0);
    }
    if (m_zoomBand)
        PaintCommand(context, *m_zoomBand, painter, 0, 0, 0);
}

// Mirrors the enabled state into an atomic, so that DoRender can read it without touching the
// widget from the render thread.
void TQuorUnitPainter::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        m_controlEnabled.store(isEnabled());
    TQuorBaseControl::changeEvent(event);
}

// Draws the diagram on a foreign canvas with the screen's own context and commands, hence the lock
// and the clean-up at the end. Pre-passes and tools are left out, so info text and zoom band do
// not appear.
void TQuorUnitPainter::PaintTo(QPainter& canvas, int x, int y, QRect* extent)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::PaintTo");
    TPaintCmdListContext& context = *m_mainContext;
    // Hit areas belong to the screen, not to this canvas.
    m_cellActions->clear();
    PreparePass(context, false);
    // The marks the screen's pre-passes wait for stay set for the next screen pass.
    const quint32 pending =
        context.Restyle & (TPaintCmdListContext::rsViewBuilt | TPaintCmdListContext::rsCompatibleChanged |
                           TPaintCmdListContext::rsBlinkRestart);
    // All bits set forces PaintCommand to drop the pens and brushes cached for the screen and make
    // new ones.
    context.Restyle = 0xFFFFFFFFu;
    context.CellActions = nullptr;
    context.PaintWidth = m_visibleWidth;
    context.PaintHeight = m_visibleHeight;
    canvas.save();
    // The shift precedes RunPass's scaling, so x and y are in the canvas's own units and do not
    // grow with the zoom.
    canvas.translate(x, y);
    if (!m_transparentMode)
        canvas.fillRect(QRectF(0, 0, m_extent.width() * context.Scale, m_extent.height() * context.Scale),
                        Argb(Quorpaint_ns::ColorToARGB(Quorpaint_ns::TColor(m_backgroundColor))));
    RunPass(context, canvas, false);
    canvas.restore();
    // Pens and brushes were made for this canvas.
    for (TPaintCmd& command : m_storage.Cmds)
        command.ReleaseGraphics();
    // The zoom, offset and extent marks need not be kept, although the context already holds the
    // new values: with the pens and brushes released, the next screen pass has to make them again
    // anyway.
    context.Restyle = pending;
    // The extent is optional. It is scaled but leaves out the shift by x and y, and fractions are
    // cut off: a width of 1001 at scale 0.5 gives 500.
    if (extent)
        *extent = QRect(int(m_extent.left() * context.Scale), int(m_extent.top() * context.Scale),
                        int(m_extent.width() * context.Scale), int(m_extent.height() * context.Scale));
}

// Draws one unit group in rising Order and works out the marks of each command for this pass. An
// unknown key draws nothing. Note the parameter order: offsetY comes before offsetX, here and in
// PaintCommand.
void TQuorUnitPainter::PaintCmdList(TPaintCmdListContext& context, quint32 groupKey, QPainter& painter,
                                    float offsetY, float offsetX)
{
    TPaintCmdsGroup* group = m_storage.FindUnitGroup(groupKey);
    if (!group)
        return;
    // The sort works on a copy, so the group keeps its own order.
    std::vector<TPaintCmd*> commands = group->Cmds;
    std::stable_sort(commands.begin(), commands.end(),
                     [](const TPaintCmd* a, const TPaintCmd* b) { return a->Order < b->Order; });
    for (TPaintCmd* command : commands) {
        quint32 marks = 0;
        if (context.SelectMask & command->TypeMask) {
            if (context.KeptCmds.count(command))
                marks |= TPaintCmd::stSelected;
            // The drop target must match in port and in the exact type mask, as several commands
            // can share one port. The test for a unit item keeps an empty SubIdent from matching
            // commands without a port. A command may carry both marks; PaintCommand then prefers
            // the drag look.
            if (command->PortIdent.GetUnitItem() != 0 && command->PortIdent == context.SubIdent &&
                qint32(command->TypeMask) == context.DragDestType)
                marks |= TPaintCmd::stDragDest;
        }
        PaintCommand(context, *command, painter, marks, offsetY, offsetX);
    }
}

// Adds the mouse areas of a command in a collecting pass. The short form, used by keys, displays
// and encoders, gives click and drag-over; the long form adds double and right click, and demands
// a unit item.
void TQuorUnitPainter::RegisterHit(TPaintCmdListContext& context, TPaintCmd& command, const QRectF& rect,
                                   bool shortForm)
{
    if (!context.CellActions)
        return;
    if (shortForm && !(context.SelectMask & command.TypeMask))
        return;
    if (!shortForm && (!(context.SelectMask & command.TypeMask) || command.PortIdent.GetUnitItem() == 0))
        return;
    const auto add = [&](quint32 kind) {
        TUPCellActionCallback callback;
        switch (kind) {
        case Basecontrol::caClick:
            callback = [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->DoSelect(c, true); };
            break;
        case Basecontrol::caDblClick:
            callback = [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->DblClickAction(c); };
            break;
        case Basecontrol::caRClick:
            callback = [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->RClickAction(c); };
            break;
        default:
            callback = [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->DoUnitDragOver(c); };
            break;
        }
        RegisterCellAction(context, rect, command, TUPCellAction::kPainterCellID, kind, 0,
                           std::move(callback));
    };
    if (shortForm) {
        add(Basecontrol::caClick);
        add(Basecontrol::caDragOver);
        return;
    }
    // While a drag destination is set, the long form leaves out the three click kinds and
    // registers drag-over alone.
    if (context.SubIdent.GetUnitItem() == 0) {
        add(Basecontrol::caClick);
        add(Basecontrol::caDblClick);
        add(Basecontrol::caRClick);
    }
    add(Basecontrol::caDragOver);
}

// Draws one command in four steps: reset the colours, choose the state look, make missing pens,
// brushes and pictures, then draw by type. Later steps use the results of earlier ones, so the
// colours must be final before a pen or brush is made.
void TQuorUnitPainter::PaintCommand(TPaintCmdListContext& context, TPaintCmd& command, QPainter& painter,
                                    quint32 marks, float oy, float ox)
{
    // The look: own colours, then the first state that applies.
    command.BrushColor = command.BColor;
    command.PenColor = command.PColor;
    command.DrawOffset = QPoint(int(ox), int(oy));
    const quint32 passBits = TPaintCmd::stSelected | TPaintCmd::stDragDest;
    // Pens and brushes live on between passes and are dropped when the command changed, its pass
    // marks differ or the context asks for a restyle. Other state bits, such as blink, are not
    // compared here and take effect on cached pens through Changes or Restyle.
    if (command.Changes != 0 || (command.State & passBits) != marks || context.Restyle != 0) {
        command.State = (command.State & ~passBits) | marks;
        command.Pen.reset();
        command.Brush.reset();
        command.Changes = 0;
    }
    const quint32 state = command.State;
    // Connections keep their own colours when highlighted, compatible or selected; the drag-target
    // look still applies to them. The first matching state wins: a command both compatible and
    // selected takes formatter 1, not 3.
    const bool ownColours =
        command.Type == TPaintCmd::pcConnector || command.Type == TPaintCmd::pcNetConnection;
    const bool blink = (state & TPaintCmd::stBlink) != 0;
    int formatter = -1;
    if (state & TPaintCmd::stDragDest)
        formatter = blink ? 0 : 4;
    else if (state & TPaintCmd::stHighlighted)
        formatter = ownColours ? -1 : (blink ? 0 : 2);
    else if (state & TPaintCmd::stCompatible)
        formatter = ownColours ? -1 : (blink ? 0 : 1);
    else if (state & TPaintCmd::stSelected)
        formatter = ownColours ? -1 : (blink ? 0 : 3);
    else if (blink)
        formatter = 0;
    else if (state & TPaintCmd::stFormatter)
        formatter = command.FormatterIndex;
    // Runs in each pass, also when pen and brush are cached, because the colours were reset above
    // and text and sensitive areas read them directly.
    if (formatter >= 0)
        command.ApplyFormatter(context.Formatters.get(), formatter);

    const float x = ox + command.X1;
    const float y = oy + command.Y1;
    const float w = command.X2;
    const float h = command.Y2;
    // Alpha values 0x80 and 0x81 of BColor select a gradient in high quality instead of meaning
    // transparency; the gradient starts from the opaque colour, 0x80204060 becoming 0xFF204060. In
    // low quality the same colour is a plain fill with its alpha.
    if (!command.Brush) {
        const quint32 alpha = command.BColor >> 24;
        const quint32 opaque = command.BrushColor | 0xFF000000u;
        if (context.HighQuality && alpha == 0x80 && context.Scale != 0) {
            // One gradient spans the whole picture, so neighbouring commands share it. Dividing by
            // the scale turns pixels into diagram units: 1000 pixels at scale 0.5 are 2000 units.
            // The test for scale 0 above prevents a division by zero.
            QLinearGradient gradient(0, 0, context.PaintWidth / context.Scale,
                                     context.PaintHeight / context.Scale);
            gradient.setColorAt(0, Argb(Quorpaint_ns::LightenARGB(opaque, -40)));
            gradient.setColorAt(0.5, Argb(Quorpaint_ns::LightenARGB(opaque, 40)));
            gradient.setColorAt(1, Argb(Quorpaint_ns::LightenARGB(opaque, -40)));
            command.Brush = std::make_unique<QBrush>(gradient);
        } else if (context.HighQuality && alpha == 0x81) {
            QLinearGradient gradient(x, y, x + w, y + h);
            gradient.setColorAt(0, Argb(Quorpaint_ns::LightenARGB(opaque, 20)));
            gradient.setColorAt(1, Argb(Quorpaint_ns::LightenARGB(opaque, -20)));
            command.Brush = std::make_unique<QBrush>(gradient);
        } else {
            command.Brush = std::make_unique<QBrush>(Argb(command.BrushColor));
        }
    }
    if (!command.Pen)
        command.Pen = std::make_unique<QPen>(Argb(command.PenColor), command.PenWidth());
    const QPen noPen(Qt::NoPen);
    const bool picture = command.Type == TPaintCmd::pcImage || command.Type == TPaintCmd::pcMetafile;
    if (picture && command.Source && !command.Image) {
        // A cached picture stays the source's; one made at this pass's size is the command's.
        if (context.CacheImages) {
            command.Image = command.Source->GetImage(&painter, true, nullptr);
        } else {
            // Without the cache the picture is requested at its final pixel size, and OwnsImage
            // records that it belongs to the command.
            const QRect size(0, 0, int(w * context.Scale), int(h * context.Scale));
            command.Image = command.Source->GetImage(&painter, false, &size);
            command.OwnsImage = command.Image ? 1 : 0;
        }
    }

    switch (command.Type) {
    case TPaintCmd::pcSens: {
        const QRectF r(x, y, w, h);
        RegisterHit(context, command, r, false);
        // A sensitive area is invisible until one of these states applies. The alpha is then
        // replaced by 0x80, so what lies beneath shows through.
        if (state & (TPaintCmd::stSelected | TPaintCmd::stHighlighted | TPaintCmd::stBlink |
                     TPaintCmd::stFormatter)) {
            painter.fillRect(r, Argb((command.BrushColor & 0x00FFFFFFu) | 0x80000000u));
            painter.setPen(QPen(Argb((command.PenColor & 0x00FFFFFFu) | 0x80000000u), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        break;
    }
    case TPaintCmd::pcRect: {
        const QRectF r(x, y, w, h);
        RegisterHit(context, command, r, false);
        painter.save();
        if (command.Angle != 0) {
            // Read from the bottom up: move the centre to the origin, turn, move it back. The
            // surrounding save and restore keep the rotation from later commands.
            painter.translate(command.RotationCentre);
            painter.rotate(command.Angle);
            painter.translate(-command.RotationCentre);
        }
        // A zero in PColor or BColor means no outline or no fill. The command's own colours are
        // tested, not those of the state look, so a formatter cannot make a missing part visible.
        painter.setPen(command.PColor ? *command.Pen : noPen);
        painter.setBrush(command.BColor ? *command.Brush : QBrush());
        if (command.PColor || command.BColor)
            painter.drawRect(r);
        painter.restore();
        break;
    }
    case TPaintCmd::pcLine:
        if (command.PColor) {
            painter.setPen(*command.Pen);
            // For a line X2 and Y2 are the end point, not a width and height as for rectangles.
            painter.drawLine(QPointF(x, y), QPointF(ox + command.X2, oy + command.Y2));
        }
        break;
    case TPaintCmd::pcElipse: {
        // For an ellipse X1 and Y1 are the centre, whereas a rectangle takes them as its corner.
        const QRectF r(x - w / 2, y - h / 2, w, h);
        RegisterHit(context, command, r, false);
        painter.setPen(command.PColor ? *command.Pen : noPen);
        painter.setBrush(command.BColor ? *command.Brush : QBrush());
        if (command.PColor || command.BColor)
            painter.drawEllipse(r);
        break;
    }
    case TPaintCmd::pcKey: {
        // Works on a copy, so the face colour is not written back to the command. The face takes
        // BColor; a state look shows in the outline, which uses the pen.
        TKeyDrawInfo info = command.KeyDrawInfo ? *command.KeyDrawInfo : TKeyDrawInfo();
        info.FaceColor = command.BColor;
        const TKeyDrawOptions options = KeyDrawOptions(context, command);
        DrawKey(int(x), int(y), painter, info, options);
        const float kw = info.OuterWidth, kh = info.OuterHeight;
        const QRectF r(x - kw / 2, y - kh / 2, kw, kh);
        RegisterHit(context, command, r, true);
        painter.setPen(*command.Pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        break;
    }
    case TPaintCmd::pcDisplay: {
        const quint32 size = command.Options & 0xFF;
        // Tables are never read past their rows: larger sizes draw nothing.
        if (size >= std::size(kDisplayWidth))
            break;
        // The position is the centre: size 2 at x 500 reaches from 395 to 605.
        const float dw = kDisplayWidth[size], dh = kDisplayHeight[size];
        const QRectF r(x - dw / 2, y - dh / 2, dw, dh);
        RegisterHit(context, command, r, true);
        painter.fillRect(r, *command.Brush);
        break;
    }
    case TPaintCmd::pcText: {
        QFont font(QStringLiteral("Tahoma"));
        // QFont demands a pixel size above 0, hence the lower bound of 1 for tiny or zero heights.
        // The size is in diagram units and grows with the painter's scale.
        font.setPixelSize(std::max(1, int(h)));
        painter.setFont(font);
        painter.setPen(Argb(command.BrushColor));
        Qt::Alignment align = Qt::AlignHCenter;
        if (command.Source)
            align = command.Facing == 1   ? Qt::AlignLeft
                    : command.Facing == 2 ? Qt::AlignRight
                                          : Qt::AlignHCenter;
        // The box is half as high again as the font, which leaves room for ascenders and
        // descenders around the centred line.
        painter.drawText(QRectF(x, y, w, 1.5f * h), int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                         ExpandedText(context, command));
        break;
    }
    case TPaintCmd::pcEncoder:
        PaintEncoder(context, command, painter, x, y);
        break;
    case TPaintCmd::pcImage:
    case TPaintCmd::pcMetafile:
        if (command.Source) {
            RegisterHit(context, command, QRectF(x, y, w, h), false);
            // The picture's status: 0 drawn, 18 none to draw.
            if (command.Image && !command.Image->isNull())
                painter.drawImage(QRectF(x, y, w, h), *command.Image);
            else
                ControlsTrace::Print(0x402, u"DrawWMF/Image - failed to draw image! ret(%i)", 18);
        }
        break;
    case TPaintCmd::pcNoCmd:
    case TPaintCmd::pcNetConnection:
    case TPaintCmd::pcView:
        ReportUnhandledKind(qint32(command.Type));
        break;
    case TPaintCmd::pcXLR4:
    case TPaintCmd::pcFader:
    case TPaintCmd::pcTextExport:
    case TPaintCmd::pcFaderLED:
    case TPaintCmd::pcFaderLevel:
        break;
    default:
        // The kinds of the table's "_NO_" rows (29 to 99) and those past it have no drawing.
        if (!PaintSymbol(context, command, painter, x, y))
            ReportUnhandledKind(qint32(command.Type));
        break;
    }
}

TKeyDrawOptions TQuorUnitPainter::KeyDrawOptions(const TPaintCmdListContext& context, const TPaintCmd& command) const
{
    TKeyDrawOptions options;
    options.Bits = TKeyDrawOptions::kdoSet | TKeyDrawOptions::kdoCap;
    if (context.HighQuality)
        options.Bits |= TKeyDrawOptions::kdoLamp | TKeyDrawOptions::kdoBevel;
    if (context.Zoom >= 0.3f)
        options.Bits |= TKeyDrawOptions::kdoLabel;
    if (context.ActiveModes & upeAuthorizedKey) {
        options.Bits |= TKeyDrawOptions::kdoShowAuthorised;
        // A key restricted to authorisation groups is the authorised one; a new key's set says
        // "anyone".
        auto* unit = context.Unit ? dynamic_cast<IIOUnit*>(context.Unit) : nullptr;
        IKey* key = ProjectKey(unit, command.PortIdent);
        const quint64 groups = key ? key->GetAuthGroups() : 0;
        if (groups != 0 && groups != TIOUnit::AnyoneAuthGroups)
            options.Bits |= TKeyDrawOptions::kdoAuthorised;
    }
    options.TextScale = m_screenScale != 0 ? 1.0f / m_screenScale : 1.0f;
    // An inch is 254 tenths of a millimetre, so the screen scale counts pixels per tenth: 0.378
    // gives 96.
    options.PixelsPerInch = int(std::lround(m_screenScale * 254.0f));
    return options;
}

// PaintCommand calls this inside a pass, where m_lock is held, and the set of kinds already
// reported relies on that.
void TQuorUnitPainter::ReportUnhandledKind(qint32 type)
{
    // Every pass meets the same commands again: one line per kind says it all.
    if (!m_reportedKinds.insert(type).second)
        return;
    ControlsTrace::Print(0x402, u"PaintCommand - commandtype(%i/%s) not handled", type,
                         TPaintCmd::KindName(qint64(type)));
}

} // namespace Krd_ns

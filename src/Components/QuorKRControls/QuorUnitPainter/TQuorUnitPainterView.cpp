// The unit painter's part views: the database, switching to a view and collecting its commands,
// embedded sub-parts and controls into the storage.
#include "TQuorUnitPainter.h"

#include <QPainter>

#include "KeyCapDrawing.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKey.h"
#include "IKeyCarrier.h"

#include "Colortools.h"
#include "HWInfoRoot.h"
#include "HWPaintCmd.h"
#include "HWPartView.h"
#include "IHWDisplay.h"
#include "IHWEncoder.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "IHWKey.h"
#include "IHWPartCombi.h"
#include "IHWPartInfo.h"
#include "IHWPartView.h"
#include "IQuorPropertyManager.h"
#include "IUnitPortManager.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"
#include "StringParser.h"
#include "TBAutoLock.h"
#include "TQuorFI.h"
#include "TUPCellAction.h"
#include "ThreadTrace.h"

#include <algorithm>

namespace Krd_ns {

namespace {

using Quorutil_ns::TBAutoLock;

// The commands move modes.
enum : quint32
{
    cmmUnknown = 0,
    cmmSingleCmdMove = 1,
    cmmViewCmdMove = 2,
    cmmViewEmbdCmdMove = 3,
    cmmBaseGrpCmdMove = 4,
    cmmUserGrpCmdMove = 5,
};

Bo_ns::IQuorPropertyManager* Props(Hwinfo_ns::IHWInfo* info)
{
    return info ? info->GetPropertyManager() : nullptr;
}

// A missing property manager reads as 0, so callers cannot tell it from a stored 0.
qint32 Int(Hwinfo_ns::IHWInfo* info, const char* name)
{
    auto* pm = Props(info);
    return pm ? pm->GetPropInt32(QString::fromLatin1(name)) : 0;
}

// A live block object that answers as an IO unit; anything else counts as no unit.
IIOUnit* LiveIOUnit(Bo_ns::IBlockObject* object)
{
    // The pointer is tested for being a live block object before the cast, because dynamic_cast
    // reads the object itself.
    if (!object || !Bo_ns::IBlockObject::IsBlockObject(object))
        return nullptr;
    return dynamic_cast<IIOUnit*>(object);
}

// 0 stands for "no unit", and the ID is cut to the 16 bits of a port identity.
quint16 UnitNumber(IIOUnit* unit)
{
    return unit && unit->AsKRO() ? quint16(unit->AsKRO()->AsBO()->GetID()) : 0;
}

quint8 DeviceNumber(IIOUnit* unit)
{
    IBaseDevice* device = unit && unit->AsKRO() ? unit->AsKRO()->GetDevice() : nullptr;
    return device && device->AsKRO() ? quint8(device->AsKRO()->AsBO()->GetID()) : 0;
}

Bo_ns::IBlockObject* AsBlockObject(Hwinfo_ns::IHWInfo* info)
{
    return info ? info->AsBlockObject() : nullptr;
}

// With a filter, the unit's interface at the port must take one of the filter's types.
bool PortAcceptsFilter(IIOUnit* unit, quint16 port, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    Hwinfo_ns::IHWInterface* hwInterface = unit->GetHWInterface(port);
    // A port without an interface is refused as soon as a filter is set.
    return hwInterface &&
           hwInterface->IsCompatibleType(filter, dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit));
}

// Entries of another kind are dropped and the order of the rest is kept. The result holds plain
// pointers, so callers keep the list alive while they use it.
template <class T> std::vector<T*> Listed(Bo_ns::TObjectsList& list)
{
    std::vector<T*> out;
    for (const Bo_ns::TListObject& entry : list)
        if (auto* info = entry.GetObject<Hwinfo_ns::IHWInfo>())
            if (auto* item = dynamic_cast<T*>(info))
                out.push_back(item);
    return out;
}

} // namespace

void TQuorUnitPainter::SetDataBase(Hwinfo_ns::IHWInfoDB* database)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetDataBase");
    m_database = database;
    // Both places have to change together: SetPartView finds the part of a unit through
    // m_database, while EmbedView and the functions below it use the context's. The view on show
    // is not rebuilt here.
    m_embedContext.Database = database;
    // Without a database the circle width and sensing offset keep their last values.
    if (!database)
        return;
    // A data set without the constants keeps the defaults rather than taking the "unset" word.
    const Hwinfo_ns::TResourceValue circle =
        database->GetConstByName(QStringLiteral("PaintCmdParam.ConCircleWidth"));
    if (circle.IsValid())
        m_conCircleWidth = circle.GetValue();
    const Hwinfo_ns::TResourceValue sens =
        database->GetConstByName(QStringLiteral("PaintCmdParam.ConSensOffset"));
    if (sens.IsValid())
        m_conSensOffset = sens.GetValue();
}

std::vector<Hwinfo_ns::IHWPaintCmd*> TQuorUnitPainter::ViewPaintCmds(Hwinfo_ns::IHWPartView* view)
{
    std::vector<Hwinfo_ns::IHWPaintCmd*> commands;
    auto* own = view ? dynamic_cast<Hwinfo_ns::THWPartView*>(view->AsHWInfo()) : nullptr;
    if (!own)
        return commands;
    // The view's own command objects win; the hashes are followed only when it has none. Entries
    // that are no paint command, or that the pool does not know, are left out.
    if (own->PaintCmds().Size()) {
        for (quint32 i = 0; i < own->PaintCmds().Size(); ++i)
            if (auto* command = dynamic_cast<Hwinfo_ns::THWPaintCmd*>(own->PaintCmds().At(i)))
                commands.push_back(command);
        return commands;
    }
    // After reading, the data set's pool keeps the commands and the view their hashes in order.
    Hwinfo_ns::IHWInfoRoot* dataSet = own->GetDSRoot();
    auto* root = dataSet ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(dataSet->AsHWInfo()) : nullptr;
    if (!root)
        return commands;
    for (quint32 i = 0; i < own->CmdList().Size(); ++i)
        if (auto* command =
                dynamic_cast<Hwinfo_ns::THWPaintCmd*>(root->PaintCommands().GetByID(own->CmdList()[i])))
            commands.push_back(command);
    return commands;
}

// Switches to a view of a unit or a part and returns true only if the part has a view with that
// index. Under the lock it resets the state, clears the storage and fills it again through
// EmbedView; then it selects again what the linked nodes name and asks for a repaint.
// BeginLinkNodes and EndLinkNodes are called outside the lock, ClearLinkedNodes inside it.
bool TQuorUnitPainter::SetPartView(Bo_ns::IBlockObject* unitObject, Hwinfo_ns::IHWPartInfo* part, bool fit,
                                   QPoint origin, float zoom, quint32 viewIndex)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorUnitPainter::SetPartView");
    IQuorUnitPainterCmdsClient* client = GetCommandsClient();
    if (client)
        client->BeginLinkNodes(this);
    bool result = false;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetPartView");
        IIOUnit* unit = LiveIOUnit(unitObject);
        m_activeContext = m_mainContext.get();
        m_registerAction = true;
        m_cellActions->clear();
        // A unit wins over a part given with it.
        m_viewSource = unit ? vsIOUnit : part ? vsPart : vsNone;
        m_extent = QRectF();
        m_origin = origin;
        m_zoom = zoom;
        m_viewIndex = 0;
        // These point at commands of the storage that is cleared below, so they are set to the
        // null command before anyone can follow them again. The selected and drag target commands
        // get the same treatment further down, still under the lock.
        m_movingCmd = m_highlightedCmd = TPaintCmd::NullCmd();
        m_activeContext->Unit = nullptr;
        m_activeContext->Part = nullptr;
        m_embedContext.Reserved1 = m_embedContext.Reserved2 = m_embedContext.Tag = 0;
        // The count feeds the drawing order, so each new view numbers its commands from 1 again.
        m_embedContext.Count = 0;
        m_embedContext.Ident = TUnitItemIdent();
        m_embedContext.Listener = nullptr;
        m_embedContext.Scale = 1.0;
        m_embedContext.Depth = 0;
        m_embedContext.UnitPath.clear();
        m_embedContext.Storage = &m_storage;
        m_embedContext.IFTypeFilter = m_ifTypeFilter;
        m_embedContext.Lock = &m_lock;
        m_storage.Clear();
        m_moveMode = unit ? cmmBaseGrpCmdMove : cmmSingleCmdMove;
        m_selection.clear();
        m_activeContext->KeptCmds.clear();
        m_selectedCmd = m_dragDestCmd = TPaintCmd::NullCmd();
        m_dragDestCmdChanged = false;
        TUnitItemIdent unitIdent;
        if (unit) {
            m_activeContext->Unit = unitObject;
            m_embedContext.Ident.Unit = UnitNumber(unit);
            unitIdent = TUnitItemIdent(DeviceNumber(unit), UnitNumber(unit), 0);
            // The part passed in is replaced by the one of the unit's type. Without a database, or
            // with a type it does not know, part is null and the source falls back to vsNone
            // below.
            part = m_database ? m_database->GetPartInfo(unit->GetPartType()) : nullptr;
        }
        if (client)
            client->ClearLinkedNodes(this);
        if (part) {
            Hwinfo_ns::IHWPartView* view = part->GetView(viewIndex);
            // The group is added even when the part lacks this view; its bounds are then not set,
            // and the result stays false.
            TPaintCmdsGroup* group = m_storage.AddUnitGroup(
                m_embedContext.Ident.GetUnitItem(), unit ? unitObject : AsBlockObject(part->GetHWInfo()));
            m_activeContext->Part = part;
            if (view) {
                result = true;
                const qint32 width = Int(view->AsHWInfo(), "BBoxWidth");
                const qint32 height = Int(view->AsHWInfo(), "BBoxHeight");
                m_extent = QRectF(0, 0, width, height);
                group->Bounds = m_extent;
            }
            UpdateVisibleArea(m_screenScale * m_zoom);
            SetFitToView(fit);
            if (m_activeModes & upeAutoCenter)
                CenterView();
            m_viewIndex = viewIndex;
            m_embedContext.ViewIndex = viewIndex;
            // The outermost level gets either the unit or the part, no offsets, no owner and
            // position 0, 0. Everything embedded comes from the recursion that starts here.
            EmbedView(m_embedContext, unit, unit ? nullptr : part, nullptr, TUnitItemIdent(), unitIdent, 0,
                      0);
            TPaintCmdStorage::DumpPaintCmdsMap(m_storage.ByPort);
        } else {
            m_viewSource = vsNone;
        }
        // The flag is added to those already waiting, so an earlier restyle request is not lost.
        m_activeContext->Restyle |= TPaintCmdListContext::rsViewBuilt;
    }
    if (client)
        client->EndLinkNodes(this);
    // What was selected in the bound objects is selected again in the new view.
    std::vector<TPaintCmd*> reselect;
    {
        // The lock is taken anew for collecting only and is released before DoReSelect runs.
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetPartView");
        for (const TQuorUPDataNode& node : m_linkedNodes) {
            if (!(node.Flags & TQuorUPDataNode::nfSelected))
                continue;
            // A node without a counterpart in the new view keeps the null command and is still
            // passed on to DoReSelect. With several matches the first in the storage is taken.
            TPaintCmd* found = TPaintCmd::NullCmd();
            for (TPaintCmd& command : m_storage.Cmds)
                if (command.IsSameElement(node)) {
                    found = &command;
                    break;
                }
            reselect.push_back(found);
        }
    }
    if (!reselect.empty()) {
        // Adding to the selection is switched on just for this loop, as several elements may have
        // to be selected together.
        SetActivePainterMode(kAddToSelection, true, false);
        for (TPaintCmd* command : reselect)
            DoReSelect(command, false);
        SetActivePainterMode(kAddToSelection, false, false);
    }
    // The new view's commands take up the blinking of the ports that blink.
    StartBlink();
    Invalidate();
    ControlsTrace::Print(0x405, u"UP::SetPartView - done.");
    return result;
}

// Collects one level: the view's own commands first, then the part's keys, displays and encoders.
// A command that embeds something goes through EmbedCommand, which calls this function again with
// the command's position as the new offset. With a unit the part is looked up from the unit's
// type; without one the given part counts.
void TQuorUnitPainter::EmbedView(TEmbedViewContext& context, IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part,
                                 const TEmbedOffsets* offsets, const TUnitItemIdent& ownerIdent,
                                 const TUnitItemIdent& elementIdent, int offsetX, int offsetY)
{
    // The context is shared by all levels, so what a level may change is put back at its end for
    // the level above.
    const quint32 savedView = context.ViewIndex;
    const quint32 savedTag = context.Tag;
    void* savedListener = context.Listener;
    if (unit) {
        part = context.Database ? context.Database->GetPartInfo(unit->GetPartType()) : nullptr;
        // The path holds the units being embedded at this moment and is what EmbedSubUnit searches
        // for loops. The push needs its pop at the end, so nothing in between may return early.
        context.UnitPath.push_back(unit);
    }
    Hwinfo_ns::IHWPartView* view = part ? part->GetView(context.ViewIndex) : nullptr;
    // Stays true when the view is missing or does not say otherwise, so a part without a drawing
    // still shows its controls.
    bool showControls = true;
    if (!view) {
        ControlsTrace::Print(0x402, u"EmbedView - got NO view(%u) for this part-type(%u) name(%s)",
                             context.ViewIndex, quint32(part ? part->GetTypeID() : 0),
                             part ? part->GetName() : QString());
    } else {
        Bo_ns::IQuorPropertyManager* viewProps = Props(view->AsHWInfo());
        if (viewProps && viewProps->HasProperty(QStringLiteral("ShowControls"), true))
            showControls = viewProps->GetPropInt32(QStringLiteral("ShowControls")) != 0;
        // A condition is evaluated against the unit's data; without a unit against nothing.
        Bo_ns::IQuorClass* data = unit && unit->AsKRO() ? unit->AsKRO()->AsClass() : nullptr;
        const quint16 unitNumber = UnitNumber(unit);
        const quint8 deviceNumber = DeviceNumber(unit);
        for (Hwinfo_ns::IHWPaintCmd* source : ViewPaintCmds(view)) {
            const QString condition =
                Props(source->AsHWInfo())->GetPropertyText(QStringLiteral("Condition"), nullptr, QString());
            if (!condition.isEmpty() &&
                Hwinfo_ns::TStringParser::Evaluate(data, condition, QString(), 0) == 0)
                continue;
            TPaintCmd command(source);
            // Moved before anything is embedded, because the moved X1 and Y1 become the offset of
            // the embedded part: a command at (100, 50) in a part at (200, 0) places its content
            // at (300, 50).
            command.MoveBy(offsetX, offsetY);
            command.ParentIdent = TUnitItemIdent(context.Ident.GetUnitItem());
            command.Tag = context.Tag;
            command.ViewIndex = context.ViewIndex;
            command.OwnerIdent = ownerIdent;
            command.OwnerItem = elementIdent.Item;
            command.Modified = 1;
            bool keep = true;
            if ((command.Options & TPaintCmd::kEmbedOption) && command.PortIdent.Item != 0) {
                // A port that does not fit the filter is dropped altogether, with neither its
                // content nor its own command stored.
                if (unit && !PortAcceptsFilter(unit, command.PortIdent.Item, context.IFTypeFilter))
                    continue;
                const bool embedded = EmbedCommand(context, command, unit, part, view, offsetX, offsetY);
                // Once its content is embedded, a command gives way to it unless it is a pcSens,
                // which stays. If nothing was embedded the command itself is kept, except a
                // pcNoCmd.
                keep = embedded ? command.Type == TPaintCmd::pcSens : command.Type != TPaintCmd::pcNoCmd;
            }
            if (!keep)
                continue;
            // Embedded content has been counted by now, so a kept command gets a higher number
            // than everything inside it.
            command.Order = ++context.Count;
            command.PortIdent.Unit = unitNumber;
            command.PortIdent.Device = deviceNumber;
            // A drawing without a port of its own takes the item of the element it was embedded
            // for; at the outermost level that is 0 and nothing changes.
            if (command.PortIdent.Item == 0)
                command.PortIdent.Item = elementIdent.Item;
            context.Storage->AddCmd(elementIdent.GetUnitItem(), command, true);
        }
    }
    if (showControls && part)
        AddControls(context, unit, part, offsets, ownerIdent, elementIdent, offsetX, offsetY);
    if (unit)
        context.UnitPath.pop_back();
    context.ViewIndex = savedView;
    context.Tag = savedTag;
    context.Listener = savedListener;
}

// Returns true once a sub-unit or sub-part has been handed to EmbedView. On false the caller
// decides whether the command stands for itself.
bool TQuorUnitPainter::EmbedCommand(TEmbedViewContext& context, TPaintCmd& command, IIOUnit* unit,
                                    Hwinfo_ns::IHWPartInfo* part, Hwinfo_ns::IHWPartView* view, int offsetX,
                                    int offsetY)
{
    // A part may contain itself through its definitions, and for parts without units this limit is
    // what ends such a recursion.
    if (context.Depth >= TEmbedViewContext::kMaxDepth) {
        ControlsTrace::Print(0x402, u"EmbedView - depth(%i) reached, part-type(%u) port(%hu) not embedded",
                             context.Depth, quint32(part ? part->GetTypeID() : 0), command.PortIdent.Item);
        return false;
    }
    if (unit)
        return EmbedSubUnit(context, command, unit, part, view);
    Hwinfo_ns::IHWInfoDB* database = context.Database;
    if (!database || !part)
        return false;
    const quint32 mode = part->GetDefaultFctBlockBits();
    // The embedding definition at a port is the sub-part numbered as the port.
    Hwinfo_ns::IHWPartCombi* definition = database->GetPartCombi(part, command.PortIdent.Item, mode);
    if (!definition)
        return false;
    Hwinfo_ns::IHWInfo* info = definition->GetHWInfo();
    const quint32 number = info->AsBlockObject()->GetID();
    if (view && view->IsSubPartHidden(number))
        return false;
    const TEmbedOffsets offsets = OffsetsOf(database, part, info, number);
    Hwinfo_ns::IHWPartInfo* subPart = database->GetPartInfo(quint32(Int(info, "TypeID")));
    // The depth goes up and down around the call, so it counts nesting and not the number of parts
    // embedded side by side.
    ++context.Depth;
    EmbedView(context, nullptr, subPart, &offsets, command.PortIdent, command.ElemIdent, int(command.X1),
              int(command.Y1));
    --context.Depth;
    return true;
}

bool TQuorUnitPainter::EmbedSubUnit(TEmbedViewContext& context, TPaintCmd& command, IIOUnit* unit,
                                    Hwinfo_ns::IHWPartInfo* part, Hwinfo_ns::IHWPartView* view)
{
    // Filled in first, because this identity is passed down as the owner of everything in the
    // sub-unit.
    command.PortIdent.Unit = UnitNumber(unit);
    command.PortIdent.Device = DeviceNumber(unit);
    // A module mounted on a mount place of the unit is held there as well as the unit's own sub-units.
    IIOUnit* sub = unit->GetSubUnitAtPort(command.PortIdent.Item);
    // A unit answers itself for child 0 only; anything else at a port would embed the unit again.
    if (!sub || sub == unit)
        return false;
    // Sub-units that hold each other would embed without end.
    if (std::find(context.UnitPath.begin(), context.UnitPath.end(), sub) != context.UnitPath.end()) {
        // If A holds B and B holds A, the path is A, B when A turns up again, and it stops here. A
        // unit whose embedding has ended is off the path, so the same unit at two neighbouring
        // ports is not refused.
        ControlsTrace::Print(0x402, u"EmbedView - unit(%u) is embedded already, port(%hu) not embedded",
                             quint32(UnitNumber(sub)), command.PortIdent.Item);
        return false;
    }
    const quint32 number = sub->GetChildId();
    TEmbedOffsets offsets;
    bool withOffsets = false;
    IIOUnit* owner = sub->GetOwnerUnit();
    // Only a sub-unit of the painted unit is tested for hiding and takes its definition's offsets.
    if (owner && owner != sub && UnitNumber(owner) == context.Ident.Unit) {
        if (view && view->IsSubPartHidden(number))
            return false;
        Hwinfo_ns::IHWInfoDB* database = context.Database;
        Hwinfo_ns::IHWPartCombi* definition =
            database && part ? database->GetPartCombi(part, number, part->GetDefaultFctBlockBits()) : nullptr;
        if (definition) {
            offsets = OffsetsOf(database, part, definition->GetHWInfo(), number);
            withOffsets = true;
        }
    }
    // The element is the sub-unit itself, with the port it sits at as its item.
    command.ElemIdent = TUnitItemIdent(DeviceNumber(sub), UnitNumber(sub), command.PortIdent.Item);
    ++context.Depth;
    // No definition means no offsets, and AddControls then gives the controls to the sub-unit
    // instead of its owner.
    EmbedView(context, sub, nullptr, withOffsets ? &offsets : nullptr, command.PortIdent, command.ElemIdent,
              int(command.X1), int(command.Y1));
    --context.Depth;
    return true;
}

TEmbedOffsets TQuorUnitPainter::OffsetsOf(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWPartInfo* part,
                                          Hwinfo_ns::IHWInfo* definition, quint32 number)
{
    Bo_ns::TObjectsList subParts(nullptr, QStringLiteral("UP_SUBPRTS_L"));
    // The list is filled only for its count, and at least 1 is taken so that the remainder below
    // has no zero divisor.
    const int count = std::max(1, database->ListPartCombis(part, part->GetDefaultFctBlockBits(), &subParts));
    TEmbedOffsets offsets;
    offsets.KeyOffset = Int(definition, "KeyOffset");
    offsets.EncoderOffset = Int(definition, "EncoderOffset");
    offsets.DisplayOffset = Int(definition, "DisplayOffset");
    // Numbers count from 1 and wrap at the count: with 4 sub-parts number 4 gives index 3 and
    // number 6 gives index 1.
    offsets.Index = int(qint64(number) - 1) % count;
    return offsets;
}

// Adds the part's keys, displays and encoders to the storage in this order, each completed by the
// same helper. Sub-parts come through here with their offsets, so their controls are numbered
// within the owner.
void TQuorUnitPainter::AddControls(TEmbedViewContext& context, IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part,
                                   const TEmbedOffsets* offsets, const TUnitItemIdent& ownerIdent,
                                   const TUnitItemIdent& elementIdent, int offsetX, int offsetY)
{
    Hwinfo_ns::IHWInfoDB* database = context.Database;
    if (!database)
        return;
    // A unit's controls are those of its present mode.
    auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
    const quint32 mode = ports ? ports->GetModeBits() : part->GetDefaultFctBlockBits();
    const auto add = [&](TPaintCmd& command) {
        command.MoveBy(offsetX, offsetY);
        command.ParentIdent = TUnitItemIdent(context.Ident.GetUnitItem());
        command.Tag = context.Tag;
        command.ViewIndex = context.ViewIndex;
        command.OwnerIdent = ownerIdent;
        // Added to the order the command already has, so the count must be raised before the
        // helper runs, as all three loops do.
        command.Order += context.Count;
        if (command.PortIdent.Item != 0) {
            // With offsets the control belongs to the unit that owns the sub-part, otherwise to
            // the element itself. Item 0 means no port, and its identity is left alone.
            const TUnitItemIdent& from = offsets ? ownerIdent : elementIdent;
            command.PortIdent.Unit = from.Unit;
            command.PortIdent.Device = from.Device;
        }
    };
    Bo_ns::TObjectsList keys(nullptr, QStringLiteral("UP_STKEYS_L"));
    database->ListKeys(part, mode, &keys);
    for (Hwinfo_ns::IHWKey* key : Listed<Hwinfo_ns::IHWKey>(keys)) {
        ++context.Count;
        // Keys take the offset as it is, while displays and encoders below take it plus 1.
        TPaintCmd command(key, quint16(offsets ? offsets->KeyOffset : 0));
        if (command.KeyDrawInfo)
            ReadKeyTypeGeometry(database, quint32(Int(key->GetHWInfo(), "Type")), *command.KeyDrawInfo);
        add(command);
        // Comes after the helper, because the project key is looked up by the unit number the
        // helper has just filled in, and before AddCmd, so that the storage gets the finished
        // command.
        if (command.KeyDrawInfo)
            TakeProjectKey(unit, command);
        context.Storage->AddCmd(elementIdent.GetUnitItem(), command, true);
    }
    Bo_ns::TObjectsList displays(nullptr, QStringLiteral("UP_STDSPLS_L"));
    database->ListDisplays(part, mode, &displays);
    for (Hwinfo_ns::IHWDisplay* display : Listed<Hwinfo_ns::IHWDisplay>(displays)) {
        ++context.Count;
        TPaintCmd command(display, quint16((offsets ? offsets->DisplayOffset : 0) + 1));
        add(command);
        context.Storage->AddCmd(elementIdent.GetUnitItem(), command, true);
    }
    Bo_ns::TObjectsList encoders(nullptr, QStringLiteral("UP_STENCDS_L"));
    database->ListEncoders(part, mode, &encoders);
    for (Hwinfo_ns::IHWEncoder* encoder : Listed<Hwinfo_ns::IHWEncoder>(encoders)) {
        // Left out before counting, so the drawing order has no gap for it.
        if (Int(encoder->AsHWInfo(), "Style") == 100)
            continue;
        ++context.Count;
        TPaintCmd command(encoder, quint16((offsets ? offsets->EncoderOffset : 0) + 1));
        add(command);
        context.Storage->AddCmd(elementIdent.GetUnitItem(), command, true);
    }
}

void TQuorUnitPainter::TakeProjectKey(IIOUnit* unit, TPaintCmd& command)
{
    // The caller has to make sure that KeyDrawInfo is set; it is followed here without a test.
    TKeyDrawInfo& info = *command.KeyDrawInfo;
    // Until a project key gives its own, the cap shows the definition's default text.
    info.Label.SetText(command.Text);
    if (IKey* key = ProjectKey(unit, command.PortIdent)) {
        ReadKeyFont(key->AsKRO(), info, QStringLiteral("FontOptions"));
        ReadKeyLabel(key, info);
        // The drawing gives a key cap its command's fill colour; a key with a colour code of
        // its own puts that colour there, so a plain fill colour is only the fallback.
        const quint8 code = key->GetColor(0);
        // Only the low five bits decide: code 0x03 brings its own colour, while 0x20 leaves them 0
        // and keeps the definition's fill.
        if (code & 0x1F)
            command.BColor = Quorpaint_ns::ColorCodeToARGB(code, command.BColor);
    }
    // Comes after the project key, so this grey wins over a key's own colour. The face colour is
    // copied last and therefore matches whatever was decided.
    if (info.Flags & 0x01)
        command.BColor = 0xFF404040;
    info.FaceColor = command.BColor;
}

// A port of unit 0 is looked up in the given unit, any other through the device. Null comes back
// for item 0, for an unknown unit and for a unit that carries no keys.
IKey* TQuorUnitPainter::ProjectKey(IIOUnit* unit, const TUnitItemIdent& port)
{
    if (!unit || port.Item == 0)
        return nullptr;
    IIOUnit* carrier = unit;
    if (port.Unit != 0) {
        IBaseDevice* device = unit->AsKRO() ? unit->AsKRO()->GetDevice() : nullptr;
        carrier = device ? device->GetUnit(port.Unit) : nullptr;
    }
    auto* keys = dynamic_cast<IKeyCarrier*>(carrier);
    return keys ? keys->GetKey(port.Item) : nullptr;
}

QString TQuorUnitPainter::ExpandedText(const TPaintCmdListContext& context, const TPaintCmd& command)
{
    IIOUnit* unit = context.Unit ? dynamic_cast<IIOUnit*>(context.Unit) : nullptr;
    // Texts in an embedded unit are expanded with that unit's data. If the device does not know
    // it, the shown unit's data serve, and without any unit the text is expanded against nothing.
    if (unit && command.PortIdent.Unit != 0) {
        IBaseDevice* device = unit->AsKRO() ? unit->AsKRO()->GetDevice() : nullptr;
        if (IIOUnit* embedded = device ? device->GetUnit(command.PortIdent.Unit) : nullptr)
            unit = embedded;
    }
    Bo_ns::IQuorClass* data = unit && unit->AsKRO() ? unit->AsKRO()->AsClass() : nullptr;
    return Hwinfo_ns::TStringParser::ExpandText(data, command.Text, QString(), 0);
}

// A unit whose part is not known has the source vsNone and does not count here; a unit with a
// known part but not a single command does.
bool TQuorUnitPainter::ShowsUnitWithoutDrawing()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::ShowsUnitWithoutDrawing");
    return m_viewSource == vsIOUnit && m_storage.Cmds.empty();
}

// The note may contain %1, which paintEvent replaces by the part's name. An empty note switches
// the message off.
void TQuorUnitPainter::SetNoDrawingNote(const QString& note)
{
    m_noDrawingNote = note;
    update();
}

void TQuorUnitPainter::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the note lies on top of it.
    TQuorBaseControl::paintEvent(event);
    if (m_noDrawingNote.isEmpty() || !ShowsUnitWithoutDrawing())
        return;
    // Said where the drawing would be, so that an empty painter is not taken for a fault.
    Hwinfo_ns::IHWPartInfo* part = GetDrawPartInfo();
    QPainter painter(this);
    // The background is a colour value 0x00BBGGRR: light text on a dark one.
    const quint32 colour = GetBackgroundColor();
    // Red is the lowest byte here: 0x800000 is red 0, green 0, blue 128, for which qGray gives 20,
    // so the text is white.
    const int grey = qGray(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    painter.setPen(grey < 128 ? Qt::white : Qt::black);
    painter.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                     m_noDrawingNote.arg(part ? part->GetName() : QString()));
}

// Null without a known part. The lock covers reading the pointer, not the use the caller makes of
// it afterwards.
Hwinfo_ns::IHWPartInfo* TQuorUnitPainter::GetDrawPartInfo()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDrawPartInfo");
    return m_activeContext ? m_activeContext->Part : nullptr;
}

// Null when a part is shown without a unit; MakeAskedTFTViewPictures then finds no device and
// makes no picture.
Bo_ns::IBlockObject* TQuorUnitPainter::GetDrawUnit()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDrawUnit");
    return m_activeContext ? m_activeContext->Unit : nullptr;
}

// Gives the index SetPartView was called with, even if the part has no such view, and 0 when there
// was no part.
quint32 TQuorUnitPainter::GetViewTypeID()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetViewTypeID");
    return m_viewIndex;
}

// An empty rectangle when the part has no such view; otherwise it starts at 0, 0 and has the size
// of the view's bounding box.
QRectF TQuorUnitPainter::GetExtent()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetExtent");
    return m_extent;
}

QPoint TQuorUnitPainter::GetOrigin()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetOrigin");
    return m_origin;
}

} // namespace Krd_ns

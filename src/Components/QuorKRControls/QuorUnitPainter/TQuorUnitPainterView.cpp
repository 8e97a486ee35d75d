// The unit painter's part views: the database, switching to a view and collecting its commands,
// embedded sub-parts and controls into the storage.
#include "TQuorUnitPainter.h"

#include "HWInfoRoot.h"
#include "HWPaintCmd.h"
#include "HWPartView.h"
#include "IHWDisplay.h"
#include "IHWEncoder.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWKey.h"
#include "IHWPartCombi.h"
#include "IHWPartInfo.h"
#include "IHWPartView.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "StringParser.h"
#include "TBAutoLock.h"
#include "TQuorFI.h"
#include "TUPCellAction.h"
#include "ThreadTrace.h"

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

qint32 Int(Hwinfo_ns::IHWInfo* info, const char* name)
{
    auto* pm = Props(info);
    return pm ? pm->GetPropInt32(QString::fromLatin1(name)) : 0;
}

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
    m_embedContext.Database = database;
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

bool TQuorUnitPainter::SetPartView(Hwinfo_ns::IHWPartInfo* part, bool fit, QPoint origin, float zoom,
                                   quint32 viewIndex)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorUnitPainter::SetPartView");
    IQuorUnitPainterCmdsClient* client = GetCommandsClient();
    if (client)
        client->BeginLinkNodes(this);
    bool result = false;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetPartView");
        m_activeContext = m_mainContext.get();
        m_registerAction = true;
        m_cellActions->clear();
        m_viewSource = part ? vsPart : vsNone;
        m_extent = QRectF();
        m_origin = origin;
        m_zoom = zoom;
        m_viewIndex = 0;
        m_movingCmd = m_highlightedCmd = TPaintCmd::NullCmd();
        m_activeContext->Unit = nullptr;
        m_activeContext->Part = nullptr;
        m_embedContext.Reserved1 = m_embedContext.Reserved2 = m_embedContext.Tag = 0;
        m_embedContext.Count = 0;
        m_embedContext.Ident = TUnitItemIdent();
        m_embedContext.Listener = nullptr;
        m_embedContext.Scale = 1.0;
        m_embedContext.Depth = 0;
        m_embedContext.Storage = &m_storage;
        m_embedContext.IFTypeFilter = m_ifTypeFilter;
        m_embedContext.Lock = &m_lock;
        m_storage.Clear();
        m_moveMode = cmmSingleCmdMove;
        m_selection.clear();
        m_activeContext->KeptCmds.clear();
        m_selectedCmd = m_dragDestCmd = TPaintCmd::NullCmd();
        m_dragDestCmdChanged = false;
        if (client)
            client->ClearLinkedNodes(this);
        if (part) {
            Hwinfo_ns::IHWPartView* view = part->GetView(viewIndex);
            Hwinfo_ns::IHWInfo* info = part->GetHWInfo();
            TPaintCmdsGroup* group = m_storage.AddUnitGroup(m_embedContext.Ident.GetUnitItem(),
                                                            info ? info->AsBlockObject() : nullptr);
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
            EmbedView(m_embedContext, part, nullptr, TUnitItemIdent(), TUnitItemIdent(), 0, 0);
            TPaintCmdStorage::DumpPaintCmdsMap(m_storage.ByPort);
        } else {
            m_viewSource = vsNone;
        }
        m_activeContext->Restyle |= TPaintCmdListContext::rsViewBuilt;
    }
    if (client)
        client->EndLinkNodes(this);
    Invalidate();
    ControlsTrace::Print(0x405, u"UP::SetPartView - done.");
    return result;
}

void TQuorUnitPainter::EmbedView(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                                 const TEmbedOffsets* offsets, const TUnitItemIdent& ownerIdent,
                                 const TUnitItemIdent& elementIdent, int offsetX, int offsetY)
{
    const quint32 savedView = context.ViewIndex;
    const quint32 savedTag = context.Tag;
    void* savedListener = context.Listener;
    Hwinfo_ns::IHWPartView* view = part ? part->GetView(context.ViewIndex) : nullptr;
    bool showControls = true;
    if (!view) {
        ControlsTrace::Print(0x402, u"EmbedView - got NO view(%u) for this part-type(%u) name(%s)",
                             context.ViewIndex, quint32(part ? part->GetTypeID() : 0),
                             part ? part->GetName() : QString());
    } else {
        Bo_ns::IQuorPropertyManager* viewProps = Props(view->AsHWInfo());
        if (viewProps && viewProps->HasProperty(QStringLiteral("ShowControls"), true))
            showControls = viewProps->GetPropInt32(QStringLiteral("ShowControls")) != 0;
        for (Hwinfo_ns::IHWPaintCmd* source : ViewPaintCmds(view)) {
            const QString condition =
                Props(source->AsHWInfo())->GetPropertyText(QStringLiteral("Condition"), nullptr, QString());
            // No unit is shown here, so a condition is evaluated without a data object.
            if (!condition.isEmpty() &&
                Hwinfo_ns::TStringParser::Evaluate(nullptr, condition, QString(), 0) == 0)
                continue;
            TPaintCmd command(source);
            command.MoveBy(offsetX, offsetY);
            command.ParentIdent = TUnitItemIdent(context.Ident.GetUnitItem());
            command.Tag = context.Tag;
            command.ViewIndex = context.ViewIndex;
            command.OwnerIdent = ownerIdent;
            command.OwnerItem = elementIdent.Item;
            command.Modified = 1;
            bool keep = true;
            if ((command.Options & TPaintCmd::kEmbedOption) && command.PortIdent.Item != 0) {
                const bool embedded = EmbedCommand(context, command, part, view, offsetX, offsetY);
                keep = embedded ? command.Type == TPaintCmd::pcSens : command.Type != TPaintCmd::pcNoCmd;
            }
            if (!keep)
                continue;
            command.Order = ++context.Count;
            command.PortIdent.Unit = 0;
            command.PortIdent.Device = 0;
            if (command.PortIdent.Item == 0)
                command.PortIdent.Item = elementIdent.Item;
            context.Storage->AddCmd(elementIdent.GetUnitItem(), command, true);
        }
    }
    if (showControls && part)
        AddControls(context, part, offsets, ownerIdent, elementIdent, offsetX, offsetY);
    context.ViewIndex = savedView;
    context.Tag = savedTag;
    context.Listener = savedListener;
}

bool TQuorUnitPainter::EmbedCommand(TEmbedViewContext& context, TPaintCmd& command,
                                    Hwinfo_ns::IHWPartInfo* part, Hwinfo_ns::IHWPartView* view, int offsetX,
                                    int offsetY)
{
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
    if (context.Depth >= TEmbedViewContext::kMaxDepth) {
        ControlsTrace::Print(0x402, u"EmbedView - depth(%i) reached, part-type(%u) port(%hu) not embedded",
                             context.Depth, quint32(part->GetTypeID()), command.PortIdent.Item);
        return false;
    }
    Bo_ns::TObjectsList subParts(nullptr, QStringLiteral("UP_SUBPRTS_L"));
    const int count = std::max(1, database->ListPartCombis(part, mode, &subParts));
    TEmbedOffsets offsets;
    offsets.KeyOffset = Int(info, "KeyOffset");
    offsets.EncoderOffset = Int(info, "EncoderOffset");
    offsets.DisplayOffset = Int(info, "DisplayOffset");
    offsets.Index = int(qint64(number) - 1) % count;
    Hwinfo_ns::IHWPartInfo* subPart = database->GetPartInfo(quint32(Int(info, "TypeID")));
    ++context.Depth;
    EmbedView(context, subPart, &offsets, command.PortIdent, command.ElemIdent, int(command.X1),
              int(command.Y1));
    --context.Depth;
    return true;
}

void TQuorUnitPainter::AddControls(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                                   const TEmbedOffsets* offsets, const TUnitItemIdent& ownerIdent,
                                   const TUnitItemIdent& elementIdent, int offsetX, int offsetY)
{
    Hwinfo_ns::IHWInfoDB* database = context.Database;
    if (!database)
        return;
    const quint32 mode = part->GetDefaultFctBlockBits();
    const auto add = [&](TPaintCmd& command) {
        command.MoveBy(offsetX, offsetY);
        command.ParentIdent = TUnitItemIdent(context.Ident.GetUnitItem());
        command.Tag = context.Tag;
        command.ViewIndex = context.ViewIndex;
        command.OwnerIdent = ownerIdent;
        command.Order += context.Count;
        if (command.PortIdent.Item != 0) {
            const TUnitItemIdent& from = offsets ? ownerIdent : elementIdent;
            command.PortIdent.Unit = from.Unit;
            command.PortIdent.Device = from.Device;
        }
        context.Storage->AddCmd(elementIdent.GetUnitItem(), command, true);
    };
    Bo_ns::TObjectsList keys(nullptr, QStringLiteral("UP_STKEYS_L"));
    database->ListKeys(part, mode, &keys);
    for (Hwinfo_ns::IHWKey* key : Listed<Hwinfo_ns::IHWKey>(keys)) {
        ++context.Count;
        TPaintCmd command(key, quint16(offsets ? offsets->KeyOffset : 0));
        add(command);
    }
    Bo_ns::TObjectsList displays(nullptr, QStringLiteral("UP_STDSPLS_L"));
    database->ListDisplays(part, mode, &displays);
    for (Hwinfo_ns::IHWDisplay* display : Listed<Hwinfo_ns::IHWDisplay>(displays)) {
        ++context.Count;
        TPaintCmd command(display, quint16((offsets ? offsets->DisplayOffset : 0) + 1));
        add(command);
    }
    Bo_ns::TObjectsList encoders(nullptr, QStringLiteral("UP_STENCDS_L"));
    database->ListEncoders(part, mode, &encoders);
    for (Hwinfo_ns::IHWEncoder* encoder : Listed<Hwinfo_ns::IHWEncoder>(encoders)) {
        if (Int(encoder->AsHWInfo(), "Style") == 100)
            continue;
        ++context.Count;
        TPaintCmd command(encoder, quint16((offsets ? offsets->EncoderOffset : 0) + 1));
        add(command);
    }
}

Hwinfo_ns::IHWPartInfo* TQuorUnitPainter::GetDrawPartInfo()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDrawPartInfo");
    return m_activeContext ? m_activeContext->Part : nullptr;
}

Bo_ns::IBlockObject* TQuorUnitPainter::GetDrawUnit()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDrawUnit");
    return m_activeContext ? m_activeContext->Unit : nullptr;
}

quint32 TQuorUnitPainter::GetViewTypeID()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetViewTypeID");
    return m_viewIndex;
}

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

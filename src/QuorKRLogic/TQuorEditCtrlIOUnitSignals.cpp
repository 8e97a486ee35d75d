/*
 * Lists the signals of one unit or port as flat rows and lets the user change their label, stereo
 * format, source and mute logics. OnFillObjectsList asks the device's IO configuration for the
 * signals and wraps them in rows; FillRowTexts reads a row's texts on first use and keeps them
 * until DoUpdateObject marks them stale. Drags, clicks and in-place editors end in ExecuteAction
 * or Rename, and DoOnAction passes this controller's own actions to the methods that write to the
 * channels and logic ports. Rows point at signals that a stereo switch or a fader channel action
 * may remove, so those paths clear the selection, rebuild the list and select again by row index.
 */
#include "TQuorEditCtrlIOUnitSignals.h"

#include "TCtrlIOUnitBrowseData.h"

#include "EditControllerTrace.h"
#include "IAutoSelectBase.h"
#include "IKRConfig.h"
#include "IQuorKR5App.h"

#include "QuorColorConverter.h"
#include "TVSTVisualizer.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include "IQuorKR5App.h"
#include "IQuorKRAppBase.h"
#include "MsgTarget.h"

#include "AES67StreamConfig.h"
#include "Audio.h"
#include "AudioID.h"
#include "IBaseDevice.h"
#include "IIOConfig.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "IKRObject.h"
#include "IOChannel.h"
#include "IOLogic.h"
#include "IOUnit.h"
#include "KRControllerKinds.h"
#include "LinkIcon.h"
#include "TLinkCtrlNotify.h"
#include "LogicFlankImage.h"
#include "LogicID.h"
#include "OutputRouting.h"

#include "HWDefine.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWLogic.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>

#include <set>

using namespace Bo_ns;
using Krd_ns::IKRObject;
using Krd_ns::TAudioID;
using Krd_ns::TBUnitItemIdent;
using Krd_ns::TIOChannel;
using Krd_ns::TIOLogic;
using Krd_ns::TLogicID;
using Krd_ns::TUnitItemIdent;

namespace {

// A channel whose first audio ID has this provider format is treated as a stereo pair; with
// another value it is shown as "Mono" and written through sub-channel 0 alone.
constexpr quint32 kStereoFormat = 1;
// The key under which the device's audio system is asked for its default output routing and
// default stream configuration, when a channel has none of its own.
constexpr quint32 kDefaultKey = 0x80000000;

// A null object gives null, so callers may pass a row's signal unchecked and use the result as the
// test for the signal's type.
TIOChannel* ChannelOf(IKRObject* object)
{
    return dynamic_cast<TIOChannel*>(object);
}

// The logic counterpart of ChannelOf, with the same null result for a null object or a signal of
// another type.
TIOLogic* LogicOf(IKRObject* object)
{
    return dynamic_cast<TIOLogic*>(object);
}

// The hardware "Direction" of a logic port; anything but 1 counts as an input.
bool IsOutputLogic(TIOLogic* logic)
{
    // Each step of the chain may be missing; a port without a definition, info or property manager
    // therefore counts as an input and shows no source.
    Hwinfo_ns::IHWLogic* definition = logic ? logic->GetHWLogic() : nullptr;
    Hwinfo_ns::IHWInfo* info = definition ? definition->GetHWInfo() : nullptr;
    IQuorPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
    return values && values->GetPropUInt32(QStringLiteral("Direction")) == 1;
}

// Returns the port's own "Source" object, so writing through the pointer changes the port. The
// result is null for a null port and for one whose "Source" is missing or no logic ID.
TLogicID* LogicSource(IKRObject* object)
{
    return object ? dynamic_cast<TLogicID*>(object->AsPropertyManager()->GetPropObject(QStringLiteral("Source")))
                  : nullptr;
}

// Reads the channel without a check, so callers must have ruled out null. The format of the first
// audio ID speaks for the whole channel.
bool IsStereo(TIOChannel* channel)
{
    return channel->GetAudioID(0).GetProviderFormat() == kStereoFormat;
}

// Sub-channel 0 is the left or mono half and 1 the right half. Null means that this half has no
// routing of its own, which SetOutputAudioSource reads as a free half.
Krd_ns::IOutputRouting* RoutingOf(TIOChannel* channel, quint32 subChannel)
{
    return channel->GetOutputRouting(subChannel, -1);
}

// The routing whose source decides what may be dropped: the channel's own, else the device's
// default one.
Krd_ns::IOutputRouting* RoutingForDrop(TIOChannel* channel)
{
    // A stereo channel may be routed on its right half alone, so both halves are tried before the
    // device's default routing.
    if (Krd_ns::IOutputRouting* routing = RoutingOf(channel, 0))
        return routing;
    if (IsStereo(channel))
        if (Krd_ns::IOutputRouting* routing = RoutingOf(channel, 1))
            return routing;
    // A channel without a device or audio system ends here with null, and OnDragOver then refuses
    // the drop.
    auto* audio = dynamic_cast<Krd_ns::TAudio*>(channel->GetDevice() ? channel->GetDevice()->GetAudio() : nullptr);
    return audio ? dynamic_cast<Krd_ns::IOutputRouting*>(audio->GetOutputRouting(kDefaultKey)) : nullptr;
}

// Finds the source that judges a dropped stream: the "Source" object of the channel's own stream
// configuration or, if it has none, of the device's default one. Null means that neither exists or
// that it holds no audio ID there.
TAudioID* StreamSourceFor(TIOChannel* channel)
{
    IBlockObject* config = nullptr;
    if (Krd_ns::IAES67StreamConfig* own = channel->GetStreamConfig(0, -1))
        config = own->AsKRO()->AsBO();
    else if (auto* audio = dynamic_cast<Krd_ns::TAudio*>(channel->GetDevice() ? channel->GetDevice()->GetAudio()
                                                                              : nullptr))
        config = audio->GetAES67StreamConfig(kDefaultKey);
    auto* object = dynamic_cast<IKRObject*>(config);
    return object ? dynamic_cast<TAudioID*>(object->AsPropertyManager()->GetPropObject(QStringLiteral("Source")))
                  : nullptr;
}

// The source moved onto the given sub-channel of its provider.
TAudioID Moved(const TAudioID& source, quint32 subChannel)
{
    // The change is made on a detached copy, so the caller can derive both halves from one source:
    // Moved(source, 0) for the left and Moved(source, 1) for the right.
    TAudioID moved = source.Detached();
    moved.SetSubChannel(subChannel);
    return moved;
}

} // namespace

TQuorEditCtrlIOUnitSignals::TQuorEditCtrlIOUnitSignals(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TQuorEditCtrlOUnitBase(container, init)
{
    // An action must be in this set as well as in the switch of DoOnAction; being supported does
    // not mean enabled, which IsActionEnabled decides.
    for (TQuorEditControllerAction action : {54, 175, 176, 177, 178, 179, 180})
        FSupportedActions.set(action);
    LoadImages();
}

TQuorEditCtrlIOUnitSignals::~TQuorEditCtrlIOUnitSignals()
{
    // The source pop-ups must forget this list as a target: they know it by its tree.
    if (auto* tree = qobject_cast<TVTFilterableStringTree*>((GetVisualizer() ? GetVisualizer()->GetControl() : nullptr))) {
        // The record lives on the stack and ends with this block, so a receiver must not keep its
        // address. It is sent once for the audio and once for the logic pop-up.
        TLinkCtrlNotify record{nullptr, tree};
        SendToApp(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&record), TLinkCtrlNotify::kLinkAudio);
        SendToApp(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&record), TLinkCtrlNotify::kLinkLogic);
    }
}

// The order of the pictures is a contract with GetImageIndex: the link icon at 0, then the four
// edge pictures at 1 to 4 by flank number.
void TQuorEditCtrlIOUnitSignals::LoadImages()
{
    FImages.clear();
    QIcon link;
    if (!LoadLinkIcon(&link))
        EditControllerTrace::Print(EditControllerTrace::kMsgWarning, u"TQuorEditCtrlIOUnitSignals::LoadImages - the link icon could not be read");
    // The icon is added even when it could not be loaded; an empty one holds place 0, so the edge
    // pictures do not slip down by one.
    FImages.push_back(link);
    FLinkIconIndex = 0;
    for (int flank = 0; flank < 4; ++flank)
        FImages.push_back(LogicFlankImage(flank));
}

// Rows of one port share unit, port and type, so the signal pointer is compared too; without it
// two signals of the same port could pass for one row.
bool TQuorEditCtrlIOUnitSignals::TSignalRow::IsSameIdent(const IQuorEditObject* other) const
{
    const auto* row = dynamic_cast<const TSignalRow*>(other);
    return row && row->Signal == Signal && TBUnitItemIdent::IsSameIdent(other);
}

// The caller owns the new row. The row's own fields are copied by hand, so a new field that has to
// survive a copy must be added here; the cached texts are not among them, as FillRowTexts can read
// them again.
IQuorClass* TQuorEditCtrlIOUnitSignals::TSignalRow::Clone()
{
    auto* copy = new TSignalRow(GetUnit(), GetPort(), GetType(), GetRefObject(), GetDevice());
    copy->AssignFrom(this);
    copy->RowKind = RowKind;
    copy->Signal = Signal;
    copy->SiblingID = SiblingID;
    return copy;
}

// The object of an action may be an equal copy and not the row the list shows. The listed row is
// looked up and marked stale; if there is none, the object itself is marked, and a null object
// does nothing.
void TQuorEditCtrlIOUnitSignals::UpdateListedRow(IQuorEditObject* object)
{
    int32_t index = -1;
    IQuorEditObject* listed = object ? FindListObject(object, index, nullptr) : nullptr;
    DoUpdateObject(listed ? listed : object);
}

// Null for a null object or one that is no signal row; the overrides below use this to choose
// between their own handling and the base's.
TQuorEditCtrlIOUnitSignals::TSignalRow* TQuorEditCtrlIOUnitSignals::AsRow(IQuorEditObject* object)
{
    return dynamic_cast<TSignalRow*>(object);
}

void TQuorEditCtrlIOUnitSignals::SetSignalFilter(quint32 filter)
{
    if (filter == FSignalFilter)
        return;
    // The filter is stored even while the controller is off, and the next OnFillObjectsList uses
    // it; only the immediate rebuild depends on the edit mode.
    FSignalFilter = filter;
    if (GetEditMode() != cmOff)
        UpdateObjectsList();
}

void TQuorEditCtrlIOUnitSignals::InitOptions()
{
    TQuorEditCtrlOUnitBase::InitOptions();
    // With this option the list owns its entries, which OnFillObjectsList relies on when it hands
    // over copies of a row built on the stack.
    FOptions.set(5);
    // Starts switched off; InitContext sets it when the context is a signal, so that this signal
    // is selected at once.
    FOptions.reset(3);
    // Action 180 is supported but left out of the undo set. SetMuteLogics saves further objects
    // itself, because the routings it changes are not part of the unit.
    for (TQuorEditControllerAction action : {175, 176, 177, 178, 179})
        FUndoActions.set(action);
}

bool TQuorEditCtrlIOUnitSignals::InitContext(TQuorEditControllerBase* remote)
{
    // The base takes over the new context first, because BuildSignalColumns asks GetContext
    // whether to show the full header or none.
    const bool changed = TQuorEditCtrlOUnitBase::InitContext(remote);
    if (changed)
        BuildSignalColumns();
    // A signal chosen in the units browser is selected here at once; a unit or port is not.
    // The browser's rows and this list's own rows both count as rows.
    IQuorEditObject* context = remote ? remote->GetSelectedObject() : nullptr;
    // Stays -1 when there is no selected object or it is neither kind of row; option 3 then keeps
    // its present state.
    int kind = -1;
    if (auto* browsed = dynamic_cast<TCtrlIOUnitBrowseData*>(context))
        kind = browsed->GetKind();
    else if (TSignalRow* row = AsRow(context))
        kind = row->RowKind;
    // A RowKind from this list is compared with the browser's constant as well, so both
    // enumerations must use the same number for a signal.
    if (kind == TCtrlIOUnitBrowseData::rkSignal)
        FOptions.set(3);
    else if (kind >= 0)
        FOptions.reset(3);
    return changed;
}

// Builds one of two layouts: the seven signal columns when there is a context, or no columns and a
// header one pixel high when there is none. Without a tree it does nothing.
void TQuorEditCtrlIOUnitSignals::BuildSignalColumns()
{
    auto* tree = qobject_cast<TVTFilterableStringTree*>((GetVisualizer() ? GetVisualizer()->GetControl() : nullptr));
    if (!tree)
        return;
    constexpr int kHeaderHeight = 17;
    IQuorKR5App* app = GetKR5App();
    IKRConfig* config = app ? app->GetConfig() : nullptr;
    tree->setUpdatesEnabled(false);
    // The settings object may throw while it reads; the tree must not stay frozen then.
    const auto unfreeze = qScopeGuard([tree] { tree->setUpdatesEnabled(true); });
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Base, Quorpaint_ns::ToQColor(Quorpaint_ns::TColor(kTreeColor)));
    tree->setPalette(palette);
    if (GetContext()) {
        // Only "Label" and "Stereo" are edited, by the in-place editors of this controller.
        tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        tree->setRootIsDecorated(false);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        // {caption, width, options}; the user sizes every column but the hidden "Tag", and the
        // settings keep those widths.
        const TVSTHeaderInfo columns[colCount] = {
            {QStringLiteral("Tag"), 30, 0},      {QStringLiteral("Original Label"), 100, 0x1},
            {QStringLiteral("Label"), 100, 0x1}, {QStringLiteral("Stereo"), 50, 0x1},
            {QStringLiteral("Info"), 30, 0x1},   {QStringLiteral("Source"), 100, 0x1},
            {QStringLiteral("Mute"), 100, 0x1}};
        // The place in the array is the column number, so its order must match the col constants.
        // GetCellText depends on it too: with "Info" at 4, "Source" at 5 reads field 4 and "Mute"
        // at 6 reads field 5.
        TVSTVisualizer::SetupColumns(tree, columns, colCount);
        tree->header()->setSectionsMovable(false);
        tree->header()->setSectionsClickable(false);
        tree->header()->setStretchLastSection(false);
        tree->setColumnHidden(colTag, true);
        tree->header()->setFixedHeight(kHeaderHeight);
    } else {
        // The user's widths are kept before the columns go, for the next unit that shows them.
        if (config)
            config->SaveTreeColumns(QString(), tree);
        TVSTVisualizer::SetupColumns(tree, nullptr, 0);
        tree->header()->setFixedHeight(1);
    }
    // Loading comes after SetupColumns, which sets the default widths: the other way round the
    // defaults would overwrite what the user had chosen.
    if (config)
        config->LoadTreeColumns(QString(), tree);
}

// The list is flat, so parent and level are ignored. Without a device or an IO configuration
// nothing is added.
void TQuorEditCtrlIOUnitSignals::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FDevice)
        return;
    Krd_ns::IIOConfig* config = FDevice->GetIOConfig();
    if (!config)
        return;
    if (!FTmpObjs)
        FTmpObjs = std::make_unique<TObjectsList>(nullptr, QStringLiteral("TmpObjs"));
    // The helper list is kept between calls and reused. It is emptied before use and again at the
    // end, so it holds no signals between two fills.
    FTmpObjs->Clear();
    TBUnitItemIdent context;
    GetContextIdent(context);
    config->ListPortSignals(TUnitItemIdent(context), FSignalFilter, FTmpObjs.get());
    // The device ID is narrowed to 8 bits for the row's identity; a device without an object
    // counts as 0.
    const quint8 device = quint8(FDevice->AsKRO() ? FDevice->AsKRO()->AsBO()->GetID() : 0);
    for (const TListObject& element : *FTmpObjs) {
        // Elements that are neither a channel nor a logic port leave this null and get no row.
        IKRObject* signal = nullptr;
        if (element.IsType(typeid(Krd_ns::IKRChannel)))
            signal = element.GetObject<Krd_ns::IKRChannel>()->AsKRO();
        else if (element.IsType(typeid(Krd_ns::IIOLogic)))
            signal = element.GetObject<Krd_ns::IIOLogic>()->AsKRO();
        if (!signal)
            continue;
        // The unit of the context comes first; if it yields no number, the row takes the number of
        // the signal's own unit.
        quint16 unit = NumberOf(FUnit);
        if (!unit)
            unit = NumberOf(signal->GetIOUnit());
        // Keeps the low 16 bits of the signal's ID, so an ID of 65541 becomes 5. The number serves
        // as the entry's ID and as the row's SiblingID.
        const quint16 sibling = quint16(signal->AsBO()->GetID());
        TSignalRow row(unit, FPort, TBUnitItemIdent::itUnitOrPort, signal->AsEditObject(), device);
        row.RowKind = TSignalRow::rkSignal;
        row.Signal = signal;
        row.SiblingID = sibling;
        // The list owns its rows (option 5): the entry keeps a copy, freed with the list.
        list->Add(TListObject(qint32(sibling), QStringLiteral("IOUnitSignal")));
        list->Back().SetObject<IQuorEditObject>(&row, true);
    }
    FTmpObjs->Clear();
}

// Fills all cached values of a row in one go, so that painting its cells reads the signal once.
// Text, image and style queries all call it first.
void TQuorEditCtrlIOUnitSignals::FillRowTexts(TSignalRow* row)
{
    if (row->CacheValid)
        return;
    // Set before the values are read, because the channel branch returns early. All fields are
    // then reset, so nothing of an earlier fill survives when a value is now missing.
    row->CacheValid = true;
    for (QString& text : row->Texts)
        text.clear();
    row->LinkText.clear();
    row->FaderChannel = nullptr;
    // 1 is the style of inputs and of rows without a known signal; outputs change it to 0 below.
    row->Style = 1;
    if (TIOChannel* channel = ChannelOf(row->Signal)) {
        const TAudioID first = channel->GetAudioID(0);
        row->Texts[1] = channel->GetFullHWLabel(true);
        row->Texts[2] = channel->GetLabel();
        row->Texts[3] = first.GetProviderFormat() == kStereoFormat ? QStringLiteral("Stereo") : QStringLiteral("Mono");
        Krd_ns::IOutputRouting* routing = RoutingOf(channel, 0);
        // A stereo channel routed on its right half alone still has a routing, so its mute mark is
        // read from there.
        if (!routing && first.GetProviderFormat() == kStereoFormat)
            routing = RoutingOf(channel, 1);
        row->Texts[4] = channel->AsPropertyManager()->GetPropertyText(QStringLiteral("Source"), nullptr, QString());
        // Only the low eight bits count: a mask of 0x04 shows the star, a mask of 0x100 does not.
        if (routing && (routing->GetMuteLogics() & 0xFF) != 0)
            row->Texts[5] = QStringLiteral("*");
        row->Style = first.IsOutput() ? 0 : 1;
        if (static_cast<Krd_ns::IKRChannel*>(channel)->IsLinked())
            row->LinkText = QStringLiteral("linked");
        // Remembers the fader channel that belongs to this channel, or null if the device has no
        // audio system.
        if (auto* audio = dynamic_cast<Krd_ns::TAudio*>(channel->GetDevice() ? channel->GetDevice()->GetAudio()
                                                                             : nullptr))
            row->FaderChannel = audio->FindFaderChOfChannel(channel);
        return;
    }
    if (TIOLogic* logic = LogicOf(row->Signal)) {
        row->Texts[1] = logic->GetFullHWLabel(true);
        row->Texts[2] = logic->AsPropertyManager()->GetPropertyText(QStringLiteral("Label"), nullptr, QString());
        // Input ports have no source to show, so they keep an empty "Source" cell and style 1.
        if (IsOutputLogic(logic)) {
            if (TLogicID* source = LogicSource(logic)) {
                // True only when the source names a device and that device is not the port's own.
                // A source on device 2 for a port of device 1 gives true, while a source with
                // device ID 0 gives false.
                const bool otherDevice = source->GetDeviceID() != 0 && logic->GetDevice() &&
                                         logic->GetDevice()->AsKRO() &&
                                         source->GetDeviceID() != logic->GetDevice()->AsKRO()->AsBO()->GetID();
                row->Texts[4] = source->GetDescription(otherDevice, false);
            }
            row->Style = 0;
        }
    }
}

QString TQuorEditCtrlIOUnitSignals::GetCellText(IQuorEditObject* object, int column)
{
    if (TSignalRow* row = AsRow(object)) {
        // "Info" shows a picture from GetImageIndex and no text; column numbers out of range must
        // stop here, before they index the text fields.
        if (column == colInfo || column < 0 || column >= colCount)
            return QString();
        FillRowTexts(row);
        // "Info" has no field: "Source" and "Mute" show fields 4 and 5.
        return row->Texts[column < colInfo ? column : column - 1];
    }
    return TQuorEditCtrlOUnitBase::GetCellText(object, column);
}

int TQuorEditCtrlIOUnitSignals::GetImageIndex(IQuorEditObject* object, int column)
{
    TSignalRow* row = AsRow(object);
    if (column != colInfo || !row)
        return -1;
    // LinkText comes from the cache, so the row must be filled before the last line reads it.
    FillRowTexts(row);
    // An assigned source of an output port decides the picture by its edge type. LinkText is set
    // for channels alone, so a logic port without an assigned source gets no picture.
    if (TIOLogic* logic = LogicOf(row->Signal); logic && IsOutputLogic(logic))
        if (TLogicID* source = LogicSource(logic); source && source->IsAssigned())
            return kFlankImageBase + source->GetFlankType();
    return row->LinkText.isEmpty() ? -1 : FLinkIconIndex;
}

int TQuorEditCtrlIOUnitSignals::GetCellColors(IQuorEditObject* object, int column, TQuorCellColors& colors)
{
    // A signal row wears its signal's tag colour, in the first column or across the row.
    TSignalRow* row = AsRow(object);
    if (!row || row->RowKind != TSignalRow::rkSignal || (column != 0 && column != -1) || !row->Signal)
        return 0;
    return TagColorsOf(row->Signal->AsEditObject(), colors) ? 1 : 0;
}

int TQuorEditCtrlIOUnitSignals::GetCellStyle(IQuorEditObject* object, int column, uint32_t flatIndex, int& style)
{
    if (TSignalRow* row = AsRow(object)) {
        // The style is part of the cached values, so it may be read only after the fill. It
        // applies to the whole row, whatever the column.
        FillRowTexts(row);
        style = row->Style;
        return 1;
    }
    return TQuorEditCtrlOUnitBase::GetCellStyle(object, column, flatIndex, style);
}

void TQuorEditCtrlIOUnitSignals::DoUpdateObject(IQuorEditObject* object)
{
    // Nothing is read here; the texts are fetched again when the next cell of the row is asked
    // for. This keeps a change to many rows cheap.
    if (TSignalRow* row = AsRow(object))
        row->CacheValid = false;
}

bool TQuorEditCtrlIOUnitSignals::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // These are enabled whatever is selected; the methods behind them check their parameters and
    // skip signals that do not fit.
    if (action == 52 || (action >= 175 && action <= 180))
        return true;
    // Refused here without asking the base, although the constructor lists the action as
    // supported.
    if (action == 54)
        return false;
    return TQuorEditCtrlOUnitBase::IsActionEnabled(action, params);
}

QString TQuorEditCtrlIOUnitSignals::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case kActSetOutputAudioSource: return QStringLiteral("Set Audio-Source to Output-Channel");
    case kActSetOutputLogicSource: return QStringLiteral("Set Logic-Source to Output-Logic");
    case kActChangeChannelStereo: return QStringLiteral("Change Channel Stereo");
    case kActSetMuteLogics: return QStringLiteral("Set MuteLogics on Outputroutings");
    case kActSetStreamSubscription: return QStringLiteral("Set Stream subscription");
    default: return TQuorEditCtrlOUnitBase::GetActionName(action);
    }
}

// A click on the "Info" cell opens the source pop-up for that row. Clicks on other columns, or
// below the rows with a negative index, do nothing here.
void TQuorEditCtrlIOUnitSignals::OnObjectClick(int32_t index, int32_t column)
{
    if (column != colInfo || index < 0)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActShowSignalSource, nullptr, false, false);
    if (!params)
        return;
    // The clicked row is passed as the single target, so ShowSignalSource works on it and not on
    // the selected row.
    if (IQuorEditObject* object = GetObject(nullptr, uint32_t(index)))
        params->AddTarget(object, index, nullptr);
    if (IsActionEnabled(kActShowSignalSource, params))
        ExecuteAction(kActShowSignalSource, params);
    // Reached whether or not the action ran, so the parameters do not keep the clicked row.
    params->Reset();
}

bool TQuorEditCtrlIOUnitSignals::OnDragOver(TQuorEditCtrlDragObject* params)
{
    // With no object or several, the decision already stored in the parameters is left alone and
    // returned; null parameters give false.
    if (!params || params->Objects().Size() != 1)
        return params && params->GetAccepted();
    // Without exactly one target the selected row is judged instead. If that is no signal row
    // either, the drop is refused.
    IQuorEditObject* target = params->Targets().Size() == 1 ? params->Targets()[0].GetEditObject() : GetSelectedObject();
    TSignalRow* row = AsRow(target);
    bool accept = false;
    if (row) {
        auto* audio = dynamic_cast<TAudioID*>(params->Objects()[0].GetEditObject());
        auto* logic = dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject());
        if (TIOChannel* channel = ChannelOf(row->Signal); channel && audio) {
            if (channel->GetAudioID(0).IsOutput()) {
                Krd_ns::IOutputRouting* routing = RoutingForDrop(channel);
                // The routing's present source does the test, as it knows which IDs it accepts.
                // For an unrouted channel this is the source of the device's default routing.
                accept = routing && routing->GetSource().IsAccepted(*audio);
                params->SetActionID(kActSetOutputAudioSource);
            } else if (channel->GetIOType() == kStreamInputIOType) {
                // Stream inputs take a subscription and not a routing, so another source object
                // does the test and another action is set.
                TAudioID* source = StreamSourceFor(channel);
                accept = source && source->IsAccepted(*audio);
                params->SetActionID(kActSetStreamSubscription);
            }
        } else if (TIOLogic* port = LogicOf(row->Signal); port && logic) {
            // A logic port takes a logic ID as soon as it has a "Source" property; the carried ID
            // itself is not examined.
            accept = port->AsPropertyManager()->HasProperty(QStringLiteral("Source"), true);
            params->SetActionID(kActSetOutputLogicSource);
        }
    }
    params->SetAccepted(accept);
    return accept;
}

void TQuorEditCtrlIOUnitSignals::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    // The action ID was chosen by OnDragOver from the signal and the carried object, so the drop
    // repeats none of those tests. Any other ID goes to the base.
    if (params && (params->GetActionID() == kActSetOutputAudioSource ||
                   params->GetActionID() == kActSetOutputLogicSource ||
                   params->GetActionID() == kActSetStreamSubscription)) {
        ExecuteAction(params->GetActionID(), params);
        return;
    }
    TQuorEditCtrlOUnitBase::OnDragDrop(params);
}

// Decides which rows a source change reaches. With three rows selected and a drop on a fourth,
// unselected one, preferSelection changes the three selected rows; without it only the fourth
// changes. If there is no target, or it is itself selected, the whole selection is used. The
// returned pointers are not owned.
std::vector<IQuorEditObject*> TQuorEditCtrlIOUnitSignals::SourceTargets(TQuorEditCtrlDragObject* params,
                                                                        bool preferSelection)
{
    std::vector<IQuorEditObject*> targets;
    TObjectsList* selected = GetSelectedList();
    const bool useSelection = params->Targets().Size() == 0 || IsObjectSelected(params->Targets()[0].GetEditObject()) ||
                              (preferSelection && selected && selected->Size() > 1);
    if (useSelection && selected) {
        for (const TListObject& entry : *selected)
            if (IQuorEditObject* object = entry.GetEditObject())
                targets.push_back(object);
    } else {
        for (int i = 0; i < params->Targets().Size(); ++i)
            targets.push_back(params->Targets()[i].GetEditObject());
    }
    return targets;
}

// Gives one carried audio source to the output channels among the targets and returns whether
// anything changed. LEFTSOURCE and RIGHTSOURCE aim at one half of a stereo channel; without
// either, the source is meant for the channel as a whole.
bool TQuorEditCtrlIOUnitSignals::SetOutputAudioSource(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() != 1)
        return false;
    auto* carried = dynamic_cast<TAudioID*>(params->Objects()[0].GetEditObject());
    if (!carried)
        return false;
    // The loop works on this copy, so its value stays fixed even if the carried ID is the source
    // of one of the channels being written.
    const TAudioID source = carried->Detached();
    const bool left = GetActionParam<bool>(params, QStringLiteral("LEFTSOURCE"));
    const bool right = GetActionParam<bool>(params, QStringLiteral("RIGHTSOURCE"));
    const bool neither = !left && !right;
    std::set<uint32_t> changedIndices;
    bool anyChanged = false;
    for (IQuorEditObject* target : SourceTargets(params, true)) {
        TSignalRow* row = AsRow(target);
        // A target that is no row of this list can still lead to a channel through AsKRObject.
        TIOChannel* channel = row ? ChannelOf(row->Signal) : ChannelOf(AsKRObject(target));
        if (!channel || !channel->GetAudioID(0).IsOutput())
            continue;
        bool changed = false;
        // A mono channel has one half, so the left and right flags play no part.
        if (!IsStereo(channel)) {
            changed = channel->SetSubChannelSource(source, 0);
        } else if (source.IsAssigned()) {
            const bool pairSource = source.GetProviderFormat() == kStereoFormat;
            // A stereo source fills both halves, its 0 to the left and its 1 to the right. Another
            // source goes to the left half only, and the right keeps what it had.
            if (neither) {
                changed = channel->SetSubChannelSource(Moved(source, 0), 0);
                if (pairSource)
                    changed |= channel->SetSubChannelSource(Moved(source, 1), 1);
            } else if (left) {
                changed = channel->SetSubChannelSource(source, 0);
                // The free right half is filled along with the left, unless the source is itself
                // the right half of a pair. The left half of a stereo source, dropped on an
                // unrouted channel, gives 0 to the left and 1 to the right; its right half sets
                // the left side alone. A source with provider format 0 is used unmoved for both.
                const bool rightHalf = pairSource && source.GetChannelOffset() == 1;
                if (!RoutingOf(channel, 1) && !rightHalf)
                    changed |= channel->SetSubChannelSource(
                        source.GetProviderFormat() != 0 ? Moved(source, 1) : source, 1);
            } else {
                changed = channel->SetSubChannelSource(source, 1);
                // The mirror case: the free left half is filled too, unless the source is the left
                // half of a pair and was put on the right side on purpose.
                const bool leftHalf = pairSource && source.GetChannelOffset() == 0;
                if (!RoutingOf(channel, 0) && !leftHalf)
                    changed |= channel->SetSubChannelSource(Moved(source, 0), 0);
            }
        } else {
            // The audio source window lets go of the sub-channels about to be cleared.
            SendToApp(kMsgAimAudioSource, 0, intptr_t(&TAudioID::Empty()));
            // The |= operator runs the call even when something has already changed; a
            // short-circuiting || would leave the second half uncleared.
            if (neither || left)
                changed |= channel->SetSubChannelSource(source, 0);
            if (neither || right)
                changed |= channel->SetSubChannelSource(source, 1);
        }
        if (changed) {
            anyChanged = true;
            // The index is looked up per row, so that only changed rows are refreshed at the end;
            // targets that are not in the list have none.
            int32_t index = -1;
            if (FindListObject(target, index, nullptr) && index >= 0)
                changedIndices.insert(uint32_t(index));
            UpdateListedRow(target);
        }
    }
    // The loop is over before these lists are emptied, since its targets are plain pointers taken
    // from them or from the selection.
    params->ClearTargets();
    params->ClearObjects();
    RefreshChangedRows(changedIndices);
    return anyChanged;
}

// Redraws the given rows and keeps the user's selection. An empty set returns before the lock is
// taken.
void TQuorEditCtrlIOUnitSignals::RefreshChangedRows(const TQuorECIndexSet& changed)
{
    if (changed.empty())
        return;
    TECGUILockScope lock(this);
    TQuorECIndexSet selection;
    // The selection is read before the refresh and put back after it, both under the lock, so a
    // refresh that disturbs it does not show.
    GetSelectionIndices(selection);
    RefreshObjects(changed);
    SelectByIndices(selection, false, false);
}

// Copies the carried logic ID into the "Source" of each targeted port that has one; other targets
// are passed over.
bool TQuorEditCtrlIOUnitSignals::SetOutputLogicSource(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() != 1)
        return false;
    auto* carried = dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject());
    if (!carried)
        return false;
    bool anyChanged = false;
    TQuorECIndexSet changedIndices;
    for (IQuorEditObject* target : SourceTargets(params, true)) {
        TSignalRow* row = AsRow(target);
        // Only rows of this list count here. A null port is fine, because LogicSource returns null
        // for it and the target is skipped.
        TIOLogic* port = row ? LogicOf(row->Signal) : nullptr;
        TLogicID* source = LogicSource(port);
        if (!source)
            continue;
        // Assign writes into the port's own source object, and its result decides whether the row
        // counts as changed.
        if (source->Assign(carried)) {
            anyChanged = true;
            int32_t index = -1;
            if (FindListObject(target, index, nullptr) && index >= 0)
                changedIndices.insert(uint32_t(index));
            UpdateListedRow(target);
        }
    }
    params->ClearTargets();
    params->ClearObjects();
    RefreshChangedRows(changedIndices);
    return anyChanged;
}

// Subscribes stream inputs by text. The text comes from one carried audio ID or, without a carried
// object, from the STREAM_SOURCE parameter; if both are absent the action fails.
bool TQuorEditCtrlIOUnitSignals::SetStreamSubscription(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    if (params->Objects().Size() != 1 && !(params->HasParams() && params->GetParams()->HasProperty(QStringLiteral("STREAM_SOURCE"), false)))
        return false;
    auto* carried = params->Objects().Size() == 1 ? dynamic_cast<TAudioID*>(params->Objects()[0].GetEditObject()) : nullptr;
    QString text = GetActionParam<QString>(params, QStringLiteral("STREAM_SOURCE"));
    // A carried ID wins over the parameter: its display name replaces the text, or an empty text
    // if it is unassigned.
    if (carried)
        text = carried->IsUnassigned() ? QString() : carried->GetDisplayName(false, true, true, false);
    bool anyChanged = false;
    // Unlike the two source actions above, a target outside the selection is changed alone, even
    // when several rows are selected.
    for (IQuorEditObject* target : SourceTargets(params, false)) {
        TSignalRow* row = AsRow(target);
        TIOChannel* channel = row ? ChannelOf(row->Signal) : ChannelOf(AsKRObject(target));
        if (!channel || channel->GetIOType() != kStreamInputIOType)
            continue;
        if (channel->SetDefaultSubscription(text)) {
            anyChanged = true;
            UpdateListedRow(target);
            int32_t index = -1;
            if (FindListObject(target, index, nullptr) && index >= 0) {
                const TQuorECIndexSet changed{uint32_t(index)};
                RefreshObjects(changed);
                SelectByIndices(changed, true, false);
            }
        }
    }
    params->ClearTargets();
    params->ClearObjects();
    return anyChanged;
}

// Switches channels between mono and stereo. It works on the carried objects or, if there are
// none, on the selection, and returns whether any unit made a change.
bool TQuorEditCtrlIOUnitSignals::ChangeChannelStereo(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const bool stereo = GetActionParam<bool>(params, QStringLiteral("StereoON"));
    std::vector<IQuorEditObject*> carried;
    if (params->Objects().Size() == 0) {
        if (TObjectsList* selected = GetSelectedList())
            for (const TListObject& entry : *selected)
                carried.push_back(entry.GetEditObject());
    } else {
        for (int i = 0; i < params->Objects().Size(); ++i)
            carried.push_back(params->Objects()[i].GetEditObject());
    }
    // Channels and row indices are collected before the first switch, because the rows may not be
    // used once channels start to come and go.
    std::vector<TIOChannel*> channels;
    TQuorECIndexSet indices;
    for (IQuorEditObject* object : carried) {
        TSignalRow* row = AsRow(object);
        TIOChannel* channel = row ? ChannelOf(row->Signal) : ChannelOf(AsKRObject(object));
        if (!channel)
            continue;
        channels.push_back(channel);
        int32_t index = -1;
        if (object && FindListObject(object, index, nullptr) && index >= 0)
            indices.insert(uint32_t(index));
    }
    params->ClearObjects();
    // Held to the end of the method, so clearing, switching, rebuilding and selecting again appear
    // as one step.
    TECGUILockScope lock(this);
    // The switch adds or removes channels: no row may stay selected on one that goes away.
    if (!indices.empty())
        ClearSelection(false);
    bool anyChanged = false;
    for (size_t i = 0; i < channels.size(); ++i) {
        // Read before the index may step on, so the switch acts on the first channel of a pair.
        // With mono channels at addresses 4 and 5 selected, the pass for 4 steps over 5.
        TIOChannel* channel = channels[i];
        // A mono channel at an even address takes the next one as its right half.
        if (!IsStereo(channel) && (channel->GetAudioID(0).GetAddress() & 1) == 0 && i + 1 < channels.size())
            ++i;
        // A channel that already has the wanted format is left alone and does not count as a
        // change.
        if (IsStereo(channel) == stereo)
            continue;
        if (Krd_ns::TIOUnit* unit = channel->GetUnit())
            anyChanged |= unit->SetChannelStereo(channel, stereo);
    }
    // Rows of a changed unit may name channels that are gone: rebuild whenever anything changed.
    if (!indices.empty() || anyChanged)
        UpdateObjectsList();
    // The indices are positions and not signals: after channels were added or removed, the same
    // index may show another signal.
    if (!indices.empty())
        SelectByIndices(indices, true, false);
    return anyChanged;
}

// Switches one mute logic on or off for the selected channels. Targets and objects in the
// parameters are not looked at; the index and the on state come from there.
bool TQuorEditCtrlIOUnitSignals::SetMuteLogics(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    // A negative index reads as a large one, which the channel refuses.
    const quint32 index = quint32(GetActionParam<int>(params, QLatin1String(kParamMuteLogicIndex)));
    const bool on = GetActionParam<int>(params, QLatin1String(kParamMuteLogicOn)) != 0;
    TObjectsList* selected = GetSelectedList();
    if (!selected)
        return false;
    bool anyChanged = false;
    for (const TListObject& entry : *selected) {
        IQuorEditObject* object = entry.GetEditObject();
        TSignalRow* row = AsRow(object);
        TIOChannel* channel = row ? ChannelOf(row->Signal) : ChannelOf(AsKRObject(object));
        if (!channel)
            continue;
        // The routings live in the device's audio system, not in the unit: each one whose bit
        // changes is saved for undo on its own.
        if (index < TIOChannel::MuteLogicCount)
            for (quint32 k = 0; k < channel->GetSubChannelCount(); ++k)
                if (Krd_ns::IOutputRouting* routing = RoutingOf(channel, k);
                    routing && routing->AsKRO() && bool(routing->GetMuteLogics() & (1u << index)) != on)
                    SaveForUndo(routing->AsKRO()->AsBO(), kActSetMuteLogics);
        // This must follow the saving above: undo has to keep the mask from before the bit
        // changes.
        anyChanged |= channel->SetMuteLogic(index, on);
        UpdateListedRow(object);
    }
    return anyChanged;
}

// Asks the application to show the source of one row's signal. It also returns true when there is
// nothing to show, such as a plain input or an object that is no row.
bool TQuorEditCtrlIOUnitSignals::ShowSignalSource(TQuorEditCtrlDragObject* params)
{
    IQuorEditObject* target = params && params->Targets().Size() == 1 ? params->Targets()[0].GetEditObject() : GetSelectedObject();
    TSignalRow* row = AsRow(target);
    if (!row)
        return true;
    if (TIOChannel* channel = ChannelOf(row->Signal)) {
        // Stays null for inputs that are not stream inputs, and no message is sent for them.
        TAudioID* source = nullptr;
        if (channel->GetAudioID(0).IsOutput()) {
            // An output without its own routing shows the source of the device's default routing,
            // the same one OnDragOver tests against.
            if (Krd_ns::IOutputRouting* routing = RoutingForDrop(channel))
                source = &routing->GetSource();
        } else if (channel->GetIOType() == kStreamInputIOType) {
            source = StreamSourceFor(channel);
        }
        if (source)
            SendToApp(kMsgShowAudioSource, quintptr(params), intptr_t(source));
    } else if (TIOLogic* logic = LogicOf(row->Signal); logic && IsOutputLogic(logic)) {
        SendToApp(kMsgShowLogicSource, quintptr(params), intptr_t(LogicSource(logic)));
    }
    return true;
}

bool TQuorEditCtrlIOUnitSignals::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                            bool& handled, bool& updateView)
{
    // For the actions listed, handled is set even if the method returns false, so false means that
    // nothing was done and not that the action is unknown. The stereo switch also asks for a view
    // update, as it can change the number of rows.
    switch (action) {
    case kActSetOutputAudioSource: handled = true; return SetOutputAudioSource(params);
    case kActSetOutputLogicSource: handled = true; return SetOutputLogicSource(params);
    case kActChangeChannelStereo: handled = true; updateView = true; return ChangeChannelStereo(params);
    case kActSetMuteLogics: handled = true; return SetMuteLogics(params);
    case kActSetStreamSubscription: handled = true; return SetStreamSubscription(params);
    case kActShowSignalSource: handled = true; return ShowSignalSource(params);
    default: return TQuorEditCtrlOUnitBase::DoOnAction(action, params, handled, updateView);
    }
}

IKRObject* TQuorEditCtrlIOUnitSignals::GetKRObject(const TListObject* entry)
{
    // A row stands for its signal: code that asks for the object behind an entry gets the channel
    // or logic port and not the row. AsKRObject does the same for a bare object.
    if (TSignalRow* row = entry ? AsRow(entry->GetEditObject()) : nullptr)
        return row->Signal;
    return TQuorEditCtrlOUnitBase::GetKRObject(entry);
}

IKRObject* TQuorEditCtrlIOUnitSignals::AsKRObject(IQuorEditObject* object)
{
    if (TSignalRow* row = AsRow(object))
        return row->Signal;
    return TQuorEditCtrlOUnitBase::AsKRObject(object);
}

IBlockObject* TQuorEditCtrlIOUnitSignals::GetActionTarget(TListObject* entry, TQuorEditControllerAction action)
{
    // Changes to a row are aimed at its signal's block object. A row without a signal gives null
    // and is not passed to the base.
    if (TSignalRow* row = entry ? AsRow(entry->GetEditObject()) : nullptr)
        return row->Signal ? row->Signal->AsBO() : nullptr;
    return TQuorEditCtrlOUnitBase::GetActionTarget(entry, action);
}

// Renames the channel or logic port behind an object, whether it is a row or the signal itself.
// Other objects go to the base.
bool TQuorEditCtrlIOUnitSignals::SetObjectName(IQuorEditObject* object, const QString& name,
                                               TQuorEditCtrlDragObject* params)
{
    TSignalRow* row = AsRow(object);
    IKRObject* signal = row ? row->Signal : AsKRObject(object);
    if (TIOChannel* channel = ChannelOf(signal)) {
        // Without parameters the name is passed on to the fader channel; with them, the flag
        // decides.
        const bool propagate = params ? GetActionParam<bool>(params, QStringLiteral("ChangeFaderChannelName")) : true;
        const bool changed = channel->SetChannelLabel(name.left(kLabelMaxLength), propagate);
        // The cached texts still hold the old label, so the row is marked stale here and reads the
        // label again when it is next drawn.
        if (row)
            row->CacheValid = false;
        return changed;
    }
    if (TIOLogic* logic = LogicOf(signal)) {
        const bool changed = logic->AsEditObject()->SetName(name.left(kLabelMaxLength));
        if (row)
            row->CacheValid = false;
        return changed;
    }
    return TQuorEditCtrlOUnitBase::SetObjectName(object, name, params);
}

int32_t TQuorEditCtrlIOUnitSignals::SetObjectProperty(IQuorEditObject* object, IQuorPropertyManager* manager,
                                                      const QString& name, const TQuorPropertyData& data)
{
    // The base writes first, because the test below needs the source as it stands after the
    // change. A result of -1 ends the method there.
    const int32_t result = TQuorEditCtrlOUnitBase::SetObjectProperty(object, manager, name, data);
    if (result == -1 || name != QLatin1String("Source"))
        return result;
    // A cleared source of an output logic keeps no edge: it reads as "high" again.
    TIOLogic* logic = LogicOf(AsKRObject(object));
    if (logic && IsOutputLogic(logic))
        if (TLogicID* source = LogicSource(logic); source && !source->IsAssigned())
            source->SetFlankType(0);
    return result;
}

void TQuorEditCtrlIOUnitSignals::OnSelectionEvent(IQuorEditObject* object, int)
{
    // Only an event for the current selected object is reported, so the other rows of a multiple
    // selection are passed over. The handler gets the whole selected list.
    if (object && object == GetSelectedObject() && FOnMultiSelect)
        FOnMultiSelect(this, GetSelectedList());
}

bool TQuorEditCtrlIOUnitSignals::CanEditStereo(TIOChannel* channel)
{
    // A channel of two or more signals splits; a stereo pair of the hardware that was split into
    // two mono channels pairs again.
    if (!channel || (channel->GetAudioID(0).GetProviderChannelCount() <= 1 && !channel->IsHWStereoPair()))
        return false;
    Hwinfo_ns::IHWInfoDB* db = channel->GetHWInfoDB();
    if (!db)
        return false;
    // The IO type's define ("IOTYPE.IO_LINE") names, without its group, the define list of the
    // options that type offers: "IO_LINE.IO_OPTIONS.IOP_FORMAT" offers the format switch.
    QString list = db->GetDefineName(QStringLiteral("IOType"), qint32(channel->GetIOType()));
    // Cuts the text after the first dot: in "IOTYPE.IO_LINE" the dot is at 6, so "IO_LINE" is
    // left. Without a dot indexOf gives -1 and the name is kept whole.
    list = list.mid(list.indexOf(QLatin1Char('.')) + 1);
    if (list.isEmpty())
        return false;
    TObjectsList defines(nullptr, QStringLiteral("ECIOUSigOnEdtLst"));
    db->ListDefines(list, &defines);
    const QString option = list + QStringLiteral(".IO_OPTIONS.IOP_FORMAT");
    for (const TListObject& entry : defines)
        if (auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>());
            define && define->GetName().compare(option, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TQuorEditCtrlIOUnitSignals::CreateInplaceEditor(TVTFilterableStringTree* tree, IQuorEditObject* object,
                                                     int column, QWidget*& editLink)
{
    // Null tells the caller that this cell has no editor; it stays so for objects that are no
    // rows, for other columns and for "Stereo" on a logic port.
    editLink = nullptr;
    TSignalRow* row = AsRow(object);
    if (!tree || !row)
        return;
    TIOChannel* channel = ChannelOf(row->Signal);
    if (column == colLabel) {
        QString text;
        if (channel)
            text = channel->GetLabel();
        else if (TIOLogic* logic = LogicOf(row->Signal))
            text = logic->AsPropertyManager()->GetPropertyText(QStringLiteral("Label"), nullptr, QString());
        // The viewport is the parent of the editor and so, by Qt's rules, deletes it at the latest
        // with itself.
        auto* edit = new QLineEdit(tree->viewport());
        edit->hide();
        // The same limit is applied in SetObjectName, so a name typed here is not cut again there.
        edit->setMaxLength(kLabelMaxLength);
        edit->setText(text);
        editLink = edit;
    } else if (column == colStereo && channel) {
        auto* list = new QComboBox(tree->viewport());
        list->hide();
        list->setEditable(false);
        // The order matters: InplaceEditChanged reads index 0 as mono and any other as stereo.
        list->addItems({QStringLiteral("Mono"), QStringLiteral("Stereo")});
        list->setCurrentIndex(IsStereo(channel) ? 1 : 0);
        editLink = list;
    }
}

void TQuorEditCtrlIOUnitSignals::InplaceEditing(TVTFilterableStringTree*, IQuorEditObject* object, int column,
                                                bool& allowed)
{
    // A logic port gives a null channel, which CanEditStereo refuses, so "Stereo" can be edited on
    // suitable channels only.
    TSignalRow* row = AsRow(object);
    if (column == colLabel)
        allowed = row != nullptr;
    else if (column == colStereo)
        allowed = row && CanEditStereo(ChannelOf(row->Signal));
    else
        allowed = false;
}

void TQuorEditCtrlIOUnitSignals::InplaceEditChanged(TVTFilterableStringTree*, IQuorEditObject* object, int column,
                                                    QWidget* editor)
{
    if (column == colLabel) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            Rename(edit->text(), nullptr);
        return;
    }
    auto* list = qobject_cast<QComboBox*>(editor);
    if (column != colStereo || !list)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActChangeChannelStereo, nullptr, false, false);
    if (!params)
        return;
    SetActionParam<bool>(params, QStringLiteral("StereoON"), list->currentIndex() != 0);
    // For a selected row no object is added, and ChangeChannelStereo then switches the whole
    // selection. An edited row outside the selection is added and switched alone.
    if (object && !IsObjectSelected(object))
        params->AddObject(object, nullptr);
    ExecuteAction(kActChangeChannelStereo, params);
    params->Reset();
}

void TQuorEditCtrlIOUnitSignals::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                       TQuorEditControllerBase* sender,
                                                       TQuorEditControllerAction action, int32_t state,
                                                       TQuorEditCtrlDragObject* params)
{
    // After a finished rename or subscription of its own, the list is rebuilt and the same row
    // positions are selected again. This comes before the step to the next row below, which needs
    // a valid selected object.
    if (sender == this && (action == 8 || action == kActSetStreamSubscription) && state == eatActionDone) {
        TECGUILockScope lock(this);
        TQuorECIndexSet indices;
        GetSelectionIndices(indices);
        ClearSelection(false);
        UpdateObjectsList();
        SelectByIndices(indices, true, false);
    }
    // These actions of the fader channel list can change the channels shown here, so the rows are
    // taken away while they run.
    if (sender && sender->GetControllerTypeID() == kCtrlKindFaderChs && (action == 1 || action == 7))
        OnFaderChannelsAction(state);
    // With the setting, a rename goes on with the next row's label.
    if (sender == this && action == 8 && state == eatActionDone && AutoSelectNext() > 0)
        if (SelectNext(GetSelectedObject()))
            GetHandle()->post(kMsgEditSelectedCell, 0, colLabel);
    TQuorEditCtrlOUnitBase::DoOnNotifyActionState(master, sender, action, state, params);
}

// Empties the list when a fader channel action begins and fills it again when the last one ends.
// Actions may nest: for enter, enter, done, done the selection is saved at the first enter and
// restored at the last done, with one lock released per done.
void TQuorEditCtrlIOUnitSignals::OnFaderChannelsAction(int32_t state)
{
    if (state == eatActionEnter) {
        LockGUI();
        if (FFaderActionLocks++ == 0) {
            // The indices must be saved before the lists and the selection are cleared, or there
            // would be nothing left to restore.
            GetSelectionIndices(FFaderSelection);
            GetAutoSelector()->ClearSavedSelections();
            ClearObjectLists();
            ClearSelection(false);
        }
        return;
    }
    // Done follows every enter, also of a failed action; a done without an enter held no lock.
    if (state != eatActionDone || FFaderActionLocks == 0)
        return;
    // The guard releases this done's lock on either way out, and at the last one only after the
    // list is rebuilt and selected.
    const auto unlock = qScopeGuard([this] { UnlockGUI(); });
    if (--FFaderActionLocks > 0)
        return;
    TQuorECIndexSet indices;
    // The swap leaves the member empty for the next outermost enter while the local copy restores
    // the rows.
    indices.swap(FFaderSelection);
    UpdateObjectsList();
    SelectByIndices(indices, true, false);
}

int TQuorEditCtrlIOUnitSignals::AutoSelectNext()
{
    IQuorKR5App* app = GetKR5App();
    Krd_ns::IQuorKRAppBase* base = app ? app->AsKRBase() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = base ? base->GetConfigProperties() : nullptr;
    // Without an application or settings the result is 0, which the caller treats as switched off.
    return settings ? settings->GetPropInt32(QStringLiteral("AutoSelectNext")) : 0;
}

// Opens the in-place editor of the selected row in the given column. The request comes by message,
// so selection and list may have changed since it was posted, and everything is checked again.
void TQuorEditCtrlIOUnitSignals::EditSelectedCell(int column)
{
    auto* visualizer = dynamic_cast<TVSTVisualizer*>(GetVisualizer());
    TVTFilterableStringTree* tree = visualizer ? visualizer->GetTree() : nullptr;
    IQuorEditObject* selected = GetSelectedObject();
    int32_t index = -1;
    if (!tree || !selected || column < 0 || column >= colCount || !FindListObject(selected, index, nullptr) ||
        index < 0)
        return;
    // The tree needs the node of the list index, and a row without a node is not edited.
    if (TVSTNode* node = visualizer->FindNode(uint32_t(index)))
        tree->edit(tree->Model()->IndexOf(node, column));
}

intptr_t TQuorEditCtrlIOUnitSignals::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    // The message is posted after a rename, so the next editor opens once that notification has
    // returned. The base still gets the message and supplies the result.
    if (msg == kMsgEditSelectedCell)
        EditSelectedCell(int(lParam));
    return TQuorEditCtrlOUnitBase::DoHandleECMsg(msg, wParam, lParam);
}

/*
 * Shows the live on/off state of a set's logic sources and charts its history. A fill of the list
 * ends in StartMonitoringOf, which stops the running monitor, registers the sources, opens a
 * client per device and sends the state requests. Reports come back through OnStateBlockReceived
 * into the last known states, and RecordSample copies these into the histories that DrawCell
 * paints. Samples are driven by the timer while it is enabled, and by reported changes otherwise.
 * A client's send can re-enter this controller on the same thread, so stopped clients are parked
 * and freed later, and a stop counter tells a running start to give up.
 */
#include "TEditControllerLogicMonitorSet.h"

#include "TEditControllerKRBOBase.h"
#include "TKRListShape.h"

#include "THighResTimer.h"
#include "TQuorCommunicationClient.h"
#include "TQuorEditCtrlDragObject.h"
#include "IVisualizer.h"

#include "IKRObject.h"
#include "IKRProject.h"
#include "KRLogicMonitorSet.h"
#include "LogicID.h"

#include "DeviceAddr.h"

#include "BVBaseVector.h"
#include "IBlockObject.h"
#include "IUndoManager.h"
#include "ListObject.h"

#include "TBAutoLock.h"

#include <QApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QLocale>
#include <QPainter>

#include <array>
#include <cmath>
#include <utility>

using namespace Bo_ns;
using namespace Krd_ns;
using Kestralib_ns::QuorCANBlock;
using Quorutil_ns::TBAutoLock;

namespace {

const TQuorECActionSet& SourceListActions()
{
    // The same numbers that IsActionEnabled decides itself. 4 is paste, 7 is remove, 100 opens the
    // source selection, and 1 is the plain add that OnDragDrop executes.
    static const TQuorECActionSet actions{1, 4, 7, 52, 100};
    return actions;
}

TEditControllerLogicMonitorSet::TClientMaker& ClientMaker()
{
    // One maker for the whole process, built at first use, so it does not depend on the
    // initialisation order of other statics.
    static TEditControllerLogicMonitorSet::TClientMaker maker;
    return maker;
}

const QDateTime& DateTimeBase()
{
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base;
}

QString DateTimeText(double days)
{
    // Rounded to whole milliseconds, because a day fraction is rarely exact in a double: 0.25
    // gives 21600000 ms, while a value a hair below it would lose a millisecond if truncated.
    const QDateTime time = DateTimeBase().addMSecs(qint64(std::llround(days * 86400000.0)));
    return QLocale().toString(time, QLocale::ShortFormat);
}

// Counts a call of a client under way, so that no client is freed beneath it.
class TClientCallScope
{
public:
    // The count nests: a send that delivers a report on the same thread brings it to 2, and
    // FreeRetiredClients frees nothing until both scopes have ended.
    explicit TClientCallScope(int& calls) : m_calls(calls) { ++m_calls; }
    ~TClientCallScope() { --m_calls; }
    TClientCallScope(const TClientCallScope&) = delete;
    TClientCallScope& operator=(const TClientCallScope&) = delete;

private:
    int& m_calls;
};

} // namespace

void TEditControllerLogicMonitorSet::SetClientMaker(TClientMaker maker)
{
    ClientMaker() = std::move(maker);
}

double TEditControllerLogicMonitorSet::CurrentDateTime()
{
    return double(DateTimeBase().msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

TEditControllerLogicMonitorSet::TEditControllerLogicMonitorSet(IQuorEC_Container* container,
                                                               TQuorEditCtrlBaseInit* init)
    : TQuorEditControllerBlockValue(container, init), FData(std::make_unique<TEditControllerLogicMonitorSetData>())
{
    // Both hooks can be replaced or emptied from outside, so their callers test them before the
    // call.
    Now = &CurrentDateTime;
    Beep = [] { QApplication::beep(); };
    SupportedActions() |= SourceListActions();
    FTimer = std::make_unique<THighResTimer>(nullptr);
    FTimer->SetInterval(unsigned(kPixelTimeMs));
    // The callback holds a bare this, so the timer must not outlive the controller; the destructor
    // drops it first for that reason.
    FTimer->SetOnTimer([this](THighResTimer*) { OnMonitorTimer(); });
}

TEditControllerLogicMonitorSet::~TEditControllerLogicMonitorSet()
{
    // No tick may arrive while the monitor is taken down.
    FTimer.reset();
    // Needs FData, which is therefore reset last.
    StopMonitoring();
    ReleaseLogicDest();
    FData->Retired.clear();
    FData.reset();
}

void* TEditControllerLogicMonitorSet::GetInterface(const QUuid& id)
{
    // The cast matters because the result is a void pointer: with two base classes the
    // IQuorLogicTreeDest part has its own address, and the caller casts back to exactly that type.
    if (id == IQuorLogicTreeDest::InterfaceID)
        return static_cast<IQuorLogicTreeDest*>(this);
    return TQuorEditControllerBlockValue::GetInterface(id);
}

bool TEditControllerLogicMonitorSet::IsActionEnabled(TQuorEditControllerAction action,
                                                     TQuorEditCtrlDragObject* params)
{
    // True up to 249 sources and false from 250 on. It limits adding and pasting; replacing the
    // source of an existing row by a drop needs no room.
    const bool room = FContext && GetElementCount() < kMaxSources;
    switch (action) {
    case 1:
    case kActionAddLogic: return room;
    case 52: return true;
    case 4: return room && CanPasteHere();
    case 7: return FContext && GetSelectedCount() != 0;
    default: return TQuorEditControllerBlockValue::IsActionEnabled(action, params);
    }
}

QString TEditControllerLogicMonitorSet::GetCellText(IQuorEditObject* object, int column)
{
    auto* source = dynamic_cast<TLogicID*>(object);
    if (!source)
        return QString();
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    if (column == 1)
        return source->GetDescription(true, false);
    // Columns other than 0 and 1 end up here, the history column too, whose picture comes from
    // DrawCell. The text is the last reported state, which can be newer than the last sample in
    // the chart.
    const uint8_t state = GetLogicState(source->GetValue());
    return state == kStateUnknown ? QStringLiteral("?") : QString::number(state);
}

bool TEditControllerLogicMonitorSet::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, kClipboardClassID);
}

bool TEditControllerLogicMonitorSet::Paste(TQuorEditCtrlDragObject* params)
{
    const bool before = FPasting;
    // DoAddElement reads this flag to choose how an element is made. The restorer puts back the
    // earlier value, not simply false, on every way out, so a paste nested in another one leaves
    // the outer one's flag set.
    FPasting = true;
    struct TRestore
    {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{FPasting, before};
    return TQuorEditControllerBlockValue::Paste(params);
}

bool TEditControllerLogicMonitorSet::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                                  void* source)
{
    if (!FPasting)
        return TQuorEditControllerBlockValue::DoAddElement(object, params, source);
    // Cleared first, so that a failed insert does not leave the caller with an old pointer.
    object = nullptr;
    IBVBaseVector* values = GetValues();
    if (!FContext || !values)
        return false;
    object = dynamic_cast<IQuorEditObject*>(values->InsertNewValue(0xFFFFFFFFu));
    return object != nullptr;
}

void TEditControllerLogicMonitorSet::RegisterActions()
{
    // Actions 1 and 52 are supported but get no entry here; 1 is run from code when a source is
    // dropped.
    RegisterAction(kActionAddLogic, QStringLiteral("ECA_SRCADD"), QStringLiteral("Add Logic..."),
                   [this](QObject* s) { OnAddLogic(s); }, QKeySequence(), QString());
    RegisterAction(7, QStringLiteral("ECA_SRCDEL"), QStringLiteral("Remove Logic"),
                   [this](QObject* s) { OnRemove(s); }, QKeySequence(), QString());
    RegisterAction(4, QStringLiteral("ECA_SRCPASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_V), QString());
}

void TEditControllerLogicMonitorSet::OnAddLogic(QObject*)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionAddLogic, nullptr, true, false);
    ILogicID* dest = GetLogicDest();
    // Both pointers travel as plain integers. The parameters are reset right after the send, so
    // the receiver cannot rely on their content later, and the destination lives until
    // ReleaseLogicDest, which each stop of the monitor also calls. Without a context and an
    // earlier destination it is null.
    SendToApp(kMsgSelectLogicSource, quintptr(params), intptr_t(dest ? dest->AsLogicID() : nullptr));
    if (params)
        params->Reset();
}

ILogicID* TEditControllerLogicMonitorSet::GetLogicDest()
{
    // The context is the set's list of logic references, so its parent is the set itself. The
    // object is reused until it is released.
    if (FContext && !FLogicDest)
        FLogicDest = std::make_unique<TLogicID>(FContext->GetParent(), nullptr, QString(), 8);
    return FLogicDest.get();
}

void TEditControllerLogicMonitorSet::ReleaseLogicDest()
{
    FLogicDest.reset();
}

bool TEditControllerLogicMonitorSet::OnDragOver(TQuorEditCtrlDragObject* params)
{
    // The result is true on each path; the verdict is passed through SetAccepted.
    if (!params)
        return true;
    TLogicID* candidate = nullptr;
    if (params->Objects().Size() == 1)
        candidate = dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject());
    if (!candidate) {
        params->SetAccepted(false);
        return true;
    }
    TBAutoLock lock(&FData->Lock, true);
    IVisualizer* visualizer = GetVisualizer();
    QObject* ownControl = visualizer ? visualizer->GetControl() : nullptr;
    bool accept = true;
    // Sources dragged from this list are refused, by controller or by control. A drop on no row
    // (-1) appends and so needs room, while a drop on a row replaces it and works in a full list
    // too. A source that already has a history is being monitored and would be a duplicate.
    if (params->GetSourceController() == this || (ownControl && params->GetControl() == ownControl))
        accept = false;
    else if (params->GetHitIndex() == -1 && !IsActionEnabled(1, nullptr))
        accept = false;
    else if (FData->Histories.count(candidate->GetValue()) != 0)
        accept = false;
    params->SetAccepted(accept);
    return true;
}

void TEditControllerLogicMonitorSet::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    {
        // The scope ends before SetContext below, so the list is rebuilt after the lock is gone.
        TECGUILockScope lock(this);
        TLogicID* source = params->Objects().Size() != 0
                               ? dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject())
                               : nullptr;
        // Must come before BeginEditOperation: a return after it would leave the undo operation
        // open.
        if (!source || source->GetAddress() == 0)
            return;
        IUndoManager* undo = FUndoManager;
        if (undo)
            undo->BeginEditOperation();
        const int32_t index = params->GetHitIndex();
        // In a list of 5, index -1 or 5 appends and index 4 replaces the last row.
        const bool adds = index < 0 || uint32_t(index) >= GetElementCount();
        TLogicID* dest = nullptr;
        if (adds) {
            // The add returns no element, so the new one is taken from the selection; this relies
            // on action 1 selecting what it adds.
            if (ExecuteAction(1, nullptr))
                dest = dynamic_cast<TLogicID*>(GetSelectedObject());
        } else {
            dest = dynamic_cast<TLogicID*>(GetObject(nullptr, uint32_t(index)));
        }
        if (dest) {
            // Saved before Assign, so that undo holds the old source.
            if (undo && dest->GetParent())
                undo->SaveObject(dest->GetParent(), QStringLiteral("Set"), QStringLiteral("Logic Source"),
                                 source->GetDescription(false, false));
            dest->Assign(static_cast<ILogicID*>(source));
        }
        if (undo)
            undo->EndEditOperation(adds ? QStringLiteral("Add Logic Monitor Source")
                                        : QStringLiteral("Modify Logic Monitor Source"));
    }
    // Histories and clients are keyed by source value, so monitoring has to restart once the new
    // value is assigned.
    SetContext(FContext, true, nullptr);
}

void TEditControllerLogicMonitorSet::NotifyElementsChanged(TQuorEditControllerAction action,
                                                           const TQuorECIndexSet& indices)
{
    // The list is rebuilt, so that monitoring restarts with the new sources.
    if (action == 4 || action == 7)
        SetContext(FContext, true, nullptr);
    // Action 1 causes no rebuild above, because its element receives its source only after
    // ExecuteAction returns; OnDragDrop rebuilds then.
    TQuorEditControllerBlockValue::NotifyElementsChanged(action, indices);
}

void TEditControllerLogicMonitorSet::InitOptions()
{
    TQuorEditControllerBlockValue::InitOptions();
    FOptions.set(6);
}

bool TEditControllerLogicMonitorSet::InitContext(TQuorEditControllerBase*)
{
    // Clients and histories belong to the old list and must be gone before another context is
    // filled.
    StopMonitoring();
    return true;
}

bool TEditControllerLogicMonitorSet::GetContextFromController(TQuorEditControllerBase* remote,
                                                              IBlockObject*& context)
{
    // The base may find the set itself as the context. It is then swapped for the set's list of
    // logic references, which the rest of the class expects in FContext.
    const bool found = TQuorEditControllerBlockValue::GetContextFromController(remote, context);
    if (auto* set = dynamic_cast<IKRLogicMonitorSet*>(context)) {
        context = dynamic_cast<IBlockObject*>(set->GetLogicIDs());
        return true;
    }
    return found;
}

void TEditControllerLogicMonitorSet::AttachUndoManager()
{
    if (FContext)
        FUndoManager = TEditControllerKRBOBase::FindUndoManager(FContext);
}

void TEditControllerLogicMonitorSet::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    if (FContext) {
        TQuorEditControllerBlockValue::OnFillObjectsList(list, parent, level);
        auto* set = dynamic_cast<IKRLogicMonitorSet*>(FContext->GetParent());
        IKRProject* project = set ? set->AsKRO()->GetProject() : nullptr;
        // Must be set before monitoring starts, since the device lookup uses it.
        if (project)
            FProjectCode = project->GetProjectIDCode();
    }
    // Runs without a context as well: with no list the count is 0, and the call merely stops the
    // old monitoring.
    StartMonitoringOf(list, list ? uint32_t(list->Size()) : 0);
}

TQuorCommunicationClient* TEditControllerLogicMonitorSet::GetClient(uint8_t device) const
{
    const auto found = FData->Clients.find(device);
    return found != FData->Clients.end() ? found->second.get() : nullptr;
}

TLogicID* TEditControllerLogicMonitorSet::EntryAt(TObjectsList* list, uint32_t index)
{
    // During a fill the entries come from the list being filled; without one they come from the
    // controller's current list.
    if (!list)
        return dynamic_cast<TLogicID*>(GetObject(nullptr, index));
    return index < uint32_t(list->Size()) ? dynamic_cast<TLogicID*>((*list)[int(index)].GetEditObject()) : nullptr;
}

QuorCANBlock TEditControllerLogicMonitorSet::MakeStateRequest(uint32_t id)
{
    QuorCANBlock block{};
    block.Length = 2;
    // The top byte of an id is the device, the low 16 bits the source number, sent high byte
    // first: 0x05001234 goes out as block 0x110E0000 with data 12 34. The device is not in the
    // data; the connection stands for it.
    block.Id = (id >> 24) != 0 ? kDeviceStateBlockId : kLocalStateBlockId;
    block.Data[0] = uint8_t(id >> 8);
    block.Data[1] = uint8_t(id);
    return block;
}

void TEditControllerLogicMonitorSet::StartMonitoring(uint32_t count)
{
    StartMonitoringOf(nullptr, count);
}

void TEditControllerLogicMonitorSet::StartMonitoringOf(TObjectsList* list, uint32_t count)
{
    StopMonitoring();
    TEditControllerLogicMonitorSetData& data = *FData;
    TBAutoLock lock(&data.Lock, true);
    // The list's values are taken first: a send may run window messages that rebuild the list.
    std::vector<uint32_t> ids;
    for (uint32_t index = 0; index < count; ++index) {
        TLogicID* source = EntryAt(list, index);
        if (!source)
            continue;
        const uint32_t id = source->GetValue();
        // The entry must exist before the first request goes out, because UpdateLogicState drops
        // reports of ids without a history. An id listed twice shares one history but is requested
        // twice.
        data.Histories[id][0.0] = kStateUnknown;
        data.SourceNames[id] = source->GetDescription(true, false);
        ids.push_back(id);
    }
    // Read after the stop above. If that left it at 5 and a send rebuilds the list, the nested
    // stop makes it 6 and the loop below ends, leaving the newer monitoring alone.
    const uint64_t generation = FGeneration;
    for (const uint32_t id : ids) {
        const uint8_t device = uint8_t(id >> 24);
        // Sources 0x05000001 and 0x05000002 share the client of device 5; ids without a device
        // byte share the client under key 0.
        if (data.Clients.count(device) == 0) {
            std::unique_ptr<TQuorCommunicationClient> made =
                ClientMaker() ? ClientMaker()() : std::make_unique<TQuorCommunicationClient>(nullptr);
            if (!made)
                continue;
            TQuorCommunicationClient* client = made.get();
            Kestralib_ns::TDeviceAddr address;
            if (client->GetDeviceInfo(FProjectCode, device, address)) {
                // The handler holds a bare this; StopMonitoring clears it, as a retired client can
                // live on for a while.
                client->OnCANBlockReceived = [this](TQuorCommunicationClient* sender, QuorCANBlock block,
                                                    bool& handled) { OnStateBlockReceived(sender, block, handled); };
                client->OpenConnection(address);
            }
            // Two directions are kept: device to client for sending, client to device for reports.
            // Both are filled before the send below, which may already deliver a report. A client
            // whose device was not found is kept too, so the lookup is not repeated for the
            // device's next source.
            data.ClientDevices[client] = device;
            data.Clients[device] = std::move(made);
        }
        const QuorCANBlock request = MakeStateRequest(id);
        {
            TClientCallScope call(FClientCalls);
            data.Clients[device]->SendBlock(request, kRequestSendFlags);
        }
        // Monitoring was stopped from within the send: what is left belongs to no monitoring.
        if (generation != FGeneration)
            break;
    }
    // Clients retired by a stop inside one of the sends are freed here. If this start itself runs
    // inside an outer client call, they wait for a later call with the count at 0.
    FreeRetiredClients();
}

void TEditControllerLogicMonitorSet::StopMonitoring()
{
    if (!FData)
        return;
    {
        TEditControllerLogicMonitorSetData& data = *FData;
        TBAutoLock lock(&data.Lock, true);
        ++FGeneration;
        // Connections close at once; a client may be inside its own send, so it is freed later.
        for (auto& [device, client] : data.Clients) {
            client->OnCANBlockReceived = nullptr;
            client->CloseConnection();
            data.Retired.push_back(std::move(client));
        }
        // States is left out on purpose of this clearing: after a restart, a report equal to the
        // remembered state is no change, and a different one counts as a change at once.
        data.Clients.clear();
        data.ClientDevices.clear();
        data.Histories.clear();
        data.SourceNames.clear();
        ReleaseLogicDest();
    }
    FreeRetiredClients();
}

void TEditControllerLogicMonitorSet::FreeRetiredClients()
{
    // Freeing during a call would destroy a client whose own method is still on the stack.
    if (FClientCalls == 0)
        FData->Retired.clear();
}

void TEditControllerLogicMonitorSet::RecordSample(double time)
{
    const uint32_t count = GetObjectCount(nullptr, false, false);
    {
        TBAutoLock lock(&FData->Lock, true);
        for (uint32_t index = 0; index < count; ++index) {
            TLogicID* source = dynamic_cast<TLogicID*>(GetObject(nullptr, index));
            if (!source)
                continue;
            const auto found = FData->Histories.find(source->GetValue());
            if (found == FData->Histories.end())
                continue;
            // Pruning goes from 1001 entries to 900, smallest key first, so the 0.0 entry is the
            // first to go. The two writes below restore it and add the new sample, giving 902, and
            // 100 samples later the size is 1001 again.
            TEditControllerLogicMonitorSetData::THistory& history = found->second;
            // Pruned in one go, so that it runs once per about 100 samples.
            if (history.size() > kHistoryMax)
                while (history.size() > kHistoryKeep)
                    history.erase(history.begin());
            const uint8_t state = GetLogicState(found->first);
            history[time] = state;
            history[0.0] = state;
        }
        // This is the chart's right edge and moves even when no source was sampled.
        FLastSampleTime = time;
    }
    RequestRefresh();
}

void TEditControllerLogicMonitorSet::OnMonitorTimer()
{
    RecordSample(Now ? Now() : CurrentDateTime());
}

void TEditControllerLogicMonitorSet::OnStateBlockReceived(TQuorCommunicationClient* client,
                                                          const QuorCANBlock& block, bool& handled)
{
    // Counted as a client call, so that a restart caused by the protocol line, the refresh or the
    // beep does not free the sender.
    TClientCallScope call(FClientCalls);
    uint32_t id = 0;
    const uint32_t number = (uint32_t(block.Data[0]) << 8) + block.Data[1];
    if (block.Id == kDeviceStateBlockId) {
        const auto device = FData->ClientDevices.find(client);
        // A device report from a client that is not one of ours names no known source.
        if (device == FData->ClientDevices.end())
            return;
        // Rebuilds the key used in Histories: device 5 with data 12 34 gives 0x05001234.
        id = (uint32_t(device->second) << 24) + number;
        handled = true;
    } else if (block.Id == kLocalStateBlockId) {
        id = number;
        handled = true;
    } else {
        return;
    }
    // Any value other than 0 is on; the protocol line below shows the raw byte.
    const uint8_t state = block.Data[2] != 0 ? kStateOn : kStateOff;
    // Repeated, first and unmonitored reports stop here, with no protocol line, sample or beep.
    if (!UpdateLogicState(id, state))
        return;
    const double changed = Now ? Now() : CurrentDateTime();
    if (OnProtocolLine) {
        const auto name = FData->SourceNames.find(id);
        OnProtocolLine(0, DateTimeText(changed) + u' ' + (name != FData->SourceNames.end() ? name->second : QString())
                              + QStringLiteral(" changed to ") + QString::number(unsigned(block.Data[2])));
    }
    // With the timer off, time on the chart is not real time: a change advances it by 4 × 20 ms =
    // 80 ms, four pixels, however long ago the last one was. With the timer on, the next tick
    // picks up the new state.
    if (!FTimer || !FTimer->Enabled())
        RecordSample(FLastSampleTime + kEventStepPixels * kPixelTimeDays);
    if (FPlaySound && Beep)
        Beep();
}

bool TEditControllerLogicMonitorSet::UpdateLogicState(uint32_t id, uint8_t state)
{
    TBAutoLock lock(&FData->Lock, true);
    if (FData->Histories.count(id) == 0)
        return false;
    // For a source not seen before, reports 0, 0, 1 return false, false, true: the first is stored
    // silently, the second is equal, the third is a change.
    const auto known = FData->States.find(id);
    if (known == FData->States.end()) {
        FData->States[id] = state;
        return false;
    }
    if (known->second == state)
        return false;
    known->second = state;
    return true;
}

uint8_t TEditControllerLogicMonitorSet::GetLogicState(uint32_t id) const
{
    const auto known = FData->States.find(id);
    return known != FData->States.end() ? known->second : kStateUnknown;
}

void TEditControllerLogicMonitorSet::SetScrollByTime(bool checked)
{
    // Turning it off keeps the last sample time, so changes reported afterwards continue the chart
    // from there.
    if (FTimer)
        FTimer->SetEnabled(checked);
}

void TEditControllerLogicMonitorSet::SetCursorX(int32_t x)
{
    if (x == FCursorX)
        return;
    FCursorX = x;
    // The position is stored in either case; a redraw is requested unless the edit mode is cmOff.
    if (GetEditMode() != cmOff)
        RequestRefresh();
}

void TEditControllerLogicMonitorSet::RequestRefresh()
{
    UpdateGUI(true);
}

void TEditControllerLogicMonitorSet::DrawCell(IQuorEditObject* object, uint32_t, QPainter& painter, int column,
                                              const QString&, const QRect& rect, bool& defaultDraw)
{
    if (column != kHistoryColumn)
        return;
    // The cell's edges as the strip chart counts them: right and bottom are exclusive.
    const int left = rect.left(), top = rect.top();
    const int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    const int width = right - left, height = bottom - top;
    // The last sample falls on the last pixel: at width 101 the window starts 100 × 20 ms = 2 s
    // before it.
    const double start = FLastSampleTime - (width - 1) * kPixelTimeDays;
    if (auto* source = dynamic_cast<TLogicID*>(object)) {
        TBAutoLock lock(&FData->Lock, false);
        const auto found = FData->Histories.find(source->GetValue());
        if (found != FData->Histories.end()) {
            // The start point, step pairs while fewer than 2000 points, two end points, the closing point.
            std::array<QPoint, 2004> points;
            int count = 0;
            points[count++] = QPoint(left, bottom);
            uint8_t last = kStateUnknown;
            for (const auto& [time, state] : found->second) {
                // The count starts at 1 and grows by 2, so it stops at 2001 at the latest; the
                // three points added after the loop bring it to 2004, the size of the array.
                if (count >= 2000)
                    break;
                // A sample at the window's start by date-time arithmetic may lie an ulp below it.
                if (time == 0.0 || time < start - kPixelTimeDays / 100.0)
                    continue;
                last = state;
                // With left 10 and width 101, a sample 2 s after the start lands at x 110, the
                // last pixel inside the cell.
                const int x = int(left + 0.5 + (time - start) * 86400000.0 / kPixelTimeMs);
                // With bottom 40 and height 20, on is drawn at y 24; off and unknown both lie on
                // the bottom edge.
                const int y = state == kStateOn ? int(bottom - 0.8 * height) : bottom;
                // First a point at the new x on the old level, then one on the new level, which
                // makes a vertical step instead of a slope.
                points[count] = QPoint(x, points[count - 1].y());
                ++count;
                points[count++] = QPoint(x, y);
            }
            points[count] = QPoint(right, points[count - 1].y());
            ++count;
            points[count++] = QPoint(right, bottom);
            points[count++] = points[0];
            painter.save();
            painter.setPen(Qt::NoPen);
            // The newest sample in the window colours the whole shape: grey if it is unknown or if
            // the window holds no sample, black otherwise.
            painter.setBrush(last == kStateUnknown ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::black));
            painter.drawPolygon(points.data(), count);
            painter.restore();
        }
    }
    // Outside the source check, so that the cursor line crosses rows without a chart too.
    if (left <= FCursorX && FCursorX <= right) {
        // Inverted dots: drawn twice at one place, the cell is as before.
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 0, Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(FCursorX, bottom - 1, FCursorX, top);
        painter.restore();
    }
    defaultDraw = false;
}

#pragma once
// The logic sources of one logic monitor set, watched live on the project's devices: each fill of
// the list opens one communication client per device, asks every listed source for its state and
// from then on takes the devices' state reports; the list shows the current state and, in its
// "History" column, a strip chart of the sampled states (one pixel per 20 ms, the right edge the
// latest sample). Sources are added through the logic-source selection ("Add Logic..."), by
// dropping logic references and by pasting them. Main thread only.
#include "IQuorLogicTreeDest.h"
#include "KRControllerKinds.h"
#include "TEditControllerLogicMonitorSetData.h"

#include "TQuorEditControllerBlockValue.h"

#include "QuorCANBlock.h"

#include <functional>
#include <memory>

class THighResTimer;
class TQuorCommunicationClient;
namespace Bo_ns {
class TObjectsList;
}
namespace Krd_ns {
class ILogicID;
class TLogicID;
} // namespace Krd_ns

class TEditControllerLogicMonitorSet : public TQuorEditControllerBlockValue, public IQuorLogicTreeDest
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindLogicMonitorSet;
    static constexpr TQuorEditControllerAction kActionAddLogic = 100;
    static constexpr uint32_t kMaxSources = 250;
    // Asks the application to let the user choose a logic source: (parameters, logic reference).
    static constexpr uint32_t kMsgSelectLogicSource = 0x400 + 104;
    // {78672BFA-9C5B-412D-8A58-59A10153527D}
    static constexpr QUuid kClipboardClassID{0x78672BFA, 0x9C5B, 0x412D, 0x8A, 0x58, 0x59, 0xA1, 0x01, 0x53, 0x52, 0x7D};
    // State request and report blocks: 0x110E0000 for a source of a device (device byte not 0),
    // 0x01F30000 for one without device byte.
    static constexpr uint32_t kDeviceStateBlockId = 0x110E0000;
    static constexpr uint32_t kLocalStateBlockId = 0x01F30000;
    static constexpr uint32_t kRequestSendFlags = 0x30000;
    static constexpr uint8_t kStateOff = 0, kStateOn = 1, kStateUnknown = 2;
    // One pixel of the timeline, and the sampling interval of the time mode.
    static constexpr double kPixelTimeMs = 20.0;
    static constexpr double kPixelTimeDays = kPixelTimeMs / 86400000.0;
    // A change in the event mode moves the timeline by this many pixels.
    static constexpr int kEventStepPixels = 4;
    // More entries start a pruning that keeps the last kHistoryKeep.
    static constexpr std::size_t kHistoryMax = 1000;
    static constexpr std::size_t kHistoryKeep = 900;
    static constexpr int kHistoryColumn = 3;

    // Makes the client of one device; tests give clients on a scripted or loopback server.
    using TClientMaker = std::function<std::unique_ptr<TQuorCommunicationClient>()>;
    static void SetClientMaker(TClientMaker maker);

    TEditControllerLogicMonitorSet(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerLogicMonitorSet() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerLogicMonitorSet"); }
    void* GetInterface(const QUuid& id) override;
    QString GetContextCaption() override { return QString(); }
    QString GetElementName() override { return QStringLiteral("Logic Monitor Set"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    // The "History" cell (column 3); every other column is left to the view.
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& painter, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    // The limit holds before a paste only: a paste that starts below it inserts everything.
    bool Paste(TQuorEditCtrlDragObject* params) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    void RegisterActions() override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet& indices) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void AttachUndoManager() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    virtual uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    // "Add Logic...": asks the application for a source, delivered later as a drop.
    virtual void OnAddLogic(QObject* sender);
    // The reference a chosen source is written to, made under the set at the first request.
    virtual Krd_ns::ILogicID* GetLogicDest();
    Krd_ns::ILogicID* GetLogicTreeDest() override { return GetLogicDest(); }
    void ReleaseLogicDest();

    // The monitor. Starting stops first, then watches the first count entries of the list.
    void StartMonitoring(uint32_t count);
    // Closes every connection at once; the states stay.
    void StopMonitoring();
    // One sample of every monitored source at the time (date-time in days), then a refresh.
    void RecordSample(double time);
    void OnMonitorTimer();
    // A client's block: reports of the two state IDs are taken (handled set), others left.
    void OnStateBlockReceived(TQuorCommunicationClient* client, const Kestralib_ns::QuorCANBlock& block,
                              bool& handled);
    // Stores a reported state of a monitored source; true when it changed (a first report is not a change).
    bool UpdateLogicState(uint32_t id, uint8_t state);
    uint8_t GetLogicState(uint32_t id) const;
    void SetPlaySound(bool checked) { FPlaySound = checked; }
    // The time mode: a sample every 20 ms while checked; otherwise one sample per change.
    void SetScrollByTime(bool checked);
    // The timeline cursor's x in the view's client coordinates.
    void SetCursorX(int32_t x);

    // The request block of a source as it is sent.
    static Kestralib_ns::QuorCANBlock MakeStateRequest(uint32_t id);

    // The host's protocol memo: (kind, text), kind always 0.
    std::function<void(int kind, const QString& text)> OnProtocolLine;
    // The current local date-time in days; tests inject their own clock.
    std::function<double()> Now;
    // The change beep; tests count it.
    std::function<void()> Beep;

    double GetLastSampleTime() const { return FLastSampleTime; }
    uint32_t GetProjectCode() const { return FProjectCode; }
    int32_t GetCursorX() const { return FCursorX; }
    bool GetPlaySound() const { return FPlaySound; }
    THighResTimer* GetTimer() const { return FTimer.get(); }
    const TEditControllerLogicMonitorSetData& GetData() const { return *FData; }
    // The client of a device while monitoring runs; none for other devices.
    TQuorCommunicationClient* GetClient(uint8_t device) const;
    // The current local date-time as the platform's date-time value (days since 30 Dec 1899).
    static double CurrentDateTime();

protected:
    // The view refresh after a sample or a cursor move.
    virtual void RequestRefresh();
    TEditControllerLogicMonitorSetData& Data() { return *FData; }

private:
    void StartMonitoringOf(Bo_ns::TObjectsList* list, uint32_t count);
    Krd_ns::TLogicID* EntryAt(Bo_ns::TObjectsList* list, uint32_t index);
    void FreeRetiredClients();

    double FLastSampleTime = 0;
    std::unique_ptr<TEditControllerLogicMonitorSetData> FData;
    std::unique_ptr<THighResTimer> FTimer;
    uint32_t FProjectCode = 0;
    int32_t FCursorX = 0;
    bool FPlaySound = false;
    bool FPasting = false;
    std::unique_ptr<Krd_ns::TLogicID> FLogicDest;
    // Calls of a client under way: its own send, or its report to this controller.
    int FClientCalls = 0;
    // Counts the stops, so that a start sees one that ran inside its own send.
    uint64_t FGeneration = 0;
};

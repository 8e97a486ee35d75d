#pragma once
// The graphical editor control that shows one console module or IO unit as paint commands: its
// ports, connectors, keys, displays, encoders, texts and pictures. A buffered owner-drawn control:
// the base control's render thread draws, every setter takes the painter lock (reading under a
// read guard, changing under a write guard). The unit edit controller drives it through the
// units edit view interface; the storage tells the commands client about every command.
// Main thread unless a member says otherwise.
#include "IQuorUnitPainterCmdsClient.h"
#include "KeyCapDrawing.h"
#include "TEmbedViewContext.h"
#include "TPaintCmd.h"
#include "TPaintCmdListContext.h"
#include "TPaintCmdStorage.h"
#include "TQuorUPDataNode.h"
#include "TQuorUnitsEditViewInterf.h"
#include "TUPCmdFormatters.h"

#include "TQuorBaseControl.h"
#include "TTFTConfigCtrl.h"

#include <QPoint>
#include <QRectF>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class QMimeData;
class QPainter;
class TQuorEditCtrlDragObject;
class QScrollBar;
class QTimer;

namespace Hwinfo_ns {
class IHWInfo;
class IHWInfoDB;
class IHWPartInfo;
class IHWPaintCmd;
class IHWPartView;
} // namespace Hwinfo_ns
namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class IIOUnit;
class IBaseDevice;
class IKey;
class ITFTView;
class TQuorUnitsEditViewCBInterf;
struct TUPCellAction;
using TUPCellActionCallback =
    std::function<bool(TQuorUnitPainter* painter, TPaintCmd* command, quint32 param1, bool run)>;

// Painter modes (bits of the enabled and active words and of EditMode).
enum TUPainterEditMode : quint32
{
    upeOff = 0,
    upeMoveCmds = 0x1,
    upePan = 0x2,
    upeZoom = 0x4,
    upeNetConnect = 0x8,
    upeAutoFit = 0x10,
    upeAutoCenter = 0x20,
    upeSetViewPos = 0x40,
    upeMoveCmdsInten = 0x80,
    upePanOnKey = 0x100,
    upeMounting = 0x200,
    upeZoomClipRect = 0x400,
    upeAuthorizedKey = 0x800,
    upeShowCmdInfo = 0x1000,
};

class TQuorUnitPainter : public Basecontrol::TQuorBaseControl,
                         public TQuorUnitsEditViewInterf,
                         public IQuorUnitPainterCmdsClient
{
    Q_OBJECT
public:
    // {C1B3DC9E-5633-4973-8A46-FAB698BF5DBD}
    static constexpr const char* kCmdsClientGUID = "{C1B3DC9E-5633-4973-8A46-FAB698BF5DBD}";
    static constexpr quint32 kExclusiveModes = 0x209;
    static constexpr quint32 kDefaultModes = 0x30;
    static constexpr quint32 kActivatableModes = 0x19074;
    // Active while the application runs a progress task: the painter takes the focus on hover.
    static constexpr quint32 kProgressMode = 0x10000;
    static constexpr quint32 kDragMode = 0x8000;
    // Selecting toggles a command in the selection set.
    static constexpr quint32 kAddToSelection = 0x2000;
    // A pan gesture runs.
    static constexpr quint32 kPanGesture = 0x4000;
    // Window messages.
    static constexpr uint32_t WM_CREATE = 1;
    static constexpr uint32_t WM_DESTROY = 2;
    static constexpr uint32_t kMsgProgress = 1034;     // WM_USER + 10
    static constexpr uint32_t kMsgAfterRender = 22531; // work for the main thread after a render
    // View sources.
    enum : int
    {
        vsNone = 1,
        vsPart = 2,
        vsIOUnit = 4,
    };

    // A designing owner puts off the initialisation until AfterConstruction.
    explicit TQuorUnitPainter(QWidget* parent = nullptr, bool designing = false);
    ~TQuorUnitPainter() override;

    // The base control's step plus the initialisation; while designing also the design-time look.
    void AfterConstruction();
    bool IsInitialised() const { return m_initialised; }

    // Makes the view's picture (twice its design size) with a short-lived designer control that
    // is gone afterwards, also when drawing fails. Main thread only: the designer is a widget.
    void RequestTFTViewCaching(ITFTView* view);
    // What the caching designer takes from its surroundings; by default the process's, drawn
    // without a render thread of its own.
    void SetTFTCachingEnvironment(TTFTConfigCtrlEnvironment environment);

    // "Off", "MoveCmds" … "ShowCmdInfo" for one mode value; "UP_EDITMODE_UNKNOWN(0x%08X)" otherwise.
    static QString EditModeName(quint32 mode);
    // "upeOff" for 0, else the names of the bits 0x1 to 0x1000 set, ascending, joined by ", ".
    static QString ModeWordText(quint32 word);

    // Properties.
    QString GetIFTypeFilter();
    void SetIFTypeFilter(const QString& filter);
    bool GetCacheWMFBitmaps();
    void SetCacheWMFBitmaps(bool on);
    bool GetScrollbarsEnabled();
    void SetScrollbarsEnabled(bool on);
    bool GetTransparentMode();
    void SetTransparentMode(bool on);
    quint32 GetBackgroundColor();
    void SetBackgroundColor(quint32 colour);
    float GetZoom();
    // Clamped to 0.01 .. 3.0; the diagram point under the mouse (or the client centre) stays.
    void SetZoom(float zoom);
    void SetDeltaZoom(float delta);
    float GetScreenScale();
    void SetScreenScale(float scale);
    bool GetFitToView();
    void SetFitToView(bool on);
    bool GetCenterViewOn();
    void SetCenterViewOn(bool on);

    // View positioning, in diagram units; s = ScreenScale × Zoom.
    bool SetViewPosition(QPoint origin);
    bool DoPositionView(QPoint origin);
    void FitView(bool zoomToo);
    void CenterView();
    bool FitAndCenterView();
    float FitZoom(float width, float height);
    QPoint CenterOffset(const QRectF& rect);
    QRect GetViewPaintRect();
    // The mouse position inside the client, else the client centre.
    QPoint ClientMousePoint();
    QPoint ClientToDiagram(QPoint point);
    int GetVisibleWidth();
    int GetVisibleHeight();
    bool GetScrollHNeeded();
    bool GetScrollVNeeded();

    // Pan and zoom-rectangle modes.
    bool GetPanOn();
    void SetPanOn(bool on);
    bool StartPanning();
    void StopPanning();
    // The pan gesture has moved beyond its threshold.
    bool IsPanning() const { return m_panningState; }
    bool GetZoomClipOn();
    void SetZoomClipOn(bool on);
    bool AddZoom2ClipRectCmd();
    bool UpdateZoom2ClipRectCmd();
    void StopZoom2ClipRect();
    // The rubber band of a running zoom rectangle; none otherwise.
    const TPaintCmd* ZoomBand() const { return m_zoomBand.get(); }
    // Blinking: the commands of these port idents blink in phase every 500 ms.
    void SetBlinkIdents(const std::set<quint32>& idents);
    void StartBlink();
    void OnTimerBlink();
    QTimer* BlinkTimer() const { return m_blinkTimer; }
    // Entries (ident, type mask, formatter index) the custom-format pre-pass applies.
    struct TCustomFormat
    {
        quint32 Ident = 0;
        quint32 TypeMask = 0;
        qint16 Formatter = 0;
    };
    void SetCustomFormats(const std::vector<TCustomFormat>& formats);
    // The look in the form designer.
    void InitDesignmodeBackground();

    // Scroll bars: placed and filled from the view after every render, on the main thread.
    virtual void UpdateScrollBars();
    QScrollBar* HorzScrollBar() const { return m_hScrollBar; }
    QScrollBar* VertScrollBar() const { return m_vScrollBar; }
    quint32 GetSelectableTypes();
    void SetSelectableTypes(quint32 types);
    quint32 GetEnabledPainterModes();
    void SetEnabledPainterModes(quint32 modes);
    void SetEnabledPainterMode(quint32 bits, bool on);
    quint32 GetActivePainterModes();
    void SetActivePainterModes(quint32 modes);
    bool SetActivePainterMode(quint32 bits, bool on, bool invalidate);
    quint32 GetEditMode();
    void SetEditMode(quint32 mode);
    bool GetDragDestCmdChanged();
    int GetViewSource();
    qint32 GetConCircleWidth();
    qint32 GetConSensOffset();
    bool GetRegisterAction();
    void SetRegisterAction(bool on);

    // Storage and passes (under the lock).
    TPaintCmdStorage& MainStorage() { return m_storage; }
    TPaintCmdListContext& ActiveContext() { return *m_activeContext; }
    const TUPCmdFormatters& Formatters() const { return m_formatters; }
    Hwinfo_ns::IHWInfoDB* GetDataBase();
    // Also reads the constants "PaintCmdParam.ConCircleWidth" and "PaintCmdParam.ConSensOffset".
    void SetDataBase(Hwinfo_ns::IHWInfoDB* database);

    // Shows view viewIndex of the unit's part (a live IO unit given) or of the part: its commands,
    // embedded sub-parts (a unit's sub-units), keys, displays and encoders. True when the part has
    // that view. A unit that is no live IO unit counts as none.
    bool SetPartView(Bo_ns::IBlockObject* unit, Hwinfo_ns::IHWPartInfo* part, bool fit, QPoint origin, float zoom,
                     quint32 viewIndex);
    // A part of the database alone.
    bool SetPartView(Hwinfo_ns::IHWPartInfo* part, bool fit, QPoint origin, float zoom, quint32 viewIndex)
    {
        return SetPartView(nullptr, part, fit, origin, zoom, viewIndex);
    }
    // Adds the commands of one view of the unit's part (or of the part without a unit), embedded
    // sub-parts recursively, at the offset.
    void EmbedView(TEmbedViewContext& context, IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part,
                   const TEmbedOffsets* offsets, const TUnitItemIdent& ownerIdent,
                   const TUnitItemIdent& elementIdent, int offsetX, int offsetY);
    Hwinfo_ns::IHWPartInfo* GetDrawPartInfo();
    Bo_ns::IBlockObject* GetDrawUnit();
    // Whether the painter shows a unit and has nothing of it to draw: its part has no view of
    // the index asked, and no keys, displays or encoders.
    bool ShowsUnitWithoutDrawing();
    // A text drawn over such a painter ("%1" stands for the part's name); none by default.
    void SetNoDrawingNote(const QString& note);
    quint32 GetViewTypeID();
    QRectF GetExtent();
    QPoint GetOrigin();
    // Draws the whole view onto the canvas with its top-left corner at (x, y); the rectangle, when
    // given, receives the diagram extent scaled to pixels. Main thread.
    void PaintTo(QPainter& canvas, int x, int y, QRect* extent = nullptr);
    // Draws the commands of one unit group in their order.
    void PaintCmdList(TPaintCmdListContext& context, quint32 groupKey, QPainter& painter, float offsetY,
                      float offsetX);
    // Prepares and draws one command; the marks carry the selected and drag-destination bits.
    void PaintCommand(TPaintCmdListContext& context, TPaintCmd& command, QPainter& painter, quint32 marks,
                      float oy, float ox);
    // How a pass draws the key command's cap: its quality, label and authorised state.
    TKeyDrawOptions KeyDrawOptions(const TPaintCmdListContext& context, const TPaintCmd& command) const;
    // A Text command's text expanded against the data of its embedded unit (the port's unit
    // word), else of the pass's unit, else of nothing.
    static QString ExpandedText(const TPaintCmdListContext& context, const TPaintCmd& command);
    // The ring colour of an encoder of style 5 (ARGB); grey from index 10 on.
    static quint32 EncoderRingColour(quint32 index);
    // The painter's hit areas of the last pass.
    const std::vector<TUPCellAction>& CellActions() const { return *m_cellActions; }
    std::vector<TUPCellAction>& CellActions() { return *m_cellActions; }
    // Draws the tool commands of the pass (info texts) and a zoom rubber band, last.
    void PaintCmdListDrawTools(TPaintCmdListContext& context, QPainter& painter);

    // Cell actions.
    // Appends a hit area when the context collects them; the rectangle is in diagram units.
    void RegisterCellAction(TPaintCmdListContext& context, const QRectF& rect, TPaintCmd& command,
                            quint16 cellID, quint32 kind, quint32 param1, TUPCellActionCallback callback);
    bool HitTest(TUPCellAction& action, int x, int y);
    TUPCellAction* FindBestAction(int x, int y, quint32 kind);
    bool ExistActions(int x, int y, std::vector<TUPCellAction*>& list, quint32 kind);
    bool RunActions(int x, int y, quint32 kind);
    bool RunBestAction(int x, int y, quint32 kind);
    bool RunFirstAction(int x, int y, quint32 kind);
    // Switches the actions of a kind of an element, and with recurse of everything embedded in
    // it; every element is visited once.
    bool SetCellActionEnabled(quint32 kind, bool recurse, bool enable, const TUnitItemIdent& ident);
    bool SetDragOverActions(bool enable);

    // Selection and highlight.
    bool SetSelectedCmd(TPaintCmd* command);
    bool DoSelect(TPaintCmd* command, bool notify);
    bool DoReSelect(TPaintCmd* command, bool notify);
    bool SetSelectedUnitPort(const TUnitItemIdent& ident);
    TPaintCmd GetSelectedCmd();
    TUnitItemIdent GetSelectedID();
    // The linked nodes of the selected commands, appended to the list when one is given; their
    // number.
    int GetSelectedNodes(std::vector<TQuorUPDataNode*>* nodes);
    bool SetHighlightedCmd(TPaintCmd* command);
    bool DoHighlight(TPaintCmd* command);
    void SetCompatibleIdents(const std::vector<TUnitItemIdent>& idents);
    // The double-click and right-click actions of a command (the null command for none).
    bool DblClickAction(TPaintCmd* command);
    bool RClickAction(TPaintCmd* command);

    // Drag.
    bool SetDestDragged(TPaintCmd* command);
    bool DoUnitDragOver(TPaintCmd* command);
    void ResetDragDestCmdChanged();
    TUnitItemIdent GetSrcDraggedUnitID(bool useStart);
    // The linked node of the drag destination; none when it has none.
    TQuorUPDataNode* GetDragOverHitNode();
    // A drag of the selected element starts (no drag object of the platform is made here: the
    // drag object is the edit controller's, asked for through OnStartDrag) and ends. The start
    // answers the drag object it was given; none when a drag already runs or nobody gave one.
    TQuorEditCtrlDragObject* DoStartDrag();
    void DoEndDrag(QObject* target);
    void DoEndDrag(bool dropped) { DoEndDrag(dropped ? static_cast<QObject*>(this) : nullptr); }
    void EndPartDrag();
    bool IsDragging() const { return m_dragging; }
    bool SetMovingCmd(TPaintCmd* command);
    bool DoCommandMove();
    quint32 GetMoveMode() const { return m_moveMode; }
    void DoHandleDragDrop(const QMimeData* source, int x, int y) override;
    void DoHandleDragCanceled() override;
    void DoHandleDragOver(const QMimeData* source, int x, int y, Basecontrol::TDragState state,
                          bool& accept) override;

    // Input hooks of the base control.
    void DoHandleKeyDown(int& key, Basecontrol::TShiftState shift) override;
    void DoHandleMouseWheel(QWheelEvent& event) override;
    void DoHandleMouseDown(Qt::MouseButton button, Basecontrol::TShiftState shift, int x, int y) override;
    void DoHandleMouseMove(Basecontrol::TShiftState shift, int x, int y) override;
    void DoHandleMouseUp(Qt::MouseButton button, Basecontrol::TShiftState shift, int x, int y) override;
    void DoHandleDblClick() override;
    // The wheel step of a message: one notch whatever its delta.
    void WheelZoom(int delta);
    // A view's commands of the database in their stored order.
    static std::vector<Hwinfo_ns::IHWPaintCmd*> ViewPaintCmds(Hwinfo_ns::IHWPartView* view);
    Quorutil_ns::TQuorSyncObject& PainterLock() { return m_lock; }
    // The base control's lock is the painter lock, so a render pass holds it.
    void Lock() override;
    void Unlock() override;

    // The commands client: the painter itself unless another is set; none detaches.
    void SetCommandsClient(IQuorUnitPainterCmdsClient* client);
    IQuorUnitPainterCmdsClient* GetCommandsClient();
    // Empties the view: the storage, the selection and the command pointers.
    void ClearPainter();

    // Units edit view interface.
    int SetEditController(TQuorUnitsEditViewCBInterf* callback) override;
    void OnEditControllerShutdown(TQuorUnitsEditViewCBInterf* callback) override;
    void OnSelectedUnitPortChanged(const TUnitItemIdent& ident) override;
    TUnitItemIdent GetSelectedIdent() override;
    int GetSelectedType() override;
    TUnitItemIdent GetDestDraggedID() override;
    int GetDestDraggedType() override;
    int UpdateView() override;
    void BeginDeleteUnit() override;
    void EndDeleteUnit() override;
    TQuorUnitsEditViewCBInterf* GetEditController();

    // Commands client: every selectable command is offered to OnLinkedNodeInit while a view is
    // built; a node it takes stays in the node queue until the next view. Unlinking frees the
    // node's binding and drops the command from the kept and selected sets.
    void AttachPainter(TQuorUnitPainter*) override {}
    void DetachPainter(TQuorUnitPainter*) override {}
    void BeginLinkNodes(TQuorUnitPainter* painter) override;
    void ClearLinkedNodes(TQuorUnitPainter* painter) override;
    void EndLinkNodes(TQuorUnitPainter* painter) override;
    qint32 LinkNode(TPaintCmd* command) override;
    void UnlinkNode(qint32 index, TPaintCmd* command) override;
    // The node of a queue index; none outside the queue.
    TQuorUPDataNode* LinkedNode(qint32 index);
    const std::deque<TQuorUPDataNode>& LinkedNodes() const { return m_linkedNodes; }

    // Command pointers, each into the storage or the null command.
    TPaintCmd* SelectedCmd() const { return m_selectedCmd; }
    TPaintCmd* HighlightedCmd() const { return m_highlightedCmd; }
    TPaintCmd* DragDestCmd() const { return m_dragDestCmd; }
    TPaintCmd* MovingCmd() const { return m_movingCmd; }
    std::set<TPaintCmd*>& SelectionSet() { return m_selection; }

    // Events.
    using TNotifyEvent = std::function<void(TQuorUnitPainter* sender)>;
    TNotifyEvent OnClick, OnSelect, OnHighlight, OnDblClick, OnRClick, OnAutoFitChanged, OnAutoCenterChanged,
        OnEnabledModesChanged, OnActiveModesChanged, OnSelectableTypesChanged, OnModified, OnDelete, OnInsert;
    std::function<void(float x, float y)> OnDiagramPosChanged;
    std::function<void(TQuorUnitPainter* sender, const QMimeData* source, Basecontrol::TDragState state,
                       Basecontrol::TShiftState shift, bool& accept)>
        OnDragOver;
    // A node is offered to, and its binding freed by, whoever shows the view; true keeps it.
    using TLinkedNodeEvent = std::function<bool(TQuorUnitPainter* sender, TQuorUPDataNode* node)>;
    TLinkedNodeEvent OnLinkedNodeInit, OnLinkedNodeFree;
    // A drag of the selection starts (the handler gives the drag object) and ends.
    std::function<void(TQuorUnitPainter* sender, TQuorEditCtrlDragObject*& object)> OnStartDrag;
    std::function<void(TQuorUnitPainter* sender, QObject* target)> OnEndDrag;
    // The keyboard modifiers held now; tests inject them.
    std::function<Qt::KeyboardModifiers()> KeyboardModifiers;
    // The platform's drag loop: carries the data until it is dropped or the drag is cancelled
    // and answers the drop target (none when cancelled). By default a QDrag; tests replace it,
    // since a QDrag cannot be driven offscreen.
    std::function<QObject*(TQuorUnitPainter* sender, QMimeData* data)> ExecDrag;

protected:
    void DoHandleResize() override;
    void DoRender(Basecontrol::IQuorBaseControlRender* renderer) override;
    void changeEvent(QEvent* event) override;
    // The renderer's name while the painter has no Name.
    QString DefaultControlName() const override;
    bool DoHandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam, intptr_t& result) override;
    bool DoHandleMouseLeave() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Initialise();
    bool SetActivePainterModesIntern(quint32 modes);
    bool SetZoomIntern(bool autoFitOff, float zoom);
    // The visible client area and the scroll-needed flags for a scale.
    void UpdateVisibleArea(float scale);
    bool ClampOrigin(QPoint origin);
    void SwitchAutoFitOff();
    // The shared part of the screen and the canvas passes, under the painter's lock.
    void PreparePass(TPaintCmdListContext& context, bool screen);
    // reported: the screen pass, whose groups' drawing runs under a report of the step.
    void RunPass(TPaintCmdListContext& context, QPainter& painter, bool reported);
    void PaintEncoder(TPaintCmdListContext& context, TPaintCmd& command, QPainter& painter, float x, float y);
    // Slots, holes, screws, sockets, speakers, connectors and tool elements; false for other kinds.
    bool PaintSymbol(TPaintCmdListContext& context, TPaintCmd& command, QPainter& painter, float x, float y);
    // Traces a kind without a drawing, the first time a pass meets it. Under the painter's lock.
    void ReportUnhandledKind(qint32 type);
    // A module's TFT screen: the pictures of the views it shows, in the command's rectangle.
    void DrawTFT(TPaintCmdListContext& context, QPainter& painter, TPaintCmd& command, float x, float y);
    void RegisterHit(TPaintCmdListContext& context, TPaintCmd& command, const QRectF& rect, bool shortForm);
    // The view's picture, or none yet: a pass on another thread than the painter's asks the
    // painter's thread for it once and draws the place when it exists (a repaint follows).
    bool TFTViewPictureReady(IBaseDevice* device, quint32 viewIndex, ITFTView* view);
    void MakeAskedTFTViewPictures();
    bool EmbedCommand(TEmbedViewContext& context, TPaintCmd& command, IIOUnit* unit,
                      Hwinfo_ns::IHWPartInfo* part, Hwinfo_ns::IHWPartView* view, int offsetX, int offsetY);
    bool EmbedSubUnit(TEmbedViewContext& context, TPaintCmd& command, IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part,
                      Hwinfo_ns::IHWPartView* view);
    static TEmbedOffsets OffsetsOf(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWPartInfo* part,
                                   Hwinfo_ns::IHWInfo* definition, quint32 number);
    // The project key of a key command's port: the device's unit of the port's unit word (the
    // unit itself for 0), by the port's item; none without a unit.
    static IKey* ProjectKey(IIOUnit* unit, const TUnitItemIdent& port);
    // The label, colour and flags look of a key command from its project key, if any.
    static void TakeProjectKey(IIOUnit* unit, TPaintCmd& command);
    void AddControls(TEmbedViewContext& context, IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part,
                     const TEmbedOffsets* offsets, const TUnitItemIdent& ownerIdent,
                     const TUnitItemIdent& elementIdent, int offsetX, int offsetY);
    void Invalidate();
    bool SwitchPan(bool on);
    void ScrollBarChange(QScrollBar* bar);
    void RunCustomFormatPrePass(TPaintCmdListContext& context);
    void RunCompatiblePrePass(TPaintCmdListContext& context);
    void RunCommandInfoPrePass(TPaintCmdListContext& context);
    bool RunAction(TUPCellAction& action, const char* operation);
    bool RunFoundAction(int x, int y, quint32 kind, const char* operation);
    bool SetCellActionEnabledIn(quint32 kind, bool recurse, bool enable, quint32 ident,
                                std::set<quint32>& seen, int depth, quint32& count);
    bool SwitchCellActions(quint32 kind, bool enable, quint32 ident, bool sub, quint32& count);
    void RegisterWindow();
    void UnregisterWindow();
    // The mouse has moved beyond the drag threshold: the drag starts and, when it carries a drag
    // object, runs the platform's drag loop to its end.
    void RunPlatformDrag();

    bool m_designing = false;
    bool m_initialised = false;
    quint32 m_enabledModes = kDefaultModes;
    quint32 m_requestedEnabledModes = kDefaultModes;
    quint32 m_activeModes = kDefaultModes & kActivatableModes;
    bool m_transparentMode = false;
    int m_visibleWidth = 0;
    int m_visibleHeight = 0;
    bool m_scrollHNeeded = false;
    bool m_scrollVNeeded = false;
    int m_vScrollWidth = 0;
    int m_hScrollHeight = 0;
    QScrollBar* m_hScrollBar = nullptr;
    QScrollBar* m_vScrollBar = nullptr;
    Hwinfo_ns::IHWInfoDB* m_database = nullptr;
    quint32 m_viewIndex = 0;
    QString m_ifTypeFilter;
    TPaintCmd* m_movingCmd = TPaintCmd::NullCmd();
    TPaintCmd* m_selectedCmd = TPaintCmd::NullCmd();
    TPaintCmd* m_dragDestCmd = TPaintCmd::NullCmd();
    bool m_dragDestCmdChanged = false;
    TPaintCmd* m_highlightedCmd = TPaintCmd::NullCmd();
    std::set<TPaintCmd*> m_selection;
    // The kinds already traced as not drawn.
    std::set<qint32> m_reportedKinds;
    float m_screenScale = 0;
    float m_zoom = 1.0f;
    QPoint m_origin;
    QRectF m_extent;
    TPaintCmdStorage m_storage;
    TPaintCmdStorage m_secondStorage;
    Quorutil_ns::TQuorSyncObject m_lock;
    std::unique_ptr<std::vector<TUPCellAction>> m_cellActions;
    TPaintCmdListContext* m_activeContext = nullptr;
    std::unique_ptr<TPaintCmdListContext> m_mainContext;
    std::unique_ptr<TPaintCmdListContext> m_secondContext;
    quint32 m_moveMode = 0;
    quint32 m_defaultMoveMode = 0;
    quint32 m_editMode = upeOff;
    qint32 m_conCircleWidth = 200;
    qint32 m_conSensOffset = 0;
    quint32 m_selectableTypes = 127;
    int m_viewSource = 0;
    QString m_noDrawingNote;
    QPoint m_mouseDown;
    QPoint m_mousePoint;
    quint32 m_backgroundColor = 0;
    TQuorUnitsEditViewCBInterf* m_editController = nullptr;
    quint32 m_savedExclusiveModes = 0;
    quint32 m_savedEditMode = 0;
    bool m_cacheWMFBitmaps = true;
    std::unique_ptr<TPaintCmd> m_scratchCmd;
    bool m_deletePending = false;
    // BeginDeleteUnit calls whose lock is still held.
    int m_deleteLocks = 0;
    bool m_registerAction = false;
    std::unique_ptr<TTFTConfigCtrl> m_tftCaching;
    TTFTConfigCtrlEnvironment m_tftEnvironment;
    // The views (device, index) whose pictures a render pass asked for; the device is only
    // used when it is still the shown unit's.
    std::mutex m_tftAskedLock;
    std::set<std::pair<IBaseDevice*, quint32>> m_tftAsked;
    TUPCmdFormatters m_formatters;
    IQuorUnitPainterCmdsClient* m_commandsClient = nullptr;
    bool m_linkingNodes = false;
    // Grows during a view only, so that indices stay valid until it is cleared.
    std::deque<TQuorUPDataNode> m_linkedNodes;
    bool m_scrollbarsEnabled = true;
    bool m_messageRegistered = false;
    TEmbedViewContext m_embedContext;
    // Pan: the pannable style, the panning state, the exclusive modes and types saved by Pan.
    bool m_pannable = false;
    bool m_panningState = false;
    quint32 m_panSavedExclusive = 0;
    quint32 m_panSavedSelectable = 0;
    // Zoom rectangle: the exclusive modes and the enabled word it saved, and its rubber band
    // (kept out of the view's storage, so its end cannot touch the view's commands).
    quint32 m_zoomSavedExclusive = 0;
    std::optional<quint32> m_zoomSavedEnabled;
    std::unique_ptr<TPaintCmd> m_zoomBand;
    std::set<quint32> m_blinkIdents;
    QTimer* m_blinkTimer = nullptr;
    std::vector<TCustomFormat> m_customFormats;
    // A drag was asked for at the mouse-down point and starts beyond the threshold.
    bool m_dragPending = false;
    // Read by the render pass.
    std::atomic<bool> m_dragging{false};
    // Whether the control is enabled, for the render thread.
    std::atomic<bool> m_controlEnabled{true};
};

} // namespace Krd_ns

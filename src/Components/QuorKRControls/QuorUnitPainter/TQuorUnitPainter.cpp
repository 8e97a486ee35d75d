/*
 * Sets the painter up and tears it down, keeps its display properties and mode words, binds paint
 * commands to nodes, and answers the edit controller. Setters change state under m_lock; those
 * that affect the picture then ask for a repaint, and those that affect hit areas also raise
 * m_registerAction. Mode switches run through SetActivePainterMode, which also narrows the
 * selectable types that LinkNode later tests. Many methods take the lock again while a caller
 * holds it, so the code relies on m_lock nesting on one thread. Returned pointers are used after
 * the guard has gone and stay the caller's concern.
 */
#include "TQuorUnitPainter.h"

#include "TQuorUnitsEditViewCBInterf.h"
#include "TUPCellAction.h"

#include "IQuorApp.h"
#include "QuorAppExports.h"
#include "TBAutoLock.h"
#include "ThreadTrace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cstring>

namespace Krd_ns {

namespace {

using Quorutil_ns::TBAutoLock;

// The index is the bit number of the mode: upeMounting is 0x200, bit 9, and entry 9 is "Mounting".
// The loops below count to 13, so a new mode needs an entry here and a higher bound in both.
const char16_t* const kModeNames[] = {u"MoveCmds",   u"Pan",        u"Zoom",         u"NetConnect",
                                      u"AutoFit",    u"AutoCenter", u"SetViewPos",   u"MoveCmdsInten",
                                      u"PanOnKey",   u"Mounting",   u"ZoomClipRect", u"AuthorizedKey",
                                      u"ShowCmdInfo"};

int ScreenDpi()
{
    // There may be no primary screen; 96 then keeps the scale worked out in Initialise above zero.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(screen->logicalDotsPerInch()) : 96;
}

} // namespace

QString TQuorUnitPainter::EditModeName(quint32 mode)
{
    if (mode == upeOff)
        return QStringLiteral("Off");
    // Only a single mode matches. A combination such as 0x30 equals none of the shifted bits and
    // falls through to the unknown text.
    for (int bit = 0; bit < 13; ++bit)
        if (mode == (1u << bit))
            return QString::fromUtf16(kModeNames[bit]);
    return QString::asprintf("UP_EDITMODE_UNKNOWN(0x%08X)", mode);
}

QString TQuorUnitPainter::ModeWordText(quint32 word)
{
    if (word == 0)
        return QStringLiteral("upeOff");
    // 0x30 gives "upeAutoFit, upeAutoCenter". Bits above 0x1000 have no name and are left out, so
    // a word made only of those gives an empty text, not "upeOff".
    QStringList names;
    for (int bit = 0; bit < 13; ++bit)
        if (word & (1u << bit))
            names << QStringLiteral("upe") + QString::fromUtf16(kModeNames[bit]);
    return names.join(QStringLiteral(", "));
}

TQuorUnitPainter::TQuorUnitPainter(QWidget* parent, bool designing)
    : TQuorBaseControl(parent), m_designing(designing),
      m_cellActions(std::make_unique<std::vector<TUPCellAction>>())
{
    // Both contexts start without a storage; Initialise connects them to m_storage and
    // m_secondStorage.
    m_mainContext = std::make_unique<TPaintCmdListContext>(nullptr, this, nullptr, nullptr, TUnitItemIdent(),
                                                           TUnitItemIdent(), 0, 0, 1.0f, 0, 0, 0, 0);
    m_secondContext = std::make_unique<TPaintCmdListContext>(
        nullptr, this, nullptr, nullptr, TUnitItemIdent(), TUnitItemIdent(), 0, 0, 1.0f, 0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    // Every move counts: the diagram position and the hover actions follow the mouse.
    setMouseTracking(true);
    // Parts from the parts browser and the painter's own ports are dropped here.
    setAcceptDrops(true);
    // queryKeyboardModifiers asks the window system for the keys held now, where keyboardModifiers
    // would give the state as of the last event received.
    KeyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    ControlsTrace::Print(0x405, u"%s (%p) Created", u"TQuorUnitPainter::TQuorUnitPainter",
                         static_cast<void*>(this));
    // A designing painter stays uninitialised until AfterConstruction, so until then it has no
    // active context and no commands client.
    if (!designing)
        Initialise();
}

void TQuorUnitPainter::AfterConstruction()
{
    TQuorBaseControl::AfterConstruction();
    // Returns at once when the constructor has already initialised the painter, so the call does
    // no harm outside design mode.
    Initialise();
    if (m_designing) {
        // A new painter has both modes on (0x30). After these two calls only AutoFit is left
        // (0x10); neither asks for a repaint.
        SetActivePainterMode(upeAutoFit, true, false);
        SetActivePainterMode(upeAutoCenter, false, false);
        InitDesignmodeBackground();
        // The design look names the control.
        connect(this, &QObject::objectNameChanged, this, [this] { InitDesignmodeBackground(); });
    }
}

void TQuorUnitPainter::Initialise()
{
    if (m_initialised)
        return;
    m_initialised = true;
    // A private copy of the null command, so that writing to the scratch command leaves the shared
    // one unchanged.
    m_scratchCmd = std::make_unique<TPaintCmd>(*TPaintCmd::NullCmd());
    m_cellActions->clear();
    const int dpi = ScreenDpi();
    {
        // Set directly: the scale setter would switch AutoFit off, which a new painter has on.
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::Initialise");
        // Pixels per diagram unit at zoom 1: a 96 dpi screen gives 96 / 254, about 0.378.
        m_screenScale = float(dpi) / 254.0f;
    }
    ControlsTrace::Print(0x405,
                         u"TQuorUnitPainter - screen DPI(%i) px/inch, scale-50pc(%f) oeg-scale-50pc(%f)", dpi,
                         double(m_screenScale), 25.4 / double(dpi) * 0.5);
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::Initialise");
        m_mainContext->Storage = &m_storage;
        m_secondContext->Storage = &m_secondStorage;
        // UnlinkNode uses the active context without a null check, so it must be set before
        // commands are linked. vsNone lets LinkNode and UnlinkNode work outside a linking pass.
        m_activeContext = m_mainContext.get();
        m_viewSource = vsNone;
    }
    // In design mode the scroll bar pointers stay null and no progress messages are asked for
    // here, so code that uses the bars must allow for null.
    if (!m_designing) {
        m_hScrollBar = new QScrollBar(Qt::Horizontal, this);
        m_vScrollBar = new QScrollBar(Qt::Vertical, this);
        m_hScrollBar->hide();
        m_vScrollBar->hide();
        m_vScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_hScrollHeight = m_vScrollWidth;
        RegisterWindow();
    }
    SetCommandsClient(this);
}

TQuorUnitPainter::~TQuorUnitPainter()
{
    // Rendering stops before anything is released, since the render thread draws from the contexts
    // and storages torn down below.
    StopRendering();
    if (m_initialised) {
        if (TQuorUnitsEditViewCBInterf* callback = GetEditController())
            callback->UnregisterView(this);
        // The view is emptied while the storage still has its commands client; the client is
        // detached only at the end.
        ClearPainter();
        UnregisterWindow();
        // The bars are children of this widget. Deleting a child takes it off its parent's list,
        // so the base destructor does not delete it again; in design mode both are null and delete
        // does nothing.
        delete m_hScrollBar;
        delete m_vScrollBar;
        m_hScrollBar = m_vScrollBar = nullptr;
        m_scratchCmd.reset();
        m_cellActions->clear();
        m_mainContext->FreeTransform();
        m_secondContext->FreeTransform();
        SetCommandsClient(nullptr);
    }
    ControlsTrace::Print(0x405, u"%s (%p) Destroyed", u"~TQuorUnitPainter::TQuorUnitPainter",
                         static_cast<void*>(this));
}

void TQuorUnitPainter::Lock()
{
    m_lock.LockWrite("TQuorUnitPainter::Lock");
}

void TQuorUnitPainter::Unlock()
{
    m_lock.UnlockWrite();
}

QString TQuorUnitPainter::DefaultControlName() const
{
    return QStringLiteral("QUORUNITPAINTER");
}

void TQuorUnitPainter::RegisterWindow()
{
    // Initialise and WM_CREATE both come here, and the flag keeps the registration single. Without
    // an application object the flag stays false, so a later WM_CREATE tries again.
    if (m_messageRegistered)
        return;
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp()) {
        app->SetMessageDispatching(kMsgProgress, Window(), true, false);
        m_messageRegistered = true;
    }
}

void TQuorUnitPainter::UnregisterWindow()
{
    if (!m_messageRegistered)
        return;
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgProgress, Window(), false, false);
    // Cleared even when the application object is gone, so that a window created again can
    // register anew.
    m_messageRegistered = false;
}

bool TQuorUnitPainter::DoHandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam, intptr_t& result)
{
    // Creation and destruction are only noted: they answer false and leave result alone. The
    // painter's own two messages set result to 0 and answer true.
    switch (msg) {
    case WM_CREATE:
        RegisterWindow();
        return false;
    case WM_DESTROY:
        UnregisterWindow();
        return false;
    case kMsgAfterRender:
        // Posted by the render pass: the scroll bars follow the view on the main thread.
        UpdateScrollBars();
        result = 0;
        return true;
    case kMsgProgress:
        if (wParam) {
            // wParam points to the monitor's packed record (32, 16 and 32 bits): its 16-bit code
            // at offset 4 is 4 when a progress task begins and 3 when it ends.
            quint16 code = 0;
            // Copied bytewise, so the read depends neither on the alignment of the record nor on a
            // matching struct type.
            std::memcpy(&code, reinterpret_cast<const char*>(wParam) + 4, sizeof code);
            // Codes other than 3 and 4 change nothing. The mode is switched without a repaint of
            // its own.
            if (code == 4 || code == 3)
                SetActivePainterMode(kProgressMode, code == 4, false);
        }
        result = 0;
        return true;
    default:
        return TQuorBaseControl::DoHandleMessage(msg, wParam, lParam, result);
    }
}

bool TQuorUnitPainter::DoHandleMouseLeave()
{
    // The null command stands for "no highlight"; the command pointers are set to it rather than
    // to nullptr.
    DoHighlight(TPaintCmd::NullCmd());
    return false;
}

void TQuorUnitPainter::Invalidate()
{
    DoRepaint();
}

// ---- properties ----

QString TQuorUnitPainter::GetIFTypeFilter()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetIFTypeFilter");
    return m_ifTypeFilter;
}

void TQuorUnitPainter::SetIFTypeFilter(const QString& filter)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetIFTypeFilter");
    m_ifTypeFilter = filter;
}

bool TQuorUnitPainter::GetCacheWMFBitmaps()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetCacheWMFBitmaps");
    return m_cacheWMFBitmaps;
}

void TQuorUnitPainter::SetCacheWMFBitmaps(bool on)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetCacheWMFBitmaps");
    m_cacheWMFBitmaps = on;
}

bool TQuorUnitPainter::GetScrollbarsEnabled()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetScrollbarsEnabled");
    return m_scrollbarsEnabled;
}

void TQuorUnitPainter::SetScrollbarsEnabled(bool on)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetScrollbarsEnabled");
    m_scrollbarsEnabled = on;
}

bool TQuorUnitPainter::GetTransparentMode()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetTransparentMode");
    return m_transparentMode;
}

void TQuorUnitPainter::SetTransparentMode(bool on)
{
    {
        // The inner block ends the write guard before Invalidate, and an unchanged value returns
        // without a repaint. SetBackgroundColor and SetSelectableTypes follow the same pattern.
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetTransparentMode");
        if (m_transparentMode == on)
            return;
        m_transparentMode = on;
    }
    Invalidate();
}

quint32 TQuorUnitPainter::GetBackgroundColor()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetBackgroundColor");
    return m_backgroundColor;
}

void TQuorUnitPainter::SetBackgroundColor(quint32 colour)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetBackgroundColor");
        if (m_backgroundColor == colour)
            return;
        m_backgroundColor = colour;
    }
    Invalidate();
}

quint32 TQuorUnitPainter::GetSelectableTypes()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetSelectableTypes");
    return m_selectableTypes;
}

void TQuorUnitPainter::SetSelectableTypes(quint32 types)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetSelectableTypes");
        if (m_selectableTypes == types)
            return;
        m_selectableTypes = types;
        // Hit areas depend on the selectable types.
        m_registerAction = true;
    }
    Invalidate();
    // Raised after the guard has ended, unlike the two mode events, whose handlers run under the
    // write lock.
    if (OnSelectableTypesChanged)
        OnSelectableTypesChanged(this);
}

quint32 TQuorUnitPainter::GetEnabledPainterModes()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetEnabledPainterModes");
    return m_enabledModes;
}

void TQuorUnitPainter::SetEnabledPainterModes(quint32 modes)
{
    {
        // An unchanged word is turned away under a read guard, without waiting for exclusive
        // access. The word is compared again under the write guard, because another thread may
        // have changed it between the two.
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetEnabledPainterModes");
        if (modes == m_enabledModes)
            return;
    }
    bool changed = false;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetEnabledPainterModes");
        m_requestedEnabledModes = modes;
        changed = m_enabledModes != modes;
        m_enabledModes = modes;
        // The handler runs with the write lock held and already reads the new word. It should be
        // short, since a render pass waits for the same lock.
        if (changed && OnEnabledModesChanged)
            OnEnabledModesChanged(this);
        m_registerAction = true;
    }
    Invalidate();
}

void TQuorUnitPainter::SetEnabledPainterMode(quint32 bits, bool on)
{
    // Turning 0x10 off in 0x30 leaves 0x20; turning it on again gives 0x30. The repaint below is
    // asked for even when the word stays the same.
    const quint32 modes = on ? (GetEnabledPainterModes() | bits) : (GetEnabledPainterModes() & ~bits);
    SetEnabledPainterModes(modes);
    Invalidate();
}

quint32 TQuorUnitPainter::GetActivePainterModes()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetActivePainterModes");
    return m_activeModes;
}

// Replaces the whole word as given: unlike SetActivePainterMode, it neither clears competing
// exclusive modes nor adjusts the selectable types.
void TQuorUnitPainter::SetActivePainterModes(quint32 modes)
{
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetActivePainterModes");
        if (modes == m_activeModes)
            return;
    }
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetActivePainterModes");
        SetActivePainterModesIntern(modes);
    }
    Invalidate();
}

// The caller must hold the write lock, as both callers here do. The word is stored before the
// trace and the event, so both see the new modes.
bool TQuorUnitPainter::SetActivePainterModesIntern(quint32 modes)
{
    if (modes == m_activeModes)
        return false;
    m_activeModes = modes;
    ControlsTrace::Print(0x404,
                         u"UP::SetActivePainterModesIntern - this(0x%08X/%s) - changed active-modes(%s), "
                         u"current-enabled-modes(%s), current-exlsv-mode(%s)",
                         quint64(quintptr(this)), objectName(), ModeWordText(m_activeModes),
                         ModeWordText(m_enabledModes), EditModeName(m_editMode));
    if (OnActiveModesChanged)
        OnActiveModesChanged(this);
    return true;
}

bool TQuorUnitPainter::SetActivePainterMode(quint32 bits, bool on, bool invalidate)
{
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetActivePainterMode");
        // A mode that is not enabled is only traced; it is switched all the same.
        if ((m_enabledModes & bits) == 0)
            ControlsTrace::Print(0x403,
                                 u"TQuorUnitPainter::SetActivePainterMode - activated paintermode(%s) is not "
                                 u"enabled, enabled modes(%s)",
                                 ModeWordText(bits), ModeWordText(m_enabledModes));
        if (on == ((m_activeModes & bits) != 0))
            return false;
    }
    // Runs outside the guards because SetEditMode calls back into this method. The inner call
    // carries the edit mode and not kDragMode, so it does not come through here again. The edit
    // mode is saved before SetEditMode overwrites it.
    if (bits == kDragMode) {
        if (on) {
            m_savedEditMode = GetEditMode();
            SetEditMode(upeMounting);
        } else {
            const quint32 saved = m_savedEditMode;
            m_savedEditMode = 0;
            SetEditMode(saved);
        }
    }
    quint32 exclusive = 0;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetActivePainterMode");
        // With MoveCmds, AutoFit and AutoCenter active (0x31), switching Mounting on first gives
        // 0x231. The old exclusive bit 0x1 is then removed, which leaves 0x230: the fit modes
        // survive.
        quint32 modes;
        if (on) {
            modes = bits | m_activeModes;
            // Switching one exclusive mode on switches the others off.
            if (bits & kExclusiveModes)
                modes = (modes & ~(m_activeModes & kExclusiveModes)) | bits;
        } else {
            modes = m_activeModes & ~bits;
        }
        SetActivePainterModesIntern(modes);
        exclusive = bits & kExclusiveModes;
    }
    // Each case narrows what can be selected and linked. Under Mounting the mask is 33 (0x21), so
    // a command with type bit 0x20 passes LinkNode's test and one with only 0x40 does not. The
    // guard has ended by now, so OnSelectableTypesChanged is raised without this method's lock.
    switch (exclusive) {
    case upeMoveCmds:
        SetSelectableTypes(175);
        break;
    case upeNetConnect:
        SetSelectableTypes(224);
        break;
    case upeMounting:
        SetSelectableTypes(33);
        break;
    default:
        break;
    }
    if (invalidate) {
        // Modes without an exclusive bit do not pass through SetSelectableTypes, so the hit areas
        // are marked for registering here.
        SetRegisterAction(true);
        Invalidate();
    }
    return true;
}

quint32 TQuorUnitPainter::GetEditMode()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetEditMode");
    return m_editMode;
}

void TQuorUnitPainter::SetEditMode(quint32 mode)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetEditMode");
        // Stored before the mode is activated, because the trace in SetActivePainterModesIntern
        // prints m_editMode.
        m_editMode = mode;
    }
    SetActivePainterMode(mode, true, true);
}

bool TQuorUnitPainter::GetDragDestCmdChanged()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDragDestCmdChanged");
    return m_dragDestCmdChanged;
}

int TQuorUnitPainter::GetViewSource()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetViewSource");
    return m_viewSource;
}

qint32 TQuorUnitPainter::GetConCircleWidth()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetConCircleWidth");
    return m_conCircleWidth;
}

qint32 TQuorUnitPainter::GetConSensOffset()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetConSensOffset");
    return m_conSensOffset;
}

bool TQuorUnitPainter::GetRegisterAction()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetRegisterAction");
    return m_registerAction;
}

void TQuorUnitPainter::SetRegisterAction(bool on)
{
    // The read-only check spares the write lock when the flag already has the value.
    if (GetRegisterAction() == on)
        return;
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetRegisterAction");
    m_registerAction = on;
}

Hwinfo_ns::IHWInfoDB* TQuorUnitPainter::GetDataBase()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDataBase");
    return m_database;
}

// ---- commands client ----

void TQuorUnitPainter::SetCommandsClient(IQuorUnitPainterCmdsClient* client)
{
    // Detach and attach run under the write lock, the old client first. Only the main storage
    // reports to the client, and setting the same client again does nothing.
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetCommandsClient");
    if (client == m_commandsClient)
        return;
    if (m_commandsClient)
        m_commandsClient->DetachPainter(this);
    m_commandsClient = client;
    m_storage.Client = client;
    if (client)
        client->AttachPainter(this);
}

IQuorUnitPainterCmdsClient* TQuorUnitPainter::GetCommandsClient()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetCommandsClient");
    return m_commandsClient;
}

void TQuorUnitPainter::BeginLinkNodes(TQuorUnitPainter*)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::BeginLinkNodes");
    // By the time a view is being built its source may no longer be vsNone; this flag keeps
    // LinkNode and UnlinkNode open until EndLinkNodes.
    m_linkingNodes = true;
}

void TQuorUnitPainter::ClearLinkedNodes(TQuorUnitPainter*)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::ClearLinkedNodes");
    // Makes earlier node pointers and indices invalid. OnLinkedNodeFree is not called here; only
    // UnlinkNode raises it.
    m_linkedNodes.clear();
}

void TQuorUnitPainter::EndLinkNodes(TQuorUnitPainter*)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::EndLinkNodes");
    // nfNew marks nodes of the running pass only, so it is taken off before the pass closes.
    for (TQuorUPDataNode& node : m_linkedNodes)
        node.Flags &= ~quint32(TQuorUPDataNode::nfNew);
    m_linkingNodes = false;
}

qint32 TQuorUnitPainter::LinkNode(TPaintCmd* command)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::LinkNode");
    if (!command || !(m_viewSource == vsNone || m_linkingNodes))
        return -1;
    if (!(m_selectableTypes & command->TypeMask) || !OnLinkedNodeInit)
        return -1;
    // The index is the place the node will take: with two nodes in the queue the new one gets 2. A
    // node the handler refuses is never queued, so no gap arises.
    TQuorUPDataNode node(command, qint32(m_linkedNodes.size()));
    // The handler sees a local node that is copied into the queue afterwards. What it writes to
    // Data is kept, but it must not hold on to the pointer; LinkedNode gives the lasting one.
    if (!OnLinkedNodeInit(this, &node))
        return -1;
    // Appending to a deque leaves its elements where they are, so pointers from LinkedNode survive
    // further linking. A vector could move them.
    m_linkedNodes.push_back(node);
    return m_linkedNodes.back().Index;
}

void TQuorUnitPainter::UnlinkNode(qint32 index, TPaintCmd* command)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::UnlinkNode");
    if (!(m_viewSource == vsNone || m_linkingNodes))
        return;
    if (TQuorUPDataNode* node = LinkedNode(index)) {
        if (OnLinkedNodeFree)
            OnLinkedNodeFree(this, node);
        // The node stays in the queue as an unbound entry, since removing it would shift the
        // indices of the nodes behind it. The handler is called first, while Data still holds its
        // binding.
        node->Flags &= ~quint32(TQuorUPDataNode::nfLinked);
        node->Data = nullptr;
    }
    // Done even when the index has no node, so that neither set keeps a pointer to a command that
    // is going away.
    m_activeContext->KeptCmds.erase(command);
    m_selection.erase(command);
}

TQuorUPDataNode* TQuorUnitPainter::LinkedNode(qint32 index)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::LinkedNode");
    // The sign is tested before the cast, and -1, the answer of LinkNode for "not linked", gives
    // no node.
    if (index < 0 || quint32(index) >= m_linkedNodes.size())
        return nullptr;
    return &m_linkedNodes[size_t(index)];
}

int TQuorUnitPainter::GetSelectedNodes(std::vector<TQuorUPDataNode*>* nodes)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetSelectedNodes");
    int count = 0;
    // The set is ordered by pointer, so the nodes come in no meaningful order. Commands without a
    // node are not counted: three selected with one unlinked give 2. The list is appended to, not
    // emptied, and may be null when only the number is wanted.
    for (TPaintCmd* command : m_selection) {
        TQuorUPDataNode* node = LinkedNode(command->LinkedNodeIndex);
        if (!node)
            continue;
        ++count;
        if (nodes)
            nodes->push_back(node);
    }
    return count;
}

TQuorUPDataNode* TQuorUnitPainter::GetDragOverHitNode()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDragOverHitNode");
    return LinkedNode(m_dragDestCmd->LinkedNodeIndex);
}

void TQuorUnitPainter::ClearPainter()
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::ClearPainter");
        // The scratch command exists only between Initialise and the destructor's reset, hence the
        // check.
        if (m_scratchCmd)
            *m_scratchCmd = *TPaintCmd::NullCmd();
    }
    // This overload shows a part; no part and no unit means an empty view. The database pointers
    // are dropped only afterwards, so they are still set while the old view is taken down.
    SetPartView(nullptr, true, QPoint(0, 0), 1.0f, 0);
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::ClearPainter");
    m_database = nullptr;
    m_embedContext.Database = nullptr;
}

// ---- units edit view ----

TQuorUnitsEditViewCBInterf* TQuorUnitPainter::GetEditController()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetEditController");
    return m_editController;
}

int TQuorUnitPainter::SetEditController(TQuorUnitsEditViewCBInterf* callback)
{
    // The old controller lets go before the new one is stored, and the new one is stored before
    // RegisterView, so a call back into the painter during registration finds it. No guard is held
    // during either call. Without a controller the view is emptied and the answer is 0.
    if (TQuorUnitsEditViewCBInterf* current = GetEditController())
        current->UnregisterView(this);
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetEditController");
        m_editController = callback;
    }
    if (callback)
        return callback->RegisterView(this);
    ClearPainter();
    return 0;
}

void TQuorUnitPainter::OnEditControllerShutdown(TQuorUnitsEditViewCBInterf*)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::OnEditControllerShutdown");
        // Forgotten first and without UnregisterView, as the controller is already shutting down;
        // the destructor then has nothing to call either.
        m_editController = nullptr;
    }
    ClearPainter();
}

void TQuorUnitPainter::OnSelectedUnitPortChanged(const TUnitItemIdent& ident)
{
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::OnSelectedUnitPortChanged");
        // A port that is already selected does not go through the selection a second time.
        if (m_selectedCmd->PortIdent == ident)
            return;
    }
    SetSelectedUnitPort(ident);
}

TUnitItemIdent TQuorUnitPainter::GetSelectedIdent()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetSelectedIdent");
    return TUnitItemIdent(m_selectedCmd->PortIdent.Unit, m_selectedCmd->PortIdent.Item);
}

int TQuorUnitPainter::GetSelectedType()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetSelectedType");
    return int(m_selectedCmd->TypeMask);
}

TUnitItemIdent TQuorUnitPainter::GetDestDraggedID()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDestDraggedID");
    return m_dragDestCmd->PortIdent;
}

int TQuorUnitPainter::GetDestDraggedType()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetDestDraggedType");
    return int(m_dragDestCmd->TypeMask);
}

int TQuorUnitPainter::UpdateView()
{
    Bo_ns::IBlockObject* unit = nullptr;
    bool fit = false;
    QPoint origin;
    float zoom = 1.0f;
    quint32 viewIndex = 0;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::UpdateView");
        // Only a shown IO unit is built again; a part view or an empty painter stays as it is. The
        // values are copied under one guard, so they belong together, and SetPartView is called
        // after it ends.
        if (m_viewSource == vsIOUnit && m_activeContext) {
            unit = m_activeContext->Unit;
            fit = (m_activeModes & upeAutoFit) != 0;
            origin = m_origin;
            zoom = m_zoom;
            viewIndex = m_viewIndex;
        }
    }
    // The same view of the same unit, built again from the unit's present state.
    if (unit)
        SetPartView(unit, nullptr, fit, origin, zoom, viewIndex);
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::UpdateView");
    // Cleared on each path. If the controller updates the view itself between begin and end,
    // EndDeleteUnit does not build it a second time.
    m_deletePending = false;
    return 0;
}

void TQuorUnitPainter::BeginDeleteUnit()
{
    // Held across the controller's deletion of a unit, so no render pass sees it half gone.
    m_lock.LockWrite("TQuorUnitPainter::BeginDeleteUnit");
    // Counts the extra lock level taken above, which outlives this method. Begins may nest, and
    // each needs its own end on the same thread.
    ++m_deleteLocks;
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::BeginDeleteUnit");
    m_deletePending = true;
}

void TQuorUnitPainter::EndDeleteUnit()
{
    bool pending = false;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::EndDeleteUnit");
        pending = m_deletePending;
    }
    // The view is rebuilt while the lock of BeginDeleteUnit is still held, so the next render pass
    // already finds the new view. With two nested begins the first end rebuilds, and the second
    // only releases its lock.
    if (pending)
        UpdateView();
    // An end without its begin must not release a lock this thread does not hold.
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::EndDeleteUnit");
    if (m_deleteLocks == 0) {
        ControlsTrace::Print(0x403, u"TQuorUnitPainter::EndDeleteUnit - no BeginDeleteUnit to end");
        return;
    }
    --m_deleteLocks;
    // Gives back the level taken by BeginDeleteUnit; the guard's own level ends on return.
    m_lock.UnlockWrite();
}

} // namespace Krd_ns

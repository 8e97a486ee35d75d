/*
 * Builds and tears down an edit controller and manages what is attached to it: container, visual
 * control, automatic selector, options and state bits. Most of the state lives in FData, which is
 * created first and released last because names, lists and links are read from it throughout.
 * Attaching a control before Initialize only creates its visualizer; the first UpdateView waits
 * until Initialize has run. The free functions at the top give names for traces, and those at the
 * end search containers and master-slave links for controllers.
 */
#include "TQuorEditControllerBase.h"

#include "EditControllerTrace.h"
#include "IQuorEC_Container.h"
#include "TAutoSelectFirst.h"
#include "TECLabelEditGUIProvider.h"
#include "VisualizerFactory.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "TQuorFI.h"
#include "WideFormat.h"

using namespace Bo_ns;

QString GetEditModeName(int32_t mode)
{
    switch (mode) {
    case cmEdit: return QStringLiteral("cmEdit");
    case cmOff: return QStringLiteral("cmOff");
    case cmRestore: return QStringLiteral("cmRestore");
    case cmHibernate: return QStringLiteral("cmHibernate");
    case cmSleep: return QStringLiteral("cmSleep");
    case cmWakeUp: return QStringLiteral("cmWakeUp");
    default: return QStringLiteral("INVALID");
    }
}

// The whole value is compared here, although these reasons also serve as bit masks in link flags.
// A combination without a case of its own gets the unknown text.
QString GetUpdateReasonName(uint32_t reason)
{
    switch (reason) {
    case surComplete: return QStringLiteral("surComplete");
    case surContext: return QStringLiteral("surContext");
    case surSelection: return QStringLiteral("surSelection");
    case surGUIUpdate: return QStringLiteral("surGUIUpdate");
    case surContextFMS: return QStringLiteral("surContextFMS");
    case surExecActions: return QStringLiteral("surExecActions");
    case surModeChangeFMM: return QStringLiteral("surModeChangeFMM");
    case surBeginAction: return QStringLiteral("surBeginAction");
    case surStopedAction: return QStringLiteral("surStopedAction");
    case surDoneAction: return QStringLiteral("surDoneAction");
    case surDoDragOver: return QStringLiteral("surDoDragOver");
    case surGUIUpdateBE: return QStringLiteral("surGUIUpdateBE");
    default: return QStringLiteral("<UNKNOWN UpdtReason>");
    }
}

QString GetActionStateName(int32_t state)
{
    // The index is the state's number, so the order has to match the enumeration and the bound
    // below the number of names. State 3 gives "eatActionSucceded"; 8 or -1 gets the numbered text
    // instead.
    static const char16_t *const names[] = {u"eatInvalid",          u"eatActionBegin",  u"eatActionEnter",
                                            u"eatActionSucceded",   u"eatActionNotHandled",
                                            u"eatActionFailed",     u"eatActionDone",   u"eatActionStopped"};
    if (state >= 0 && state < 8)
        return QString::fromUtf16(names[state]);
    return platform::WideFormat::sprintf(u"ECActionState(%i) UNKONWN", state);
}

namespace EC_ns {

TQuorECBaseData::TQuorECBaseData(TQuorEditControllerBase *owner)
    : FName(nullptr, 0xFFFF, QString()),
      FContextUID(std::make_unique<TUID>(nullptr, 0)),
      FDummyList(nullptr, QStringLiteral("ECBaseDummy")),
      FSelectedList(owner, QStringLiteral("SelObjs")),
      FReselectOL(owner, QStringLiteral("ReSelObjs")),
      FContextRef(QStringLiteral("EC Context Reference"))
{
}

TQuorECBaseData::~TQuorECBaseData()
{
    FContextUID.reset();
}

} // namespace EC_ns

// Construction and destruction.

TQuorEditControllerBase::TQuorEditControllerBase(IQuorEC_Container *container, TQuorEditCtrlBaseInit *init)
    : FData(std::make_unique<EC_ns::TQuorECBaseData>(this))
{
    // The derived class does not exist yet, so virtual calls that the container makes on this
    // controller while registering it end in this class.
    TQuorEditControllerBase::SetContainer(container);
    // The handler captures this, so the message target must not outlive the controller; the
    // destructor resets it explicitly.
    FHandle = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return HandleECMsg(msg, wParam, lParam); });
    ResetRoot();
    FLabelEditProvider = std::make_unique<TECLabelEditGUIProvider>(this);
    // Without init data the controller gets neither a clipboard nor a visual control here.
    if (init) {
        FClipboard = container ? container->GetClipboard() : nullptr;
        SetVisualControl(init->Control, 0);
    }
    // A name requested during construction would hold this class's GetClassName instead of the
    // derived one. Clearing it makes GetName build the text again.
    FData->FName.Clear();
}

TQuorEditControllerBase::~TQuorEditControllerBase()
{
    if (FMaster)
        ReleaseMaster();
    // The links are copied and cleared before the masters are told, so a call back into this
    // controller finds no master left and cannot disturb the loop.
    const auto masters = FData->FMasters;
    FData->FMasters.clear();
    for (const auto &[master, link] : masters)
        master->RemoveSlave(this);
    // A copy: a slave may link or unlink others while it lets go.
    const TQuorECSlaveSet slaves = FData->FSlaves;
    // A slave that was unlinked by an earlier step is still in the copy, so the live set is asked
    // before it is touched.
    for (IQuorEditControllerSlave *slave : slaves)
        if (FData->FSlaves.count(slave))
            slave->UnlinkMaster(this);
    FData->FSlaves.clear();
    FOnMultiSelect = nullptr;
    FOnContextResolved = nullptr;
    if (FVisualizer) {
        FVisualizer->ReleaseController();
        delete FVisualizer;
        FVisualizer = nullptr;
    }
    FActionList.reset();
    // The sink goes with the controller, and with it every message still queued for it.
    FHandle.reset();
    // The lists were created with this controller as their owner; they have to forget it before it
    // is gone.
    FData->FSelectedList.SetOwnerData(nullptr);
    FData->FReselectOL.SetOwnerData(nullptr);
    SetAutoSelector(nullptr);
    FLabelEditProvider.reset();
    DeleteParamObjects();
    FDragObject.reset();
    // A controller deleted while still registered leaves its container, which would
    // otherwise keep a dangling pointer.
    if (IQuorEC_Container *container = FContainer) {
        // Set to null first: if the container answers with SetContainer(nullptr), old and new are
        // equal there and nothing is released twice.
        FContainer = nullptr;
        container->UnregisterController(this);
    }
    FData.reset();
}

QString TQuorEditControllerBase::GetName() const
{
    // The text is built on the first request and kept until FName is cleared, which the
    // constructor and Initialize do.
    if (FData->FName.GetTextRef().isEmpty()) {
        const QString owner = FContainer ? FContainer->GetName() : QStringLiteral("<NO ECC-Owner>");
        FData->FName.SetText(
            platform::WideFormat::sprintf(u"%S(0x%08x)/%s", GetClassName(), quintptr(this), owner));
    }
    return FData->FName.GetTextRef();
}

void *TQuorEditControllerBase::GetEditData() const
{
    // Called for its side effect of filling FName. The result has to be cast back to
    // TBBaseStringIntf, the exact type it was converted from.
    GetName();
    return static_cast<TBBaseStringIntf *>(&FData->FName);
}

void TQuorEditControllerBase::Initialize()
{
    FInitialized = true;
    FData->FName.Clear();
    // Catches up on the view update that SetVisualControl leaves out before initialisation.
    if (FVisualizer) {
        TECStateBitScope bit(this, esInVisualizer);
        FVisualizer->UpdateView(this);
    }
}

void TQuorEditControllerBase::SetContainer(IQuorEC_Container *container)
{
    IQuorEC_Container *old = FContainer;
    // On a move the new container registers the controller before the old one lets go, so it is
    // never without a container in between.
    if (container)
        container->RegisterController(this);
    FContainer = container;
    if (container && old && old != container)
        old->UnregisterController(this);
    // Detaching releases everything tied to the context, but does not call UnregisterController on
    // the old container.
    if (old != container && !container) {
        ClearObjectLists();
        DoReleaseContext();
        FData->FRootLO.ReleaseObject();
        FData->FContextRef.ReleaseObject();
    }
}

bool TQuorEditControllerBase::SetVisualControl(QObject *control, int flag)
{
    // A different control, or null, discards the present visualizer; the same control keeps it.
    if (FVisualizer && FVisualizer->GetControl() != control) {
        FVisualizer->ReleaseController();
        delete FVisualizer;
        FVisualizer = nullptr;
    }
    if (!FVisualizer && control) {
        FVisualizer = CreateVisualizer(this, control);
        // Called before the null test below, so overrides have to cope with a control for which no
        // visualizer was made.
        OnVisualizerChanged(FVisualizer, flag);
        if (FInitialized && FVisualizer) {
            TECStateBitScope bit(this, esInVisualizer);
            FVisualizer->UpdateView(this);
        }
    }
    // True means that the request was met: a visualizer exists for a given control, or none is
    // left for null.
    return control ? FVisualizer != nullptr : FVisualizer == nullptr;
}

void TQuorEditControllerBase::SetLabelEditControl(QObject *control)
{
    FLabelEditProvider->SetEditControl(control);
}

IAutoSelectBase *TQuorEditControllerBase::GetAutoSelector()
{
    // A default selector is created on first use, and the state bit records that this controller
    // has to delete it.
    if (!AutoSelect) {
        AutoSelect = new TAutoSelectFirst();
        ChangeStateBits(esOwnAutoSelect, true);
    }
    return AutoSelect;
}

bool TQuorEditControllerBase::SetAutoSelector(IAutoSelectBase *selector)
{
    // Without this test, passing the controller's own selector back in would delete it and then
    // store the dangling pointer.
    if (selector && selector == AutoSelect)
        return false;
    if (FState & esOwnAutoSelect) {
        delete AutoSelect;
        ChangeStateBits(esOwnAutoSelect, false);
    }
    // A selector set from outside is not marked as owned, so deleting it remains the caller's
    // task.
    AutoSelect = selector;
    return true;
}

void TQuorEditControllerBase::SetOptions(const TQuorECOptions &options)
{
    if (options == FOptions)
        return;
    FOptions = options;
    // Option 11 rules out independence. Otherwise the controller becomes independent unless a
    // master link supplies its context from the selection; with such a link the bit stays as the
    // caller passed it.
    if (FOptions.test(11)) {
        FOptions.reset(ecoIndependent);
    } else {
        bool contextFromSelection = false;
        for (const auto &[master, link] : FData->FMasters)
            contextFromSelection |= (link.LinkFlags & surContextFMS) != 0;
        if (!contextFromSelection)
            FOptions.set(ecoIndependent);
    }
}

bool TQuorEditControllerBase::SetStateBit(uint32_t bits, bool on)
{
    // Meant for single bits: with state 1 and bits 3 it answers false and leaves bit 2 unset,
    // whereas ChangeStateBits would reach 3 and answer true.
    if (on) {
        if (FState & bits)
            return false;
        FState |= bits;
        return true;
    }
    if (!(FState & bits))
        return false;
    FState &= ~bits;
    return true;
}

bool TQuorEditControllerBase::ChangeStateBits(uint32_t bits, bool on)
{
    const uint32_t old = FState;
    FState = on ? (FState | bits) : (FState & ~bits);
    return old != FState;
}

TObjectsList *TQuorEditControllerBase::GetRootObjectList() const
{
    // The controller's own dummy list stands in when there is no child list, so callers never get
    // null.
    return FData->FRootLOInfo.ChildList ? FData->FRootLOInfo.ChildList : &FData->FDummyList;
}

TObjectsList *TQuorEditControllerBase::GetSelectedList() const
{
    // While the GUI is locked, callers work on the reselect list and the real selection stays
    // untouched.
    return FGUILockLevel ? &FData->FReselectOL : &FData->FSelectedList;
}

void TQuorEditControllerBase::ResetRoot()
{
    FData->FRootLO.SetObject(static_cast<IQuorEditObject *>(this), false);
    FData->FRootLOInfo = TListObjectInfo();
    // The fresh info has replaced the old one completely, so its entry has to be pointed at the
    // root again.
    FData->FRootLOInfo.Entry = &FData->FRootLO;
}

TQuorEditControllerBase *TQuorEditControllerBase::AsController(IQuorEditControllerSlave *slave)
{
    // Slaves need not be controllers; for others the cast gives null.
    return dynamic_cast<TQuorEditControllerBase *>(slave);
}

TQuorEditControllerBase *TQuorEditControllerBase::AsController(IQuorEditController *controller)
{
    return controller ? controller->GetSelf() : nullptr;
}

bool TQuorEditControllerBase::IsHibernating() const
{
    return ControllerMode == cmHibernate || ControllerMode == cmSleep || ControllerMode == cmWakeUp;
}

void TQuorEditControllerBase::SendToApp(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    // Without an application or its window the message is dropped silently.
    if (platform::MsgTarget *window = app ? app->GetHandle() : nullptr)
        window->send(msg, wParam, lParam);
}

// Non-member helpers.

TQuorEditControllerBase *EC_Util_FindEC(IQuorEC_Container *container, uint32_t typeID)
{
    if (!container)
        return nullptr;
    TObjectsList list(nullptr, QStringLiteral("EC_Util_FindEC"));
    container->GetControllers(&list);
    // The first controller of the type in the container's order wins; entries that are no
    // TQuorEditControllerBase are passed over.
    for (const TListObject &entry : list)
        if (auto *controller = dynamic_cast<TQuorEditControllerBase *>(entry.GetEditObject()))
            if (controller->GetControllerTypeID() == typeID)
                return controller;
    return nullptr;
}

TQuorEditControllerBase *FindRelatedController(TQuorEditControllerBase *controller, uint32_t typeID)
{
    if (!controller)
        return nullptr;
    if (controller->GetControllerTypeID() == typeID)
        return controller;
    std::set<TQuorEditControllerBase *> related;
    controller->CollectSlaves(related, surExecActions, nullptr, 0);
    // The set is ordered by address, so among several matches the choice does not follow the order
    // in which they were linked.
    for (TQuorEditControllerBase *other : related)
        if (other->GetControllerTypeID() == typeID)
            return other;
    return nullptr;
}

uint32_t CollectDirectSlaves(TQuorEditControllerBase *master, TQuorECSlaveSet &slaves, uint32_t mask,
                             IQuorEditControllerSlave *except, TQuorEditControllerAction action)
{
    if (!master)
        return 0;
    for (IQuorEditControllerSlave *slave : master->GetSlaves())
        if (slave != except && (slave->GetMasterLinkFlags(master, action) & mask))
            slaves.insert(slave);
    // The count covers what the set already held: two earlier members and three new ones give 5.
    return uint32_t(slaves.size());
}

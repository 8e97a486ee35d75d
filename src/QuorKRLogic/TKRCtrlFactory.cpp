/*
 * Turns a numeric kind into a finished edit controller and later takes it apart again.
 * CreateController checks the range, has ConstructController pick the class, initialises the
 * object and only then announces it, to the container if there is one and otherwise to the
 * application window. ReleaseController goes the other way: it withdraws the controller first,
 * then switches it off and deletes it. The factory keeps no list of what it made, so each
 * controller has to be handed back through ReleaseController, with the same container or lack of
 * one as at creation.
 */
#include "TKRCtrlFactory.h"

#include "KRControllerKinds.h"
#include "TCtrlPotSourceTree.h"
#include "TEditControllerAudioSourceMC.h"
#include "TEditControllerAuthGroup.h"
#include "TEditControllerAutoMixGroup.h"
#include "TEditControllerCategory.h"
#include "TEditControllerChAssFCh.h"
#include "TEditControllerChAssFader.h"
#include "TEditControllerChMapping.h"
#include "TEditControllerChParamDefault.h"
#include "TEditControllerChSnap.h"
#include "TEditControllerChSnapPos.h"
#include "TEditControllerClipboardKRData.h"
#include "TEditControllerClockLogic.h"
#include "TEditControllerCombiLogic.h"
#include "TEditControllerControlLink.h"
#include "TEditControllerControlLinkCondition.h"
#include "TEditControllerDSPPluginsLayer.h"
#include "TEditControllerDevice.h"
#include "TEditControllerDeviceLinks.h"
#include "TEditControllerDownmix.h"
#include "TEditControllerFaderChs.h"
#include "TEditControllerFixedInsert.h"
#include "TEditControllerFixedProc.h"
#include "TEditControllerFixedProcFct.h"
#include "TEditControllerGlobalPot.h"
#include "TEditControllerGlobalRes.h"
#include "TEditControllerGlobalResSub.h"
#include "TEditControllerHistoryEdit.h"
#include "TEditControllerInputPool.h"
#include "TEditControllerKRBOBase.h"
#include "TEditControllerLevelDetect.h"
#include "TEditControllerLogicDelay.h"
#include "TEditControllerLogicFct.h"
#include "TEditControllerLogicFctSrc.h"
#include "TEditControllerLogicMonitor.h"
#include "TEditControllerLogicMonitorSet.h"
#include "TEditControllerMessages.h"
#include "TEditControllerMixerRestriction.h"
#include "TEditControllerMixing.h"
#include "TEditControllerMuteLogic.h"
#include "TEditControllerMxSnap.h"
#include "TEditControllerObjGroups.h"
#include "TEditControllerOutputFct.h"
#include "TEditControllerOutputFctConds.h"
#include "TEditControllerPGMRules.h"
#include "TEditControllerPotCtrl.h"
#include "TEditControllerPotentiometer.h"
#include "TEditControllerPropMan.h"
#include "TEditControllerSOFConds.h"
#include "TEditControllerSOFInput.h"
#include "TEditControllerScript.h"
#include "TEditControllerScriptLUA.h"
#include "TEditControllerScriptLUATrigger.h"
#include "TEditControllerSelLogic.h"
#include "TEditControllerSelSourceItems.h"
#include "TEditControllerSelSrcList.h"
#include "TEditControllerSelector.h"
#include "TEditControllerSnapshotLogic.h"
#include "TEditControllerSuperOutputFct.h"
#include "TEditControllerSwInserts.h"
#include "TEditControllerKRIOUnit.h"
#include "TEditControllerFEFunctionSet.h"
#include "TEditControllerKeys.h"
#include "TEditControllerVirtualKey.h"
#include "TEditControllerConsoles.h"
#include "TEditControllerDisplay.h"
#include "TEditControllerDisplayLine.h"
#include "TEditControllerConsoleUnit.h"
#include "TEditControllerTalkback.h"
#include "TEditControllerTFTViews.h"
#include "TEditControllerTFTViewElems.h"
#include "TEditControllerTimer.h"
#include "TEditControllerUser.h"
#include "TEditControllerVMixers.h"
#include "TEditControllerWizard.h"

#include "TQuorECContainerBase.h"

#include "IQuorApp.h"
#include "MsgTarget.h"

#include <memory>

namespace {

// Announces a controller that has no container. The message carries the bare pointer in its first
// parameter and 0 in the second. Without an application or a window nothing is sent, and the
// caller gets no sign of that; creation and release go on regardless.
void sendToApp(uint32_t msg, TQuorEditControllerBase* controller)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(msg, quintptr(controller), 0);
}

} // namespace

// Only picks and constructs; the caller initialises and takes ownership of the raw pointer. An
// override that adds kinds should pass the others on to this method. It is reached through
// CreateController only for kinds between kCtrlKindFirst and kCtrlKindLast, so an added kind must
// lie in that range too.
TQuorEditControllerBase* TKRCtrlFactory::ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                             TQuorEditCtrlBaseInit* init)
{
    // Each return converts to TQuorEditControllerBase, so a class can stand here only if it
    // derives from that base and its full header is included above. A new kind needs its constant,
    // its include and its case; without the case it falls through to the default and no controller
    // is made. Two cases with the same value would not compile, so the order of the cases has no
    // effect.
    switch (kind) {
    // This constructor takes the container alone: whatever the caller passes in init does not
    // reach this controller through its constructor.
    case kCtrlKindPropMan: return new TEditControllerPropMan(container);
    // The common base of project-data controllers is itself a kind that can be made. It must
    // therefore stay a concrete class: a pure virtual method added to it would break this line.
    case kCtrlKindKRBOBase: return new TEditControllerKRBOBase(container, init);
    case kCtrlKindFaderChs: return new TEditControllerFaderChs(container, init);
    case kCtrlKindInputPool: return new TEditControllerInputPool(container, init);
    case kCtrlKindChAssFCh: return new TEditControllerChAssFCh(container, init);
    case kCtrlKindChAssFader: return new TEditControllerChAssFader(container, init);
    case kCtrlKindLogicFct: return new TEditControllerLogicFct(container, init);
    case kCtrlKindLogicFctSrc: return new TEditControllerLogicFctSrc(container, init);
    case kCtrlKindLevelDetect: return new TEditControllerLevelDetect(container, init);
    case kCtrlKindLogicDelay: return new TEditControllerLogicDelay(container, init);
    case kCtrlKindClockLogic: return new TEditControllerClockLogic(container, init);
    case kCtrlKindSelLogic: return new TEditControllerSelLogic(container, init);
    case kCtrlKindCombiLogic: return new TEditControllerCombiLogic(container, init);
    case kCtrlKindMuteLogic: return new TEditControllerMuteLogic(container, init);
    case kCtrlKindSnapshotLogic: return new TEditControllerSnapshotLogic(container, init);
    case kCtrlKindPotCtrl: return new TEditControllerPotCtrl(container, init);
    case kCtrlKindControlLink: return new TEditControllerControlLink(container, init);
    case kCtrlKindControlLinkCondition: return new TEditControllerControlLinkCondition(container, init);
    case kCtrlKindScript: return new TEditControllerScript(container, init);
    case kCtrlKindScriptLUA: return new TEditControllerScriptLUA(container, init);
    case kCtrlKindScriptLUATrigger: return new TEditControllerScriptLUATrigger(container, init);
    case kCtrlKindVMixers: return new TEditControllerVMixers(container, init);
    case kCtrlKindTalkback: return new TEditControllerTalkback(container, init);
    case kCtrlKindFEFunctionSet: return new TEditControllerFEFunctionSet(container, init);
    case kCtrlKindTFTViews: return new TEditControllerTFTViews(container, init);
    case kCtrlKindTFTViewElems: return new TEditControllerTFTViewElems(container, init);
    case kCtrlKindMixing: return new TEditControllerMixing(container, init);
    case kCtrlKindLogicMonitor: return new TEditControllerLogicMonitor(container, init);
    case kCtrlKindLogicMonitorSet: return new TEditControllerLogicMonitorSet(container, init);
    case kCtrlKindGlobalRes: return new TEditControllerGlobalRes(container, init);
    case kCtrlKindGlobalResSub: return new TEditControllerGlobalResSub(container, init);
    case kCtrlKindObjGroups: return new TEditControllerObjGroups(container, init);
    case kCtrlKindUser: return new TEditControllerUser(container, init);
    case kCtrlKindAuthGroup: return new TEditControllerAuthGroup(container, init);
    case kCtrlKindCategory: return new TEditControllerCategory(container, init);
    case kCtrlKindClipboardKRData: return new TEditControllerClipboardKRData(container, init);
    // The class reports this same constant as its kControllerTypeID, so the type ID asked of the
    // finished controller equals the kind it was requested by. Keep the two in step when either
    // changes.
    case kCtrlKindWizard: return new TEditControllerWizard(container, init);
    case kCtrlKindHistoryEdit: return new TEditControllerHistoryEdit(container, init);
    case kCtrlKindMessages: return new TEditControllerMessages(container, init);
    case kCtrlKindPGMRules: return new TEditControllerPGMRules(container, init);
    case kCtrlKindTimer: return new TEditControllerTimer(container, init);
    case kCtrlKindMixerRestriction: return new TEditControllerMixerRestriction(container, init);
    case kCtrlKindChSnap: return new TEditControllerChSnap(container, init);
    case kCtrlKindChSnapPos: return new TEditControllerChSnapPos(container, init);
    case kCtrlKindMxSnap: return new TEditControllerMxSnap(container, init);
    case kCtrlKindChMapping: return new TEditControllerChMapping(container, init);
    case kCtrlKindDevice: return new TEditControllerDevice(container, init);
    case kCtrlKindDeviceLinks: return new TEditControllerDeviceLinks(container, init);
    case kCtrlKindChParamDefault: return new TEditControllerChParamDefault(container, init);
    case kCtrlKindDSPPluginsLayer: return new TEditControllerDSPPluginsLayer(container, init);
    case kCtrlKindAudioSourceMC: return new TEditControllerAudioSourceMC(container, init);
    case kCtrlKindOutputFct: return new TEditControllerOutputFct(container, init);
    case kCtrlKindOutputFctConds: return new TEditControllerOutputFctConds(container, init);
    case kCtrlKindSuperOutputFct: return new TEditControllerSuperOutputFct(container, init);
    case kCtrlKindSOFInput: return new TEditControllerSOFInput(container, init);
    case kCtrlKindSOFConds: return new TEditControllerSOFConds(container, init);
    // The class name does not follow the pattern of its neighbours, but it is constructed and
    // returned in the same way.
    case kCtrlKindPotSourceTree: return new TCtrlPotSourceTree(container, init);
    case kCtrlKindPotentiometer: return new TEditControllerPotentiometer(container, init);
    case kCtrlKindGlobalPot: return new TEditControllerGlobalPot(container, init);
    case kCtrlKindSelector: return new TEditControllerSelector(container, init);
    case kCtrlKindSelSrcList: return new TEditControllerSelSrcList(container, init);
    case kCtrlKindSelSourceItems: return new TEditControllerSelSourceItems(container, init);
    case kCtrlKindFixedProc: return new TEditControllerFixedProc(container, init);
    case kCtrlKindFixedProcFct: return new TEditControllerFixedProcFct(container, init);
    case kCtrlKindFixedInsert: return new TEditControllerFixedInsert(container, init);
    case kCtrlKindSwInserts: return new TEditControllerSwInserts(container, init);
    case kCtrlKindDownmix: return new TEditControllerDownmix(container, init);
    case kCtrlKindAutoMixGroup: return new TEditControllerAutoMixGroup(container, init);
    case kCtrlKindKRIOUnit: return new TEditControllerKRIOUnit(container, init);
    case kCtrlKindKeys: return new TEditControllerKeys(container, init);
    case kCtrlKindVirtualKey: return new TEditControllerVirtualKey(container, init);
    case kCtrlKindConsoles: return new TEditControllerConsoles(container, init);
    case kCtrlKindDisplay: return new TEditControllerDisplay(container, init);
    case kCtrlKindDisplayLine: return new TEditControllerDisplayLine(container, init);
    case kCtrlKindConsoleUnit: return new TEditControllerConsoleUnit(container, init);
    // A kind can be within the range and still have no class here. Null is then the regular
    // answer, and CreateController passes it on without initialising or announcing anything.
    default: return nullptr;
    }
}

// Gives a controller that is initialised and announced, or null for a kind that makes nothing. The
// caller must be ready for null even with a kind inside the range. The container may be null; it
// then goes to the constructor as null too, and the announcement takes the window's path.
IQuorEditController* TKRCtrlFactory::CreateController(IQuorEC_Container* container, uint32_t kind,
                                                      TQuorEditCtrlBaseInit* init)
{
    // Both bounds are included. The test comes before the virtual call, so a kind outside the
    // range constructs nothing, whatever a derived factory would offer.
    if (kind < kCtrlKindFirst || kind > kCtrlKindLast)
        return nullptr;
    // Owned here until it is announced: a throwing initialisation leaves nothing behind.
    std::unique_ptr<TQuorEditControllerBase> controller(ConstructController(container, kind, init));
    if (!controller)
        return nullptr;
    // Runs after construction is complete, so virtual calls made during initialisation reach the
    // overrides of the concrete class, which they would not do from a base constructor. It also
    // precedes the announcement, so that the container or window gets to see only an initialised
    // controller.
    controller->Initialize();
    // From here the smart pointer no longer deletes the object; its life ends in
    // ReleaseController.
    TQuorEditControllerBase* made = controller.release();
    if (container)
        container->ActivateControllers(made);
    else
        sendToApp(kMsgControllerCreated, made);
    return made;
}

// Answers false, and touches nothing, for a null face or one that has no controller behind it.
// After true the controller is gone and every pointer to it is invalid, including the face that
// was passed in.
bool TKRCtrlFactory::ReleaseController(IQuorEC_Container* container, IQuorEditController* face)
{
    // The caller holds the interface, while the container, the message and the delete need the
    // controller base class. GetSelf supplies that pointer.
    TQuorEditControllerBase* controller = face ? face->GetSelf() : nullptr;
    if (!controller)
        return false;
    if (container) {
        // The container has to let go while the object still exists: it is first deactivated, the
        // counterpart of ActivateControllers at creation, and then struck from the container's
        // registration. After the delete below the container would hold a dangling pointer.
        container->DeactivateControllers(controller);
        container->UnregisterController(controller);
    } else {
        // Sends 0x400 + 203 = 1227 while the controller is still alive. The object is deleted
        // shortly after, so a receiver must drop the pointer and not keep it for later.
        sendToApp(kMsgControllerReleased, controller);
    }
    // Switched off while the object is still whole; this cannot move behind the delete.
    controller->SetEditMode(cmOff);
    // Deletes through the base pointer, which relies on the base's virtual destructor to run the
    // destructor of the concrete class.
    delete controller;
    return true;
}

// The owner argument is not used, so no QObject parent will delete the container. The caller keeps
// it and gives it back to DeleteContainer.
IQuorEC_Container* TKRCtrlFactory::CreateContainer(QObject*)
{
    return new TQuorECContainerBase();
}

// The cast finds the concrete class that CreateContainer made. Null, or a container of an
// unrelated class, casts to null, and deleting null does nothing.
void TKRCtrlFactory::DeleteContainer(IQuorEC_Container* container)
{
    delete dynamic_cast<TQuorECContainerBase*>(container);
}

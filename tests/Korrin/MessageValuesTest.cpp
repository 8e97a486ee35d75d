// The application-bus message values the source pickers and their callers agree on, each copy
// that a sender sends with or a receiver switches on, against the values by hand (WM_USER is
// 1024): the source-window requests, the link-gone notice and its kinds, the project, selection,
// action-state, project-change, key-function and key-edit messages.
#include "TKR5App.h"
#include "TKRMainForm.h"

#include "TCtrlKRProjectTree.h"
#include "TEditControllerClipboardKRData.h"
#include "TEditControllerControlLinkCondition.h"
#include "TEditControllerFaderChs.h"
#include "TEditControllerGlobalPot.h"
#include "TEditControllerKeys.h"
#include "TEditControllerLogicFctSrc.h"
#include "TEditControllerLogicMonitorSet.h"
#include "TEditControllerMessages.h"
#include "TEditControllerObjGroups.h"
#include "TEditControllerScriptLUATrigger.h"
#include "TEditControllerSelSourceItems.h"
#include "TEditControllerTFTViewElems.h"
#include "TKRSourceCells.h"
#include "TLinkCtrlNotify.h"
#include "TQuorEditCtrlIOUnitSignals.h"

#include "TQuorEditControllerBase.h"

#include "KRProject.h"

#include "IQuorApp.h"

#include <gtest/gtest.h>

namespace {

// Checks window-message numbers that several classes each declare as a constant of their own, by
// comparing each listed copy with a number written out in the table. Sender and receiver use
// separate constants, so a copy that drifts still compiles and the message just no longer matches
// the receiver's case. The test reads constants alone and needs no application, window or project
// object. One loop walks the table and reports each wrong row under its name. A copy is covered
// once it has a row here, so a new sender or receiver needs one too.
TEST(MessageValues, EveryCopyHasTheAgreedValue)
{
    // Rows are grouped by message, and copies of one message share one expected number. In the
    // logic-source group the aim request is 1024 + 103 = 1127 and the show request 1024 + 104 =
    // 1128, so a copy that is off by one would turn an aim into a show.
    const struct
    {
        // Names the class and the message in a failure report; the numbers alone would not tell
        // which of several copies is wrong.
        const char* name;
        // Holds plain integer constants and enumerators alike in one signed type. Brace
        // initialization rejects a narrowing conversion, so a constant whose value does not fit
        // fails to compile instead of being cut.
        intptr_t value;
        // Written as a literal and not taken from another class's constant. If all copies of a
        // message were changed together they would still agree with each other, but the row would
        // fail, for example 1077 against 1076 for the change notice.
        intptr_t expected;
    } cases[] = {
        // The logic-source window: aim (WM_USER+103) and show (WM_USER+104).
        {"application: logic source aimed", TKR5App::kMsgSelectLogicSource, 1127},
        {"application: logic source shown", TKR5App::kMsgSelectLogicSource2, 1128},
        {"source cells: logic aimed", TKRSourceCells::kMsgAimLogicSource, 1127},
        {"source cells: logic shown", TKRSourceCells::kMsgOpenLogicSource, 1128},
        {"Lua triggers: logic aimed", TEditControllerScriptLUATrigger::kMsgLogicTarget, 1127},
        {"Lua triggers: logic shown", TEditControllerScriptLUATrigger::kMsgChooseLogic, 1128},
        {"logic function sources: logic shown", TEditControllerLogicFctSrc::kMsgSelectLogicSource, 1128},
        {"IO unit signals: logic shown", TQuorEditCtrlIOUnitSignals::kMsgShowLogicSource, 1128},
        {"control link conditions: logic shown", TEditControllerControlLinkCondition::kMsgSelectLogicSource,
         1128},
        {"logic monitor: logic shown", TEditControllerLogicMonitorSet::kMsgSelectLogicSource, 1128},
        // The audio-source window: WM_USER+113 and +114.
        {"application: audio source aimed", TKR5App::kMsgSelectAudioSource, 1137},
        {"application: audio source shown", TKR5App::kMsgSelectAudioSource2, 1138},
        {"source cells: audio aimed", TKRSourceCells::kMsgAimAudioSource, 1137},
        {"source cells: audio shown", TKRSourceCells::kMsgOpenAudioSource, 1138},
        {"IO unit signals: audio aimed", TQuorEditCtrlIOUnitSignals::kMsgAimAudioSource, 1137},
        {"IO unit signals: audio shown", TQuorEditCtrlIOUnitSignals::kMsgShowAudioSource, 1138},
        {"fader channels: audio aimed", TEditControllerFaderChs::kMsgAimAudioSource, 1137},
        {"fader channels: audio shown", TEditControllerFaderChs::kMsgShowAudioSource, 1138},
        {"selector sources: audio shown", TEditControllerSelSourceItems::kMsgShowAudioSource, 1138},
        // The pot-source window: WM_USER+115 and +116.
        {"application: pot source aimed", TKR5App::kMsgSelectPotSource, 1139},
        {"application: pot source shown", TKR5App::kMsgSelectPotSource2, 1140},
        {"source cells: pot shown", TKRSourceCells::kMsgOpenPotSource, 1140},
        {"global pots: pot shown", TEditControllerGlobalPot::kMsgShowPotSource, 1140},
        // A link control or controller goes away: WM_USER+117, lParam 1 audio, 2 logic, 3 pot.
        {"application: link gone", TKR5App::kMsgLinkControlGone, 1141},
        {"link notice: link gone", TLinkCtrlNotify::kMsgLinkControlGone, 1141},
        {"link notice: audio", TLinkCtrlNotify::kLinkAudio, 1},
        {"link notice: logic", TLinkCtrlNotify::kLinkLogic, 2},
        {"link notice: pot", TLinkCtrlNotify::kLinkPot, 3},
        {"source cells: link gone", TKRSourceCells::kMsgControllerGone, 1141},
        {"Lua triggers: link gone", TEditControllerScriptLUATrigger::kMsgControllerGone, 1141},
        {"logic function sources: link gone", TEditControllerLogicFctSrc::kMsgControllerGone, 1141},
        // The project's change notice, 1076.
        {"project: change notice", Krd_ns::TKRProject::WM_QUOR_PROJECTMESSAGE, 1076},
        {"data objects: change notice", Quorapp::WM_QUOR_PROJECTDATACHANGED, 1076},
        {"application: change notice", TKR5App::kMsgProjectDataChanged, 1076},
        {"project tree: change notice", TCtrlKRProjectTree::kMsgProjectNotification, 1076},
        {"clipboard: change notice", TEditControllerClipboardKRData::kMsgProjectNotification, 1076},
        {"object groups: change notice", TEditControllerObjGroups::kMsgProjectNotification, 1076},
        // A controller's selection, 1078, and its action states, 1236.
        {"controllers: object selected", QUOR_WM_EC_FOCUSED_OBJECT, 1078},
        {"application: object selected", TKR5App::kMsgFocusedObject, 1078},
        {"controllers: action state", QUOR_WM_EC_ACTION_STATE, 1236},
        // The application's project change control, 1327, key-function notices, 1328, key edits, 1329.
        {"application: project change control", TKR5App::kMsgProjectChangeCtrl, 1327},
        {"controllers: project change control", TEditControllerMessages::kMsgProjectChangeCtrl, 1327},
        {"main form: project change control", TKRMainForm::kMsgProjectChangeCtrl, 1327},
        {"application: key-function configuration", TKR5App::kMsgKeyFunctionConfig, 1328},
        {"keys: key edit", QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, 1329},
        {"TFT view elements: key edit", TEditControllerTFTViewElems::kMsgKeyEditEvent, 1329},
        {"application: key edit", TKR5App::kMsgKeyEditEvent, 1329},
    };
    // The rows do not depend on each other, so their order has no effect on the result and a new
    // row can go into its message's group.
    for (const auto& c : cases) {
        // The trace lasts until the end of this pass, so a failure carries the name of its own row
        // and not those of earlier ones.
        SCOPED_TRACE(c.name);
        // EXPECT_EQ does not end the test on a mismatch, so one run lists all the copies that
        // differ. An ASSERT_EQ would stop at the first.
        EXPECT_EQ(c.value, c.expected);
    }
}

} // namespace

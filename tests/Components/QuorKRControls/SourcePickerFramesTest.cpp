// The key-function and pot pickers over a seed project: the key-function frame following the
// keys list of a key panel, its choice of list and its hidden choice on a fader strip, the
// function given to the keys by "Select"; the pot frame aimed at a condition's pot by a link
// field, forgetting it only for that field's notice, its tree run and stopped by enabling, and its
// messages; and a picture of the key-function frame.
#include "KeyPanelsFixture.h"

#include "TQuorFunctionFrm.h"
#include "TQuorPotFrm.h"

#include "TCtrlKeyFunctionTree.h"
#include "TCtrlPotSourceTree.h"
#include "TEditControllerKeys.h"
#include "TLinkCtrlNotify.h"
#include "TQuorPotLink.h"

#include "IECActionButtonBinder.h"
#include "TECActionButtonBinder.h"
#include "TVTFilterableStringTree.h"

#include "Audio.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KeyFunctionsConfig.h"
#include "NetDevice.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "PotID.h"
#include "TFTScheme.h"
#include "TFTView.h"
#include "VirtualMixer.h"

#include "MsgTarget.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

using namespace krlogictest;
using namespace Krd_ns;
using Keyfunctions_ns::TKeyFunctionsConfig;

namespace {

// The function ID that a key reports once the "Talkback" row has been assigned to it.
constexpr quint16 kTalkback = 0x8002;

// Sets up the picker frames on top of the key panel fixture. The button binder and the controller
// factory are put in place before a test builds a frame, and are taken away only after the frames
// are gone. A test creates the frame it needs, under the shared host widget, and then drives it
// through edited keys, link fields or dispatched messages.
class SourcePickerFrames : public KeyPanelsFixture
{
protected:
    void SetUp() override
    {
        KeyPanelsFixture::SetUp();
        TECActionButtonBinder::Install();
        app.controllerFactory = &factory;
    }
    void TearDown() override
    {
        // The frames go first, while the factory, the binder and the base fixture's project
        // objects still exist; the base fixture is torn down last.
        functions.reset();
        pots.reset();
        app.controllerFactory = nullptr;
        SetActionButtonBinder(nullptr);
        KeyPanelsFixture::TearDown();
    }

    TQuorFunctionFrm* FunctionFrame()
    {
        // The new frame is built before the assignment destroys an old one, so a test that needs
        // several in turn resets the pointer in between to keep two from living side by side.
        functions = std::make_unique<TQuorFunctionFrm>(&host);
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels and a fixed frame size keep the layout independent of the screen's
        // resolution.
        font.setPixelSize(12);
        functions->setFont(font);
        functions->resize(300, 340);
        return functions.get();
    }
    // Selects the first row whose first column equals the text, and returns false when there is no
    // such row or the tree refuses the selection.
    static bool Selects(TCtrlKeyFunctionTree* tree, const QString& text)
    {
        for (uint32_t i = 0; i < tree->GetFlatCount(); ++i)
            if (tree->GetCellText(tree->GetObject(nullptr, i), 0) == text) {
                // Earlier picks are dropped so that the found row is the only one a following
                // "Select" acts on.
                tree->ClearSelection(true);
                return tree->SelectByIndex(i);
            }
        return false;
    }
    // Appends a new output function to the audio object and returns its first condition. A failed
    // cast on the way ends in null, which the caller has to check.
    static TOFCondition* MakeCondition(TAudio* audio)
    {
        auto* fct =
            dynamic_cast<TOutputFct*>(audio->GetVector(TAudio::OutputFcts)->InsertNew(Bo_ns::BO_END_POS));
        auto* conditions = fct ? dynamic_cast<TKRObjectVec*>(fct->GetConditions()) : nullptr;
        if (!conditions)
            return nullptr;
        // A new function may come without conditions; one is added only then, so that index 0
        // exists.
        if (conditions->Size() == 0)
            conditions->InsertNew(Bo_ns::BO_END_POS);
        return dynamic_cast<TOFCondition*>(conditions->GetByIndex(0));
    }
    // Returns null when the named property holds no pot, since the cast then fails.
    static TPotID* PotOf(IKRObject* object, const char* property)
    {
        return dynamic_cast<TPotID*>(
            object->AsPropertyManager()->GetPropObject(QString::fromLatin1(property)));
    }

    // Declared before the frames so that it is destroyed after them. The frames are its children:
    // were the host to go first, it would delete them and the unique pointers would then delete
    // them again.
    QWidget host;
    std::unique_ptr<TQuorFunctionFrm> functions;
    std::unique_ptr<TQuorPotFrm> pots;
};

TEST_F(SourcePickerFrames, FunctionFrameFollowsTheKeysBeingEdited)
{
    // The frame exists before any key is edited, so what the tree holds afterwards shows that it
    // followed the edit.
    TQuorFunctionFrm* frame = FunctionFrame();
    TCtrlKeyFunctionTree* tree = frame->GetController();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetEditMode(), cmOff) << "no key is edited yet";
    EXPECT_EQ(frame->rgExternalCarrierMode->title(), QStringLiteral(" Filter tree as... "));
    EXPECT_FALSE(frame->ReloadFunctions->isHidden());
    EditKeys(central, {1, 2});
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    EXPECT_EQ(tree->GetContextController(), keysView.keys.get());
    ASSERT_NE(tree->GetKey(), nullptr);
    EXPECT_EQ(tree->GetKeyCarrier(), static_cast<IKeyCarrier*>(central));
    EXPECT_FALSE(frame->pnExternalCarrierMode->isHidden());
    EXPECT_TRUE(frame->rbCentralList->isChecked());
    const QStringList rows = Shown(frame->VST);
    EXPECT_TRUE(rows.contains(QStringLiteral("Talkback"))) << rows.join(u'|').toStdString();
    // Brings the state of the actions up to date at once, before the button is read.
    tree->UpdateActions();
    EXPECT_TRUE(frame->Select->isEnabled());
}

TEST_F(SourcePickerFrames, FunctionFrameHidesTheChoiceOnAFaderStripAndOffersItElsewhere)
{
    TQuorFunctionFrm* frame = FunctionFrame();
    TCtrlKeyFunctionTree* tree = frame->GetController();
    // A fader view's key, as the view's key editor puts it in context.
    auto* faderKey = dynamic_cast<IKey*>(strip->GetKeys()->InsertNewKRObject(Bo_ns::BO_END_POS));
    ASSERT_NE(faderKey, nullptr);
    // The context is set directly on the tree here, without EditKeys, so the frame has to adapt to
    // the carrier kind alone.
    tree->SetEditMode(cmEdit);
    tree->SetContext(faderKey->AsKRO()->AsBO(), true, nullptr);
    EXPECT_EQ(tree->GetCarrierKind(), 2);
    EXPECT_TRUE(frame->pnExternalCarrierMode->isHidden());
    EXPECT_TRUE(frame->rbChannelList->isChecked());
    EXPECT_EQ(Shown(frame->VST).first(), QStringLiteral("No function"));
    EXPECT_TRUE(Shown(frame->VST).contains(QStringLiteral("Fader start")));

    // Back to a panel key on the same frame: the hidden choice has to return and the central list
    // has to be ticked again.
    EditKeys(central, {1});
    EXPECT_FALSE(frame->pnExternalCarrierMode->isHidden());
    EXPECT_TRUE(frame->rbCentralList->isChecked());
    EXPECT_FALSE(Shown(frame->VST).contains(QStringLiteral("Fader start")));
    // The user's pick of the channel list: the tree re-reads its context with that kind.
    frame->rbChannelList->click();
    // The central key is still the one being edited, so kind 2 comes from the user's pick and not
    // from the carrier.
    EXPECT_EQ(tree->GetKFKind(), 2);
    EXPECT_TRUE(frame->rbChannelList->isChecked());
    EXPECT_TRUE(Shown(frame->VST).contains(QStringLiteral("Fader start")));
    frame->rbCentralList->click();
    EXPECT_EQ(tree->GetKFKind(), 1);
    EXPECT_FALSE(Shown(frame->VST).contains(QStringLiteral("Fader start")));
}

TEST_F(SourcePickerFrames, FunctionFrameSelectAssignsTheFunction)
{
    TQuorFunctionFrm* frame = FunctionFrame();
    TCtrlKeyFunctionTree* tree = frame->GetController();
    // Two keys are edited together, so the loop below shows that one click reaches each row and
    // not just the first.
    EditKeys(central, {1, 2});
    ASSERT_TRUE(Selects(tree, QStringLiteral("Talkback")));
    tree->UpdateActions();
    // A click on a disabled button does nothing, so without this check a failure would only
    // surface later as a wrong function ID.
    ASSERT_TRUE(frame->Select->isEnabled());
    frame->Select->click();
    for (int row = 0; row < keysView.RowCount(); ++row)
        EXPECT_EQ(keysView.KeyAt(row)->GetFunctionID(), kTalkback) << row;
    frame->CancelClick();
    EXPECT_TRUE(host.isHidden());
}

TEST_F(SourcePickerFrames, FunctionFrameShowsItsFormForAKeyOfAGuidedDevice)
{
    const struct Case
    {
        const char* name;
        quint8 wizType;
        bool shownBefore;
        bool shownAfter;
    } cases[] = {
        // A panel key has no list of its own: it may take any function, so the form comes up.
        {"guided device", 1, false, true},
        {"other device, form hidden", 0, false, false},
        {"other device, form shown", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetWizType(c.wizType);
        TQuorFunctionFrm* frame = FunctionFrame();
        // Visibility is set before the keys are edited, because it is the edit that may bring the
        // form up. For a device of type 0 the form stays as it was, hidden or shown.
        host.setVisible(c.shownBefore);
        EditKeys(central, {1});
        ASSERT_NE(frame->GetController()->GetKey(), nullptr);
        EXPECT_EQ(host.isVisible(), c.shownAfter);
        host.hide();
        // The frame's tree refers to the keys controller as its context, so the frame is dropped
        // before the controller. The next case then starts with neither.
        functions.reset();
        keysView.keys.reset();
    }
}

// On a guided device the form comes up only for a key that may take more than one function:
// the central module's view key, whose list offers one function, keeps the form down; its user
// key, whose list offers three, brings it up.
TEST_F(SourcePickerFrames, FunctionFrameShowsItsFormOnlyWhereTheKeysListLeavesAChoice)
{
    device->SetWizType(1);
    Krd_ns::TIOUnit* unit = AddSeedUnit(device, 41, "PT_WIZ_CENTRAL", QStringLiteral("Central"));
    ASSERT_NE(unit, nullptr);
    // Ties the unit to the seed mixer; the ID is narrowed to the eight bits that the setter is
    // given here.
    unit->SetMixerKey(quint8(mixer->GetID()));
    const struct Case
    {
        quint16 key;
        bool shown;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TQuorFunctionFrm* frame = FunctionFrame();
        host.setVisible(!c.shown); // the form goes down or comes up from the other state
        EditKeys(unit, {c.key});
        ASSERT_NE(frame->GetController()->GetKey(), nullptr);
        EXPECT_EQ(host.isVisible(), c.shown);
        host.hide();
        functions.reset();
        keysView.keys.reset();
    }
}

TEST_F(SourcePickerFrames, PotFrameForgetsItsTargetOnlyForItsOwnField)
{
    pots = std::make_unique<TQuorPotFrm>(&host);
    TCtrlPotSourceTree* tree = pots->GetController();
    // The pot tree is in edit mode from the start, whereas the key-function tree stays off until a
    // key is edited.
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    TOFCondition* condition = MakeCondition(dynamic_cast<TAudio*>(device->GetAudio()));
    ASSERT_NE(condition, nullptr);
    TPotID* pot = PotOf(condition, "Pot1");
    ASSERT_NE(pot, nullptr);
    // Two fields: the first becomes the sender of the target, the second only serves to send a
    // notice that must be ignored.
    TQuorPotLink link;
    TQuorPotLink other;
    pots->AssignTarget(nullptr, &link, pot);
    // Only the pot is handed over; the condition that owns it is found from there.
    EXPECT_EQ(tree->GetOwner(), static_cast<IKRObject*>(condition));
    EXPECT_EQ(tree->GetTarget(), pot);
    EXPECT_EQ(tree->GetSender(), &link);
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Potentiometers/Encoders"));

    // The second member names the field that sends the notice. A notice from another field, one
    // without a field and a null pointer all return false and leave target and sender in place.
    const TLinkCtrlNotify foreign{nullptr, &other};
    const TLinkCtrlNotify empty{};
    EXPECT_FALSE(pots->ReleaseTarget(&foreign));
    EXPECT_FALSE(pots->ReleaseTarget(&empty));
    EXPECT_FALSE(pots->ReleaseTarget(nullptr));
    EXPECT_EQ(tree->GetTarget(), pot);
    EXPECT_EQ(tree->GetSender(), &link);
    const TLinkCtrlNotify own{nullptr, &link};
    EXPECT_TRUE(pots->ReleaseTarget(&own));
    EXPECT_EQ(tree->GetTarget(), nullptr);
    EXPECT_EQ(tree->GetSender(), nullptr);
    EXPECT_EQ(tree->GetOwner(), nullptr);
}

TEST_F(SourcePickerFrames, PotFrameEnablingRunsTheTreeButLeavesASleepingOne)
{
    // The cases run in this order on one tree. It starts in cmEdit, goes to cmOff when disabled
    // and returns to cmEdit when enabled; the last two put it to sleep first, and enabling or
    // disabling must then leave cmSleep alone.
    const struct Case
    {
        const char* name;
        bool asleep;
        bool enable;
        int mode;
    } cases[] = {
        {"disabled", false, false, cmOff},
        {"enabled again", false, true, cmEdit},
        {"disabled while asleep", true, false, cmSleep},
        {"enabled while asleep", true, true, cmSleep},
    };
    pots = std::make_unique<TQuorPotFrm>(&host);
    TCtrlPotSourceTree* tree = pots->GetController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asleep)
            tree->Hibernate();
        pots->SetEnabled(c.enable);
        EXPECT_EQ(tree->GetEditMode(), c.mode);
        // The widget's own enabled flag follows the call even while the tree sleeps and keeps its
        // mode.
        EXPECT_EQ(pots->isEnabled(), c.enable);
        if (c.asleep)
            tree->WakeUp(nullptr);
    }
}

TEST_F(SourcePickerFrames, PotFrameWakesOnItsMessagesWhileShown)
{
    pots = std::make_unique<TQuorPotFrm>(&host);
    TCtrlPotSourceTree* tree = pots->GetController();
    platform::MsgTarget* window = pots->GetHandle();
    // The frame's window is the sole receiver registered for each of these messages.
    for (uint32_t msg : {1076u, 1078u, 1327u})
        EXPECT_EQ(app.dispatching[msg], std::vector<platform::MsgTarget*>{window}) << msg;
    const struct Case
    {
        const char* name;
        bool shown;
        uint32_t msg;
        quintptr w;
        int mode;
    } cases[] = {
        {"hidden, project changed", false, 1076, 0, cmOff},
        {"project changed", true, 1076, 0, cmEdit},
        {"project changed, other code", true, 1076, 5, cmOff},
        {"object selected", true, 1078, 0, cmEdit},
        {"hidden, object selected", false, 1078, 0, cmOff},
        {"project change control", true, 1327, 2, cmEdit},
        {"project stops", true, 1327, 1, cmOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setVisible(c.shown);
        // Disabling forces cmOff, so a cmEdit after the dispatch can only come from the message.
        pots->SetEnabled(false);
        ASSERT_EQ(tree->GetEditMode(), cmOff);
        app.Dispatch(c.msg, c.w, 0);
        EXPECT_EQ(tree->GetEditMode(), c.mode);
    }
    host.hide();
    // Destroying the frame must also remove its window from the receivers, or a later dispatch
    // would reach a dead target.
    pots.reset();
    for (uint32_t msg : {1076u, 1078u, 1327u})
        EXPECT_TRUE(app.dispatching[msg].empty()) << msg;
}

TEST_F(SourcePickerFrames, ScreenshotOfTheKeyFunctionFrame)
{
    central->GetOrAddKey(1, 0)->SetFunction(kTalkback);
    TQuorFunctionFrm* frame = FunctionFrame();
    host.resize(frame->size());
    // Taken before any key is edited and at the same size, so a difference in the later picture
    // comes from the rows.
    const QImage empty = host.grab().toImage();
    EditKeys(central, {1});
    host.show();
    // Lets pending show and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = host.grab().toImage();
    EXPECT_NE(image, empty) << "the frame drew its rows";
    EXPECT_EQ(Shown(frame->VST).isEmpty(), false);
    // The picture goes to the working folder for a person to look at; it is not compared with a
    // stored one.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("KeyFunctionFrame.png"));
    ASSERT_TRUE(image.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace

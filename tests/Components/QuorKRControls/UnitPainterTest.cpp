// The unit painter control: its initial state, mode names and words, the commands client, the
// units edit view interface against a recording controller, the progress message and the lock
// held across a unit's deletion.
#include "TQuorUnitPainter.h"
#include "TQuorUnitsEditViewCBInterf.h"

#include "TBAutoLock.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QScreen>

#include <future>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// Records every call of the view interface's controller side in order.
class RecordingController final : public TQuorUnitsEditViewCBInterf
{
public:
    explicit RecordingController(QString name) : m_name(std::move(name)) {}
    void OnEditCB(TQuorUnitDragCtrlObj*, bool*) override { Note(u"OnEditCB"); }
    // Declines whatever is asked, so a painter under test gets no edit accepted through this
    // controller. The call itself is still logged.
    TUnitEditResult QueryEditAccept(intptr_t, intptr_t, intptr_t, intptr_t) override
    {
        Note(u"QueryEditAccept");
        return uer_NotAccepted;
    }
    void OnViewNotify(intptr_t, intptr_t, intptr_t) override { Note(u"OnViewNotify"); }
    void OnViewSelectionChanged(TQuorUnitsEditViewInterf*) override { Note(u"OnViewSelectionChanged"); }
    // The queries from here on that have no Note() call answer with empty or neutral results and
    // leave no trace in the log, so a test that compares the whole log sees just the noted calls.
    void ListCompatibleUnitIdents(quint32, std::vector<TUnitItemIdent>&, bool) override {}
    int ListCompatibleUnitObjects(quint32, Bo_ns::TObjectsList&, bool) override { return 0; }
    void ListPortCompatibleUnitIdents(quint32, quint32, std::vector<TUnitItemIdent>&, bool) override {}
    int RegisterView(TQuorUnitsEditViewInterf* view) override
    {
        Note(u"RegisterView");
        // The view is kept as a plain pointer without ownership. It stays valid because the
        // painter takes itself out through UnregisterView() when it changes controller or is
        // destroyed.
        views.push_back(view);
        return registerAnswer;
    }
    void UnregisterView(TQuorUnitsEditViewInterf* view) override
    {
        Note(u"UnregisterView");
        std::erase(views, view);
    }
    int GetIOUnitCount() override { return 0; }
    IIOUnit* GetIOUnitAt(int) override { return nullptr; }
    IIOUnit* FindIOUnit(quint16) override { return nullptr; }
    void GetConnectedIdent(bool, TUnitItemIdent&) override {}
    int GetSelectedType() override { return 0; }
    bool IsPortConnected(quint16) override { return false; }
    bool IsSelectedPortConnected() override { return false; }
    IIOUnit* GetSelectedUnit() override { return nullptr; }
    TBUnitItemIdent* GetSelectedIdent() override { return nullptr; }
    TUnitEditResult ConnectUnit(const TUnitItemIdent&) override { return uer_NoImpl; }
    TUnitEditResult ReConnectUnit(const TUnitItemIdent&) override { return uer_NoImpl; }
    TUnitEditResult DisconnectUnit() override { return uer_NoImpl; }
    TUnitEditResult GetLastEditResult() override { return uer_UnknownResult; }

    // Writes one entry as controller name, space, call, for example "first RegisterView". The name
    // is what tells two controllers apart when they write to the same log.
    void Note(const char16_t* call) { calls->append(m_name + u' ' + QString::fromUtf16(call)); }

    // Held by shared pointer so that one controller can take over another's list; the order of
    // calls across both can then be checked in a single list.
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    std::vector<TQuorUnitsEditViewInterf*> views;
    // What RegisterView() returns. SetEditController() hands it on to its caller, so a value other
    // than 0, the answer for no controller, shows that the result really came from here.
    int registerAnswer = 7;

private:
    QString m_name;
};

// A commands client that logs just being attached and detached. The node functions do nothing, and
// LinkNode() answers a fixed index that differs from the -1 of a command without a node.
class RecordingClient : public IQuorUnitPainterCmdsClient
{
public:
    void AttachPainter(TQuorUnitPainter*) override { calls << QStringLiteral("attach"); }
    void DetachPainter(TQuorUnitPainter*) override { calls << QStringLiteral("detach"); }
    void BeginLinkNodes(TQuorUnitPainter*) override {}
    void ClearLinkedNodes(TQuorUnitPainter*) override {}
    void EndLinkNodes(TQuorUnitPainter*) override {}
    qint32 LinkNode(TPaintCmd*) override { return 3; }
    void UnlinkNode(qint32, TPaintCmd*) override {}
    QStringList calls;
};

TEST(UnitPainterModes, NamesOfOneModeAndOfAModeWord)
{
    // The name is for exactly one known mode: 0x3 has two bits, so it becomes the unknown text
    // with eight hex digits. The word lists the known bits from the lowest up and leaves out the
    // rest: 0x10001 gives just "upeMoveCmds", and 0x2000 alone gives an empty text.
    const struct
    {
        quint32 value;
        const char* name;
        const char* word;
    } rows[] = {
        {0, "Off", "upeOff"},
        {0x1, "MoveCmds", "upeMoveCmds"},
        {0x3, "UP_EDITMODE_UNKNOWN(0x00000003)", "upeMoveCmds, upePan"},
        {0x30, "UP_EDITMODE_UNKNOWN(0x00000030)", "upeAutoFit, upeAutoCenter"},
        {0x200, "Mounting", "upeMounting"},
        {0x1000, "ShowCmdInfo", "upeShowCmdInfo"},
        {0x2000, "UP_EDITMODE_UNKNOWN(0x00002000)", ""},
        {0x10001, "UP_EDITMODE_UNKNOWN(0x00010001)", "upeMoveCmds"},
    };
    for (const auto& row : rows) {
        // On a failure this prints the value in decimal, so the row 0x30 is reported as 48.
        SCOPED_TRACE(row.value);
        EXPECT_EQ(TQuorUnitPainter::EditModeName(row.value), QString::fromLatin1(row.name));
        EXPECT_EQ(TQuorUnitPainter::ModeWordText(row.value), QString::fromLatin1(row.word));
    }
}

TEST(UnitPainter, StartsWithItsInitialValuesAndIsItsOwnCommandsClient)
{
    TQuorUnitPainter painter;
    EXPECT_TRUE(painter.IsInitialised());
    // 0x30 is 0x10 and 0x20 together, the bits that ModeWordText() calls upeAutoFit and
    // upeAutoCenter. Both are enabled and active from the start.
    EXPECT_EQ(painter.GetEnabledPainterModes(), 0x30u);
    EXPECT_EQ(painter.GetActivePainterModes(), 0x30u);
    EXPECT_EQ(painter.GetSelectableTypes(), 127u);
    EXPECT_EQ(painter.GetZoom(), 1.0f);
    EXPECT_EQ(painter.GetConCircleWidth(), 200);
    EXPECT_EQ(painter.GetConSensOffset(), 0);
    EXPECT_EQ(painter.GetEditMode(), 0u);
    EXPECT_EQ(painter.GetViewSource(), 1);
    EXPECT_TRUE(painter.GetCacheWMFBitmaps());
    EXPECT_TRUE(painter.GetScrollbarsEnabled());
    EXPECT_FALSE(painter.GetTransparentMode());
    EXPECT_EQ(painter.GetBackgroundColor(), 0u);
    EXPECT_FALSE(painter.GetDragDestCmdChanged());
    // Needs a running QGuiApplication with a screen. The DPI is cut to a whole number before the
    // division: 96.5 becomes 96, and 96 / 254 gives a scale of about 0.378.
    const float dpi = float(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    EXPECT_FLOAT_EQ(painter.GetScreenScale(), float(int(dpi)) / 254.0f);
    // The painter implements the client interface itself. The control and its main storage each
    // hold a client pointer, and the two must agree.
    EXPECT_EQ(painter.GetCommandsClient(), static_cast<IQuorUnitPainterCmdsClient*>(&painter));
    EXPECT_EQ(painter.MainStorage().Client, static_cast<IQuorUnitPainterCmdsClient*>(&painter));
    // With nothing selected or dragged over, the painter answers with NullCmd(), so callers have
    // to compare with that to detect the empty case.
    EXPECT_EQ(painter.SelectedCmd(), TPaintCmd::NullCmd());
    EXPECT_EQ(painter.DragDestCmd(), TPaintCmd::NullCmd());
    EXPECT_EQ(painter.ActiveContext().Storage, &painter.MainStorage());
    EXPECT_EQ(painter.GetSelectedIdent(), TUnitItemIdent());
    EXPECT_EQ(painter.GetSelectedType(), 32);
    EXPECT_EQ(painter.GetDestDraggedType(), 32);
    // Without an object name the control answers with this fixed name; once one is set, the object
    // name takes its place.
    EXPECT_EQ(painter.GetControlName(), QStringLiteral("QUORUNITPAINTER"));
    painter.setObjectName(QStringLiteral("upHardware"));
    EXPECT_EQ(painter.GetControlName(), QStringLiteral("upHardware"));
}

TEST(UnitPainter, CreationAndDestructionAreTraced)
{
    // The log has to exist before the painter, and the inner block has to end before the lines are
    // read; otherwise the creation or the destruction trace would be missing from them.
    CapturedLog log;
    {
        TQuorUnitPainter painter;
    }
    const QString all = log.lines().join(u'\n');
    // The destruction text below contains this one too, so it is the ") Created" check that pins
    // down the creation trace.
    EXPECT_TRUE(all.contains(QStringLiteral("TQuorUnitPainter::TQuorUnitPainter (")));
    EXPECT_TRUE(all.contains(QStringLiteral(") Created")));
    EXPECT_TRUE(all.contains(QStringLiteral("TQuorUnitPainter - screen DPI(")));
    EXPECT_TRUE(all.contains(QStringLiteral("~TQuorUnitPainter::TQuorUnitPainter (")));
    EXPECT_TRUE(all.contains(QStringLiteral(") Destroyed")));
}

TEST(UnitPainter, ADesignedPainterInitialisesAfterConstructionWithItsDesignLook)
{
    // The second argument makes a designed painter, which puts off its initialisation: until
    // AfterConstruction() runs it has no commands client and its view source is 0.
    TQuorUnitPainter painter(nullptr, true);
    EXPECT_FALSE(painter.IsInitialised());
    EXPECT_EQ(painter.GetViewSource(), 0);
    EXPECT_EQ(painter.GetCommandsClient(), nullptr);
    painter.AfterConstruction();
    EXPECT_TRUE(painter.IsInitialised());
    EXPECT_EQ(painter.GetViewSource(), 1);
    // FitToView on, CenterViewOn off.
    EXPECT_EQ(painter.GetActivePainterModes(), 0x10u);
    EXPECT_EQ(painter.GetCommandsClient(), static_cast<IQuorUnitPainterCmdsClient*>(&painter));
}

TEST(UnitPainter, CommandsClientIsToldOnlyOfRealChanges)
{
    RecordingClient client;
    TQuorUnitPainter painter;
    painter.SetCommandsClient(&client);
    // Setting the same client again must not attach it twice, hence the single "attach" below.
    painter.SetCommandsClient(&client);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("attach")});
    EXPECT_EQ(painter.MainStorage().Client, static_cast<IQuorUnitPainterCmdsClient*>(&client));
    // Null detaches the client and clears the storage's pointer as well. The painter does not fall
    // back to being its own client.
    painter.SetCommandsClient(nullptr);
    EXPECT_EQ(client.calls, (QStringList{QStringLiteral("attach"), QStringLiteral("detach")}));
    EXPECT_EQ(painter.MainStorage().Client, nullptr);
}

TEST(UnitPainter, OwnClientMakesNoNodesAndUnlinkingDropsTheCommandFromTheSelection)
{
    TQuorUnitPainter painter;
    TPaintCmd* key = painter.MainStorage().AddCmd(1, TPaintCmd(TPaintCmd::tmKey), true);
    // -1 marks a command without a linked node, which is what the painter's own client answers.
    EXPECT_EQ(key->LinkedNodeIndex, -1);
    painter.SelectionSet().insert(key);
    painter.ActiveContext().KeptCmds.insert(key);
    // The selection and KeptCmds hold plain pointers to commands of the storage. Clearing has to
    // empty them too, or they would point to commands that are gone; key must not be used after
    // this line either.
    painter.ClearPainter();
    EXPECT_TRUE(painter.SelectionSet().empty());
    EXPECT_TRUE(painter.ActiveContext().KeptCmds.empty());
    EXPECT_TRUE(painter.MainStorage().Cmds.empty());
}

TEST(UnitPainter, EditControllerRegistersItsViewAndIsLeftBeforeTheNextOne)
{
    // Both controllers are declared outside the painter's block because the painter's destructor
    // still calls UnregisterView() on the current one.
    RecordingController first(QStringLiteral("first"));
    RecordingController second(QStringLiteral("second"));
    second.calls = first.calls; // one log for both
    {
        TQuorUnitPainter painter;
        EXPECT_EQ(painter.SetEditController(&first), 7);
        second.registerAnswer = 9;
        EXPECT_EQ(painter.SetEditController(&second), 9);
        // The old controller is left before the new one is registered, so the painter is never a
        // view of both at once.
        EXPECT_EQ(*first.calls,
                  (QStringList{QStringLiteral("first RegisterView"), QStringLiteral("first UnregisterView"),
                               QStringLiteral("second RegisterView")}));
        EXPECT_TRUE(first.views.empty());
        ASSERT_EQ(second.views.size(), 1u);
        EXPECT_EQ(second.views[0], static_cast<TQuorUnitsEditViewInterf*>(&painter));
        // The list is shared, so this empties it for both controllers, and whatever is found after
        // the block comes from the painter's destruction.
        first.calls->clear();
    }
    // Destroying the painter leaves its controller.
    EXPECT_EQ(*first.calls, QStringList{QStringLiteral("second UnregisterView")});
    EXPECT_TRUE(second.views.empty());
}

TEST(UnitPainter, NoControllerOrAShutDownOneClearsThePainter)
{
    RecordingController controller(QStringLiteral("c"));
    TQuorUnitPainter painter;
    painter.SetEditController(&controller);
    painter.MainStorage().AddCmd(1, TPaintCmd(TPaintCmd::tmPort), true);
    // The painter forgets the controller and drops its commands without being asked to unregister.
    painter.OnEditControllerShutdown(&controller);
    EXPECT_EQ(painter.GetEditController(), nullptr);
    EXPECT_TRUE(painter.MainStorage().Cmds.empty());
    // The shut-down controller is not called again.
    controller.calls->clear();
    // A command is put back because the shutdown has already emptied the storage; without it the
    // last check would hold even if setting no controller cleared nothing.
    painter.MainStorage().AddCmd(1, TPaintCmd(TPaintCmd::tmPort), true);
    EXPECT_EQ(painter.SetEditController(nullptr), 0);
    EXPECT_TRUE(controller.calls->isEmpty());
    EXPECT_TRUE(painter.MainStorage().Cmds.empty());
}

TEST(UnitPainterModes, ExclusiveModesSwitchEachOtherOffAndSetTheSelectableTypes)
{
    TQuorUnitPainter painter;
    // Enables 0x1, 0x8 and 0x200 beside the initial 0x30. 0x4 is left out, yet its row below still
    // becomes active: the enabled word does not block a mode.
    painter.SetEnabledPainterModes(0x30 | 0x209);
    const struct
    {
        quint32 mode;
        quint32 active;
        quint32 selectable;
    } rows[] = {
        {0x1, 0x31, 175},   {0x8, 0x38, 224},
        {0x200, 0x230, 33}, {0x4, 0x234, 33}, // not exclusive: the others stay, the types stay
        {0x1, 0x35, 175},
    };
    // The rows run in order on one painter, each starting from the state the row before left. The
    // last one starts at 0x234: 0x1 switches 0x200 off, 0x4 and 0x30 stay, which gives 0x35.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        painter.SetEditMode(row.mode);
        EXPECT_EQ(painter.GetEditMode(), row.mode);
        EXPECT_EQ(painter.GetActivePainterModes(), row.active);
        EXPECT_EQ(painter.GetSelectableTypes(), row.selectable);
    }
    // The result tells whether the active word changed. Switching 0x1 off then takes 0x35 to 0x34.
    EXPECT_FALSE(painter.SetActivePainterMode(0x1, true, false)); // already active
    EXPECT_TRUE(painter.SetActivePainterMode(0x1, false, false));
    EXPECT_EQ(painter.GetActivePainterModes(), 0x34u);
}

TEST(UnitPainterModes, ChangesAreTracedAndAModeThatIsNotEnabledIsWarnedAbout)
{
    CapturedLog log;
    TQuorUnitPainter painter;
    int activeChanges = 0;
    painter.OnActiveModesChanged = [&](TQuorUnitPainter*) { ++activeChanges; };
    // Two modes in one call, neither enabled: both are named in one warning, both become active
    // all the same, and the event fires once for the call. The exclusive mode stays Off, since
    // this function does not set it here.
    painter.SetActivePainterMode(0x3, true, false);
    const QString all = log.lines().join(u'\n');
    EXPECT_TRUE(
        all.contains(QStringLiteral("activated paintermode(upeMoveCmds, upePan) is not enabled, enabled "
                                    "modes(upeAutoFit, upeAutoCenter)")));
    EXPECT_TRUE(all.contains(
        QStringLiteral("changed active-modes(upeMoveCmds, upePan, upeAutoFit, upeAutoCenter), "
                       "current-enabled-modes(upeAutoFit, upeAutoCenter), current-exlsv-mode(Off)")));
    EXPECT_EQ(activeChanges, 1);
}

TEST(UnitPainterModes, EnabledWordFiresOnlyOnAChange)
{
    TQuorUnitPainter painter;
    int changes = 0;
    painter.OnEnabledModesChanged = [&](TQuorUnitPainter*) { ++changes; };
    // 0x30 is already the initial word, so no event is due. Adding 0x4 (0x34) and removing it
    // again (0x30) are the two changes counted below.
    painter.SetEnabledPainterModes(0x30);
    EXPECT_EQ(changes, 0);
    painter.SetEnabledPainterMode(0x4, true);
    EXPECT_EQ(painter.GetEnabledPainterModes(), 0x34u);
    EXPECT_TRUE(painter.GetRegisterAction());
    painter.SetEnabledPainterMode(0x4, false);
    EXPECT_EQ(painter.GetEnabledPainterModes(), 0x30u);
    EXPECT_EQ(changes, 2);
}

TEST(UnitPainter, ProgressMessageSwitchesTheProgressModeOnBeginAndEnd)
{
    TQuorUnitPainter painter;
    const struct
    {
        quint16 code;
        bool active;
    } rows[] = {{4, true}, {7, true}, {3, false}, {0, false}, {4, true}};
    // Repeated states are covered as well: 7 after 4 stays on and 0 after 3 stays off. The last
    // row leaves the mode on for the check without a record.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        // The record as the application packs it: 32-bit monitor, 16-bit code at offset 4, 32-bit value.
        unsigned char record[10] = {0x11, 0x22, 0x33, 0x44, 0, 0, 0x04, 0x03, 0x04, 0x03};
        // The code is written low byte first. The fields lie without padding, 4 + 2 + 4 = 10
        // bytes, so the value begins at offset 6; a reader using an ordinary aligned struct would
        // look for it in the wrong place.
        record[4] = quint8(row.code & 0xFF);
        record[5] = quint8(row.code >> 8);
        // The record is a local array passed by address, so the message has to be handled before
        // send() returns.
        painter.Window()->send(TQuorUnitPainter::kMsgProgress, quintptr(record), 0);
        EXPECT_EQ((painter.GetActivePainterModes() & 0x10000) != 0, row.active);
    }
    // No record: nothing read.
    painter.Window()->send(TQuorUnitPainter::kMsgProgress, 0, 0);
    // The mode was on after the last row, so finding it still on shows that a null record changes
    // nothing.
    EXPECT_TRUE(painter.GetActivePainterModes() & 0x10000);
}

TEST(UnitPainter, DeletingAUnitHoldsThePainterLockUntilItsEnd)
{
    TQuorUnitPainter painter;
    painter.BeginDeleteUnit();
    // Lets this thread wait until the other one is running and about to take the lock. Otherwise
    // the timeout below could merely mean that the thread had not started yet.
    std::promise<void> tried;
    // The async policy is required: a deferred task would not run on its own, and wait_for() would
    // answer deferred instead of timeout.
    auto other = std::async(std::launch::async, [&] {
        tried.set_value();
        Quorutil_ns::TBAutoLock guard(&painter.PainterLock(), false, "test");
    });
    tried.get_future().wait();
    // An EXPECT and not an ASSERT: returning here would skip EndDeleteUnit(), and the future's
    // destructor would then wait for a thread still blocked on the lock.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    painter.EndDeleteUnit();
    EXPECT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(UnitPainter, AnEndOfDeletionWithoutItsBeginReleasesNothing)
{
    CapturedLog log;
    TQuorUnitPainter painter;
    // The unmatched call is logged and leaves the lock alone, because releasing a lock that was
    // not taken would upset its state for later users.
    painter.EndDeleteUnit();
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("no BeginDeleteUnit to end")));
    // The lock still works normally on this thread and on others.
    auto other = std::async(std::launch::async,
                            [&] { Quorutil_ns::TBAutoLock guard(&painter.PainterLock(), true, "test"); });
    // The guard lives only inside the lambda, so a ready future shows that another thread could
    // both take the lock and give it back.
    EXPECT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

} // namespace

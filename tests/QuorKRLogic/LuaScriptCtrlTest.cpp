// The editor of a device's Lua script on a seed-database project: the texts it offers the view,
// unsaved text parked while the editor is off, Save with the check run, its one list entry, and
// Send to a test device on a scripted communication server.
#include "SeedLogicDeviceTest.h"

#include "ClientFixture.h"

#include "TEditControllerScriptLUA.h"
#include "TKRCtrlFactory.h"

#include "IQuorConnectionDialog.h"
#include "TQuorCommunicationClient.h"

#include "IKRProject.h"
#include "IScriptLUA.h"
#include "KRObjectVec.h"
#include "Windows1252.h"

#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

using namespace krlogictest;
using namespace Krd_ns;
using Quorcc_test::FakeState;
using Kestralib_ns::QuorCANBlock;

namespace {

// A transfer runs through these block ids in order: one start, then the data blocks, then one end.
// The scripted device answers the start and the end, but not the data blocks.
constexpr std::uint32_t kStart = 0x99000000, kData = 0x98000000, kEnd = 0x99000001;

// Statuses and offsets travel with the highest byte first, so 0x82010002 becomes the bytes 82 01
// 00 02 whatever the byte order of the host.
QByteArray Be32(std::uint32_t v)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(v, out.data());
    return out;
}

// The handle must be the one from the request, which is how both callers use it. The data must fit
// into b.Data and its size into one byte, as neither is checked here; bytes beyond Length stay
// zero.
QuorCANBlock Reply(std::uint32_t id, std::uint8_t handle, const QByteArray& data)
{
    QuorCANBlock b{};
    b.Id = id;
    b.Handle = handle;
    b.Length = std::uint8_t(data.size());
    std::memcpy(b.Data, data.constData(), std::size_t(data.size()));
    return b;
}

// A device that takes files, as in the client's file-transfer tests: answers the start with
// `startStatus`, collects the data blocks and answers the end as done.
struct ReceivingDevice
{
    std::uint32_t startStatus = 0;
    std::vector<QuorCANBlock> starts;
    QByteArray file;

    void Attach(FakeState& s)
    {
        // The handler keeps a bare pointer to this object and a reference to the state, so both
        // must live for as long as blocks can still be sent. Attaching another device replaces the
        // handler.
        s.device = [this, &s](const QuorCANBlock& b) {
            if (b.Id == kStart) {
                starts.push_back(b);
                // The reply is 11 bytes long: four of status, two fixed, four of zero and a
                // closing zero. Only the status varies between tests.
                s.blocks.push_back(Reply(kStart, b.Handle, Be32(startStatus) + QByteArray("\x07\x77", 2) + Be32(0) +
                                                               char(0)));
            } else if (b.Id == kData) {
                // A data block carries its file offset in bytes 0 to 3 and its payload from byte 5
                // on, hence the 5 taken off the length.
                const auto offset = qFromBigEndian<quint32>(b.Data);
                // The file must grow before the copy writes into it. A block at offset 8 with
                // Length 10 holds 5 bytes and gives a size of 13; the maximum keeps a block at a
                // lower offset from cutting off what has already arrived.
                file.resize(std::max<qsizetype>(file.size(), offset + b.Length - 5));
                std::memcpy(file.data() + offset, b.Data + 5, b.Length - 5);
            } else if (b.Id == kEnd) {
                // The explicit length 5 is needed: without it the byte array would end at the
                // first zero in the literal and the reply would be four bytes short.
                s.blocks.push_back(Reply(kEnd, b.Handle, Be32(0) + QByteArray("\x07\0\0\0\0", 5) + char(0)));
            }
        };
    }
};

// The connection dialog, scripted: records what it was offered and answers as told.
struct TDialogScript
{
    int result = kModalOk;
    std::vector<Kestralib_ns::TDeviceAddr> offered;
    std::vector<TQuorDeviceGeneration> generations;
    int shown = 0;
};

// The code that asks for a dialog owns it and may destroy it before the test looks at the results.
// Everything recorded therefore goes into the TDialogScript of the fixture, which this class only
// refers to.
class TScriptedDialog : public IQuorConnectionDialog
{
public:
    explicit TScriptedDialog(TDialogScript& script) : m_script(script) {}
    void SetCaption(const QString&) override {}
    bool SetDeviceAddress(const Kestralib_ns::TDeviceAddr& address) override
    {
        m_script.offered.push_back(address);
        return true;
    }
    // The answer is a fixed IP address whatever was offered, so a test can tell the offered
    // broadcast address from the chosen one.
    bool GetDeviceAddress(Kestralib_ns::TDeviceAddr& address) override
    {
        address = Kestralib_ns::TDeviceAddr();
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = 0xC0A80101;
        address.MAC = 0x123456;
        return true;
    }
    int Execute() override
    {
        // Counted before the result is returned, so a cancelled dialog counts as shown too.
        ++m_script.shown;
        return m_script.result;
    }

private:
    TDialogScript& m_script;
};

// Sets a scripted client and a scripted dialog in place of the real ones, so that SendScript runs
// from the editor buffer to the received bytes without network or user. Tests change m_s and
// dialog before sending and read them afterwards.
class LuaScriptCtrl : public SeedLogicDeviceTest
{
protected:
    void SetUp() override
    {
        SeedLogicDeviceTest::SetUp();
        script = dynamic_cast<IScriptLUA*>(logic->GetLuaScript());
        // A failure here ends SetUp before the hooks are installed and skips the test body.
        // TearDown still runs, and clearing hooks that were never set does no harm.
        ASSERT_NE(script, nullptr);
        // The maker captures copies of the shared state and the path instead of the fixture, so a
        // client made from it keeps its state alive by itself.
        auto s = m_s;
        QString lockPath = m_lockDir.path();
        TEditControllerScriptLUA::SetClientMaker([s, lockPath] {
            auto client = std::make_unique<TQuorCommunicationClient>(
                nullptr, Quorcc_test::ScriptedServerAccess(s, std::make_shared<bool>(true), lockPath));
            // Time comes from the fake clock, the random value is constant and the internal timer
            // is off, so nothing depends on real time. SendScript has to finish the transfer
            // before it returns, since the tests read the received file right after it.
            client->Now = [s] { return s->clock; };
            client->TicksSend = 0;
            client->TicksSendFailed = 0;
            client->UseInternalTimer = false;
            client->Random = [] { return 0.5; };
            return client;
        });
        // This hook captures the fixture itself and must be cleared before the fixture goes away.
        // The generation is noted when the dialog is made, which shows how the client was set up
        // by then.
        SetConnectionDialogFactory([this](TQuorCommunicationClient& client) -> std::unique_ptr<IQuorConnectionDialog> {
            dialog.generations.push_back(client.DeviceGeneration);
            return std::make_unique<TScriptedDialog>(dialog);
        });
    }
    void TearDown() override
    {
        // The client maker belongs to the controller class and not to one controller, so without
        // this reset it would still be in force for later tests.
        SetConnectionDialogFactory({});
        TEditControllerScriptLUA::SetClientMaker({});
        script = nullptr;
        SeedLogicDeviceTest::TearDown();
    }
    // Each call gives a separate controller owned by the caller, so two of them can work on the
    // same script. SetContext loads the text, so whatever a test wants to find in the editor must
    // be stored before this call.
    std::unique_ptr<TEditControllerScriptLUA> Make(Bo_ns::IBlockObject* context)
    {
        auto c = std::make_unique<TEditControllerScriptLUA>(nullptr, nullptr);
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(context, true, nullptr);
        c->AttachUndoManager();
        return c;
    }
    Bo_ns::IBlockObject* ScriptBO() { return script->AsKRObject()->AsBO(); }
    // Reads the property of the script object, not the buffer of an editor. Comparing it with
    // GetText of a controller tells saved text from unsaved text.
    QString Text(const char* name)
    {
        return script->AsKRObject()->AsPropertyManager()->GetPropertyText(QString::fromLatin1(name), nullptr,
                                                                          QString());
    }
    // Writes past the controllers, so it leaves no buffer modified. Tests call it before Make,
    // whose SetContext then picks the text up.
    void SetStored(const QString& text)
    {
        script->AsKRObject()->AsPropertyManager()->SetPropText(QStringLiteral("Script"), text);
    }
    // Counts the entries inside the trigger list, whereas GetObjectCount of the controller counts
    // the list itself as one object.
    quint32 TriggerCount() { return dynamic_cast<TKRObjectVec*>(script->GetTriggers())->Size(); }

    IScriptLUA* script = nullptr;
    QTemporaryDir m_lockDir;
    std::shared_ptr<FakeState> m_s = std::make_shared<FakeState>();
    TDialogScript dialog;
};

} // namespace

TEST_F(LuaScriptCtrl, WithoutAScriptNothingIsOfferedOrStored)
{
    // The context is the object from Scripts() and not a script, which leaves the controller
    // without one.
    auto c = Make(Scripts());
    EXPECT_EQ(c->GetScript(), nullptr);
    // Without a script the error text is "0". An empty error text means something else: a script
    // was checked and no error was found.
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextError), QStringLiteral("0"));
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextScript), QString());
    EXPECT_FALSE(c->SetText(QStringLiteral("x = 1"), TEditControllerScriptLUA::kTextScript));
    // Reading the text again shows that the refused text was dropped and not kept in the buffer.
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextScript), QString());
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSave, nullptr));
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSend, nullptr));
    EXPECT_EQ(c->GetObjectCount(nullptr, false, false), 0u);
}

TEST_F(LuaScriptCtrl, KindCaptionTextInterfaceAndTheTriggerListEntry)
{
    TKRCtrlFactory factory;
    IQuorEditController* made = factory.CreateController(nullptr, kCtrlKindScriptLUA, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetControllerTypeID(), 0x01120081u);
    // A controller made by the factory goes back through the factory and is not deleted by the
    // caller.
    EXPECT_TRUE(factory.ReleaseController(nullptr, made));

    // Both entries name the same function on purpose: duplicates are not merged, so the count
    // below is 2.
    SetStored(QStringLiteral("function a() end\ntrigger = {{func=a}, {func=a}}"));
    auto c = Make(ScriptBO());
    EXPECT_EQ(c->GetContextCaption(), QStringLiteral("Quor Script"));
    EXPECT_EQ(c->GetElementName(), QStringLiteral("ScriptLUA"));
    // The cast yields the address of the text interface within the controller, and GetInterface
    // must return exactly that one.
    EXPECT_EQ(c->GetInterface(IQuorEC_Text::InterfaceID()), static_cast<IQuorEC_Text*>(c.get()));
    EXPECT_EQ(c->GetClient()->DeviceGeneration, qgKX5840);
    EXPECT_EQ(c->GetClient()->GetTimerInterval(), 20u);
    // Filling ran the check: the one entry is the rebuilt trigger list, selected for the table.
    ASSERT_EQ(c->GetObjectCount(nullptr, false, false), 1u);
    EXPECT_EQ(c->GetObject(nullptr, 0), dynamic_cast<TKRObjectVec*>(script->GetTriggers())->GetEditObject());
    EXPECT_EQ(TriggerCount(), 2u);
    EXPECT_EQ(c->GetSelectedCount(), 1u);
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextScript), Text("Script"));
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextError), QString());
    // A tag without a text of its own gives an empty string, even with a script loaded.
    EXPECT_EQ(c->GetText(7), QString());
    EXPECT_FALSE(c->IsModified());
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSave, nullptr));
    EXPECT_TRUE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSend, nullptr));
    // An emptied buffer has nothing to send, though a stored script exists.
    c->SetText(QString(), TEditControllerScriptLUA::kTextScript);
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSend, nullptr));
    // An empty buffer reads back as the stored script, so GetText does not show that the buffer is
    // empty; Send goes by the buffer.
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextScript), Text("Script"));
}

TEST_F(LuaScriptCtrl, UnsavedTextIsParkedWhileTheEditorIsOffAndComesBackModified)
{
    SetStored(QStringLiteral("x = 1"));
    auto c = Make(ScriptBO());
    // Off and on again without a change writes nothing.
    c->SetEditMode(cmOff);
    // ScriptTmp is where unsaved text is parked. It stays empty here because the buffer was not
    // modified.
    EXPECT_EQ(Text("ScriptTmp"), QString());
    c->SetEditMode(cmEdit);
    // After the mode is switched back on, the context is set again so that the editor reloads its
    // text.
    c->SetContext(ScriptBO(), true, nullptr);
    EXPECT_FALSE(c->IsModified());

    EXPECT_TRUE(c->SetText(QStringLiteral("x = 2"), TEditControllerScriptLUA::kTextScript));
    EXPECT_TRUE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSave, nullptr));
    c->SetEditMode(cmOff);
    EXPECT_EQ(Text("ScriptTmp"), QStringLiteral("x = 2"));
    // Parking must leave the stored script alone; only Save replaces it.
    EXPECT_EQ(Text("Script"), QStringLiteral("x = 1"));

    // Another editor on the same script finds it again.
    auto other = Make(ScriptBO());
    EXPECT_TRUE(other->IsModified());
    EXPECT_EQ(other->GetText(TEditControllerScriptLUA::kTextScript), QStringLiteral("x = 2"));
    EXPECT_TRUE(other->IsActionEnabled(TEditControllerScriptLUA::kActionSave, nullptr));
    // Typing the stored text back does not make the buffer saved.
    EXPECT_TRUE(other->SetText(QStringLiteral("x = 1"), TEditControllerScriptLUA::kTextScript));
}

TEST_F(LuaScriptCtrl, TheErrorViewsTextNeverBecomesTheScript)
{
    SetStored(QStringLiteral("x = = 1"));
    auto c = Make(ScriptBO());
    const QString error = c->GetText(TEditControllerScriptLUA::kTextError);
    // With an empty error text the refusal below would prove nothing, so the test stops here in
    // that case.
    ASSERT_FALSE(error.isEmpty());
    // The error view, when filled, reports its text back under its own tag.
    EXPECT_FALSE(c->SetText(error, TEditControllerScriptLUA::kTextError));
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextScript), QStringLiteral("x = = 1"));
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSave, nullptr));
}

TEST_F(LuaScriptCtrl, SaveStoresClearsTheParkedTextAndRechecksEvenOnAnError)
{
    SetStored(QStringLiteral("function a() end\ntrigger = {{func=a}}"));
    // Parked text that exists before the editor opens is loaded as a modified buffer, which the
    // next check relies on.
    script->AsKRObject()->AsPropertyManager()->SetPropText(QStringLiteral("ScriptTmp"), QStringLiteral("old"));
    auto c = Make(ScriptBO());
    ASSERT_TRUE(c->IsModified());
    // The buffer holds "old", which defines no trigger, so the one trigger must come from the
    // stored script: filling checks what is stored, not what is parked.
    ASSERT_EQ(TriggerCount(), 1u);
    const QString broken = QStringLiteral("function a() end\ntrigger = {{func=a}, {func=a}}\nx = = 1");
    c->SetText(broken, TEditControllerScriptLUA::kTextScript);
    // Save succeeds although the script has an error. The error is reported through the error
    // text, not through the result.
    ASSERT_TRUE(c->ExecuteAction(TEditControllerScriptLUA::kActionSave, nullptr));
    EXPECT_EQ(Text("Script"), broken);
    EXPECT_EQ(Text("ScriptTmp"), QString());
    EXPECT_FALSE(c->IsModified());
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScriptLUA::kActionSave, nullptr));
    const QString error = c->GetText(TEditControllerScriptLUA::kTextError);
    EXPECT_TRUE(error.contains(QStringLiteral(":3:"))) << error.toStdString();
    EXPECT_EQ(error, Text("ErrorMsg"));
    // The trigger list is selected again for the table.
    EXPECT_EQ(c->GetSelectedCount(), 1u);

    c->SetText(QStringLiteral("function a() end\ntrigger = {{func=a}, {func=a}}"), TEditControllerScriptLUA::kTextScript);
    ASSERT_TRUE(c->ExecuteAction(TEditControllerScriptLUA::kActionSave, nullptr));
    EXPECT_EQ(c->GetText(TEditControllerScriptLUA::kTextError), QString());
    // The count was 1 when the editor opened, so 2 shows that the list was rebuilt from the saved
    // text.
    EXPECT_EQ(TriggerCount(), 2u);
}

TEST_F(LuaScriptCtrl, SendTransfersTheEditBufferAsWindows1252Bytes)
{
    // The collector has to exist before SendScript, or a message shown while sending would not be
    // recorded.
    TShownTexts shown;
    SetStored(QStringLiteral("stored = 1"));
    auto c = Make(ScriptBO());
    ReceivingDevice receiver;
    receiver.Attach(*m_s);
    // The two special characters tell the encodings apart: Windows-1252 needs one byte for each,
    // 13 in all, while UTF-8 would need two and three, 16 in all. The text also differs from the
    // stored script, so the bytes show which of the two was sent.
    c->SetText(QStringLiteral("print('\u00E9\u20AC')\r\n"), TEditControllerScriptLUA::kTextScript);
    c->SendScript();
    // Written out by hand: "print('", e-acute 0xE9, the euro sign 0x80 of Windows-1252, "')", CR LF;
    // no terminator.
    EXPECT_EQ(receiver.file.toHex(' '), QByteArray("70 72 69 6e 74 28 27 e9 80 27 29 0d 0a"));
    ASSERT_EQ(receiver.starts.size(), 1u);
    const QByteArray start(reinterpret_cast<const char*>(receiver.starts[0].Data), receiver.starts[0].Length);
    // The path is preceded by its length, 0x13 or 19 characters, and ends the block without a
    // terminator. The fields before it are left open by this check.
    EXPECT_TRUE(start.endsWith(QByteArray("\x13/tmp/lua/script.lua"))) << start.toHex(' ').toStdString();
    EXPECT_TRUE(shown.shown.empty());
    // The dialog of the newer generation was offered the script's own device.
    ASSERT_EQ(dialog.offered.size(), 1u);
    EXPECT_EQ(dialog.generations, std::vector<TQuorDeviceGeneration>{qgKX5840});
    EXPECT_EQ(dialog.offered[0].ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(dialog.offered[0].ProjectID, active->GetProjectIDCode());
    EXPECT_EQ(dialog.offered[0].DeviceID, device->AsKRO()->AsBO()->GetID());
    // Sent, not saved; the connection is closed again.
    EXPECT_EQ(Text("Script"), QStringLiteral("stored = 1"));
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(m_s->CallsOf(Quorcc_test::Disp::CloseConnection), 1);
}

TEST_F(LuaScriptCtrl, CancelSendsAndShowsNothing)
{
    TShownTexts shown;
    SetStored(QStringLiteral("stored = 1"));
    auto c = Make(ScriptBO());
    // The result is read when the dialog runs, so setting it after Make is early enough.
    dialog.result = kModalCancel;
    c->SendScript();
    // One shown dialog proves that Send got as far as asking; otherwise the empty results below
    // could come from an earlier exit.
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(m_s->CallsOf(Quorcc_test::Disp::OpenConnection), 0);
    EXPECT_TRUE(m_s->sent.empty());
    EXPECT_TRUE(shown.shown.empty());
}

TEST_F(LuaScriptCtrl, EachSendFailureIsShownOnce)
{
    // The first case fails before there is a connection, so nothing is closed. In the second the
    // connection opens and the non-zero start status ends the transfer, so it must be closed once.
    const struct
    {
        const char* name;
        std::int32_t openResult;
        std::uint32_t startStatus;
        const char* message;
        int closes;
    } cases[] = {
        {"no connection", 2, 0, "Could not open connection!", 0},
        {"the device refuses the file", qssOK, 0x82010002, "Could not transfer script!", 1},
    };
    SetStored(QStringLiteral("stored = 1"));
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        TShownTexts shown;
        // The state is shared by both cases, so the calls of the previous one must go before
        // closes can be compared.
        m_s->calls.clear();
        m_s->openResult = one.openResult;
        ReceivingDevice receiver;
        receiver.startStatus = one.startStatus;
        receiver.Attach(*m_s);
        // Made after the receiver and so destroyed before it, which keeps the device handler valid
        // for the whole life of the editor.
        auto c = Make(ScriptBO());
        c->SendScript();
        ASSERT_EQ(shown.shown.size(), 1u);
        // Both failures use the same message id, so only the text tells them apart.
        EXPECT_EQ(shown.shown[0].Id, TEditControllerScriptLUA::kMsgText);
        EXPECT_EQ(shown.shown[0].Text, QString::fromLatin1(one.message));
        EXPECT_EQ(shown.shown[0].Letters, QStringLiteral("O"));
        EXPECT_EQ(m_s->CallsOf(Quorcc_test::Disp::CloseConnection), one.closes);
        EXPECT_EQ(Text("Script"), QStringLiteral("stored = 1"));
    }
}

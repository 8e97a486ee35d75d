/*
 * Tests a maintenance window, TMaintenance5Frm, through hooks that replace dialogs, the clock,
 * mail, browser and server access. A fixture puts the frame on either a recorded fake server or a
 * server program linked to a simulated TCP device. A test builds the frame, selects a device from
 * a hand-made broadcast, runs an action, then compares the messages shown, calls made and blocks
 * sent. Script values such as answers, files and device rules are set before the action that
 * consumes them. The frame goes before the private registry folder it works in.
 */
#include "../platform/ChildProcessSupport.h"
#include "FakeKestraServer.h"
#include "FormTestSupport.h"
#include "MsgTarget.h"
#include "Registry.h"
#include "SimTcpDevice.h"
#include "TMaintenance5Frm.h"
#include "TProgressDlg.h"
#include "TProgressFrm.h"
#include "TProgressMonTreeFrm.h"
#include "TProtocolFrm.h"
#include "TQuorCommunicationClient.h"
#include "TQuorFileCRC.h"
#include "TSendMailDummyForm.h"
#include "TSendNetworkConfigFrm.h"
#include "UDPMsgV6.h"
#include "QuorTestPaths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <deque>
#include <sys/stat.h>
#include <thread>

namespace {

using Kestralib_ns::QuorCANBlock;
using Disp = Kestra_tlb::DispV4;

// Spaces are stripped first, so byte groups can be spaced for reading: "01 00" and "0100" both
// give two bytes.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Writes the most significant byte first whatever the host's byte order, so 0x00123456 becomes 00
// 12 34 56.
QByteArray Be32(std::uint32_t value)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(value, out.data());
    return out;
}

// A device broadcast of the newer generation by hand: id and header, MAC, DID, PID, TS, hardware
// name and device name of 10 characters each, firmware version and device type.
QByteArray DeviceRecord(std::uint32_t mac, std::uint8_t type, std::uint32_t firmware = 0x05630000,
                        const QByteArray &hardware = "HW", std::uint8_t did = 3, std::uint32_t pid = 0x41420000)
{
    // The header's last two bytes, 0x0026 or 38, equal the number of bytes appended below: 4 + 1 +
    // 4 + 4 + 10 + 10 + 4 + 1. Changing the width of a field breaks that agreement.
    QByteArray d = Hex("FE062005 00 00 002A 01 00 0026");
    d += Be32(mac);
    d.append(char(did));
    d += Be32(pid);
    d += Be32(0);
    // The last argument cuts names longer than 10 bytes and shorter ones are filled with zeros, so
    // the firmware version and the type stay at fixed offsets.
    d += hardware.leftJustified(10, '\0', true);
    d += QByteArray("Desk").leftJustified(10, '\0', true);
    d += Be32(firmware);
    d.append(char(type));
    return d;
}

// The address is a host-order number with the first octet on top: 0xC0A80114 is 192.168.1.20. The
// caller owns the message and passes the frame a plain pointer.
std::unique_ptr<Kestralib_ns::TUDPMsgV6> Message(std::uint32_t ip, const QByteArray &datagram)
{
    auto m = std::make_unique<Kestralib_ns::TUDPMsgV6>();
    m->SetFromIP(ip);
    m->SetFromPort(2009);
    m->SetData(datagram);
    return m;
}

// Update files by hand: image bytes, version 01.02.03.04, file type, and the CRC-32 of all bytes
// before it (computed with Python's zlib.crc32, independently of our code).
const QByteArray kFirmwareType3 = QByteArray("FIRMWARE-IMAGE") + Hex("01020304 00000003 822E834F");
// Three image bytes and a 12-byte trailer: version, file type 4 and checksum, four bytes each. An
// edit to any of the first 11 bytes needs a new checksum.
const QByteArray kKernelType4 = QByteArray("ABC") + Hex("01020304 00000004 2E5D9E5C");

// One message as the frame asked for it. Text holds the argument when the message was requested by
// id alone, and the full text when the frame supplied one.
struct Shown
{
    std::uint32_t Id;
    QString Text;
};

// What every frame test shares: a private registry, the messages shown and answered, the chosen
// files, the opened pages and the waits.
class FrameTestBase : public ::testing::Test
{
protected:
    // The variable has to point at the temporary folder before a frame exists, so that settings
    // read while the frame is built come from there and not from the user's registry.
    void SetUp() override
    {
        ServerTestApp();
        ASSERT_TRUE(m_registry.isValid());
        qputenv(platform::Registry::kRootVariable, m_registry.path().toUtf8());
    }
    // The frame is destroyed while the variable is still set, so whatever its destructor touches
    // in the registry stays in the private folder.
    void TearDown() override
    {
        frame.reset();
        qunsetenv(platform::Registry::kRootVariable);
    }
    // The hooks capture the fixture and read its members at each call, so a test can change
    // answers, files or mode after the frame is made. This also means that no frame may outlive
    // the fixture.
    TMaintenance5Frm::TEnvironment Environment()
    {
        TMaintenance5Frm::TEnvironment env;
        env.Show.ById = [this](std::uint32_t id, const QString &, const QString &argument) {
            shown.push_back({id, argument});
            return Answer();
        };
        env.Show.Text = [this](std::uint32_t id, const QString &text, const QString &) {
            shown.push_back({id, text});
            return Answer();
        };
        env.QuorMode = [this] { return mode; };
        // No dialog appears: the frame receives the scripted list as if the user had picked it,
        // and an empty list stands for picking nothing.
        env.RunFileDialog = [this](QFileDialog &) { return files; };
        env.OpenUrl = [this](const QUrl &url) {
            opened.push_back(url);
            return true;
        };
        // A fixed time makes names that contain it predictable: it appears as 2021-04-20_16-14-55
        // in the status file names.
        env.Now = [] { return QDateTime(QDate(2021, 4, 20), QTime(16, 14, 55)); };
        // Returns at once and just records the requested time, so a test can check that a restart
        // wait was asked for without sitting through it.
        env.ProcessMessagesFor = [this](int ms) { waited.push_back(ms); };
        env.SendMail = [this](const QString &path) {
            mailed.push_back(path);
            return mailResult;
        };
        env.ExecModal = [](QDialog &dialog) { return dialog.exec(); };
        env.TempFolder = m_registry.path();
        return env;
    }
    // Takes the scripted answers in order, one per message, and says yes once they run out. A test
    // that must decline the second question therefore has to script the first one too. The tests
    // decline with 7.
    int Answer()
    {
        if (answers.empty())
            return TMaintenance5Frm::kAnswerYes;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Keeps the order in which the messages appeared, so comparing the whole list also catches an
    // extra or a repeated message.
    std::vector<std::uint32_t> ShownIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const Shown &s : shown)
            ids.push_back(s.Id);
        return ids;
    }
    // A second file of the same name replaces the first. The open is checked with EXPECT because
    // ASSERT can't be used in a function that returns a value. The file object closes on return,
    // so the bytes are written out before the frame reads the path.
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_registry.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Serves three purposes: registry root, folder of the files written by WriteFile and temporary
    // folder of the frame. It is deleted with the fixture.
    QTemporaryDir m_registry;
    std::unique_ptr<TMaintenance5Frm> frame;
    int mode = 0;
    std::vector<Shown> shown;
    std::deque<int> answers;
    QStringList files;
    std::vector<QUrl> opened;
    std::vector<int> waited;
    std::vector<QString> mailed;
    bool mailResult = true;
};

// The frame on a scripted server: every call recorded, devices answer what the test scripts.
class MaintenanceFrame : public FrameTestBase
{
protected:
    // Builds the frame on the scripted state. The hooks hold their own shared pointer to that
    // state, so the recorded calls stay readable after a client or server object is gone. On a
    // second call the new frame is constructed before the old one is destroyed.
    void Make()
    {
        TMaintenance5Frm::TEnvironment env = Environment();
        auto s = m_s;
        env.Access.Create = [s, this](const QUuid &, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            if (!serverUp)
            {
                hr = platform::hresult::E_FAIL;
                return nullptr;
            }
            hr = platform::hresult::S_OK;
            return std::make_unique<Quorcc_test::FakeKestraServer>(s);
        };
        env.Access.Installer = [] { return nullptr; };
        env.ClientCreated = [s](TQuorCommunicationClient &client) {
            // The scripted clock moves on with every look, so paced sends never wait.
            client.Now = [s] { return ++s->clock; };
            // With the internal timer off, no timer of the client's own adds work between the
            // steps of a test.
            client.UseInternalTimer = false;
            client.TicksSendFailed = 0;
            client.ShowUserMessage = [](std::uint32_t, const QString &) {};
        };
        frame = std::make_unique<TMaintenance5Frm>(nullptr, env);
    }
    int Calls(Disp method) const { return m_s->CallsOf(method); }
    // Selects a device of the type at 192.168.1.20 and expects its connection to open.
    void SelectDevice(std::uint8_t type, std::uint32_t firmware = 0x05630000)
    {
        auto message = Message(0xC0A80114, DeviceRecord(0x00123456, type, firmware));
        // A failed ASSERT leaves this helper but not the test that called it, so the lines after
        // the call still run.
        ASSERT_TRUE(frame->SelectDevice(message.get()));
    }
    // Mostly asked for 0x99000000, the id that opens a file transfer: an empty result shows that
    // the frame stopped before it started one.
    std::vector<QuorCANBlock> SentWithId(std::uint32_t id) const
    {
        std::vector<QuorCANBlock> found;
        for (const QuorCANBlock &b : m_s->sent)
            if (b.Id == id)
                found.push_back(b);
        return found;
    }

    // Shared by the fixture and every fake server it creates, so calls are collected in one list
    // even when the client is made anew.
    std::shared_ptr<Quorcc_test::FakeState> m_s = std::make_shared<Quorcc_test::FakeState>();
    bool serverUp = true;
};

} // namespace

// SelectDevice returns true when it opened a connection. False therefore covers three different
// outcomes here and in the next test: the device was already connected, nothing was selected, or
// the attempt failed.
TEST_F(MaintenanceFrame, SelectingADeviceConnectsOnceAndKeepsTheConnection)
{
    Make();
    EXPECT_EQ(TMaintenance5Frm::Instance(), frame.get());
    // The count is already 2 before any device is selected, so the client is made together with
    // the frame.
    EXPECT_EQ(frame->GetComInterfaceCount(), 2);
    SelectDevice(3);
    EXPECT_EQ(Calls(Disp::OpenConnection), 1);
    EXPECT_EQ(frame->PanelText(2), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(frame->PanelText(3), QStringLiteral("Connected"));
    EXPECT_EQ(frame->DeviceText(), QStringLiteral("HW"));
    ASSERT_NE(frame->GetSelectedDevice(), nullptr);
    EXPECT_EQ(int(frame->GetSelectedDevice()->GetDeviceType()), 3);

    // The same device again: nothing is sent, the connection stays.
    const int closes = Calls(Disp::CloseConnection);
    // A separate message object with the same address and content, so the frame has to recognise
    // the device by its data and not by the pointer.
    auto again = Message(0xC0A80114, DeviceRecord(0x00123456, 3));
    EXPECT_FALSE(frame->SelectDevice(again.get()));
    EXPECT_EQ(Calls(Disp::OpenConnection), 1);
    EXPECT_EQ(Calls(Disp::CloseConnection), closes);

    // Nothing selected: logging off and the connection closed.
    EXPECT_FALSE(frame->SelectDevice(nullptr));
    EXPECT_EQ(frame->GetSelectedMessage(), nullptr);
    EXPECT_EQ(Calls(Disp::CloseConnection), closes + 1);
    // Closing must come last: logging off needs the connection that this call ends.
    EXPECT_EQ(m_s->calls.back().first, Disp::CloseConnection);
}

TEST_F(MaintenanceFrame, AnotherDeviceClosesTheOldConnectionFirstAndASecondFailureProceeds)
{
    Make();
    SelectDevice(3);
    // Set after the first selection, which must succeed so that there is a connection to give up.
    // From here on each attempt to open fails.
    m_s->openResult = qssPortNotOpen;
    // The last failed serial number is the process's: a failure for a device of its own leaves it
    // at that device's, whatever ran before, so that the device below fails for the first time.
    auto before = Message(0xC0A80116, DeviceRecord(0x00333333, 3, 0x05630000, "Before"));
    frame->SelectDevice(before.get());
    auto other = Message(0xC0A80115, DeviceRecord(0x00222222, 3, 0x05630000, "Other"));
    // Drops the calls of the earlier selections, so the order examined below belongs to this one
    // alone.
    m_s->calls.clear();
    EXPECT_FALSE(frame->SelectDevice(other.get()));
    // The old connection went before the new one was tried.
    std::vector<Disp> order;
    for (const auto &call : m_s->calls)
        if (call.first == Disp::CloseConnection || call.first == Disp::OpenConnection)
            order.push_back(call.first);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], Disp::CloseConnection);
    EXPECT_EQ(order.back(), Disp::OpenConnection);
    // The first failure leaves the device text and the address panel empty.
    EXPECT_EQ(frame->DeviceText(), QString());
    EXPECT_EQ(frame->PanelText(2), QString());
    // The device stays selected although its connection failed, which is what lets the same
    // selection be tried again below.
    EXPECT_EQ(frame->GetSelectedMessage()->GetFromIP(), 0xC0A80115u);

    // A second failure for the same device proceeds as if it were connected.
    EXPECT_FALSE(frame->SelectDevice(other.get()));
    EXPECT_EQ(frame->DeviceText(), QStringLiteral("Other"));
    EXPECT_FALSE(frame->PanelText(2).isEmpty());
}

TEST_F(MaintenanceFrame, EverySelectionAsksTheNetworkFormToReload)
{
    Make();
    platform::MsgTarget *target = frame->NetworkConfigForm()->WindowTarget();
    ASSERT_NE(target, nullptr);
    // Building the frame may already have posted this message. Removing it starts the count at
    // zero.
    target->removePosted(TSendNetworkConfigFrm::kWmPrepareForDevice);
    SelectDevice(1);
    // Nothing delivers the posted messages during the test, so they pile up: one after the
    // selection, two after the deselection.
    EXPECT_EQ(target->pendingCount(TSendNetworkConfigFrm::kWmPrepareForDevice), 1);
    frame->SelectDevice(nullptr);
    EXPECT_EQ(target->pendingCount(TSendNetworkConfigFrm::kWmPrepareForDevice), 2);
    // Clearing for a message of another device changes nothing and posts nothing.
    SelectDevice(1);
    auto other = Message(0x0A000001, DeviceRecord(0x00777777, 1));
    EXPECT_FALSE(frame->ClearDeviceSelection(other.get()));
    EXPECT_NE(frame->GetSelectedMessage(), nullptr);
    auto same = Message(0xC0A80114, DeviceRecord(0x00123456, 1));
    EXPECT_TRUE(frame->ClearDeviceSelection(same.get()));
    EXPECT_EQ(frame->GetSelectedMessage(), nullptr);
}

TEST_F(MaintenanceFrame, ActionsFollowTheDeviceTypeAndTheConnection)
{
    Make();
    // Nothing selected: only the network configuration.
    frame->UpdateActions();
    EXPECT_TRUE(frame->NetworkConfig->isEnabled());
    EXPECT_FALSE(frame->Reconnect->isEnabled());
    EXPECT_FALSE(frame->UpdateFirmware->isEnabled());
    EXPECT_FALSE(frame->SystemReboot->isEnabled());

    struct Case
    {
        std::uint8_t type;
        bool firmware, kernel, reset, status, network;
    };
    // Columns follow the fields above. Type 4, for example, can have its firmware updated and its
    // network configured, but gets no kernel update, reset or status menu. Type 3 is the reverse
    // for the network: all but that is enabled.
    const Case cases[] = {
        {0, true, true, true, true, true},     {1, true, true, true, true, true},
        {3, true, true, true, true, false},    {4, true, false, false, false, true},
        {5, true, false, false, false, true},  {6, false, false, true, true, true},
        {7, true, true, true, true, false},    {11, false, false, true, true, true},
        {18, true, true, true, true, true},    {42, true, true, true, true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(int(c.type));
        // Deselecting first drops the previous connection, so SelectDevice can insist that each
        // case opens a new one.
        frame->SelectDevice(nullptr);
        SelectDevice(c.type);
        frame->UpdateActions();
        EXPECT_EQ(frame->UpdateFirmware->isEnabled(), c.firmware);
        EXPECT_EQ(frame->UpdateKernel->isEnabled(), c.kernel);
        EXPECT_EQ(frame->FirmwareReset->isEnabled(), c.reset);
        // The lamp test has no column of its own because it is expected to follow the same types
        // as the firmware reset.
        EXPECT_EQ(frame->LampTest->isEnabled(), c.reset);
        EXPECT_EQ(frame->SystemStatus->menuAction()->isVisible(), c.status);
        EXPECT_EQ(frame->NetworkConfig->isEnabled(), c.network);
        EXPECT_TRUE(frame->SystemReboot->isEnabled());
        EXPECT_TRUE(frame->Reconnect->isEnabled());
    }
    // Without the connection nothing that talks to the device stays enabled.
    frame->Client()->CloseConnection();
    frame->UpdateActions();
    for (QAction *action : {frame->UpdateFirmware, frame->UpdateKernel, frame->SystemReboot, frame->FirmwareReset,
                            frame->SystemStatusSave, frame->FileTransfer})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(MaintenanceFrame, ExpertModeShowsTheQuorMenuAndTheHourMeter)
{
    Make();
    EXPECT_FALSE(frame->Quor1->menuAction()->isVisible());
    EXPECT_FALSE(frame->ResetHourMeterActn->isVisible());
    // Outside expert mode the key itself is taken away, so F12 can't start the lamp test by
    // accident.
    EXPECT_TRUE(frame->LampTest->shortcut().isEmpty());
    EXPECT_FALSE(frame->ProtocolMenu->menuAction()->isVisible());
    EXPECT_TRUE(frame->EnableProtocol->shortcut().isEmpty());
    mode = 1;
    // The frame is built again after the mode changes, so the expectations below hold for a frame
    // that starts in expert mode.
    Make();
    EXPECT_TRUE(frame->Quor1->menuAction()->isVisible());
    EXPECT_TRUE(frame->ResetHourMeterActn->isVisible());
    EXPECT_EQ(frame->LampTest->shortcut(), QKeySequence(Qt::Key_F12));
}

TEST(MaintenanceUpdateFile, TrailerIsReadFromHandMadeFiles)
{
    // The file is 26 bytes long: 14 of image, then the 12 trailer bytes from which version
    // 0x01020304 and type 3 are read.
    const TQuorFileCRC::TTrailer firmware = TQuorFileCRC::ReadTrailer(kFirmwareType3);
    EXPECT_TRUE(firmware.Valid);
    EXPECT_EQ(firmware.Version, 0x01020304u);
    EXPECT_EQ(firmware.FileType, 3u);
    EXPECT_EQ(TQuorFileCRC::ReadTrailer(kKernelType4).FileType, 4u);
    // One changed image byte, a file shorter than the trailer, and an empty file are invalid.
    QByteArray broken = kFirmwareType3;
    broken[0] = 'X';
    // The trailer takes 12 bytes, so the last 11 are one short of the smallest readable input.
    for (const QByteArray &bad : {broken, kFirmwareType3.right(11), QByteArray()})
    {
        const TQuorFileCRC::TTrailer t = TQuorFileCRC::ReadTrailer(bad);
        EXPECT_FALSE(t.Valid);
        // An invalid file reports zeros instead of the numbers found in it, so a caller that
        // forgets to check Valid doesn't get a believable type or version.
        EXPECT_EQ(t.FileType, 0u);
        EXPECT_EQ(t.Version, 0u);
    }
    EXPECT_FALSE(TQuorFileCRC::ReadFileTrailer(QStringLiteral("/nonexistent/file.fw9")).Valid);
    EXPECT_EQ(TMaintenance5Frm::VersionText(0x01020304), QStringLiteral("01.02.03.04"));
}

TEST(MaintenanceUpdateFile, FileTypesFitDevicesAndFunctions)
{
    struct Case
    {
        int device;
        std::uint32_t file;
        bool accepted;
    };
    // File types are numbered separately from device types: device 1 takes file 3 and refuses file
    // 1, while device 3 takes file 1 and refuses file 3. Device 42 takes both 3 and 4, a firmware
    // and a kernel file.
    const Case cases[] = {{0, 31, true},  {16, 2, true},  {1, 3, true},   {2, 4, true},   {1, 1, false},
                          {3, 1, true},   {3, 3, false},  {4, 5, true},   {5, 6, false},  {7, 6, true},
                          {9, 8, true},   {12, 18, true}, {13, 10, true}, {17, 11, true}, {17, 10, false},
                          {18, 19, true}, {20, 30, true}, {21, 31, true}, {21, 30, false}, {6, 1, false},
                          {11, 3, false}, {42, 3, true},  {42, 4, true},  {42, 1, false}, {43, 3, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.device << "/" << c.file);
        EXPECT_EQ(TMaintenance5Frm::DeviceAcceptsFile(c.device, c.file), c.accepted);
    }
    // Each number is put to both predicates, so a type that counted as firmware and kernel at once
    // would fail.
    for (std::uint32_t type : {1u, 3u, 5u, 7u, 8u, 10u, 11u, 18u, 20u, 30u, 31u})
        EXPECT_TRUE(TMaintenance5Frm::IsFirmwareType(type) && !TMaintenance5Frm::IsKernelType(type)) << type;
    for (std::uint32_t type : {2u, 4u, 6u, 9u, 19u})
        EXPECT_TRUE(TMaintenance5Frm::IsKernelType(type) && !TMaintenance5Frm::IsFirmwareType(type)) << type;
    EXPECT_EQ(TMaintenance5Frm::UpdateFileTypeName(3), QStringLiteral("KX5710/KX5840 Router/Mixer Firwmware"));
    EXPECT_EQ(TMaintenance5Frm::UpdateFileTypeName(19), QStringLiteral("61-8346 AES67 Module Kernel Image"));
    EXPECT_EQ(TMaintenance5Frm::UpdateFileTypeName(12), QStringLiteral("(unknown)"));
}

TEST_F(MaintenanceFrame, UpdateFilesAreCheckedBeforeAnythingIsSent)
{
    Make();
    struct Case
    {
        const char *name;
        std::uint8_t device;
        QByteArray file;
        bool kernel;
        std::vector<std::uint32_t> shown;
    };
    QByteArray badCrc = kKernelType4;
    // Changes an image byte and leaves the stored checksum alone, so the trailer still reads well
    // but no longer matches.
    badCrc[1] = 'Z';
    // The rows show the order of the checks: trailer, then function, then device. File type 3 on
    // device 3 passes the first two, being a valid firmware file, and fails on the device. Each
    // row expects a single message, so checking stops at the first failure.
    const Case cases[] = {
        // A bad trailer is refused before the type checks (this file would fail them too).
        {"bad trailer", 3, badCrc, false, {TMaintenance5Frm::kMsgChecksum}},
        {"kernel file for a firmware update", 1, kKernelType4, false, {TMaintenance5Frm::kMsgNotForFunction}},
        {"file of another device", 3, kFirmwareType3, false, {TMaintenance5Frm::kMsgNotForDevice}},
        {"firmware file for a kernel update", 1, kFirmwareType3, true, {TMaintenance5Frm::kMsgNotForFunction}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        frame->SelectDevice(nullptr);
        SelectDevice(c.device);
        // Cleared after the device is selected, so that just the messages of the update are
        // compared.
        shown.clear();
        files = {WriteFile(QStringLiteral("update.bin"), c.file)};
        c.kernel ? frame->UpdateKernelExecute() : frame->UpdateFirmwareExecute();
        EXPECT_EQ(ShownIds(), c.shown);
        ASSERT_FALSE(shown.empty());
        // The message has to carry the path, so the user can tell which of several files was
        // refused.
        EXPECT_TRUE(shown.front().Text.contains(files.front()));
        EXPECT_TRUE(SentWithId(0x99000000).empty());
    }
    // The trailer message names the kind of file.
    frame->SelectDevice(nullptr);
    SelectDevice(1);
    shown.clear();
    files = {WriteFile(QStringLiteral("bad.img"), badCrc)};
    frame->UpdateKernelExecute();
    ASSERT_EQ(ShownIds(), std::vector<std::uint32_t>{TMaintenance5Frm::kMsgChecksum});
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("not a valid kernel image file.")));
}

TEST_F(MaintenanceFrame, ServiceModeAsksOnceMoreAndADeclinedQuestionSendsNothing)
{
    Make();
    files = {WriteFile(QStringLiteral("fw.fw9"), kFirmwareType3)};
    // Type 0 (service mode): confirmation, then the service-mode question, declined.
    SelectDevice(0);
    // The first answer accepts the confirmation and the second declines the service-mode question.
    // With one answer fewer the default yes would let the update go ahead.
    answers = {TMaintenance5Frm::kAnswerYes, 7};
    frame->UpdateFirmwareExecute();
    EXPECT_EQ(ShownIds(), (std::vector<std::uint32_t>{TMaintenance5Frm::kMsgConfirmFirmware,
                                                      TMaintenance5Frm::kMsgServiceMode}));
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("Update file firmware version :  01.02.03.04")));
    EXPECT_TRUE(SentWithId(0x99000000).empty());
    // A kernel for it asks the same.
    shown.clear();
    files = {WriteFile(QStringLiteral("kernel.img"), kKernelType4)};
    answers = {TMaintenance5Frm::kAnswerYes, 7};
    frame->UpdateKernelExecute();
    EXPECT_EQ(ShownIds(), (std::vector<std::uint32_t>{TMaintenance5Frm::kMsgConfirmKernel,
                                                      TMaintenance5Frm::kMsgServiceMode}));
    EXPECT_TRUE(SentWithId(0x99000000).empty());
    // Puts the firmware file back, since the kernel file chosen above would be refused as not
    // meant for this function.
    files = {WriteFile(QStringLiteral("fw.fw9"), kFirmwareType3)};
    // Type 16 takes every file without the extra question; declining the confirmation stops it.
    frame->SelectDevice(nullptr);
    SelectDevice(16);
    shown.clear();
    // A single refusal is enough: if a service-mode question came as well, its id would show up in
    // the list.
    answers = {7};
    frame->UpdateFirmwareExecute();
    EXPECT_EQ(ShownIds(), std::vector<std::uint32_t>{TMaintenance5Frm::kMsgConfirmFirmware});
    EXPECT_TRUE(SentWithId(0x99000000).empty());
    // A device of type 4 is sent to with 2 ms between blocks, and keeps that.
    frame->SelectDevice(nullptr);
    SelectDevice(4);
    // (its file fails the check, which comes after the pace is set)
    files = {WriteFile(QStringLiteral("fw.fw9"), QByteArray("S") + Hex("01020304 00000005 00000000"))};
    frame->UpdateFirmwareExecute();
    // The pace is a setting of the client and isn't restored when the file is refused, so it can
    // be read after the failed update.
    EXPECT_EQ(frame->Client()->TicksSend, 2u);
}

TEST_F(MaintenanceFrame, TheOpenDialogProposesTheFileOfTheDevicesFirmware)
{
    Make();
    struct Case
    {
        std::uint8_t type;
        std::uint32_t firmware;
        const char *proposed;
    };
    // The proposal depends on more than the first version byte: for type 1, 08.00 proposes fw8 but
    // 08.63 already proposes fw9, and 07.62.FF.FF still counts with 07.00 as fw6. Type 18 starts
    // higher, with fw8 at 07.00 where type 1 gets fw6.
    const Case cases[] = {{1, 0x09000000, "*.fw9"}, {1, 0x08000000, "*.fw8"}, {1, 0x07000000, "*.fw6"},
                          {1, 0x0762FFFF, "*.fw6"}, {1, 0x08630000, "*.fw9"}, {18, 0x07000000, "*.fw8"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.proposed);
        // Overwrites the proposal of the previous case, which could otherwise satisfy the check
        // when the frame proposes nothing.
        frame->OpenDlg->selectFile(QStringLiteral("none"));
        frame->SelectDevice(nullptr);
        SelectDevice(c.type, c.firmware);
        frame->PrepareOpenDialog(TMaintenance5Frm::kPurposeFirmware, frame->GetSelectedDevice());
        ASSERT_FALSE(frame->OpenDlg->selectedFiles().isEmpty());
        EXPECT_TRUE(frame->OpenDlg->selectedFiles().first().endsWith(QLatin1String(c.proposed)));
        EXPECT_EQ(frame->OpenDlg->fileMode(), QFileDialog::ExistingFile);
    }
    frame->PrepareOpenDialog(TMaintenance5Frm::kPurposeSnapshots, frame->GetSelectedDevice());
    EXPECT_EQ(frame->OpenDlg->fileMode(), QFileDialog::ExistingFiles);
    // One dialog object serves all purposes, so each preparation must reset what the last one set.
    // Here the choice of several files, allowed for snapshots, has to be withdrawn.
    frame->PrepareOpenDialog(TMaintenance5Frm::kPurposeKernel, frame->GetSelectedDevice());
    EXPECT_EQ(frame->OpenDlg->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(frame->OpenDlg->defaultSuffix(), QStringLiteral("img"));
}

TEST_F(MaintenanceFrame, StatusFileNamesCarryNoCharacterOutsideTheirSet)
{
    Make();
    // Without a device there is nothing to add, so the name has neither device part, time nor
    // extension.
    EXPECT_EQ(frame->GetStatusFileName(), QStringLiteral("System_Status"));
    auto message = Message(0xC0A80114, DeviceRecord(0x00123456, 3, 0x05630000, "Desk 1"));
    frame->SelectDevice(message.get());
    // AB comes from the first two bytes of the default PID, 0x41 and 0x42. The space in the
    // hardware name becomes an underscore, and the time is the one fixed in Environment.
    EXPECT_EQ(frame->GetStatusFileName(), QStringLiteral("System_Status_AB_Desk_1_2021-04-20_16-14-55.tgz"));
    // A hardware name with a path in it stays one plain file name.
    auto hostile = Message(0xC0A80116, DeviceRecord(0x00123457, 3, 0x05630000, "../../x\\y"));
    frame->SelectDevice(hostile.get());
    const QString name = frame->GetStatusFileName();
    // Seven underscores follow AB: one separator and six for the characters of "../../". The
    // backslash between x and y gives one more.
    EXPECT_EQ(name, QStringLiteral("System_Status_AB_______x_y_2021-04-20_16-14-55.tgz"));
    // Plus, minus and underscore are kept, while dot, slash, space and a letter outside ASCII each
    // become one underscore. A dot is replaced as well, so an extension run through this function
    // would lose its dot.
    EXPECT_EQ(TMaintenance5Frm::SanitizedStatusName(QStringLiteral("a+b-c_d.e/f g\u00e4")),
              QStringLiteral("a+b-c_d_e_f_g_"));
}

TEST_F(MaintenanceFrame, StatusArchiveIsMailedFromASavedFileAndAFailureIsShown)
{
    Make();
    auto message = Message(0xC0A80114, DeviceRecord(0x00123456, 3, 0x05630000, "Desk"));
    ASSERT_TRUE(frame->SelectDevice(message.get()));
    // The device refuses the read at once: nothing is saved or mailed, its text is shown.
    m_s->device = [this](const QuorCANBlock &b) {
        // Other blocks get no reply. Only the start of the transfer is refused.
        if (b.Id != 0x99000000)
            return;
        // Zeroed first, so bytes 0 to 2 of the status and the transfer handle in byte 4 are 0.
        // With 0x42 in byte 3 the big-endian status reads 0x00000042.
        QuorCANBlock reply{};
        reply.Id = 0x99000000;
        reply.Handle = b.Handle;
        reply.Length = 6;
        reply.Data[3] = 0x42; // status 0x42
        reply.Data[5] = 'r';
        m_s->blocks.push_back(reply);
    };
    frame->SystemStatusSendExecute();
    // The status sent by the device is itself used as the id of the message, so 0x42 comes back
    // unchanged.
    EXPECT_EQ(ShownIds(), std::vector<std::uint32_t>{0x42});
    EXPECT_TRUE(mailed.empty());
    // The mail form hands the file over and reports a failure of the mail program.
    shown.clear();
    mailResult = false;
    const QString path = WriteFile(QStringLiteral("state.tgz"), "x");
    // The form gets its own mail hook and a copy of the message hooks. These refer to the fixture,
    // not to the temporary environment they were taken from, so they remain usable in the call
    // below.
    TSendMailDummyForm form(nullptr, path, [this](const QString &p) {
        mailed.push_back(p);
        return mailResult;
    }, Environment().Show);
    form.SendStatusMail(path);
    // The attempt is recorded although it fails: the file was handed over and the mail program
    // reported the failure.
    EXPECT_EQ(mailed, std::vector<QString>{path});
    EXPECT_EQ(ShownIds(), std::vector<std::uint32_t>{TMaintenance5Frm::kMsgMailFailed});
}

TEST(MaintenanceStatusFile, IsWrittenIntoAFolderOfItsOwnAndNeverThroughAPlantedLink)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString name = QStringLiteral("System_Status_AB_Desk_2021-04-20_16-14-55.tgz");
    // Somebody planted a link under the name, to a file of ours.
    const QString victim = temp.filePath(QStringLiteral("victim"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Writing straight to this name in the shared folder would follow the link and overwrite the
    // file behind it.
    ASSERT_TRUE(QFile::link(victim, temp.filePath(name)));

    QString error;
    const QString path = TMaintenance5Frm::WritePrivateTempFile(temp.path(), name, QByteArray("status"), error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const QFileInfo file(path);
    EXPECT_EQ(file.fileName(), name);
    EXPECT_FALSE(file.isSymLink());
    // Dropping the last path section leaves the parent of the file's folder, which must be the
    // given one. The file therefore lies exactly one level down, in a folder made for it.
    EXPECT_EQ(file.dir().absolutePath().section(QLatin1Char('/'), 0, -2), QDir(temp.path()).absolutePath());
    struct stat st{};
    // lstat describes the entry itself, where stat would follow a link and report its target. The
    // folder must be open to its owner alone.
    ASSERT_EQ(::lstat(QFile::encodeName(file.absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Masks out the owner's bits, so the file may have any owner rights but none for group or
    // others.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    QFile written(path), kept(victim);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("status"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    // Two sends under one name do not meet; a temporary folder that is missing is an error.
    const QString again = TMaintenance5Frm::WritePrivateTempFile(temp.path(), name, QByteArray("2"), error);
    EXPECT_FALSE(again.isEmpty());
    EXPECT_NE(again, path);
    // Emptied so that the text expected at the end can only come from the call that follows.
    error.clear();
    EXPECT_TRUE(TMaintenance5Frm::WritePrivateTempFile(temp.filePath(QStringLiteral("missing")), name, "x", error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MaintenanceFrame, ATransferWaitsOnTheProgressWindowAndItsCancelEndsItWithoutAnError)
{
    Make();
    auto message = Message(0xC0A80114, DeviceRecord(0x00123456, 3, 0x05630000, "Desk"));
    ASSERT_TRUE(frame->SelectDevice(message.get()));
    m_s->device = [](const QuorCANBlock &) {}; // the device never answers the start
    // The user presses Cancel once the window is up; that only happens if the wait serves it.
    bool cancelShown = false;
    // A zero timer fires on the next pass of the event loop, which first runs inside the wait of
    // SystemStatusSendExecute. Locals can be captured by reference because that call returns
    // before they go out of scope.
    QTimer::singleShot(0, frame.get(), [&] {
        Quor_ctrls::TProgressFrm *form = frame->ProgressDlg()->Form();
        cancelShown = !form->PnlCancel->isHidden();
        form->CancelBtn->click();
    });
    const auto before = m_s->clock;
    frame->SystemStatusSendExecute();
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(frame->Client()->TransferWasCancelled());
    // The scripted clock moves by one for each look the client takes, so the difference counts
    // looks and not real time. A cancel noticed late would let it run up to the limit.
    EXPECT_LT(m_s->clock - before, 120000) << "no start try ran its whole wait";
    EXPECT_TRUE(ShownIds().empty()) << "a cancel is no error";
    EXPECT_TRUE(mailed.empty());
    EXPECT_FALSE(frame->ProgressDlg()->Running());
}

TEST_F(MaintenanceFrame, DevicePagesOpenInTheDesktopBrowser)
{
    Make();
    auto message = Message(0xC0A8010A, DeviceRecord(0x00123456, 18));
    EXPECT_EQ(TMaintenance5Frm::GetDeviceUrl(message.get()), QStringLiteral("http://192.168.1.10/"));
    EXPECT_EQ(TMaintenance5Frm::GetDeviceUrl(nullptr), QString());
    frame->OpenDeviceWebPage(message.get());
    // A null message opens nothing, which is why the list still has a single entry.
    frame->OpenDeviceWebPage(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://192.168.1.10/")));
}

TEST_F(MaintenanceFrame, WithoutAServerTheClientIsMadeAgainOnTheNextSelection)
{
    Make();
    // Takes the server objects and the client away. Callers must expect Client() to be null
    // afterwards, while IsTransferActive can still be asked and answers no.
    frame->DisableComKestra();
    EXPECT_EQ(frame->GetComInterfaceCount(), 0);
    EXPECT_EQ(frame->Client(), nullptr);
    EXPECT_FALSE(frame->IsTransferActive());
    // Making the connection again needs no separate call: selecting a device rebuilds the client
    // first.
    SelectDevice(1);
    EXPECT_EQ(frame->GetComInterfaceCount(), 2);
}

TEST_F(MaintenanceFrame, ProgressStartsANewStepWhenTheDeviceBeginsWriting)
{
    Make();
    frame->BeginProgress(QStringLiteral("Uploading file"), true);
    Quor_ctrls::TProgressDlg *dlg = frame->ProgressDlg();
    EXPECT_TRUE(dlg->Running());
    EXPECT_TRUE(dlg->GetStayOnTop());
    EXPECT_TRUE(dlg->Tree()->Expanded());
    // While the first argument climbs from 0 to 1000 with the same total, the reports belong to
    // one task.
    frame->DCCProgress(0, 0, 1000);
    frame->DCCProgress(500, 500, 1000);
    frame->DCCProgress(1000, 1000, 1000);
    EXPECT_EQ(dlg->Tree()->Tasks().size(), 1u);
    EXPECT_EQ(dlg->GetLastProgressValue(), 1000);
    // The first argument drops back to 0 and the total changes to 700. That closes the first task
    // as done and opens a second one with its own count.
    frame->DCCProgress(0, 1000, 700);
    // The device's pass is a task of its own after the upload's.
    ASSERT_EQ(dlg->Tree()->Tasks().size(), 2u);
    EXPECT_EQ(dlg->Tree()->Tasks().front().State, Quor_ctrls::opmTaskDoneOK);
    EXPECT_EQ(dlg->Tree()->Tasks().back().Count, 700);
    frame->EndProgress();
    EXPECT_FALSE(dlg->Running());
    // The value -1 marks that no progress is running, to keep it apart from a real position of 0.
    EXPECT_EQ(dlg->GetLastProgressValue(), -1);
}

// ---- against the server test program and the simulated device ----

namespace {

// In the uploads below, a start block opens the transfer and its reply carries a status and a
// handle. Data blocks then carry the file and an end block closes it.
constexpr std::uint32_t kStart = 0x99000000, kData = 0x98000000, kEnd = 0x99000001;

// The frame's client reaches the server test program, which links to the simulated device.
class MaintenanceFrameOnDevice : public FrameTestBase
{
protected:
    // The steps depend on each other: the port is known once the device has started, and the
    // variable has to be set before the frame is made, because building the frame already creates
    // server objects. Tests add their device rules before calling this.
    void Start()
    {
        ASSERT_TRUE(m_env.SetUp(QStringLiteral(KESTRA_TEST_SERVER)));
        ASSERT_TRUE(device.Start());
        m_env.Keep("QUOR_TEST_DEVICE_PORT", QString::number(device.Port()));
        TMaintenance5Frm::TEnvironment env = Environment();
        env.Access.Create = [](const QUuid &classId, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            return TKestraRpcServerProxy::Create(classId, hr);
        };
        env.Access.Installer = [] { return nullptr; };
        env.ClientCreated = [](TQuorCommunicationClient &client) {
            // Unlike in Make, the client keeps its real clock here, so its waits take real time.
            client.UseInternalTimer = false;
            client.TicksSendFailed = 10;
            client.ShowUserMessage = [](std::uint32_t, const QString &) {};
        };
        frame = std::make_unique<TMaintenance5Frm>(nullptr, env);
        Select();
    }
    // A device record without a device id: the connection goes to its address (loopback).
    void Select(std::uint8_t type = 1)
    {
        // Drops the present connection first. Without it, selecting the same device again would
        // count as already connected and the assertion below would fail.
        frame->ReconnectExecute();
        auto message = Message(0x7F000001, DeviceRecord(0x00123456, type, 0x05630000, "Sim", 0));
        ASSERT_TRUE(frame->SelectDevice(message.get()));
    }
    // Closes the connection while the device and server still run, since both are members that are
    // destroyed after this. The frame or its client can be null when Start stopped at a failed
    // assertion.
    void TearDown() override
    {
        if (frame && frame->Client())
            frame->Client()->CloseConnection();
        FrameTestBase::TearDown();
    }
    // Returns the matching blocks in the order in which the device received them, leaving out
    // other traffic on the link.
    QList<DevSim::SimBlock> Only(std::initializer_list<std::uint32_t> ids) const
    {
        QList<DevSim::SimBlock> blocks;
        for (const DevSim::SimBlock &b : device.Received())
            if (std::find(ids.begin(), ids.end(), b.Id) != ids.end())
                blocks.push_back(b);
        return blocks;
    }

    TestSupport::TActivationEnvironment m_env;
    DevSim::SimTcpDevice device{DevSim::Generation::V6, 0x7F000001};
};

} // namespace

TEST_F(MaintenanceFrameOnDevice, AFirmwareFileOfTheRightTypeIsUploadedAsTheFirmwareFile)
{
    // The device takes the file: the start with handle 7, the end with status 0.
    device.AddRule(DevSim::SimRule::Answer(kStart, {DevSim::SimBlock::Make(kStart, Hex("00000000 07") + "w")}));
    // The handle 7 repeats the one given in the reply to the start, so both replies concern the
    // same transfer.
    device.AddRule(DevSim::SimRule::Answer(kEnd, {DevSim::SimBlock::Make(kEnd, Hex("00000000 07"))}));
    Start();
    // A device of type 1 takes router/mixer firmware (file type 3); no reboot afterwards.
    files = {WriteFile(QStringLiteral("mixer.fw9"), kFirmwareType3)};
    // Accepts the update and then declines the reboot. Without the second entry the default yes
    // would restart the device.
    answers = {TMaintenance5Frm::kAnswerYes, 7};
    frame->UpdateFirmwareExecute();
    EXPECT_EQ(ShownIds(), (std::vector<std::uint32_t>{TMaintenance5Frm::kMsgConfirmFirmware,
                                                      TMaintenance5Frm::kMsgRebootNow}));
    // The smallest complete upload has three blocks: start, one data block and end.
    ASSERT_TRUE(device.WaitReceived(3));
    const QList<DevSim::SimBlock> received = device.Received();
    QByteArray startData, image;
    int ends = 0;
    // Rebuilds the file from the data blocks by dropping the first five bytes of each and joining
    // the rest in order of arrival. The result must equal the whole file, so the 12 trailer bytes
    // are sent along with the image.
    for (const DevSim::SimBlock &b : received)
    {
        if (b.Id == kStart)
            startData = b.Data;
        else if (b.Id == kData)
            image += b.Data.mid(5);
        else if (b.Id == kEnd)
            ++ends;
    }
    EXPECT_TRUE(startData.contains("#Firmware")) << startData.toHex().toStdString();
    EXPECT_EQ(image, kFirmwareType3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(frame->ProgressDlg()->Running());
    EXPECT_TRUE(waited.empty()) << "no reboot was asked for";
}

TEST_F(MaintenanceFrameOnDevice, DeviceCommandsSendTheirBlocks)
{
    Start();
    frame->ResetHourMeterActnExecute();
    frame->LampTest->trigger(); // on
    frame->LampTest->trigger(); // off
    // The argument counts mixers from zero in steps of 256: 512 is 2 * 256, so the block carries
    // 02 and the question says mixer 3. In the next call 256 gives 01 and mixer 2.
    frame->ClearParameterMemory1Click(512); // mixer 3
    frame->SaveSnapShot(256);               // mixer 2, snapshot 0
    frame->FirmwareResetExecute();
    EXPECT_EQ(waited, std::vector<int>{TMaintenance5Frm::kRestartWaitMs});
    EXPECT_NE(frame->Client()->Status(), qcsConnected) << "the restart closes the connection";
    // The restart closed the connection, so the reboot command needs a new one before it can be
    // sent.
    Select();
    frame->SystemRebootExecute();

    struct Expected
    {
        std::uint32_t id;
        QByteArray data;
    };
    // Listed in the order of the calls above, since the comparison goes by position. Both lamp
    // test entries have the same id and differ in their byte, 01 for on and 00 for off.
    const Expected expected[] = {{0x40100008, {}},
                                 {0x40100009, Hex("01")},
                                 {0x40100009, Hex("00")},
                                 {0x111CFFFF, Hex("02")},
                                 {0x111C0000, Hex("0B 00 01")},
                                 {0x40100001, {}},
                                 {0x9A000000, QByteArray(reinterpret_cast<const char *>(TMaintenance5Frm::kRebootConfirm), 2)}};
    // Only the commands count; whatever else the link carries is not the frame's, so wait for the
    // commands themselves (the last one may still be on its way when the link's count is reached).
    const auto commands = [this] {
        return Only({0x40100008, 0x40100009, 0x111CFFFF, 0x111C0000, 0x40100001, 0x9A000000});
    };
    // Looks every 10 ms for at most 5 seconds and ends as soon as enough commands have arrived.
    for (int i = 0; i < 500 && commands().size() < qsizetype(std::size(expected)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const QList<DevSim::SimBlock> received = commands();
    // Stops the test when the counts differ, so the loop below can't index past the end of what
    // was received.
    ASSERT_EQ(received.size(), qsizetype(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[qsizetype(i)].Id, expected[i].id);
        EXPECT_EQ(received[qsizetype(i)].Data, expected[i].data);
    }
    // No answers are scripted, so both questions get yes. The list also shows that the lamp test,
    // the reset and the reboot asked nothing.
    EXPECT_EQ(ShownIds(), (std::vector<std::uint32_t>{TMaintenance5Frm::kMsgClearMemory,
                                                      TMaintenance5Frm::kMsgSaveDefaults}));
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("mixer 3")));
    EXPECT_TRUE(shown[1].Text.contains(QStringLiteral("mixer 2")));
    // One wait came from the firmware reset and one from the reboot.
    EXPECT_EQ(waited.size(), 2u);
}

TEST_F(MaintenanceFrameOnDevice, RestoringSnapshotsCountsSentFailedAndSkippedFiles)
{
    // The first start is refused, every later one taken.
    DevSim::SimRule refuse = DevSim::SimRule::Answer(kStart, {DevSim::SimBlock::Make(kStart, Hex("00000001 07") + "w")});
    // This rule answers once with status 1 and then steps aside for the next rule with the same
    // id. It has to be added first so that it catches the first file.
    refuse.Times = 1;
    device.AddRule(refuse);
    device.AddRule(DevSim::SimRule::Answer(kStart, {DevSim::SimBlock::Make(kStart, Hex("00000000 07") + "w")}));
    device.AddRule(DevSim::SimRule::Answer(kEnd, {DevSim::SimBlock::Make(kEnd, Hex("00000000 07"))}));
    Start();
    files = {WriteFile(QStringLiteral("a.sfc"), "QSF first"), WriteFile(QStringLiteral("b.sfm"), "no snapshot"),
             WriteFile(QStringLiteral("c.sfc"), "QSF third")};
    // a.sfc meets the refusal, b.sfm lacks the QSF that begins the other two and is skipped, and
    // c.sfc goes through. That makes one failed, one skipped and one sent, so a failure doesn't
    // end the run.
    frame->SystemRestoreSnapshotsExecute();
    ASSERT_EQ(ShownIds(), std::vector<std::uint32_t>{TMaintenance5Frm::kMsgRestoreSummary});
    EXPECT_EQ(shown[0].Text, QStringLiteral("Number of files selected to transfer : 3\n\nNumber of successfully "
                                            "transfered files: 1\nNumber of failed transfers: 1\nNumber of skipped "
                                            "files: 1 (no snapshot files)"));
    QStringList names;
    for (const DevSim::SimBlock &b : device.Received())
        if (b.Id == kStart)
            names << QString::fromLatin1(b.Data);
    // Two starts for three files: the skipped one was never offered to the device.
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[0].contains(QStringLiteral("/config/snapshots/a.sfc")));
    EXPECT_TRUE(names[1].contains(QStringLiteral("/config/snapshots/c.sfc")));
}

TEST_F(MaintenanceFrame, EnableProtocolSwitchesTheServersLoggingAndTheProtocolLog)
{
    Make();
    SelectDevice(1);
    // Reads the logging level from the second argument of each recorded SetLogging call, oldest
    // first.
    auto levels = [this] {
        std::vector<int> found;
        for (const auto &call : m_s->calls)
            if (call.first == Disp::SetLogging)
                found.push_back(call.second[1].toInt());
        return found;
    };
    // -1 when the client is made; off before and after the connection opens.
    EXPECT_EQ(levels(), (std::vector<int>{-1, 0, 0}));
    QuorCANBlock block{};
    block.Id = 0x01020000;
    TMessageSource source;
    source.ConnectionType = Kestralib_ns::qctTCP;
    source.Source = QStringLiteral("Desk");
    TProtocolFrm *protocol = frame->ProtocolForm();
    frame->DCCErrorMsgReceivedV6(block, source, 0);
    // Messages reach the memo when this timer step runs. Calling it by hand shows the outcome
    // without waiting, here that there was nothing to write.
    protocol->MemoLogUpdateTimer();
    EXPECT_TRUE(protocol->ProtocolMemo->toPlainText().isEmpty()) << "nothing is logged while the protocol is off";
    // Triggering the action must change both sides: the server's level and the form's own flag.
    frame->EnableProtocol->trigger();
    EXPECT_EQ(levels().back(), 1);
    EXPECT_TRUE(protocol->ProtocolEnabled());
    frame->DCCErrorMsgReceivedV6(block, source, 0);
    protocol->MemoLogUpdateTimer();
    EXPECT_TRUE(protocol->ProtocolMemo->toPlainText().contains(QStringLiteral(" MSG "))) << protocol->ProtocolMemo->toPlainText().toStdString();
    // Switched off in the protocol form: the tool's switch and the server follow.
    protocol->EnableProtocol->setChecked(false);
    // setChecked doesn't emit clicked, so the click handler is called by hand to stand in for the
    // user.
    protocol->EnableProtocolClick();
    EXPECT_FALSE(frame->EnableProtocol->isChecked());
    EXPECT_EQ(levels().back(), 0);
}

TEST_F(MaintenanceFrame, ReconnectMakesTheNextSelectionOpenANewConnection)
{
    Make();
    SelectDevice(1);
    ASSERT_TRUE(frame->Reconnect->isEnabled());
    frame->Reconnect->trigger();
    SelectDevice(1);
    // Without the reconnect the second selection would keep the connection and the count would
    // stay at 1.
    EXPECT_EQ(Calls(Disp::OpenConnection), 2);
}

TEST_F(MaintenanceFrame, NetworkSettingsRepliesReachTheNetworkForm)
{
    Make();
    SelectDevice(13);
    TSendNetworkConfigFrm *form = frame->NetworkConfigForm();
    frame->NetworkConfig->trigger();
    ASSERT_TRUE(form->isVisible());
    // The number is shown in hexadecimal without its leading zeros: 0x00123456 becomes 123456.
    EXPECT_EQ(form->SerialNo->text(), QStringLiteral("123456"));
    // The device answers the request with its settings (54 bytes: name, DHCP and addresses).
    QByteArray reply = Hex("FE000001 00123456");
    // Unlike in DeviceRecord, a longer name is not cut here but would lengthen the reply. The size
    // check below catches that: 8 + 21 + 1 + 6 * 4 = 54.
    reply += QByteArray("Desk-7").leftJustified(21, '\0');
    reply += Hex("00 C0A80114 FFFFFF00 C0A80101 C0A801FF 00000000 C0A80102");
    ASSERT_EQ(reply.size(), 54);
    auto message = Message(0xC0A80114, reply);
    // Handed straight to the frame's receive handler, which must pass it on to the open form. The
    // first address after the flag byte, C0A80114, then appears as 192.168.1.20.
    frame->DCCUDPV6Received(message.get());
    EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Desk-7"));
    EXPECT_EQ(form->IPAddress->text(), QStringLiteral("192.168.1.20"));
    form->hide();
}

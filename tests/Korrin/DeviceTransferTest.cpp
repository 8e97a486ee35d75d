// Sending the selected device's configuration to a device and reading it back, on a started
// program whose client reaches a simulated device through the server test program on loopback:
// the choice of the device, the information and date blocks, the firmware, controller, kind and
// identity checks, the size limit, the two device files, the read-back's replacement of the
// device, and on every way out the maintenance category with no connection left open.
#include "../platform/ChildProcessSupport.h"
#include "SimTcpDevice.h"
#include "SimUdpDevice.h"

#include "Consts.h"
#include "IQuorConnectionDialog.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "Korrin5.h"
#include "MsgTarget.h"
#include "QuorPropertyManager.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TProgressDlg.h"
#include "TProgressMonTreeFrm.h"
#include "TQuorCommunicationClient.h"
#include "TQuorConnectionDlgBase.h"
#include "TQuorDeviceInfo.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "TempRegistry.h"

#include "IBaseDevice.h"
#include "BlockFilterBase.h"
#include "Audio.h"
#include "IFittingProcessor.h"
#include "IHWInfoDB.h"
#include "IOUnit.h"
#include "NetDevice.h"
#include "ExtraData.h"
#include "IKRFileManager.h"
#include "HistoryItem.h"
#include "KRHistory.h"
#include "QuorTestPaths.h"

#include <QAction>
#include <functional>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include <thread>
#include <memory>
#include <vector>

namespace {

using DevSim::SimBlock;
using DevSim::SimRule;

constexpr uint32_t kFileStart = 0x99000000;
constexpr uint32_t kFileData = 0x98000000;
constexpr uint32_t kFileEnd = 0x99000001;
constexpr uint32_t kDeviceRecord = 0x9A000004;
constexpr uint32_t kDeviceInfo = 0x40100106;
constexpr uint32_t kDate = 0x40100103;
constexpr uint32_t kDateAnswer = 0x40100104;
constexpr uint32_t kDeviceIP = 0x7F000003;
constexpr uint32_t kServerIP = 0x7F000001;
constexpr uint32_t kSeedDSPModuleUnit = 14; // the new project's DSP module
constexpr uint32_t kSerial = 0xABC123;
constexpr uint32_t kProgramVersion = 0x08012500; // 8.1.37, build 0
constexpr uint32_t kController = 733;            // the seed device's type: the program's default

// The five texts of the seed database's "Plemora_EN", as the user reads them.
const QString kReadFailed = QStringLiteral(
    "Korrin was not able to identify Type and Version of the selected device!\nKorrin V7.x is only compatible "
    "with devices running firmware version 7.0.0 or above.");
const QString kNotGiven = QStringLiteral("Korrin was not able to identify the firmware version of the device!");
const QString kNotReady = QStringLiteral("The device is not ready.\n\nPlease wait 30 seconds and then try again.");

QString Mismatch(int major, int minor)
{
    return QStringLiteral("The firmware of the device is not supported by this korrin. You need to update the "
                          "firmware or use Korrin %1.%2 instead.")
        .arg(major)
        .arg(minor);
}

QString ControllerMismatch(int required, int device)
{
    return QStringLiteral("The selected device uses an logic controller which is not compatible with your "
                          "configuration.\n\nController required by config: %1\nController of device: %2\n\nThe "
                          "config will not be sent to device.\n\nPlease read the Korrin manual for further "
                          "information.")
        .arg(required)
        .arg(device);
}

uint32_t ProgramVersion()
{
    return kProgramVersion;
}

QByteArray Be16(quint16 v)
{
    QByteArray out(2, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray Be32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// The information answer: controller type, firmware word, further word and, when given, the
// resource container's version.
QByteArray Info(quint16 controller, quint32 firmware, std::optional<quint32> container = std::nullopt)
{
    QByteArray data = Be16(controller) + Be32(firmware) + Be32(0x11223344);
    if (container)
        data += Be32(*container);
    return data;
}

// A device's V6 broadcast as it stands on the wire: the message head, then the device record
// (serial word, device ID, project code, time stamp, hardware and device name, firmware, type).
QByteArray Broadcast(uint8_t device, uint32_t project, uint8_t type)
{
    QByteArray d = QByteArray::fromHex("FE0620050000002A01000026");
    d += Be32(kSerial);
    d.append(char(device));
    d += Be32(project);
    d += QByteArray::fromHex("00000000"
                             "4857000000000000"
                             "0000"
                             "4465736B000000000000"
                             "05630000");
    d.append(char(type));
    return d;
}

struct TShown
{
    uint32_t id;
    QString text;
    QString letters;
};

struct TDialogUse
{
    QString caption;
    Kestralib_ns::TDeviceAddr preset;
};

// The connection dialog as the user answers it: it offers the device that the server lists for
// the preset project and device, and is confirmed or cancelled.
class TAnsweredDialog : public IQuorConnectionDialog
{
public:
    TAnsweredDialog(TQuorCommunicationClient& client, std::vector<TDialogUse>& uses, bool confirm,
                    const std::function<void()>* whileUp = nullptr)
        : m_client(client), m_uses(uses), m_confirm(confirm), m_whileUp(whileUp)
    {
        m_uses.push_back({});
    }
    void SetCaption(const QString& caption) override { m_uses.back().caption = caption; }
    bool SetDeviceAddress(const Kestralib_ns::TDeviceAddr& address) override
    {
        m_uses.back().preset = address;
        return true;
    }
    bool GetDeviceAddress(Kestralib_ns::TDeviceAddr& address) override
    {
        return m_client.GetDeviceInfo(m_uses.back().preset.ProjectID, quint8(m_uses.back().preset.DeviceID),
                                      address);
    }
    int Execute() override
    {
        if (m_whileUp && *m_whileUp)
            (*m_whileUp)();
        return m_confirm ? kModalOk : kModalCancel;
    }

private:
    TQuorCommunicationClient& m_client;
    std::vector<TDialogUse>& m_uses;
    bool m_confirm;
    const std::function<void()>* m_whileUp;
};

struct TDeviceFile
{
    QByteArray name;
    QByteArray content;
};

class DeviceTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TQuorCommunicationClient::RegisterKestraTypes();
        ASSERT_TRUE(env.SetUp(QStringLiteral(KESTRA_TEST_SERVER)));
        ASSERT_TRUE(tcp.Start());
        ASSERT_TRUE(udp.Start());
        // A port that was free a moment ago: the server binds it when it starts.
        DevSim::SimUdpDevice probe(kServerIP);
        ASSERT_TRUE(probe.Start());
        const uint16_t udpPort = probe.Port();
        probe.Stop();
        env.Keep("QUOR_TEST_DEVICE_PORT", QString::number(tcp.Port()));
        env.Keep("QUOR_TEST_UDP_PORT", QString::number(udpPort));

        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            if (onShown)
                onShown(id);
            const auto answer = answers.find(id);
            return answer != answers.end() ? answer->second : 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        form = std::make_unique<TKRMainForm>();
        form->ModalRunner = [this](QDialog&) {
            ++modalForms;
            return 0;
        };
        form->TransferDate = [] { return QDate(2024, 3, 1); };
        form->StartKorrin();
        app = form->GetKR5App();
        ASSERT_TRUE(app);
        app->SetVersionCallback(&ProgramVersion);
        client = app->GetClient();
        ASSERT_TRUE(client);
        ASSERT_EQ(client->Status(), qcsDisconnected) << "the server answers";
        // The start installs the program's own forms; the user's answers stand in for them.
        SetConnectionDialogFactory([this](TQuorCommunicationClient& c) -> std::unique_ptr<IQuorConnectionDialog> {
            return std::make_unique<TAnsweredDialog>(c, dialogs, confirm, &whileChoosing);
        });
        manager = app->GetProjManager();
        ASSERT_TRUE(manager && manager->GetActive());
        device = app->GetSelectedDevice();
        ASSERT_TRUE(device);
        // The new project's device fits its DSP module: it writes its configuration as it is.
        QBuffer written;
        written.open(QIODevice::ReadWrite);
        ASSERT_TRUE(device->GetConfiguration(&written, nullptr, nullptr));
        // Every change of the project's views is told through the application's callback.
        const auto inner = app->OnProjectChangeControl;
        app->OnProjectChangeControl = [this, inner](int code) {
            codes.push_back(code);
            return inner ? inner(code) : 50;
        };
        projectCode = manager->GetActive()->GetProjectIDCode();
        deviceID = uint8_t(device->AsKRO()->AsBO()->GetID());
        // The device announces itself every 100 ms, as devices do from their start, for at most two
        // minutes; the test goes on once the server lists it.
        broadcaster = std::thread([this, udpPort, message = Broadcast(deviceID, projectCode, 13)] {
            for (int i = 0; i < 1200 && !stopBroadcasts; ++i) {
                udp.SendTo(message, kServerIP, udpPort);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        Kestralib_ns::TDeviceAddr listed;
        ASSERT_TRUE(TestSupport::Eventually([&] { return client->GetDeviceInfo(projectCode, deviceID, listed); }));
        shown.clear();
    }
    void TearDown() override
    {
        stopBroadcasts = true;
        if (broadcaster.joinable())
            broadcaster.join();
        SetConnectionDialogFactory({});
        codes.clear();
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter({});
        Krd_ns::TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_DEVICE_CONFIG_SIZE"), 196608);
    }

    // A device that takes files: every start and end is answered as accepted, under handle 7.
    void AcceptFiles()
    {
        tcp.AddRule(SimRule::Answer(kFileStart, {SimBlock::Make(kFileStart, QByteArray::fromHex("0000000007770000000000"))}));
        tcp.AddRule(SimRule::Answer(kFileEnd, {SimBlock::Make(kFileEnd, QByteArray::fromHex("00000000070000000000"))}));
    }
    void AnswerInfo(const QByteArray& data) { tcp.AddRule(SimRule::Answer(kDeviceInfo, {SimBlock::Make(kDeviceInfo, data)})); }
    // The next read of a file: the device sends it in blocks of 250 bytes under handle 7, then
    // its CRC-32.
    static SimRule ServeFile(const QByteArray& file)
    {
        QList<SimBlock> blocks{SimBlock::Make(kFileStart, QByteArray::fromHex("0000000007") + "r" +
                                                              Be32(quint32(file.size())) + QByteArray(1, '\0'))};
        for (qsizetype at = 0; at < file.size(); at += 250)
            blocks << SimBlock::Make(kFileData, Be32(quint32(at)) + QByteArray(1, '\7') + file.mid(at, 250));
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(file.constData()), uInt(file.size())));
        blocks << SimBlock::Make(kFileEnd, QByteArray::fromHex("0000000007") + Be32(crc));
        SimRule rule = SimRule::Answer(kFileStart, blocks);
        rule.Times = 1;
        return rule;
    }
    // A device of the project's own controller and the program's firmware that takes files; it
    // sends no broadcast record, so it counts as the project's own device.
    void MatchingDevice(std::optional<quint32> container = std::nullopt)
    {
        AnswerInfo(Info(kController, kProgramVersion, container));
        AcceptFiles();
    }
    // The files the device received, in order.
    std::vector<TDeviceFile> Received() const
    {
        std::vector<TDeviceFile> files;
        for (const SimBlock& b : tcp.Received()) {
            if (b.Id == kFileStart && b.Data.size() > 11 && b.Data[5] == 'w')
                files.push_back({b.Data.mid(11, quint8(b.Data[10])), {}});
            else if (b.Id == kFileData && !files.empty())
                files.back().content += b.Data.mid(5);
        }
        return files;
    }
    std::vector<QByteArray> ReceivedNames() const
    {
        std::vector<QByteArray> names;
        for (const TDeviceFile& f : Received())
            names.push_back(f.name);
        return names;
    }
    QList<SimBlock> ReceivedOf(uint32_t id) const
    {
        QList<SimBlock> blocks;
        for (const SimBlock& b : tcp.Received())
            if (b.Id == id)
                blocks << b;
        return blocks;
    }
    std::vector<uint32_t> ShownIds() const
    {
        std::vector<uint32_t> ids;
        for (const TShown& s : shown)
            ids.push_back(s.id);
        return ids;
    }
    // What the selected device sends, written as the action writes it.
    QByteArray Configuration()
    {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        EXPECT_TRUE(device->GetConfiguration(&stream, nullptr, nullptr));
        return stream.data();
    }
    quint32 ContainerVersion()
    {
        Krd_ns::IKRFileManager* files = manager->GetActive()->GetExtraData()->GetFileManager();
        return files->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("ContainerVersion"));
    }
    // Every way out: the client is back in maintenance and holds no device connection.
    void ExpectClosed()
    {
        EXPECT_EQ(client->ConnectionCategory(), ccMaintainance);
        EXPECT_EQ(client->Status(), qcsDisconnected);
        EXPECT_FALSE(form->IsProgressRunning());
    }

    TempRegistry registry;
    TestSupport::TActivationEnvironment env;
    DevSim::SimTcpDevice tcp{DevSim::Generation::V6, kDeviceIP};
    DevSim::SimUdpDevice udp{kDeviceIP};
    std::unique_ptr<TKRMainForm> form;
    TKR5App* app = nullptr;
    TQuorCommunicationClient* client = nullptr;
    Krd_ns::TKRProjectManager* manager = nullptr;
    Krd_ns::IBaseDevice* device = nullptr;
    uint32_t projectCode = 0;
    uint8_t deviceID = 0;
    std::vector<TShown> shown;
    std::map<uint32_t, int> answers;
    std::function<void(uint32_t)> onShown; // runs while a message is up
    std::function<void()> whileChoosing;   // runs while the device choice is up
    std::vector<TDialogUse> dialogs;
    bool confirm = true;
    int modalForms = 0;
    std::vector<int> codes; // the project change codes the main window was given
    std::thread broadcaster;
    std::atomic<bool> stopBroadcasts{false};
};

} // namespace

// Without a selected device neither transfer nor the destination choice goes further than the
// message; no dialog is shown.
TEST_F(DeviceTransfer, WithoutASelectedDeviceOnlyTheMessageIsShown)
{
    manager->CloseProject();
    ASSERT_EQ(app->GetSelectedDevice(), nullptr);
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"load to device", [this] { form->TransferLoadToDeviceExecute(); }},
        {"load from device", [this] { form->TransferLoadFromDeviceExecute(); }},
        {"destination", [this] { EXPECT_EQ(form->SelectDestinationDevice(QStringLiteral("Pick")), 0); }},
    };
    for (const auto& [name, run] : entries) {
        shown.clear();
        run();
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(shown[0].id, 0xA0020025u) << name;
        EXPECT_EQ(shown[0].text, "No device selected!") << name;
        EXPECT_TRUE(dialogs.empty()) << name;
        ExpectClosed();
    }
}

// The dialog is preset with kind 1, the project code packed from "ProjectID" (first character
// in the highest byte, missing ones 0) and the device's ID, titled with the caption; cancelling
// it ends silently, also through the window message with its caption text.
TEST_F(DeviceTransfer, TheDialogIsPresetWithTheProjectCodeAndCancelEndsSilently)
{
    confirm = false;
    const struct
    {
        const char* projectID;
        uint32_t code;
    } cases[] = {{"QZ7A", 0x515A3741}, {"AB", 0x41420000}, {"WXYZ9", 0x5758595A}};
    for (const auto& c : cases) {
        dialogs.clear();
        manager->GetActive()->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"),
                                                                         QLatin1StringView(c.projectID));
        form->TransferLoadToDeviceExecute();
        ASSERT_EQ(dialogs.size(), 1u) << c.projectID;
        EXPECT_EQ(dialogs[0].caption, "Select destination device");
        EXPECT_EQ(dialogs[0].preset.ConnectionKind, Kestralib_ns::qckBroadcast);
        EXPECT_EQ(dialogs[0].preset.ProjectID, c.code) << c.projectID;
        EXPECT_EQ(dialogs[0].preset.DeviceID, deviceID);
        EXPECT_TRUE(shown.empty()) << c.projectID;
        ExpectClosed();
    }
    const QString caption = QStringLiteral("Choose the studio's core");
    EXPECT_EQ(form->GetWindow()->send(TKRMainForm::kMsgSelectDestination, quintptr(caption.utf16()), 0), 0);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].caption, caption);
    EXPECT_TRUE(client->FDialogCaption.isEmpty()) << "the caption is the one choice's";
    EXPECT_TRUE(ReceivedNames().empty());
}

// A transfer runs alone: while it waits for the user (the device choice, the warning) the other
// transfer, the same one again and the file actions start nothing, and both transfer actions are
// disabled; once it ended they are there again.
TEST_F(DeviceTransfer, NoSecondTransferOrFileActionStartsInsideATransfer)
{
    confirm = false;
    answers[TKRMainForm::kMsgReadBackWarning] = 6; // Yes
    Krd_ns::TKRProject* project = manager->GetActive();
    QAction* toDevice = form->Action(QStringLiteral("TransferLoadToDevice"));
    QAction* fromDevice = form->Action(QStringLiteral("TransferLoadFromDevice"));
    std::vector<bool> enabled;
    whileChoosing = [&] {
        EXPECT_TRUE(form->IsTransferRunning());
        form->KRMainActionListUpdate();
        enabled.push_back(toDevice->isEnabled());
        enabled.push_back(fromDevice->isEnabled());
        // The user's clicks that reach the window meanwhile, as a handler receives them.
        form->TransferLoadToDeviceExecute();
        form->TransferLoadFromDeviceExecute();
        form->FileNewExecute();
        form->DoFileSave(TKRMainForm::kKindPMX, true, false);
    };
    int fileDialogs = 0;
    form->FileDialogRunner = [&fileDialogs](TKRFileDialog&) {
        ++fileDialogs;
        return false;
    };
    for (const auto& [name, transfer] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"to device", [this] { form->TransferLoadToDeviceExecute(); }},
             {"from device", [this] { form->TransferLoadFromDeviceExecute(); }}}) {
        SCOPED_TRACE(name);
        dialogs.clear();
        shown.clear();
        enabled.clear();
        transfer();
        EXPECT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
        EXPECT_EQ(manager->GetActive(), project);
        EXPECT_EQ(fileDialogs, 0);
        EXPECT_FALSE(form->IsTransferRunning());
        ExpectClosed();
    }
    whileChoosing = {};
    form->KRMainActionListUpdate();
    EXPECT_TRUE(fromDevice->isEnabled());
}

// Confirmed, the window message opens the connection to the listed device and answers 1.
TEST_F(DeviceTransfer, TheWindowMessageOpensTheChosenDevice)
{
    const QString caption = QStringLiteral("Select destination device");
    EXPECT_EQ(form->GetWindow()->send(TKRMainForm::kMsgSelectDestination, quintptr(caption.utf16()), 0), 1);
    EXPECT_EQ(client->Status(), qcsConnected);
    EXPECT_EQ(client->SerialNr, kSerial);
    client->CloseConnection();
}

// The whole road of a device that is the project's own: the information request without data,
// the date block of the default controller, the request of the broadcast record (unanswered: the
// identities count as equal), no question, and only the configuration sent, byte for byte as the
// device writes it, when the container is the same.
TEST_F(DeviceTransfer, AMatchingDeviceGetsTheConfigurationAtOnce)
{
    MatchingDevice(ContainerVersion());
    const QByteArray expected = Configuration();
    ASSERT_FALSE(expected.isEmpty());
    form->Action(QStringLiteral("TransferLoadToDevice"))->trigger();

    for (const TShown& m : shown)
        ADD_FAILURE() << std::hex << m.id << " " << m.text.toStdString();
    ASSERT_EQ(dialogs.size(), 1u);
    const QList<SimBlock> info = ReceivedOf(kDeviceInfo);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].Length, 0);
    // Unanswered, the date block is sent again by the client's retries: each time the same.
    const QList<SimBlock> date = ReceivedOf(kDate);
    ASSERT_FALSE(date.isEmpty());
    for (const SimBlock& b : date)
        EXPECT_EQ(b.Data.toHex(), "4d4702") << "19783 days from 1 January 1970 to 1 March 2024, then 2";
    // The record is asked for without data (the server's own keep-alives share its ID).
    const QList<SimBlock> record = ReceivedOf(kDeviceRecord);
    ASSERT_FALSE(record.isEmpty());
    for (const SimBlock& b : record)
        EXPECT_EQ(b.Length, 0);
    const std::vector<TDeviceFile> files = Received();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "#Config");
    EXPECT_EQ(files[0].content, expected);
    // The end block carries the CRC-32 of the file.
    const QList<SimBlock> ends = ReceivedOf(kFileEnd);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(qFromBigEndian<quint32>(ends[0].Data.constData() + 5),
              quint32(crc32(0, reinterpret_cast<const Bytef*>(expected.constData()), uInt(expected.size()))));
    ExpectClosed();
}

// The resource container goes first whenever the device reports another version, and always
// when its answer is too short to carry one.
struct TContainerCase
{
    const char* name;
    int offset; // the device's version against the project's; none: an answer of 10 bytes
    bool sendsContainer;
};

class DeviceContainers : public DeviceTransfer, public ::testing::WithParamInterface<TContainerCase>
{
};

TEST_P(DeviceContainers, TheResourceContainerIsSentWhenTheDeviceHoldsAnother)
{
    const TContainerCase c = GetParam();
    QBuffer container;
    container.open(QIODevice::ReadWrite);
    ASSERT_TRUE(manager->GetActive()->GetExtraData()->GetFileManager()->WriteContainer(nullptr, &container));
    std::optional<quint32> version;
    if (c.offset >= 0)
        version = ContainerVersion() + quint32(c.offset);
    MatchingDevice(version);
    form->TransferLoadToDeviceExecute();
    const std::vector<TDeviceFile> files = Received();
    std::vector<QByteArray> names;
    for (const TDeviceFile& f : files)
        names.push_back(f.name);
    const std::vector<QByteArray> both{"/config/data", "#Config"};
    const std::vector<QByteArray> configOnly{"#Config"};
    EXPECT_EQ(names, c.sendsContainer ? both : configOnly);
    if (c.sendsContainer && !files.empty()) {
        EXPECT_EQ(files[0].content, container.data());
    }
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].text.toStdString());
    ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(Versions, DeviceContainers,
                         ::testing::Values(TContainerCase{"short", -1, true}, TContainerCase{"same", 0, false},
                                           TContainerCase{"other", 1, true}));

// The firmware warning: only for a low byte of 0 or 1 and another major and minor version than
// the program's; the check goes on after it.
struct TFirmwareCase
{
    quint32 firmware;
    const char* text; // none: no warning; "mismatch": the 7.2 text
};

class DeviceFirmware : public DeviceTransfer, public ::testing::WithParamInterface<TFirmwareCase>
{
};

TEST_P(DeviceFirmware, TheFirmwareWarningDependsOnTheLowByteAndTheVersion)
{
    const TFirmwareCase c = GetParam();
    AnswerInfo(Info(kController, c.firmware));
    ASSERT_EQ(form->SelectDestinationDevice(QStringLiteral("Select destination device")), 1);
    TQuorDeviceInfo info;
    EXPECT_TRUE(form->CheckDevice(device, false, info));
    client->CloseConnection();
    EXPECT_EQ(info.FirmwareWord, c.firmware);
    const QString expected = !c.text ? QString() : QLatin1StringView(c.text) == "mismatch" ? Mismatch(7, 2) : kNotGiven;
    if (expected.isEmpty()) {
        EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].text.toStdString());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].id, 0xA0020032u);
        EXPECT_EQ(shown[0].text, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, DeviceFirmware,
                         ::testing::Values(TFirmwareCase{0x00000000, "not given"}, TFirmwareCase{0x07020000, "mismatch"},
                                           TFirmwareCase{0x07020001, "mismatch"}, TFirmwareCase{0x07020002, nullptr},
                                           TFirmwareCase{0x070200FF, nullptr},
                                           TFirmwareCase{0x08013700, nullptr}, // the program's 8.1, another release
                                           TFirmwareCase{0x08010001, nullptr}));

// The controller the device reports: 0 is "not ready", another type than the project device's
// is refused unless the device is loadable to it (the new project's core lists 734); a
// device of the default controller that answers the date block counts as the project's type and
// the program's version whatever it reported.
struct TControllerCase
{
    const char* name;
    quint16 controller;
    bool dated;
    bool passes;
};

// Cases are named by what they are: the printed bytes would hold the name's address, which differs
// from run to run.
void PrintTo(const TControllerCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceControllers : public DeviceTransfer, public ::testing::WithParamInterface<TControllerCase>
{
protected:
    // The check of one project device against the case's reported controller.
    void ExpectChecked(Krd_ns::IBaseDevice* checked)
    {
        const TControllerCase c = GetParam();
        AnswerInfo(Info(c.controller, 0x05630000, 0));
        if (c.dated)
            tcp.AddRule(SimRule::Answer(kDate, {SimBlock::Make(kDateAnswer, {})}));
        ASSERT_EQ(form->SelectDestinationDevice(QStringLiteral("Select destination device")), 1);
        TQuorDeviceInfo info;
        EXPECT_EQ(form->CheckDevice(checked, false, info), c.passes);
        client->CloseConnection();
        std::vector<QString> texts;
        for (const TShown& s : shown)
            texts.push_back(s.text);
        if (c.dated) {
            EXPECT_EQ(info.ControllerType, kController);
            EXPECT_EQ(info.FirmwareWord, kProgramVersion);
            EXPECT_TRUE(texts.empty());
            return;
        }
        // The firmware 5.99 is told first; the transfer goes on after that.
        std::vector<QString> expected{Mismatch(5, 99)};
        if (c.controller == 0)
            expected.push_back(kNotReady);
        else if (!c.passes)
            expected.push_back(ControllerMismatch(733, c.controller));
        EXPECT_EQ(texts, expected);
        for (const TShown& s : shown)
            EXPECT_EQ(s.id, 0xA0020032u);
    }
};

TEST_P(DeviceControllers, TheReportedControllerDecidesWhetherTheTransferGoesOn)
{
    ExpectChecked(device);
}

// A clone, as the project tree's "Clone ..." adds it, has no units and no list of its own: the
// device it is made from is checked in its place, its types and its list.
TEST_P(DeviceControllers, ACloneIsCheckedAsTheDeviceItIsMadeFrom)
{
    ASSERT_TRUE(manager->AddClones(device, 1));
    Bo_ns::IBOBaseVector* clones = manager->GetActive()->GetCloneDevices();
    ASSERT_EQ(clones->Size(), 1u);
    auto* clone = dynamic_cast<Krd_ns::IBaseDevice*>(clones->GetByIndex(0));
    ASSERT_TRUE(clone);
    ASSERT_EQ(clone->GetDeviceKind(), 12);
    ExpectChecked(clone);
}

INSTANTIATE_TEST_SUITE_P(Types, DeviceControllers,
                         ::testing::Values(TControllerCase{"not ready", 0, false, false},
                                           TControllerCase{"other controller", 731, false, false},
                                           TControllerCase{"loadable controller", 734, false, true},
                                           TControllerCase{"own controller", 733, false, true},
                                           TControllerCase{"not ready but dated", 0, true, true}));

// A device that answers no information request cannot be identified: the transfer ends there.
TEST_F(DeviceTransfer, ASilentDeviceIsNotIdentified)
{
    AcceptFiles();
    form->TransferLoadToDeviceExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 0xA0020032u);
    EXPECT_EQ(shown[0].text, kReadFailed);
    EXPECT_EQ(shown[0].letters, "A");
    EXPECT_TRUE(ReceivedNames().empty());
    ExpectClosed();
}

// The device type of the broadcast record against the project device's kind (7): type 2 is a
// router (3), the network family 7, any other a standard device (2).
struct TKindCase
{
    uint8_t type;
    bool accepted;
};

void PrintTo(const TKindCase& c, std::ostream* os)
{
    *os << "type " << int(c.type) << (c.accepted ? " accepted" : " refused");
}

class DeviceKinds : public DeviceTransfer, public ::testing::WithParamInterface<TKindCase>
{
};

TEST_P(DeviceKinds, TheBroadcastDeviceTypeMustGiveTheProjectDevicesKind)
{
    ASSERT_EQ(device->GetDeviceKind(), 7);
    const TKindCase c = GetParam();
    AnswerInfo(Info(kController, kProgramVersion, ContainerVersion()));
    // Device 3 of the project: a kind that matches leads on to the question about the IDs.
    tcp.AddRule(SimRule::Answer(kDeviceRecord, {SimBlock::Make(kDeviceRecord, Broadcast(3, projectCode, c.type))}));
    answers[0x60020000] = 7;
    form->TransferLoadToDeviceExecute();
    ASSERT_EQ(shown.size(), 1u);
    if (c.accepted) {
        EXPECT_EQ(shown[0].id, 0x60020000u);
    } else {
        EXPECT_EQ(shown[0].id, 0xA102000Cu);
        EXPECT_EQ(shown[0].text, "Device types are different.\n\nStandard and router device "
                                 "configurations\nare not interchangeable.");
    }
    EXPECT_TRUE(ReceivedNames().empty());
    ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(BroadcastTypes, DeviceKinds,
                         ::testing::Values(TKindCase{2, false}, TKindCase{8, true}, TKindCase{9, true},
                                           TKindCase{10, true}, TKindCase{13, true}, TKindCase{14, true},
                                           TKindCase{15, true}, TKindCase{17, true}, TKindCase{0, false},
                                           TKindCase{1, false}, TKindCase{3, false}, TKindCase{11, false},
                                           TKindCase{16, false}, TKindCase{42, false}));

// Other IDs in the device are asked about; No sends nothing, Yes sends.
class DeviceIdentities : public DeviceTransfer
{
protected:
    // The question asked when the device reports the IDs, and whether the configuration went.
    std::pair<QString, bool> Transfer(uint8_t id, uint32_t project, int answer)
    {
        AnswerInfo(Info(kController, kProgramVersion, ContainerVersion()));
        tcp.AddRule(SimRule::Answer(kDeviceRecord, {SimBlock::Make(kDeviceRecord, Broadcast(id, project, 13))}));
        AcceptFiles();
        answers[0x60020000] = answer;
        form->TransferLoadToDeviceExecute();
        ExpectClosed();
        EXPECT_EQ(shown.size(), 1u);
        if (shown.size() != 1)
            return {};
        EXPECT_EQ(shown[0].id, 0x60020000u);
        EXPECT_EQ(shown[0].letters, "YN");
        return {shown[0].text, ReceivedNames() == std::vector<QByteArray>{"#Config"}};
    }
    QString ProjectID()
    {
        return manager->GetActive()->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"),
                                                                                 nullptr, QString());
    }
};

TEST_F(DeviceIdentities, AnotherDeviceIDDeclinedSendsNothing)
{
    const auto [question, sent] = Transfer(3, projectCode, 7);
    EXPECT_EQ(question,
              QStringLiteral("Device ID in Korrin is %1, device ID in device is 3.\n\nSave data to device?").arg(deviceID));
    EXPECT_FALSE(sent);
}

TEST_F(DeviceIdentities, BothIDsOtherAndConfirmedGoesOnToTheSending)
{
    const QString projectID = ProjectID();
    ASSERT_EQ(projectID.size(), 4);
    QString otherID = projectID;
    otherID[0] = QChar(projectID[0].unicode() ^ 1);
    // A limit of one byte: past the question the size check refuses, so Yes shows it went on.
    Krd_ns::TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_DEVICE_CONFIG_SIZE"), 1);
    AnswerInfo(Info(kController, kProgramVersion, ContainerVersion()));
    tcp.AddRule(SimRule::Answer(kDeviceRecord, {SimBlock::Make(kDeviceRecord, Broadcast(3, projectCode ^ 0x01000000, 13))}));
    answers[0x60020000] = 6;
    form->TransferLoadToDeviceExecute();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, 0x60020000u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Project ID in Korrin is %1, project ID in device is %2.\nDevice ID in "
                                            "Korrin is %3, device ID in device is 3.\n\nSave data to device?")
                                 .arg(projectID, otherID)
                                 .arg(deviceID));
    EXPECT_EQ(shown[1].id, 0xA002005Bu);
    ExpectClosed();
}

// The link lost while the question is up: the client counts itself disconnected, yet the server
// still holds its connection. The way out closes it there too, so the next transfer connects.
TEST_F(DeviceIdentities, AConnectionTheClientLostIsClosedSoTheNextTransferConnects)
{
    onShown = [this](uint32_t id) {
        if (id == 0x60020000)
            client->SetStatus(qcsDisconnected);
    };
    EXPECT_FALSE(Transfer(3, projectCode, 7).second);
    onShown = {};
    shown.clear();
    const auto [question, sent] = Transfer(3, projectCode, 6);
    EXPECT_FALSE(question.isEmpty()) << "the second transfer connected and asked";
    EXPECT_TRUE(sent);
}

// A configuration exactly as large as the device's limit is sent; one byte more is refused with
// the excess.
TEST_F(DeviceTransfer, TheSizeLimitIsInclusive)
{
    MatchingDevice(ContainerVersion());
    const QByteArray configuration = Configuration();
    ASSERT_EQ(Configuration().size(), configuration.size()) << "the device writes the same size each time";
    const auto limit = [](qint64 size) {
        Krd_ns::TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_DEVICE_CONFIG_SIZE"), quint32(size));
    };
    limit(configuration.size());
    ASSERT_EQ(device->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_CONFIG_SIZE"), nullptr, 0),
              quint32(configuration.size()));
    form->TransferLoadToDeviceExecute();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ReceivedNames(), std::vector<QByteArray>{"#Config"});

    limit(configuration.size() - 1);
    form->TransferLoadToDeviceExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 0xA002005Bu);
    EXPECT_EQ(shown[0].text, "The configuration exceeds the possible size for 1 bytes. Try to remove unsed objects "
                             "and/or shorten strings to solve this problem.\n\n The configuration is not sent to "
                             "the device.");
    EXPECT_EQ(ReceivedNames().size(), 1u) << "nothing more was sent";
    ExpectClosed();
}

// A resource container that the device refuses stops the transfer before the configuration; the
// device's status is shown as the message with its text.
TEST_F(DeviceTransfer, ARefusedContainerPreventsTheConfiguration)
{
    AnswerInfo(Info(kController, kProgramVersion));
    tcp.AddRule(SimRule::Answer(
        kFileStart, {SimBlock::Make(kFileStart, Be32(0xA0020077) + QByteArray::fromHex("0777000000000A") + "Disk full!")}));
    form->TransferLoadToDeviceExecute();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 0xA0020077u);
    EXPECT_EQ(shown[0].text, "Disk full!");
    EXPECT_EQ(ReceivedNames(), std::vector<QByteArray>{"/config/data"});
    ExpectClosed();
}

// Read-back: the warning asked with "YNT9" first; then the device's configuration replaces the
// selected device, noted as coming from the connected device's serial number, and the views are
// let go of and taken again around it, also when the replacement fails.
TEST_F(DeviceTransfer, ReadBackReplacesTheDeviceBetweenChangeCodesOneAndThree)
{
    // What the device holds: the selected device's configuration as "Load to Device" sends it.
    const QByteArray configuration = Configuration();
    ASSERT_FALSE(configuration.isEmpty());
    const QByteArray garbage("no configuration at all");
    AnswerInfo(Info(0, 0));
    tcp.AddRule(ServeFile(configuration));
    tcp.AddRule(ServeFile(garbage));

    // Declined: nothing happens.
    answers[0x2002004F] = 7;
    form->Action(QStringLiteral("TransferLoadFromDevice"))->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 0x2002004Fu);
    EXPECT_EQ(shown[0].letters, "YNT9");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(codes.empty());
    ExpectClosed();

    answers[0x2002004F] = 6;
    Krd_ns::TKRProject* project = manager->GetActive();
    Krd_ns::TKRHistory& history = project->GetHistoryVector();
    const quint32 entries = history.GetCount();
    shown.clear();
    form->TransferLoadFromDeviceExecute();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "Select source device");
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
    EXPECT_EQ(ShownIds(), std::vector<uint32_t>{0x2002004F}) << "read back without the firmware and controller checks";
    QStringList added;
    for (quint32 i = entries; i < history.GetCount(); ++i)
        added << history.GetItem(i)->GetMessage();
    EXPECT_TRUE(added.join(u'|').contains(QStringLiteral(" replaced from net: MAC: abc123"))) << added.join(u'|').toStdString();
    ExpectClosed();

    // A stream that is no configuration: the device stays, and code 3 follows all the same.
    codes.clear();
    const quint32 after = history.GetCount();
    form->TransferLoadFromDeviceExecute();
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
    EXPECT_EQ(history.GetCount(), after);
    EXPECT_EQ(app->GetSelectedDevice(), device);
    ExpectClosed();
}

// What "Load to Device" sent comes back by "Load from Device" as it went: read with the options
// it was written with, the device is taken without a question and writes the same configuration
// again, its names and numbers as they were.
TEST_F(DeviceTransfer, AConfigurationSentIsReadBackEqual)
{
    Bo_ns::TBlockFilterBase::SetWriteClock([] { return quint32(0x5F5E1000); });
    // The device takes the one file it is sent, then sends it back when asked.
    AnswerInfo(Info(kController, kProgramVersion, ContainerVersion()));
    SimRule takes = SimRule::Answer(kFileStart, {SimBlock::Make(kFileStart, QByteArray::fromHex("0000000007770000000000"))});
    takes.Times = 1;
    tcp.AddRule(takes);
    tcp.AddRule(SimRule::Answer(kFileEnd, {SimBlock::Make(kFileEnd, QByteArray::fromHex("00000000070000000000"))}));
    form->Action(QStringLiteral("TransferLoadToDevice"))->trigger();
    const std::vector<TDeviceFile> files = Received();
    ASSERT_EQ(files.size(), 1u);
    const QByteArray sent = files[0].content;
    ASSERT_EQ(sent, Configuration());
    const QString name = device->AsKRO()->GetLabelValue()->GetText();
    auto* audio = dynamic_cast<Krd_ns::TAudio*>(device->GetAudio());
    ASSERT_TRUE(audio && audio->GetVector(Krd_ns::TAudio::FaderChs)->Size() > 0);
    const quint32 channels = audio->GetVector(Krd_ns::TAudio::FaderChs)->Size();

    tcp.AddRule(ServeFile(sent));
    answers[0x2002004F] = 6;
    shown.clear();
    form->TransferLoadFromDeviceExecute();
    EXPECT_EQ(ShownIds(), std::vector<uint32_t>{0x2002004F}) << "no question and no refusal (0x21020024)";
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
    Krd_ns::IBaseDevice* readBack = app->GetSelectedDevice();
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->AsKRO()->GetLabelValue()->GetText(), name);
    auto* readAudio = dynamic_cast<Krd_ns::TAudio*>(readBack->GetAudio());
    ASSERT_TRUE(readAudio);
    EXPECT_EQ(readAudio->GetVector(Krd_ns::TAudio::FaderChs)->Size(), channels);
    device = readBack;
    EXPECT_EQ(Configuration(), sent) << "every stored value as it was sent";
    ExpectClosed();
    Bo_ns::TBlockFilterBase::SetWriteClock({});
}

// A read that the device refuses is shown with the device's status and text; the project stays.
TEST_F(DeviceTransfer, ARefusedReadChangesNothing)
{
    answers[0x2002004F] = 6;
    AnswerInfo(Info(0, 0));
    tcp.AddRule(SimRule::Answer(
        kFileStart, {SimBlock::Make(kFileStart, Be32(0xA0020078) + QByteArray::fromHex("0772000000000A") + "No config!")}));
    form->TransferLoadFromDeviceExecute();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].id, 0xA0020078u);
    EXPECT_EQ(shown[1].text, "No config!");
    EXPECT_TRUE(codes.empty());
    ExpectClosed();
}

// The client's progress reaches the progress dialog: its total and position.
TEST_F(DeviceTransfer, TheClientsProgressMovesTheProgressDialog)
{
    form->BeginProgress(QStringLiteral("Sending Data to Device"), false);
    ASSERT_TRUE(client->OnProgress);
    client->OnProgress(client, 50, 50, 200);
    ASSERT_TRUE(form->ProgressDlg());
    EXPECT_EQ(form->ProgressDlg()->GetLastProgressValue(), 50);
    client->OnProgress(client, 150, 150, 200);
    EXPECT_EQ(form->ProgressDlg()->GetLastProgressValue(), 150);
    form->EndProgress();
}

// The configuration writer reports how far it has come but no total: the progress of
// "Load to Device" counts against the total of the last analysis pass, the project's save.
TEST_F(DeviceTransfer, PreparingTheConfigurationCountsAgainstTheLastAnalysis)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form->FileDialogRunner = [&dir](TKRFileDialog& dialog) {
        dialog.FileName = dir.filePath(QStringLiteral("counted.pmx"));
        return true;
    };
    ASSERT_TRUE(form->DoFileSaveAs());
    // The filters' progress reports are spaced process-wide (a project read spaces them 100 ms):
    // the writer's first report must not fall in the space a read before it left.
    QThread::msleep(150);

    confirm = false;
    form->TransferLoadToDeviceExecute();
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(form->ProgressDlg());
    const Quor_ctrls::TOpmTreeTask* prepare = nullptr;
    for (const Quor_ctrls::TOpmTreeTask& task : form->ProgressDlg()->Tree()->Tasks())
        if (task.Name == "Prepare device config")
            prepare = &task;
    ASSERT_TRUE(prepare);
    // The writer itself reports a total of 0.
    EXPECT_GT(prepare->Count, 0);
    EXPECT_GT(prepare->Position, 0);
}

// A person's view of "&Load to Device" on the seed project: the program's own connection dialog,
// titled for the destination and listing the simulated device; the user cancels it, and the
// action ends with nothing sent and no connection left.
TEST_F(DeviceTransfer, ScreenshotOfTheConnectionDialogCancelledByTheUser)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TQuorConnectionDlgBase::InstallFactory();
    QImage shot;
    QString title;
    int ticks = 0;
    QTimer look;
    look.setInterval(100);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The list fills from the server's broadcasts: a second to show them, then the user cancels.
        if (!dialog || ++ticks < 10)
            return;
        look.stop();
        title = dialog->windowTitle();
        shot = dialog->grab().toImage();
        dialog->reject();
    });
    look.start();
    form->show();
    form->Action(QStringLiteral("TransferLoadToDevice"))->trigger();
    look.stop();
    ASSERT_FALSE(shot.isNull()) << "the dialog was shown";
    EXPECT_EQ(title, "Select destination device");
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].text.toStdString());
    EXPECT_TRUE(ReceivedNames().empty());
    ExpectClosed();
    EXPECT_TRUE(shot.save(QStringLiteral("plemora-load-to-device.png")));
}

// The seed project as the program makes it at its start, with no server and no device, its DSP
// module taken out: the device's output functions find no DSP, so "&Load to Device" shows the
// progress with its messages and ends there, asking no device and leaving the client in
// maintenance.
TEST(DeviceTransferSeedProject, LoadToDeviceEndsCleanlyWhenTheConfigurationCannotBeWritten)
{
    TempRegistry registry;
    std::vector<uint32_t> ids;
    Quorinfo_ns::TQuorMessagePresenter presenter;
    presenter.ShowForm = [&ids](int, const QString&, uint32_t id, const QString&) {
        ids.push_back(id);
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
    auto form = std::make_unique<TKRMainForm>();
    int modal = 0;
    form->ModalRunner = [&modal](QDialog&) { return ++modal, 0; };
    form->StartKorrin();
    TKR5App* app = form->GetKR5App();
    ASSERT_TRUE(app && app->GetSelectedDevice());
    Krd_ns::IBaseDevice* device = app->GetSelectedDevice();
    ASSERT_NE(device->GetUnit(kSeedDSPModuleUnit), nullptr);
    device->DeleteIOUnit(kSeedDSPModuleUnit);
    ASSERT_EQ(device->GetUnit(kSeedDSPModuleUnit), nullptr);
    std::vector<TDialogUse> dialogs;
    SetConnectionDialogFactory([&dialogs](TQuorCommunicationClient& c) -> std::unique_ptr<IQuorConnectionDialog> {
        return std::make_unique<TAnsweredDialog>(c, dialogs, false);
    });
    ids.clear();
    form->Action(QStringLiteral("TransferLoadToDevice"))->trigger();
    EXPECT_EQ(modal, 1) << "the progress with its messages";
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(app->GetClient()->ConnectionCategory(), ccMaintainance);
    EXPECT_NE(app->GetClient()->Status(), qcsConnected);
    EXPECT_FALSE(form->IsProgressRunning());
    SetConnectionDialogFactory({});
    form->StopKorrin();
    form.reset();
    Quorinfo_ns::SetMessagePresenter({});
}

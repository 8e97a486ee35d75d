#include "MaintenanceTestSupport.h"
#include "NetTestSupport.h"
#include "TFileTransferFrm.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using DevSim::SimBlock;
using DevSim::SimRule;
using MaintTest::ShowRecorder;

constexpr std::uint32_t kStart = 0x99000000, kData = 0x98000000, kEnd = 0x99000001;

// The standard CRC-32, bit by bit, independent of the code under test.
std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray Be32(std::uint32_t v)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(v, out.data());
    return out;
}

QByteArray Content(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + 7) & 0xFF);
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The form on the client of the simulated device, its dialogs answered by the test.
class FileTransferForm : public MaintTest::SimulatedDevice
{
protected:
    void MakeForm(const QString& chosen)
    {
        form = std::make_unique<TFileTransferFrm>(nullptr, client.get(), shows.Show());
        form->RunDialog = [chosen](QFileDialog&) { return chosen; };
        form->BeginProgress = [this](const QString& caption) { progress << caption; };
        form->EndProgress = [this] { progress << QStringLiteral("end"); };
    }
    void TearDown() override
    {
        form.reset();
        SimulatedDevice::TearDown();
    }

    QTemporaryDir dir;
    ShowRecorder shows;
    QStringList progress;
    std::unique_ptr<TFileTransferFrm> form;
};

TEST_F(FileTransferForm, UploadWritesTheLocalFileToTheDevice)
{
    device.AddRule(SimRule::Answer(kStart, {SimBlock::Make(kStart, Hex("00000000 07 77 00000000 00"))}));
    SimRule end = SimRule::Answer(kEnd, {SimBlock::Make(kEnd, Hex("00000000 07 00000000 00"))});
    end.Length = 9;
    device.AddRule(end);
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString local = dir.filePath(QStringLiteral("upload.bin"));
    const QByteArray content = Content(600);
    Write(local, content);
    MakeForm(local);
    form->RemoteFile->setText(QStringLiteral("/config/upload.bin"));

    form->UploadClick();
    EXPECT_TRUE(shows.shown.empty());
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Uploading file"), QStringLiteral("end")}));
    EXPECT_EQ(form->LocalFile->text(), local);
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());

    ASSERT_TRUE(device.WaitReceived(5));
    QByteArray written;
    QByteArray startData, endData;
    for (const SimBlock& b : device.Received()) {
        if (b.Id == kStart)
            startData = b.Data;
        else if (b.Id == kEnd)
            endData = b.Data;
        else if (b.Id == kData) {
            EXPECT_EQ(qFromBigEndian<quint32>(b.Data.constData()), quint32(written.size()));
            EXPECT_EQ(std::uint8_t(b.Data[4]), 7);
            written += b.Data.mid(5);
        }
    }
    EXPECT_EQ(startData.toHex(),
              (Hex("00000000 00 77") + Be32(600) + char(18) + QByteArray("/config/upload.bin")).toHex());
    EXPECT_EQ(written, content);
    EXPECT_EQ(endData.toHex(), (Hex("00000000 07") + Be32(Crc32(content))).toHex());
}

TEST_F(FileTransferForm, DownloadReplacesTheLocalFileWithTheDevicesFile)
{
    const QByteArray content = Content(600);
    QList<SimBlock> replies{SimBlock::Make(kStart, Hex("00000000 07 72") + Be32(600) + char(0))};
    for (int offset = 0; offset < content.size(); offset += 250)
        replies << SimBlock::Make(kData, Be32(offset) + char(7) + content.mid(offset, 250));
    replies << SimBlock::Make(kEnd, Hex("00000000 07") + Be32(Crc32(content)));
    device.AddRule(SimRule::Answer(kStart, replies));
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString local = dir.filePath(QStringLiteral("motd"));
    Write(local, "old");
    MakeForm(local);

    form->DownloadClick();
    EXPECT_TRUE(shows.shown.empty());
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Downloading file"), QStringLiteral("end")}));
    EXPECT_EQ(ReadAll(local), content);
    // The end block may arrive after other blocks of the client.
    QList<SimBlock> received;
    const auto startAndEnd = [&] {
        received.clear();
        for (const SimBlock& b : device.Received())
            if (b.Id == kStart || b.Id == kEnd)
                received << b;
        return received.size() >= 2;
    };
    ASSERT_TRUE(WaitFor(startAndEnd));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].Data.toHex(),
              (Hex("00000000 00 72 00000000") + char(9) + QByteArray("/etc/motd")).toHex());
    EXPECT_EQ(received.back().Id, kEnd);
    EXPECT_EQ(received.back().Data.left(4), Be32(0)) << "the checksum was accepted";
}

TEST_F(FileTransferForm, ARefusedTransferShowsTheDevicesTextAndKeepsTheLocalFile)
{
    device.AddRule(SimRule::Answer(kStart, {SimBlock::Make(kStart, Hex("00000005 07 72 00000000") + char(12) +
                                                                       QByteArray("No such file"))}));
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString local = dir.filePath(QStringLiteral("motd"));
    Write(local, "old");
    MakeForm(local);

    form->DownloadClick();
    ASSERT_EQ(shows.shown.size(), 1u);
    EXPECT_EQ(shows.shown[0].Id, 5u);
    EXPECT_EQ(shows.shown[0].Text, QStringLiteral("No such file"));
    EXPECT_EQ(ReadAll(local), QByteArray("old"));
    EXPECT_EQ(form->RemoteFile->text(), QStringLiteral("/etc/motd")) << "kept for another try";
}

TEST(FileTransferFormChecks, CancelledDialogsAndOverlongNamesSendNothing)
{
    ServerTestApp();
    MaintTest::ScriptedClient sc;
    ShowRecorder shows;
    TFileTransferFrm form(nullptr, sc.client.get(), shows.Show());
    form.RunDialog = [](QFileDialog&) { return QString(); };
    form.UploadClick();
    form.DownloadClick();
    EXPECT_TRUE(sc.state->sent.empty());
    EXPECT_TRUE(shows.shown.empty());

    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("x"));
    Write(local, "x");
    form.RunDialog = [local](QFileDialog&) { return local; };
    form.RemoteFile->setText(QString(245, u'n'));
    form.UploadClick();
    form.DownloadClick();
    EXPECT_TRUE(sc.state->sent.empty());
    EXPECT_EQ(shows.Ids(),
              (std::vector<std::uint32_t>{TMaintenanceMessages::kMsgError, TMaintenanceMessages::kMsgError}));

    // A local file that cannot be read is named.
    shows.shown.clear();
    form.RemoteFile->setText(QStringLiteral("/tmp/x"));
    form.RunDialog = [&dir](QFileDialog&) { return dir.filePath(QStringLiteral("missing")); };
    form.UploadClick();
    EXPECT_TRUE(sc.state->sent.empty());
    ASSERT_EQ(shows.Ids(), std::vector<std::uint32_t>{TMaintenanceMessages::kMsgError});
    EXPECT_TRUE(shows.shown[0].Text.contains(QStringLiteral("missing")));
}

} // namespace

#include "ProgramRun.h"
#include "SimUdpDevice.h"
#include "TFileInfoProvider.h"
#include "QuorTestPaths.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace ProgramRun;

namespace {

constexpr std::uint32_t kDeviceIP = 0x7F000002; // 127.0.0.2
constexpr std::uint32_t kServerIP = 0x7F000001; // 127.0.0.1, where the server hears port 2009
constexpr std::uint32_t kMAC = 0x00ABC123;

// A V6 device broadcast as a device sends it (big-endian), written out by hand from the record's
// layout: id, length fields, MAC, device id 3, project id "ABCD", type word, name "Desk", type 42.
QByteArray DeviceBroadcast()
{
    QByteArray d = QByteArray::fromHex("FE0620050000002A01000026");
    char word[4];
    qToBigEndian(kMAC, word);
    d.append(word, 4);
    d.append(char(3));
    qToBigEndian(std::uint32_t(0x41424344), word);
    d.append(word, 4);
    d += QByteArray::fromHex("00000000"
                             "4857000000000000"
                             "0000"
                             "4465736B000000000000"
                             "05630000");
    d.append(char(42));
    return d;
}

} // namespace

// Started by hand in an empty home, the server lists a device that broadcasts on loopback, and a
// SIGTERM ends it as the end of the session does: in order, with exit code 0 and no report.
TEST(KestraRun, ListsABroadcastingDeviceAndEndsOnSigterm)
{
    UserHome home;
    ASSERT_TRUE(home.IsValid());
    DevSim::SimUdpDevice device(kDeviceIP);
    ASSERT_TRUE(device.Start());
    QProcess kestra;
    kestra.setProcessEnvironment(home.Environment());
    kestra.start(QStringLiteral(KESTRA_PROGRAM),
                 {QStringLiteral("-debug:0x8106"), QStringLiteral("-file:kestra"), kShowDebuggerOutput});
    ASSERT_TRUE(kestra.waitForStarted(10000));

    const QString listed = QStringLiteral("New broadcast for device");
    const QString mac = QStringLiteral("MAC(0x00abc123)");
    // The server binds its port a moment after the start (and again after its first look for a
    // network): the device broadcasts every 200 ms, as devices do.
    const bool seen = WaitWhileRunning(
        kestra,
        [&] {
            device.SendTo(DeviceBroadcast(), kServerIP);
            const QString logs = home.Logs(QStringLiteral("kestra"));
            return logs.contains(listed) && logs.contains(mac);
        },
        kStartLimitMs);
    EXPECT_TRUE(seen) << home.Logs(QStringLiteral("kestra")).right(3000).toStdString();

    EXPECT_EQ(EndWith(kestra, SIGTERM), 0);
    const QString err = QString::fromLocal8Bit(kestra.readAllStandardError());
    const QString logs = home.Logs(QStringLiteral("kestra"));
    ExpectNoReports(err, logs, home, true);
    ExpectLinesInOrder(logs,
                       {QStringLiteral("Kestra::Main - start ..."), listed,
                        QStringLiteral("Shutdown component QuorApp finished"),
                        QStringLiteral("Kestra::Main - done."), QStringLiteral("RUNTIME PROTOCOL STOPPED")});
    // The single-instance lock went with it: a second start may take it.
    EXPECT_TRUE(home.Processes().isEmpty()) << home.Processes().join(u'\n').toStdString();
}

// SIGINT (Ctrl+C in the terminal it was started from) ends the server the same way.
TEST(KestraRun, EndsOnSigintAsOnSigterm)
{
    UserHome home;
    ASSERT_TRUE(home.IsValid());
    QProcess kestra;
    kestra.setProcessEnvironment(home.Environment());
    kestra.start(QStringLiteral(KESTRA_PROGRAM), {QStringLiteral("NOUDP"), QStringLiteral("-debug:0x105"),
                                                  QStringLiteral("-file:kestra"), kShowDebuggerOutput});
    ASSERT_TRUE(kestra.waitForStarted(10000));
    // Running once its automation endpoint is served.
    const QString endpoint = home.Path() + QStringLiteral("/run/quor-rpc/kestra");
    ASSERT_TRUE(WaitWhileRunning(
        kestra, [&] { return QFileInfo::exists(endpoint); }, kStartLimitMs))
        << kestra.readAllStandardError().toStdString();
    EXPECT_EQ(EndWith(kestra, SIGINT), 0);
    const QString logs = home.Logs(QStringLiteral("kestra"));
    ExpectNoReports(QString::fromLocal8Bit(kestra.readAllStandardError()), logs, home, true);
    ExpectLinesInOrder(logs, {QStringLiteral("Kestra::Main - start ..."),
                              QStringLiteral("Shutdown component QuorApp finished"),
                              QStringLiteral("Kestra::Main - done.")});
}

// Both programs carry one release in their version records: the configuration program requires
// the version of the server it carries, and the server reports its own.
TEST(KestraRun, CarriesTheReleaseOfTheConfigurationProgram)
{
    const std::uint32_t server = GetFileVersion(QStringLiteral(KESTRA_PROGRAM));
    EXPECT_EQ(server, GetFileVersion(QStringLiteral(PLEMORA_PROGRAM)));
    EXPECT_EQ(server, 0x08012500u); // 8.1.37.0
}

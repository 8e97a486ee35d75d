// The device simulator as a program of its own: one simulated console on a loopback address
// that the server finds by its broadcasts and the configuration program sends its configuration
// to. It says on standard output what it receives, checks and keeps, and runs until SIGTERM or
// SIGINT (exit code 0).
#include "SimConsoleDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>

namespace {

// Say is also the device's notice, called from its threads; the lock keeps their lines whole.
std::mutex g_out;

void Say(const QString& line)
{
    std::lock_guard lock(g_out);
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    // Output to a pipe or file is buffered in large pieces, so without the flush a reading program
    // would see the lines late.
    std::fflush(stdout);
}

// A loopback address as a number; 0 for anything else (the simulator stays on loopback).
std::uint32_t LoopbackAddress(const QString& text)
{
    in_addr address{};
    // Only a full dotted address gives 1; a host name such as "localhost" is not looked up and
    // ends as 0.
    if (::inet_pton(AF_INET, text.toLatin1().constData(), &address) != 1)
        return 0;
    const std::uint32_t v = ntohl(address.s_addr);
    return (v >> 24) == 127 ? v : 0;
}

// Base 0 lets the prefix choose the number system: "0x5eed01" is hexadecimal, "3008" decimal and
// "010" octal, thus 8. Empty or malformed text sets ok to false and gives 0.
std::uint32_t Number(const QString& text, bool* ok)
{
    return text.toUInt(ok, 0);
}

} // namespace

// Exits with 2 for bad arguments, 1 when the device cannot start and 0 after a signal or the help
// text.
int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("DeviceSim"));
    QStringList arguments;
    // No QCoreApplication object is created, so the arguments are converted here by hand, the
    // program name first, as the parser expects.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated console on loopback: it announces itself to the server on UDP, takes the server's TCP "
        "link, and takes, checks and keeps the configuration that \"Load to Device\" sends."));
    parser.addHelpOption();
    const QCommandLineOption address({QStringLiteral("address")}, QStringLiteral("Loopback address (127.0.0.2)."),
                                     QStringLiteral("ip"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("TCP port of the link (3008)."),
                                  QStringLiteral("n"), QStringLiteral("3008"));
    const QCommandLineOption broadcastTo({QStringLiteral("broadcast-to")},
                                         QStringLiteral("Where the broadcasts go (127.0.0.1:2009)."),
                                         QStringLiteral("ip:port"), QStringLiteral("127.0.0.1:2009"));
    const QCommandLineOption interval({QStringLiteral("interval")},
                                      QStringLiteral("Milliseconds between broadcasts (1000)."), QStringLiteral("ms"),
                                      QStringLiteral("1000"));
    const QCommandLineOption store({QStringLiteral("store")},
                                   QStringLiteral("Folder where the received files are kept (none: memory only)."),
                                   QStringLiteral("folder"));
    const QCommandLineOption serial({QStringLiteral("serial")}, QStringLiteral("Serial number (0x5eed01)."),
                                    QStringLiteral("n"), QStringLiteral("0x5eed01"));
    const QCommandLineOption deviceId({QStringLiteral("device-id")},
                                      QStringLiteral("Device number announced until a configuration gives one (1)."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption project({QStringLiteral("project")},
                                     QStringLiteral("Project code announced, four characters (SIM1)."),
                                     QStringLiteral("text"), QStringLiteral("SIM1"));
    const QCommandLineOption controller({QStringLiteral("controller")},
                                        QStringLiteral("Logic-controller type reported (733)."), QStringLiteral("n"),
                                        QStringLiteral("733"));
    const QCommandLineOption refuse({QStringLiteral("refuse")}, QStringLiteral("Refuse every configuration."));
    // Has no default value, so isSet tells whether the fault is wanted at all.
    const QCommandLineOption dropAfter({QStringLiteral("drop-after")},
                                       QStringLiteral("Drop the link once, after this many data blocks of a file."),
                                       QStringLiteral("n"));
    const QCommandLineOption storeMs({QStringLiteral("store-ms")},
                                     QStringLiteral("How long storing a file takes (300)."), QStringLiteral("ms"),
                                     QStringLiteral("300"));
    const QCommandLineOption neverStored({QStringLiteral("never-stored")},
                                         QStringLiteral("Say that a file is being stored, and then nothing."));
    parser.addOptions({address, port, broadcastTo, interval, store, serial, deviceId, project, controller, refuse,
                       dropAfter, storeMs, neverStored});
    // Unlike process, parse neither prints nor exits, so the error and the help text are handled
    // here.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        return 0;
    }

    bool ok = true;
    // Gathers failures in ok without ever setting it back to true, so one bad number is enough to
    // refuse the whole command line in the check below.
    const auto number = [&](const QCommandLineOption& option) {
        bool good = false;
        const std::uint32_t v = Number(parser.value(option), &good);
        ok = ok && good;
        return v;
    };
    const std::uint32_t ip = LoopbackAddress(parser.value(address));
    const QStringList to = parser.value(broadcastTo).split(u':');
    const std::uint32_t toIp = LoopbackAddress(to.value(0));
    // Writes ok directly instead of combining it, so it has to stay ahead of the calls to number;
    // after them, a good port would wipe out an earlier failure. Without exactly one colon the
    // port stays 0 and is refused below.
    const std::uint32_t toPort = to.size() == 2 ? Number(to[1], &ok) : 0;
    DevSim::SimConsoleDevice::Identity identity;
    // Keeps the low 24 bits, which fit the six hexadecimal digits printed at the start: 0x15EED01
    // becomes 0x5EED01.
    identity.Serial = number(serial) & 0xFFFFFF;
    identity.DeviceId = std::uint8_t(number(deviceId));
    identity.Project = parser.value(project).toLatin1().left(4);
    identity.Controller = std::uint16_t(number(controller));
    DevSim::SimConsoleDevice::Faults faults;
    faults.RefuseConfigurations = parser.isSet(refuse);
    // The value is read only when the option is set, since its empty default would fail as a
    // number. 0 leaves the link alone.
    faults.DropLinkAfterDataBlocks = parser.isSet(dropAfter) ? int(number(dropAfter)) : 0;
    // --never-stored wins over --store-ms, whose value is then not even read. The negative time
    // makes the store report that it is storing and never finish.
    faults.StoreMs = parser.isSet(neverStored) ? -1 : int(number(storeMs));
    // Kept in 32 bits until the range check; narrowed here, 65537 would pass as port 1.
    const std::uint32_t tcpPort = number(port);
    const int intervalMs = int(number(interval));
    // The device's own port may be 0, which takes a free one, but the broadcast target needs a
    // real port. An interval too large for int turns negative and is refused too.
    if (!ok || ip == 0 || toIp == 0 || toPort == 0 || toPort > 0xFFFF || tcpPort > 0xFFFF || intervalMs <= 0) {
        std::fprintf(stderr, "bad arguments (addresses must be on loopback); see --help\n");
        return 2;
    }

    // The signals are taken by this thread alone, after the device's threads inherited the mask.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    // Must come before Start. A device thread with these signals unblocked could receive SIGTERM,
    // whose default action ends the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    DevSim::SimConsoleDevice device(ip, std::uint16_t(tcpPort), identity, parser.value(store));
    device.SetFaults(faults);
    device.SetNotice(&Say);
    if (!device.Start(toIp, std::uint16_t(toPort), intervalMs)) {
        std::fprintf(stderr, "the device cannot have %s port %u\n", qPrintable(parser.value(address)), tcpPort);
        return 1;
    }
    // Prints the port from the device and not from the option, so that --port 0 shows the one
    // really taken.
    Say(QStringLiteral("device: %1 (serial %2, device %3, project %4) on %5 port %6, announcing to %7")
            .arg(QString::fromLatin1(identity.DeviceName))
            .arg(identity.Serial, 6, 16, QChar(u'0'))
            .arg(identity.DeviceId)
            .arg(QString::fromLatin1(identity.Project), parser.value(address))
            .arg(device.TcpPort())
            .arg(parser.value(broadcastTo)));
    int signal = 0;
    // A signal that arrived while the device was starting stays pending under the mask and is
    // taken here at once.
    sigwait(&ending, &signal);
    // Called explicitly, though the destructor would do it, so that the announcing thread has
    // ended before the last line is printed.
    device.Stop();
    Say(QStringLiteral("device: stopped"));
    return 0;
}

#pragma once
// How the client component reaches, installs and registers the communication server. Each part
// left empty gets the platform's own (FillDefaults); tests replace the parts they script.

#include "ProcessTools.h"
#include "TKestraServerProxy.h"

#include <QByteArray>
#include <QString>
#include <QList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>

namespace Inst_ns {
class IQuorInstaller;
}

struct TKestraServerAccess
{
    // A server object of the class (the version-4 one answers the version, the version-5 one all
    // else); null with a failing HRESULT when it cannot be made.
    std::function<std::unique_ptr<TKestraServerProxy>(const QUuid &classId, std::int32_t &hr)> Create;
    // The installer service of the application, null when there is none.
    std::function<Inst_ns::IQuorInstaller *()> Installer;
    // Runs the registration of a written server program; true when it ran and reported success.
    std::function<bool(const QString &program)> Register;
    // The program the server classes are registered with, empty when none.
    // (A null text when nothing is registered, an empty one for a registration without a path.)
    std::function<QString()> RegisteredPath;
    // Whether a server of this user still answers.
    std::function<bool()> ServerRunning;
    // The digest the build's manifest gives for an install item (SHA-256, lower-case hex).
    std::function<QByteArray(std::uint32_t itemID)> ExpectedDigest;
    // Ends the program after the current message.
    std::function<void()> TerminateApplication;
    // Inside the server program: the packed version of the running program file, and whether the
    // server core's check of a server started by hand is running.
    std::function<std::uint32_t()> ProgramVersion;
    std::function<bool()> UpdateStandaloneRunning;
    // The running server programs of this user (never another user's), their count waited for
    // until at most `allowed` run or the time is up, and the close of one of them.
    std::function<QList<TQuorProcessEntry>()> ServerProcesses;
    std::function<int(int allowed, int timeoutMs)> WaitServerProcesses;
    std::function<bool(qint64 processId)> CloseProcess;
    qint64 OwnProcessId = 0; // empty: this process
    // The user's and the computer's name, for the client's identity text.
    std::function<QString()> UserName;
    std::function<QString()> ComputerName;
    QString AppDirectory;  // the program's own folder
    QString UserDirectory; // the user's own program folder, the last place to install to
    QString LockFolder;    // of the update lock; empty: the RPC layer's folder
    QString TempDirectory; // never installed to; empty: the system's temporary folder
    // The component runs inside the server program itself: it takes no update lock, requires the
    // running program's version, installs only during the check of a server started by hand (by
    // registering the running program file, nothing written) and only connects to a server that
    // already serves (never starts one).
    bool CCIntern = false;

    void FillDefaults();
};

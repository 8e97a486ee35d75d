// Build tool: packs a server program as install item 1 into an installer database and writes the
// manifest line "1 <SHA-256>" beside it.
//   MakeInstallerImage <server program> <database out> <manifest out>

#include "QuorData.h"
#include "TQuorInstallerDB.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: MakeInstallerImage <server program> <database out> <manifest out>\n", stderr);
        return 2;
    }
    Bo_ns::InitQuorData();
    try {
        Inst_ns::TQuorInstallerDB db;
        Inst_ns::TQuorInstallerDataSet &set = *db.GetDataSet();
        set.Description.SetText(QStringLiteral("Supportfiles installed with Quor Installer TestApplication"));
        Inst_ns::TQuorInstallItem *server = set.GetOrCreateItem(1);
        server->SetLabel(QStringLiteral("KESTRA"));
        server->SetDescription(QStringLiteral("Quor Communication Server"));
        server->SetDestination(QStringLiteral("See KESTRA->About for location"));
        server->SetFileType(Inst_ns::qft_COMSvrExe);
        server->LoadFile(args[1]); // the program's own version record gives the item's version
        if (!db.SaveToFile(args[2])) {
            std::fputs("MakeInstallerImage: the database could not be written\n", stderr);
            return 1;
        }
        QFile program(args[1]);
        if (!program.open(QIODevice::ReadOnly))
            return 1;
        QSaveFile manifest(args[3]);
        const QByteArray line =
            "1 " + QCryptographicHash::hash(program.readAll(), QCryptographicHash::Sha256).toHex() + "\n";
        if (!manifest.open(QIODevice::WriteOnly) || manifest.write(line) != line.size() || !manifest.commit())
            return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "MakeInstallerImage: %s\n", e.what());
        return 1;
    }
    return 0;
}

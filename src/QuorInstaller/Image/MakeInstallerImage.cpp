// Build tool: packs a server program as install item 1, the TFT rendering library as item 5 and
// its shader compiler placeholder as item 6 into an installer database and writes the manifest
// line "<item> <SHA-256>" of each beside it.
//   MakeInstallerImage <server program> <TFT library> <compiler> <database out> <manifest out>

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
    if (args.size() != 6) {
        std::fputs("usage: MakeInstallerImage <server program> <TFT library> <compiler> <database out> <manifest out>\n",
                   stderr);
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
        // The libraries go into the user's own data folder, not the shared temporary one that any
        // user may prepare; the program loads them from there only when their digests match the
        // manifest. Their versions are the libraries' own, set before the files are read.
        struct Library
        {
            uint32_t item;
            const char *label;
            const char *description;
            const char *destination;
            uint32_t version;
            QString path;
        };
        const Library libraries[] = {
            {5, "QuorTFTDll", "Quor TFT graphic library for OpenGL",
             "%HOME%/.local/share/quor/tft/QuorTFT-${v1}-${v2}-${v3}-${v4}.dll", 0x01011904, args[2]},
            {6, "D3DCompiler", "MS Direct3D compiler DLL", "%HOME%/.local/share/quor/tft/D3DCompiler_43.dll",
             0x091DB827, args[3]},
        };
        for (const Library &library : libraries) {
            Inst_ns::TQuorInstallItem *item = set.GetOrCreateItem(library.item);
            item->SetLabel(QString::fromLatin1(library.label));
            item->SetDescription(QString::fromLatin1(library.description));
            item->SetDestination(QString::fromLatin1(library.destination));
            item->SetFileType(Inst_ns::qft_ProgrammDLL);
            item->SetVersion(library.version);
            item->LoadFile(library.path);
        }
        if (!db.SaveToFile(args[4])) {
            std::fputs("MakeInstallerImage: the database could not be written\n", stderr);
            return 1;
        }
        QByteArray lines;
        const std::pair<int, QString> files[] = {{1, args[1]}, {5, args[2]}, {6, args[3]}};
        for (const auto &[item, path] : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            lines += QByteArray::number(item) + ' ' +
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex() + '\n';
        }
        QSaveFile manifest(args[5]);
        if (!manifest.open(QIODevice::WriteOnly) || manifest.write(lines) != lines.size() || !manifest.commit())
            return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "MakeInstallerImage: %s\n", e.what());
        return 1;
    }
    return 0;
}

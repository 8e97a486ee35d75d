// The installer database this build carries: the server program of this build as item 1 and the
// TFT rendering library with its shader compiler placeholder as items 5 and 6, named by the
// manifest.
#include "TQuorInstallerDB.h"

#include "TFileInfoProvider.h"
#include "QuorTestPaths.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace Inst_ns;

TEST(InstallerImage, CarriesThisBuildsServerProgramNamedByTheManifest)
{
    TQuorInstallerDB db;
    db.Load();
    TQuorInstallItem *server = db.GetDataSet()->FindItem(1);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetLabel(), QStringLiteral("KESTRA"));
    EXPECT_EQ(server->GetFileType(), qft_COMSvrExe);

    QFile program(QStringLiteral(KESTRA_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    server->GetFileData()->seek(0);
    EXPECT_EQ(server->GetFileData()->readAll(), bytes);
    EXPECT_EQ(server->GetVersion(), GetFileVersion(QStringLiteral(KESTRA_PROGRAM))) << "what the server reports";
    EXPECT_NE(server->GetVersion(), 0u);
    EXPECT_EQ(TQuorInstallerDB::ManifestDigest(1), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(TQuorInstallerDB::ManifestDigest(2).isEmpty());
}

TEST(InstallerImage, CarriesTheTFTLibrariesAsItemsFiveAndSixOfTheShippedTable)
{
    TQuorInstallerDB db;
    db.Load();
    // The labels, descriptions and versions of the shipped table; the destinations are folders
    // of the user's own, the library's file name carrying its version.
    const struct
    {
        uint32_t item;
        const char *file;
        const char *label;
        const char *description;
        uint32_t version;
        const char *destination;
    } rows[] = {
        {5, QUOR_TFT_LIBRARY, "QuorTFTDll", "Quor TFT graphic library for OpenGL", 0x01011904,
         "%HOME%/.local/share/quor/tft/QuorTFT-1-1-25-4.dll"},
        {6, QUOR_TFT_COMPILER, "D3DCompiler", "MS Direct3D compiler DLL", 0x091DB827,
         "%HOME%/.local/share/quor/tft/D3DCompiler_43.dll"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.item);
        TQuorInstallItem *item = db.GetDataSet()->FindItem(row.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetFileType(), qft_ProgrammDLL) << "an item the installer copies";
        EXPECT_EQ(item->GetLabel(), QString::fromLatin1(row.label));
        EXPECT_EQ(item->GetDescription(), QString::fromLatin1(row.description));
        EXPECT_EQ(item->GetVersion(), row.version);
        EXPECT_EQ(item->GetDestination(false), QString::fromLatin1(row.destination));
        QFile file(QString::fromLatin1(row.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        item->GetFileData()->seek(0);
        EXPECT_EQ(item->GetFileData()->readAll(), bytes);
        EXPECT_EQ(TQuorInstallerDB::ManifestDigest(row.item),
                  QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
}

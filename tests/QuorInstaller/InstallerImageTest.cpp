// The installer database this build carries: the server program of this build as item 1, named
// by the manifest.
#include "TQuorInstallerDB.h"

#include "TFileInfoProvider.h"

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

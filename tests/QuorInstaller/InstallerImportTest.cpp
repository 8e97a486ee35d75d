// Building an installer data set from install-item XML files.
#include "InstallerErrors.h"
#include "TQuorInstallerConfigImport.h"
#include "TQuorInstallerDB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Inst_ns;

namespace {

// Each test gets its own temporary directory and writes the XML documents and the files they refer
// to into it before importing. An include given by bare file name is found there because it lies
// beside the document that names it.
class InstallerImport : public ::testing::Test
{
protected:
    // Returns the full path, which the tests put into path attributes or pass to ImportConfig. The
    // file is closed on return, so an import can read it at once.
    QString Write(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(InstallerImport, ItemsOfTheMainAndIncludedDocuments)
{
    const QString server = Write(QStringLiteral("Kestra"), "server-bytes");
    const QString lib = Write(QStringLiteral("libQuorTFT.so"), "library");
    // This document supplies item 5. Its second entry has no id and must be skipped before its
    // path is looked at, because loading a file that does not exist would throw and end the
    // import.
    Write(QStringLiteral("more.xml"),
          "<items><install_item id=\"5\" name=\"QuorTFTDll\" version=\"1.1.25.4\">"
          "<description>TFT library</description>"
          "<file path=\"" + lib.toUtf8() + "\" destination=\"%TEMP%\\Quor\\QuorTFT-${v1}.dll\" type=\"1\"/>"
          "</install_item>"
          "<install_item name=\"no id\"><file path=\"/nonexistent\"/></install_item></items>");
    // The main document brings the set's description, an item with a file and an item whose file
    // element has no path. The -&gt; in the destination is XML escaping and comes back as ->.
    const QString main = Write(
        QStringLiteral("main.xml"),
        "<installer><include>more.xml</include>"
        "<description>Supportfiles installed with Quor Installer TestApplication</description>"
        "<install_item id=\"1\" name=\"KESTRA\" version=\"3.0.17.0\"><description>Quor Communication Server</description>"
        "<file path=\"" + server.toUtf8() + "\" destination=\"See KESTRA-&gt;About for location\" type=\"4\"/>"
        "</install_item>"
        "<install_item id=\"6\" version=\"9.29.184.39\"><file destination=\"x\"/></install_item>"
        "</installer>");

    TQuorInstallerDB db;
    db.GetDataSet()->GetOrCreateItem(9); // cleared by the import
    db.ImportConfig(main);
    TQuorInstallerDataSet &set = *db.GetDataSet();
    EXPECT_EQ(set.Description.CopyText(), QStringLiteral("Supportfiles installed with Quor Installer TestApplication"));
    // Items 1 and 6 come from the main document and 5 from the included one. The entry without an
    // id is not counted, and item 9 from before the import is gone.
    ASSERT_EQ(set.Items.Size(), 3u);
    EXPECT_EQ(set.FindItem(9), nullptr);

    TQuorInstallItem *one = set.FindItem(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetLabel(), QStringLiteral("KESTRA"));
    EXPECT_EQ(one->GetDescription(), QStringLiteral("Quor Communication Server"));
    EXPECT_EQ(one->GetVersion(), 0x03001100u);
    EXPECT_EQ(one->GetFileName(), QStringLiteral("Kestra"));
    EXPECT_EQ(one->GetDestination(false), QStringLiteral("See KESTRA->About for location"));
    EXPECT_EQ(one->GetFileType(), qft_COMSvrExe);
    EXPECT_EQ(one->GetFileData()->size(), 12);

    TQuorInstallItem *five = set.FindItem(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetVersion(), 0x01011904u);
    // Reads the Destination field directly, since GetDestination would already have replaced
    // ${v1}.
    EXPECT_EQ(five->Destination.CopyText(), QStringLiteral("%TEMP%\\Quor\\QuorTFT-${v1}.dll")) << "stored as written";
    EXPECT_EQ(five->GetDescription(), QStringLiteral("TFT library"));

    TQuorInstallItem *six = set.FindItem(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetVersion(), 0x091DB827u);
    EXPECT_EQ(six->GetFileData()->size(), 0) << "a file without path carries no data";
    EXPECT_EQ(db.GetSourceFiles(), server + u'\n' + lib) << "sorted without regard to case";
}

TEST_F(InstallerImport, VersionTexts)
{
    struct Case
    {
        const char *text;
        uint32_t version;
    };
    // Missing parts count as 0, and parts after the fourth are dropped. A part above 255 keeps
    // only its low byte, so 300, or 0x12C, becomes 0x2C. Text that is not a number counts as 0, so
    // x.1 leaves just the second byte set.
    const Case cases[] = {{"2.5", 0x02050000}, {"2.3.4.5.6", 0x02030405}, {"300.1.1.1", 0x2C010101}, {"x.1", 0x00010000}};
    for (const Case &c : cases)
        EXPECT_EQ(TQuorInstallerConfigImport::ParseVersion(QString::fromLatin1(c.text)), c.version) << c.text;
}

TEST_F(InstallerImport, FailuresNameTheirFile)
{
    TQuorInstallerDB db;
    // This item shows whether a failed import has already emptied the set. A missing main document
    // must be noticed before anything is cleared.
    db.GetDataSet()->GetOrCreateItem(3);
    const QString missing = m_dir.filePath(QStringLiteral("none.xml"));
    try {
        db.ImportConfig(missing);
        FAIL() << "no exception";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TQuorInstallerConfigImport::Import - FAILED to open Quor Installer "
                                              "config, file(%1) does NOT exist!!")
                                   .arg(missing));
    }
    EXPECT_NE(db.GetDataSet()->FindItem(3), nullptr) << "untouched";

    // The main document exists and is well formed, but its include does not exist. The message
    // names the main document and not the missing one.
    const QString broken = Write(QStringLiteral("broken.xml"), "<installer><include>gone.xml</include></installer>");
    try {
        db.ImportConfig(broken);
        FAIL() << "no exception";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TQuorInstallerConfigImport::Import - import(%1) failed, any error "
                                              "occurred on preload included sub/documents!!!")
                                   .arg(broken));
    }

    const QString data = Write(QStringLiteral("a.bin"), "a");
    const QString main = Write(QStringLiteral("m.xml"),
                               "<i><install_item id=\"1\"><file path=\"" + data.toUtf8() + "\"/></install_item>"
                               "<install_item id=\"2\"><file path=\"" + m_dir.filePath("gone.bin").toUtf8() +
                                   "\"/></install_item></i>");
    // Item 1 is complete when item 2's missing file throws. The import does not roll back, so the
    // caller is left with a partly built set.
    EXPECT_THROW(db.ImportConfig(main), EQuorInstallItemErr);
    EXPECT_EQ(db.GetDataSet()->FindItem(1)->GetFileData()->size(), 1) << "items before the failure keep their data";
}

} // namespace

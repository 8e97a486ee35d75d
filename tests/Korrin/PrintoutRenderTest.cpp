// Every printout of the print dialog's tree, printed for the start project's device to a PDF as a
// user prints it and rendered by poppler's pdftoppm: each page holds ink, and the pages stay
// beside the test (rendered-<name>-<page>.png) to be looked at.
#include "WizardHostFixture.h"

#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorPdfPrintTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The number of a page's pixels that are dark.
qint64 Ink(const QImage& page)
{
    const QImage image = page.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(line[x]) < 200;
    }
    return ink;
}

QString FileStem(const QString& caption)
{
    QString stem = caption.toLower();
    for (QChar& c : stem)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    return QStringLiteral("rendered-") + stem;
}

class PrintoutRender : public WizardHostFixture
{
};

} // namespace

TEST_F(PrintoutRender, EveryPrintoutOfTheDevicePrintsPagesWithInk)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "needs pdftoppm (poppler-utils, installed by scripts/setup)";
    std::vector<const TPrintoutDef*> printouts;
    for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            printouts.push_back(&leaf);
    // The test page is a printout of no device.
    printouts.push_back(&TPrintoutDef::TestPage());
    ASSERT_GT(printouts.size(), 5u);
    QStringList without;

    for (const TPrintoutDef* def : printouts) {
        const QString caption = QString::fromUtf16(def->Caption);
        SCOPED_TRACE(caption.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        TQuorPdfPrintTarget printer(dir.path());
        Krd_ns::IKRProject* project = form->GetKR5App()->GetActiveProject();
        if (def->Kind == TPrintoutDef::pkTestPage)
            TPrintout(&printer, project, {def}).Print();
        else
            TPrintout(&printer, project, {device->AsKRO()->AsBO()}, {def}).Print();
        const QString pdf = printer.FilePath();
        if (!QFileInfo::exists(pdf)) {
            without << caption;
            continue;
        }

        const QString prefix = QDir(dir.path()).filePath(QStringLiteral("page"));
        QProcess tool;
        tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, prefix});
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(pages.isEmpty());
        for (int p = 0; p < pages.size(); ++p) {
            const QImage page(QDir(dir.path()).filePath(pages[p]));
            ASSERT_FALSE(page.isNull()) << pages[p].toStdString();
            // The smallest page, the test page's heading alone, has some hundred dark pixels at
            // this resolution; an empty page has none.
            EXPECT_GT(Ink(page), 80) << "page " << p + 1 << " is blank";
            page.save(QStringLiteral("%1-%2.png").arg(FileStem(caption)).arg(p + 1));
        }
    }
    // What the start project's device has: its core, its I/O, its console and the test page (it
    // has no MADI unit, no key labels and no talkback matrix of its own).
    for (const char* printed : {"DSP Core", "Audio Configuration", "GPIO Configuration", "I/O Module Pin Description",
                                "Consoles Layout Overview", "TestPage"})
        EXPECT_FALSE(without.contains(QLatin1StringView(printed))) << printed;
}

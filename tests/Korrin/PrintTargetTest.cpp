// The two printers: the PDF printer writes one file per job and none for an aborted job; the
// recording printer keeps jobs, orientations and pages.
#include "TQuorPdfPrintTarget.h"
#include "TQuorRecordingPrintTarget.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PdfPrintTarget, EachJobIsOneFileAndAnAbortedJobLeavesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("out"));
    TQuorPdfPrintTarget printer(folder);
    EXPECT_FALSE(printer.Printing());

    QPainter* canvas = printer.BeginDoc(QStringLiteral("Studio - Core 1 - DSP Core"));
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.Title(), "Studio - Core 1 - DSP Core");
    canvas->drawLine(0, 0, 100, 100);
    printer.NewPage();
    printer.Canvas()->drawText(QPoint(100, 100), QStringLiteral("second page"));
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    const QString first = QDir(folder).filePath(QStringLiteral("Studio - Core 1 - DSP Core.pdf"));
    EXPECT_EQ(printer.FilePath(), first);
    ASSERT_TRUE(QFile::exists(first));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // A second job of the same title gets a file of its own; characters a file name cannot hold
    // are replaced.
    ASSERT_TRUE(printer.BeginDoc(QStringLiteral("Studio - Core 1 - DSP Core")));
    printer.EndDoc();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Studio - Core 1 - DSP Core (2).pdf"))));
    ASSERT_TRUE(printer.BeginDoc(QStringLiteral("MADI/Interlink")));
    printer.EndDoc();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("MADI_Interlink.pdf"))));

    ASSERT_TRUE(printer.BeginDoc(QStringLiteral("Aborted")));
    printer.Canvas()->drawLine(0, 0, 10, 10);
    const QString aborted = printer.FilePath();
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(QFile::exists(aborted));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

TEST(PdfPrintTarget, PageValuesFollowTheOrientation)
{
    QTemporaryDir dir;
    TQuorPdfPrintTarget printer(dir.path());
    printer.SetOrientation(0);
    const IQuorPrintTarget::TPageValues portrait = printer.PageValues();
    EXPECT_LT(portrait.PhysicalWidth, portrait.PhysicalHeight);
    EXPECT_GT(portrait.PrintableWidth, 0);
    EXPECT_LE(portrait.PrintableWidth + portrait.OffsetX, portrait.PhysicalWidth);
    // A4: 210 mm wide, less the margins.
    EXPECT_GT(portrait.PrintableWidthMM, 150);
    EXPECT_LE(portrait.PrintableWidthMM, 210);
    printer.SetOrientation(1);
    EXPECT_EQ(printer.Orientation(), 1);
    const IQuorPrintTarget::TPageValues landscape = printer.PageValues();
    EXPECT_EQ(landscape.PhysicalWidth, portrait.PhysicalHeight);
    EXPECT_EQ(landscape.PhysicalHeight, portrait.PhysicalWidth);
}

TEST(RecordingPrintTarget, KeepsJobsOrientationsAndPages)
{
    TQuorRecordingPrintTarget printer({1000, 1400, 20, 30, 960, 1340, 192, 268});
    printer.SetOrientation(1);
    const IQuorPrintTarget::TPageValues landscape = printer.PageValues();
    EXPECT_EQ(landscape.PhysicalWidth, 1400);
    EXPECT_EQ(landscape.PhysicalHeight, 1000);
    EXPECT_EQ(landscape.OffsetX, 30);
    EXPECT_EQ(landscape.OffsetY, 20);
    EXPECT_EQ(landscape.PrintableWidth, 1340);
    EXPECT_EQ(landscape.PrintableHeightMM, 192);

    QPainter* canvas = printer.BeginDoc(QStringLiteral("wide"));
    ASSERT_TRUE(canvas);
    // The orientation of an open job stays.
    printer.SetOrientation(0);
    canvas->setPen(QPen(Qt::black, 3));
    canvas->drawLine(10, 20, 30, 40);
    printer.NewPage();
    printer.EndDoc();
    printer.SetOrientation(0);
    printer.BeginDoc(QStringLiteral("tall"));
    printer.Abort();

    const auto& jobs = printer.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].Title, "wide");
    EXPECT_EQ(jobs[0].Orientation, 1);
    EXPECT_TRUE(jobs[0].Ended);
    ASSERT_EQ(jobs[0].Pages.size(), 2u);
    EXPECT_EQ(jobs[0].Pages[0].Image.size(), QSize(1340, 960));
    ASSERT_EQ(jobs[0].Pages[0].Commands.size(), 1u);
    const auto& line = jobs[0].Pages[0].Commands[0];
    EXPECT_EQ(line.Kind, TQuorRecordingPrintTarget::TCommand::ckLine);
    EXPECT_EQ(line.Line, QLineF(10, 20, 30, 40));
    EXPECT_EQ(line.PenWidth, 3);
    // The line is on the image, the second page is blank.
    EXPECT_NE(jobs[0].Pages[0].Image.pixel(20, 30) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(jobs[0].Pages[1].Commands.empty());
    EXPECT_EQ(jobs[1].Orientation, 0);
    EXPECT_TRUE(jobs[1].Aborted);
    EXPECT_FALSE(jobs[1].Ended);
}

// The print dialog's choice is the printer of the jobs: a printer chosen there takes them and
// names the target; a file chosen there gives the folder of the jobs' PDF files. Without a
// printer of the system's the jobs are PDF files.
TEST(PdfPrintTarget, TheChoiceOfThePrintDialogTakesTheJobs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("out"));
    TQuorPdfPrintTarget printer(folder);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_TRUE(printer.PrintsToFiles());
        EXPECT_EQ(printer.PrinterName(), "PDF (" + QDir::toNativeSeparators(folder) + ")");
    }

    // A file in another folder, chosen in the dialog.
    const QString elsewhere = dir.filePath(QStringLiteral("chosen"));
    printer.SetupRunner = [&elsewhere](QPrinter& platform, QWidget*) {
        platform.setOutputFormat(QPrinter::PdfFormat);
        platform.setOutputFileName(QDir(elsewhere).filePath(QStringLiteral("print.pdf")));
        return true;
    };
    ASSERT_TRUE(printer.Setup(nullptr));
    EXPECT_TRUE(printer.PrintsToFiles());
    ASSERT_TRUE(printer.BeginDoc(QStringLiteral("Studio - Audio")));
    printer.EndDoc();
    EXPECT_TRUE(QFile::exists(QDir(elsewhere).filePath(QStringLiteral("Studio - Audio.pdf"))));

    // A printer chosen in the dialog: the jobs are no longer PDF files, the target is named after it.
    printer.SetupRunner = [](QPrinter& platform, QWidget*) {
        platform.setOutputFormat(QPrinter::NativeFormat);
        platform.setPrinterName(QStringLiteral("Studio Laser"));
        return platform.outputFormat() == QPrinter::NativeFormat;
    };
    if (!printer.Setup(nullptr))
        GTEST_SKIP() << "the platform has no printing of its own here";
    EXPECT_FALSE(printer.PrintsToFiles());
    EXPECT_EQ(printer.PrinterName(), "Studio Laser");
    // The printer does not exist here: the job cannot start, and no PDF file stands in for it.
    EXPECT_EQ(printer.BeginDoc(QStringLiteral("Studio - GPIO")), nullptr);
    EXPECT_TRUE(QDir(elsewhere).entryList({QStringLiteral("*GPIO*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*GPIO*")}, QDir::Files).isEmpty());
}

// For people to look at: the progress dialog's collected messages after a project made from the
// seed database was saved and opened again under a run of the dialog.
#include "SeedDatabaseFixture.h"

#include "KRProjectManager.h"
#include "TProgressDlg.h"
#include "TProgressFrm.h"
#include "TProgressMonTreeFrm.h"

#include "OPMHub.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {

using ProgressResultScreenshot = krtest::SeedProjectTest;

} // namespace

TEST_F(ProgressResultScreenshot, ShowResultAfterOpeningASavedProject)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("seed-studio.dvb"));
    {
        Krd_ns::TKRProjectManager writer;
        writer.SetProgramVersion(0x08012500);
        ASSERT_TRUE(writer.NewProject(0));
        writer.GetActive()->GetLabelValue()->SetText(QStringLiteral("Seed Studio"));
        writer.SetModified();
        ASSERT_TRUE(writer.SaveProject(path, false, false, false));
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plemora"));
    Quor_ctrls::TProgressDlg dialog;
    dialog.SetProgressMessageViewActive(true);
    dialog.Start(QStringLiteral("Open project"), false, true, false, false, 0);
    Krd_ns::TKRProjectManager reader;
    reader.SetProgramVersion(0x08012500);
    ASSERT_TRUE(reader.BeginOpenProject(path));
    reader.FinishOpenProject(0);
    Quorinfo_ns::OPMAddInfo(QStringLiteral("Opened ") + reader.GetActive()->GetPartName());
    dialog.Finish();

    QImage shot;
    int rows = 0;
    dialog.ModalRunner = [&](QDialog& form) {
        form.show();
        QCoreApplication::processEvents();
        rows = dialog.Tree()->Model()->rowCount();
        shot = form.grab().toImage();
        form.hide();
        return 0;
    };
    // The list view: every task of the run open, with its messages.
    dialog.ShowResult(Quor_ctrls::opmViewTaskList);
    Quorinfo_ns::OPMSetMonitor(nullptr);
    QGuiApplication::setApplicationDisplayName(QString());
    ASSERT_FALSE(shot.isNull());
    ASSERT_GE(rows, 2); // the run and at least one task of the opening
    EXPECT_EQ(dialog.Tree()->Tasks().front().Name, "Open project");
    shot.save(QStringLiteral("plemora-progress-result.png"));
}

#include "TBrowseFoldersDialog.h"
#include "TSplashScreenForm.h"

#include "OPMHub.h"
#include "TProgressMonTreeFrm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Quor_ctrls;

TEST(SplashScreen, TheVersionLineTakesEachNumberModulo256)
{
    EXPECT_EQ(TSplashScreenForm::VersionText(0x05020309u), "Version: 5.2.3");
    EXPECT_EQ(TSplashScreenForm::VersionText(0u), "Version: 0.0.0");
    // A version record's fixed numbers are 16 bits wide: major 300 shows as 44.
    EXPECT_EQ(TSplashScreenForm::VersionText((300u << 16) | 2u, (3u << 16) | 9u), "Version: 44.2.3");
}

TEST(SplashScreen, ShowingItFillsTheTextsAndActivatesItsTree)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plemora"));
    {
        TSplashScreenForm splash;
        // The process monitor from construction on, inactive until shown.
        EXPECT_EQ(Quorinfo_ns::OPMGetMonitor(), splash.ProgMon->Adapter());
        EXPECT_FALSE(Quorinfo_ns::OPMBeginTask(QStringLiteral("too early"), 1));
        splash.ProgramVersion = [] { return 0u; }; // a program file without a version record
        splash.show();
        EXPECT_EQ(splash.lblTitle->text(), "Plemora");
        EXPECT_EQ(splash.lblVersion->text(), "Version: 0.0.0");
        EXPECT_TRUE(splash.lblAppVariant->text().isEmpty());
        EXPECT_TRUE(Quorinfo_ns::OPMBeginTask(QStringLiteral("Initialize Plemora application"), 1));
        EXPECT_EQ(splash.ProgMon->Model()->index(0, 0).data().toString(),
                  "Initialize Plemora application : ");
        splash.FormDeactivate();
        EXPECT_FALSE(Quorinfo_ns::OPMEndTask(true));

        QTreeView* tree = splash.ProgMon->FVST();
        EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString(), "Info");
        EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal).toString(), "State");
        EXPECT_EQ(tree->columnWidth(1), 45);
        // The main picture is the program's own "Bitmap_SplashScreen".
        ASSERT_FALSE(splash.ScreenImageMain->pixmap().isNull());
        EXPECT_EQ(splash.ScreenImageMain->pixmap().size(), QSize(550, 284));
        EXPECT_EQ(splash.size(), QSize(552, 398));
    }
    // Gone with its tree: no monitor points at it any more.
    EXPECT_EQ(Quorinfo_ns::OPMGetMonitor(), nullptr);
    QGuiApplication::setApplicationDisplayName(QString());
}

// It stands in the middle of the screen, whatever a window manager would do with it.
TEST(SplashScreen, ItOpensInTheCentreOfTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    TSplashScreenForm splash;
    splash.show();
    const QPoint middle = screen->availableGeometry().center();
    const QPoint centre = splash.geometry().center();
    EXPECT_LE((centre - middle).manhattanLength(), 2) << centre.x() << "," << centre.y();
}

TEST(SplashScreen, ItsDeactivationLeavesAnotherMonitorAlone)
{
    TSplashScreenForm splash;
    TProgressMonTreeFrm other;
    Quorinfo_ns::OPMSetMonitor(other.Adapter());
    Quorinfo_ns::OPMActivate();
    splash.FormDeactivate();
    EXPECT_TRUE(Quorinfo_ns::OPMBeginTask(QStringLiteral("a dialog's run"), 1));
    Quorinfo_ns::OPMSetMonitor(nullptr);
}

// The start hides the splash without its ever losing activation: hidden, its tree no longer takes
// tasks, so no later task brings the splash back over the main window.
TEST(SplashScreen, HidingItEndsItsTreesRunAndNoLaterTaskShowsItAgain)
{
    TSplashScreenForm splash;
    splash.ProgramVersion = [] { return 0u; };
    splash.show();
    ASSERT_TRUE(Quorinfo_ns::OPMBeginTask(QStringLiteral("Initialize Plemora application"), 1));
    EXPECT_TRUE(Quorinfo_ns::OPMEndTask(true));
    splash.hide();
    EXPECT_FALSE(Quorinfo_ns::OPMBeginTask(QStringLiteral("a later task"), 1));
    EXPECT_FALSE(Quorinfo_ns::OPMAddError(QStringLiteral("a later message")));
    EXPECT_FALSE(Quorinfo_ns::OPMEndTask(true));
    QCoreApplication::processEvents();
    EXPECT_FALSE(splash.isVisible());
}

TEST(BrowseFoldersDialog, FolderIsTrimmedAndOnlyAChosenFolderReplacesIt)
{
    TBrowseFoldersDialog dialog;
    dialog.SetFolder(QStringLiteral(" \t/srv/backup \r\n"));
    EXPECT_EQ(dialog.GetFolder(), "/srv/backup");
    dialog.SetTitle(QStringLiteral("Select path for Backup files"));

    QStringList asked;
    QString answer;
    dialog.Runner = [&](const TBrowseFoldersDialog::TRequest& request, QString& path, QString& name) {
        asked << request.Selected + u'|' + request.Title + u'|' +
                     QString::number(int(request.Options & TBrowseFoldersDialog::bffReturnOnlyDirs) != 0);
        if (answer.isEmpty())
            return false;
        path = answer;
        name = QStringLiteral("backup2");
        return true;
    };
    // Cancelled: false, and Folder stays.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.GetFolder(), "/srv/backup");
    EXPECT_TRUE(dialog.GetDisplayName().isEmpty());
    // Chosen, twice in a row: each run opens on the current folder.
    answer = QStringLiteral("/srv/backup2 ");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetFolder(), "/srv/backup2");
    EXPECT_EQ(dialog.GetDisplayName(), "backup2");
    answer = QStringLiteral("/srv/backup3");
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.GetFolder(), "/srv/backup3");
    EXPECT_EQ(asked, (QStringList{"/srv/backup|Select path for Backup files|1",
                                  "/srv/backup|Select path for Backup files|1",
                                  "/srv/backup2|Select path for Backup files|1"}));
    // Without a runner nothing can be chosen.
    dialog.Runner = nullptr;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.GetFolder(), "/srv/backup3");
}

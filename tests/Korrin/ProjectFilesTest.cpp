// The main window's project files on a started program: a new project, saving it (the dialog
// whenever the project has no folder yet), opening it again through the recent files, the kind
// test, the question about a newer recovery file (hand-made headers), the modified check before
// New and Open, a failed write, and no second file action inside the progress of one.
#include "KRDataHWInfo.h"
#include "KRProject.h"
#include "GlobalData.h"
#include "KRProjectManager.h"
#include "Korrin5.h"
#include "MsgTarget.h"
#include "StreamHeader.h"
#include "TKR5App.h"
#include "TKRConfig.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "TKRMainForm.h"
#include "TProgressDlg.h"
#include "TProgressMonTreeFrm.h"
#include "TQuorCommunicationClient.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "TQuorAppBase.h"
#include "TempRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <stdexcept>
#include <memory>
#include <set>
#include <vector>

namespace {

struct TShown
{
    uint32_t id;
    QString text;
    QString letters;
};

// Hand-made big-binary headers (kind code, version word, time stamp, zeros) with the CRC-32 of
// their 32 bytes behind them.
// Kind "PMX", version 9.2.3, written at 0x60000010.
const char kNewerHeader[] =
    "504d580009020300600000100000000000000000000000000000000000000000dc89b9d9";
// Kind "PMX", version 8.1.37, written at 0x60000000.
const char kEqualHeader[] =
    "504d580008012500600000000000000000000000000000000000000000000000954716eb";
constexpr quint32 kChosenTime = 0x60000000;
// A dialog answer that takes the name the dialog suggests.
const QString kSuggested = QStringLiteral("(suggested)");
constexpr quint32 kChosenVersion = 0x08012500; // 8.1.37

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ProjectFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ctime's text in a known zone.
        m_oldTZ = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        ASSERT_TRUE(dir.isValid());
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            const auto answer = answers.find(id);
            return answer != answers.end() ? answer->second : 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        form = std::make_unique<TKRMainForm>();
        form->FileDialogRunner = [this](TKRFileDialog& dialog) {
            dialogs.push_back(dialog);
            if (dialogAnswers.empty())
                return false;
            const QString answer = dialogAnswers.front();
            dialogAnswers.pop_front();
            if (answer.isEmpty())
                return false;
            if (answer != kSuggested)
                dialog.FileName = answer;
            return true;
        };
        form->StartKorrin();
        // What the start told (no server to install here) is not the files' business.
        shown.clear();
        ASSERT_TRUE(form->GetKR5App());
        manager = form->GetKR5App()->GetProjManager();
        ASSERT_TRUE(manager);
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter({});
        if (m_oldTZ.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldTZ);
        tzset();
    }
    // The messages of the file actions (the project manager tells its own besides).
    std::vector<uint32_t> ShownIds() const
    {
        static const std::set<uint32_t> fileMessages{0xA102000B, 0x61020043, 0x60020001, 0xA1020009, 0xA002000C};
        std::vector<uint32_t> ids;
        for (const TShown& s : shown)
            if (fileMessages.count(s.id))
                ids.push_back(s.id);
        return ids;
    }
    // The start's project saved under the name, through the save dialog.
    void SaveAs(const QString& path)
    {
        dialogAnswers.push_back(path);
        ASSERT_TRUE(form->DoFileSaveAs());
        ASSERT_TRUE(QFile::exists(path));
    }
    // The first message of the id shown.
    TShown First(uint32_t id) const
    {
        for (const TShown& s : shown)
            if (s.id == id)
                return s;
        return {};
    }
    // A saved project whose header carries a known time stamp and version.
    QString SavedProjectWithKnownHeader()
    {
        const QString path = dir.filePath(QStringLiteral("studio.pmx"));
        SaveAs(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        Bo_ns::TStreamHeader32 header;
        EXPECT_TRUE(Bo_ns::ReadStreamHeader(header, &file));
        header.WriteTime = kChosenTime;
        header.FileVersion = kChosenVersion;
        EXPECT_TRUE(Bo_ns::UpdateStreamHeader(header, &file));
        return path;
    }
    QString RecoveryFileOf(const QString& path)
    {
        const QString recovery = manager->GetRecoveryFileName(path);
        QDir().mkpath(QFileInfo(recovery).absolutePath());
        return recovery;
    }

    TempRegistry registry;
    QTemporaryDir dir;
    std::unique_ptr<TKRMainForm> form;
    Krd_ns::TKRProjectManager* manager = nullptr;
    std::vector<TShown> shown;
    std::map<uint32_t, int> answers;
    std::vector<TKRFileDialog> dialogs;
    std::deque<QString> dialogAnswers; // an empty answer cancels the dialog, kSuggested takes its name

private:
    QByteArray m_oldTZ;
};

} // namespace

// New, save (the dialog asked, also by Save, while the project has no folder), save again without
// a dialog, and open again from the recent files: caption, recent files, status and the tree.
TEST_F(ProjectFiles, ANewProjectIsSavedAndOpenedAgainFromTheRecentFiles)
{
    form->Action("FileNew")->trigger();
    EXPECT_TRUE(ShownIds().empty()); // an unmodified project is left without a question
    Krd_ns::TKRProject* fresh = manager->GetActive();
    ASSERT_TRUE(fresh);
    ASSERT_FALSE(manager->HasFilePath());

    const QString path = dir.filePath(QStringLiteral("new-device.pmx"));
    dialogAnswers.push_back(path);
    form->Action("FileSave")->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Name, "SaveDialog1");
    EXPECT_TRUE(dialogs[0].Save);
    EXPECT_EQ(dialogs[0].Filter, "Ostrel Plemora (*.pmx)|*.pmx|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs[0].DefaultExt, ".pmx");
    EXPECT_TRUE(dialogs[0].FileName.endsWith(".pmx")) << dialogs[0].FileName.toStdString();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(form->windowTitle(), "OSTREL Plemora Wizard - " + path);
    EXPECT_FALSE(manager->IsModified());
    EXPECT_EQ(form->GetKR5App()->GetConfig()->GetRecentFiles().value(0), path);

    // A project with a folder is saved under its name.
    manager->SetModified();
    form->Action("FileSave")->trigger();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(manager->IsModified());

    ASSERT_FALSE(form->RecentFileEntries().isEmpty());
    QAction* entry = form->RecentFileEntries().front();
    EXPECT_EQ(entry->statusTip(), path);
    entry->trigger();
    EXPECT_TRUE(ShownIds().empty());
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_NE(manager->GetActive(), fresh);
    EXPECT_EQ(manager->GetProjectName(), path);
    EXPECT_EQ(form->windowTitle(), "OSTREL Plemora Wizard - " + path);
    // What the read switched off is back.
    EXPECT_TRUE(form->GetKR5App()->GetClient()->UseInternalTimer);
    EXPECT_FALSE(form->GetKR5App()->IsOpening());
    EXPECT_FALSE(form->IsProgressRunning());
    EXPECT_TRUE(form->Action("FileNew")->isEnabled());
}

// Reading a project is one task of the open's progress with its two steps told by name.
TEST_F(ProjectFiles, AnOpenTellsTheStepsOfReadingTheProjectInItsProgress)
{
    const QString path = dir.filePath(QStringLiteral("steps.pmx"));
    SaveAs(path);
    dialogAnswers.push_back(path);
    form->Action("FileOpen")->trigger();
    ASSERT_EQ(manager->GetProjectName(), path);
    ASSERT_TRUE(form->ProgressDlg());
    const Quor_ctrls::TOpmTreeTask* reading = nullptr;
    for (const Quor_ctrls::TOpmTreeTask& task : form->ProgressDlg()->Tree()->Tasks())
        if (task.Name == "Load and init project data")
            reading = &task;
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->Detail, "Update project step 2");
    EXPECT_EQ(reading->Count, 2);
}

// Only project files are opened, whatever the dialog offered; the current project stays.
TEST_F(ProjectFiles, AFileThatIsNoProjectFileHasTheWrongType)
{
    struct TCase
    {
        const char* what;
        const char* action;
        QByteArray content;
    };
    const TCase cases[] = {
        {"text", "FileOpen", QByteArray("just some text, no project")},
        {"shorter than a kind code", "FileOpen", QByteArray("PM")},
        {"XML from the XML action", "FileOpenXML", QByteArray("<?xml version=\"1.0\"?><QuorProject/>")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        dialogs.clear();
        const QString path = dir.filePath(QStringLiteral("other.file"));
        ASSERT_TRUE(WriteFile(path, c.content));
        Krd_ns::TKRProject* before = manager->GetActive();
        dialogAnswers.push_back(path);
        form->Action(QLatin1StringView(c.action))->trigger();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].Name, "OpenDialog1");
        ASSERT_EQ(ShownIds(), std::vector<uint32_t>{0xA102000B});
        EXPECT_EQ(First(0xA102000B).text, "The selected file has the wrong type.");
        EXPECT_EQ(manager->GetActive(), before);
        EXPECT_FALSE(form->IsProgressRunning());
    }
    // The XML action offers XML files.
    EXPECT_EQ(dialogs[0].Filter, "Quor Korrin 5 Project XML (*.xp5)|*.xp5|All Files (*.*)|*.*");
}

// A recovery file newer than the chosen file is offered with both files' times and versions;
// declined, the chosen file opens. An equal stamp, a short file and a wrong CRC offer nothing.
TEST_F(ProjectFiles, ANewerRecoveryFileIsOfferedAndOnlyThen)
{
    const QString chosen = SavedProjectWithKnownHeader();
    const QString recovery = RecoveryFileOf(chosen);
    struct TCase
    {
        const char* what;
        QByteArray bytes;
        bool asked;
    };
    QByteArray wrongCRC = QByteArray::fromHex(kNewerHeader);
    wrongCRC[35] = char(wrongCRC[35] ^ 0x01);
    const TCase cases[] = {
        {"newer", QByteArray::fromHex(kNewerHeader), true},
        {"equal stamp", QByteArray::fromHex(kEqualHeader), false},
        {"shorter than the header", QByteArray::fromHex(kNewerHeader).left(20), false},
        {"wrong CRC", wrongCRC, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(recovery, c.bytes));
        shown.clear();
        answers[0x61020043] = 7; // No
        dialogAnswers.push_back(chosen);
        form->Action("FileOpen")->trigger();
        if (c.asked) {
            ASSERT_EQ(ShownIds(), std::vector<uint32_t>{0x61020043});
            ASSERT_EQ(shown[0].id, 0x61020043u); // asked before the file is read
            EXPECT_EQ(shown[0].letters, "YN");
            EXPECT_EQ(shown[0].text,
                      "Korrin has found a recovery file for the project which is newer then the project file you "
                      "want to open.\n\nSelected Project: "
                          + chosen + "\n\tLast saved at Thu Jan 14 08:25:36 2021\n with Korrin Version 8.1.37\n\n"
                                     "Recovery file: "
                          + recovery + "\n\tLast saved at Thu Jan 14 08:25:52 2021\n with Korrin Version 9.2.3\n\n"
                                       "Do you want to open the recovery file instead?\n\n");
        } else {
            EXPECT_TRUE(ShownIds().empty());
        }
        // Either way the chosen file is open.
        EXPECT_EQ(manager->GetProjectName(), chosen);
        EXPECT_TRUE(QFile::exists(recovery));
    }
}

// Yes opens the recovery file and asks at once for a name to save it under: cancelled, the
// recovery file stays; saved, it goes.
TEST_F(ProjectFiles, AnOpenedRecoveryFileIsSavedUnderANewNameAtOnce)
{
    const QString chosen = SavedProjectWithKnownHeader();
    const QString recovery = RecoveryFileOf(chosen);
    // A readable project with a later stamp.
    ASSERT_TRUE(QFile::copy(chosen, recovery));
    {
        QFile file(recovery);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        Bo_ns::TStreamHeader32 header;
        ASSERT_TRUE(Bo_ns::ReadStreamHeader(header, &file));
        header.WriteTime = kChosenTime + 60;
        ASSERT_TRUE(Bo_ns::UpdateStreamHeader(header, &file));
    }
    answers[0x61020043] = 6; // Yes
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        dialogs.clear();
        const QString rescued = dir.filePath(QStringLiteral("rescued.pmx"));
        dialogAnswers = {chosen, save ? rescued : QString()};
        form->Action("FileOpen")->trigger();
        ASSERT_EQ(dialogs.size(), 2u);
        EXPECT_EQ(dialogs[1].Name, "SaveDialog1");
        EXPECT_EQ(QFile::exists(recovery), !save);
        EXPECT_EQ(manager->GetProjectName(), save ? rescued : recovery);
    }
}

// The save of a recovered project suggests the project chosen first, in its folder: taken, the
// recovered work is written there and only the recovery file goes; a user who saves onto the
// recovery file itself keeps the file just written.
TEST_F(ProjectFiles, TheSaveOfARecoveredProjectSuggestsTheChosenProjectAndKeepsWhatItWrote)
{
    const QString chosen = SavedProjectWithKnownHeader();
    const QString recovery = RecoveryFileOf(chosen);
    answers[0x61020043] = 6; // Yes
    for (const bool ontoRecovery : {false, true}) {
        SCOPED_TRACE(ontoRecovery ? "saved onto the recovery file" : "saved as suggested");
        QFile::remove(recovery);
        ASSERT_TRUE(QFile::copy(chosen, recovery));
        {
            QFile file(recovery);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            Bo_ns::TStreamHeader32 header;
            ASSERT_TRUE(Bo_ns::ReadStreamHeader(header, &file));
            header.WriteTime = kChosenTime + 60;
            header.FileVersion = kChosenVersion;
            ASSERT_TRUE(Bo_ns::UpdateStreamHeader(header, &file));
        }
        {
            // The chosen file older again than its recovery file.
            QFile file(chosen);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            Bo_ns::TStreamHeader32 header;
            ASSERT_TRUE(Bo_ns::ReadStreamHeader(header, &file));
            header.WriteTime = kChosenTime;
            ASSERT_TRUE(Bo_ns::UpdateStreamHeader(header, &file));
        }
        dialogs.clear();
        dialogAnswers = {chosen, ontoRecovery ? recovery : kSuggested};
        form->Action("FileOpen")->trigger();
        ASSERT_EQ(dialogs.size(), 2u);
        EXPECT_EQ(dialogs[1].Name, "SaveDialog1");
        EXPECT_EQ(dialogs[1].FileName, chosen);
        const QString written = ontoRecovery ? recovery : chosen;
        EXPECT_EQ(manager->GetProjectName(), written);
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_EQ(QFile::exists(recovery), ontoRecovery);
        EXPECT_EQ(form->windowTitle(), "OSTREL Plemora Wizard - " + written);
        EXPECT_FALSE(manager->IsModified());
    }
}

// The modified check before New and Open: Cancel, and a cancelled save dialog after Yes, stop
// the action; No goes on without saving; in restricted mode nothing is asked.
TEST_F(ProjectFiles, TheModifiedCheckStopsNewAndOpenUnlessTheUserLetsGo)
{
    struct TCase
    {
        const char* what;
        int answer;
        bool restricted;
        bool goesOn;
        size_t dialogs; // the save dialog after Yes
    };
    const TCase cases[] = {
        {"Cancel", 2, false, false, 0},
        {"Yes, save dialog cancelled", 6, false, false, 1},
        {"No", 7, false, true, 0},
        {"restricted", 2, true, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* action : {"FileNew", "FileOpen"}) {
            SCOPED_TRACE(action);
            shown.clear();
            dialogs.clear();
            dialogAnswers.clear();
            manager->SetRestrictedMode(c.restricted);
            manager->SetModified();
            Krd_ns::TKRProject* before = manager->GetActive();
            answers[0x60020001] = c.answer;
            form->Action(QLatin1StringView(action))->trigger();
            if (c.restricted) {
                EXPECT_TRUE(ShownIds().empty());
            } else {
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(shown[0].id, 0x60020001u);
                EXPECT_EQ(shown[0].text, "Project was modified.\n\nSave changes to disk?");
                EXPECT_EQ(shown[0].letters, "YNC");
            }
            const bool isNew = QLatin1StringView(action) == QLatin1StringView("FileNew");
            if (isNew) {
                EXPECT_EQ(manager->GetActive() != before, c.goesOn);
                EXPECT_EQ(dialogs.size(), c.dialogs);
            } else {
                // Going on, Open asks for the file (cancelled here).
                EXPECT_EQ(dialogs.size(), c.dialogs + (c.goesOn ? 1 : 0));
            }
            manager->SetRestrictedMode(false);
        }
    }
}

// A file that cannot be read is told as such, not as a file of the wrong type: a folder, and a
// file without the right to read it (not testable as the superuser, who reads every file).
TEST_F(ProjectFiles, AFileThatCannotBeReadIsToldSo)
{
    std::vector<std::pair<QString, QString>> cases = {{dir.path(), QStringLiteral("it is a folder")}};
    const QString locked = dir.filePath(QStringLiteral("locked.pmx"));
    ASSERT_TRUE(WriteFile(locked, QByteArray("PMX\0")));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    if (!QFile(locked).open(QIODevice::ReadOnly))
        cases.push_back({locked, QString()});
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        shown.clear();
        Krd_ns::TKRProject* before = manager->GetActive();
        form->DoFileOpen(TKRMainForm::kKindPMX, path);
        EXPECT_EQ(manager->GetActive(), before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].id, 0xA1000001u);
        EXPECT_TRUE(shown[0].text.startsWith("The file \"" + path + "\" could not be opened: ")) << qPrintable(shown[0].text);
        if (!reason.isEmpty()) {
            EXPECT_TRUE(shown[0].text.endsWith(reason + ".")) << qPrintable(shown[0].text);
        }
    }
}

// A save the system refuses says why under "Couldn't write file.".
TEST_F(ProjectFiles, AFailedSaveSaysWhy)
{
    // A plain file where the project's folder should be.
    ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("plain")), QByteArray("x")));
    const QString path = dir.filePath(QStringLiteral("plain/studio.pmx"));
    shown.clear();
    dialogAnswers.push_back(path);
    EXPECT_FALSE(form->DoFileSaveAs());
    const TShown failed = First(0xA1020009);
    ASSERT_EQ(failed.id, 0xA1020009u) << "nothing told";
    EXPECT_TRUE(failed.text.startsWith("Couldn't write file.\n\n" + QDir::toNativeSeparators(path) + ": "))
        << qPrintable(failed.text);
    EXPECT_GT(failed.text.size(), QString("Couldn't write file.\n\n" + path + ": ").size());
}

// A write that fails is told and the project keeps its modified mark, its name and its caption.
TEST_F(ProjectFiles, AFailedWriteIsToldAndKeepsTheModifiedMark)
{
    const QString path = dir.filePath(QStringLiteral("kept.pmx"));
    SaveAs(path);
    const QString caption = form->windowTitle();
    const QStringList recent = form->GetKR5App()->GetConfig()->GetRecentFiles();
    manager->SetModified();
    manager->SetFileWriter([](QIODevice&, const QByteArray&) { return false; });
    shown.clear();
    dialogAnswers.push_back(dir.filePath(QStringLiteral("elsewhere.pmx")));
    EXPECT_FALSE(form->DoFileSaveAs());
    ASSERT_EQ(ShownIds(), std::vector<uint32_t>{0xA1020009});
    EXPECT_EQ(First(0xA1020009).text, "Couldn't write file.");
    EXPECT_TRUE(manager->IsModified());
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(form->GetKR5App()->GetConfig()->GetRecentFiles(), recent);
    EXPECT_FALSE(form->IsProgressRunning());
    EXPECT_TRUE(form->isEnabled());
    manager->SetFileWriter({});
}

// In the expert modes a project linked to an unofficial data set is saved after a reminder,
// whatever the reminder's box answered; the official seed and the ordinary mode save without one.
TEST_F(ProjectFiles, AnUnofficialDatabaseIsRemindedOfBeforeAnExpertSave)
{
    Quorapp::IQuorApp* app = form->GetKR5App();
    struct TModeBack
    {
        Quorapp::IQuorApp* app;
        int mode;
        ~TModeBack() { app->SetQuorMode(mode); }
    } modeBack{app, app->GetQuorMode()};
    const struct
    {
        const char* name;
        int mode;
        bool unofficial;
        int answer; // of the reminder's box
        bool reminded;
    } cases[] = {
        {"expert mode, unofficial, OK", 1, true, 1, true},
        {"second expert mode, unofficial, box closed", 2, true, 2, true},
        {"expert mode, official seed", 1, false, 1, false},
        {"ordinary mode, unofficial", 0, true, 1, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->SetQuorMode(c.mode);
        form->Action("FileNew")->trigger();
        Krd_ns::TKRProject* project = manager->GetActive();
        ASSERT_TRUE(project);
        Krd_ns::TKRDataHWInfo* link = project->GetGlobalData()->GetHWInfoData();
        const quint32 seedSet = link->GetProjectHWInfoVersion();
        ASSERT_NE(seedSet & 0xFFFF, 0xFFFFu) << "the seed database is official";
        if (c.unofficial)
            link->SetProjectHWInfoVersion(seedSet | 0xFFFF);
        EXPECT_EQ(link->IsUnofficial(), c.unofficial);

        shown.clear();
        answers[0x21020034] = c.answer;
        std::vector<uint32_t> seenByDialog;
        const QString path = dir.filePath(QStringLiteral("linked-%1.pmx").arg(n++));
        form->FileDialogRunner = [&](TKRFileDialog& dialog) {
            for (const TShown& s : shown)
                seenByDialog.push_back(s.id);
            dialog.FileName = path;
            return true;
        };
        EXPECT_TRUE(form->DoFileSaveAs());
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(form->windowTitle(), "OSTREL Plemora Wizard - " + path);
        std::vector<uint32_t> reminders;
        for (const TShown& s : shown)
            if (s.id == 0x21020034)
                reminders.push_back(s.id);
        if (!c.reminded) {
            EXPECT_TRUE(reminders.empty());
            continue;
        }
        ASSERT_EQ(reminders.size(), 1u);
        // Before the dialog, with an OK that waits three seconds.
        EXPECT_EQ(seenByDialog, std::vector<uint32_t>{0x21020034});
        const TShown reminder = First(0x21020034);
        EXPECT_EQ(reminder.letters, "T3O");
        EXPECT_EQ(reminder.text, "Attention: Project is linked to inofficial HWDB!\n\n- Do not provide this file to "
                                 "customers. \n- Close Korrin before editing official projects!");
    }
}

// A recent file that is gone is told; the list stays as it was.
TEST_F(ProjectFiles, ARecentFileThatIsGoneIsTold)
{
    const QString path = dir.filePath(QStringLiteral("gone.pmx"));
    SaveAs(path);
    ASSERT_TRUE(QFile::remove(path));
    shown.clear();
    form->RecentFileEntries().front()->trigger();
    ASSERT_EQ(ShownIds(), std::vector<uint32_t>{0xA002000C});
    EXPECT_EQ(First(0xA002000C).text, "File \"" + path + "\" does not exist.");
    EXPECT_EQ(form->GetKR5App()->GetConfig()->GetRecentFiles().value(0), path);
}

// While a file is read, pending timers run but a file action that one of them starts is refused:
// the read owns the project until it ends.
TEST_F(ProjectFiles, NoSecondFileActionStartsInsideTheProgressOfOne)
{
    const QString path = dir.filePath(QStringLiteral("busy.pmx"));
    SaveAs(path);
    bool ran = false;
    bool refused = false;
    bool busy = false;
    QTimer::singleShot(0, form.get(), [&] {
        ran = true;
        busy = form->IsProgressRunning();
        Krd_ns::TKRProject* before = manager->GetActive();
        form->Action("FileNew")->trigger();
        refused = manager->GetActive() == before;
    });
    dialogAnswers.push_back(path);
    form->Action("FileOpen")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(refused);
    EXPECT_EQ(manager->GetProjectName(), path);
    EXPECT_FALSE(form->IsProgressRunning());
}

// What escapes a file action is reported to the application's one exception report, with the
// text of the call; nothing crosses the event loop and the next action runs.
TEST_F(ProjectFiles, AFailureInsideAFileActionIsReportedAndTheWindowGoesOn)
{
    std::vector<QString> reported;
    auto& report = Quorapp::TQuorAppBase::AppExceptionEvent();
    const auto oldReport = report;
    report = [&](QObject*, const QString& message, const QString&) { reported.push_back(message); };
    form->FileDialogRunner = [](TKRFileDialog&) -> bool { throw std::runtime_error("dialog broke"); };
    form->Action("FileOpen")->trigger();
    manager->SetModified();
    answers[0x60020001] = 6; // Yes: the save inside the check fails the same way
    form->Action("FileNew")->trigger();
    report = oldReport;
    ASSERT_EQ(reported.size(), 2u);
    for (const QString& message : reported)
        EXPECT_TRUE(message.contains("dialog broke")) << message.toStdString();
    EXPECT_FALSE(form->IsProgressRunning());
    // The project stayed (the check could not save it), and the window still works.
    EXPECT_TRUE(manager->IsModified());
    form->FileDialogRunner = [](TKRFileDialog&) { return false; };
    answers[0x60020001] = 7;
    Krd_ns::TKRProject* before = manager->GetActive();
    form->Action("FileNew")->trigger();
    EXPECT_NE(manager->GetActive(), before);
}

// Closing the window with a modified project asks first: Cancel keeps it open, No closes it.
TEST_F(ProjectFiles, ClosingAModifiedProjectsWindowAsksFirst)
{
    form->show();
    manager->SetModified();
    answers[0x60020001] = 2;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ShownIds(), std::vector<uint32_t>{0x60020001});
    answers[0x60020001] = 7;
    EXPECT_TRUE(form->close());
}

// The file dialogs start in the project's folder, else in the folder used last, else in the user's
// documents folder: never in the program's folder.
TEST_F(ProjectFiles, TheFileDialogsStartInTheProjectsFolderElseTheLastUsedElseTheDocuments)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    form->Action("FileNew")->trigger();
    dialogAnswers.push_back(QString());
    EXPECT_FALSE(form->DoFileSaveAs());
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().InitialDir, fallback);
    EXPECT_NE(dialogs.back().InitialDir, program);

    QDir(dir.path()).mkpath(QStringLiteral("projects"));
    const QString folder = QFileInfo(dir.filePath(QStringLiteral("projects"))).absoluteFilePath();
    SaveAs(folder + QStringLiteral("/studio.pmx"));
    dialogAnswers.push_back(QString());
    EXPECT_FALSE(form->DoFileSaveAs());
    EXPECT_EQ(dialogs.back().InitialDir, folder);

    // A new project has no folder: the one used last stands in, for opening too.
    form->Action("FileNew")->trigger();
    dialogAnswers.push_back(QString());
    form->DoFileOpen(36, QString());
    EXPECT_EQ(dialogs.back().InitialDir, folder);
    EXPECT_FALSE(dialogs.back().Save);
}

// A SIGTERM finds nobody at the window: a modified project is not asked about but goes into its
// recovery file, which opening the project offers again, and the window closes.
TEST_F(ProjectFiles, ClosingOnASignalKeepsTheChangesInTheRecoveryFileWithoutAsking)
{
    const QString path = dir.filePath(QStringLiteral("signal.pmx"));
    SaveAs(path);
    const QString recovery = RecoveryFileOf(path);
    ASSERT_FALSE(QFile::exists(recovery));
    form->show();
    manager->SetModified();
    answers[0x60020001] = 2; // a question would cancel the close
    shown.clear();
    EXPECT_TRUE(form->CloseOnSignal());
    EXPECT_TRUE(ShownIds().empty());
    EXPECT_TRUE(QFile::exists(recovery));
    EXPECT_FALSE(form->isVisible());
}

// The automatic save writes the recovery file of a changed project file, not in restricted mode,
// and runs again while the setting asks for it.
TEST_F(ProjectFiles, TheAutomaticSaveWritesTheRecoveryFileUnlessRestricted)
{
    const QString path = dir.filePath(QStringLiteral("auto.pmx"));
    SaveAs(path);
    const QString recovery = RecoveryFileOf(path);
    Bo_ns::TQuorPropertyManager* settings = form->GetKR5App()->GetConfig()->GetPropertyManager();
    settings->SetPropertyValue(QStringLiteral("AutoSave"), Bo_ns::TQuorPropertyData(2));
    for (const bool restricted : {true, false}) {
        SCOPED_TRACE(restricted ? "restricted" : "free");
        manager->SetRestrictedMode(restricted);
        manager->SetModified();
        form->AutoSaveTimer();
        EXPECT_EQ(QFile::exists(recovery), !restricted);
        EXPECT_TRUE(form->AutoSave()->isActive());
    }
    manager->SetRestrictedMode(false);
    settings->SetPropertyValue(QStringLiteral("AutoSave"), Bo_ns::TQuorPropertyData(0));
    form->AutoSaveTimer();
    EXPECT_FALSE(form->AutoSave()->isActive());
}

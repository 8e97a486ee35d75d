// The "Project History" window: the diary of the active project, the message typed and saved
// into it, the copied entries and the expert modes' hidden entries, Esc, and the main window's
// "History ..." command.
#include "ProjectViewsFixture.h"

#include "KRHistory.h"
#include "TEditControllerHistoryEdit.h"
#include "THistoryFrm.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include "IUndoManager.h"
#include "TQuorEditControllerBase.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QPushButton>

namespace {

using Krd_ns::THistoryItem;

class HistoryForm : public ProjectViewsFixture
{
protected:
    static void PressEsc(QWidget* window)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(window, &press);
    }
    void SetUp() override
    {
        ProjectViewsFixture::SetUp();
        // The new project's own entry is not the test's.
        History().Resize(0);
    }

    Krd_ns::TKRHistory& History() { return Project()->GetHistoryVector(); }
    void AddEntry(const char* stamp, const char* user, const char* message, bool hidden = false)
    {
        THistoryItem* item = History().AppendItem();
        item->SetPropText(QStringLiteral("TimeStamp"), QString::fromUtf8(stamp));
        item->SetPropText(QStringLiteral("UserName"), QString::fromUtf8(user));
        item->SetPropText(QStringLiteral("Message"), QString::fromUtf8(message));
        item->SetPropBool(QStringLiteral("Hidden"), hidden);
    }
    static QStringList Rows(THistoryFrm& history)
    {
        QStringList rows;
        TVSTTreeModel* model = history.VSTHistory->Model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (!history.VSTHistory->isRowHidden(row, QModelIndex()))
                rows << model->index(row, 0).data().toString();
        return rows;
    }
    QString UserNote() { return Project()->GetPropertyText(QStringLiteral("UserNote"), nullptr, QString()); }
    // Types the message and lets the idle update run, as the event loop does.
    static void Type(THistoryFrm& history, const QString& text)
    {
        history.MsgMemo->setPlainText(text);
        history.UpdateActions();
    }
};

TEST_F(HistoryForm, WithoutAProjectTheListIsEmptyAndNothingCanBeSaved)
{
    manager->CloseProject();
    ASSERT_EQ(Project(), nullptr);
    THistoryFrm history;
    history.show();
    EXPECT_EQ(history.windowTitle(), "Project History");
    EXPECT_EQ(history.VSTHistory->Model()->rowCount(), 0);
    Type(history, QStringLiteral("a message"));
    EXPECT_FALSE(history.LockActn->isEnabled());
    EXPECT_FALSE(history.LockButton->isEnabled());
}

// Typing changes the project's note at the next idle update, as one undo step that the main
// window shows; the save action is enabled from then on.
TEST_F(HistoryForm, TypingAMessageSetsTheNoteAndEnablesSaving)
{
    THistoryFrm history;
    history.show();
    EXPECT_FALSE(history.LockActn->isEnabled());
    history.MsgMemo->setPlainText(QStringLiteral("Rack 3 repatched"));
    EXPECT_FALSE(history.LockActn->isEnabled());
    EXPECT_EQ(UserNote(), QString());
    history.UpdateActions();
    EXPECT_TRUE(history.LockActn->isEnabled());
    EXPECT_TRUE(history.LockButton->isEnabled());
    EXPECT_EQ(UserNote(), "Rack 3 repatched");
    // The step is the note's property change, named by its value text.
    EXPECT_EQ(form->Action(QStringLiteral("ActnUndo"))->text(), "Undo: Set User Note Text");
    // Another idle update with the same text records no second step.
    Bo_ns::IUndoManager* steps = Project()->GetUndoManager();
    Bo_ns::IUndoStep* last = steps->GetLastStep();
    history.UpdateActions();
    EXPECT_EQ(steps->GetLastStep(), last);
}

// The save asks first: No keeps the message as it is, Yes lists it on top and the memo shows the
// new (empty) message.
TEST_F(HistoryForm, SavingAsksAndYesListsTheEntryOnTop)
{
    AddEntry("20240101120000", "ann", "older entry");
    THistoryFrm history;
    history.show();
    ASSERT_EQ(Rows(history), QStringList({"20240101120000 ann\nolder entry"}));
    Type(history, QStringLiteral("Talkback keys moved"));

    answers = {7};
    history.LockButton->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 0x60020068u);
    EXPECT_EQ(shown[0].text, "Do you want to save the current message into the history and start a new message?");
    EXPECT_EQ(shown[0].letters, "YN");
    EXPECT_EQ(history.MsgMemo->toPlainText(), "Talkback keys moved");
    EXPECT_EQ(Rows(history).size(), 1);

    answers = {6};
    history.LockButton->click();
    ASSERT_EQ(shown.size(), 2u);
    const QStringList rows = Rows(history);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(u"20")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(u" Tester\nTalkback keys moved")) << rows[0].toStdString();
    EXPECT_EQ(rows[1], "20240101120000 ann\nolder entry");
    EXPECT_EQ(history.MsgMemo->toPlainText(), QString());
    history.UpdateActions();
    EXPECT_FALSE(history.LockActn->isEnabled());
}

// Each selected entry: stamp, blank, user, hidden mark, line break, trimmed message, CR LF, 43
// asterisks, CR LF. Hidden entries are listed and copied only in the expert modes.
TEST_F(HistoryForm, CopySelectedPutsTheListedEntriesOnTheClipboard)
{
    AddEntry("20240101120000", "ann", "first");
    AddEntry("20240301120000", "bob", "  done  ", true);
    AddEntry("20240201120000", "cy", "line1\nline2\n");
    const QString stars = QStringLiteral("*******************************************");
    ASSERT_EQ(stars.size(), 43);
    struct TCase
    {
        int mode;
        QStringList rows;
        QString clipboard;
    };
    const TCase cases[] = {
        {0,
         {"20240201120000 cy\nline1\nline2", "20240101120000 ann\nfirst"},
         "20240201120000 cy\nline1\nline2\r\n" + stars + "\r\n20240101120000 ann\nfirst\r\n" + stars + "\r\n"},
        {1,
         {"20240301120000 bob (hidden entry)\ndone", "20240201120000 cy\nline1\nline2", "20240101120000 ann\nfirst"},
         "20240301120000 bob (hidden entry)\ndone\r\n" + stars + "\r\n20240201120000 cy\nline1\nline2\r\n" + stars +
             "\r\n20240101120000 ann\nfirst\r\n" + stars + "\r\n"},
    };
    const int before = app->GetQuorMode();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode);
        app->SetQuorMode(c.mode);
        THistoryFrm history;
        history.show();
        EXPECT_EQ(Rows(history), c.rows);
        history.VSTHistory->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        history.ClipboardButton->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
    }
    app->SetQuorMode(before);
}

// Esc and "Close" close the window, and either lets go of the project's history as closing the
// window by its frame does.
TEST_F(HistoryForm, EscClosesTheWindow)
{
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Close" : "Esc");
        THistoryFrm history;
        history.SetProject(Project());
        history.show();
        ASSERT_TRUE(history.isVisible());
        ASSERT_NE(history.Controller()->GetContext(), nullptr);
        if (byButton)
            history.CloseActn->trigger();
        else
            PressEsc(&history);
        EXPECT_FALSE(history.isVisible());
        EXPECT_EQ(history.result(), 1);
        EXPECT_EQ(history.Controller()->GetContext(), nullptr);
    }
}

// "History ..." runs a history window of its own on the active project's diary, freed after the
// modal run; the message typed in it is the project's note afterwards.
TEST_F(HistoryForm, TheHistoryCommandRunsAFormOfItsOwn)
{
    AddEntry("20240101120000", "ann", "first");
    QPointer<THistoryFrm> seen;
    int runs = 0;
    form->ModalRunner = [&](QDialog& dialog) {
        ++runs;
        seen = qobject_cast<THistoryFrm*>(&dialog);
        EXPECT_TRUE(seen);
        if (!seen)
            return 0;
        EXPECT_EQ(seen->parentWidget(), form.get());
        seen->show();
        EXPECT_EQ(Rows(*seen), QStringList({"20240101120000 ann\nfirst"}));
        Type(*seen, QStringLiteral("left unsaved"));
        PressEsc(seen.data());
        return seen->result();
    };
    form->Action(QStringLiteral("History1"))->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(UserNote(), "left unsaved");
    EXPECT_EQ(form->Action(QStringLiteral("ActnUndo"))->text(), "Undo: Edit project diary");
}

// For people to look at: a created project's diary with two entries saved through the window.
TEST_F(HistoryForm, ScreenshotOfACreatedProjectsHistory)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    form->FileNewExecute();
    ASSERT_NE(Project(), nullptr);
    THistoryFrm history(form.get());
    history.show();
    for (const char* message : {"Studio A desk set up from the seed database.",
                                "Talkback keys moved to the second row;\nfader 4 now feeds the cue bus."}) {
        Type(history, QString::fromUtf8(message));
        answers = {6};
        history.LockButton->click();
    }
    ASSERT_GE(history.VSTHistory->Model()->rowCount(), 2);
    Type(history, QStringLiteral("Draft: check the monitoring page before sending."));
    history.VSTHistory->setCurrentIndex(history.VSTHistory->Model()->index(0, 0));
    Save(&history, "history-form.png");
}

} // namespace

// Undoing the note's step writes the whole project back, devices and all: the views that showed
// the old devices let go of them, and the project closes cleanly afterwards.
TEST_F(HistoryForm, UndoingTheNoteWritesTheProjectBackAndItClosesCleanly)
{
    THistoryFrm history;
    history.show();
    Type(history, QStringLiteral("Rack 3 repatched"));
    ASSERT_EQ(UserNote(), "Rack 3 repatched");
    TQuorEditControllerBase* tree = app->GetProjectTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetEditMode(), cmEdit);
    Project()->GetUndoManager()->Undo();
    QApplication::processEvents();
    EXPECT_EQ(UserNote(), QString());
    // The tree is back and lists the device written back, not the one it showed before.
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    Bo_ns::IBlockObject* device = Project()->GetAllDevices()->GetByIndex(0);
    ASSERT_NE(device, nullptr);
    int32_t index = -1;
    EXPECT_TRUE(tree->FindObject(device, index, nullptr));
    form->FileNewExecute();
    QApplication::processEvents();
    ASSERT_NE(Project(), nullptr);
}

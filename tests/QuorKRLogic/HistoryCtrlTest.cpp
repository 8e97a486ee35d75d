// The project diary's list: newest first with the hidden marker, the five newest for the project
// frame, rows of the message's height with a bold first line, the user note's undo steps, the
// note saved as an entry, and the copied text; also the factory's kinds of the diary and the
// messages list.
#include "ControllerViewFixture.h"
#include "RecordingPainter.h"

#include "TEditControllerHistoryEdit.h"
#include "TEditControllerMessages.h"

#include "TVSTItemDelegate.h"

#include "HistoryItem.h"
#include "KRHistory.h"
#include "KRProjectFile.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

using namespace krlogictest;
using Krd_ns::THistoryItem;

// The diary lives in the active project and the tests fill it directly through AddEntry, then open
// the list on it. Entries made by the controller take their user from the source installed in
// SetUp, which keeps the expected texts independent of the machine's account.
class HistoryCtrl : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture<>::SetUp();
        Krd_ns::THistoryUserSource users;
        users.SystemName = [](QString& name, quint32&) {
            name = QStringLiteral("Tester");
            return true;
        };
        // The source is set on the class, not on one entry, so it outlasts this fixture object
        // unless TearDown resets it.
        THistoryItem::SetUserSource(users);
        // The new project's own entry is not the test's.
        History().Resize(0);
    }
    void TearDown() override
    {
        // Puts back an empty source so that the fixed user name does not leak into tests that run
        // later in the same process.
        THistoryItem::SetUserSource({});
        ControllerViewFixture<>::TearDown();
    }

    Krd_ns::TKRHistory& History() { return active->GetHistoryVector(); }
    THistoryItem* AddEntry(const QString& stamp, const QString& user, const QString& message,
                           bool hidden = false)
    {
        // The values are written straight to the item and no list is told. Tests add their entries
        // before opening the list, which then picks them up.
        THistoryItem* item = History().AppendItem();
        item->SetPropText(QStringLiteral("TimeStamp"), stamp);
        item->SetPropText(QStringLiteral("UserName"), user);
        item->SetPropText(QStringLiteral("Message"), message);
        item->SetPropBool(QStringLiteral("Hidden"), hidden);
        return item;
    }
    TEditControllerHistoryEdit* OpenHistory() { return Open<TEditControllerHistoryEdit>(&History()); }
    // The first lines of the listed entries, top to bottom.
    QStringList Heads()
    {
        // A cell holds the heading and the message parted by line feeds, so "20240105000000 u" is
        // what remains of "20240105000000 u", a line feed and "5".
        QStringList heads;
        for (const QString& cell : Column(0))
            heads << cell.section(u'\n', 0, 0);
        return heads;
    }
    // The entries made by the user, in order: the project's own open entry of recorded edits is not one.
    std::vector<THistoryItem*> Made()
    {
        std::vector<THistoryItem*> made;
        // The order is that of the vector, oldest addition first, unlike the list, which sorts the
        // newest to the top. Index 0 is therefore the first entry saved in a test.
        for (quint32 i = 0; i < History().GetCount(); ++i)
            if (!History().GetItem(i)->GetPropBool(QStringLiteral("Open")))
                made.push_back(History().GetItem(i));
        return made;
    }
    QString Text(THistoryItem* item)
    {
        return item->GetPropertyText(QStringLiteral("Message"), nullptr, QString());
    }
};

TEST_F(HistoryCtrl, FactoryMakesTheDiaryAndTheMessagesByKind)
{
    struct TCase
    {
        uint32_t kind;
        const char* element;
    };
    for (const TCase& c : {TCase{0x01120055, "History"}, TCase{0x01120072, "Element"}}) {
        TQuorEditCtrlBaseInit init;
        IQuorEditController* made = factory.CreateController(&container, c.kind, &init);
        ASSERT_NE(made, nullptr) << std::hex << c.kind;
        EXPECT_EQ(made->GetControllerTypeID(), c.kind);
        EXPECT_EQ(made->GetSelf()->GetElementName(), QString::fromLatin1(c.element));
        EXPECT_TRUE(factory.ReleaseController(&container, made));
    }
}

TEST_F(HistoryCtrl, ListsNewestFirstWithTheHiddenMarkerAndTrimmedMessage)
{
    // The stamps are appended as January, March, February, so neither the order of adding nor its
    // reverse gives the expected list: the sorting must go by the stamp.
    AddEntry(QStringLiteral("20240101120000"), QStringLiteral("ann"), QStringLiteral("first"));
    AddEntry(QStringLiteral("20240301120000"), QStringLiteral("bob"), QStringLiteral("  done  "), true);
    AddEntry(QStringLiteral("20240201120000"), QStringLiteral("cy"), QStringLiteral("line1\nline2\n"));
    TEditControllerHistoryEdit* history = OpenHistory();
    // Trimming touches the ends of the message: the blanks around "done" and the last line feed
    // after "line2" go, while the line feed between "line1" and "line2" stays.
    EXPECT_EQ(Column(0), QStringList({"20240301120000 bob (hidden entry)\ndone",
                                      "20240201120000 cy\nline1\nline2", "20240101120000 ann\nfirst"}));
    // Every column shows the entry.
    EXPECT_EQ(history->GetCellText(history->GetObject(nullptr, 1), 3), Cell(1, 0));

    // Hidden entries show only from a hidden level that reaches them.
    Bo_ns::IQuorEditObject* hidden = history->GetObject(nullptr, 0);
    // The hidden entry is among the listed objects, as the column above shows. Whether it is
    // visible is a separate question answered per object, so row numbers do not change with the
    // hidden level here.
    EXPECT_FALSE(history->IsObjectVisible(hidden));
    history->SetHiddenLevel(1);
    EXPECT_TRUE(history->IsObjectVisible(hidden));
    EXPECT_TRUE(history->IsObjectVisible(history->GetObject(nullptr, 1)));
    // The project is an edit object too, but not a diary entry, and is reported as not visible.
    EXPECT_FALSE(history->IsObjectVisible(active->AsEditObject()));
}

TEST_F(HistoryCtrl, NewestOnlyListsTheFiveNewestVisibleEntries)
{
    // Day 7 becomes "20240107000000": the padding to two digits keeps the stamps the same length.
    // Days 6 and 7 are hidden.
    for (int day = 1; day <= 7; ++day)
        AddEntry(QStringLiteral("202401%1").arg(day, 2, 10, QLatin1Char('0')) + QStringLiteral("000000"),
                 QStringLiteral("u"), QString::number(day), day >= 6);
    TEditControllerHistoryEdit* history = OpenHistory();
    history->GetOptions()->insert(TEditControllerHistoryEdit::kOptionNewestOnly);
    // The option is read when the list is built, so the list is updated after the change.
    history->UpdateObjectsList();
    // Hidden entries are dropped before the five are counted. Counting first would take days 7 to
    // 3 and leave just 5, 4 and 3 after the filter.
    EXPECT_EQ(Heads(), QStringList({"20240105000000 u", "20240104000000 u", "20240103000000 u",
                                    "20240102000000 u", "20240101000000 u"}));
    history->SetHiddenLevel(1);
    history->UpdateObjectsList();
    // With hidden entries visible, days 7 and 6 take two of the five places, and days 2 and 1 fall
    // out.
    EXPECT_EQ(Heads(), QStringList({"20240107000000 u (hidden entry)", "20240106000000 u (hidden entry)",
                                    "20240105000000 u", "20240104000000 u", "20240103000000 u"}));
}

TEST_F(HistoryCtrl, RowsAreAsHighAsTheMessageAndTheFirstLineIsBold)
{
    AddEntry(QStringLiteral("20240102000000"), QStringLiteral("ann"), QStringLiteral("one\ntwo\nthree"));
    AddEntry(QStringLiteral("20240101000000"), QStringLiteral("bob"), QStringLiteral("single"));
    TEditControllerHistoryEdit* history = OpenHistory();
    const int h = QFontMetrics(view.font()).height();
    int height = 0;
    history->MeasureRowHeight(history->GetObject(nullptr, 0), height);
    // The height is the number of message lines plus two, in line heights: three lines give 5, and
    // the single line below gives 3. One of the two extra lines is the heading.
    EXPECT_EQ(height, 5 * h);
    history->MeasureRowHeight(history->GetObject(nullptr, 1), height);
    EXPECT_EQ(height, 3 * h);
    // The view takes the measured heights.
    EXPECT_EQ(view.Model()->index(0, 0).data(TVSTItemDelegate::HeightRole).toInt(), 5 * h);
    EXPECT_TRUE(view.Model()->index(0, 0).data(TVSTItemDelegate::OwnerDrawRole).toBool());

    TRecordingDevice device;
    bool defaultDraw = true;
    {
        // The painter lives in its own block so that it has finished with the device before the
        // recorded texts are read.
        QPainter painter(&device);
        painter.setFont(view.font());
        history->DrawCell(history->GetObject(nullptr, 0), 0, painter, 0, Cell(0, 0), QRect(10, 20, 300, 100),
                          defaultDraw);
    }
    // The flag was set to true before the call. DrawCell clears it to tell the caller that the
    // cell has been painted and the default text must not be drawn over it.
    EXPECT_FALSE(defaultDraw);
    const std::vector<TDrawnText>& drawn = device.engine.drawn;
    // Heading and three message lines make four texts, one fewer than the five line heights
    // measured for the row.
    ASSERT_EQ(drawn.size(), 4u);
    const char* texts[] = {"20240102000000 ann", "one", "two", "three"};
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].Text, QString::fromLatin1(texts[i]));
        EXPECT_EQ(drawn[i].Bold, i == 0) << i;
        if (i > 0) {
            // The distance between neighbours is checked, not the absolute position, so the test
            // does not depend on the margin at the top of the cell.
            EXPECT_EQ(drawn[i].Top - drawn[i - 1].Top, h) << i;
        }
    }
}

TEST_F(HistoryCtrl, TheNoteChangesAreUndoStepsOnlyWhenTheTextChanges)
{
    TEditControllerHistoryEdit* history = OpenHistory();
    EXPECT_FALSE(history->HasUserNote());
    EXPECT_TRUE(history->SetUserNote(QStringLiteral("Rack 3 rewired")));
    EXPECT_EQ(history->GetUserNote(), QStringLiteral("Rack 3 rewired"));
    // The note is kept as a property of the project, not in the controller, which is why undo can
    // bring it back.
    EXPECT_EQ(active->GetPropertyText(QStringLiteral("UserNote"), nullptr, QString()),
              QStringLiteral("Rack 3 rewired"));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set User Note Text"));
    EXPECT_TRUE(history->HasUserNote());
    // The step keeps the project's state; taking it is no save and leaves the diary as it was.
    EXPECT_EQ(History().GetCount(), 0u);

    // The step itself is remembered, since a second step would carry the same caption and could
    // not be told apart by text.
    Bo_ns::IUndoStep* last = Undo()->GetLastStep();
    // Setting the text that is already there returns false and adds no step.
    EXPECT_FALSE(history->SetUserNote(QStringLiteral("Rack 3 rewired")));
    EXPECT_EQ(Undo()->GetLastStep(), last) << UndoSteps().toStdString();

    // Revert goes back to the note as it was at the last entry: empty here.
    EXPECT_TRUE(history->CanRevertUserNote());
    history->RevertUserNote();
    EXPECT_EQ(history->GetUserNote(), QString());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Revert History Text"));
    // Once the note matches its state at the last entry there is nothing left to revert, although
    // the revert itself is an undo step.
    EXPECT_FALSE(history->CanRevertUserNote());

    // The steps take the note back.
    history->SetUserNote(QStringLiteral("second thought"));
    // One undo takes back the last change alone, so the note returns to the empty text that the
    // revert had left.
    Undo()->Undo();
    EXPECT_EQ(active->GetPropertyText(QStringLiteral("UserNote"), nullptr, QString()), QString());
}

TEST_F(HistoryCtrl, SavingTheNoteAddsAnEntryAndEmptiesTheNote)
{
    TEditControllerHistoryEdit* history = OpenHistory();
    history->SetUserNote(QStringLiteral("  patched the core  "));
    ASSERT_TRUE(history->AddNoteEntry());
    ASSERT_EQ(History().GetCount(), 1u);
    THistoryItem* entry = Made()[0];
    // The blanks around the note are trimmed when it becomes an entry.
    EXPECT_EQ(Text(entry), QStringLiteral("patched the core"));
    EXPECT_EQ(entry->GetPropUInt32(QStringLiteral("KRVersion")), Krd_ns::ProjectFileVersion().FileVersion);
    EXPECT_FALSE(entry->GetPropBool(QStringLiteral("Open")));
    EXPECT_EQ(entry->GetPropertyText(QStringLiteral("UserName"), nullptr, QString()),
              QStringLiteral("Tester"));
    EXPECT_EQ(history->GetUserNote(), QString());
    // Saving moves the point that Revert goes back to: the emptied note now counts as unchanged.
    EXPECT_FALSE(history->CanRevertUserNote());
    EXPECT_TRUE(Column(0).join(u'|').contains(QStringLiteral("Tester\npatched the core")));

    // An empty note still makes an entry; the save action is the same, and the host may refuse it.
    EXPECT_TRUE(history->AddNoteEntry());
    // From here the entries are counted through Made, so an open entry of recorded edits in the
    // diary would not upset the numbers or the indexes.
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(Text(Made()[1]), QString());
    history->SetUserNote(QStringLiteral("third"));
    history->SaveNoteToHistory();
    ASSERT_EQ(Made().size(), 3u);
    EXPECT_EQ(Text(Made()[2]), QStringLiteral("third"));
    // SaveNoteToHistory asks this handler with action 100 before it does anything. Returning false
    // for that ID refuses the save and lets other actions through.
    history->SetOnBeginElementAction([](TQuorEditControllerBase*, TQuorEditControllerAction action,
                                        TQuorEditCtrlDragObject*) { return action != 100; });
    history->SetUserNote(QStringLiteral("kept"));
    history->SaveNoteToHistory();
    EXPECT_EQ(Made().size(), 3u);
    // A refused save must not lose the user's text: the note is emptied just when an entry is
    // made.
    EXPECT_EQ(history->GetUserNote(), QStringLiteral("kept"));
}

TEST_F(HistoryCtrl, CopiesTheSelectedVisibleEntriesAsText)
{
    AddEntry(QStringLiteral("20240101120000"), QStringLiteral("ann"), QStringLiteral("first"));
    AddEntry(QStringLiteral("20240301120000"), QStringLiteral("bob"), QStringLiteral("  done  "), true);
    AddEntry(QStringLiteral("20240201120000"), QStringLiteral("cy"), QStringLiteral("line1\nline2"));
    TEditControllerHistoryEdit* history = OpenHistory();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is put there first, to show that a copy with nothing to write replaces the
    // clipboard's content with empty text instead of leaving it.
    clipboard->setText(QStringLiteral("before"));
    history->CopySelectedToClipboard();
    EXPECT_EQ(clipboard->text(), QString());

    history->SetHiddenLevel(1);
    // Rows 0 and 2 are the March and January entries. The February one between them is left out,
    // so the copy must follow the selection and not a range.
    SelectRows({0, 2});
    history->CopySelectedToClipboard();
    // Inside an entry the lines end in a plain line feed, as in the cell. A carriage return and
    // line feed come after the entry and again after the row of stars, which also follows the last
    // entry.
    const QString expected = QStringLiteral("20240301120000 bob (hidden entry)\n"
                                            "done\r\n"
                                            "*******************************************\r\n"
                                            "20240101120000 ann\n"
                                            "first\r\n"
                                            "*******************************************\r\n");
    EXPECT_EQ(clipboard->text(), expected);
    // Entries above the hidden level are left out.
    history->SetHiddenLevel(0);
    history->CopySelectedToClipboard();
    // The selection is still rows 0 and 2, but the March entry is hidden again. What is left is
    // the expected text from the January stamp on, including its closing row of stars.
    EXPECT_EQ(clipboard->text(), expected.mid(expected.indexOf(QStringLiteral("2024010112"))));
}

TEST_F(HistoryCtrl, WithoutAHistoryTheNoteOperationsDoNothing)
{
    // The list is opened on the project itself instead of its diary, which is how a controller
    // without a history comes about here.
    TEditControllerHistoryEdit* history = Open<TEditControllerHistoryEdit>(active);
    active->SetPropText(QStringLiteral("UserNote"), QStringLiteral("untouched"));
    EXPECT_EQ(history->GetHistory(), nullptr);
    // The project does hold a note, set just above, but without a history the controller does not
    // hand it out.
    EXPECT_EQ(history->GetUserNote(), QString());
    EXPECT_FALSE(history->SetUserNote(QStringLiteral("x")));
    EXPECT_FALSE(history->AddNoteEntry());
    EXPECT_FALSE(history->HasUserNote());
    EXPECT_FALSE(history->CanRevertUserNote());
    history->RevertUserNote();
    history->SaveNoteToHistory();
    EXPECT_EQ(Made().size(), 0u);
    // The value set at the start is still there, so neither SetUserNote nor the revert and save
    // calls wrote to the project.
    EXPECT_EQ(active->GetPropertyText(QStringLiteral("UserNote"), nullptr, QString()),
              QStringLiteral("untouched"));
}

TEST_F(HistoryCtrl, AddIsOnlyEnabledWhileEditing)
{
    TEditControllerHistoryEdit* history = OpenHistory();
    // The diary registers Add alone: there is no Remove, Cut, Copy or Paste among its actions.
    EXPECT_EQ(Actions(), std::vector<TRegisteredAction>({{1, "ECA_ADD", "Add", ""}}));
    EXPECT_TRUE(Enabled(1));
    history->SetEditMode(cmOff);
    EXPECT_FALSE(Enabled(1));
}

TEST_F(HistoryCtrl, Screenshot)
{
    // Skipping keeps the test from failing on machines where no picture can be taken.
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    AddEntry(QStringLiteral("20240105093000"), QStringLiteral("Tester"),
             QStringLiteral("Created a new project"));
    AddEntry(QStringLiteral("20240106141500"), QStringLiteral("Tester"),
             QStringLiteral("Studio: core card swapped\nanalog IO moved to slot 2"));
    AddEntry(QStringLiteral("20240107080000"), QStringLiteral("Tester"),
             QStringLiteral("Saved before the show"));
    OpenHistory();
    const QString path = SavePicture(QStringLiteral("HistoryList.png"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace

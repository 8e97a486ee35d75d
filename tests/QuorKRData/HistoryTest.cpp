// The project's diary: a new entry's time stamp and user, its stored values,
// what a search looks at, and the user note turned into an entry.
#include "ProjectFixture.h"

#include "HistoryItem.h"
#include "KRHistory.h"

#include "BlockFilterBinary32.h"
#include "ListObject.h"
#include "QuorMemoryStream.h"

#include <QDateTime>

using namespace krtest;

namespace {

// Append works only while project is set, which is between the end of SetUp and the start of
// TearDown. Each test gets a project of its own, so entries and the user note do not carry over.
class History : public ProjectTest
{
protected:
    THistoryItem* Append() { return project->GetHistoryVector().AppendItem(); }
    QString Text(THistoryItem* item, const char* name)
    {
        return item->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    }

    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    }
    // The project is released before the base fixture is torn down. Left to the member's own
    // destructor, it would still be alive while the base tear-down runs.
    void TearDown() override
    {
        project.reset();
        ProjectTest::TearDown();
    }
    std::unique_ptr<TKRProject> project;
};

} // namespace

TEST_F(History, NewEntryIsStampedWithLocalTimeAndUser)
{
    // The clock is set before Append, because the stamp is taken when the entry is created.
    // QDateTime without a time zone means local time, so the expected digits are the same in
    // whatever zone the test runs.
    now = time_t(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toSecsSinceEpoch());
    THistoryItem* item = Append();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Text(item, "TimeStamp"), QStringLiteral("20240305140709"));
    EXPECT_EQ(Text(item, "UserName"), QStringLiteral("Tester"));
    EXPECT_EQ(item->GetTypeName(), QStringLiteral("ProjectDiary"));
    EXPECT_FALSE(item->GetPropBool(QStringLiteral("Hidden")));
    EXPECT_FALSE(item->GetPropBool(QStringLiteral("Open")));
    EXPECT_EQ(*item->GetClassInfo()->GetClassID(),
              (TQuorClassID{0xBCD74D0B, 0x1CCE, 0x4F7E, 0x8B, 0xC6, 0x2E, 0xB0, 0x55, 0x46, 0x0F, 0x31}));
}

TEST_F(History, UserNameFallsBackToTheEnvironmentThenToNoUser)
{
    // The first row also sets an environment name, to show that it is ignored while the system
    // answers. In the rows with an error the environment decides: operator1 is taken, and an empty
    // name gives "NO User".
    struct Case
    {
        const char* name;
        quint32 error;
        QString environment;
        QString expected;
    } const cases[] = {
        {"system answers", 0, QStringLiteral("operator1"), QStringLiteral("Tester")},
        {"name too long", THistoryItem::ErrorBufferTooSmall, QStringLiteral("operator1"), QStringLiteral("operator1")},
        {"not in display format", THistoryItem::ErrorNameNotInFormat, QStringLiteral("operator1"),
         QStringLiteral("operator1")},
        {"no domain controller", THistoryItem::ErrorNoDomainController, QString(), QStringLiteral("NO User")},
        {"other error", 5, QString(), QStringLiteral("NO User")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        systemUserError = c.error;
        environmentUser = c.environment;
        EXPECT_EQ(Text(Append(), "UserName"), c.expected);
    }
}

TEST_F(History, StoresItsValuesAndFlags)
{
    THistoryItem* item = Append();
    item->SetPropText(QStringLiteral("Message"), QStringLiteral("Line one\r\nLine two"));
    item->SetPropUInt32(QStringLiteral("KRVersion"), 0x08012500);
    item->SetPropBool(QStringLiteral("Open"), true);
    EXPECT_FALSE(item->IsHidden());
    item->SetPropBool(QStringLiteral("Hidden"), true);
    EXPECT_TRUE(item->IsHidden());

    TQuorMemoryStream stream(256);
    {
        TBinaryFilter32 filter(&stream, 0, &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"TST", item), iosError);
    }
    stream.seek(0);
    // User and clock change before the second entry is constructed. If reading left its stamped
    // values in place, TimeStamp and UserName would now differ from the written entry's.
    user = QStringLiteral("Someone else");
    now = FixedNow + 3600;
    THistoryItem read(nullptr);
    {
        TBinaryFilter32 filter(&stream, 0, &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"TST", &read), iosError);
    }
    for (const char* name : {"TimeStamp", "UserName", "Message", "KRVersion", "Hidden", "Open"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Text(&read, name), Text(item, name));
    }
    EXPECT_EQ(read.GetKRVersion(), 0x08012500u);
}

TEST_F(History, HiddenEntriesOfferNothingToSearch)
{
    THistoryItem* item = Append();
    TObjectsList visible;
    EXPECT_TRUE(item->GetSearchProperties(visible));
    QStringList names;
    for (const TListObject& entry : visible)
        names << entry.Caption();
    // The comparison fixes the order as well as the names. TimeStamp, Hidden and Open are not
    // offered even for a visible entry.
    EXPECT_EQ(names, (QStringList{"Message", "UserName", "KRVersion"}));

    item->SetPropBool(QStringLiteral("Hidden"), true);
    TObjectsList hidden;
    EXPECT_FALSE(item->GetSearchProperties(hidden));
    EXPECT_EQ(hidden.Size(), 0);
}

TEST_F(History, CommittedNoteBecomesAVisibleEntry)
{
    TKRHistory& history = project->GetHistoryVector();
    // Counting first avoids assuming an empty diary. As indexes start at 0, an entry appended at
    // the end is found at index before.
    const quint32 before = history.GetCount();
    EXPECT_FALSE(history.CommitUserNote());
    EXPECT_EQ(history.GetCount(), before);

    EXPECT_TRUE(history.SetUserNote(QStringLiteral("Changed the mic inputs")));
    EXPECT_EQ(project->GetPropertyText(QStringLiteral("UserNote"), nullptr, QString()),
              QStringLiteral("Changed the mic inputs"));
    EXPECT_TRUE(history.CommitUserNote());
    ASSERT_EQ(history.GetCount(), before + 1);
    THistoryItem* entry = history.GetItem(before);
    EXPECT_EQ(entry->GetMessage(), QStringLiteral("Changed the mic inputs"));
    EXPECT_FALSE(entry->IsHidden());
    EXPECT_EQ(entry->GetKRVersion(), ProjectFileVersion().FileVersion);
    // A successful commit empties the note. That is why the second commit has nothing to turn into
    // an entry and returns false.
    EXPECT_EQ(history.GetUserNote(), QString());

    // Committing again does nothing.
    EXPECT_FALSE(history.CommitUserNote());
    EXPECT_EQ(history.GetCount(), before + 1);
}

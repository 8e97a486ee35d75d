// Finding a project object of a vector by its label: whole text, case-sensitive,
// project objects only.
#include "ProjectFixture.h"

#include "FindTBOByLabel.h"
#include "KRObjectVec.h"
#include "SnapshotPosition.h"

#include "BVVector.h"
#include "BVarString2.h"

using namespace krtest;

namespace {

class FindTBOByLabel : public ProjectTest
{
};

} // namespace

TEST_F(FindTBOByLabel, MatchesOnlyTheWholeLabelInItsOwnLetterCase)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec sources(&TSnapshotPosition::ClassID, &project, 40, u"SnapshotPosition", 0);
    const QString labels[] = {QStringLiteral("record"), QStringLiteral("RECORDER"), QStringLiteral(" RECORD"),
                              QString(), QStringLiteral("RECORD"), QStringLiteral("RECORD")};
    for (const QString& label : labels) {
        IKRObject* object = sources.InsertNewKRObject(BO_END_POS);
        ASSERT_NE(object, nullptr);
        object->GetLabelValue()->SetText(label);
    }
    IBOBaseVector* vector = sources.GetBOBaseVector();

    struct Case
    {
        QString search;
        int index; // -1: none
    } const cases[] = {
        {QStringLiteral("RECORD"), 4},    // the first of two equal labels
        {QStringLiteral("record"), 0},
        {QStringLiteral("Record"), -1},   // letter case counts
        {QStringLiteral("RECOR"), -1},    // no prefix match
        {QStringLiteral("RECORDER"), 1},
        {QStringLiteral("RECORD "), -1},  // no trimming either way
        {QString(), 3},                   // the stored label, not its display default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        const TFindTBOByLabel search(c.search);
        IBlockObject* found = vector->Search(search);
        EXPECT_EQ(found, c.index < 0 ? nullptr : sources.GetKRObject(quint32(c.index))->AsBO());
    }
}

TEST_F(FindTBOByLabel, ElementsThatAreNoProjectObjectsNeverMatch)
{
    // A value vector, and an object vector whose edit name is the text searched for.
    TBVVector<unsigned int> plain(nullptr, 1, u"RECORD", 0);
    TKRObjectVec vector(&TSnapshotPosition::ClassID, nullptr, 40, u"RECORD", 0);
    ASSERT_EQ(vector.GetEditObject()->GetName(), QStringLiteral("RECORD"));
    const TFindTBOByLabel search(QStringLiteral("RECORD"));
    EXPECT_FALSE(search.Match(&plain));
    EXPECT_FALSE(search.Match(&vector));
    EXPECT_FALSE(search.Match(nullptr));
    const TFindTBOByLabel empty{QString()};
    EXPECT_FALSE(empty.Match(&plain));
}

// Relations: key/term queries, the key hash as sibling ID, refused key
// collisions and the stored form.
#include "HWTestObjects.h"

#include "HWInfoDB.h"
#include "HWInfoDefs.h"
#include "HWRelation.h"
#include "HWRelations.h"

#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorMemoryStream.h"

#include <memory>

using namespace hwtest;

namespace {

class HWRelations : public THWDBTest
{
};

QStringList Terms(THWRelation* relation)
{
    QStringList terms;
    for (quint32 i = 0; i < relation->TermCount(); ++i)
        terms << relation->Term(i);
    return terms;
}

} // namespace

TEST_F(HWRelations, ClassIsRegisteredAndLabelNamesTheKeyword)
{
    EXPECT_EQ(ClassIDText(&THWRelation::ClassID), QStringLiteral("{8D41F31D-E5FC-4190-9676-12A6EB1B9914}"));
    TQuorClassInfo* info = nullptr;
    std::unique_ptr<IQuorClass> object(GetQuorClassBroker()->CreateObject(&THWRelation::ClassID, nullptr, info));
    auto* relation = dynamic_cast<THWRelation*>(object.get());
    ASSERT_TRUE(relation);
    relation->SetPropText(QStringLiteral("Keyword"), QStringLiteral("HIDDEN_SUBPARTS"));
    EXPECT_EQ(relation->GetLabel(), QStringLiteral("Relations to HIDDEN_SUBPARTS"));
}

TEST_F(HWRelations, KeysAndTermsAreFoundByHash)
{
    THWRelations list(nullptr, 4, u"Relation");
    THWRelation* first = list.AddKeyValue(QStringLiteral("OPTIONS"), QStringLiteral("A"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetID(), HWUtf16Crc32(QStringLiteral("OPTIONS")));
    EXPECT_EQ(list.AddKeyValue(QStringLiteral("OPTIONS"), QStringLiteral("B")), first);
    list.AddKeyValue(QStringLiteral("OPTIONS"), QStringLiteral("A"));
    list.AddKeyValue(QStringLiteral("OPTIONS"), QStringLiteral("lower"));
    EXPECT_EQ(Terms(first), (QStringList{"A", "B", "A", "lower"}));
    EXPECT_EQ(list.GetRelation(HWUtf16Crc32(QStringLiteral("OPTIONS"))), first);

    struct
    {
        const char* key;
        const char* term;
        bool found;
    } rows[] = {
        {"OPTIONS", "A", true}, {"options", "b", true},    {"Options", "B", true},
        {"OPTIONS", "C", false}, {"OPTIONS", "lower", false}, {"OTHER", "A", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.term);
        EXPECT_EQ(list.HasTerm(QString::fromLatin1(row.key), QString::fromLatin1(row.term)), row.found);
    }
    EXPECT_EQ(list.GetFirstTerm(QStringLiteral("options")), QStringLiteral("A"));
    EXPECT_EQ(list.GetFirstTerm(QStringLiteral("OTHER")), QString());
    EXPECT_EQ(list.GetTerms(QStringLiteral("OPTIONS"), nullptr), 4);
    EXPECT_EQ(list.GetTerms(QStringLiteral("OTHER"), nullptr), 0);
    EXPECT_EQ(list.GetRelation(0x12345678), nullptr);
}

// A key added in any case is one relation, found by every query and named upper-cased.
TEST_F(HWRelations, KeyAddedInLowerCaseIsFoundByQueries)
{
    THWRelations list(nullptr, 4, u"Relation");
    THWRelation* relation = list.AddKeyValue(QStringLiteral("hidden_subparts"), QStringLiteral("2"));
    ASSERT_TRUE(relation);
    EXPECT_EQ(list.AddKeyValue(QStringLiteral("Hidden_SubParts"), QStringLiteral("3")), relation);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(relation->GetID(), HWUtf16Crc32(QStringLiteral("HIDDEN_SUBPARTS")));
    QString keyword;
    relation->GetKeyword(keyword);
    EXPECT_EQ(keyword, QStringLiteral("HIDDEN_SUBPARTS"));
    EXPECT_TRUE(list.HasTerm(QStringLiteral("HIDDEN_SUBPARTS"), QStringLiteral("3")));
    EXPECT_EQ(list.GetFirstTerm(QStringLiteral("hidden_subparts")), QStringLiteral("2"));
    EXPECT_EQ(list.GetTerms(QStringLiteral("HIDDEN_SUBPARTS"), nullptr), 2);
}

TEST_F(HWRelations, KeyWithTheHashOfAnotherKeyIsRefused)
{
    // Two keys with the same CRC-32 over their UTF-16LE code units.
    ASSERT_EQ(HWUtf16Crc32(QStringLiteral("K3CBDDC")), HWUtf16Crc32(QStringLiteral("K408808")));
    THWRelations list(nullptr, 4, u"Relation");
    THWRelation* relation = list.AddKeyValue(QStringLiteral("K3CBDDC"), QStringLiteral("FIRST"));
    ASSERT_TRUE(relation);
    EXPECT_EQ(list.AddKeyValue(QStringLiteral("K408808"), QStringLiteral("SECOND")), nullptr);
    EXPECT_EQ(Terms(relation), QStringList{"FIRST"});
    QString keyword;
    relation->GetKeyword(keyword);
    EXPECT_EQ(keyword, QStringLiteral("K3CBDDC"));
    EXPECT_EQ(list.Size(), 1u);
}

TEST_F(HWRelations, KeywordAsNumber)
{
    struct
    {
        const char* keyword;
        bool ok;
        qint32 value;
    } rows[] = {{"12", true, 12}, {"-3", true, -3}, {"0x10", true, 16}, {"010", true, 10},
                {"08", true, 8},  {"-010", true, -10}, {" 007 ", true, 7}, {"ABC", false, 99},
                {"", false, 99}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword);
        THWRelation relation(nullptr);
        relation.SetPropText(QStringLiteral("Keyword"), QString::fromLatin1(row.keyword));
        qint32 value = 99;
        EXPECT_EQ(relation.GetKeywordAsInt(value), row.ok);
        EXPECT_EQ(value, row.value);
    }
}

TEST_F(HWRelations, TermListResolvesBothHalvesOfATerm)
{
    THWRelations list(nullptr, 4, u"Relation");
    for (const char* term : {"5~7", "9", "NO_SUCH_NAME"})
        list.AddKeyValue(QStringLiteral("K"), QString::fromLatin1(term));
    TObjectsList terms;
    terms.Add(TListObject(QStringLiteral("kept")));
    EXPECT_EQ(list.GetTerms(QStringLiteral("K"), &terms), 4);
    struct
    {
        const char* caption;
        qint32 value;
        quint32 data;
    } rows[] = {{"5~7", 5, 7}, {"9", 9, 0}, {"NO_SUCH_NAME", HWNotSet, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].caption);
        const TListObject& entry = terms[i + 1];
        EXPECT_EQ(QString::fromUtf16(entry.GetCaption()), QString::fromLatin1(rows[i].caption));
        EXPECT_EQ(entry.GetValue(), rows[i].value);
        EXPECT_EQ(entry.GetData(), rows[i].data);
    }
}

TEST_F(HWRelations, RelationListRoundTripsInEachFormat)
{
    for (bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "xml" : "binary32");
        THWRelations list(nullptr, 4, u"Relation");
        list.AddKeyValue(QStringLiteral("A_KEY"), QStringLiteral("ONE"));
        list.AddKeyValue(QStringLiteral("A_KEY"), QString());
        list.AddKeyValue(QStringLiteral("A_KEY"), QStringLiteral("NS.TWO"));
        list.AddKeyValue(QStringLiteral("B"), QStringLiteral("X"));
        THWRelations back(nullptr, 4, u"Relation");
        ReadEntry(&back, WriteEntry(&list, xml, 0), xml, 0);
        ASSERT_EQ(back.Size(), 2u);
        THWRelation* a = back.GetRelation(HWUtf16Crc32(QStringLiteral("A_KEY")));
        ASSERT_TRUE(a);
        QString keyword;
        a->GetKeyword(keyword);
        EXPECT_EQ(keyword, QStringLiteral("A_KEY"));
        EXPECT_EQ(Terms(a), (QStringList{"ONE", "", "NS.TWO"}));
        EXPECT_TRUE(back.HasTerm(QStringLiteral("b"), QStringLiteral("x")));
    }
}

TEST_F(HWRelations, ValuesOnlyKeepsTheKeywordAndSkipsTheTerms)
{
    for (bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "xml" : "binary32");
        THWRelation relation(nullptr);
        relation.SetPropText(QStringLiteral("Keyword"), QStringLiteral("KEY"));
        relation.AddTerm(QStringLiteral("T"));
        THWRelation back(nullptr);
        ReadEntry(&back, WriteEntry(&relation, xml, bffValuesOnly), xml, bffValuesOnly);
        QString keyword;
        back.GetKeyword(keyword);
        EXPECT_EQ(keyword, QStringLiteral("KEY"));
        EXPECT_EQ(back.TermCount(), 0u);
    }
}

// The article system's data file written into the function blocks of the
// active data set: item status, 48 V power draw and weight.
#include "HWTestObjects.h"

#include "HWFctBlock.h"
#include "HWPartInfo.h"
#include "XMLImport.h"

namespace {

using namespace hwtest;

// Each test calls Import() first, then WriteArticles() and the article import, and reads the
// outcome back through Resource().
class ArticleImport : public THWImportTest
{
protected:
    void Import()
    {
        // Type 20 carries its article number on the part itself, type 21 only on function block 1,
        // so the tests reach a match at both levels.
        WriteFile(QStringLiteral("master.xml"),
                  QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>"
                                 "<DEFINE type=\"RESOURCE\" Name=\"ARTIKELNUMMER\" Value=\"0\"/>"
                                 "<PART typeid=\"20\" name=\"Strip\"><DEFINES><RESOURCE Name=\"ARTIKELNUMMER\" "
                                 "Value=\"1001\"/></DEFINES></PART>"
                                 "<PART typeid=\"21\" name=\"Frame\"><FUNCTIONBLOCK ID=\"0\"/><FUNCTIONBLOCK ID=\"1\"><DEFINES><RESOURCE "
                                 "Name=\"ARTIKELNUMMER\" Value=\"1002\"/></DEFINES></FUNCTIONBLOCK>"
                                 "<PARTMODE ID=\"0\" ACTIVEFCTBLOCKS=\"0,1\"/></PART></XML>"));
        TXMLImport import(root, dir.path());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(import.Import(), hisOk) << Messages().join(u'\n').toStdString();
        db->SetActiveDataSet(root->GetID());
        // ImportArticleData() gets bare file names, which are looked up in this folder.
        db->SetWorkingFolder(dir.path());
    }
    void WriteArticles(const QString& text)
    {
        // Opening for writing empties the file, so each call replaces the earlier rows. The
        // destructor closes it on return, before the import reads it.
        QFile file(dir.path() + QStringLiteral("/articles.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // The value of a resource on the part, undefined when it is not set.
    qint32 Resource(quint32 type, const char* key)
    {
        return db->GetPartDefine(type, 0, QString::fromLatin1(key)).Value;
    }
};

TEST_F(ArticleImport, WritesStatusPowerAndWeightOfTheMatchingBlocks)
{
    Import();
    // The first field is the article number, the fourth the power, the sixth the status and the
    // seventh the weight.
    WriteArticles(QStringLiteral("1001|Fader strip|x|2.5|y|Standard|0.5\n"
                                 "1002|\"Frame | 19 inch\"|x|1,25|y|ANFRAGE|12,75\n"
                                 "9999|Unknown|x|1|y|standard|1\n"));
    EXPECT_TRUE(db->ImportArticleData(QStringLiteral("articles.txt")));
    EXPECT_EQ(Resource(20, "RESOURCE.ITEMSTATUS"), 0);
    // Numbers are stored in thousandths and the power is negated: 2.5 becomes -2500, while the
    // weight 0.5 becomes 500.
    EXPECT_EQ(Resource(20, "RESOURCE.POWER48V"), -2500);
    EXPECT_EQ(Resource(20, "RESOURCE.WEIGHT"), 500);
    // Both decimal separators; a "|" inside quotes belongs to the field.
    EXPECT_EQ(Resource(21, "RESOURCE.ITEMSTATUS"), 2);
    EXPECT_EQ(Resource(21, "RESOURCE.POWER48V"), -1250);
    EXPECT_EQ(Resource(21, "RESOURCE.WEIGHT"), 12750);
    // Article 9999 matches no block, and that leaves no message.
    EXPECT_EQ(Messages().join(QStringLiteral(" / ")).toStdString(), std::string());
}

TEST_F(ArticleImport, StatesAndFieldsThatAreNoNumbers)
{
    Import();
    // The rows run in order on one data set, so each expects what earlier rows left behind: -500
    // and 2000 come from the first row and stay until a later one replaces them. Reordering the
    // rows changes the expected values. An empty status gives 3. In the last row -0.0014 becomes
    // -1.4 thousandths and is stored as -1.
    const struct
    {
        const char* line;
        qint32 status, power, weight;
    } cases[] = {
        {"1001|A|x|0.5|y|lieferzeit|2", 1, -500, 2000},
        {"1001|A|x|watts|y||heavy", 3, -500, 2000},     // unchanged numbers, status still set
        {"1001|A|x|1|y|standard", 3, -500, 2000},        // six fields: skipped
        {"A1001|A|x|1|y|standard|1", 3, -500, 2000},     // no article number: skipped
        {"1001|A|x|1e12|y|STANDARD|-0.0014", 0, -500, -1}, // too large; truncated toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteArticles(QString::fromLatin1(c.line));
        EXPECT_TRUE(db->ImportArticleData(QStringLiteral("articles.txt")));
        EXPECT_EQ(Resource(20, "RESOURCE.ITEMSTATUS"), c.status);
        EXPECT_EQ(Resource(20, "RESOURCE.POWER48V"), c.power);
        EXPECT_EQ(Resource(20, "RESOURCE.WEIGHT"), c.weight);
    }
}

TEST_F(ArticleImport, AMissingFileOrDataSetIsReportedAsAMessage)
{
    Import();
    EXPECT_FALSE(db->ImportArticleData(QStringLiteral("missing.txt")));
    WriteArticles(QStringLiteral("1001|A|x|1|y|standard|1"));
    db->SetActiveDataSet(0);
    // Without an active data set the call still returns true; only the message tells that nothing
    // was written. A missing file returns false.
    EXPECT_TRUE(db->ImportArticleData(QStringLiteral("articles.txt")));
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("ARX import failed: data file does not exist: ") + dir.path() +
                               QStringLiteral("/missing.txt"),
                           QStringLiteral("ARX import failed: no HWINFO dataset selected/present")}));
    // The data set is made active again for the read. The row would have set status 0, so an
    // undefined value shows that it was not applied.
    db->SetActiveDataSet(root->GetID());
    EXPECT_EQ(Resource(20, "RESOURCE.ITEMSTATUS"), HWUndefined);
}

} // namespace

// The copy of the database the program carries, made from the seed XML at
// build time: it loads as the last source and holds what a fresh import holds.
#include "HWTestObjects.h"
#include "QuorParserEvaluator.h"

#include "HWStringList.h"

#include "ListObject.h"
#include "QuorTestPaths.h"

namespace {

using namespace hwtest;

// Every data set and string list of a database in its stored form; the
// source kind, the import time and the header's write time are left out.
std::vector<QByteArray> StoredContent(THWInfoDBImpl& db)
{
    std::vector<QByteArray> content;
    for (quint32 i = 0; i < db.DataSets().Size(); ++i) {
        auto* root = dynamic_cast<THWInfoRoot*>(db.DataSets().At(i));
        root->GetRootInfo()->SourceKind = 0;
        root->GetRootInfo()->FileDate = 0;
        content.push_back(WriteEntry(root, false, bffKeepWriteTime));
    }
    for (quint32 i = 0; i < db.StringLists().Size(); ++i)
        content.push_back(WriteEntry(dynamic_cast<IBlockObject*>(db.StringLists().At(i)), false, bffKeepWriteTime));
    return content;
}

class CompiledInCopy : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        // The program and the tool that makes the copy import with the parser installed: the
        // class readers mark the properties their conditions name through it.
        Quorparser::InstallQuorParser();
    }
};

TEST_F(CompiledInCopy, IsCarriedAsADatabaseFileWrittenCompressed)
{
    const QByteArray image = THWInfoDBImpl::CompiledInImage();
    ASSERT_GT(image.size(), 24);
    // The file-kind tag, then FileVersion and LowestSoftwareVersion of the database file kind.
    EXPECT_EQ(image.left(4), QByteArray("HWI\0", 4));
    EXPECT_EQ(image.mid(4, 4).toHex(), QByteArray("073f0000"));
    EXPECT_EQ(image.mid(12, 4).toHex(), QByteArray("073f0000"));
}

TEST_F(CompiledInCopy, LoadsAsTheLastSourceAndEqualsAFreshImportOfTheSeed)
{
    std::vector<QByteArray> carried;
    {
        THWInfoDBImpl db;
        db.SetCompiledInImage(THWInfoDBImpl::CompiledInImage());
        ASSERT_TRUE(db.Init(THWInfoDBImpl::SourceCompiledIn));
        ASSERT_EQ(db.DataSets().Size(), 1u);
        IHWInfoRoot* active = db.GetActiveDataSet();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->GetRootInfo()->SourceKind, 1u);
        // The editor container's information frame comes with the copy: one read-only line.
        TObjectsList info;
        EXPECT_EQ(db.ListXMLClassItems(QStringLiteral("TEDITORCONTAINERINFO"), QStringLiteral("GENERIC_GUI_FRAME"), &info),
                  1);
        carried = StoredContent(db);
    }
    std::vector<QByteArray> imported;
    {
        THWInfoDBImpl db;
        db.SetWorkingFolder(QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        ASSERT_TRUE(db.Init(THWInfoDBImpl::SourceXML));
        imported = StoredContent(db);
    }
    ASSERT_EQ(carried.size(), imported.size());
    for (size_t i = 0; i < carried.size(); ++i)
        EXPECT_TRUE(carried[i] == imported[i]) << "stored element " << i << " differs";
}

} // namespace

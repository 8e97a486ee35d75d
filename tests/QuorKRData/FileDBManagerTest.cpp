// The file database: items appended in order and removed by sibling ID, its own identity in the
// "FileDB" schema, its block stream (values, then the file list unless only values are asked
// for), the size estimate and its registration.
#include "ProjectFixture.h"

#include "IDSchemes.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "KRProject.h"
#include "QuorFileDBManager.h"

#include "BlockFilterBinary32.h"
#include "IItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorMemoryStream.h"

using namespace krtest;
using namespace Krd_ns;
using Bo_ns::bffNoCompression;
using Bo_ns::bffNoStreamHeader;
using Bo_ns::bffValuesOnly;

namespace {

// Streams the database under the name "FileDB" and returns the raw bytes. With header and
// compression both off, two results can be compared byte for byte and by length, which the
// values-only checks rely on.
QByteArray WriteDB(Filedb::TQuorFileDBManager& db, quint32 flags = 0)
{
    Bo_ns::TQuorMemoryStream stream(256);
    {
        // The filter ends with the inner block, so whatever it still writes on destruction is in
        // the stream before the bytes are taken.
        Bo_ns::TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags),
                                      &ProjectFileVersion());
        filter.Write(u"FileDB", &db);
    }
    // Given a length, this constructor copies the bytes, so the result outlives the local stream.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// Reads bytes made by WriteDB into db and returns the filter's code, which the tests take as
// success below 999. The header flag has to match the one used for writing, as the bytes start
// without a header.
qint16 ReadDB(Filedb::TQuorFileDBManager& db, const QByteArray& bytes)
{
    Bo_ns::TQuorMemoryStream stream(256);
    stream.write(bytes);
    // Writing leaves the position behind the last byte, so it goes back to the start for the
    // filter.
    stream.seek(0);
    Bo_ns::TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader), &ProjectFileVersion());
    return filter.Read(u"FileDB", &db);
}

class FileDB : public ProjectTest
{
protected:
    // A failed ASSERT in here makes the framework skip the test body, so the tests use db without
    // a null check of their own.
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        auto* files = dynamic_cast<TKRFileManager*>(project->GetExtraData()->GetFileManager());
        ASSERT_NE(files, nullptr);
        db = files->GetFileDB();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        // The project goes before the base fixture is torn down. It owns the manager that db came
        // from, so db must not be used after this.
        project.reset();
        ProjectTest::TearDown();
    }
    // A database of its own in the project, with the file items' class.
    std::unique_ptr<Filedb::TQuorFileDBManager> MakeDB()
    {
        // The caller owns the result, which is tied to the project: as a local of a test body it
        // is destroyed before TearDown releases the project.
        return std::make_unique<Filedb::TQuorFileDBManager>(project.get(), 7, project->AsIR(), nullptr,
                                                             TKRFileManager::FileDBClassID());
    }

    std::unique_ptr<TKRProject> project;
    Filedb::TQuorFileDBManager* db = nullptr;
};

TEST_F(FileDB, AddsAtTheEndAndRemovesBySiblingID)
{
    Filedb::IQuorFileDBItem* first = db->AddFile(QStringLiteral("ignored"));
    Filedb::IQuorFileDBItem* second = db->AddFile(QString());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* list = db->GetFileList();
    ASSERT_EQ(list->Size(), 2u);
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(first), list->GetByIndex(0));
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(second), list->GetByIndex(1));
    // The IDs are kept as numbers because the item behind the first one is removed below.
    const quint32 firstID = list->GetByIndex(0)->GetID();
    const quint32 secondID = list->GetByIndex(1)->GetID();
    EXPECT_NE(firstID, secondID);
    EXPECT_NE(firstID, 0u);
    EXPECT_EQ(static_cast<Bo_ns::IBOBaseVector*>(list), db->GetFileContainer());

    // An unknown sibling ID changes nothing.
    EXPECT_FALSE(db->RemoveFile(firstID + secondID + 1000));
    EXPECT_EQ(list->Size(), 2u);
    EXPECT_TRUE(db->RemoveFile(firstID));
    ASSERT_EQ(list->Size(), 1u);
    EXPECT_EQ(list->GetByIndex(0)->GetID(), secondID);
    // The same ID a second time finds nothing: the remaining item keeps its own ID and does not
    // move into the freed one.
    EXPECT_FALSE(db->RemoveFile(firstID));
}

TEST_F(FileDB, WithoutAnItemClassNothingIsAdded)
{
    // The last argument is the item class; MakeDB passes the file items' class there. Without it
    // AddFile has nothing to create and returns null, leaving the list empty.
    Filedb::TQuorFileDBManager bare(project.get(), 8, nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.AddFile(QString()), nullptr);
    EXPECT_EQ(bare.GetFileList()->Size(), 0u);
    EXPECT_EQ(bare.GetItemRegister(), nullptr);
}

TEST_F(FileDB, ProvidesItsOwnIdentityInTheFileDBSchema)
{
    Bo_ns::IItemIDProvider* provider = db->AsItemIDProviding()->GetItemIDProvider();
    ASSERT_NE(provider, nullptr);
    const Bo_ns::TObjectIDSchema* schema = Filedb::TQuorFileDBManager::GetDBSchema();
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->Name, QStringLiteral("FileDB"));
    EXPECT_EQ(schema->SchemaKey, 0x69u);
    EXPECT_EQ(schema->FirstID, 2u);
    EXPECT_EQ(schema->LastID, 4u);
    EXPECT_EQ(schema->ParkID, 0xFFFEu);
    EXPECT_EQ(schema->AssignType, 0);
    // Compared by address: the provider has to hand out the one static schema, not a copy with
    // equal values.
    EXPECT_EQ(provider->GetSchema(), schema);
    EXPECT_EQ(db->GetItemRegister(), project->AsIR());
    EXPECT_EQ(db->AsBlockObject(), static_cast<Bo_ns::IBlockObject*>(db));
}

TEST_F(FileDB, StreamCarriesValuesThenTheFileList)
{
    auto source = MakeDB();
    source->SetLastChange(45123.5);
    ASSERT_NE(source->AddFile(QString()), nullptr);
    ASSERT_NE(source->AddFile(QString()), nullptr);
    const quint32 secondID = source->GetFileList()->GetByIndex(1)->GetID();

    const QByteArray full = WriteDB(*source);
    auto copy = MakeDB();
    EXPECT_LT(ReadDB(*copy, full), 999);
    EXPECT_DOUBLE_EQ(copy->GetLastChange(), 45123.5);
    ASSERT_EQ(copy->GetFileList()->Size(), 2u);
    EXPECT_EQ(copy->GetFileList()->GetByIndex(1)->GetID(), secondID);

    // In the stop state only the values go: the items make no difference then.
    auto empty = MakeDB();
    empty->SetLastChange(45123.5);
    const QByteArray valuesOnly = WriteDB(*source, bffValuesOnly);
    EXPECT_EQ(valuesOnly, WriteDB(*empty, bffValuesOnly));
    EXPECT_LT(valuesOnly.size(), full.size());
    auto fromValues = MakeDB();
    EXPECT_LT(ReadDB(*fromValues, valuesOnly), 999);
    EXPECT_DOUBLE_EQ(fromValues->GetLastChange(), 45123.5);
    EXPECT_EQ(fromValues->GetFileList()->Size(), 0u);
}

TEST_F(FileDB, StreamSizeGrowsWithTheItems)
{
    auto measured = MakeDB();
    const qint64 empty = measured->CalcStreamSize();
    EXPECT_GT(empty, 20);
    ASSERT_NE(measured->AddFile(QString()), nullptr);
    const qint64 one = measured->CalcStreamSize();
    EXPECT_GT(one, empty);
    ASSERT_NE(measured->AddFile(QString()), nullptr);
    // Both items are added with an empty name, so they must cost the same: the second step in size
    // equals the first.
    EXPECT_EQ(measured->CalcStreamSize() - one, one - empty);
}

TEST_F(FileDB, RegistryMakesABareDatabase)
{
    // Registering twice is deliberate: a repeated call must leave the class creatable.
    Filedb::RegisterFileDBTypes();
    Filedb::RegisterFileDBTypes();
    Bo_ns::TQuorClassInfo* info = nullptr;
    std::unique_ptr<Bo_ns::IQuorClass> made(
        Bo_ns::GetQuorClassBroker()->CreateObject(Filedb::TQuorFileDBManager::ClassID(), project.get(), info, 0));
    auto* bare = dynamic_cast<Filedb::TQuorFileDBManager*>(made.get());
    ASSERT_NE(bare, nullptr);
    // The broker passes on neither an ID nor an item class, so the object starts with ID 0 and no
    // register, and cannot add files.
    EXPECT_EQ(bare->GetID(), 0u);
    EXPECT_EQ(bare->GetItemRegister(), nullptr);
    EXPECT_EQ(bare->AddFile(QString()), nullptr);
}

} // namespace

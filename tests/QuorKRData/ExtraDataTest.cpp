// The project's extra data: the ID clipboard and the objects index.
#include "Clipboard.h"
#include "NetDevice.h"
#include "ExtraData.h"
#include "LocationName.h"
#include "ProjectFixture.h"

#include "HexUintIDs.h"

#include <memory>

using namespace krtest;

namespace {

// The index is looked up by container kind and device ID, so the fixture supplies both: a device
// in the project and a container attached to it. The container is held here, outside the project,
// and the order of release in TearDown matters.
class ExtraData : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        extra = dynamic_cast<TExtraData*>(project->GetExtraData());
        ASSERT_NE(extra, nullptr);
    }
    void TearDown() override
    {
        // The container was built with the project's device as its parent, so it has to go while
        // that device still exists.
        objects.reset();
        project.reset();
        ProjectTest::TearDown();
    }

    // Device 5 with a container of kind 9 holding objects with the given sibling IDs.
    void AddObjects(std::initializer_list<quint32> ids)
    {
        IBOBaseVector* devices = project->GetNetDevices();
        auto* device = new TNetDevice(devices->GetBlockObject());
        device->SetID(5, sidNormal);
        devices->InsertElem(BO_END_POS, device, false);
        objects = std::make_unique<TKRObjectVec>(&TLocationName::ClassID, device, 9, u"Obj", 0);
        for (quint32 id : ids)
            AddObject(id);
    }
    // Separate from AddObjects so that a test can add an object after the index list has already
    // been built.
    void AddObject(quint32 id)
    {
        auto* object = new TLocationName(objects.get());
        objects->InsertElem(BO_END_POS, object, false);
        object->SetID(id, sidNormal);
    }
    static std::vector<quint32> Values(const IExtraData::TIDList* list)
    {
        std::vector<quint32> values;
        // A null list gives an empty vector, so a missing list fails a comparison instead of
        // crashing.
        for (quint32 i = 0; list && i < list->Size(); ++i)
            values.push_back((*list)[i].GetValue());
        return values;
    }
    // Writes the IDs directly, past the index's own update calls, so a list can be given
    // duplicates and IDs that no object has.
    static void SetList(IExtraData::TIDList* list, std::initializer_list<quint32> ids)
    {
        list->Clear();
        for (quint32 id : ids)
            list->Insert(BO_END_POS, THexNum<unsigned int>(id));
    }

    std::unique_ptr<TKRProject> project;
    TExtraData* extra = nullptr;
    std::unique_ptr<TKRObjectVec> objects;
};

// A reference of the clipboard's own, set to the value.
template <class V> void Append(V& vector, quint32 value)
{
    // The vector makes the element itself, and the value is set on what Insert returns. A value of
    // 0 leaves the reference unassigned.
    vector.Insert(BO_END_POS, vector.NewValue())->SetValue(value);
}

} // namespace

// The clipboard's reference vectors name their element type and element name in their class name.
TEST_F(ExtraData, ClipboardVectorsNameTheirElementType)
{
    auto* clipboard = dynamic_cast<TClipboard*>(extra->GetClipboard());
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard->GetLogicIDs()->GetClassName(), QStringLiteral("TBVVector<Krd_ns::TLogicID/LogicID>"));
    EXPECT_EQ(clipboard->GetAudioIDs()->GetClassName(), QStringLiteral("TBVVector<Krd_ns::TAudioID/AudioID>"));
    EXPECT_EQ(clipboard->GetPotIDs()->GetClassName(), QStringLiteral("TBVVector<Krd_ns::TPotID/PotID>"));
}

TEST_F(ExtraData, ClipboardDropsUnassignedReferencesKeepingTheOrder)
{
    auto* clipboard = dynamic_cast<TClipboard*>(extra->GetClipboard());
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard->GetLabel(), QStringLiteral("Cipboard"));
    // Unassigned references stand both in front of and between the assigned ones, so 5 and 7 have
    // to move up without changing places.
    for (quint32 value : {0u, 5u, 0u, 7u})
        Append(*clipboard->GetLogicIDs(), value);
    Append(*clipboard->GetPotIDs(), 0);
    IClipboard::TAudioIDs* audio = clipboard->GetAudioIDs();
    // Resizing creates two unassigned references and only the second is set; after the removal it
    // is found at position 0.
    audio->Resize(2);
    (*audio)[1].SetValue(0x05000012);
    EXPECT_TRUE(clipboard->ContainsAudioID(0x05000012));
    EXPECT_TRUE(clipboard->ContainsLogicID(7));
    EXPECT_FALSE(clipboard->ContainsLogicID(6));
    // Before the removal, a search for 0 does find the unassigned reference.
    EXPECT_TRUE(clipboard->ContainsPotID(0));

    // One call goes through all three vectors; the one that held nothing but an unassigned
    // reference ends up empty.
    clipboard->RemoveUnassigned();
    ASSERT_EQ(clipboard->GetLogicIDs()->Size(), 2u);
    EXPECT_EQ((*clipboard->GetLogicIDs())[0].GetValue(), 5u);
    EXPECT_EQ((*clipboard->GetLogicIDs())[1].GetValue(), 7u);
    ASSERT_EQ(audio->Size(), 1u);
    EXPECT_EQ((*audio)[0].GetValue(), 0x05000012u);
    EXPECT_EQ(clipboard->GetPotIDs()->Size(), 0u);
}

TEST_F(ExtraData, ObjectsIndexStartsFromTheDeviceContainer)
{
    // Without device 5 there is nothing to build from: the result is null and no entry is left
    // behind.
    EXPECT_EQ(extra->GetObjectsIndex(9, 5, 1), nullptr);
    EXPECT_EQ(extra->GetObjectsIndices()->Size(), 0u);

    AddObjects({4, 7, 2});
    IExtraData::TIDList* list = extra->GetObjectsIndex(9, 5, 1);
    ASSERT_NE(list, nullptr);
    // The first request builds the list in the container's order, not sorted by ID.
    EXPECT_EQ(Values(list), (std::vector<quint32>{4, 7, 2}));
    ASSERT_EQ(extra->GetObjectsIndices()->Size(), 1u);
    auto* entry = dynamic_cast<THexUintIDs*>(extra->GetObjectsIndices()->GetByIndex(0));
    ASSERT_NE(entry, nullptr);
    // The entry's ID combines the device ID and the last argument of the request: 5 * 256 + 1 =
    // 1281. The container kind is kept apart from it, as the tag.
    EXPECT_EQ(entry->GetID(), 5u * 256 + 1);
    EXPECT_EQ(entry->GetTag(), 9u);
    // Asked again, the same list; a kind the device lacks gives none.
    EXPECT_EQ(extra->GetObjectsIndex(9, 5, 1), list);
    EXPECT_EQ(extra->GetObjectsIndex(8, 5, 2), nullptr);
    EXPECT_EQ(extra->GetObjectsIndices()->Size(), 1u);

    // Appending does not look for duplicates, so 4 now stands at both ends. The removal that
    // follows takes the first match only and leaves the later one.
    extra->UpdateObjectsIndex(9, 5, IExtraData::IndexAppend, 4);
    EXPECT_EQ(Values(list), (std::vector<quint32>{4, 7, 2, 4}));
    extra->UpdateObjectsIndex(9, 5, IExtraData::IndexRemove, 4);
    EXPECT_EQ(Values(list), (std::vector<quint32>{7, 2, 4}));
    // Other kinds and devices are left alone.
    extra->UpdateObjectsIndex(8, 5, IExtraData::IndexAppend, 1);
    extra->UpdateObjectsIndex(9, 6, IExtraData::IndexAppend, 1);
    EXPECT_EQ(Values(list), (std::vector<quint32>{7, 2, 4}));
}

TEST_F(ExtraData, SyncBringsTheListInLineWithTheContainer)
{
    AddObjects({4, 7});
    IExtraData::TIDList* list = extra->GetObjectsIndex(9, 5, 1);
    ASSERT_NE(list, nullptr);
    // 9 is no object: removed; 4 twice: the first goes.
    SetList(list, {4, 7, 4, 9});
    // The sync changes the list in place, so the pointer obtained above stays valid throughout the
    // test.
    extra->SyncObjectsIndex(9, 5);
    EXPECT_EQ(Values(list), (std::vector<quint32>{7, 4}));
    // An object the list does not name is appended.
    AddObject(12);
    extra->SyncObjectsIndex(9, 5);
    // The container's order would be 4, 7, 12. The list keeps its own order for IDs it already
    // has, and only the new one goes to the end.
    EXPECT_EQ(Values(list), (std::vector<quint32>{7, 4, 12}));
    // A missing object named three times goes three times.
    SetList(list, {3, 7, 3, 4, 3, 12});
    extra->SyncObjectsIndex(9, 5);
    EXPECT_EQ(Values(list), (std::vector<quint32>{7, 4, 12}));
}

TEST_F(ExtraData, SurvivesTheProjectFile)
{
    AddObjects({4, 7});
    // The order is the reverse of the container's, so a list rebuilt from the objects after
    // loading would differ from the one that was stored.
    SetList(extra->GetObjectsIndex(9, 5, 1), {7, 4});
    auto* clipboard = dynamic_cast<TClipboard*>(extra->GetClipboard());
    Append(*clipboard->GetLogicIDs(), 0x1234);
    Append(*clipboard->GetPotIDs(), 0x42);
    const QByteArray bytes = Save(*project);
    ASSERT_FALSE(bytes.isEmpty());

    TKRProject loaded(nullptr, 2, nullptr);
    ASSERT_EQ(TKRProjectFile::Read(bytes, loaded), 0);
    auto* read = dynamic_cast<TExtraData*>(loaded.GetExtraData());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetObjectsIndices()->Size(), 1u);
    // The entry is taken from the stored indices and not through GetObjectsIndex, which builds a
    // list that is missing and could so hide one that was not read.
    auto* entry = dynamic_cast<THexUintIDs*>(read->GetObjectsIndices()->GetByIndex(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetID(), 5u * 256 + 1);
    EXPECT_EQ(entry->GetTag(), 9u);
    EXPECT_EQ(Values(&entry->IDs()), (std::vector<quint32>{7, 4}));
    EXPECT_TRUE(read->GetClipboard()->ContainsLogicID(0x1234));
    EXPECT_TRUE(dynamic_cast<TClipboard*>(read->GetClipboard())->ContainsPotID(0x42));
}

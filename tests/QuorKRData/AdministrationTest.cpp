// The user administration with its authorisation groups and "any user"
// entry, the channel snapshot types, the categories, and the general and
// documentation data of the project root.
#include "FakeHWDB.h"
#include "ProjectFixture.h"
#include "SeedDatabaseFixture.h"

#include "Administration.h"
#include "AuthGroup.h"
#include "Category.h"
#include "ColorPalettes.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRIDProvider.h"
#include "IDSchemes.h"
#include "BaseDevice.h"
#include "NetDevice.h"
#include "DocuData.h"
#include "GeneralData.h"
#include "GlobalData.h"
#include "SnapshotPosition.h"
#include "SnapshotType.h"

#include "BlockFilterBinary32.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ItemRegister.h"
#include "ObjectIDSchema.h"
#include "ObjectTagManager.h"
#include "QuorMemoryStream.h"

#include <numeric>

using namespace krtest;

namespace {

// Serialises an object under the name "BO" with neither stream header nor compression, so that
// tests can compare bytes directly and address them by offset. A write error is only a non-fatal
// failure here, because GoogleTest's ASSERT macros cannot be used in a function that returns a
// value.
QByteArray Write(IBlockObject* object)
{
    TQuorMemoryStream stream(4096);
    {
        // The filter lives in its own scope and is gone before the stream's bytes are taken below.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"BO", object), iosError);
    }
    // QByteArray copies the memory, so the result outlives the local stream.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// Counterpart of Write: fills an object from such bytes and hands the filter's result back.
// Callers compare it with iosError, and anything below that counts as success.
qint16 Read(IBlockObject* object, const QByteArray& bytes)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    // Writing leaves the position behind the last byte, so the stream is rewound before the filter
    // reads from it.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader), &ProjectFileVersion());
    return filter.Read(u"BO", object);
}

TAdministration* AdministrationOf(TKRProject& project)
{
    return project.GetGlobalData()->GetAdministration();
}

class Administration : public ProjectTest
{
};

// The one test that needs SeedProjectTest gets a suite of its own, because GoogleTest demands the
// same fixture class for all tests of a suite.
class AdministrationSeed : public SeedProjectTest
{
};

} // namespace

// Stores fewer and more groups than the eight an administration holds. With 5 stored, reading adds
// three; with 10 stored, it leaves two out. Both times the IDs run from 0 to 7.
TEST_F(Administration, StoredGroupCountFollowsTheLimit)
{
    for (quint32 stored : {5u, 10u}) {
        SCOPED_TRACE(stored);
        TKRProject source(nullptr, 2, nullptr);
        TKRObjectVec* groups = AdministrationOf(source)->GetAuthGroups();
        // The new project's own groups are removed first, so that exactly the wanted number is
        // written.
        groups->Resize(0);
        for (quint32 i = 0; i < stored; ++i)
            ASSERT_NE(groups->InsertNew(BO_END_POS), nullptr);
        ASSERT_EQ(groups->Size(), stored);
        // Index 1 exists with either count. Its label shows that a stored group comes back in its
        // place and is not replaced by a fresh one.
        groups->GetKRObject(1)->GetLabelValue()->SetText(QStringLiteral("Editors"));
        const QByteArray bytes = Write(AdministrationOf(source));

        TKRProject target(nullptr, 2, nullptr);
        ASSERT_LT(Read(AdministrationOf(target), bytes), iosError);
        TKRObjectVec* read = AdministrationOf(target)->GetAuthGroups();
        ASSERT_EQ(read->Size(), 8u);
        EXPECT_EQ(read->GetKRObject(1)->GetLabelValue()->GetText(), QStringLiteral("Editors"));
        // Numbered consecutively from 0.
        for (quint32 i = 0; i < read->Size(); ++i)
            EXPECT_EQ(read->GetByIndex(i)->GetID(), i);
    }
}

// Follows the group names from the empty state to the labels that InitAuthGroupLabels fills in
// from the database texts.
TEST_F(Administration, GroupNamesAndLabels)
{
    // The database is not handed to the project, yet its texts turn up in the names below, so it
    // is made first and has to live for the whole test. Just two texts are given, which leaves the
    // other groups without a translation.
    TFakeHWDB db;
    db.translations.insert(QStringLiteral("STR_NOT_LOGGEDIN"), QStringLiteral("Not logged in"));
    db.translations.insert(QStringLiteral("STR_KV_AUTHGROUP3"), QStringLiteral("Group Three"));
    TKRProject project(nullptr, 2, nullptr);
    TAdministration* admin = AdministrationOf(project);
    EXPECT_EQ(admin->GetLabel(), QStringLiteral("Administration"));
    // An empty label stays empty: no default label stands in.
    auto* group = dynamic_cast<TAuthGroup*>(admin->GetAuthGroups()->GetByIndex(2));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLabel(), QString());
    EXPECT_FALSE(group->HasLabel());
    EXPECT_EQ(group->GetTypeName(), QStringLiteral("User Group"));
    // The groups are numbered 0 to 7. Number 8, one past the last, stands for nobody being logged
    // in and has its own text, while number 2 gives that group's still empty label.
    EXPECT_EQ(admin->GetAuthGroupName(8), QStringLiteral("Not logged in"));
    EXPECT_EQ(admin->GetAuthGroupName(2), QString());

    // The key of a group is the common prefix with the group's number behind it, so group 3 finds
    // "STR_KV_AUTHGROUP3". The prefix alone has 16 characters; for group 0 the digit would be the
    // 17th and is cut off.
    admin->InitAuthGroupLabels();
    EXPECT_EQ(admin->GetAuthGroupName(3), QStringLiteral("Group Three"));
    // Without a text the key stands, cut to the label's 16 characters.
    EXPECT_EQ(admin->GetAuthGroupName(0), QStringLiteral("STR_KV_AUTHGROUP"));
    // The pointer was taken before the labels were set, so this also shows that the existing
    // groups are changed in place and not made anew.
    EXPECT_TRUE(group->HasLabel());
}

// The "any user" entry is an item provider beside the list of groups. Its ID 15 lies outside the
// groups' range of 0 to 7, so it cannot be mistaken for one of them.
TEST_F(Administration, AnyUserEntryProvidesItemFifteen)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRIDProvider* any = AdministrationOf(project)->GetAnyUserProvider();
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->GetLabel(), QStringLiteral("Any User"));
    TItemIDProvider* provider = any->GetItemIDProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetID(), 15u);
    ASSERT_NE(provider->GetSchema(), nullptr);
    EXPECT_EQ(provider->GetSchema()->Name, QStringLiteral("AUTHGROUPANY"));
    // Found through the project's item register.
    EXPECT_EQ(project.AsIR()->FindProvider(provider->GetSchema(), nullptr, 15), provider);
    // Made once: a second set-up keeps it.
    AdministrationOf(project)->InitDefaults();
    EXPECT_EQ(AdministrationOf(project)->GetAnyUserProvider(), any);
}

// Compares an item that was given a text, and therefore has a "Label" property, with one built by
// the short constructor, which has none. Neither kind stores its label.
TEST_F(Administration, StaticItemsRecordNoUndoAndWriteNothing)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRIDProvider* any = AdministrationOf(project)->GetAnyUserProvider();
    ASSERT_NE(any, nullptr);
    EXPECT_TRUE(any->HasProperty(QStringLiteral("Label"), false));
    // Taken before the label changes, so that the comparison below sees any undo step the change
    // might record.
    const int saved = project.GetUndoManager()->GetSavedCount(any);
    // Longer than an object label may be: the item's label is its own text.
    const QString name = QStringLiteral("Everybody at the console");
    EXPECT_TRUE(any->SetLabel(name));
    EXPECT_EQ(any->GetLabel(), name);
    EXPECT_EQ(any->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), name);
    EXPECT_EQ(project.GetUndoManager()->GetSavedCount(any), saved);
    TObjectsList found(nullptr, QStringLiteral("search"));
    EXPECT_FALSE(any->GetSearchProperties(found));
    EXPECT_EQ(any->GetDevice(), nullptr);

    // The factory's form: no "Label" property, so the label is the object's own.
    TKRIDProvider plain(nullptr);
    EXPECT_FALSE(plain.HasProperty(QStringLiteral("Label"), false));
    EXPECT_EQ(plain.GetItemIDProvider()->GetID(), 0u);
    EXPECT_EQ(plain.GetItemIDProvider()->GetSchema()->Name, QStringLiteral("NONE"));
    plain.SetLabel(QStringLiteral("Own"));
    EXPECT_EQ(plain.GetLabelValue()->GetText(), QStringLiteral("Own"));
    EXPECT_EQ(plain.GetLabel(), QStringLiteral("Own"));

    // A labelled item writes the same bytes as the empty one of its ID: nothing of its own.
    plain.SetID(any->GetID(), sidQuiet);
    // The plain item still carries the label "Own" at this point. That the label is empty after
    // reading back proves that this text is not stored either.
    const QByteArray empty = Write(&plain);
    EXPECT_EQ(Write(any), empty);
    TKRIDProvider back(nullptr);
    EXPECT_LT(Read(&back, empty), iosError);
    EXPECT_EQ(back.GetLabelValue()->GetText(), QString());
}

// An item built with a related object answers GetDevice with the device found through that object,
// whereas the "any user" entry, tested above, has no device.
TEST_F(Administration, StaticItemTakesTheDeviceOfItsRelatedObject)
{
    TKRProject project(nullptr, 2, nullptr);
    IBOBaseVector* devices = project.GetAllDevices();
    auto* device = new TBaseDevice(devices->GetBlockObject());
    device->SetID(4, 1);
    devices->InsertElem(quint32(-1), device, false);
    // The constructor itself enters the item in the project's register, as the search below shows.
    // ID 3 shares the schema name of the "any user" entry but not its ID 15, so the two do not
    // collide. Being declared after the project, the item is destroyed while the register still
    // exists.
    TKRIDProvider item(nullptr, QStringLiteral("Entry"), 3, project.AsIR(), FindIDSchema(96, QStringLiteral("AUTHGROUPANY")),
                       static_cast<IQuorClass*>(device));
    EXPECT_EQ(item.GetDevice(), device);
    EXPECT_EQ(item.GetID(), 3u);
    EXPECT_EQ(project.AsIR()->FindProvider(item.GetItemIDProvider()->GetSchema(), nullptr, 3), item.GetItemIDProvider());
}

// Takes a snapshot type through numbering, AssignFrom and a write and read into another project.
TEST_F(Administration, SnapshotTypesAreNumberedAndCopied)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec* types = project.GetGlobalData()->GetSnapshotTypes();
    auto* second = dynamic_cast<TSnapshotType*>(types->InsertNew(BO_END_POS));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_EQ(second->GetTypeName(), QStringLiteral("Ch Snap Type"));
    // Without a label of its own, a type shows a default made of its type name and ID in brackets.
    EXPECT_EQ(second->GetLabel(), QStringLiteral("(Ch Snap Type 2)"));
    second->SetLabel(QStringLiteral("Morning"));
    second->SetPropUInt32(QStringLiteral("AuthGroup"), 0x05);

    auto* third = dynamic_cast<TSnapshotType*>(types->InsertNew(BO_END_POS));
    ASSERT_NE(third, nullptr);
    // AssignFrom has to carry over both the label and the "AuthGroup" property, which are checked
    // one by one below.
    third->AssignFrom(second);
    EXPECT_EQ(third->GetLabel(), QStringLiteral("Morning"));
    EXPECT_EQ(third->GetPropUInt32(QStringLiteral("AuthGroup")), 0x05u);

    const QByteArray bytes = Write(types);
    TKRProject copy(nullptr, 2, nullptr);
    ASSERT_LT(Read(copy.GetGlobalData()->GetSnapshotTypes(), bytes), iosError);
    // The type is looked up by ID, so its number must come back from the bytes together with its
    // label and property.
    auto* read = dynamic_cast<TSnapshotType*>(copy.GetGlobalData()->GetSnapshotTypes()->GetByID(2));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), QStringLiteral("Morning"));
    EXPECT_EQ(read->GetPropUInt32(QStringLiteral("AuthGroup")), 0x05u);
}

// A category's label must read the same through GetLabel and as property text, and AssignFrom must
// copy it. Categories are numbered from 1, unlike the authorisation groups, which start at 0.
TEST_F(AdministrationSeed, CategoriesCarryTheirXMLLabel)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec* categories = project.GetGlobalData()->GetCategories();
    auto* first = dynamic_cast<TCategory*>(categories->InsertNew(BO_END_POS));
    auto* second = dynamic_cast<TCategory*>(categories->InsertNew(BO_END_POS));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetID(), 1u);
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_TRUE(first->SetLabel(QStringLiteral("Speech")));
    EXPECT_EQ(first->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Speech"));
    EXPECT_EQ(first->GetLabel(), QStringLiteral("Speech"));
    second->AssignFrom(first);
    EXPECT_EQ(second->GetLabel(), QStringLiteral("Speech"));
    EXPECT_EQ(first->GetTypeName(), QStringLiteral("Cat"));
}

TEST_F(Administration, GeneralAndDocumentationData)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* general = dynamic_cast<TGeneralData*>(project.GetTreeChild(0));
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetLabel(), QStringLiteral("General"));
    // The node reports no children, yet the next lines fetch three by index. Code that walks the
    // tree by count does not see them; code that knows the index does, and gets null from index 3
    // on.
    EXPECT_EQ(general->GetTreeChildCount(), 0);
    EXPECT_EQ(general->GetTreeChild(0), project.GetDocuData()->AsKRO()->AsBO());
    EXPECT_EQ(general->GetTreeChild(1), project.GetGlobalData()->GetFonts());
    EXPECT_EQ(general->GetTreeChild(2), project.GetGlobalData()->GetColorPalettes()->AsKRObjectVec());
    EXPECT_EQ(general->GetTreeChild(3), nullptr);

    // The documentation data stores the tag manager (ID 3) after an empty value block.
    IDocuData* docu = project.GetDocuData();
    ASSERT_NE(docu->GetTagManager(), nullptr);
    const QByteArray bytes = Write(docu->AsKRO()->AsBO());
    // The checks below rely on heads of 12 bytes, three words with the most significant byte
    // first. Bytes 0 to 11 belong to the object, 12 to 23 to its value block and 24 to 35 to the
    // tag manager, hence at least 36 bytes.
    ASSERT_GE(bytes.size(), 36);
    EXPECT_EQ(bytes.mid(12, 12).toHex(), QByteArray("000000010000000000000000"));
    EXPECT_EQ(bytes.mid(24, 4).toHex(), QByteArray("00000003"));
}

TEST_F(Administration, SnapshotPositionsHoldTheirSetupNumbers)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec positions(&TSnapshotPosition::ClassID, &project, 40, u"SnapshotPosition", 0);
    auto* first = dynamic_cast<TSnapshotPosition*>(positions.InsertNew(BO_END_POS));
    auto* second = dynamic_cast<TSnapshotPosition*>(positions.InsertNew(BO_END_POS));
    ASSERT_TRUE(first && second);
    // Eight words of 32 bits give 256 flags, one for each value of a quint8 set-up number.
    ASSERT_EQ(second->GetSetupNumbers()->Size(), 8u);
    EXPECT_FALSE(first->IsTaggable());

    // Position 1 allows every set-up, another one none.
    first->SetID(1, sidNormal);
    second->SetID(2, sidNormal);
    EXPECT_TRUE(first->IsAllowed(0));
    EXPECT_TRUE(first->IsAllowed(255));
    EXPECT_FALSE(second->AnyAllowed());

    // Expected place of a set-up's flag: the word is number / 32 and the bit number % 32. For 200
    // this is word 6 and bit 8, as 6 * 32 + 8 = 200. The other cases sit at the ends of the range
    // and on both sides of a word boundary.
    struct Case
    {
        quint8 number;
        quint32 word;
        quint32 bit;
    } const cases[] = {{0, 0, 0}, {31, 0, 31}, {32, 1, 0}, {200, 6, 8}, {255, 7, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        EXPECT_TRUE(second->SetAllowed(c.number, true));
        EXPECT_TRUE(second->IsAllowed(c.number));
        // The shift binds tighter than the "and", so the word is shifted first and then reduced to
        // the wanted bit.
        EXPECT_EQ((*second->GetSetupNumbers())[c.word] >> c.bit & 1u, 1u);
        // Already allowed: no change and no undo step.
        const int saved = project.GetUndoManager()->GetSavedCount(second);
        EXPECT_FALSE(second->SetAllowed(c.number, true));
        EXPECT_EQ(project.GetUndoManager()->GetSavedCount(second), saved);
        EXPECT_TRUE(second->SetAllowed(c.number, false));
        EXPECT_FALSE(second->IsAllowed(c.number));
    }
    // Each case took its flag back, so none may be left over in any word.
    EXPECT_FALSE(second->AnyAllowed());

    second->SetAllowed(77, true);
    const QByteArray bytes = Write(second);
    // The copy belongs to no project: the flags come from the bytes alone.
    TSnapshotPosition copy(nullptr);
    ASSERT_LT(Read(&copy, bytes), iosError);
    EXPECT_TRUE(copy.IsAllowed(77));
    // The neighbouring number stays off, which rules out a flag that has moved by one bit.
    EXPECT_FALSE(copy.IsAllowed(76));
}

// Every network device drops the position of a deleted snapshot type and finds the types of each
// of its "RESOURCE.MAX_CHANNEL_SETUPS" (250) set-ups again, so no set-up names the type any more.
TEST_F(Administration, DeletingASnapshotTypeRemovesItFromEveryDevicesSetups)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* first = dynamic_cast<TNetDevice*>(project.GetNetDevices()->InsertNew(BO_END_POS));
    auto* second = dynamic_cast<TNetDevice*>(project.GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_TRUE(first && second);
    first->InitSnapshotChannelPositions();
    second->InitSnapshotChannelPositions();
    TKRObjectVec* types = project.GetGlobalData()->GetSnapshotTypes();
    // The devices made the default type 1, which their position 1 holds for every set-up.
    ASSERT_EQ(types->Size(), 1u);
    auto* type = dynamic_cast<TKRObject*>(types->InsertNew(BO_END_POS));
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->GetID(), 2u);
    type->SetLabel(QStringLiteral("Talk"));
    for (TNetDevice* device : {first, second}) {
        auto* position = dynamic_cast<ISnapshotPosition*>(device->GetOrCreateSnapshotPosition(2));
        ASSERT_NE(position, nullptr);
        position->SetAllowed(0, true);
        // Set-ups 0 and 249 are the first and last of the 250, so the clean-up is checked at both
        // ends of the range.
        position->SetAllowed(249, true);
        // The list names the types in the order of their IDs, joined by a comma. Type 1 was given
        // no label and appears as "(default)".
        EXPECT_EQ(device->GetSnapshotListText(249), QStringLiteral("(default), Talk"));
    }

    // From here on the type is referred to by its number 2 and the pointer is not used again.
    // Deleting it from the list is the only call made; the devices have to follow by themselves.
    types->Delete(type);
    for (TNetDevice* device : {first, second}) {
        EXPECT_EQ(device->GetSnapshotPositionList()->GetByID(2), nullptr);
        // Only the deleted type's position goes. Position 1 stays, so each set-up still lists the
        // default type.
        EXPECT_NE(device->GetSnapshotPositionList()->GetByID(1), nullptr);
        for (quint32 setup : {0u, 249u})
            EXPECT_EQ(device->GetSnapshotTypesOfSetup(setup), std::vector<quint32>{1});
    }
    // Its number is free again.
    EXPECT_EQ(types->InsertNew(BO_END_POS)->GetID(), 2u);
}

// A change of a position's set-up numbers is passed to its device, whose set-up then names the
// type or stops naming it.
TEST_F(Administration, ChangedSetupNumbersAreToldToTheDevice)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* device = dynamic_cast<TNetDevice*>(project.GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(device, nullptr);
    device->InitSnapshotChannelPositions();
    auto* type = dynamic_cast<TKRObject*>(project.GetGlobalData()->GetSnapshotTypes()->InsertNew(BO_END_POS));
    ASSERT_NE(type, nullptr);
    auto* position = dynamic_cast<TSnapshotPosition*>(device->GetOrCreateSnapshotPosition(type->GetID()));
    ASSERT_NE(position, nullptr);
    // The expected lists are in ascending order of ID, with the default type 1 first because its
    // position allows every set-up.
    const std::vector<quint32> both{1, type->GetID()};
    const std::vector<quint32> defaultOnly{1};

    // No refresh of the device is called between a change and its check. Set-up 18 is checked as
    // well, to show that only the changed set-up gains the type.
    EXPECT_TRUE(position->SetAllowed(17, true));
    EXPECT_EQ(device->GetSnapshotTypesOfSetup(17), both);
    EXPECT_EQ(device->GetSnapshotTypesOfSetup(18), defaultOnly);
    EXPECT_FALSE(position->SetAllowed(17, true));
    EXPECT_TRUE(position->SetAllowed(17, false));
    EXPECT_EQ(device->GetSnapshotTypesOfSetup(17), defaultOnly);
    // The largest number a quint8 can hold, and the last flag of the eight words, reaches the
    // device in the same way.
    EXPECT_TRUE(position->SetAllowed(255, true));
    EXPECT_EQ(device->GetSnapshotTypesOfSetup(255), both);
}

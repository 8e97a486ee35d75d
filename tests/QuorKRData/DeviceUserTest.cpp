// Device users of the project's administration: their values, flag byte,
// item IDs and stored form, old files among them.
#include "ProjectFixture.h"
#include "StreamForms.h"

#include "Administration.h"
#include "DeviceUser.h"
#include "GlobalData.h"

#include "BlockFilterBinary32.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Tests may hold two projects at once, so both helpers take the project they are to work on
// instead of keeping one in the fixture.
class DeviceUsers : public ProjectTest
{
protected:
    static TKRObjectVec* UsersOf(TKRProject& project)
    {
        return project.GetGlobalData()->GetAdministration()->GetDeviceUsers();
    }
    // Appends at the end, so list index follows creation order. The cast yields null when the
    // insert fails or gives another type, which is why callers check the result before use.
    static TDeviceUser* AddUser(TKRProject& project)
    {
        return dynamic_cast<TDeviceUser*>(UsersOf(project)->InsertNew(BO_END_POS));
    }
};

TEST_F(DeviceUsers, NewUserHasDefaultsAndTheItemIDOfItsPlace)
{
    TKRProject project(nullptr, 2, nullptr);
    TDeviceUser* user = AddUser(project);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetPropUInt8(QStringLiteral("DisplayUserName")), 0);
    EXPECT_EQ(user->GetFlags(), 0);
    EXPECT_EQ(user->GetTypeName(), QStringLiteral("User"));
    // The item ID is the lowest free one of the schema's range 0x8001 to 0x8100.
    const quint32 id = user->GetItemIDProvider()->GetID();
    EXPECT_EQ(id, 0x8001u);
    // The label of an unnamed user is built from its ID in the list, not from the item ID; setting
    // a label replaces that text entirely.
    EXPECT_EQ(user->GetLabel(), QStringLiteral("(User %1)").arg(user->GetID()));
    user->SetLabel(QStringLiteral("Anna"));
    EXPECT_EQ(user->GetLabel(), QStringLiteral("Anna"));

    TDeviceUser* second = AddUser(project);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetItemIDProvider()->GetID(), 0x8002u);
    // The lookup must return the very provider object the user holds, not just one with an equal
    // ID.
    EXPECT_EQ(project.AsIR()->FindProvider(TDeviceUser::Schema(), nullptr, 0x8002), second->GetItemIDProvider());

    TObjectsList search(nullptr, QStringLiteral("search"));
    EXPECT_TRUE(user->GetSearchProperties(search));
    QStringList names;
    for (const TListObject& entry : search)
        names << entry.Caption();
    // Names and order are compared as a whole, so any further searchable property would fail here.
    EXPECT_EQ(names, (QStringList{QStringLiteral("AuthGroup"), QStringLiteral("DisplayUserName")}));
}

// With every ID of the schema held, a new user gets none of them again: it keeps "no user".
TEST_F(DeviceUsers, ANewUserTakesNoHeldItemIDWhenTheSchemaIsFull)
{
    TKRProject project(nullptr, 2, nullptr);
    // The range 0x8001 to 0x8100 holds 256 IDs, so this loop uses up all of them; the user at
    // index 255 gets 0x8001 + 255 = 0x8100.
    for (quint32 i = 0; i < TDeviceUser::ItemIDCapacity(); ++i)
        ASSERT_NE(AddUser(project), nullptr);
    EXPECT_EQ(TDeviceUser::ItemIDCapacity(), 256u);
    EXPECT_EQ(dynamic_cast<TDeviceUser*>(UsersOf(project)->GetByIndex(255))->GetItemIDProvider()->GetID(), 0x8100u);
    TDeviceUser* extra = AddUser(project);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetItemIDProvider()->GetID(), TDeviceUser::Schema()->DefaultID);
    // The last regular user is still found under its ID, so the extra user has not displaced it.
    EXPECT_EQ(project.AsIR()->FindProvider(TDeviceUser::Schema(), nullptr, 0x8100),
              dynamic_cast<TDeviceUser*>(UsersOf(project)->GetByIndex(255))->GetItemIDProvider());
}

TEST_F(DeviceUsers, DisplayUserNameIsBitSevenOfTheFlagByteOnly)
{
    TKRProject project(nullptr, 2, nullptr);
    TDeviceUser* user = AddUser(project);
    ASSERT_NE(user, nullptr);
    // PIN and group are set first to show that neither reaches the flag byte.
    user->SetPropUInt16(QStringLiteral("PIN"), 4711);
    user->SetPropUInt32(QStringLiteral("AuthGroup"), 0x05);
    EXPECT_EQ(user->GetFlags(), 0);
    user->SetPropUInt8(QStringLiteral("DisplayUserName"), 1);
    EXPECT_EQ(user->GetFlags(), 0x80);
    // The property reads back as 1 although the byte holds 0x80: it is the bit's state, not its
    // mask.
    EXPECT_EQ(user->GetPropUInt8(QStringLiteral("DisplayUserName")), 1);
    EXPECT_EQ(user->GetPropUInt16(QStringLiteral("PIN")), 4711);
    user->SetPropUInt8(QStringLiteral("DisplayUserName"), 0);
    EXPECT_EQ(user->GetFlags(), 0);
}

TEST_F(DeviceUsers, UsersRoundTripInEveryStreamForm)
{
    TKRProject project(nullptr, 2, nullptr);
    TDeviceUser* user = AddUser(project);
    ASSERT_NE(user, nullptr);
    user->SetLabel(QStringLiteral("Night shift"));
    // 65535 is the largest 16-bit value, and 0x85 has its top byte bit set: passed through a
    // signed byte it would come back as 0xFFFFFF85.
    user->SetPropUInt16(QStringLiteral("PIN"), 65535);
    user->SetPropUInt32(QStringLiteral("AuthGroup"), 0x85);
    user->SetPropUInt32(QStringLiteral("AutoLock"), 3);
    user->SetPropUInt8(QStringLiteral("DisplayUserName"), 1);
    // A second user with nothing set shows that flags and label do not carry over from the first
    // one when read.
    TDeviceUser* plain = AddUser(project);
    ASSERT_NE(plain, nullptr);
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(8192);
        {
            // The block ends the writer's life before the stream is rewound, so nothing it does on
            // destruction can land after the seek.
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"DU", UsersOf(project)), iosError);
        }
        stream.seek(0);
        // A fresh project for each form keeps users of an earlier pass out of the count below.
        TKRProject other(nullptr, 2, nullptr);
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"DU", UsersOf(other)), iosError);
        }
        ASSERT_EQ(UsersOf(other)->Size(), 2u);
        auto* back = dynamic_cast<TDeviceUser*>(UsersOf(other)->GetByID(user->GetID()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetItemIDProvider()->GetID(), user->GetItemIDProvider()->GetID());
        EXPECT_EQ(back->GetLabel(), QStringLiteral("Night shift"));
        EXPECT_EQ(back->GetPropUInt16(QStringLiteral("PIN")), 65535);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("AuthGroup")), 0x85u);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("AutoLock")), 3u);
        EXPECT_EQ(back->GetFlags(), 0x80);
        auto* backPlain = dynamic_cast<TDeviceUser*>(UsersOf(other)->GetByID(plain->GetID()));
        ASSERT_NE(backPlain, nullptr);
        EXPECT_EQ(backPlain->GetFlags(), 0);
        EXPECT_EQ(backPlain->GetLabel(), plain->GetLabel());
    }
}

// Files before 8.0.8.0 numbered users by their place only: the item ID is made from it; newer
// files keep the stored one.
TEST_F(DeviceUsers, OldFilesGiveTheItemIDFromTheSiblingID)
{
    struct Case
    {
        quint32 version;
        quint32 siblingID;
        quint32 itemID;
        // Below 0x08000800 this is 0x8000 + siblingID, so sibling 2 gives 0x8002; from there on it
        // equals itemID. In every row the two rules give different IDs, so a mix-up shows.
        quint32 expected;
    } const cases[] = {
        {0x08000700, 2, 0x8010, 0x8002},
        {0x08000740, 3, 0x8010, 0x8003}, // bit 0x40 of the version does not count
        {0x08000800, 2, 0x8010, 0x8010},
        {0x08006500, 7, 0x8044, 0x8044},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TKRProject project(nullptr, 2, nullptr);
        // Built by hand instead of through AddUser, so that the sibling ID can be chosen before
        // the user enters the list.
        auto* user = new TDeviceUser(UsersOf(project));
        user->SetID(c.siblingID, sidQuiet);
        UsersOf(project)->InsertElem(BO_END_POS, user, false);
        dynamic_cast<TItemIDProvider*>(user->GetItemIDProvider())->SetID(c.itemID);
        user->SetLabel(QStringLiteral("Old"));
        // A copy, so lowering the file version leaves the project's current version untouched for
        // the reader.
        TBlockFilterVersion version = ProjectFileVersion();
        version.FileVersion = c.version;
        TQuorMemoryStream stream(4096);
        {
            TBinaryFilter32 writer(&stream, quint16(bffNoCompression), &version);
            ASSERT_LT(writer.Write(u"DU", UsersOf(project)), iosError);
        }
        stream.seek(0);
        TKRProject other(nullptr, 2, nullptr);
        {
            // The reader is given the current version, not the case's, so the older number can
            // reach it only through the stream.
            TBinaryFilter32 reader(&stream, 0, &ProjectFileVersion());
            ASSERT_LT(reader.Read(u"DU", UsersOf(other)), iosError);
        }
        ASSERT_EQ(UsersOf(other)->Size(), 1u);
        auto* back = dynamic_cast<TDeviceUser*>(UsersOf(other)->GetByIndex(0));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetItemIDProvider()->GetID(), c.expected);
        EXPECT_EQ(back->GetLabel(), QStringLiteral("Old"));
    }
}

} // namespace

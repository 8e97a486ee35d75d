// The web access of a device: its unit configurations made and deleted as undo steps, their
// flags, the password kept only as its hash in every stream form, and the whole configuration
// read back.
#include "IOUnitFixture.h"
#include "StreamForms.h"
#include "UndoRecords.h"

#include "WebConfig.h"
#include "WebUnitConfig.h"

#include "IUndoManager.h"
#include "Password.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Checks the web configuration that a network device owns, from switching it on, through adding
// and removing units, to reading it back from a stream. A web unit stands for an IO unit of the
// device and shares its number, so the tests make the IO unit first and then ask the configuration
// to add it. Changes to the unit list are run inside an undo edit where the number of saved
// records matters. The stream tests write the whole project and look the device up again by its ID
// in the project read back.
class WebConfigTest : public IOUnitTest
{
protected:
    // The device must not be null, as it is dereferenced here; a configuration of another class
    // comes back as null.
    TWebConfig* Web(TNetDevice* of) { return dynamic_cast<TWebConfig*>(of->GetWebConfig()); }
    // A null argument passes through as null, so a refused AddWebUnit can still be asserted on the
    // result.
    static TWebUnitConfig* Config(IWebUnitConfig* config) { return dynamic_cast<TWebUnitConfig*>(config); }
};

TEST_F(WebConfigTest, ANetworkDeviceOwnsAWebConfigurationThatStartsOff)
{
    TWebConfig* web = Web(device);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->GetID(), TNetDevice::WebConfigID);
    EXPECT_EQ(web->GetFlags(), 0u);
    EXPECT_EQ(web->GetPropUInt32(QStringLiteral("Enabled")), 0u);
    ASSERT_EQ(web->SetPropUInt8(QStringLiteral("Enabled"), 1), 1);
    // Enabled is the top bit of the flag word, so the property's 1 appears as 0x80000000.
    EXPECT_EQ(web->GetFlags(), 0x80000000u);
    EXPECT_EQ(web->GetWebUnits()->Size(), 0u);
}

// The view size comes from the unit's constant lookup: the seed names a width for every module
// (its define RESOURCE.OPTIMAL_VIEW_WIDTH, 14) and no height; without a database nothing
// defines either and both defaults hold.
TEST_F(WebConfigTest, AddingAUnitTakesItsNameAndItsViewSizeOrTheDefaultOne)
{
    const struct
    {
        bool withDatabase;
        quint32 width, height;
    } cases[] = {{true, 14, 153}, {false, 213, 153}};
    // Each case takes its own unit number, 2 and then 3, because adding a number again returns the
    // configuration made before.
    quint32 number = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withDatabase);
        TIOUnit* unit = Unit(number, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
        ASSERT_NE(unit, nullptr);
        TWebConfig* web = Web(device);
        // The database goes away only after the unit has been made, so that just the size lookup
        // in AddWebUnit runs without it.
        if (!c.withDatabase)
            Hwinfo_ns::SetHWInfoDB(nullptr);
        TWebUnitConfig* config = Config(web->AddWebUnit(number));
        // Put back before the next assertion: a fatal failure leaves the test at once and would
        // otherwise leave the global database pointer null.
        Hwinfo_ns::SetHWInfoDB(db.get());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->GetID(), number);
        EXPECT_EQ(config->GetPropertyText(QStringLiteral("Caption"), nullptr, QString()), QStringLiteral("Desk"));
        EXPECT_EQ(config->GetPropUInt32(QStringLiteral("ViewWidth")), c.width);
        EXPECT_EQ(config->GetPropUInt32(QStringLiteral("ViewHeight")), c.height);
        EXPECT_EQ(config->GetIOUnit(), static_cast<IIOUnit*>(unit));
        // The same question through the base interface must reach the same unit.
        EXPECT_EQ(static_cast<IKRObject*>(config)->GetIOUnit(), static_cast<IIOUnit*>(unit));
        // Again: the same configuration.
        EXPECT_EQ(Config(web->AddWebUnit(number)), config);
        ++number;
    }
    // Four calls were made for two numbers, so the repeated ones added nothing.
    EXPECT_EQ(Web(device)->GetWebUnits()->Size(), 2u);
}

TEST_F(WebConfigTest, AddingAUnitTwiceRecordsOneUndoStep)
{
    ASSERT_NE(Unit(2, "PT_SEED_CONSOLE"), nullptr);
    TWebConfig* web = Web(device);
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // SavedInEdit runs the call inside an edit and returns how many records were saved for the
    // list. The first call changes the list and saves one; the second finds the unit present and
    // must not leave a step that undoes nothing.
    EXPECT_EQ(SavedInEdit(undo, web->GetWebUnits(), [&] { web->AddWebUnit(2); }), 1);
    EXPECT_EQ(SavedInEdit(undo, web->GetWebUnits(), [&] { web->AddWebUnit(2); }), 0);
    EXPECT_EQ(web->GetWebUnits()->Size(), 1u);
}

TEST_F(WebConfigTest, WithoutAUnitNothingIsAddedAndNothingDeleted)
{
    TWebConfig* web = Web(device);
    IUndoManager* undo = project->GetUndoManager();
    // A non-null start value that is not dereferenced, so the null checked below can only have
    // come from AddWebUnit.
    IWebUnitConfig* made = reinterpret_cast<IWebUnitConfig*>(1);
    EXPECT_EQ(SavedInEdit(undo, web->GetWebUnits(), [&] { made = web->AddWebUnit(7); }), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(web->GetWebUnits()->Size(), 0u);
    // Starts as true for the same reason: only the call can turn it to false.
    bool deleted = true;
    EXPECT_EQ(SavedInEdit(undo, web->GetWebUnits(), [&] { deleted = web->DeleteWebUnit(7); }), 0);
    EXPECT_FALSE(deleted);

    ASSERT_NE(Unit(3, "PT_SEED_CONSOLE"), nullptr);
    ASSERT_NE(web->AddWebUnit(3), nullptr);
    // Deleting an existing unit is one undo step, just as adding it was.
    EXPECT_EQ(SavedInEdit(undo, web->GetWebUnits(), [&] { deleted = web->DeleteWebUnit(3); }), 1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(web->GetWebUnits()->Size(), 0u);
}

TEST_F(WebConfigTest, EnabledAndViewOnlyAreTwoBitsOfOneWord)
{
    ASSERT_NE(Unit(2, "PT_SEED_CONSOLE"), nullptr);
    TWebUnitConfig* config = Config(Web(device)->AddWebUnit(2));
    ASSERT_NE(config, nullptr);
    // The steps build on each other, so their order matters. Enabled is bit 31 and ViewOnly bit
    // 30: 0x80000000 and 0x40000000 make 0xC0000000, and clearing Enabled must leave 0x40000000
    // standing.
    const struct
    {
        const char* property;
        quint8 value;
        quint32 flags;
    } steps[] = {
        {"Enabled", 1, 0x80000000u}, {"ViewOnly", 1, 0xC0000000u}, {"Enabled", 0, 0x40000000u}, {"ViewOnly", 0, 0u},
    };
    for (const auto& s : steps) {
        // The value is converted to int because a quint8 would be printed as a character.
        SCOPED_TRACE(testing::Message() << s.property << "=" << int(s.value));
        ASSERT_EQ(config->SetPropUInt8(QString::fromLatin1(s.property), s.value), 1);
        EXPECT_EQ(config->GetFlags(), s.flags);
    }
}

// The written bytes of every form hold the password neither as Latin-1 nor as UTF-16 text; the
// read project checks the same password true and another false.
TEST_F(WebConfigTest, ThePasswordIsStoredOnlyAsItsHashInEveryForm)
{
    const QString secret = QStringLiteral("Sesam-Oeffne-Dich");
    IPassword* password = Web(device)->GetPassword();
    ASSERT_NE(password, nullptr);
    password->SetPassword(secret);
    ASSERT_TRUE(password->CheckPassword(secret));
    const QByteArray latin = secret.toLatin1();
    // The copy takes the string's memory as it lies, which on a little-endian machine puts the low
    // byte first: "S" is 53 00.
    const QByteArray utf16le(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
    QByteArray utf16be;
    // The other byte order is built by hand, high byte first, so "S" becomes 00 53.
    for (QChar c : secret)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 20);
        {
            auto writer = c.make(&stream);
            // The whole project is written, so a copy of the password in any other block would be
            // found as well.
            ASSERT_LT(writer->Write(u"PRJ", project.get()), Bo_ns::iosError);
        }
        stream.seek(0);
        const QByteArray bytes = stream.readAll();
        // An empty stream would pass the three searches below without proving anything.
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains(latin));
        EXPECT_FALSE(bytes.contains(utf16le));
        EXPECT_FALSE(bytes.contains(utf16be));
        // Reading the bytes left the position at the end, so the reader needs the stream rewound
        // once more.
        stream.seek(0);
        TKRProject read(nullptr, 0, nullptr);
        auto reader = c.make(&stream);
        ASSERT_LT(reader->Read(u"PRJ", &read), Bo_ns::iosError);
        auto* back = dynamic_cast<TNetDevice*>(read.GetNetDevices()->GetByID(device->GetID()));
        ASSERT_NE(back, nullptr);
        IPassword* backPassword = Web(back)->GetPassword();
        ASSERT_NE(backPassword, nullptr);
        EXPECT_TRUE(backPassword->CheckPassword(secret));
        // Differs from the password only in its capitals, which shows that the check minds case.
        EXPECT_FALSE(backPassword->CheckPassword(QStringLiteral("sesam-oeffne-dich")));
    }
}

TEST_F(WebConfigTest, AWebConfigurationWithItsUnitsReadsBackInEveryForm)
{
    ASSERT_NE(Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk")), nullptr);
    ASSERT_NE(Unit(3, "PT_SEED_CONSOLE", QStringLiteral("Side")), nullptr);
    TWebConfig* web = Web(device);
    ASSERT_EQ(web->SetPropUInt8(QStringLiteral("Enabled"), 1), 1);
    web->GetPassword()->SetPassword(QStringLiteral("Remote"));
    TWebUnitConfig* desk = Config(web->AddWebUnit(2));
    TWebUnitConfig* side = Config(web->AddWebUnit(3));
    ASSERT_TRUE(desk && side);
    // The two units get different flags and only one gets new texts and sizes, so values swapped
    // between them on reading would show.
    ASSERT_EQ(desk->SetPropUInt8(QStringLiteral("Enabled"), 1), 1);
    ASSERT_EQ(side->SetPropUInt8(QStringLiteral("ViewOnly"), 1), 1);
    ASSERT_EQ(side->SetPropText(QStringLiteral("Caption"), QStringLiteral("Side view")), 1);
    ASSERT_EQ(side->SetPropUInt16(QStringLiteral("ViewWidth"), 640), 1);
    ASSERT_EQ(side->SetPropUInt32(QStringLiteral("AuthGroup"), 0x05), 1);

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TKRProject read(nullptr, 0, nullptr);
        // Stops the test if the helper fails, since the project would then be only partly read.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &read));
        auto* back = dynamic_cast<TNetDevice*>(read.GetNetDevices()->GetByID(device->GetID()));
        ASSERT_NE(back, nullptr);
        TWebConfig* backWeb = Web(back);
        ASSERT_NE(backWeb, nullptr);
        EXPECT_EQ(backWeb->GetFlags(), 0x80000000u);
        EXPECT_TRUE(backWeb->GetPassword()->CheckPassword(QStringLiteral("Remote")));
        ASSERT_EQ(backWeb->GetWebUnits()->Size(), 2u);
        // Looked up by unit number rather than by position, so the order in the stream does not
        // matter.
        auto* backDesk = dynamic_cast<TWebUnitConfig*>(backWeb->GetWebUnits()->GetByID(2));
        auto* backSide = dynamic_cast<TWebUnitConfig*>(backWeb->GetWebUnits()->GetByID(3));
        ASSERT_TRUE(backDesk && backSide);
        EXPECT_EQ(backDesk->GetFlags(), 0x80000000u);
        EXPECT_EQ(backDesk->GetPropertyText(QStringLiteral("Caption"), nullptr, QString()), QStringLiteral("Desk"));
        EXPECT_EQ(backDesk->GetPropUInt32(QStringLiteral("ViewHeight")), 153u);
        // The width found in the database when the unit was added is stored with it and returns
        // unchanged.
        EXPECT_EQ(backDesk->GetPropUInt32(QStringLiteral("ViewWidth")), 14u);
        EXPECT_EQ(backSide->GetFlags(), 0x40000000u);
        EXPECT_EQ(backSide->GetPropertyText(QStringLiteral("Caption"), nullptr, QString()),
                  QStringLiteral("Side view"));
        // The 640 set by hand has to win over the width of 14 that the unit was given when it was
        // added.
        EXPECT_EQ(backSide->GetPropUInt32(QStringLiteral("ViewWidth")), 640u);
        EXPECT_EQ(backSide->GetPropUInt32(QStringLiteral("AuthGroup")), 0x05u);
    }
}

} // namespace

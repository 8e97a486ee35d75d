// The pot reference: source texts of the balance and global kinds, the level
// text of output-function conditions, the change trace and undo caption, the
// check and repair of stale references and the move of balance references to
// their owning device.
#include "PotFixture.h"

#include "PotID.h"

#include "QuorResultInfo.h"

using namespace krtest;

namespace {

class PotIDTest : public PotRangeTest
{
};

} // namespace

TEST_F(PotIDTest, BalanceSidesAndGlobalPotsReadAsTheirKind)
{
    const struct
    {
        quint32 kind;
        bool withSide;
        const char* text;
    } cases[] = {
        {16, false, "Balance 1"},   {16, true, "Balance 1 L"}, {18, true, "Balance 1 R"},
        {17, false, "Balance 2"},   {17, true, "Balance 2 L"}, {19, true, "Balance 2 R"},
        {19, false, "Balance 2"},   {6, true, "Soft Pot."},    {23, false, "TFT Up down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TPotProviderID* range = AddRange(1, c.kind);
        const TPotID pot(project.get(), 0x06000000u | range->GetAddress());
        EXPECT_EQ(pot.GetSourceKind(), c.kind);
        EXPECT_EQ(pot.GetSourceText(c.withSide), QString::fromLatin1(c.text));
        EXPECT_EQ(pot.IsPotSource(), false);
    }
    // A global pot at address 3 of the project's domain, whatever the device bits say in the text.
    AddRange(2, 5, project.get());
    TPotProviderID* third = AddRange(1, 5, project.get());
    ASSERT_EQ(third->GetAddress(), 3u);
    const TPotID global(project.get(), 3);
    EXPECT_EQ(global.GetSourceText(false), QStringLiteral("Global Pot. 3"));
    EXPECT_TRUE(global.IsPotSource());
    EXPECT_EQ(TPotID(project.get(), 0).GetSourceText(true), QStringLiteral("(none)"));
    EXPECT_FALSE(TPotID(project.get(), 0).IsPotSource());
}

TEST_F(PotIDTest, LevelTextReadsTheSignedLevelAndThePot)
{
    const TPotID none(0u);
    const struct
    {
        quint8 level;
        const char* text;
    } cases[] = {{155, "Off"}, {0xF6, "-10 dB"}, {0, "0 dB"}, {10, "10 dB"}, {0x80, "-128 dB"}, {0x9A, "-102 dB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelText(c.level, none), QString::fromLatin1(c.text));
    }
    AddRange(2, 5, project.get());
    TPotProviderID* third = AddRange(1, 5, project.get());
    EXPECT_EQ(LevelText(0xF6, TPotID(project.get(), third->GetAddress())), QStringLiteral("-10 dB + Global Pot. 3"));
    EXPECT_EQ(LevelText(155, TPotID(project.get(), third->GetAddress())), QStringLiteral("Off + Global Pot. 3"));
}

TEST_F(PotIDTest, ChangesRecordThePotUndoCaptionAndTraceOnlyFromLevelFive)
{
    TPotHolder* holder = AddHolder(0);
    TraceRecorder quiet;
    EXPECT_TRUE(holder->pot.SetValue(DeviceRef(7)));
    EXPECT_TRUE(TraceTexts(quiet, TPotID::TraceChange).isEmpty());
    TraceLevel level;
    TraceRecorder trace;
    EXPECT_FALSE(holder->pot.SetValue(DeviceRef(7)));
    EXPECT_TRUE(holder->pot.SetValue(0x00AB0000u | DeviceRef(7)));
    // The free bits are carried unchanged.
    EXPECT_EQ(holder->pot.GetValue(), 0x05AB0007u);
    const QStringList changed = TraceTexts(trace, TPotID::TraceChange);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.front().startsWith(QStringLiteral("PotID '"))) << changed.front().toStdString();
    EXPECT_TRUE(changed.front().contains(QStringLiteral(".PotID' changed to 05ab0007 ("))) << changed.front().toStdString();
    bool saved = false;
    for (const auto& [id, text] : trace.lines)
        saved = saved || text.contains(QStringLiteral("PotID BeforeUpdate"));
    EXPECT_TRUE(saved);
    // The direct setters store without a step and answer whether they changed.
    EXPECT_TRUE(holder->pot.SetAddress(9));
    EXPECT_FALSE(holder->pot.SetAddress(9));
    EXPECT_TRUE(holder->pot.SetDeviceID(6));
    EXPECT_EQ(holder->pot.GetValue(), 0x06AB0009u);
    EXPECT_TRUE(holder->pot.IsSame(TPotID(0x06AB0009u)));
    EXPECT_FALSE(holder->pot.IsSame(TPotID(0x06000009u)));
}

TEST_F(PotIDTest, StaleReferencesAreReportedWithThePotTextsAndCleared)
{
    TPotProviderID* range = AddRange(1, 17);
    const quint32 provided = 0x06000000u | range->GetAddress();
    const struct
    {
        quint32 value;
        int code;
        const char* message; // null: nothing filed
    } cases[] = {
        {0, 1, nullptr},
        {provided, 1, nullptr},
        {0x00007777u, 1, nullptr}, // project level: passes without a source
        {0x06000040u, -2, "PotID (none) (06000040) does not exist (Cleared)"},
        {0x07000005u, -4, "PotID (none) (07000005) refers to an unknown device with ID 7 (Cleared)"},
    };
    TPotHolder* holder = AddHolder(0);
    TPotID& pot = holder->pot;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        pot.SetValue(c.value);
        EXPECT_EQ(pot.Validate(), c.code);
        TQuorResultInfo record(nullptr);
        TraceRecorder trace;
        EXPECT_EQ(pot.Fix(&record, 0), c.code == 1 ? 0 : 1);
        EXPECT_EQ(pot.GetValue(), c.code == 1 ? c.value : 0u);
        if (c.message) {
            EXPECT_TRUE(record.GetMessage(nullptr).endsWith(QString::fromLatin1(c.message)))
                << record.GetMessage(nullptr).toStdString();
            EXPECT_EQ(record.GetSeverity(), 3);
        }
    }
    pot.SetValue(provided);
    TQuorResultInfo record(nullptr);
    EXPECT_EQ(pot.Fix(&record, -3), 1);
    EXPECT_TRUE(record.GetMessage(nullptr).endsWith(QStringLiteral("is not accepted here (Cleared)")));
    pot.SetValue(provided);
    EXPECT_EQ(pot.Fix(&record, 5), 0);
    EXPECT_EQ(pot.GetValue(), provided);
}

TEST_F(PotIDTest, BalanceReferencesFollowTheirOwningDevice)
{
    // A balance source of the project's domain, named from device 5's holder.
    TPotProviderID* balance = AddRange(1, 19, project.get());
    TPotProviderID* global = AddRange(1, 5, project.get());
    TPotHolder* holder = AddHolder(balance->GetAddress());
    ASSERT_EQ(holder->pot.GetSourceKind(), 19u);
    EXPECT_TRUE(holder->pot.Relocate());
    EXPECT_EQ(holder->pot.GetDeviceID(), 5u);
    EXPECT_FALSE(holder->pot.Relocate());
    // Other kinds stay where they are.
    holder->pot.SetValue(global->GetAddress());
    EXPECT_FALSE(holder->pot.Relocate());
    EXPECT_EQ(holder->pot.GetDeviceID(), 0u);
    // Without owning device a balance reference keeps its device ID.
    TPotID loose(project.get(), balance->GetAddress());
    EXPECT_FALSE(loose.Relocate());
    EXPECT_EQ(loose.GetDeviceID(), 0u);
}

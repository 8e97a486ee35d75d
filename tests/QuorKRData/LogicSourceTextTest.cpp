// The display texts of logic sources: the short kind names, the system- and mixer-function
// tables, and the text of each kind of source of a device, with and without the device and
// mixer prefixes. The expected texts are typed from the tables of names and the seed
// database's part "PT_SEED_XCHG_OLD" (inputs "Door", "Power", "Spare"), not taken from the code.
#include "LogicSourceFixture.h"

#include "FaderCh.h"
#include "Key.h"
#include "KeyFunctionsConfig.h"
#include "VirtualKeysCarrier.h"

namespace krtest {
namespace {

// The position in the list is the kind number, so an entry put in or taken out shifts the expected
// name of each later kind.
TEST(LogicSourceTables, KindShortNamesFollowTheTable)
{
    // Names are not unique: kinds 2 and 27 both read "GPI", so a kind cannot be told from its
    // short name. The last entry, kind 30, already reads "(unknown)".
    const char* const names[] = {
        "Unassigned",  "Key",        "GPI",      "FS (Ch)",    "FF (Ch)",      "PFL (Ch)",   "LF",
        "PFL (Fader)", "FF (Fader)", "Sys Fct",  "MX Fct",     "LC",           "LD",         "LV",
        "CFPrep",      "CFTalk",     "CFOff",    "CF Out Sel", "RotSelSource", "FS (Fader)", "TB Src",
        "TB Dest",     "GR Sub",     "FF2 (Ch)", "GL",         "FaderChOff",   "SL ",        "GPI",
        "CL",          "State",      "(unknown)"};
    for (quint32 kind = 0; kind < std::size(names); ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(TLogicSourceText::KindShortName(kind), QString::fromLatin1(names[kind]));
    }
    // Kind 26 keeps its blank; kinds past the table read "(unknown)".
    EXPECT_EQ(TLogicSourceText::KindShortName(26).size(), 3);
    // 31 is the first kind after the 31 entries of the list and 255 a far one, so both the edge
    // and a distant value are covered.
    EXPECT_EQ(TLogicSourceText::KindShortName(31), QStringLiteral("(unknown)"));
    EXPECT_EQ(TLogicSourceText::KindShortName(255), QStringLiteral("(unknown)"));
}

// Goes from offset to row and then from row to name, at both ends of each table and at the places
// where row and offset differ.
TEST(LogicSourceTables, FunctionTablesNameEachOffsetOnce)
{
    struct Case
    {
        bool system;
        quint16 offset;
        // Index into the table of names, which need not equal the offset: system offset 19 is row
        // 20, and mixer offset 4 is row 1. An offset without a row gives -1, as system 28 and
        // mixer 18 do.
        int row;
        const char* name;
    } const cases[] = {
        {true, 0, 0, "Pulse 1"},
        {true, 6, 6, "Slot 20 MADI 1 Error"},
        {true, 10, 10, "Fader Start Channel"},
        {true, 16, 16, "Fader Function Fader"},
        {true, 19, 20, "44.1 kHz"},
        {true, 20, 19, "48 kHz"},
        {true, 22, 22, "Power Fail Slave"},
        {true, 27, 27, "Slave Ready"},
        {true, 28, -1, nullptr},
        {false, 0, 0, "PFL1 On"},
        {false, 4, 1, "PFL2 On"},
        {false, 1, 2, "Off Air"},
        {false, 3, 4, "PGM 1"},
        {false, 11, 11, "Combined Logic 2"},
        {false, 17, 17, "Save Mixer Snapshot"},
        {false, 18, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.system ? "system" : "mixer").arg(c.offset).toStdString());
        const int row = c.system ? TLogicSourceText::SystemFunctionRow(c.offset)
                                 : TLogicSourceText::MixerFunctionRow(c.offset);
        // A fatal check, because the row is used as an index right below; a wrong one must not
        // reach the table.
        ASSERT_EQ(row, c.row);
        // Row -1 has no table entry to read, and its case carries no name to compare with.
        if (row < 0)
            continue;
        const auto* rows =
            c.system ? TLogicSourceText::SystemFunctions() : TLogicSourceText::MixerFunctions();
        EXPECT_STREQ(rows[row].Name, c.name);
    }
}

// Adds nothing to the fixture; it only gives the tests below a suite name of their own.
class LogicSourceTexts : public LogicSourceTest
{
};

TEST_F(LogicSourceTexts, EachKindOfSourceReadsItsText)
{
    TIOUnit* box = Box(studio, 2, QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->GetGPIs()->Size(), 3u);
    GPI(box, 0)->GetLabelValue()->SetText(QStringLiteral("Front door"));
    // With an empty label the text ends at the input's name: "Studio.Box.Spare", without the colon
    // that "Door: Front door" has.
    GPI(box, 2)->GetLabelValue()->SetText(QString());

    TLogicMixer* mixer = studio->AddLogicMixer(1);
    mixer->SetLabel(QStringLiteral("Main"));
    // Only the first combined logic gets a label. Row 10 of the mixer functions then reads "Talk",
    // while row 11, left without one, falls back to "CBL 2".
    mixer->Combined(0)->SetLabel(QStringLiteral("Talk"));

    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    channel->GetLabelValue()->SetText(QStringLiteral("Mic"));
    // The channel may answer null for an index, and such an index is skipped. Index 0 is the fader
    // start that one of the cases below names.
    for (quint32 i = 0; i < 5; ++i)
        if (TLogicProviderID* provider = channel->GetLogicProvider(i, false))
            EnterProvider(studio, provider);

    // SystemFunction and Address take the row of the table, not the offset: SystemFunction(19) is
    // "48 kHz", whose offset is 20, and Address(1) is "PFL2 On", whose offset is 4.
    struct Case
    {
        const char* what;
        // The raw reference: device number in the top byte, address of the source in the low 16
        // bits. 0x07000010 is address 0x10 of device 7. 0x03000000 has address 0 and so reads
        // "(not assigned)", even when the device prefix is asked for.
        quint32 value;
        bool withDevice;
        // Asks for the mixer's name even when the device has a single mixer: "Studio.PFL2 On"
        // becomes "Studio.Main.PFL2 On".
        bool withMixer;
        const char* text;
    } const cases[] = {
        {"labelled GPI", ValueOf(studio, GPI(box, 0)->GetLogicProviderID()), true, false,
         "Studio.Box.Door: Front door"},
        {"labelled GPI, no device", ValueOf(studio, GPI(box, 0)->GetLogicProviderID()), false, false,
         "Box.Door: Front door"},
        {"GPI", ValueOf(studio, GPI(box, 2)->GetLogicProviderID()), true, false, "Studio.Box.Spare"},
        {"state input", ValueOf(studio, GPI(box, 1)->GetLogicProviderID()), false, false, "Box.Power"},
        {"48 kHz", studio->SystemFunction(19), true, false, "Studio.48 kHz"},
        {"44.1 kHz", studio->SystemFunction(20), false, false, "44.1 kHz"},
        {"MADI error", remote->SystemFunction(6), true, false, "Remote.Slot 20 MADI 1 Error"},
        {"channel off", ValueOf(studio, &studio->channelOff), true, false, "Studio.Channel OFF"},
        {"mixer function", studio->Value(mixer->functions.Address(1)), true, false, "Studio.PFL2 On"},
        {"mixer function with mixer", studio->Value(mixer->functions.Address(1)), true, true,
         "Studio.Main.PFL2 On"},
        {"labelled combined logic", studio->Value(mixer->functions.Address(10)), false, false, "Talk"},
        {"unlabelled combined logic", studio->Value(mixer->functions.Address(11)), true, false,
         "Studio.CBL 2"},
        {"fader start of a channel", ValueOf(studio, channel->GetLogicProvider(0, false)), true, false,
         "Studio.FS (Ch) Ch 1: Mic"},
        {"no provider", studio->Value(0x1FF0), true, false, "Studio. (unknown)"},
        {"no provider, no device", studio->Value(0x1FF0), false, false, " (unknown)"},
        {"no such device", 0x07000010u, true, false, " (unknown)"},
        {"not assigned", 0x03000000u, true, true, "(not assigned)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TLogicID reference = Candidate(c.value);
        EXPECT_EQ(reference.GetDescription(c.withDevice, c.withMixer).toStdString(), c.text);
    }
}

TEST_F(LogicSourceTexts, AKeyReadsItsCarriersTextAndItsLabel)
{
    // The configuration is one instance shared by the whole test program. Clearing it at the start
    // also covers an earlier test that a fatal check ended before its own clearing.
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
    TKRObjectVec carriers(&TVirtualKeysCarrier::ClassID, studio, 30, u"VKeys", 0);
    auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(carriers.InsertNewKRObject(quint32(-1)));
    ASSERT_NE(carrier, nullptr);
    auto* key = dynamic_cast<TKey*>(carrier->GetOrAddKey(1, 0));
    ASSERT_NE(key, nullptr);
    EnterProvider(studio, key->GetKeyLogicProvider());
    TLogicID reference = Candidate(ValueOf(studio, key->GetKeyLogicProvider()));
    // Kind 1 is "Key" in the table of kinds. This shows that the reference finds the key's
    // provider before its text is looked at.
    ASSERT_EQ(reference.GetSourceKind(), 1u);
    // The carrier's ID is the number in "VKey 0", so the texts below depend on it.
    ASSERT_EQ(carrier->GetID(), 0u);
    EXPECT_EQ(reference.GetDescription(true, false).toStdString(), "Studio.VKey 0");
    // The reference was made before the label was set, yet reads it: the text follows the key's
    // present state.
    key->GetLabelValue()->SetText(QStringLiteral("Talk"));
    EXPECT_EQ(reference.GetDescription(false, false).toStdString(), "VKey 0: Talk");
    // The list of carriers is a local that goes at the end of this test while the device lives on
    // in the fixture, so the entered provider is taken out first.
    LeaveProvider(studio, key->GetKeyLogicProvider());
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
}

TEST_F(LogicSourceTexts, AKeyThatGoesTakesOnlyTheReferencesToItsOwnStateWithIt)
{
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
    TKRObjectVec carriers(&TVirtualKeysCarrier::ClassID, studio, 30, u"VKeys", 0);
    auto* talk = dynamic_cast<TVirtualKeysCarrier*>(carriers.InsertNewKRObject(quint32(-1)));
    auto* listen = dynamic_cast<TVirtualKeysCarrier*>(carriers.InsertNewKRObject(quint32(-1)));
    ASSERT_TRUE(talk && listen);
    // Held as IKey* because DeleteKey takes the address of such a pointer; the address of a TKey*
    // would not convert.
    IKey* gone = talk->GetOrAddKey(1, 0);
    // Both keys are made with the same arguments, so they differ only by their carrier.
    auto* stays = dynamic_cast<TKey*>(listen->GetOrAddKey(1, 0));
    ASSERT_TRUE(dynamic_cast<TKey*>(gone) && stays);
    TLogicHolder toGone(studio, 41);
    TLogicHolder toStays(studio, 42);
    toGone.source.SetValue(ValueOf(studio, dynamic_cast<TKey*>(gone)->GetKeyLogicProvider()));
    toStays.source.SetValue(ValueOf(studio, stays->GetKeyLogicProvider()));
    ASSERT_TRUE(toGone.source.IsAssigned());
    // Were both values equal, the check that one reference stays could prove nothing.
    ASSERT_NE(toGone.source.GetValue(), toStays.source.GetValue());
    const quint32 kept = toStays.source.GetValue();

    // The key alone goes, its carrier stays: the key itself releases what named it.
    ASSERT_TRUE(talk->DeleteKey(&gone));
    EXPECT_FALSE(toGone.source.IsAssigned());
    EXPECT_EQ(toStays.source.GetValue(), kept);
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
}

TEST_F(LogicSourceTexts, TheMixerPrefixComesWithASecondMixer)
{
    TLogicMixer* main = studio->AddLogicMixer(1);
    main->SetLabel(QStringLiteral("Main"));
    // Address(2) is row 2, "Off Air", which has offset 1. The reference is made while there is one
    // mixer and is not made anew, so the change of its text comes from the second mixer alone.
    const TLogicID offAir = Candidate(studio->Value(main->functions.Address(2)));
    EXPECT_EQ(offAir.GetDescription(true, false), QStringLiteral("Studio.Off Air"));
    studio->AddLogicMixer(2)->SetLabel(QStringLiteral("Sub"));
    EXPECT_EQ(offAir.GetDescription(true, false), QStringLiteral("Studio.Main.Off Air"));
    // Leaving out the device does not leave out the mixer: the two prefixes are decided
    // separately.
    EXPECT_EQ(offAir.GetDescription(false, false), QStringLiteral("Main.Off Air"));
}

} // namespace
} // namespace krtest

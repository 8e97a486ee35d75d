// The shared value presentations: texts of stored numbers, references, member
// sets and sync sources, and the dotted-quad input.
#include "FakeHWDB.h"
#include "FakeProjectObjects.h"
#include "NetDevice.h"
#include "ProjectFixture.h"
#include "ValuePresentation.h"

#include "DSPFunctionsInfo.h"
#include "IDSPFrame.h"
#include "StringIniFile.h"

#include "QuorData.h"
#include "QuorPropertyData.h"

#include <gtest/gtest.h>

#include <map>

using namespace krtest;
using P = TPresentation;

// Each row passes a plain number without an owner, so its text can come only from the descriptor
// itself or from the fake database filled here.
TEST(ValuePresentation, NumbersAsText)
{
    // Numbered settings show the database's text of their define.
    TFakeHWDB db;
    // The key joins a define group and the stored number, and a second lookup translates the
    // define's name. The value 2 under IOP_DITHER becomes "IOP_DITHER/2", then
    // "IOP_DITHER.TRIANGULAR", then "Triangular". With no entry in this map, as for IOP_GPI and 4,
    // the text is "<undefined>".
    db.defineNames[QStringLiteral("IOP_DITHER/2")] = QStringLiteral("IOP_DITHER.TRIANGULAR");
    db.defineNames[QStringLiteral("SYNC_FREQ/1")] = QStringLiteral("SYNC_FREQ.48K");
    db.defineNames[QStringLiteral("DisplayEncoders/3")] = QStringLiteral("DisplayEncoders.PAN");
    db.translations[QStringLiteral("IOP_DITHER.TRIANGULAR")] = QStringLiteral("Triangular");
    db.translations[QStringLiteral("SYNC_FREQ.48K")] = QStringLiteral("48 kHz");
    db.translations[QStringLiteral("DisplayEncoders.PAN")] = QStringLiteral("Panorama");
    // Key terms take another path: the list's name leads to pairs of number and term, and the term
    // is then translated. The value 2 finds ENC_GAIN and shows "Gain". A number or list that is
    // not found falls back to the plain number, not to "<undefined>".
    db.keyTerms[QStringLiteral("DisplayLineModesEnc")] = {{1, QStringLiteral("ENC_PAN")}, {2, QStringLiteral("ENC_GAIN")}};
    db.translations[QStringLiteral("ENC_GAIN")] = QStringLiteral("Gain");
    const struct
    {
        const char* name;
        P which;
        quint32 value;
        const char* text;
    } cases[] = {
        {"no time stamp", P::PresTimeT, 0, "(no timestamp)"},
        {"tenth seconds", P::PresTenthSeconds, 25, "2.5 s"},
        {"tenth seconds, second descriptor", P::PresTenthSeconds2, 5, "0.5 s"},
        {"half dB", P::PresHalfDB, 7, "3.5 dB"},
        {"tenths", P::PresTenths, 123, "12.3"},
        {"hundredth seconds", P::PresHundredthSeconds, 150, "1.50 s"},
        {"milliseconds", P::PresMilliseconds, 20, " 20 ms"},
        {"dotted quad", P::PresDottedQuad, 0xC0A80101, "192.168.1.1"},
        {"dotted quad edit shows the same", P::PresDottedQuadEdit, 0x0A000001, "10.0.0.1"},
        {"off", P::PresOffOn, 0, "Off"},
        {"on", P::PresOffOn, 1, "On"},
        {"low", P::PresLowHigh, 0, "Low"},
        {"high", P::PresLowHigh, 9, "High"},
        {"level step", P::PresLevelSteps, 3, "-40 dB"},
        {"unit dB", P::PresUnitDB, 6, "6dB"},
        // A stored value past a word table's end shows its number.
        {"past off/on", P::PresOffOn, 2, "2"},
        {"past low/high", P::PresLowHigh, 16, "16"},
        {"past level steps", P::PresLevelSteps, 200, "200"},
        {"dither", P::PresIOPDither, 2, "Triangular"},
        {"sync frequency", P::PresSyncFreq, 1, "48 kHz"},
        {"display encoder", P::PresDisplayEncoders, 3, "Panorama"},
        {"a setting value with no define", P::PresIOPGPI, 4, "<undefined>"},
        {"a key-term entry", P::PresDisplayLineModesEnc, 2, "Gain"},
        {"a value the key terms lack", P::PresDisplayLineModesEnc, 5, "5"},
        {"a key-term list the database lacks", P::PresDisplayLayerTextList, 1, "1"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name in the message tells
    // which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(PresentValue(c.which, c.value), QString::fromLatin1(c.text)) << c.name;
}

// A level kept in a signed byte shows its sign.
TEST(ValuePresentation, SignedByteInHalfDecibels)
{
    // The descriptor is called directly because the value has to arrive as a signed char. The
    // tables of the other tests hold quint32 values, which carry no sign.
    const tpres* half = GetPresentation(P::PresHalfDB);
    ASSERT_NE(half, nullptr);
    QString text;
    // The byte -30 times the factor 0.5 gives -15.0. Read as an unsigned byte it would be 226 and
    // show 113.0 dB.
    ASSERT_TRUE(half->Format(nullptr, TQuorPropertyData(char(-30)), text));
    EXPECT_EQ(text, QStringLiteral("-15.0 dB"));
    ASSERT_TRUE(half->Format(nullptr, TQuorPropertyData(char(9)), text));
    EXPECT_EQ(text, QStringLiteral("4.5 dB"));
}

// The same stored 17 shows as -23 in all three checks, and only the unit changes. An owner with
// Mode 2 gives "LU", while Mode 1 and a missing owner both give "dB int".
TEST(ValuePresentation, LoudnessFollowsTheOwnersMode)
{
    InitQuorData();
    {
        // The inner block destroys the fake objects before DeinitQuorData runs, so none of them
        // outlives the library data set up above.
        TFakeObject lu(nullptr, 1), level(nullptr, 2);
        lu.AddInt(QStringLiteral("Mode"), 2);
        level.AddInt(QStringLiteral("Mode"), 1);
        EXPECT_EQ(PresentValue(P::PresLoudnessLevel, 17, &lu), QStringLiteral("-23 LU"));
        EXPECT_EQ(PresentValue(P::PresLoudnessLevel, 17, &level), QStringLiteral("-23 dB int"));
        EXPECT_EQ(PresentValue(P::PresLoudnessLevel, 17, nullptr), QStringLiteral("-23 dB int"));
    }
    DeinitQuorData();
}

// Functions and plug-ins share one catalogue but are looked up by different rules, so the same
// number can succeed for one and fail for the other. 14 is a plug-in of mask 1 but no function of
// DSP number 0, and 12 is the reverse. A function that is not found gives an empty text, a plug-in
// "(unknown)".
TEST(ValuePresentation, DSPFunctionsAndPlugInsAreNamedByTheCatalogue)
{
    InitQuorData();
    {
        // This is a reference to the catalogue the presentations read, not a copy, so whatever is
        // loaded here is what PresentValue finds.
        Dspfunctions_ns::TDSPFunctionsInfo& catalogue = Dspfunctions_ns::GetDSPFunctionsInfo();
        const char text[] = "[CompOne]\r\nFunctionID = 14\r\nLabel = Compressor\r\nDSPMask = 1\r\n\r\n"
                            "[Macro]\r\nFunctionID = 0x1201\r\nLabel = Fader Processing\r\nGroupID = 0x10\r\n\r\n"
                            "[Plain]\r\nFunctionID = 12\r\nLabel = Limiter\r\nGroupID = 0x0A\r\n";
        // The length leaves out the terminating null character that sizeof counts.
        catalogue.Read(TStringIniFile(text, int(sizeof text - 1), false));
        TFakeObject owner(nullptr, 1);
        const struct
        {
            const char* name;
            P which;
            // Only the low 16 bits select a function: 0x3000C is cut to 0x000C, which is 12, the
            // Limiter.
            quint32 value;
            IQuorPropertyManager* owner;
            const char* text;
        } cases[] = {
            // Without a device the functions of DSP number 0 are meant; the value's high word is not.
            {"a macro function is marked", P::PresDSPFunction, 0x1201, &owner, "Fader Processing (*)"},
            {"the high word is dropped", P::PresDSPFunction, 0x3000C, &owner, "Limiter"},
            {"a function of another DSP number", P::PresDSPFunction, 14, &owner, ""},
            {"no owner", P::PresDSPFunction, 12, nullptr, "Limiter"},
            // Plug-ins are looked up under the owner's plug-in mask (1 in the constants' default).
            {"a plug-in of the owner's mask", P::PresDSPPlugin, 14, &owner, "Compressor"},
            {"a plug-in of another mask", P::PresDSPPlugin, 12, &owner, "(unknown)"},
            {"a plug-in without owner", P::PresDSPPlugin, 14, nullptr, "(unknown)"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(PresentValue(c.which, c.value, c.owner), QString::fromLatin1(c.text)) << c.name;
        // The catalogue is reached through a global accessor, so the entries are removed here to
        // keep them from showing up in other tests.
        catalogue.Clear();
    }
    DeinitQuorData();
}

TEST(ValuePresentation, DateDigitsAndTimeStamps)
{
    const tpres* date = GetPresentation(P::PresDateTimeText);
    QString text;
    // The fourteen digits are split by position into a four-digit year and five pairs; no
    // separators are expected in the input.
    date->FormatFn(text, nullptr, TQuorPropertyData(QStringLiteral("20180305142233")), TQuorVarParam());
    EXPECT_EQ(text, QStringLiteral("2018-03-05 14:22:33"));
    // 365 days of 86400 seconds make 31536000. Only the shape of the text is checked below, so the
    // result does not depend on the machine's time zone.
    const QString stamp = PresentValue(P::PresTimeT, 86400 * 365);
    EXPECT_TRUE(stamp.endsWith(QLatin1Char('\n')));
    // 24 visible characters and the newline make 25, the length of the C library's ctime text.
    EXPECT_EQ(stamp.size(), 25);
}

TEST(ValuePresentation, DottedQuadInput)
{
    const tpres* edit = GetPresentation(P::PresDottedQuadEdit);
    const struct
    {
        const char* text;
        bool accepted;
        quint32 value;
    } cases[] = {
        {"192.168.1.1", true, 0xC0A80101}, {"0.0.0.0", true, 0},       {"255.255.255.255", true, 0xFFFFFFFF},
        {"192.168.1.256", false, 0},       {"192.-1.1.1", false, 0},   {"192.168.1", false, 0},
        {"a.b.c.d", false, 0},
    };
    for (const auto& c : cases) {
        // A fresh result for each row keeps the value of an earlier row from being mistaken for
        // this one's.
        TQuorPropertyData out;
        EXPECT_EQ(edit->Parse(nullptr, TQuorPropertyData(QString::fromLatin1(c.text)), out), c.accepted) << c.text;
        // The output is read only after an accepted input. For refused rows both sides are 0, so
        // what Parse leaves in the output then is not checked.
        EXPECT_EQ(c.accepted ? (unsigned int)(out) : 0u, c.value) << c.text;
    }
    TQuorPropertyData out;
    // The input has to be text; a number is refused even though it could be stored as an address.
    EXPECT_FALSE(edit->Parse(nullptr, TQuorPropertyData(int(5)), out));
}


// This table pins the enumeration's order and each descriptor's parameters, so adding, moving or
// changing a presentation needs the matching change here.
TEST(ValuePresentation, DescriptorsInTheirOrderWithTheirParameters)
{
    const struct
    {
        P which;
        quint8 kind;
        const char* text; // the first parameter: prefix, format or unit; empty when none
        // The number is multiplied by the factor and then put through the format: 25 times 0.1
        // with "%3.1f s" gives "2.5 s". The width pads short numbers, which is why 20 milliseconds
        // show as " 20 ms" with a leading space.
        double factor;    // the second, 0 when none
    } rows[] = {
        {P::PresTimeT, 2, "", 0},
        {P::PresLogicID, 2, "", 0},
        {P::PresLogicIDOrDefault, 2, "", 0},
        {P::PresAudioID, 2, "", 0},
        {P::PresPotID, 2, "", 0},
        {P::PresDSPFunction, 2, "", 0},
        {P::PresIOPDither, 2, "IOP_DITHER", 0},
        {P::PresIOPGPI, 2, "IOP_GPI", 0},
        {P::PresIOPDM, 2, "IOP_DM", 0},
        {P::PresIOPOM, 2, "IOP_OM", 0},
        {P::PresMemberSet, 2, "", 0},
        {P::PresDateTimeText, 2, "", 0},
        {P::PresSyncFreq, 2, "SYNC_FREQ", 0},
        {P::PresSyncSource0, 2, "SYNC_SOURCE0", 0},
        {P::PresSyncSource1, 2, "SYNC_SOURCE1", 0},
        {P::PresDisplayLineModesEnc, 2, "DisplayLineModesEnc", 0},
        {P::PresDisplayEncoders, 2, "DisplayEncoders", 0},
        {P::PresDisplayLayerTextList, 2, "DisplayLayerTextList", 0},
        {P::PresTenthSeconds, 2, "%3.1f s", 0.1},
        {P::PresDSPPlugin, 2, "", 0},
        {P::PresHalfDB, 2, "%2.1f dB", 0.5},
        {P::PresDottedQuad, 2, "", 0},
        {P::PresLoudnessLevel, 2, "%3.0f", 1.0},
        {P::PresTenths, 2, "%2.1f", 0.1},
        {P::PresHundredthSeconds, 2, "%3.2f s", 0.01},
        {P::PresMilliseconds, 2, "%3.0f ms", 1.0},
        {P::PresTenthSeconds2, 2, "%3.1f s", 0.1},
        {P::PresOffOn, 2, "", 0},
        {P::PresLowHigh, 2, "", 0},
        {P::PresLevelSteps, 2, "", 0},
        {P::PresUnitDB, 1, "dB", 0},
        {P::PresDottedQuadEdit, 2, "", 0},
    };
    // A presentation added without a row stops the test here, before the rows are compared one by
    // one.
    ASSERT_EQ(std::size(rows), std::size_t(PresentationCount));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(i);
        // The row's index must equal the enumeration value, which also rules out a presentation
        // listed twice while another is left out.
        EXPECT_EQ(int(row.which), int(i));
        const tpres* presentation = GetPresentation(row.which);
        ASSERT_NE(presentation, nullptr);
        EXPECT_EQ(presentation->FormatKind(), row.kind);
        // Descriptors without parameters are given an empty set, and the counts are tested before
        // each Get, so a missing parameter compares as an empty text or 0.
        const TQuorVarParam params = presentation->Params.empty() ? TQuorVarParam() : presentation->Params[0];
        EXPECT_EQ(params.Count() > 0 ? params.Get(0).AsText() : QString(), QString::fromLatin1(row.text));
        EXPECT_DOUBLE_EQ(params.Count() > 1 ? double(params.Get(1)) : 0.0, row.factor);
    }
    // Only the dotted-quad edit reads text back.
    EXPECT_EQ(GetPresentation(P::PresDottedQuadEdit)->InputKind(), tpres::tpFunction);
    EXPECT_EQ(GetPresentation(P::PresDottedQuad)->InputKind(), tpres::tpDirect);
}

namespace {

// A DSP frame whose sync part offers the options of the list names; none when `offers` is false.
class TFakeFrame : public TFakeObject, public IDSPFrame
{
public:
    using TFakeObject::TFakeObject;
    IKRObject* GetKRObject() override { return nullptr; }
    Bo_ns::TTreeObject* GetTreeObject() override { return nullptr; }
    // A frame that offers nothing returns false and leaves the list alone. An unknown list name
    // still returns true, with nothing added.
    bool GetPropertyValueList(const QString& listName, TObjectsList* list) override
    {
        // The name is noted before the check of `offers`, so a refused request is recorded too.
        asked << listName;
        if (!offers)
            return false;
        if (listName == QLatin1String("SYNC_SOURCE0")) {
            // The number 3 is in both lists under different texts, so a lookup in the wrong list
            // gives a wrong name instead of passing by chance.
            list->Add(TListObject(3, QStringLiteral("Word Clock")));
            list->Add(TListObject(-1, QStringLiteral("Internal")));
        } else if (listName == QLatin1String("SYNC_SOURCE1")) {
            list->Add(TListObject(3, QStringLiteral("Slot 3")));
        }
        return true;
    }
    bool offers = true;
    QStringList asked;
};

} // namespace

// The text comes from the owner: its frame is asked for the options and the one with the stored
// number gives the name. Without a frame, a list or a matching option, the number itself is shown.
TEST(ValuePresentation, SyncSourcesAreTheFramesOptions)
{
    InitQuorData();
    {
        TFakeFrame frame(nullptr, 6), silent(nullptr, 6);
        silent.offers = false;
        TFakeObject other(nullptr, 6);
        const struct
        {
            const char* name;
            P which;
            // Stored values are unsigned, so the option -1 arrives as 0xFFFFFFFF and has to match
            // the frame's signed number.
            quint32 value;
            IQuorPropertyManager* owner;
            const char* text;
        } cases[] = {
            {"first source", P::PresSyncSource0, 3, &frame, "Word Clock"},
            {"a negative option", P::PresSyncSource0, quint32(-1), &frame, "Internal"},
            {"second source, its own list", P::PresSyncSource1, 3, &frame, "Slot 3"},
            {"a value the frame does not offer", P::PresSyncSource0, 7, &frame, "7"},
            {"a frame that offers nothing", P::PresSyncSource0, 3, &silent, "3"},
            {"an owner that is no frame", P::PresSyncSource1, 3, &other, "3"},
            {"no owner", P::PresSyncSource0, 3, nullptr, "3"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(PresentValue(c.which, c.value, c.owner), QString::fromLatin1(c.text)) << c.name;
        // Four rows have this frame as owner, and each asks exactly once, in row order. The value
        // 7, which is not offered, causes no second request, and the repeated name shows that the
        // list is fetched anew each time.
        EXPECT_EQ(frame.asked, QStringList({QStringLiteral("SYNC_SOURCE0"), QStringLiteral("SYNC_SOURCE0"),
                                            QStringLiteral("SYNC_SOURCE1"), QStringLiteral("SYNC_SOURCE0")}));
    }
    DeinitQuorData();
}

namespace {

// A source object that names itself.
class TFakeSource : public TFakeObject
{
public:
    TFakeSource(IBlockObject* parent, const char* name) : TFakeObject(parent, 1), m_name(QString::fromLatin1(name)) {}
    // An override hides the base class's other overloads of the same name; the using declaration
    // below makes them visible again.
    QString GetDisplayName() override { return m_name; }
    using TFakeObject::GetDisplayName;

private:
    QString m_name;
};

// A project with device 5 "Core"; logic and pot providers are entered by the tests.
class ReferencePresentation : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        IBOBaseVector* devices = project->GetNetDevices();
        device = new TNetDevice(devices->GetBlockObject());
        device->SetID(5, 1);
        devices->InsertElem(quint32(-1), device, false);
        device->SetLabel(QStringLiteral("Core"));
        // The owner hangs below the device, which gives the presentations a way from the owner up
        // to the project whose providers they search.
        owner = std::make_unique<TFakeObject>(device, 1);
    }
    void TearDown() override
    {
        // The domains hold plain pointers to providers owned by this fixture, so their lists are
        // emptied before the providers are destroyed. The cast gives both list elements the same
        // type.
        for (IAllocProvider* domain : {static_cast<IAllocProvider*>(device), project->AsAllocProvider()}) {
            domain->GetRegisteredLogicProviders().clear();
            domain->GetRegisteredPotProviders().clear();
        }
        owner.reset();
        pots.clear();
        // Logic providers point to their sources and therefore go first; the project goes last,
        // after everything that refers to it or its device.
        logics.clear();
        sources.clear();
        project.reset();
        ProjectTest::TearDown();
    }

    void AddLogicSource(IAllocProvider* domain, const char* name, quint16 address)
    {
        // The objects are held by pointer, so their addresses stay valid when the vector grows and
        // the registered plain pointers keep working.
        sources.push_back(std::make_unique<TFakeSource>(nullptr, name));
        logics.push_back(std::make_unique<TLogicProviderID>(sources.back().get(), 2, 0, 0, nullptr));
        logics.back()->SetBase(address, false, false);
        domain->GetRegisteredLogicProviders().push_back(logics.back().get());
    }

    void AddPotSource(IAllocProvider* domain, quint8 kind, quint16 address)
    {
        // The provider is made without a source object, so there is no name to show for it beyond
        // what its kind and address give.
        pots.push_back(std::make_unique<TPotProviderID>(nullptr, kind, 1, false, nullptr));
        pots.back()->SetValue(address);
        domain->GetRegisteredPotProviders().push_back(pots.back().get());
    }

    std::unique_ptr<TKRProject> project;
    // This plain pointer refers to the device in the project's list and must not be used after the
    // project is reset.
    TNetDevice* device = nullptr;
    std::unique_ptr<TFakeObject> owner;
    std::vector<std::unique_ptr<TFakeSource>> sources;
    std::vector<std::unique_ptr<TLogicProviderID>> logics;
    std::vector<std::unique_ptr<TPotProviderID>> pots;
};

// The top byte of a reference is the device's ID and the low part the address: 0x05000020 is
// address 0x20 on device 5. A top byte of 0 means the project itself, and address 0 means not
// assigned, whatever the device.
TEST_F(ReferencePresentation, LogicReferencesNameTheirSourceInTheOwnersProject)
{
    // Both sources use address 0x20, so only the device byte can tell "Core.GPI 4" from "GL 1".
    AddLogicSource(device, "GPI 4", 0x20);
    AddLogicSource(project->AsAllocProvider(), "GL 1", 0x20);
    // It differs from the fixture's owner in its second argument, 0 instead of 1, and that makes
    // PresLogicIDOrDefault ignore the stored reference and show the translated "Default".
    TFakeObject defaultEntry(device, 0);
    // The count is taken after the sources are set up, so the comparison at the end covers only
    // what showing the values might add.
    const std::size_t registered = project->GetRegisteredValues(1)->size();
    TFakeHWDB db;
    db.translations[QStringLiteral("Default")] = QStringLiteral("Standard");
    const struct
    {
        const char* name;
        P which;
        quint32 value;
        IQuorPropertyManager* owner;
        const char* text;
    } cases[] = {
        {"a source of the device", P::PresLogicID, 0x05000020, owner.get(), "Core.GPI 4"},
        {"the flank type does not matter", P::PresLogicID, 0x05C00020, owner.get(), "Core.GPI 4"},
        {"a project-level source", P::PresLogicID, 0x00000020, owner.get(), "GL 1"},
        {"an address without provider", P::PresLogicID, 0x05000021, owner.get(), "Core. (unknown)"},
        {"an unknown device", P::PresLogicID, 0x07000020, owner.get(), " (unknown)"},
        {"not assigned", P::PresLogicID, 0x05000000, owner.get(), "(not assigned)"},
        {"no owner, no project", P::PresLogicID, 0x05000020, nullptr, " (unknown)"},
        {"the default entry of a list", P::PresLogicIDOrDefault, 0x05000020, &defaultEntry, "Standard"},
        {"any other entry", P::PresLogicIDOrDefault, 0x05000020, owner.get(), "Core.GPI 4"},
        {"no owner is no default entry", P::PresLogicIDOrDefault, 0, nullptr, "(not assigned)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresentValue(c.which, c.value, c.owner), QString::fromLatin1(c.text)) << c.name;
    // Showing a value registers nothing and leaves nothing behind.
    EXPECT_EQ(project->GetRegisteredValues(1)->size(), registered);
}

// References are built as for logic sources, with the device in the top byte. A missing owner
// reads "(none)" here, the same as an unassigned reference, while a logic reference then reads "
// (unknown)".
TEST_F(ReferencePresentation, PotReferencesNameTheirSourceKind)
{
    AddPotSource(project->AsAllocProvider(), 5, 3);
    AddPotSource(device, 17, 0x10);
    AddPotSource(device, 19, 0x11);
    AddPotSource(device, 6, 0x12);
    AddPotSource(device, 11, 0x13);
    const struct
    {
        const char* name;
        quint32 value;
        IQuorPropertyManager* owner;
        const char* text;
    } cases[] = {
        {"a global pot", 0x00000003, owner.get(), "Global Pot. 3"},
        // A device's source reads as its encoder; these sources have none.
        {"balance 2, left", 0x05000010, owner.get(), "Core.(unknown)"},
        {"balance 2, right", 0x05000011, owner.get(), "Core.(unknown)"},
        {"a soft pot", 0x05000012, owner.get(), "Core.(unknown)"},
        {"a kind without text", 0x05000013, owner.get(), "Core.(unknown)"},
        {"no provider", 0x05000014, owner.get(), "Core.(unknown)"},
        {"not assigned", 0x05000000, owner.get(), "(none)"},
        {"no owner, no project", 0x00000003, nullptr, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresentValue(P::PresPotID, c.value, c.owner), QString::fromLatin1(c.text)) << c.name;
}

} // namespace

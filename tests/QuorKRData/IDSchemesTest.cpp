// The project's ID schemas and value types against their tables.
#include "QuorPotIDDef.h"
#include "IDSchemes.h"
#include "IDGenerators.h"
#include "QuorStreamNameIDDef.h"
#include "LogicProviderID.h"
#include "LogicStandin.h"
#include "QuorLogicProviderIDDef.h"
#include "ObjectFilters.h"
#include "OldDataConverter.h"
#include "QuorPotProviderIDDef.h"
#include "QuorXMLObjectDef.h"

#include "CharFilter.h"
#include "GetObjectIDText.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorItemIDBitsDef.h"
#include "QuorItemIDDef.h"
#include "QuorNativeTypeDef.h"
#include "QuorVarStringDef.h"

#include <gtest/gtest.h>

#include <set>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

// One expected schema. The fields use shorter names than the schema's own: number is compared with
// SchemaKey, dflt with DefaultID, invalid with ParkID and alloc with AssignType.
struct SchemaRow
{
    // Unique except for 0, which the first five rows share; those are told apart by their name.
    quint32 number;
    const char* name;
    quint32 first;
    quint32 last;
    // May lie outside first to last. Color Palette, for instance, runs from 0 to 5 and has 255 as
    // its default, which reads as "(Don't Change)".
    quint32 dflt;
    // What the schema's NoneText returns when it is asked for the default ID. An empty string is a
    // real expectation here and not a row left unchecked.
    const char16_t* text;
    // Does not have to lie outside the range: LV Mode covers 0 to 3 and has 3 here, so code must
    // not take this value as a sign of an ID beyond last.
    quint32 invalid;
    qint32 alloc;
    const char* converter; // "byte", "word", "dword" or the converter's class name
    // Empty when the schema has no generator. The two rows that name one, Color Code and
    // Subscriber, are also the two with an alloc of 5.
    const char* generator;
};

// The rows stand in the order of GetIDSchemes, because the test compares by position. A row's
// number is not its index: the five schemas with number 0 come first, so number 1 is at index 5,
// and later gaps in the numbering shift it again. A new schema needs its row at the same place as
// in the program's list.
const SchemaRow SchemaRows[] = {
    {0, "BYTE", 0, 255, 0, u"(None)", 0, 0, "byte", ""},
    {0, "WORD", 0, 65535, 0, u"(None)", 0, 0, "word", ""},
    {0, "UINT", 0, 0xFFFFFFFF, 0, u"(None)", 0, 0, "dword", ""},
    {0, "BF8", 0, 255, 0, u"(None)", 0, 0, "byte", ""},
    {0, "NONE", 0, 0, 0, u"(None)", 0, 0, "byte", ""},
    {1, "ONOFF", 0, 1, 0, u"", 255, 0, "byte", ""},
    {2, "Dim level", 0, 3, 0, u"", 255, 0, "byte", ""},
    {3, "Dim level (Default)", 1, 3, 2, u"", 255, 0, "V8_0_0_DefaultDimLevel", ""},
    {4, "Dimming start delay", 0, 250, 0, u"", 255, 0, "byte", ""},
    {5, "Dimming delay", 0, 250, 0, u"", 255, 0, "byte", ""},
    {6, "Device", 64, 126, 0, u"(None)", 127, 4, "V8_0_0_DeviceIDToByte", ""},
    {7, "Fader Channel", 1, 250, 0, u"(None)", 255, 4, "V8_0_0_FaderChToWord", ""},
    {8, "Selector", 1, 300, 0, u"(None)", 65535, 4, "V8_0_0_SelectorToWord", ""},
    {9, "Level Detect", 1, 250, 0, u"(None)", 255, 3, "V8_0_0_LevelDetectToWord", ""},
    {10, "LV Mode", 0, 3, 0, u"", 3, 0, "byte", ""},
    {11, "Potentiometer Type", 1, 255, 0, u"", 65535, 0, "byte", ""},
    {13, "Fader encoder", 0, 15, 65535, u"(Touch)", 65534, 0, "word", ""},
    {14, "Main Encoder Fct", 1, 254, 0, u"(None)", 255, 0, "byte", ""},
    {15, "Fader Encoder Fct", 0, 255, 0, u"(None)", 255, 0, "byte", ""},
    {16, "Blend mode", 0, 16, 0, u"", 254, 0, "byte", ""},
    {17, "Audio Format", 0, 3, 0, u"", 255, 0, "byte", ""},
    {18, "Access Group", 0, 3, 0, u"", 255, 0, "byte", ""},
    {19, "Bus signal type", 0, 10, 0, u"", 255, 0, "byte", ""},
    {20, "Bus type", 0, 10, 0, u"", 255, 0, "byte", ""},
    {21, "Bus Number", 0, 64, 0, u"", 255, 0, "V8_0_0_BusNumberToByte", ""},
    {22, "Talk Member", 1, 254, 0, u"(None)", 255, 2, "V8_0_0_TalkMemberToByte", ""},
    {23, "TFT Preview Type", 1, 4, 0, u"", 254, 0, "byte", ""},
    {24, "TFT View Type", 0, 3, 255, u"", 254, 0, "byte", ""},
    {25, "TFT View Group", 0, 255, 0, u"", 255, 0, "V8_0_0_TFTViewGroupsToByte", ""},
    {26, "TFT View", 1, 254, 0, u"(None)", 255, 4, "V8_0_0_ViewToWord", ""},
    {27, "TFT View", 1, 254, 0, u"(None)", 255, 4, "word", ""},
    {28, "TFT Element Type", 0, 255, 0, u"(None)", 255, 0, "word", ""},
    {29, "TFT Font Size", 0, 5, 0, u"(Default)", 255, 0, "byte", ""},
    {30, "Timer", 0, 5, 0, u"", 255, 0, "V8_0_0_TimerToByte", ""},
    {31, "Mute Logic", 0, 7, 255, u"(none)", 254, 2, "byte", ""},
    {32, "Combined Logic", 0, 7, 255, u"(None)", 254, 2, "byte", ""},
    {33, "Combined Logic Number", 0, 7, 255, u"(All)", 254, 0, "byte", ""},
    {34, "Color Code", 1, 63, 0, u"(Off)", 255, 5, "byte", "TIDGenColors"},
    {35, "Color Palette", 0, 5, 255, u"(Don't Change)", 254, 4, "byte", ""},
    {36, "Font Type", 1, 250, 0, u"(Default)", 255, 4, "V8_0_0_FontOptions", ""},
    {37, "PPM Scale", 0, 255, 0, u"", 255, 0, "byte", ""},
    {38, "PPM LU Scale", 0, 255, 0, u"", 255, 0, "byte", ""},
    {39, "PPM Ch Select", 0, 1, 0, u"", 255, 0, "byte", ""},
    {40, "PPM LU Fct Main", 0, 10, 0, u"", 255, 0, "byte", ""},
    {41, "PPM LU Fct Triangle", 0, 10, 0, u"", 255, 0, "byte", ""},
    {42, "Display Fct", 0, 255, 0, u"", 255, 0, "byte", ""},
    {43, "Button List Mode", 0, 255, 0, u"", 255, 0, "byte", ""},
    {44, "Button List Control", 0, 255, 0, u"", 254, 0, "byte", ""},
    {45, "TFT Elements", 1, 65534, 0, u"(None)", 65535, 3, "word", ""},
    {46, "DSP_MENU", 0, 255, 0, u"", 255, 0, "byte", ""},
    {47, "Meter point", 0, 255, 0, u"", 255, 0, "V8_0_0_MeterPointsToByte", ""},
    {48, "DSP_MENU_NONE", 0, 255, 0, u"", 255, 0, "byte", ""},
    {49, "DSP_MENU_EQ", 0, 255, 0, u"", 255, 0, "byte", ""},
    {50, "DSP_MENU_SUBS", 0, 255, 0, u"", 255, 0, "byte", ""},
    {51, "DSP_MENU_LIM", 0, 255, 0, u"", 255, 0, "byte", ""},
    {52, "DSP_MENU_NGATE", 0, 255, 0, u"", 255, 0, "byte", ""},
    {53, "DSP_MENU_COMP", 0, 255, 0, u"", 255, 0, "byte", ""},
    {54, "DSP_MENU_LCOMP", 0, 255, 0, u"", 255, 0, "byte", ""},
    {55, "DSP_MENU_EXP", 0, 255, 0, u"", 255, 0, "byte", ""},
    {56, "DSP_MENU_DEES", 0, 255, 0, u"", 255, 0, "byte", ""},
    {57, "DSP_MENU_DEES2", 0, 255, 0, u"", 255, 0, "byte", ""},
    {58, "DSP_MENU_AGC", 0, 255, 0, u"", 255, 0, "byte", ""},
    {59, "DSP_MENU_VARLPHP", 0, 255, 0, u"", 255, 0, "byte", ""},
    {60, "DSP_MENU_GAIN", 0, 255, 0, u"", 255, 0, "byte", ""},
    {61, "DSP_MENU_PANBAL", 0, 255, 0, u"", 255, 0, "byte", ""},
    {62, "DSP_MENU_DELAY", 0, 255, 0, u"", 255, 0, "byte", ""},
    {63, "DSP_MENU_SWC", 0, 255, 0, u"", 255, 0, "byte", ""},
    {64, "DSP_MENU_R128AGC", 0, 255, 0, u"", 255, 0, "byte", ""},
    {65, "DSP_MENU_AUTOMIX", 0, 255, 0, u"", 255, 0, "byte", ""},
    {66, "DSP_MENU_PANBAL51", 0, 255, 0, u"", 255, 0, "byte", ""},
    {67, "DSP_MENU_SURROUND51", 2, 255, 2, u"", 255, 0, "byte", ""},
    {68, "DSP_MENU_MISC51", 3, 255, 3, u"", 255, 0, "byte", ""},
    {69, "DSP_MENU_CFOUT", 0, 255, 0, u"", 255, 0, "byte", ""},
    {70, "DSP_MENU_AUX", 0, 255, 0, u"", 255, 0, "byte", ""},
    {71, "Key type", 0, 250, 0, u"(None)", 255, 0, "byte", ""},
    {72, "Key Function", 0, 65535, 0, u"(None)", 65535, 0, "V8_0_0_KeyFunctions", ""},
    {73, "Key Function Group", 0, 65535, 0, u"(None)", 65535, 0, "word", ""},
    {74, "Resource", 1, 200, 0, u"(None)", 255, 4, "V8_0_0_ResourceToWord", ""},
    {75, "Subscriber", 1, 250, 0, u"(None)", 255, 5, "V8_0_0_SubscriberToWord", "TSubscriberIDGen"},
    {76, "Selector Source List", 1, 20, 0, u"(None)", 255, 4, "V8_0_0_SelSrcListOffset", ""},
    {77, "Mixer", 0, 3, 255, u"(none)", 254, 2, "byte", ""},
    {78, "Pool", 1, 15, 0, u"(No Pool)", 255, 2, "byte", ""},
    {79, "PGMRouting", 1, 20, 0, u"(None)", 255, 4, "byte", ""},
    {80, "AutomixGrp", 0, 2, 3, u"", 255, 4, "V8_0_0_InitAutomixGroup", ""},
    {81, "AutomixGrpDummy", 0, 2, 3, u"", 255, 0, "byte", ""},
    {82, "Ch Snapshot type", 1, 20, 0, u"(none)", 255, 4, "byte", ""},
    {83, "Key Toggle mode", 0, 3, 0, u"", 255, 0, "byte", ""},
    {84, "PFader", 0, 250, 255, u"(None)", 253, 2, "byte", ""},
    {85, "Protocol", 0, 250, 0, u"", 255, 0, "dword", ""},
    {86, "Layer", 0, 3, 6, u"(None)", 7, 0, "byte", ""},
    {87, "User", 32769, 33024, 0, u"(none)", 65535, 4, "word", ""},
    {88, "Auth group", 0, 7, 255, u"Anyone", 254, 2, "byte", ""},
    {89, "AutoLockTime", 0, 6, 0, u"", 255, 0, "byte", ""},
    {92, "TFT Keyboard Mode", 0, 255, 0, u"", 255, 0, "V8_0_0_KbModeToByte", ""},
    {93, "DSP_MENU_BITFIELD", 0, 0xFFFFFFFF, 0, u"", 0, 0, "byte", ""},
    {94, "Layer Select", 0, 4, 0, u"", 255, 0, "V8_0_0_LayerSelect", ""},
    {95, "Location", 1, 65533, 0, u"(unassigned)", 65534, 4, "word", ""},
    {96, "AUTHGROUPANY", 15, 15, 255, u"Anyone", 254, 0, "byte", ""},
    {97, "PFADER_MODE", 0, 3, 0, u"(AsFader)", 255, 0, "byte", ""},
    {98, "PFaderRange", 0, 63, 255, u"(None)", 254, 0, "V8_0_0_PFaderRange", ""},
    {99, "DSP_DEVICE_NR", 0, 3, 255, u"All", 254, 0, "V8_0_0_DSPDeviceNr", ""},
    {100, "VCA Fader Number", 0, 7, 0, u"", 255, 0, "V8_0_0_ConvertVCAFaderNr", ""},
    {101, "Switchable Inserts", 0, 15, 0, u"", 255, 0, "byte", ""},
    {102, "Fixed Processing", 0, 199, 65535, u"(None)", 65534, 4, "V8_0_0_ConvertFixedProc", ""},
    {103, "Global Label ID", 0, 100, 0, u"(None)", 65535, 0, "word", ""},
    {104, "Flexible Key Position", 0, 254, 65535, u"None", 65535, 0, "word", ""},
    {106, "FileItem", 1, 65520, 0, u"(None)", 65534, 4, "word", ""},
    {107, "RessourceFileType", 1, 100, 0, u"(None)", 65535, 0, "word", ""},
    {108, "Remote Routing List Addr", 1, 100, 0, u"(None)", 65535, 0, "word", ""},
    {109, "Wizard Part Types", 0, 0xFFFFFFFF, 0, u"(None)", 0, 0, "dword", ""},
    {110, "Wizard Fader Numbers", 0, 0xFFFFFFFF, 0, u"(None)", 0, 0, "byte", ""},
    {112, "Picture vertical position", 0, 3, 0, u"", 255, 0, "byte", ""},
    {113, "Picture horizontal position", 0, 3, 0, u"", 255, 0, "byte", ""},
    {114, "FaderTFTSplit", 1, 10, 4, u"", 255, 0, "byte", ""},
    {115, "RessourceFileType", 1, 16, 0, u"(None)", 65535, 4, "word", ""},
    {116, "ThirdPartyUnit", 1, 65520, 0, u"(None)", 65534, 4, "word", ""},
    {117, "Mixer Timer Mode", 0, 5, 7, u"(none)", 6, 0, "dword", ""},
    {118, "Wizard PLX CUMode", 0, 65534, 0, u"", 65535, 0, "word", ""},
};

// Gives back the object itself and not a description of it, so the tests compare converters by
// address. That works because the program's schemas and this function get the same instance for
// the same name. A name outside the three basic ones is passed to TOldDataConverter::Find as it
// stands.
TItemIDConverter* ExpectedConverter(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == QLatin1String("byte"))
        return TItemIDConverter::Byte();
    if (n == QLatin1String("word"))
        return TItemIDConverter::Word();
    if (n == QLatin1String("dword"))
        return TItemIDConverter::DWord();
    return TOldDataConverter::Find(name);
}

// A misspelled generator name falls through to nullptr, just like an empty one. The mistake then
// shows as a mismatch as long as the schema itself does have a generator.
ICustomIDGenerator* ExpectedGenerator(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == QLatin1String("TIDGenColors"))
        return TIDGenColors::Instance();
    if (n == QLatin1String("TSubscriberIDGen"))
        return TSubscriberIDGen::Instance();
    return nullptr;
}

// The type tests need the registered definitions, so each one initialises the Quor data, registers
// the project's types and takes everything down again. The two plain IDSchemes tests do without
// this fixture, since the schema list can be read without any registration.
class TypeRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        RegisterIDSchemes();
    }
    void TearDown() override { DeinitQuorData(); }

    // The result is null when the name is unknown and also when the definition is of another
    // class, as dynamic_cast passes a null pointer through. One check for null therefore covers
    // both the name and the type.
    template <class T> static T* Def(const char* name)
    {
        return dynamic_cast<T*>(GetQuorClassBroker()->GetDataTypeDef(QString::fromLatin1(name)));
    }
};

} // namespace

TEST(IDSchemes, EveryRecordAsTheTableGivesIt)
{
    const auto& schemas = GetIDSchemes();
    // This has to stop the test and not just report, because the loop indexes SchemaRows by the
    // size of the program's list. With one schema more than rows, it would read past the end of
    // the table.
    ASSERT_EQ(schemas.size(), std::size(SchemaRows));
    for (size_t i = 0; i < schemas.size(); ++i) {
        const SchemaRow& row = SchemaRows[i];
        const TObjectIDSchema* s = schemas[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(s->Name, QString::fromLatin1(row.name));
        EXPECT_EQ(s->SchemaKey, row.number);
        EXPECT_EQ(s->FirstID, row.first);
        EXPECT_EQ(s->LastID, row.last);
        EXPECT_EQ(s->DefaultID, row.dflt);
        // Stops before the next line calls through the pointer. Being an ASSERT inside the loop,
        // it ends the whole test, so later rows are not compared after a failure here.
        ASSERT_NE(s->NoneText, nullptr);
        EXPECT_EQ(s->NoneText->GetText(s->DefaultID, nullptr), QString::fromUtf16(row.text));
        EXPECT_EQ(s->ParkID, row.invalid);
        EXPECT_EQ(s->AssignType, row.alloc);
        EXPECT_EQ(s->Converter, ExpectedConverter(row.converter));
        // Needed next to the comparison above: if a converter name in the table were unknown and
        // the schema had no converter either, both sides could be null and would count as equal.
        EXPECT_NE(s->Converter, nullptr);
        EXPECT_EQ(s->Generator, ExpectedGenerator(row.generator));
    }
}

TEST(IDSchemes, NumbersAndSharedNames)
{
    // A multiset keeps repeated numbers, so a number given to two schemas is counted twice and
    // noticed. A plain set would hide it.
    std::multiset<quint32> numbers;
    for (const TObjectIDSchema* s : GetIDSchemes())
        numbers.insert(s->SchemaKey);
    EXPECT_EQ(numbers.count(0), 5u);
    for (quint32 n = 1; n <= 118; ++n) {
        // The gaps in the numbering. Of the numbers 1 to 118 five are unused, which leaves 113
        // schemas; with the five numbered 0 the list has 118 records. A schema added under one of
        // these numbers has to be removed from this condition.
        const bool unused = n == 12 || n == 90 || n == 91 || n == 105 || n == 111;
        EXPECT_EQ(numbers.count(n), unused ? 0u : 1u) << n;
    }
    // Two "TFT View" and two "RessourceFileType" schemas, told apart by number.
    EXPECT_EQ(FindIDSchema(26)->NoneText, TGetViewText::Instance());
    // Schema 26 points to the shared TGetViewText instance and so must not own it, while schema 27
    // owns its text object. Both are called "TFT View", so a search by name could not tell which
    // one is meant.
    EXPECT_EQ(FindIDSchema(27)->OwnsNoneText, 1);
    EXPECT_EQ(FindIDSchema(26)->OwnsNoneText, 0);
    EXPECT_EQ(FindIDSchema(107)->LastID, 100u);
    EXPECT_EQ(FindIDSchema(115)->LastID, 16u);
    // For number 0 the name picks the schema. Without a name the first one in the list is
    // returned, which is BYTE, so callers that want another of the five have to pass its name.
    EXPECT_EQ(FindIDSchema(0, QStringLiteral("BF8"))->Name, QStringLiteral("BF8"));
    EXPECT_EQ(FindIDSchema(0)->Name, QStringLiteral("BYTE"));
    EXPECT_EQ(FindIDSchema(12), nullptr);
}

TEST_F(TypeRegistry, RegistersEveryNameOnce)
{
    const auto& names = GetIDSchemeTypeNames();
    EXPECT_EQ(names.size(), 190u);
    // The set drops repeated names, so an equal size means that no name is listed twice.
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()).size(), 190u);
    for (const QString& name : names)
        EXPECT_NE(GetQuorClassBroker()->GetDataTypeDef(name), nullptr) << name.toStdString();
    // The two counts overlap. A bit set definition also passes as an IQuorItemIDDef, as
    // KR5_MIXERBITS does in the test of the item types, and is then counted in both, so the six
    // sets must not be added to the 147.
    int sets = 0;
    int items = 0;
    for (const QString& name : names) {
        TBaseQuorDataTypeDef* def = GetQuorClassBroker()->GetDataTypeDef(name);
        sets += dynamic_cast<TQuorItemIDBitsDef*>(def) ? 1 : 0;
        items += dynamic_cast<IQuorItemIDDef*>(def) ? 1 : 0;
    }
    EXPECT_EQ(sets, 6);
    EXPECT_EQ(items, 147);
}

TEST_F(TypeRegistry, RegisteringTwiceKeepsTheFirstDefinitions)
{
    // The addresses are taken before the second registration, since the point is identity: whoever
    // already holds a definition must still hold the one that the broker returns.
    std::vector<TBaseQuorDataTypeDef*> first;
    for (const QString& name : GetIDSchemeTypeNames())
        first.push_back(GetQuorClassBroker()->GetDataTypeDef(name));
    RegisterIDSchemes();
    const auto& names = GetIDSchemeTypeNames();
    // The list of names must not grow by a second registration either. Checking the size first
    // also keeps the index below within the vector of remembered addresses.
    ASSERT_EQ(names.size(), first.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(GetQuorClassBroker()->GetDataTypeDef(names[i]), first[i]) << names[i].toStdString();
}

TEST_F(TypeRegistry, NativeAndStringTypes)
{
    // Both limits are signed 32-bit values, whatever the type code says.
    struct Native
    {
        const char* name;
        qint32 code, min, max;
        TItemIDConverter* converter;
    };
    // INT's minimum is written as a subtraction because 2147483648 does not fit into an int before
    // the minus sign is applied. UINT's maximum has all 32 bits set and compares as -1 in the
    // signed field, so its limits cannot be used in a plain signed range check.
    const Native natives[] = {
        {"BYTE_DUMMY_V74X", 17, 0, 255, TOldDataConverter::Find("V8_0_0_REMOVE_BYTE")},
        {"BOOL", 17, 0, 1, TItemIDConverter::Byte()},
        {"INT", 3, -2147483647 - 1, 2147483647, TItemIDConverter::DWord()},
        {"UINT", 19, 0, qint32(0xFFFFFFFF), TItemIDConverter::DWord()},
        {"KR5_ChSnapNr", 19, 0, 250, TItemIDConverter::DWord()},
        {"KR5_TFT_RASTER_Y", 17, 0, 250, TOldDataConverter::Find("V8_0_0_TFTRaster", 'Y')},
        {"KR5_PPM_SCALE_LIMIT", 16, -20, 30, TItemIDConverter::Byte()},
        {"MBS_WORD", 18, 0, 65535, TOldDataConverter::Find("V8_0_0_AnyOld2Word")},
    };
    for (const Native& n : natives) {
        SCOPED_TRACE(n.name);
        auto* def = Def<TQuorNativeTypeDef>(n.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetTypeCode(), n.code);
        EXPECT_EQ(def->GetMinimum(), n.min);
        EXPECT_EQ(def->GetMaximum(), n.max);
        EXPECT_EQ(def->GetConverter(), n.converter);
    }
    // The character filters are compared by address, so two filters that accept the same
    // characters would still count as different.
    struct String
    {
        const char* name;
        quint32 length, options;
        const ICharFilter* filter;
    };
    const String strings[] = {
        {"KR5_FILENAME", 520, 16, CharsAllValid},
        {"VARSTRING255", 127, 0, CharsAllValid},
        {"KR5_OBJECT_LABEL", 16, 36, CharsFWCompliant},
        {"KR5_STRING3", 3, 0, CharsFWCompliant},
        {"KR_GLABEL_TXT", 125, 36, CharsFWCompliant},
    };
    for (const String& s : strings) {
        SCOPED_TRACE(s.name);
        auto* def = Def<TQuorVarStringDef>(s.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetMaxLength(), s.length);
        EXPECT_EQ(def->GetOptions(), s.options);
        EXPECT_EQ(def->GetCharFilter(), s.filter);
    }
    // Looked up as a class of its own and not as a TQuorVarStringDef, and its length and options
    // are read as fields here instead of through getters.
    auto* stream = Def<TQuorStreamNameIDDef>("KR_STRING_UTF8_32");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->MaxLength, 32u);
    EXPECT_EQ(stream->Options, 64u);
}

TEST_F(TypeRegistry, ReferenceAndObjectTypes)
{
    ASSERT_NE(Def<TQuorLogicProviderIDDef>("KR5_LOGICIDPROVIDER_KEY"), nullptr);
    auto* provider = Def<TQuorLogicProviderIDDef>("KR5_LOGICIDPROVIDER_KEY");
    EXPECT_EQ(provider->DeviceDomain, 1u);
    EXPECT_EQ(provider->Kind, 1u);
    EXPECT_EQ(provider->Count, 1u);
    EXPECT_EQ(provider->Registered, 0u);
    auto* pot = Def<TQuorPotIDDef>("KR5_ENCODER");
    ASSERT_NE(pot, nullptr);
    // Kinds is a mask with one bit per kind: bits 0, 20 and 23 together make 0x900001. The
    // provider type below gives its Kind as a plain number instead, so its 23 corresponds to bit
    // 23 here.
    EXPECT_EQ(pot->Kinds, (1u << 0) | (1u << 20) | (1u << 23));
    EXPECT_EQ(pot->Converter, TOldDataConverter::Find("V8_0_0_ConvertPotID"));
    auto* updown = Def<TQuorPotProviderIDDef>("KR5_POTPROVIDER_UPDOWN");
    ASSERT_NE(updown, nullptr);
    EXPECT_EQ(updown->DeviceDomain, 1u);
    EXPECT_EQ(updown->Kind, 23u);
    auto* key = Def<TQuorXMLObjectDef>("KR5_KEY");
    ASSERT_NE(key, nullptr);
    // The name a type is registered under and the name its definition reports can differ: KR5_KEY
    // finds a definition that calls itself KeyFunction.NoFct. Code that goes back from a
    // definition to its type must not rely on GetName.
    EXPECT_EQ(key->GetName(), QStringLiteral("KeyFunction.NoFct"));
    EXPECT_EQ(key->GetTypeCode(), 29);
    auto* encoders = Def<TQuorXMLObjectDef>("KR5_ENCFCTNSET");
    ASSERT_NE(encoders, nullptr);
    // Class IDs are compared by value, as both calls return pointers and these need not be the
    // same.
    EXPECT_EQ(*encoders->GetClassID(), *XMLObjectClassID());
    EXPECT_EQ(Def<TBaseQuorDataTypeDef>("KR5_COLOR")->GetTypeCode(), 29);
}

TEST_F(TypeRegistry, ItemTypesJoinSchemaAndFilter)
{
    // An item type is a schema joined with a filter. The schema's name is listed beside its number
    // because 0 stands for several schemas: KR5_DELAY uses BYTE, and INVALID uses NONE.
    struct Item
    {
        const char* name;
        quint32 schema;
        const char* schemaName;
        // Compared by address, so the accessors have to return the same object on each call. For
        // filters with a parameter that means one object per value, such as the one for module 3.
        TObjectIDFilter* filter;
        qint32 flags;
        bool set;
    };
    const Item items[] = {
        {"KR5_DELAY", 0, "BYTE", TNoFilter::Instance(), 0, false},
        {"KR5_FONT_BOLD", 1, "ONOFF", TNoFilter::Instance(), 0, false},
        {"KR5_AMX_GROUP", 80, "AutomixGrp", TAMXGroupFilter::Instance(), 1, false},
        {"KR5_MIXERBITS", 77, "Mixer", TDeviceObjFilter::Instance(), 0, true},
        {"KR5_TFT_VIEWS_PROJECT", 27, "TFT View", TFilterProjectTFTViews::Instance(), 0, false},
        {"KR5_TFT_VIEW_MASTER_DFLT", 26, "TFT View", TFilterMasterDfltTFTViews::Instance(), 0, false},
        {"KR5_BUTTON_LIST_ADDR", 45, "TFT Elements", TFilterTFTElemType::ButtonList(), 0, false},
        {"KR5_PALETTE2", 35, "Color Palette", TFilterNoDefault::Instance(), 0, false},
        {"KR_WIZ_MULTIIO_3_PARTTYPE", 109, "Wizard Part Types", TWizardMultiIOModFilter::Module(3), 0, false},
        {"KR5_AUTHBITS_ANY", 96, "AUTHGROUPANY", TNoFilter::Instance(), 0, true},
        {"KR5_CATEGORY", 115, "RessourceFileType", TNoFilter::Instance(), 0, false},
        {"KR5_RESFILETYPE", 107, "RessourceFileType", TNoFilter::Instance(), 0, false},
        {"INVALID", 0, "NONE", TNoFilter::Instance(), 0, false},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        auto* def = Def<IQuorItemIDDef>(i.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetSchema()->SchemaKey, i.schema);
        EXPECT_EQ(def->GetSchema()->Name, QString::fromLatin1(i.schemaName));
        EXPECT_EQ(def->GetFilter(), i.filter);
        EXPECT_EQ(def->GetFlags(), i.flags);
        // The flag says whether the type is a set. Def returns null for a definition of another
        // class, so the comparison fails both for a set that became a single value and for the
        // opposite.
        EXPECT_EQ(Def<TQuorItemIDBitsDef>(i.name) != nullptr, i.set);
    }
}

// Keys and key carriers on the seed database: the function switches the
// key's class; the colour, label and logic lists stay paired; the logic
// offset follows the carrier type and the key's number; old fader-start
// functions are moved; and the carriers answer their types, part types and
// paths. The collector of virtual key carriers counts and adds carriers and
// lists its mixer's carriers for the editors; every key of a project is in
// the project's key list; an assigned key takes the other's values.
#include "AudioID.h"
#include "ColorRef.h"
#include "GlobalData.h"
#include "GlobalIDProvider.h"
#include "GlobalResource.h"
#include "HWDefine.h"
#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "Subscriber.h"
#include "XMLClass.h"
#include "XMLPropertyGroup.h"
#include "TFTViewDouble.h"
#include "Key.h"
#include "KeyCarrier.h"
#include "KeyCarrierCollector.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"

#include "SeedDatabaseFixture.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "IQuorProperty.h"
#include "ItemID.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "RegisteredValue.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"
#include "VirtualKeysCarrier.h"

#include <QDomDocument>

namespace {

using namespace krtest;

// A TFT view as the carriers see it: its "viewtype" decides fader (0) or control keys.
class TTestView : public TKeyCarrier, public TTFTViewDouble
{
public:
    explicit TTestView(IBlockObject* parent, quint32 viewType) : TKeyCarrier(parent, 0, 0, QString())
    {
        TQuorPropertyInfoTypesEx type(QStringLiteral("viewtype"), *ttypUInt32(), *tstorLocalStored(), taccDirect(),
                                      tpresDefault());
        CreateProperties(&type, 1, FIXED_PROP_GROUP);
        SetPropUInt32(QStringLiteral("viewtype"), viewType);
        SetLabel(QStringLiteral("View"));
    }
    using TKeyCarrier::AsKRO;
    IKRObject* AsKRO() override { return this; }
    IKeyCarrier* AsKeyCarrier() override { return this; }
    quint16 GetKeysProviderID() override { return firstKeyAddress; }
    quint16 firstKeyAddress = 0;
};

class Keys : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        carriers = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID,
                                                  project.get(), 30, u"VKeys", 0);
    }
    void TearDown() override
    {
        carriers.reset();
        project.reset();
        SeedProjectTest::TearDown();
    }
    TVirtualKeysCarrier* AddVirtualCarrier()
    {
        return dynamic_cast<TVirtualKeysCarrier*>(carriers->InsertNewKRObject(quint32(-1)));
    }
    TKey* VirtualKey(quint32 number = 1)
    {
        // A new carrier holds key 1; the key is numbered as asked.
        TVirtualKeysCarrier* carrier = AddVirtualCarrier();
        auto* key = carrier ? dynamic_cast<TKey*>(carrier->GetOrAddKey(1, 0)) : nullptr;
        if (key && number != 1)
            key->SetID(number, Bo_ns::sidNormal);
        return key;
    }
    static std::vector<quint32> Logics(TKey& key)
    {
        std::vector<quint32> values;
        quint32 value = 0;
        for (quint32 i = 0; key.GetKeyLogic(i, value); ++i)
            values.push_back(value);
        return values;
    }
    // A user-defined key with c colours and l labels whose logic entries are 100, 101, ...
    // Colour element i as its colour reference: the code index in bits 0-6, flash in bit 7.
    static TColorRef* ColorElement(TKey& key, quint32 i)
    {
        return dynamic_cast<TColorRef*>(key.GetPropObject(key.ListElementName(TKey::lkColors, i)));
    }
    static void SetColorByte(TKey& key, quint32 i, quint8 byte)
    {
        TColorRef* element = ColorElement(key, i);
        ASSERT_NE(element, nullptr);
        element->SetData(byte);
    }
    static void Fill(TKey& key, quint32 colors, quint32 labels)
    {
        while (key.GetColorCount() < colors)
            key.AddColor();
        while (key.GetLabelCount() < labels)
            key.AddLabel();
        for (quint32 i = 0; i < colors + labels; ++i)
            key.SetKeyLogic(i, 100 + i);
    }

    std::unique_ptr<TKRProject> project;
    std::unique_ptr<TKRObjectVec> carriers;
};

TEST_F(Keys, ANewKeyHasNoFunction)
{
    TKey* key = VirtualKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetXMLClassName(), QStringLiteral("KEYFUNCTION.NOFCT"));
    EXPECT_TRUE(key->IsFunction(QStringLiteral("NoFct")));
    EXPECT_EQ(key->GetFunctionID(), 0);
    EXPECT_EQ(key->GetColorCount(), 0u);
}

TEST_F(Keys, SettingTheFunctionSwitchesTheClass)
{
    TKey* key = VirtualKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->SetFunction(0x9812));
    EXPECT_EQ(key->GetXMLClassName(), QStringLiteral("KEYFUNCTION.TSTART"));
    EXPECT_TRUE(key->IsFunction(QStringLiteral("TStart")));
    EXPECT_TRUE(key->IsFunction(QStringLiteral("keyfunction.tstart")));
    EXPECT_FALSE(key->IsFunction(QStringLiteral("UserDefined")));
    // The class's default label and its script.
    EXPECT_EQ(key->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Start"));
    EXPECT_EQ(key->GetPropUInt16(QStringLiteral("PFaderSel")), 0x40FF);
    // A function the database does not know is refused and changes nothing.
    EXPECT_FALSE(key->SetFunction(0x7777));
    EXPECT_EQ(key->GetFunctionID(), 0x9812);
    // Back to no function: the label goes.
    ASSERT_TRUE(key->SetFunction(0));
    EXPECT_EQ(key->GetXMLClassName(), QStringLiteral("KEYFUNCTION.NOFCT"));
    EXPECT_EQ(key->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QString());
}

// The function's text, which the key's editors and the fixed property "FunctionStr" show, is
// the function's name, not its number.
TEST_F(Keys, TheFunctionTextIsTheFunctionsName)
{
    const struct
    {
        quint16 function;
        const char* text;
    } cases[] = {{0x8001, "User defined"}, {0x9812, "Fader start"}};
    TKey* key = VirtualKey();
    ASSERT_NE(key, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(key->SetFunction(c.function));
        EXPECT_EQ(key->GetFunctionText().toStdString(), c.text);
        EXPECT_EQ(key->GetPropertyText(QStringLiteral("FunctionStr"), nullptr, QString()).toStdString(),
                  c.text);
    }
}

// A value the new function's class shares with the old one keeps what it held; what that
// refers to is checked for this project as the function changes, not only when it is next saved.
TEST_F(Keys, ANewFunctionLeavesNoReferenceThisProjectLacks)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    // A new project has the fonts 1 to 11.
    const QString font = QStringLiteral("FontOptions");
    key->SetPropUInt32(font, 20);
    ASSERT_EQ(key->GetPropUInt32(font), 20u);
    ASSERT_TRUE(key->SetFunction(0x9812));
    ASSERT_TRUE(key->HasProperty(font, true));
    EXPECT_EQ(key->GetPropUInt32(font), 0u);
    // A font the project has stays.
    key->SetPropUInt32(font, 3);
    ASSERT_TRUE(key->SetFunction(0x8001));
    EXPECT_EQ(key->GetPropUInt32(font), 3u);
}

// Every function the database defines is one the project knows: none is taken back as the key
// is checked after the change.
TEST_F(Keys, EveryFunctionOfTheDatabaseStaysSet)
{
    TObjectsList defines;
    ASSERT_GT(db->ListDefines(QStringLiteral("KEYFUNCTION"), &defines), 0);
    for (const TListObject& entry : defines) {
        auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>());
        ASSERT_NE(define, nullptr);
        SCOPED_TRACE(define->GetName().toStdString());
        TKey* key = VirtualKey();
        ASSERT_NE(key, nullptr);
        key->SetFunction(quint16(define->GetValue()));
        EXPECT_EQ(key->GetFunctionID(), quint16(define->GetValue()));
    }
}

TEST_F(Keys, TheModeSetsTheFaderSelection)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x9812));
    const struct
    {
        quint32 mode;
        quint16 selection;
    } cases[] = {{2, 0x8000}, {0, 255}, {1, 255}, {2, 0x8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        key->SetPropUInt32(QStringLiteral("Mode"), c.mode);
        EXPECT_EQ(key->GetPropUInt16(QStringLiteral("PFaderSel")), c.selection);
    }
}

TEST_F(Keys, SnapshotFunctionsSetTheirOptionBit)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x821E));
    EXPECT_EQ(key->GetPropUInt8(QStringLiteral("CheckBox2")), 1);
}

// The phones key's two audio values are the left and the right source of the pair it listens to:
// each wants its own channel of a stereo source and is named after it.
TEST_F(Keys, ThePhonesKeysSourcesAreTheLeftAndTheRightOfAPair)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8011));
    const struct
    {
        const char* name;
        quint8 channel;
        const char* label;
    } cases[] = {{"SourceLeft", 0, "Left"}, {"SourceRight", 1, "Right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* source = dynamic_cast<TAudioID*>(key->GetPropObject(QString::fromLatin1(c.name)));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetPreferredSubChannel(), c.channel);
        EXPECT_EQ(source->GetLabel(), QLatin1StringView(c.label));
    }
    // Another action on an audio value is left to the expression parser.
    IQuorProperty* left = key->FindProperty(QStringLiteral("SourceLeft"), true);
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(key->HandleControlAction(left, 3, QStringLiteral("INITLOGIC")));
    EXPECT_TRUE(key->HandleControlAction(left, 3, QStringLiteral("InitAudioSourceRight")));
    EXPECT_EQ(dynamic_cast<TAudioID*>(key->GetPropObject(QStringLiteral("SourceLeft")))->GetPreferredSubChannel(), 1);
}

TEST_F(Keys, UserDefinedKeysStartWithOneColour)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    EXPECT_TRUE(key->IsFunction(QStringLiteral("UserDefined")));
    EXPECT_EQ(key->GetColorCount(), 1u);
    EXPECT_EQ(Logics(*key).size(), 1u);
    EXPECT_EQ(key->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("User"));
}

TEST_F(Keys, TheAuthorisationGroupsAreTheBitsOfTheKeysSet)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    // A new key holds the set's "anyone" value.
    EXPECT_EQ(key->GetAuthGroups(), 255u);
    ASSERT_GE(key->SetPropUInt32(QStringLiteral("AuthGroups"), 0x05), 0);
    EXPECT_EQ(key->GetAuthGroups(), 0x05u);
}

TEST_F(Keys, AddingAColourKeepsTheLabelsLogicEntriesPaired)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    Fill(*key, 2, 3);
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{100, 101, 102, 103, 104}));
    ASSERT_TRUE(key->AddColor());
    EXPECT_EQ(key->GetColorCount(), 3u);
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{100, 101, 0, 102, 103, 104}));
    ASSERT_TRUE(key->AddLabel());
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{100, 101, 0, 102, 103, 104, 0}));
}

TEST_F(Keys, DeletingAndMovingKeepTheLogicEntriesWithTheirItems)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    Fill(*key, 2, 3);
    SetColorByte(*key, 0, 0x05);
    SetColorByte(*key, 1, 0x83); // colour 3, flashing
    EXPECT_EQ(key->GetColor(1), 3);

    EXPECT_TRUE(key->MoveColor(1, -1));
    EXPECT_EQ(key->GetColor(0), 3);
    EXPECT_EQ(key->GetColor(1), 5);
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{101, 100, 102, 103, 104}));
    EXPECT_FALSE(key->MoveColor(0, -1));
    EXPECT_FALSE(key->MoveColor(1, 1));

    EXPECT_TRUE(key->MoveLabel(0, 2));
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{101, 100, 104, 103, 102}));

    EXPECT_TRUE(key->DeleteColor(0));
    EXPECT_EQ(key->GetColorCount(), 1u);
    EXPECT_EQ(key->GetColor(0), 5);
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{100, 104, 103, 102}));
    EXPECT_TRUE(key->DeleteLabel(1));
    EXPECT_EQ(key->GetLabelCount(), 2u);
    EXPECT_EQ(Logics(*key), (std::vector<quint32>{100, 104, 102}));
    EXPECT_FALSE(key->DeleteLabel(2));
    EXPECT_FALSE(key->DeleteColor(1));
}

TEST_F(Keys, ListsStopAtTheirLimits)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    Fill(*key, 5, 10);
    EXPECT_TRUE(key->AddColor());
    EXPECT_TRUE(key->AddLabel());
    EXPECT_EQ(key->GetColorCount(), 5u);
    EXPECT_EQ(key->GetLabelCount(), 10u);
    EXPECT_EQ(Logics(*key).size(), 15u);
    quint32 untouched = 7;
    EXPECT_FALSE(key->GetKeyLogic(15, untouched));
    EXPECT_EQ(untouched, 7u);
}

TEST_F(Keys, ColoursOnlyTakeKnownColourCodes)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    SetColorByte(*key, 0, 0x82);
    quint8 index = 40;
    quint8 flash = 0;
    // The project has no colour code 40: refused, the old values come back.
    EXPECT_FALSE(key->SetColor(0, index, flash));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(flash, 1);
    EXPECT_EQ(key->GetColor(0), 2);
    EXPECT_FALSE(key->SetColor(3, index, flash));
}

TEST_F(Keys, LogicOffsetFollowsTheCarrierAndTheNumber)
{
    TKey* key = VirtualKey(3);
    ASSERT_NE(key, nullptr);
    key->ApplyKeyLogicOffset(key->GetID());
    EXPECT_EQ(key->GetKeyLogicProvider()->GetOffset(), 2);
    EXPECT_TRUE(key->ProvidesLogicIDs());
    EXPECT_EQ(key->GetLogicProviderID(), key->GetKeyLogicProvider());
    key->SetID(5, sidNormal);
    EXPECT_EQ(key->GetKeyLogicProvider()->GetOffset(), 4);

    TTestView faders(project.get(), 0);
    auto* onFader = dynamic_cast<TKey*>(faders.GetKeys()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(onFader, nullptr);
    onFader->ApplyKeyLogicOffset(onFader->GetID());
    EXPECT_EQ(faders.GetKeyCarrierType(), kctFader);
    EXPECT_EQ(onFader->GetKeyLogicProvider()->GetOffset(), 0xFFFF);
    EXPECT_FALSE(onFader->ProvidesLogicIDs());
    EXPECT_EQ(onFader->GetLogicProviderID(), nullptr);
    EXPECT_TRUE(onFader->IsOnFader());
}

TEST_F(Keys, TypeWordsLabelsAndKeyIDs)
{
    TVirtualKeysCarrier* carrier = AddVirtualCarrier();
    ASSERT_NE(carrier, nullptr);
    carrier->SetID(7, sidNormal);
    auto* key = dynamic_cast<TKey*>(carrier->GetOrAddKey(1, 0));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetTypeName(), QStringLiteral("VK"));
    EXPECT_EQ(key->GetLabel(), QStringLiteral("(VK 7)"));
    EXPECT_EQ(key->GetPropertyText(QStringLiteral("KeyID"), nullptr, QString()), QStringLiteral("Key 7"));
    EXPECT_EQ(key->GetPanelKeyType(), 11u);
    EXPECT_EQ(key->GetPanelKeyTypeName(), QStringLiteral("pktVirtual"));
    EXPECT_EQ(key->GetPropUInt32(QStringLiteral("DefaultOnColor")), 1u);
    EXPECT_EQ(key->GetPropUInt32(QStringLiteral("PanelType")), 60000u);
    EXPECT_EQ(key->GetPropUInt8(QStringLiteral("CarrierType")), 1);
    EXPECT_TRUE(key->GetPropBool(QStringLiteral("IsIndep"))) << "the carrier's only key is its own";

    TKeyCarrier plain(project.get());
    auto* other = dynamic_cast<TKey*>(plain.GetKeys()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(other, nullptr);
    other->SetID(4, sidNormal);
    EXPECT_EQ(other->GetTypeName(), QStringLiteral("Key"));
    EXPECT_EQ(other->GetPropertyText(QStringLiteral("KeyID"), nullptr, QString()), QStringLiteral("Key 4"));
    other->SetName(QStringLiteral("Go"));
    EXPECT_EQ(other->GetDisplayName(), QStringLiteral("Key 4 Go"));
}

TEST_F(Keys, PanelKeyTypeNames)
{
    const char* const names[] = {"pktLCD",        "pktSelector",     "pkt61Fader",      "pktTFTSoftBtn", "pkt61Small",
                                 "pkt61BigSF",    "pktVirtual",      "pkt61FaderSF",    "pkt61GNSmall",  "pkt61GNBig",
                                 "pkt61KVBig",    "pkt61KVBigNoRed", "pkt61KVBigFader", "pktGPI",        "pkt61BigBF",
                                 "pkt2273",       "pktNKK_RdYe"};
    for (quint32 type = 0; type < 25; ++type) {
        SCOPED_TRACE(type);
        const QString expected = type >= 5 && type <= 21 ? QString::fromLatin1(names[type - 5]) : QString();
        EXPECT_EQ(TKey::PanelKeyTypeName(type), expected);
    }
}

// Writes the key with a stream header of the file version and reads it into a new key.
TKey* Reread(TKey& key, quint32 fileVersion, TKey* into)
{
    TBlockFilterVersion writer = ProjectFileVersion();
    writer.FileVersion = fileVersion;
    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, 0, &writer);
        if (filter.Write(u"BO", &key) >= iosError)
            return nullptr;
    }
    stream.seek(0);
    TBlockFilterVersion reader = ProjectFileVersion();
    reader.LowestFileVersion = 0;
    TBinaryFilter32 filter(&stream, 0, &reader);
    return into && filter.Read(u"BO", into) < iosError ? into : nullptr;
}

TEST_F(Keys, OldFaderStartFunctionsMoveUp)
{
    TKey* key = VirtualKey();
    ASSERT_NE(key, nullptr);
    key->SetPropUInt16(QStringLiteral("FunctionID"), 0x0812);
    TKey* copy = Reread(*key, 0x07620000, VirtualKey());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFunctionID(), 0x9812);
    EXPECT_EQ(copy->GetXMLClassName().toStdString(), "KEYFUNCTION.TSTART");
    EXPECT_EQ(copy->GetPropUInt32(QStringLiteral("Mode")), 2u); // "PFaderMode.ActWithAccess"

    // From the current version the function stays.
    TKey* kept = Reread(*key, ProjectFileVersion().FileVersion, VirtualKey());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetFunctionID(), 0x0812);
}

// Old data kept a view's soft buttons in the view: a button read from it answers the address its
// view gave it, the view's first key address and on; a fader view's buttons have none. Newer data
// numbers the key as any control key.
TEST_F(Keys, AnOldSoftButtonTakesTheAddressItsViewGaveIt)
{
    const struct
    {
        quint32 viewType;
        quint32 version;
        quint16 offset;
        quint16 address;
    } cases[] = {
        {1, 0x07620000, 0, 0x0130 + 4 - 1},
        {2, 0x07620000, 0, 0x0130 + 4 - 1},
        {0, 0x07620000, 0xFFFF, 0},
        {1, 0x07630000, 4 - 1, 4 - 1},
    };
    // Key 4 as stored: the number comes with the key.
    TKey* source = VirtualKey(4);
    ASSERT_TRUE(source && source->SetFunction(0x8003));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewType) + " " + std::to_string(c.version));
        TTestView view(project.get(), c.viewType);
        view.firstKeyAddress = 0x0130;
        auto* key = dynamic_cast<TKey*>(view.GetKeys()->InsertNewKRObject(quint32(-1)));
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->IsTFTSoftButton());
        ASSERT_EQ(Reread(*source, c.version, key), key);
        EXPECT_EQ(key->GetFunctionID(), 0x8003);
        EXPECT_EQ(key->GetID(), 4u);
        EXPECT_EQ(key->GetKeyLogicProvider()->GetOffset(), c.offset);
        EXPECT_EQ(key->GetPropUInt32(QStringLiteral("KeyProviderID")), c.address);
    }
}

TEST_F(Keys, ColourElementsAreColourReferencesThatSurviveTheStream)
{
    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    Fill(*key, 2, 1);
    SetColorByte(*key, 0, 0x05);
    SetColorByte(*key, 1, 0x83);
    TColorRef* first = ColorElement(*key, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPropUInt32(QStringLiteral("__color_idx")), 5u);
    EXPECT_EQ(key->GetColor(1), 3);

    TKey* copy = Reread(*key, ProjectFileVersion().FileVersion, VirtualKey());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetColorCount(), 2u);
    EXPECT_EQ(copy->GetColor(0), 5);
    EXPECT_EQ(copy->GetColor(1), 3);
    ASSERT_NE(ColorElement(*copy, 1), nullptr);
    EXPECT_TRUE(ColorElement(*copy, 1)->IsFlashing());
    EXPECT_EQ(Logics(*copy), Logics(*key));
}

TEST_F(Keys, FunctionsAllowedByTheTreeForTheCarrier)
{
    TKey* key = VirtualKey();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsFunctionAllowed(0));        // its own
    EXPECT_TRUE(key->IsFunctionAllowed(0x8001));   // virtual keys are among its parts
    EXPECT_FALSE(key->IsFunctionAllowed(0x821E));  // denied for virtual keys
    EXPECT_FALSE(key->IsFunctionAllowed(0x7777));  // unknown
}

TEST_F(Keys, CarrierTypesPartTypesAndPaths)
{
    TKeyCarrier plain(project.get());
    TTestView faders(project.get(), 0);
    TTestView controls(project.get(), 1);
    TVirtualKeysCarrier* virtualCarrier = AddVirtualCarrier();
    ASSERT_NE(virtualCarrier, nullptr);
    virtualCarrier->SetID(3, sidNormal);
    const struct
    {
        const char* name;
        TKeyCarrier* carrier;
        qint32 type;
        quint32 part;
    } cases[] = {
        {"plain", &plain, kctNone, 0},
        {"TFT view with view type 0", &faders, kctFader, 4015},
        {"TFT view with view type 1", &controls, kctControl, 4015},
        {"virtual key carrier", virtualCarrier, kctControl, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.carrier->GetKeyCarrierType(), c.type);
        EXPECT_EQ(c.carrier->GetCarrierPartType(), c.part);
        EXPECT_EQ(c.carrier->GetKeyLogicBase(), -1);
    }
    // A plain carrier has a vector but shows no keys; only IndexOfKey looks into it.
    auto* held = dynamic_cast<TKey*>(plain.GetKeys()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(plain.GetKeyCount(), 0);
    EXPECT_EQ(plain.GetKey(held->GetID()), nullptr);
    EXPECT_EQ(plain.IndexOfKey(held), 0);
    EXPECT_EQ(plain.IndexOfKey(nullptr), -1);
    EXPECT_TRUE(plain.OwnsKey(held));

    IKey* vkey = virtualCarrier->GetOrAddKey(1, 0);
    EXPECT_EQ(virtualCarrier->GetKeyPath(vkey, 0), QStringLiteral("VKey 3"));
    auto* viewKey = dynamic_cast<TKey*>(controls.GetKeys()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(viewKey, nullptr);
    viewKey->SetID(2, sidNormal);
    EXPECT_EQ(controls.GetKeyPath(viewKey, 0), QStringLiteral("View.Key 2"));
    EXPECT_EQ(plain.GetKeyPath(held, 0), QString());
    EXPECT_EQ(plain.GetKeyPath(nullptr, 0), QString());
}

TEST_F(Keys, CollectorCountsMemberCarriersAndAddsNew)
{
    TKeyCarrierCollector collector(project.get(), carriers.get(), 0);
    EXPECT_EQ(collector.GetKeyCarrierType(), kctNone);
    std::vector<IKeyCarrier*> added;
    for (int i = 0; i < 5; ++i)
        added.push_back(collector.AddCarrier());
    ASSERT_EQ(carriers->Size(), 5u);
    EXPECT_EQ(collector.GetKeyCarrierType(), kctControl);
    for (IKeyCarrier* carrier : added)
        ASSERT_NE(carrier->GetOrAddKey(1, 0), nullptr);
    EXPECT_EQ(collector.GetKeyCount(), 5);
    EXPECT_EQ(collector.GetKeyAt(5), nullptr);
    IKey* third = collector.GetKeyAt(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(collector.IndexOfKey(third), 2);

    // Deleting carrier 3 of 1..5: the next one is number 6.
    IKey* key = added[2]->GetKey(1);
    EXPECT_TRUE(collector.DeleteKey(&key));
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(collector.GetKeyCount(), 4);
    IKeyCarrier* next = collector.AddCarrier();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->AsKRO()->AsBO()->GetID(), 6u);
    // A key that no carrier holds is not deleted.
    TKey stray(nullptr);
    IKey* strayKey = &stray;
    EXPECT_FALSE(collector.DeleteKey(&strayKey));
    EXPECT_EQ(strayKey, &stray);
}

} // namespace

namespace {

// A virtual mixer as the collectors see it: its number is its sibling ID.
class TTestMixer : public TKRObject, public IVirtualMixer
{
public:
    TTestMixer(IBlockObject* parent, quint32 number) : TKRObject(parent, number, false, 0) {}
    quint8 GetMixerNumber() override { return quint8(GetID()); }
    IKRObject* AsKRO() override { return this; }
};

TEST_F(Keys, AMixersCollectorCountsOnlyItsOwnCarriers)
{
    TKeyCarrierCollector device(project.get(), carriers.get(), 0);
    TTestMixer second(project.get(), 2);
    TKeyCarrierCollector mixer(&second, carriers.get(), 0);
    IKeyCarrier* own = mixer.AddCarrier();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(dynamic_cast<IVirtualMixerVirtualChild*>(own)->GetMixerKey(), 2);
    IKeyCarrier* other = device.AddCarrier();
    ASSERT_NE(other, nullptr);
    dynamic_cast<IVirtualMixerVirtualChild*>(other)->SetMixerKey(1);
    ASSERT_NE(own->GetOrAddKey(1, 0), nullptr);
    ASSERT_NE(other->GetOrAddKey(1, 0), nullptr);

    EXPECT_EQ(mixer.GetKeyCount(), 1);
    EXPECT_EQ(device.GetKeyCount(), 2);
    EXPECT_EQ(mixer.GetKeyAt(0), own->GetKey(1));
    EXPECT_EQ(mixer.IndexOfKey(other->GetKey(1)), -1);
    EXPECT_EQ(device.IndexOfKey(other->GetKey(1)), 1);
}

} // namespace

namespace {

TEST_F(Keys, AMixersCollectorListsItsCarriersForTheEditors)
{
    TTestMixer second(project.get(), 2);
    TKeyCarrierCollector mixer(&second, carriers.get(), 0);
    IKeyCarrier* b = mixer.AddCarrier();
    IKeyCarrier* other = mixer.AddCarrier();
    IKeyCarrier* a = mixer.AddCarrier();
    ASSERT_TRUE(a && b && other);
    dynamic_cast<IVirtualMixerVirtualChild*>(other)->SetMixerKey(1);
    b->AsKRO()->AsEditObject()->SetName(QStringLiteral("B"));
    other->AsKRO()->AsEditObject()->SetName(QStringLiteral("0"));
    a->AsKRO()->AsEditObject()->SetName(QStringLiteral("A"));

    IKRRedirector* editors = static_cast<IKeyCarrierCollector&>(mixer).AsRedirector();
    ASSERT_NE(editors, nullptr);
    EXPECT_EQ(editors->AsRedirector(), editors);
    EXPECT_EQ(editors->AsBlockObject(), static_cast<IBlockObject*>(&mixer));
    EXPECT_EQ(editors->GetSource(), static_cast<IBlockObject*>(carriers.get()));
    ASSERT_NE(editors->AsVirtualMixerChild(), nullptr);
    EXPECT_EQ(editors->AsVirtualMixerChild()->GetMixerKey(), 2);

    // Only the mixer's own carriers are listed, in vector order.
    EXPECT_EQ(editors->GetCount(), 2u);
    EXPECT_EQ(editors->GetItem(0), b->AsKRO()->AsEditObject());
    EXPECT_EQ(editors->GetItemAt(1), a->AsKRO()->AsEditObject());
    EXPECT_EQ(editors->IndexOfItem(a->AsKRO()->AsEditObject()), 1u);
    EXPECT_EQ(editors->SourceIndexOf(1), 2u);
    TObjectsList list;
    editors->AddItemsToList(&list);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list[1].GetValue(), qint32(a->AsKRO()->AsBO()->GetID()));

    // Sorting moves the listed carriers in the vector; the other mixer's carrier stays listed nowhere here.
    editors->SortItems(2);
    EXPECT_EQ(editors->GetItem(0), a->AsKRO()->AsEditObject());
    EXPECT_EQ(editors->GetItem(1), b->AsKRO()->AsEditObject());
    EXPECT_EQ(carriers->Size(), 3u);
    // Each of the mixer's two carriers holds its key.
    EXPECT_EQ(mixer.GetKeyCount(), 2);
}

TEST_F(Keys, EveryKeyOfAProjectIsInItsKeyList)
{
    IBOBaseVector* list = project->GetKeyVector();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 0u);
    TKey* first = VirtualKey();
    TKey* second = VirtualKey();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(list->Size(), 2u);
    EXPECT_GE(list->GetIndexOf(first), 0);
    EXPECT_GE(list->GetIndexOf(second), 0);

    // A deleted key leaves the list; the list never owned it.
    carriers->Delete(quint32(0));
    ASSERT_EQ(list->Size(), 1u);
    EXPECT_EQ(list->GetByIndex(0), static_cast<IBlockObject*>(second));

    // A key outside any project is in no list.
    {
        TKey stray(nullptr);
        EXPECT_EQ(list->Size(), 1u);
    }

    // A key placed into another project's tree moves to that project's list.
    TKRProject other(nullptr, 3, nullptr);
    TKRObjectVec here(TKey::ClassID(), project.get(), 31, u"Key", 0);
    TKRObjectVec there(TKey::ClassID(), &other, 31, u"Key", 0);
    auto* moving = new TKey(nullptr);
    here.InsertElem(BO_END_POS, moving, true);
    EXPECT_EQ(list->Size(), 2u);
    here.RemoveAt(0);
    there.InsertElem(BO_END_POS, moving, true);
    EXPECT_EQ(list->Size(), 1u);
    ASSERT_EQ(other.GetKeyVector()->Size(), 1u);
    EXPECT_EQ(other.GetKeyVector()->GetByIndex(0), static_cast<IBlockObject*>(moving));
    there.Delete(quint32(0));
    EXPECT_EQ(other.GetKeyVector()->Size(), 0u);
}

TEST_F(Keys, AnAssignedKeyTakesTheOthersValuesButStaysItself)
{
    TKey* source = VirtualKey(2);
    TKey* target = VirtualKey(5);
    ASSERT_TRUE(source && target);
    ASSERT_TRUE(source->SetFunction(0x8001));
    Fill(*source, 2, 1);
    source->SetName(QStringLiteral("Studio"));

    target->AssignFrom(source);
    EXPECT_EQ(target->GetID(), 5u);
    EXPECT_EQ(target->GetFunctionID(), 0x8001);
    EXPECT_TRUE(target->IsFunction(QStringLiteral("UserDefined")));
    EXPECT_EQ(target->GetColorCount(), 2u);
    EXPECT_EQ(target->GetLabelCount(), 1u);
    EXPECT_EQ(Logics(*target), Logics(*source));
    EXPECT_EQ(target->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Studio"));
    // The logic offset follows the target's own number.
    EXPECT_EQ(target->GetKeyLogicProvider()->GetOffset(), 4);

    // Every reference the target's properties hold is its own, registered, and not the source's.
    int references = 0;
    for (int i = 0; i < target->GetPropertyCount(); ++i) {
        IQuorProperty* property = target->GetPropertyAt(i);
        auto* value = property ? dynamic_cast<IRegisteredValue*>(property->GetCachedValue().GetObject()) : nullptr;
        if (!value)
            continue;
        SCOPED_TRACE(property->GetName().toStdString());
        ++references;
        EXPECT_EQ(value->GetParent(), static_cast<IBlockObject*>(target));
        ASSERT_NE(value->GetRegistry(), nullptr);
        EXPECT_EQ(value->GetRegistry()->count(value), 1u);
        IQuorProperty* same = source->FindProperty(property->GetName(), false);
        ASSERT_NE(same, nullptr);
        EXPECT_NE(same->GetCachedValue().GetObject(), property->GetCachedValue().GetObject());
    }
    EXPECT_GT(references, 0);

    // The copy is corrected for its new place: a font the project does not have (a new project
    // has fonts 1 to 11) is cleared there.
    source->SetPropUInt32(QStringLiteral("FontOptions"), 20);
    ASSERT_EQ(source->GetPropUInt32(QStringLiteral("FontOptions")), 20u);
    target->AssignFrom(source);
    EXPECT_EQ(target->GetPropUInt32(QStringLiteral("FontOptions")), 0u);
    EXPECT_EQ(target->GetFunctionID(), 0x8001);
    EXPECT_EQ(source->GetPropUInt32(QStringLiteral("FontOptions")), 20u);

    // Assigning anything but a key changes nothing.
    TKeyCarrier plain(project.get());
    target->AssignFrom(&plain);
    EXPECT_EQ(target->GetFunctionID(), 0x8001);
}

} // namespace

TEST_F(Keys, AKeyOfANewProjectTakesTheProjectsColourCodes)
{
    // The built-in colour codes of a new project's default palette are the ones a key resolves
    // its colour index in, and the database's "KEY_COLORS" the ones a module's key may take.
    TKeyCarrier carrier(project.get());
    auto* key = dynamic_cast<TKey*>(carrier.GetKeys()->InsertNewKRObject(quint32(-1)));
    ASSERT_TRUE(key && key->SetFunction(0x8001));
    for (const quint8 wanted : {quint8(2), quint8(4), quint8(1)}) {
        SCOPED_TRACE(wanted);
        quint8 index = wanted;
        quint8 flash = 1;
        EXPECT_TRUE(key->SetColor(0, index, flash));
        EXPECT_EQ(key->GetColor(0), wanted);
        TColorRef* element = ColorElement(*key, 0);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetData(), quint8(0x80 | wanted));
    }
    // A built-in colour outside the key's list is refused and changes nothing.
    quint8 index = 15;
    quint8 flash = 0;
    EXPECT_FALSE(key->SetColor(0, index, flash));
    EXPECT_EQ(key->GetColor(0), 1);
}

TEST_F(Keys, AnUnnamedKeyIsNamedByItsNumber)
{
    // A key's number is its sibling ID in the carrier's key vector, counted from 1: the default
    // name, the display name and the key ID all show that same number.
    TKeyCarrier carrier(project.get());
    for (const quint32 number : {1u, 3u, 12u}) {
        SCOPED_TRACE(number);
        auto* key = dynamic_cast<TKey*>(carrier.GetKeys()->InsertNewKRObject(quint32(-1)));
        ASSERT_NE(key, nullptr);
        key->SetID(number, sidNormal);
        EXPECT_EQ(key->GetLabel(), QStringLiteral("(Key %1)").arg(number));
        EXPECT_EQ(key->GetPropertyText(QStringLiteral("KeyID"), nullptr, QString()), QStringLiteral("Key %1").arg(number));
        EXPECT_EQ(key->GetDisplayName(), QStringLiteral("Key %1 ").arg(number));
        // A name of its own replaces the default one.
        key->SetName(QStringLiteral("Go"));
        EXPECT_EQ(key->GetLabel(), QStringLiteral("Go"));
    }
}

// A key function of the test's own whose class holds a global resource and a subscription of it,
// and attaches the two actions to the resource: choosing another resource takes the subscription
// back to none, and the subscription is then looked up within the resource chosen.
TEST_F(Keys, ChoosingAnotherGlobalResourceResetsTheSubscriptionAndScopesItThere)
{
    auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->GetActiveDataSet());
    ASSERT_NE(root, nullptr);
    constexpr quint16 function = 0x8300;
    const QString functionName = QStringLiteral("KEYFUNCTION.ResSubscription");
    auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(root->Defines().InsertNew(BO_END_POS));
    ASSERT_NE(define, nullptr);
    define->SetName(Hwinfo_ns::HWNormaliseName(functionName));
    define->SetValue(function);
    define->SetID(Hwinfo_ns::HWStrToID(functionName), Bo_ns::sidNormal);
    root->Defines().BuildNamespaces();
    QDomDocument document;
    const auto element = [&document](const QString& xml) {
        document.setContent(xml);
        return document.documentElement();
    };
    Hwinfo_ns::TXMLClass* definition =
        Hwinfo_ns::TXMLClass::AddXMLClass(root, element(QStringLiteral("<XMLCLASS classname=\"%1\"/>").arg(functionName)));
    ASSERT_NE(definition, nullptr);
    Hwinfo_ns::TXMLPropertyGroup* values =
        definition->AddPropertyGroup(element(QStringLiteral("<SUBBLOCK ID=\"1\" name=\"Values\"/>")));
    ASSERT_NE(values, nullptr);
    values->AddProperty(element(QStringLiteral(
        "<PROPERTY ID=\"0\" name=\"FunctionID\" type=\"KR5_KEY_FUNCTION\" afterchange=\"INITKEY\" Flags=\"1\"/>")));
    values->AddProperty(element(QStringLiteral("<PROPERTY ID=\"1\" name=\"GlobalResID\" type=\"KR5_GLOBALRES\" "
                                               "beforechange=\"ResetGlobalSubscrID\" "
                                               "afterchange=\"UpdateGlobalSubscrIDParent\"/>")));
    values->AddProperty(
        element(QStringLiteral("<PROPERTY ID=\"2\" name=\"GlobalSubscrID\" type=\"KR5_GLOBALRESSUB\"/>")));
    root->DoCacheXMLClassDefs();
    // The project offers it among the functions a key may hold.
    ASSERT_NE(root->Relations().AddKeyValue(QStringLiteral("KeyFctsAll"), functionName), nullptr);
    project->GetGlobalIDProvider()->ReloadProviders();

    // Two resources with a subscriber each.
    TKRObjectVec* resources = project->GetGlobalData()->GetGlobalResources();
    auto addResource = [resources] {
        auto* resource = dynamic_cast<TGlobalResource*>(resources->InsertNew(0xFFFFFFFFu));
        TSubscriber* subscriber =
            resource ? dynamic_cast<TSubscriber*>(resource->GetSubscribers()->InsertNew(0xFFFFFFFFu)) : nullptr;
        return std::make_pair(resource, subscriber);
    };
    const auto [phone, phoneCaller] = addResource();
    const auto [codec, codecCaller] = addResource();
    ASSERT_TRUE(phone && phoneCaller && codec && codecCaller);
    const quint32 phoneID = phone->GetID();
    const quint32 codecID = codec->GetID();
    ASSERT_NE(phoneID, codecID);

    TKey* key = VirtualKey();
    ASSERT_TRUE(key && key->SetFunction(function));
    ASSERT_EQ(key->GetXMLClassName(), functionName.toUpper());
    auto* subscription = dynamic_cast<Bo_ns::TItemID*>(key->GetPropObject(QStringLiteral("GlobalSubscrID"), false));
    ASSERT_NE(subscription, nullptr);

    // From no resource to the phone: nothing to reset; the subscription is looked up there.
    ASSERT_EQ(key->SetPropUInt32(QStringLiteral("GlobalResID"), phoneID), 1);
    EXPECT_EQ(subscription->GetScope(), phone->GetItemIDProvider());
    ASSERT_EQ(key->SetPropUInt32(QStringLiteral("GlobalSubscrID"), phoneCaller->GetID()), 1);
    EXPECT_EQ(subscription->GetProvider(0), phoneCaller->GetItemIDProvider());

    // To the codec: the phone's subscriber is no longer the key's.
    ASSERT_EQ(key->SetPropUInt32(QStringLiteral("GlobalResID"), codecID), 1);
    EXPECT_EQ(subscription->GetValue(), 0u);
    EXPECT_EQ(subscription->GetScope(), codec->GetItemIDProvider());
    ASSERT_EQ(key->SetPropUInt32(QStringLiteral("GlobalSubscrID"), codecCaller->GetID()), 1);
    EXPECT_EQ(subscription->GetProvider(0), codecCaller->GetItemIDProvider());

    // The actions answer handled also when there is nothing to do.
    IQuorProperty* resource = key->FindProperty(QStringLiteral("GlobalResID"), false);
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(key->SetPropUInt32(QStringLiteral("GlobalResID"), 0), 1);
    EXPECT_EQ(subscription->GetValue(), 0u);
    EXPECT_EQ(subscription->GetScope(), nullptr);
    subscription->SetID(codecCaller->GetID());
    EXPECT_TRUE(key->HandleControlAction(resource, 1, QStringLiteral("ResetGlobalSubscrID")));
    EXPECT_EQ(subscription->GetValue(), codecCaller->GetID()) << "no resource: nothing is reset";
    EXPECT_TRUE(key->HandleControlAction(resource, 2, QStringLiteral("UpdateGlobalSubscrIDParent")));
    EXPECT_FALSE(key->HandleControlAction(resource, 2, QStringLiteral("OtherAction")));
}

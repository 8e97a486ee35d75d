// Strips of one type in a mixer share keys, displays and fader encoders
// through the type's default unit, a meta unit that folds every strip onto
// its first; a strip's own copy hides the shared one until it is deleted.
// GPIO ports take their numbers from the part's logic elements.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"

#include "IHWInfoDB.h"
#include "IKey.h"
#include "IUndoManager.h"
#include "InputLogic.h"
#include "Key.h"
#include "KeyFunctionsConfig.h"
#include "LogicID.h"
#include "OutputLogic.h"

#include <algorithm>
#include <string>
#include <vector>

namespace krtest {
namespace {

class IOUnitKeys : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        mixer = AddMixer(device, 1);
        strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
        ASSERT_NE(strip, nullptr);
        strip->SetPropUInt8(QStringLiteral("PFader"), 0);
        ASSERT_TRUE(strip->SetMixerKey(1));
    }
    void TearDown() override
    {
        mixer = nullptr;
        Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
        IOUnitTest::TearDown();
    }
    TIOUnit* Meta() { return dynamic_cast<TIOUnit*>(strip->GetDefaultUnit()); }
    // A key of the default unit, labelled when a label is given.
    TKey* SharedKey(quint32 number, const char* label = nullptr)
    {
        auto* key = dynamic_cast<TKey*>(Meta()->GetOrAddKey(number, 0));
        if (key && label)
            key->SetLabel(QLatin1String(label));
        return key;
    }
    static TKRObject* AddDisplay(TIOUnit* unit, quint32 number)
    {
        auto* display = dynamic_cast<TKRObject*>(unit->GetDisplays()->InsertNewKRObject(quint32(-1)));
        if (display)
            display->SetID(number, sidNormal);
        return display;
    }
    static quint32 Number(IKey* key) { return key ? key->AsKRO()->AsBO()->GetID() : 0; }

    TVirtualMixer* mixer = nullptr;
    TIOUnit* strip = nullptr;
};

// A strip is shown, and printed, by the default unit that carries its shared keys; a strip
// without a fader, and the default unit itself, by themselves.
TEST_F(IOUnitKeys, AStripsViewObjectIsTheDefaultUnitThatCarriesItsKeys)
{
    ASSERT_NE(Meta(), nullptr);
    EXPECT_EQ(strip->GetViewObject(), static_cast<IIOUnit*>(Meta()));
    EXPECT_EQ(Meta()->GetViewObject(), static_cast<IIOUnit*>(Meta()));
    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    EXPECT_EQ(strip->GetViewObject(), static_cast<IIOUnit*>(strip));
}

TEST_F(IOUnitKeys, DefaultUnitIsTheMetaUnitOfTheTypeFromTheTopOfTheRange)
{
    TIOUnit* meta = Meta();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->GetID(), 0xFFFFu);
    EXPECT_TRUE(meta->IsMetaUnit());
    EXPECT_EQ(meta->GetPartType(), strip->GetPartType());
    EXPECT_EQ(meta->GetMixerKey(), 1);
    EXPECT_EQ(strip->GetPropUInt16(QStringLiteral("DefaultUnitId")), 0xFFFFu);
    EXPECT_TRUE(strip->UsesDefaultUnit());
    EXPECT_FALSE(meta->UsesDefaultUnit());

    // Another strip of the type shares it; another type gets the next number down.
    TIOUnit* second = Unit(3, "PT_SEED_FADER_STRIP");
    second->SetPropUInt8(QStringLiteral("PFader"), 4);
    ASSERT_TRUE(second->SetMixerKey(1));
    EXPECT_EQ(second->GetDefaultUnit(), static_cast<IIOUnit*>(meta));
    TIOUnit* keys = Unit(4, "PT_SEED_KEY_STRIP");
    keys->SetPropUInt8(QStringLiteral("PFader"), 8);
    ASSERT_TRUE(keys->SetMixerKey(1));
    auto* keysMeta = dynamic_cast<TIOUnit*>(keys->GetDefaultUnit());
    ASSERT_NE(keysMeta, nullptr);
    EXPECT_EQ(keysMeta->GetID(), 0xFFFEu);

    // Without a fader the strip is kind 2 and stands for itself; without a mixer nothing is shared.
    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    EXPECT_EQ(strip->GetStripKind(), TIOUnit::StripWithoutFader);
    EXPECT_FALSE(strip->UsesDefaultUnit());
    EXPECT_EQ(strip->GetDefaultUnit(), static_cast<IIOUnit*>(strip));
    TIOUnit* loose = Unit(5, "PT_SEED_FADER_STRIP");
    EXPECT_EQ(loose->GetDefaultUnit(), nullptr);
    EXPECT_EQ(loose->GetKey(1), nullptr);
    EXPECT_EQ(loose->GetOrAddKey(1, 0), nullptr);
}

TEST_F(IOUnitKeys, MetaUnitFoldsKeysAndDisplaysOntoItsFirstStrip)
{
    // Sixteen keys and twelve displays on four strips: four keys and three displays per strip.
    TIOUnit* meta = Meta();
    IKey* made = meta->GetOrAddKey(6, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Number(made), 2u);
    EXPECT_EQ(meta->GetKeyCount(), 1);
    struct KeyCase
    {
        quint32 number;
        IKey* key;
    } const keys[] = {{6, made}, {2, made}, {14, made}, {3, nullptr}, {0, nullptr}};
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(meta->GetKey(c.number), c.key);
    }
    // Asked without the default, the number stands as it is.
    EXPECT_EQ(Number(meta->GetOrAddKey(6, 1)), 6u);

    TKRObject* second = AddDisplay(meta, 2);
    TKRObject* first = AddDisplay(meta, 0);
    ASSERT_TRUE(second && first);
    ASSERT_EQ(first->GetID(), 0u);
    struct DisplayCase
    {
        quint32 number;
        TKRObject* display;
    } const displays[] = {{5, second}, {2, second}, {11, second}, {3, first}, {0, first}, {4, nullptr}};
    for (const DisplayCase& c : displays) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(meta->GetDisplay(c.number), c.display);
    }
}

TEST_F(IOUnitKeys, StripSeesTheSharedKeyUntilItHasAnIndependentOne)
{
    TKey* shared = SharedKey(3, "Talk");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(strip->GetKey(3), static_cast<IKey*>(shared));
    EXPECT_EQ(strip->GetKey(7), static_cast<IKey*>(shared));
    EXPECT_FALSE(strip->OwnsKey(shared));

    ASSERT_TRUE(strip->InsertIndependentKey(3));
    IKey* own = strip->GetKey(3);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, static_cast<IKey*>(shared));
    EXPECT_TRUE(strip->OwnsKey(own));
    EXPECT_EQ(Number(own), 3u);
    EXPECT_EQ(dynamic_cast<TKey*>(own)->GetLabel(), QStringLiteral("Talk"));
    std::vector<IKey*> all;
    EXPECT_EQ(strip->GetAllKeys(all), 4);
    EXPECT_EQ(all.front(), own);
    EXPECT_EQ(all.back(), static_cast<IKey*>(shared));

    struct Refusal
    {
        const char* name;
        TIOUnit* unit;
        quint32 number;
    } const refusals[] = {{"owned already", strip, 3}, {"no shared key to copy", strip, 4}, {"a meta unit", Meta(), 3}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.unit->InsertIndependentKey(r.number));
    }

    ASSERT_TRUE(strip->DeleteIndependentKey(3));
    EXPECT_EQ(strip->GetKey(3), static_cast<IKey*>(shared));
    EXPECT_FALSE(strip->DeleteIndependentKey(3));
    EXPECT_FALSE(Meta()->DeleteIndependentKey(3));
}

// An editor edits the keys of a module or a strip; a console's frame unit and a strip whose fader
// is only requested send it on to what they stand for.
TEST_F(IOUnitKeys, OnlyUnitsWithKeysOfTheirOwnOfferThemToAnEditor)
{
    TIOUnit* console = Unit(3, "PT_SEED_CONSOLE");
    TIOUnit* module = Unit(4, "PT_SEED_FADER_MODULE");
    TIOUnit* requested = Unit(5, "PT_SEED_FADER_STRIP");
    ASSERT_NE(console, nullptr);
    ASSERT_NE(module, nullptr);
    ASSERT_NE(requested, nullptr);
    requested->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderRequested);
    const struct
    {
        const char* name;
        TIOUnit* unit;
        bool offers;
    } cases[] = {{"console frame", console, false},
                 {"requested fader", requested, false},
                 {"fader module", module, true},
                 {"strip with its fader", strip, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.unit->GetKeyContextKind() != 0, c.offers);
    }
}

TEST_F(IOUnitKeys, OnlyKeysThatCarryNothingAreDeleted)
{
    TKey* labelled = SharedKey(1, "Go");
    TKey* grouped = SharedKey(2);
    ASSERT_TRUE(labelled && grouped);
    grouped->SetPropUInt32(QStringLiteral("AuthGroups"), 1);
    TKey* empty = SharedKey(3);
    auto* independent = dynamic_cast<TKey*>(strip->GetOrAddKey(4, 1));
    ASSERT_TRUE(empty && independent);
    ASSERT_TRUE(strip->OwnsKey(independent));

    struct Case
    {
        const char* name;
        TIOUnit* owner;
        TKey* key;
    } const kept[] = {{"a label", Meta(), labelled}, {"access groups", Meta(), grouped}, {"an independent key", strip, independent}};
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        IKey* handle = c.key;
        EXPECT_FALSE(strip->CanEditKey(handle));
        strip->DeleteKey(&handle);
        EXPECT_EQ(handle, static_cast<IKey*>(c.key));
        EXPECT_EQ(c.owner->GetKeys()->GetKRObjectByID(c.key->GetID()), static_cast<IKRObject*>(c.key));
    }
    IKey* handle = empty;
    EXPECT_TRUE(strip->CanEditKey(handle));
    strip->DeleteKey(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(Meta()->GetKeys()->GetKRObjectByID(3), nullptr);
}

TEST_F(IOUnitKeys, KeyQuestionsLeaveNoKeyBehind)
{
    EXPECT_FALSE(strip->IsKeyFunctionAllowed(0, 5));
    EXPECT_TRUE(strip->IsKeyFunctionAllowed(3, 0));
    TIOUnit* meta = Meta();
    ASSERT_NE(meta, nullptr);
    strip->IsKeyFunctionAllowed(3, 1);
    EXPECT_EQ(meta->GetKeys()->Size(), 0u);
    EXPECT_EQ(strip->GetKeys()->Size(), 0u);
}

TEST_F(IOUnitKeys, DisplaysMadeIndependentAndDefaultAgain)
{
    TKRObject* shared = AddDisplay(Meta(), 1);
    ASSERT_NE(shared, nullptr);
    TKRObject* display = strip->GetDisplay(4);
    EXPECT_EQ(display, shared);
    EXPECT_FALSE(strip->HasOwnDisplay(display));

    ASSERT_TRUE(strip->MakeDisplayIndependent(4, display));
    ASSERT_NE(display, shared);
    EXPECT_TRUE(strip->HasOwnDisplay(display));
    EXPECT_EQ(display->GetID(), 4u);
    EXPECT_EQ(strip->GetDisplay(4), display);
    EXPECT_EQ(strip->GetDisplay(1), shared);
    TKRObject* again = display;
    EXPECT_FALSE(strip->MakeDisplayIndependent(4, again));

    ASSERT_TRUE(strip->MakeDisplayDefault(display));
    EXPECT_EQ(display, shared);
    EXPECT_EQ(strip->GetDisplays()->Size(), 0u);
    EXPECT_FALSE(strip->MakeDisplayDefault(display));
}

TEST_F(IOUnitKeys, FaderEncodersComeFromTheBusOfTheModuleType)
{
    TIOUnit* meta = Meta();
    // Bus 0 names no encoder.
    EXPECT_EQ(meta->GetFaderEncoder(2), nullptr);
    // The strip writes the bus of its type, kept by the default unit.
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("FaderEncoderBus"), 10), 1);
    EXPECT_EQ(meta->GetPropUInt8(QStringLiteral("FEBInternal")), 10);
    EXPECT_EQ(strip->GetPropUInt8(QStringLiteral("FEBInternal")), 0);
    EXPECT_EQ(strip->GetPropUInt8(QStringLiteral("FaderEncoderBus")), 10);

    // One encoder per strip: every number folds onto the bus's first encoder.
    TKRObject* shared = meta->GetFaderEncoder(3);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetID(), 10u);
    EXPECT_EQ(device->GetFaderEncoder(10), static_cast<IKRObject*>(shared));
    EXPECT_EQ(strip->GetFaderEncoder(3), shared);
    EXPECT_FALSE(strip->HasOwnFaderEncoder(3));

    ASSERT_TRUE(strip->InsertIndependentFaderEncoder(3));
    EXPECT_TRUE(strip->HasOwnFaderEncoder(3));
    TKRObject* own = strip->GetFaderEncoder(3);
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->GetID(), 3u);
    EXPECT_FALSE(strip->InsertIndependentFaderEncoder(3));
    ASSERT_TRUE(strip->DeleteIndependentFaderEncoder(3));
    EXPECT_EQ(strip->GetFaderEncoder(3), shared);
    EXPECT_FALSE(strip->DeleteIndependentFaderEncoder(3));

    // A sub-unit has no bus of its own to set.
    TIOUnit* sub = Unit(20, "PT_SEED_SUB_UNIT");
    sub->SetPropUInt16(QStringLiteral("ChildId"), 1);
    EXPECT_NE(sub->SetPropUInt8(QStringLiteral("FaderEncoderBus"), 3), 1);
}

TEST_F(IOUnitKeys, FaderSettingsAreTheMixers)
{
    struct Case
    {
        const char* unitName;
        const char* mixerName;
    } const cases[] = {{"InvertFader", "InvertFader"}, {"ZerodbTop", "ZerodBTop"}, {"FaderSpeed", "FaderSpeed"}};
    TIOUnit* loose = Unit(5, "PT_SEED_FADER_STRIP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitName);
        ASSERT_EQ(strip->SetPropUInt8(QLatin1String(c.unitName), 1), 1);
        EXPECT_EQ(mixer->GetPropUInt8(QLatin1String(c.mixerName)), 1);
        EXPECT_EQ(strip->GetPropUInt8(QLatin1String(c.unitName)), 1);
        // Without a mixer: off, and nothing to write to.
        EXPECT_EQ(loose->GetPropUInt8(QLatin1String(c.unitName)), 0);
        EXPECT_NE(loose->SetPropUInt8(QLatin1String(c.unitName), 1), 1);
    }
}

TEST_F(IOUnitKeys, PartWithoutStripsHasNothingPerStrip)
{
    // The mapped unit's part gives no strip count: nothing is folded and nothing divided by it.
    TIOUnit* meta = Unit(0xFF10, "PT_SEED_MAPPED_UNIT");
    ASSERT_TRUE(meta->SetMixerKey(1));
    ASSERT_EQ(meta->SetPropUInt8(QStringLiteral("FEBInternal"), 3), 1);
    EXPECT_EQ(meta->GetKey(5), nullptr);
    EXPECT_EQ(meta->GetOrAddKey(5, 0), nullptr);
    EXPECT_EQ(meta->GetDisplay(2), nullptr);
    EXPECT_EQ(meta->GetFaderEncoder(1), nullptr);
    EXPECT_EQ(meta->GetKeys()->Size(), 0u);
}

TEST_F(IOUnitKeys, MovingToAnotherMixerTakesFadersAndTheUnusedDefaultUnitAlong)
{
    TVirtualMixer* other = AddMixer(device, 2);
    ASSERT_NE(other, nullptr);
    TIOUnit* second = Unit(3, "PT_SEED_FADER_STRIP");
    second->SetPropUInt8(QStringLiteral("PFader"), 4);
    ASSERT_TRUE(second->SetMixerKey(1));
    ASSERT_NE(Meta(), nullptr);
    ASSERT_NE(second->GetDefaultUnit(), nullptr);

    // The default unit stays while the second strip still shares it.
    ASSERT_TRUE(strip->SetMixerKey(2));
    // The strip's part has four strips: the new mixer gets four faders, the old one had none to give.
    EXPECT_EQ(mixer->GetFaderCount(), 0u);
    EXPECT_EQ(other->GetFaderCount(), 4u);
    EXPECT_EQ(strip->GetPropUInt8(QStringLiteral("PFader")), TIOUnit::PFaderRequested);
    EXPECT_NE(device->GetUnit(0xFFFF), nullptr);

    // The last strip to leave takes it along.
    ASSERT_TRUE(second->SetMixerKey(255));
    EXPECT_EQ(device->GetUnit(0xFFFF), nullptr);
    EXPECT_EQ(other->GetFaderCount(), 4u);
    EXPECT_EQ(second->GetPropUInt8(QStringLiteral("PFader")), TIOUnit::PFaderRequested);
}

// ---- GPIO ports -----------------------------------------------------------------------------------

// A hardware key that names a key-function list binds its key to the configuration action of
// that name: the key then takes only the functions listed and counts them; let go, it takes any
// function its carrier allows again. A key without a list is not bound and counts 65535.
TEST_F(IOUnitKeys, AHardwareKeysFunctionListLimitsItsKeyWhileBound)
{
    struct Case
    {
        quint32 key;
        const char* list;
        quint32 count;
        std::vector<quint16> listed;
    } cases[] = {
        {1, "KFL_WIZ_CENTRAL", 1, {0x8240}},
        {2, "KFL_WIZ_USER", 3, {0x8001, 0x8002, 0x8003}},
    };
    TIOUnit* unit = Unit(30, "PT_WIZ_CENTRAL");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->SetMixerKey(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto* key = dynamic_cast<TKey*>(unit->GetOrAddKey(c.key, 0));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetFunctionListCount(), 0xFFFFu);
        // Allowed by the tree for the carrier before the key is bound, and not listed.
        std::vector<quint16> others;
        for (quint16 function : {quint16(0x8010), quint16(0x8011), quint16(0x9812), quint16(0x8002)})
            if (key->IsFunctionAllowed(function) &&
                std::find(c.listed.begin(), c.listed.end(), function) == c.listed.end())
                others.push_back(function);

        ASSERT_TRUE(key->AttachFunctionList());
        EXPECT_EQ(key->GetActionLinkName(), QLatin1StringView(c.list));
        EXPECT_EQ(key->GetFunctionListCount(), c.count);
        for (quint16 function : others)
            EXPECT_FALSE(key->IsFunctionAllowed(function)) << std::hex << function;
        key->DetachFunctionList();
        EXPECT_EQ(key->GetFunctionListCount(), 0xFFFFu);
        for (quint16 function : others)
            EXPECT_TRUE(key->IsFunctionAllowed(function)) << std::hex << function;
    }
    TIOUnit* plain = Unit(31, "PT_WIZ_FADER4");
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(plain->SetMixerKey(1));
    auto* key = dynamic_cast<TKey*>(plain->GetOrAddKey(1, 0));
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->AttachFunctionList()) << "no list named: the database binds nothing";
    EXPECT_EQ(key->GetFunctionListCount(), 0xFFFFu);
}

// A key bound to another list leaves the list it held: a key that takes the first list later
// leaves the key its new list.
TEST_F(IOUnitKeys, AKeyBoundToAnotherListLeavesTheFirst)
{
    TIOUnit* unit = Unit(30, "PT_WIZ_CENTRAL");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->SetMixerKey(1));
    auto* key = dynamic_cast<TKey*>(unit->GetOrAddKey(1, 1));
    auto* other = dynamic_cast<TKey*>(unit->GetOrAddKey(2, 1));
    ASSERT_TRUE(key && other);
    ASSERT_TRUE(key->AttachFunctionList());
    ASSERT_EQ(key->GetActionLinkName(), QStringLiteral("KFL_WIZ_CENTRAL"));
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    ASSERT_NE(db, nullptr);
    // The list the key's hardware key names now, as after a change of the unit's mode.
    key->SetActionLinkName(QStringLiteral("KFL_WIZ_USER"));
    ASSERT_TRUE(db->LinkConfigControl(key, key));
    key->RequestInit();
    EXPECT_EQ(key->GetFunctionListCount(), 3u);
    other->SetActionLinkName(QStringLiteral("KFL_WIZ_CENTRAL"));
    ASSERT_TRUE(db->LinkConfigControl(other, other));
    EXPECT_EQ(other->GetFunctionListCount(), 1u);
    EXPECT_EQ(key->GetFunctionListCount(), 3u);
    EXPECT_FALSE(key->IsFunctionAllowed(0x8240));
    key->DetachFunctionList();
    other->DetachFunctionList();
}

// A bound key that goes away leaves its list provider free for the next key.
TEST_F(IOUnitKeys, ABoundKeyThatGoesAwayLetsGoOfItsList)
{
    TIOUnit* first = Unit(30, "PT_WIZ_CENTRAL");
    TIOUnit* second = Unit(31, "PT_WIZ_CENTRAL");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->SetMixerKey(1) && second->SetMixerKey(1));
    // Each unit's own key, not the one of a shared default unit.
    auto* gone = dynamic_cast<TKey*>(first->GetOrAddKey(1, 1));
    auto* next = dynamic_cast<TKey*>(second->GetOrAddKey(1, 1));
    ASSERT_TRUE(gone && next && gone != next);
    ASSERT_TRUE(gone->AttachFunctionList());
    first->GetKeys()->Delete(gone->AsBO());
    ASSERT_TRUE(next->AttachFunctionList());
    EXPECT_EQ(next->GetFunctionListCount(), 1u);
    next->DetachFunctionList();
}

TEST_F(IOUnitTest, LogicPortsAreNumberedByDirection)
{
    // The box's logics, in order: Lamp A (out), Contact 1, Contact 2, Lamp B (out), Contact 3.
    TIOUnit* box = Unit(7, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
    box->InitLogic(box->GetPartInfo(), {});
    struct Case
    {
        TKRObjectVec* ports;
        quint32 position;
        quint32 id;
        const char* label;
    } const cases[] = {{box->GetGPIs(), 0, 0, "Contact 1"},      {box->GetGPIs(), 1, 1, "Contact 2"},
                       {box->GetGPIs(), 2, 2, "Contact 3"},      {box->GetGPOs(), 0, 0x8000, "Lamp A"},
                       {box->GetGPOs(), 1, 0x8001, "Lamp B"}};
    ASSERT_EQ(box->GetGPIs()->Size(), 3u);
    ASSERT_EQ(box->GetGPOs()->Size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* port = dynamic_cast<TKRObject*>(c.ports->GetKRObject(c.position));
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->GetID(), c.id);
        EXPECT_EQ(port->GetLabelValue()->GetText(), QLatin1String(c.label));
    }

    // A label the user gave survives an exchange, and a new set-up gives the hardware's back.
    auto* lamp = dynamic_cast<TKRObject*>(box->GetGPOs()->GetKRObjectByID(0x8001));
    ASSERT_NE(lamp, nullptr);
    lamp->GetLabelValue()->SetText(QStringLiteral("Red light"));
    box->InitLogic(box->GetPartInfo(), {PartType("PT_SEED_GPIO_BOX"), 1});
    EXPECT_EQ(lamp->GetLabelValue()->GetText(), QStringLiteral("Red light"));
    EXPECT_EQ(box->GetGPOs()->Size(), 2u);
    box->InitLogic(box->GetPartInfo(), {});
    EXPECT_EQ(lamp->GetLabelValue()->GetText(), QStringLiteral("Lamp B"));

    // Exchanged for a part with one input only, the ports are cut to it; a meta unit keeps none.
    const quint32 mode = 0;
    box->SetPartType(PartType("PT_SEED_IO_BOX"), &mode, nullptr, nullptr);
    box->InitLogic(box->GetPartInfo(), {PartType("PT_SEED_GPIO_BOX"), 1});
    EXPECT_EQ(box->GetGPIs()->Size(), 1u);
    EXPECT_EQ(box->GetGPOs()->Size(), 0u);
    TIOUnit* meta = Unit(0xFF20, "PT_SEED_GPIO_BOX");
    meta->InitLogic(meta->GetPartInfo(), {});
    EXPECT_EQ(meta->GetGPIs()->Size() + meta->GetGPOs()->Size(), 0u);
}
// A unit's key is of the type its part gives the hardware key of its number, which decides
// whether it has a display; a key of the type's default unit is carried by the first strip of
// the type in the mixer; keys of a strip without a fader say so in "CarrierType".
TEST_F(IOUnitKeys, KeysTakeTheirHardwareKeysTypeAndTheirCarrier)
{
    TIOUnit* desk = Unit(5, "PT_SEED_CONS_CTRLR", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(desk->SetMixerKey(1));
    const struct
    {
        quint32 number;
        quint32 type;
        const char* name;
        bool display;
    } cases[] = {{1, 1, "", false}, {2, 7, "pkt61Fader", false}, {3, 5, "pktLCD", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto* key = dynamic_cast<TKey*>(desk->GetOrAddKey(c.number, 0));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetKeyCarrier(), static_cast<IKeyCarrier*>(desk));
        EXPECT_EQ(key->GetPanelKeyType(), c.type);
        EXPECT_EQ(key->GetPropUInt32(QStringLiteral("KeyType")), c.type);
        EXPECT_EQ(key->GetPanelKeyTypeName(), QLatin1String(c.name));
        EXPECT_EQ(key->HasDisplay(), c.display);
        EXPECT_EQ(key->GetPropUInt8(QStringLiteral("CarrierType")), 0);
    }

    TKey* shared = SharedKey(6);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetKeyCarrier(), static_cast<IKeyCarrier*>(strip));
    EXPECT_EQ(shared->GetPanelKeyType(), 1u);
    EXPECT_FALSE(shared->GetPropBool(QStringLiteral("IsIndep")));

    TIOUnit* free = Unit(6, "PT_SEED_FADER_STRIP", QStringLiteral("Free"));
    ASSERT_NE(free, nullptr);
    free->SetPropUInt8(QStringLiteral("PFader"), 255);
    ASSERT_TRUE(free->SetMixerKey(1));
    auto* own = dynamic_cast<TKey*>(free->GetOrAddKey(1, 1));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetKeyCarrier(), static_cast<IKeyCarrier*>(free));
    EXPECT_EQ(own->GetPropUInt8(QStringLiteral("CarrierType")), 2);
    EXPECT_TRUE(own->GetPropBool(QStringLiteral("IsIndep")));
}

// A desk unit that becomes a fader strip loses its control keys and with them every reference to
// their states; undo brings both back. Another key's insertion undone leaves the references be.
TEST_F(IOUnitKeys, AUnitThatTurnsFaderStripTakesTheReferencesToItsKeysAlongUntilUndone)
{
    TIOUnit* console = Unit(3, "PT_SEED_CONSOLE");
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->SetMixerKey(1));
    console->SetPropUInt8(QStringLiteral("PFader"), 255);
    auto* key = dynamic_cast<TKey*>(console->GetOrAddKey(1, 0));
    ASSERT_TRUE(key && key->GetLogicProviderID());
    TIOUnit* box = Unit(7, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
    box->InitLogic(box->GetPartInfo(), {});
    auto* lamp = dynamic_cast<TKRObject*>(box->GetGPOs()->GetKRObjectByID(0x8001));
    ASSERT_NE(lamp, nullptr);
    auto* source = dynamic_cast<TLogicID*>(lamp->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(source, nullptr);
    source->SetValue(key->GetLogicProviderID()->GetLogicID().GetValue());
    const quint32 value = source->GetValue();
    ASSERT_NE(value, 0u);
    IUndoManager* undo = console->GetUndoManager();
    undo->BeginEditOperation();
    ASSERT_NE(console->GetOrAddKey(2, 0), nullptr);
    undo->EndEditOperation(QStringLiteral("Insert"));
    undo->Undo();
    EXPECT_EQ(undo->GetLastError(), QStringLiteral("no undo error"));
    source = dynamic_cast<TLogicID*>(lamp->GetPropObject(QStringLiteral("Source")));
    EXPECT_EQ(source->GetValue(), value);
    undo->BeginEditOperation();
    ASSERT_GE(console->SetPropUInt8(QStringLiteral("PFader"), 0), 0);
    undo->EndEditOperation(QStringLiteral("PFader"));
    source = dynamic_cast<TLogicID*>(lamp->GetPropObject(QStringLiteral("Source")));
    EXPECT_EQ(source->GetValue(), 0u) << "fader";
    undo->Undo();
    EXPECT_EQ(undo->GetLastError(), QStringLiteral("no undo error"));
    lamp = dynamic_cast<TKRObject*>(box->GetGPOs()->GetKRObjectByID(0x8001));
    source = dynamic_cast<TLogicID*>(lamp->GetPropObject(QStringLiteral("Source")));
    EXPECT_EQ(source->GetValue(), value) << "after pfader undo";
}

} // namespace
} // namespace krtest

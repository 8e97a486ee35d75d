// The reference filters: which candidates each accepts from which context.
#include "FakeProjectObjects.h"
#include "IFilterLists.h"
#include "IDGenerators.h"
#include "IDSchemes.h"
#include "ObjectFilters.h"

#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "QuorData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace krtest;

namespace {

// Runs candidates through the reference filters in tables of context, candidate, schema and
// expected answer, which Check works through row by row. The lists and part statuses some filters
// ask for come from this fake, which the fixture registers before a test and takes away after it.
// Tests change the fake, the devices and the keys between tables, so the order of the statements
// in a test matters. The filter instances keep loaded lists from one call to the next, so a change
// to the fake is certain to be seen only after ClearObjectFilterCaches.
class TFakeLists final : public Hwinfo_ns::IFilterLists
{
public:
    QList<qint32> GetNamedList(const QString& name) override
    {
        // Counts the request even when the name is unknown, so an empty result still shows up as a
        // load. An unknown name gives an empty list, because QMap::value returns a default-made
        // one.
        ++loads;
        return lists.value(name);
    }
    bool GetPart(quint32 value, quint32& partType, quint32& itemStatus) override
    {
        // A value that was not entered returns false and leaves both output arguments as they
        // were. The wizard test relies on this for value 100, which is in a list but has no part
        // entry.
        auto it = parts.find(value);
        if (it == parts.end())
            return false;
        partType = it->second.first;
        itemStatus = it->second.second;
        return true;
    }
    quint32 GetItemFilter() override { return itemFilter; }
    quint32 GetYellowKeyColor(IBlockObject*) override { return 7; }

    QMap<QString, QList<qint32>> lists;
    std::map<quint32, std::pair<quint32, quint32>> parts; // value -> (part type, status)
    // Bit mask over part statuses: a part of status 3 needs bit 3, so 1u << 3. With 0 no status
    // passes by this route.
    quint32 itemFilter = 0;
    int loads = 0;
};

// Surrounds a test with the global state the filters need and keeps the candidates alive until the
// test is over.
class Filters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        Hwinfo_ns::SetFilterLists(&lists);
        // Lists loaded by an earlier test would otherwise answer for this one, since the filters
        // outlive the fixture.
        ClearObjectFilterCaches();
    }
    void TearDown() override
    {
        ClearObjectFilterCaches();
        // The registered pointer leads to a member of this fixture, so it is taken back before the
        // member goes.
        Hwinfo_ns::SetFilterLists(nullptr);
        DeinitQuorData();
    }

    // A candidate carried by the owner (its value is the owner's ID).
    IItemIDProvider* Owned(IBlockObject* owner, quint32 schema, IItemIDProvider* scope = nullptr)
    {
        // The vector owns the provider and the caller gets a plain pointer. That pointer stays
        // valid when later calls make the vector grow, because only the unique_ptr moves, not the
        // provider. The scope is a further provider the candidate belongs to, such as the resource
        // of a subscriber.
        providers.push_back(std::make_unique<TItemIDProvider>(owner, scope, nullptr, FindIDSchema(schema), nullptr));
        return providers.back().get();
    }
    // A candidate without owner holding the value (the default entry when it is the schema's default).
    IItemIDProvider* Value(quint32 value, quint32 schema)
    {
        providers.push_back(std::make_unique<TItemIDProvider>(value, nullptr, FindIDSchema(schema)));
        return providers.back().get();
    }

    TFakeLists lists;
    std::vector<std::unique_ptr<TItemIDProvider>> providers;
};

// One row of a table. The context may be null, as in the rows whose filter looks at the candidate
// alone. The schema number is the one the candidate was made with, so a row gives it twice.
struct Case
{
    const char* name;
    TObjectIDFilter* filter;
    IBlockObject* context;
    IItemIDProvider* candidate;
    quint32 schema;
    bool accepted;
};

void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // The row's name is added to a failure message, and as EXPECT_EQ does not stop the
        // function, the remaining rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filter->Accept(c.context, c.candidate, FindIDSchema(c.schema)), c.accepted);
    }
}

} // namespace

TEST_F(Filters, DevicesMixersAndDefaultEntries)
{
    TFakeDevice a(nullptr, 64), b(nullptr, 65);
    // Three children on two devices. A mixer is told apart by its device together with its key:
    // inA0 and inB0 both have key 0 but are in different mixers, while inA0 and otherA0 share one.
    TFakeMixerChild inA0(&a, 1), inA1(&a, 2), inB0(&b, 3);
    inA0.mixerKey = 0, inA1.mixerKey = 1, inB0.mixerKey = 0;
    TFakeMixerChild otherA0(&a, 4);
    otherA0.mixerKey = 0;
    TFakeObject loose1(nullptr, 5), loose2(nullptr, 6);
    // The talkback and draft filters below accept the device of kind 7 and refuse the one of kind
    // 4, whatever the context's own device is.
    a.kind = 7, b.kind = 4;
    IItemIDProvider* none77 = Value(255, 77);
    // Two objects without a device count as having the same one, but an object without a device
    // does not match one that has it. The default entry passes the device filter although it has
    // no owner, whereas the automix filter refuses such an entry. The draft and ember rows have a
    // null context, which those filters must accept without reading it.
    Check({
        {"same device", TDeviceObjFilter::Instance(), &inA0, Owned(&inA1, 77), 77, true},
        {"other device", TDeviceObjFilter::Instance(), &inA0, Owned(&inB0, 77), 77, false},
        {"default entry", TDeviceObjFilter::Instance(), &inA0, none77, 77, true},
        {"both without device", TDeviceObjFilter::Instance(), &loose1, Owned(&loose2, 77), 77, true},
        {"only one with device", TDeviceObjFilter::Instance(), &loose1, Owned(&inA1, 77), 77, false},
        {"same mixer", TMixerObjFilter::Instance(), &inA0, Owned(&otherA0, 79), 79, true},
        {"other mixer", TMixerObjFilter::Instance(), &inA0, Owned(&inA1, 79), 79, false},
        {"same key, other device", TMixerObjFilter::Instance(), &inA0, Owned(&inB0, 79), 79, false},
        {"automix: same mixer", TAMXGroupFilter::Instance(), &inA0, Owned(&otherA0, 80), 80, true},
        {"automix: no none entry", TAMXGroupFilter::Instance(), &inA0, Value(3, 80), 80, false},
        {"talkback: kind 7", TDevicesTalkMatrixCapable::Instance(), &inA0, Owned(&a, 6), 6, true},
        {"talkback: kind 4", TDevicesTalkMatrixCapable::Instance(), &inA0, Owned(&b, 6), 6, false},
        {"talkback: none", TDevicesTalkMatrixCapable::Instance(), &inA0, Value(0, 6), 6, true},
        {"draft: kind 7", TDevicesCloneDraftCapable::Instance(), nullptr, Owned(&a, 6), 6, true},
        {"draft: kind 4", TDevicesCloneDraftCapable::Instance(), nullptr, Owned(&b, 6), 6, false},
        {"ember: no unit", TDevicesGlobalLabelEmberSrc::Instance(), nullptr, Owned(&a, 6), 6, false},
    });
    // The same device was refused in the last row above while it had no unit, so this change has
    // to come after that table.
    a.emberUnits = 1;
    Check({{"ember: a unit of 7999", TDevicesGlobalLabelEmberSrc::Instance(), nullptr, Owned(&a, 6), 6, true}});
}

// A device takes labels up to its limit; a label that names it already is one of those it holds.
TEST_F(Filters, GlobalLabelMastersUpToTheDevicesLimit)
{
    TFakeDevice device(nullptr, 64);
    device.consts[QStringLiteral("RESOURCE.MAX_DEVICE_GLOBAL_LABELS")] = 2;
    TFakeObject newLabel(nullptr, 1), itsLabel(nullptr, 2), otherLabel(nullptr, 3);
    // The number is compared with the device's ID: 64 names the candidate device and 65 names
    // another one.
    itsLabel.AddInt(QStringLiteral("MasterDevice"), 64);
    otherLabel.AddInt(QStringLiteral("MasterDevice"), 65);
    IItemIDProvider* candidate = Owned(&device, 6);
    TObjectIDFilter* filter = TDevicesGlobalLabelCapable::Instance();
    // The filter reads the device's count at the time of the call, so one candidate serves all the
    // steps. With a limit of 2, a count of 1 leaves room for a label and a count of 2 does not.
    device.globalLabels = 1;
    Check({{"below the limit", filter, &newLabel, candidate, 6, true}});
    device.globalLabels = 2;
    Check({
        {"full: a new label", filter, &newLabel, candidate, 6, false},
        {"full: a label of another device", filter, &otherLabel, candidate, 6, false},
        {"full: a label it holds", filter, &itsLabel, candidate, 6, true},
        {"full: none", filter, &newLabel, Value(0, 6), 6, true},
    });
    // A device that does not give the limit takes no new label, even when it holds none. A missing
    // limit therefore does not mean an unlimited one.
    device.consts.clear();
    device.globalLabels = 0;
    Check({{"no limit given", filter, &newLabel, candidate, 6, false}});
}

// These candidates have no owner, so a filter can go only by their number and by the kind and
// state of the context.
TEST_F(Filters, ValueRules)
{
    TFakeDevice device(nullptr, 64);
    TFakeSumBus bus(&device, 1);
    TFakeKey key(&device, 2);
    TFakeObject other(&device, 3);
    TFakeSumBus looseBus(nullptr, 4);
    // Decides the bus type rows: for a bus of type 3 the filter accepts 3 and refuses 1, and once
    // the type is 1 the two answers change places.
    bus.busType = 3;
    // Many rows come in pairs on either side of a border. EQ number 3 is accepted and 4 is not.
    // The two menu filters divide schema 46 between them, 200 going to the aux menu and 5 to the
    // DSP menu. View group 255 belongs to buses and 254 to keys, so swapping the context turns
    // both answers round.
    Check({
        {"DSP device 0", TFilterDSPDeviceNr::Instance(), &other, Value(0, 99), 99, true},
        {"DSP device default 255", TFilterDSPDeviceNr::Instance(), &other, Value(255, 99), 99, false},
        {"EQ 3", TFilterDSPEQNr::Instance(), &other, Value(3, 99), 99, true},
        {"EQ 4", TFilterDSPEQNr::Instance(), &other, Value(4, 99), 99, false},
        {"DSP menu 200", TFilterDSPMenu::Instance(), &other, Value(200, 46), 46, false},
        {"DSP menu 5", TFilterDSPMenu::Instance(), &other, Value(5, 46), 46, true},
        {"aux menu 200", TFilterAuxMenu::Instance(), &other, Value(200, 46), 46, true},
        {"aux menu 5", TFilterAuxMenu::Instance(), &other, Value(5, 46), 46, false},
        {"bus type 99", TFilterBusType::Instance(), &bus, Value(99, 20), 20, false},
        {"CF bus: type 3", TFilterBusType::Instance(), &bus, Value(3, 20), 20, true},
        {"CF bus: type 1", TFilterBusType::Instance(), &bus, Value(1, 20), 20, false},
        {"bus type for a key", TFilterBusType::Instance(), &key, Value(1, 20), 20, false},
        {"view group 255, bus", TFilterTFTViewGroups::Instance(), &bus, Value(255, 25), 25, true},
        {"view group 255, key", TFilterTFTViewGroups::Instance(), &key, Value(255, 25), 25, false},
        {"view group 254, key", TFilterTFTViewGroups::Instance(), &key, Value(254, 25), 25, true},
        {"view group 254, bus", TFilterTFTViewGroups::Instance(), &bus, Value(254, 25), 25, false},
        {"view group 7", TFilterTFTViewGroups::Instance(), &key, Value(7, 25), 25, true},
        {"strips 4 always", TFilterTFTViewStrips::Instance(), &key, Value(4, 114), 114, true},
        {"strips 6 without core unit", TFilterTFTViewStrips::Instance(), &key, Value(6, 114), 114, false},
        {"fader number 0", TWizardFaderNumberFilter::Instance(), &key, Value(0, 110), 110, false},
        {"fader number 2", TWizardFaderNumberFilter::Instance(), &key, Value(2, 110), 110, true},
        {"palette default", TFilterNoDefault::Instance(), &key, Value(255, 35), 35, false},
        {"signal types: bus of a device", TBusSignalTypesAllowed::Instance(), &bus, Value(1, 19), 19, true},
        {"signal types: bus without device", TBusSignalTypesAllowed::Instance(), &looseBus, Value(1, 19), 19, false},
        {"previews outside a view", TFilterTFTPreviews::Instance(), &key, Value(1, 23), 23, false},
        {"control types outside a view", TFilterTFTControlTypes::Instance(), &key, Value(1, 28), 28, true},
    });
    bus.busType = 1;
    Check({{"main bus: type 1", TFilterBusType::Instance(), &bus, Value(1, 20), 20, true},
           {"main bus: type 3", TFilterBusType::Instance(), &bus, Value(3, 20), 20, false}});
    // For this type the bus number filter refuses even number 0, so there is nothing to choose.
    bus.busType = 5;
    Check({{"bus of type 5: no number", TFilterBusNr::Instance(), &bus, Value(0, 21), 21, false}});
}

TEST_F(Filters, PropertiesOfContextAndOwner)
{
    TFakeDevice device(nullptr, 64);
    TFakeKey key(&device, 1);
    TFakeKey keyWithRes(&device, 2);
    // Matches the ID of the resource below. A subscriber is accepted when its scope, here
    // resourceProvider with the value 9, is the resource the key names.
    keyWithRes.AddInt(QStringLiteral("GlobalResID"), 9);
    TFakeGlobalResource resource(&device, 9);
    TFakeObject subscriber(&device, 3);
    IItemIDProvider* resourceProvider = Owned(&resource, 74);
    TFakeLevelDetect detect(&device, 4);
    // The mode decides which formats are accepted: in mode 1 format 1 passes and format 2 does
    // not.
    detect.AddInt(QStringLiteral("Mode"), 1);
    TFakeObject displayFont(&device, 5), otherFont(&device, 6);
    // The font filter goes by this property. A TFT control takes the font with 0, and a key of the
    // fake's initial type takes the one with 1.
    displayFont.AddInt(QStringLiteral("Intention"), 0);
    otherFont.AddInt(QStringLiteral("Intention"), 1);
    TFakeTFTControl control(&device, 7);
    TFakeKey combiKey(&device, 8);
    // Of the two function numbers only 0x230A lets a key take the entry 255. An object that is not
    // a key, such as detect, may take it without having a function number.
    combiKey.AddInt(QStringLiteral("FunctionID"), 0x230A);
    TFakeKey otherKey(&device, 10);
    otherKey.AddInt(QStringLiteral("FunctionID"), 0x2301);
    // A key without GlobalResID refuses a real subscriber but still accepts the entry 0, so a
    // reference can be left empty. When the context is the resource itself, its own ID is matched
    // and no property is needed.
    Check({
        {"subscriber: key without GlobalResID", TFilterSubscriberOwner::Instance(), &key,
         Owned(&subscriber, 75, resourceProvider), 75, false},
        {"subscriber: key without GlobalResID, none", TFilterSubscriberOwner::Instance(), &key, Value(0, 75), 75, true},
        {"subscriber of the key's resource", TFilterSubscriberOwner::Instance(), &keyWithRes,
         Owned(&subscriber, 75, resourceProvider), 75, true},
        {"subscriber of the resource itself", TFilterSubscriberOwner::Instance(), &resource,
         Owned(&subscriber, 75, resourceProvider), 75, true},
        {"LV format 1", TFilterLVFormat::Instance(), &detect, Value(1, 17), 17, true},
        {"LV format 2 in mode 1", TFilterLVFormat::Instance(), &detect, Value(2, 17), 17, false},
        {"LV format of a key", TFilterLVFormat::Instance(), &key, Value(0, 17), 17, false},
        {"font for a control", TFilterFontTypes::Instance(), &control, Owned(&displayFont, 36), 36, true},
        {"other font for a control", TFilterFontTypes::Instance(), &control, Owned(&otherFont, 36), 36, false},
        {"font for a key", TFilterFontTypes::Instance(), &key, Owned(&otherFont, 36), 36, true},
        {"display font for a key", TFilterFontTypes::Instance(), &key, Owned(&displayFont, 36), 36, false},
        {"(All) for a combined-logic key", TFilterCombinedLogicNr::Instance(), &combiKey, Value(255, 33), 33, true},
        {"(All) for another key", TFilterCombinedLogicNr::Instance(), &otherKey, Value(255, 33), 33, false},
        {"(All) for another object", TFilterCombinedLogicNr::Instance(), &detect, Value(255, 33), 33, true},
    });
    // The key type overrides the rule seen above: type 11 also accepts the font with Intention 0,
    // and type 8 accepts that one but refuses the font with Intention 1.
    key.keyType = 11;
    Check({{"virtual key takes every font", TFilterFontTypes::Instance(), &key, Owned(&displayFont, 36), 36, true}});
    key.keyType = 8;
    Check({{"soft button takes display fonts", TFilterFontTypes::Instance(), &key, Owned(&displayFont, 36), 36, true},
           {"soft button refuses others", TFilterFontTypes::Instance(), &key, Owned(&otherFont, 36), 36, false}});
}

TEST_F(Filters, WizardPartLists)
{
    TFakeWizard wizard(nullptr, 1);
    // The mode is part of the list names below, so it selects which lists the filters find.
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 7);
    lists.lists[QStringLiteral("WizMode7_ModulesIO")] = {100, 101, 102};
    lists.lists[QStringLiteral("WizMode7_ModPlemora")] = {100, 0};
    // Together with value 100, which has no part entry, this gives three situations: no part
    // known, a status that is checked against the item filter, and the status 0x7FFFFFFF, which
    // passes without that check.
    lists.parts[101] = {11, 3};          // status 3
    lists.parts[102] = {12, 0x7FFFFFFF}; // status not set
    TFakeObject other(nullptr, 2);
    // The item filter is still 0 here, so 101 is refused although the list contains it, while 100
    // and 102 pass. Value 103 fails earlier, as it is not in the list.
    Check({
        {"not the wizard", TWizardMultiIOModFilter::Module(2), &other, Value(100, 109), 109, false},
        {"fader parts: no list", TWizardModePartsFilter::FaderParts(), &wizard, Value(100, 109), 109, false},
        {"in the list, no part definition", TWizardMultiIOModFilter::Module(2), &wizard, Value(100, 109), 109, true},
        {"not in the list", TWizardMultiIOModFilter::Module(2), &wizard, Value(103, 109), 109, false},
        {"status outside the item filter", TWizardMultiIOModFilter::Module(2), &wizard, Value(101, 109), 109, false},
        {"status not set", TWizardMultiIOModFilter::Module(2), &wizard, Value(102, 109), 109, true},
    });
    lists.itemFilter = 1u << 3;
    // Makes the filters work out their answers again with the new mask, in which bit 3 now admits
    // the status of part 101.
    ClearObjectFilterCaches();
    Check({{"status in the item filter", TWizardMultiIOModFilter::Module(2), &wizard, Value(101, 109), 109, true}});
    lists.itemFilter = 0;
    // The same number as the part type entered for value 101, which is the candidate of the next
    // row.
    wizard.usedPartType = 11;
    Check({{"a part the wizard uses", TWizardMultiIOModFilter::Module(2), &wizard, Value(101, 109), 109, true}});
    // Module places: place 1 and 2 filled, place 1 cannot be emptied, place 2 can.
    wizard.places = 4;
    // Places count from 1: entries 1 and 2 hold part 100, entries 3 and 4 are empty, and entry 0
    // is not a place.
    wizard.modules = {0, 100, 100, 0, 0};
    Check({{"empty place 1 before 2", TWizardMultiIOModFilter::Module(1), &wizard, Value(0, 109), 109, false},
           {"empty place 2", TWizardMultiIOModFilter::Module(4), &wizard, Value(0, 109), 109, true}});
    // Value 100 was accepted in mode 7. The fake has no lists for mode 3, so the same question now
    // gets no.
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 3);
    Check({{"mode 3 has no list of module 2", TWizardMultiIOModFilter::Module(2), &wizard, Value(100, 109), 109,
            false}});
}

TEST_F(Filters, ListsAreCachedUntilCleared)
{
    TFakeDevice device(nullptr, 64);
    device.AddInt(QStringLiteral("WizType"), 7);
    TFakeObject context(&device, 1);
    TFakeObject view(&device, 2);
    // Holds the ID of the view that is offered as candidate.
    lists.lists[QStringLiteral("WIZARD_MAINVIEWS")] = {2};
    EXPECT_TRUE(TFilterMasterDfltTFTViews::Instance()->Accept(&context, Owned(&view, 26), FindIDSchema(26)));
    lists.lists[QStringLiteral("WIZARD_MAINVIEWS")] = {};
    // Still accepted though the list is now empty, because the filter answers from the copy it
    // loaded for the first call. The load count of 1 confirms that the fake was not asked again.
    EXPECT_TRUE(TFilterMasterDfltTFTViews::Instance()->Accept(&context, Owned(&view, 26), FindIDSchema(26)));
    EXPECT_EQ(lists.loads, 1);
    ClearObjectFilterCaches();
    // After clearing, the list is loaded a second time and, being empty, no longer contains view
    // 2.
    EXPECT_FALSE(TFilterMasterDfltTFTViews::Instance()->Accept(&context, Owned(&view, 26), FindIDSchema(26)));
    EXPECT_EQ(lists.loads, 2);
}

// The texts are compared as a whole, so a change of wording in a filter has to be made here too.
TEST_F(Filters, Descriptions)
{
    EXPECT_EQ(TFilterTFTElemType::ButtonList()->GetDescription(),
              QStringLiteral("Filtering TFT elements for those of having element type 24"));
    EXPECT_EQ(TAMXGroupFilter::Instance()->GetDescription(), QStringLiteral("Filtering Automix Groups"));
    EXPECT_EQ(TFilterProjectTFTViews::Instance()->GetDescription(),
              QStringLiteral("Includes all TFT Views of project + 'None'"));
    EXPECT_EQ(TNoFilter::Instance()->GetDescription(), QStringLiteral("Accepts all values"));
}

TEST(IDGenerators, ViewTextOfDefaultViewKeys)
{
    InitQuorData();
    {
        // The fakes live in an inner block so that they are gone before DeinitQuorData runs.
        TFakeKey key(nullptr, 1);
        TFakeObject other(nullptr, 2);
        // Value 0 reads "(Default)" only for a key whose function is 0xA003 or 0xA001. With
        // function 0xA002, or with a context that is not a key, the same value reads "(None)".
        const struct
        {
            quint32 function, value;
            IBlockObject* context;
            const char* text;
        } cases[] = {
            {0xA003, 0, &key, "(Default)"}, {0xA003, 5, &key, "(None)"},   {0xA001, 0, &key, "(Default)"},
            {0xA002, 0, &key, "(None)"},    {0xA003, 0, &other, "(None)"},
        };
        for (const auto& c : cases) {
            // Also set for the row whose context is the other object, where it must have no
            // influence on the text.
            key.function = c.function;
            EXPECT_EQ(TGetViewText::Instance()->GetText(c.value, c.context), QString::fromLatin1(c.text));
        }
        bool valid = false;
        // A generator returns a number even when it has no valid one, here 0 and 1, so a caller
        // has to look at the flag and not at the result.
        EXPECT_EQ(TSubscriberIDGen::Instance()->Generate(&other, valid), 0u); // no project
        EXPECT_FALSE(valid);
        EXPECT_EQ(TIDGenColors::Instance()->Generate(&other, valid), 1u); // not in a palette
        EXPECT_FALSE(valid);
    }
    DeinitQuorData();
}

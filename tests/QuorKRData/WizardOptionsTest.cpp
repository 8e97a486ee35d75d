// The guided set-up's options on wizard devices of the seed: audio modules that come and go with
// their fader channels, the core's USB audio, the Ember unit, the PC TFT view, and the redirects
// that point the delay view's keys at their views.
#include "WizardSeedFixture.h"

#include "FaderCh.h"
#include "IFaderCh.h"
#include "IFittingProcessor.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"
#include "Layer.h"
#include "UnitItemIdent.h"
#include "WizardData.h"
#include "WizardsConfigHelper.h"

#include "BOBaseVector.h"
#include "IHWPartInfo.h"
#include "IQuorXMLDefined.h"
#include "ListObject.h"

#include <functional>
#include <new>

namespace krtest {
namespace {

using namespace Krd_ns;

// Options are tested by calling the wizard data's change methods directly on a device made from
// the seed, without running a whole set-up. Each test takes counts from the device before and
// after, so a change method that answers true but leaves a unit or channels behind still fails.
// The helpers read the device and not the wizard data, which keeps the two sides of each
// comparison independent.
class WizardOptionsTest : public WizardSeedTest
{
protected:
    // The device's wizard data with the unit table as the applier fills it.
    std::unique_ptr<TWizardData> MakeData(const TWizardDeviceUnits& units, quint8 mode)
    {
        auto data = std::make_unique<TWizardData>(units.device->AsKRO()->AsBO());
        // The mode is stored on its own and need not match the device's: a later test puts mode 6
        // on a device made for mode 3. The setter answers 1 when it takes the value.
        EXPECT_EQ(data->SetPropUInt8(QStringLiteral("WizMode"), mode), 1);
        // Only the units listed here are filled in. The references to the option modules (MADI,
        // Gigabit, Dante, AES67, USB) stay unset, even though the device may already have a USB
        // unit, so an option has to find or make its own module.
        data->m_core = units.core;
        data->m_tftUnit = units.tft;
        data->m_consoleUnits = {units.console};
        data->m_faderModules.assign(units.faderModules.begin(), units.faderModules.end());
        data->m_multiIOBoxes.assign(units.boxes.begin(), units.boxes.end());
        return data;
    }
    static quint32 UnitCount(IBaseDevice* device) { return quint32(device->GetIOUnits().size()); }
    static quint32 FaderChCount(IBaseDevice* device) { return quint32(device->GetFaderChList()->Size()); }
    static quint32 InputCount(IIOUnit* unit)
    {
        // No list is passed because only the returned count matters. The tests expect the device's
        // fader channels to grow by exactly this number when the unit's option goes on.
        return quint32(unit->ListPortSignals(TUnitItemIdent(), 0x40000001, nullptr));
    }
    static QString LabelOf(IIOUnit* unit) { return unit->AsKRO()->GetLabelValue()->GetText(); }
    static quint32 NumberOf(IIOUnit* unit) { return unit->AsKRO()->AsBO()->GetID(); }
    static bool USBSupport(IIOUnit* core)
    {
        return core->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("USBSupport")) != 0;
    }
};

TEST_F(WizardOptionsTest, ModuleOptionsAddAConnectedModuleAndTakeItAwayAgain)
{
    struct Case
    {
        // Pointers to members let one walk cover all four options. The calls below need the extra
        // parentheses, as in (wizard.*c.change)(true), because a function call binds tighter than
        // the .* operator.
        bool (TWizardData::*change)(bool);
        TIOUnitRef TWizardData::*reference;
        const char* type;
        QString label;
    };
    const Case cases[] = {
        {&TWizardData::ChangeMADIOption, &TWizardData::m_madiModule, "PT_WIZ_MADI", QStringLiteral("MADI")},
        {&TWizardData::ChangeGigabitOption, &TWizardData::m_gigabitModule, "PT_WIZ_GIGABIT",
         QStringLiteral("Gigabit Audio")},
        {&TWizardData::ChangeDanteOption, &TWizardData::m_danteModule, "PT_WIZ_DANTE",
         QStringLiteral("Dante Audio")},
        // The AES67 module is named as the hardware database names its part.
        {&TWizardData::ChangeAES67Option, &TWizardData::m_aes67Module, "PT_WIZ_AES67", QString()},
    };
    // One device and one data object serve all four cases in turn, so a case that left its module
    // behind would still be there for the next. The counts are therefore taken anew in each round.
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    ASSERT_NE(units.core, nullptr);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TWizardData& wizard = *data;
        const quint32 unitsBefore = UnitCount(units.device);
        const quint32 channelsBefore = FaderChCount(units.device);

        // Off without a module: nothing to take away.
        EXPECT_FALSE((wizard.*c.change)(false));
        EXPECT_EQ(UnitCount(units.device), unitsBefore);

        ASSERT_TRUE((wizard.*c.change)(true));
        // The reference is read only now because the change method is what sets it.
        IIOUnit* module = wizard.*c.reference;
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetPartType(), TypeOf(c.type));
        // GetPortOf answers 0 for a unit that is not connected, so any other number shows that the
        // module was cabled to the core and not merely added to the device.
        EXPECT_NE(units.core->GetPortOf(module), 0u);
        // A case with an empty label takes the name from the database. The check that follows
        // stops an empty name from matching an equally empty label.
        const QString label = c.label.isEmpty() ? db->GetPartInfo(TypeOf(c.type))->GetName() : c.label;
        EXPECT_FALSE(label.isEmpty());
        // Shown whole: the seed database names the part within a label's 16 characters.
        EXPECT_EQ(LabelOf(module), label);
        EXPECT_EQ(UnitCount(units.device), unitsBefore + 1);
        EXPECT_EQ(FaderChCount(units.device), channelsBefore + InputCount(module));

        // The number is kept while the module still exists. After the option goes off the pointer
        // must not be followed, so the device is asked by number instead.
        const quint32 number = NumberOf(module);
        EXPECT_TRUE((wizard.*c.change)(false));
        EXPECT_EQ(wizard.*c.reference, nullptr);
        EXPECT_EQ(units.device->GetUnit(number), nullptr);
        EXPECT_EQ(UnitCount(units.device), unitsBefore);
        // The sweep took the module's channels with it.
        EXPECT_EQ(FaderChCount(units.device), channelsBefore);
        // With the module gone the option is back where it started, and switching it off again is
        // refused as it was at the top of the round.
        EXPECT_FALSE((wizard.*c.change)(false));
    }
}

TEST_F(WizardOptionsTest, AModuleThatFindsNoPortIsDeletedAgain)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);
    const quint32 before = UnitCount(units.device);
    ASSERT_TRUE(data->ChangeMADIOption(true));
    // The test keeps its own pointer because the second attempt below overwrites the reference in
    // the data.
    IIOUnit* first = data->m_madiModule;

    // The core's MADI place is taken: the second module has nowhere to go.
    EXPECT_FALSE(data->ChangeMADIOption(true));
    // One more than before: the first module stays, and the second, which was made and found no
    // port, is gone again.
    EXPECT_EQ(UnitCount(units.device), before + 1);
    // The failed attempt leaves the reference empty although the first module is still in the
    // device and still cabled, as the next check shows.
    EXPECT_EQ(data->m_madiModule, nullptr);
    EXPECT_NE(units.core->GetPortOf(first), 0u);
}

TEST_F(WizardOptionsTest, OptionsWithoutACoreChangeNothing)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);
    // Cleared after MakeData, so the missing core is the only difference from a set-up in which
    // these options work.
    data->m_core = nullptr;
    const quint32 before = UnitCount(units.device);
    EXPECT_FALSE(data->ChangeMADIOption(true));
    EXPECT_FALSE(data->ChangeAES67Option(true));
    EXPECT_FALSE(data->ChangeUSBOption(true));
    EXPECT_FALSE(data->ChangeEmberOption(true));
    EXPECT_EQ(UnitCount(units.device), before);
    EXPECT_EQ(data->m_madiModule, nullptr);
}

TEST_F(WizardOptionsTest, USBAudioFollowsTheCoresPropertyAndTheUnitAtItsPort)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    ASSERT_NE(units.usb, nullptr);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);
    const quint32 unitsBefore = UnitCount(units.device);
    const quint32 channelsBefore = FaderChCount(units.device);
    // A core whose USB audio is off.
    units.core->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("USBSupport"), 0);
    ASSERT_FALSE(USBSupport(units.core));

    // To the value it has: refused, nothing changes.
    EXPECT_FALSE(data->ChangeUSBOption(false));
    EXPECT_FALSE(USBSupport(units.core));

    EXPECT_TRUE(data->ChangeUSBOption(true));
    EXPECT_TRUE(USBSupport(units.core));
    // MakeData did not fill this reference, so the option itself found the unit at the core's port
    // and stored it.
    EXPECT_EQ(data->m_usbModule, units.usb);
    // No unit was added, yet the channels of the existing USB unit appear. Turning the option on
    // makes channels for its inputs just as adding a module does.
    EXPECT_EQ(FaderChCount(units.device), channelsBefore + InputCount(units.usb));
    EXPECT_FALSE(data->ChangeUSBOption(true));

    EXPECT_TRUE(data->ChangeUSBOption(false));
    EXPECT_FALSE(USBSupport(units.core));
    EXPECT_EQ(data->m_usbModule, nullptr);
    // No unit is made or deleted by the option.
    EXPECT_EQ(UnitCount(units.device), unitsBefore);
}

TEST_F(WizardOptionsTest, USBAudioWithoutTheModuleAtItsPortStaysOff)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    ASSERT_NE(units.usb, nullptr);
    // The unit goes before the data is made, so the core has the property but nothing at the port
    // it speaks for.
    ASSERT_TRUE(units.device->DeleteIOUnit(NumberOf(units.usb)));
    units.core->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("USBSupport"), 0);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);

    EXPECT_FALSE(data->ChangeUSBOption(true));
    // The refusal must also leave the property at 0. Otherwise the core would report USB audio
    // with no unit to carry it.
    EXPECT_FALSE(USBSupport(units.core));
    EXPECT_EQ(data->m_usbModule, nullptr);
}

TEST_F(WizardOptionsTest, TheEmberUnitSitsAtCorePort500)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);
    const quint32 before = UnitCount(units.device);

    // Off with no unit at the port: false, and nothing is deleted.
    EXPECT_FALSE(data->ChangeEmberOption(false));
    EXPECT_EQ(UnitCount(units.device), before);

    ASSERT_TRUE(data->ChangeEmberOption(true));
    IIOUnit* ember = units.core->GetConnectedUnit(500);
    ASSERT_NE(ember, nullptr);
    EXPECT_EQ(ember->GetPartType(), 9124u);
    // The cable is recorded from both sides: port 500 of the core leads to the Ember unit, and
    // port 254 of the Ember unit leads back.
    EXPECT_EQ(ember->GetPortOf(units.core), 254u);
    EXPECT_EQ(LabelOf(ember), QStringLiteral("Ember"));
    // A second one finds the port taken and leaves no unit behind.
    EXPECT_FALSE(data->ChangeEmberOption(true));
    // One unit more than at the start, not two: the refused second call added nothing that stayed.
    EXPECT_EQ(UnitCount(units.device), before + 1);

    const quint32 number = NumberOf(ember);
    EXPECT_TRUE(data->ChangeEmberOption(false));
    EXPECT_EQ(units.device->GetUnit(number), nullptr);
    EXPECT_EQ(UnitCount(units.device), before);
}

TEST_F(WizardOptionsTest, ThePCTFTViewReplacesTheHardwareTFTAndBack)
{
    const TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    ASSERT_NE(units.tft, nullptr);
    std::unique_ptr<TWizardData> data = MakeData(units, 4);
    // The boxes stay where they are.
    ASSERT_EQ(data->SetPropUInt32(QStringLiteral("PCTftViewON_AutoMoveIOMode"), 0), 1);

    // Back to hardware while the hardware is in place: nothing to do.
    EXPECT_FALSE(data->ChangePCTFTView(false));

    ASSERT_TRUE(data->ChangePCTFTView(true));
    // The same unit object is given another part type; it is not replaced by a new one. That is
    // why units.tft can still be used after each change here.
    EXPECT_EQ(units.tft->GetPartType(), 9436u);
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("TFTModuleType")), 9436u);
    // Port 0 means the TFT is no longer cabled to the core once it is shown on the PC.
    EXPECT_EQ(units.core->GetPortOf(units.tft), 0u);
    EXPECT_FALSE(data->ChangePCTFTView(true));

    ASSERT_TRUE(data->ChangePCTFTView(false));
    // The expected type comes from the data's own default for its mode. The check against 0
    // matters because two failed lookups would otherwise compare as equal.
    const quint32 standard = data->GetDefaultTFTType();
    EXPECT_NE(standard, 0u);
    EXPECT_EQ(units.tft->GetPartType(), standard);
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("TFTModuleType")), standard);
}

TEST_F(WizardOptionsTest, ThePCTFTViewIsOnlyForModesFourAndFive)
{
    const TWizardDeviceUnits units = MakeWizardDevice(3);
    std::unique_ptr<TWizardData> data = MakeData(units, 3);
    const quint32 type = units.tft->GetPartType();
    EXPECT_FALSE(data->ChangePCTFTView(true));
    EXPECT_EQ(units.tft->GetPartType(), type);
    // From here the mode is one that allows the view, so the second refusal can only come from the
    // missing TFT unit.
    data->m_tftUnit = nullptr;
    EXPECT_EQ(data->SetPropUInt8(QStringLiteral("WizMode"), 4), 1);
    EXPECT_FALSE(data->ChangePCTFTView(true));
}

// The set-up page reads both options after an undo, which writes the device's units back as new
// objects: a unit the device no longer lists reads as absent and is never touched.
TEST_F(WizardOptionsTest, ThePCTFTViewAndEmberOptionsOfAUnitThatWentReadAsOff)
{
    const TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    std::unique_ptr<TWizardData> data = MakeData(units, 4);
    ASSERT_EQ(data->SetPropUInt32(QStringLiteral("PCTftViewON_AutoMoveIOMode"), 0), 1);
    ASSERT_TRUE(data->ChangePCTFTView(true));
    ASSERT_TRUE(data->ChangeEmberOption(true));
    // Each option is paired with the unit its answer depends on: the TFT unit for the PC view, the
    // core for Ember.
    const struct
    {
        const char* option;
        IIOUnit* unit;
    } cases[] = {{"UsePCTTFViewSW", units.tft}, {"EnableEmber", units.core}};
    // Both options are checked as on before either unit is deleted, so a 0 in the next loop comes
    // from the deletion and not from an option that was never on.
    for (const auto& c : cases)
        EXPECT_EQ(data->GetPropUInt32(QString::fromLatin1(c.option)), 1u) << c.option;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // The data is not told of the deletion and still refers to the unit, so the read that
        // follows has to notice by itself that the unit went.
        ASSERT_TRUE(units.device->DeleteIOUnit(NumberOf(c.unit)));
        EXPECT_EQ(data->GetPropUInt32(QString::fromLatin1(c.option)), 0u);
    }
}

// A unit an undo builds anew may take the memory of the unit that went, and the device lists it: the
// options still read the unit they were set up for, not the one at its address, here one that
// would read as on.
TEST_F(WizardOptionsTest, ThePCTFTViewAndEmberOptionsIgnoreAUnitBuiltInThePlaceOfTheirs)
{
    const TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    std::unique_ptr<TWizardData> data = MakeData(units, 4);
    ASSERT_EQ(data->SetPropUInt32(QStringLiteral("PCTftViewON_AutoMoveIOMode"), 0), 1);
    ASSERT_TRUE(data->ChangePCTFTView(true));
    ASSERT_TRUE(data->ChangeEmberOption(true));
    // Fetched while the core still exists, because the second case needs the Ember unit after the
    // core has been destroyed and rebuilt.
    IIOUnit* ember = units.core->GetConnectedUnit(500);
    ASSERT_NE(ember, nullptr);
    const quint32 noMode = 0;
    const struct
    {
        const char* option;
        IIOUnit* unit;
        // Gives the new unit what the option reads of the old one.
        std::function<void(TIOUnit*, quint32 type)> alike;
    } cases[] = {
        {"UsePCTTFViewSW", units.tft,
         [&](TIOUnit* unit, quint32 type) { unit->SetPartType(type, &noMode, nullptr, nullptr); }},
        {"EnableEmber", units.core,
         [&](TIOUnit* unit, quint32 type) {
             unit->SetPartType(type, &noMode, nullptr, nullptr);
             // Any link to the unit is dropped first, then the pair is cabled again on the ports
             // the option uses, 254 on the Ember unit and 500 on the core. The new core then looks
             // just like one with Ember switched on.
             ember->DisconnectUnit(unit);
             EXPECT_TRUE(ember->ConnectPart(254, unit, 500, false));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_EQ(data->GetPropUInt32(QString::fromLatin1(c.option)), 1u);
        auto* old = dynamic_cast<TIOUnit*>(c.unit);
        ASSERT_NE(old, nullptr);
        // Parent, number and part type are all read before the destructor runs, since nothing may
        // be read from the old unit afterwards.
        Bo_ns::IBlockObject* list = old->GetParent();
        auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(list);
        ASSERT_NE(vector, nullptr);
        const quint32 number = NumberOf(old);
        const quint32 type = old->GetPartType();
        void* place = old;
        // Calling the destructor directly ends the unit but does not release its memory. The
        // placement new that follows can therefore build another unit at exactly the same address,
        // which an ordinary delete and new would not guarantee.
        old->~TIOUnit();
        auto* other = new (place) TIOUnit(list, number);
        vector->InsertElem(quint32(-1), other, false);
        c.alike(other, type);
        // Both sides are compared as IIOUnit addresses, the form in which the unit was handed out,
        // because that base may lie at an offset inside a TIOUnit.
        ASSERT_EQ(static_cast<void*>(static_cast<IIOUnit*>(other)), static_cast<void*>(c.unit));
        // The new unit passes the live check, with the old address, number and type. The 0
        // expected next therefore shows that the option tells the two units apart by something
        // other than these.
        ASSERT_TRUE(TWizardsConfigHelper::IsLiveUnit(units.device, other));
        EXPECT_EQ(data->GetPropUInt32(QString::fromLatin1(c.option)), 0u);
    }
}

// Adds the pieces the delay view redirects work on: a channel on the first fader, a view with
// buttons, and the central module's key. Each test leaves out or adds a piece to see which keys
// change.
class WizardRedirectsTest : public WizardOptionsTest
{
protected:
    // A fader channel on layer 0 of the first fader of mixer 0.
    TLayer* PutChannelOnFirstFader(IBaseDevice* device)
    {
        IVirtualMixer* mixer = device->GetVirtualMixerByKey(0);
        // The helpers that return a value use EXPECT, since the ASSERT macros work only in
        // functions returning void. A failure does not leave the helper, so each pointer is tested
        // again before use.
        EXPECT_NE(mixer ? mixer->InsertFaders(2) : nullptr, nullptr);
        IKRRedirector* faders = mixer ? mixer->GetFaders() : nullptr;
        auto* fader = faders && faders->GetCount() > 0 ? dynamic_cast<IFader*>(faders->GetItem(0)) : nullptr;
        EXPECT_NE(fader, nullptr);
        auto* channel = dynamic_cast<IFaderCh*>(device->GetFaderChList()->InsertNew(BO_END_POS));
        EXPECT_NE(channel, nullptr);
        if (!fader || !channel)
            return nullptr;
        EXPECT_TRUE(fader->SetChannel(0, channel, nullptr));
        return dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(0));
    }
    static quint32 CentralViews(IKey* key)
    {
        return key->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("CentralViews"));
    }
    quint16 ViewKeyFunction() const
    {
        // Looked up by name in the seed database, so the buttons get whatever number that database
        // gives the function.
        return quint16(db->GetConstByName(QStringLiteral("KeyFunction.TFTView.ShowViewNr")).Value);
    }
    // TFT view 32 with buttons 1 and 2 that show a view.
    std::vector<IKey*> MakeNavigationView(IBaseDevice* device)
    {
        std::vector<IKey*> keys;
        ITFTScheme* scheme = device->GetTFTScheme();
        ITFTView* view = scheme ? scheme->AddView() : nullptr;
        EXPECT_NE(view, nullptr);
        if (!view)
            return keys;
        view->AsKRO()->AsBO()->SetID(32, Bo_ns::sidNormal);
        for (quint32 id : {1u, 2u}) {
            // Button 1 starts at 10 and ends at 15, button 2 starts at 20 and ends at 25, so the
            // two do not overlap.
            const qint32 left = qint32(id) * 10;
            ITFTControl* control = view->AddControl(TET_BUTTON, TTFTRect{left, 0, left + 5, 5}, nullptr);
            EXPECT_NE(control, nullptr);
            // A button that could not be made is skipped and the list comes back shorter. Callers
            // must check its size before using an index.
            if (!control)
                continue;
            control->AsKRO()->AsBO()->SetID(id, Bo_ns::sidNormal);
            IKey* key = control->GetKey();
            EXPECT_NE(key, nullptr);
            if (key) {
                EXPECT_TRUE(key->SetFunction(ViewKeyFunction()));
                keys.push_back(key);
            }
        }
        return keys;
    }
    IKey* CentralKey(const TWizardDeviceUnits& units)
    {
        auto* carrier = dynamic_cast<IKeyCarrier*>(units.central);
        return carrier ? carrier->GetKey(CentralViewKey) : nullptr;
    }
};

TEST_F(WizardRedirectsTest, TheDelayViewModesPointTheNavigationButtonsAtTheirViews)
{
    for (quint8 mode : {quint8(3), quint8(6)}) {
        SCOPED_TRACE(int(mode));
        // The device is made for mode 3 in both rounds; only the mode stored in the wizard data
        // changes to 6.
        const TWizardDeviceUnits units = MakeWizardDevice(3);
        std::unique_ptr<TWizardData> data = MakeData(units, mode);
        TLayer* layer = PutChannelOnFirstFader(units.device);
        ASSERT_NE(layer, nullptr);
        const std::vector<IKey*> keys = MakeNavigationView(units.device);
        ASSERT_EQ(keys.size(), 2u);
        TWizardsConfigHelper helper(data.get(), db.get(), units.device);

        helper.ApplyDelayViewRedirects();

        // The keys come in the order of their button IDs: button 1 gets view 40 and button 2 gets
        // view 41.
        EXPECT_EQ(CentralViews(keys[0]), 40u);
        EXPECT_EQ(CentralViews(keys[1]), 41u);
        // The first fader's channel carries the delay ("DSPProcessing.dpidDelay"), once.
        EXPECT_EQ(layer->GetDSPPluginCount(7), 1u);
        // Applying the redirects again must find the plugin already on the layer. If it were added
        // on every call, the count would now be 2.
        helper.ApplyDelayViewRedirects();
        EXPECT_EQ(layer->GetDSPPluginCount(7), 1u);
    }
}

TEST_F(WizardRedirectsTest, ModeFourPointsTheCentralModulesKeyAtItsView)
{
    const TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    ASSERT_NE(units.central, nullptr);
    std::unique_ptr<TWizardData> data = MakeData(units, 4);
    ASSERT_NE(PutChannelOnFirstFader(units.device), nullptr);
    IKey* key = CentralKey(units);
    ASSERT_NE(key, nullptr);
    // The delay view's buttons are no business of mode 4.
    const std::vector<IKey*> keys = MakeNavigationView(units.device);
    TWizardsConfigHelper helper(data.get(), db.get(), units.device);

    // Read before the redirects are applied, to compare with afterwards. With no buttons the value
    // is unused, as the loop below has nothing to visit.
    const quint32 untouched = keys.empty() ? 0 : CentralViews(keys[0]);

    helper.ApplyDelayViewRedirects();

    EXPECT_EQ(CentralViews(key), 40u);
    for (IKey* button : keys)
        EXPECT_EQ(CentralViews(button), untouched);
}

TEST_F(WizardRedirectsTest, WithoutAChannelOnTheFirstFaderNothingIsRedirected)
{
    const TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    std::unique_ptr<TWizardData> data = MakeData(units, 4);
    IKey* key = CentralKey(units);
    ASSERT_NE(key, nullptr);
    const quint32 before = CentralViews(key);
    // If the key already showed view 40, the comparison at the end would pass even when the
    // redirect had been applied.
    ASSERT_NE(before, 40u);
    TWizardsConfigHelper helper(data.get(), db.get(), units.device);

    helper.ApplyDelayViewRedirects();

    EXPECT_EQ(CentralViews(key), before);
}

} // namespace
} // namespace krtest

// Global labels: the properties of the database's class, the label text and its default, the
// number from the label's provider, the master device, the editor's actions on a "Device"
// property, and labels written and read back in every stream form.
#include "IOUnitFixture.h"
#include "StreamForms.h"

#include "Audio.h"
#include "GlobalData.h"
#include "GlobalLabel.h"
#include "Selector.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace krtest {
namespace {

// Works on the base fixture's project and on its device, which the tests address as number 9.
class GlobalLabelTest : public IOUnitTest
{
protected:
    TGlobalData* Global() { return dynamic_cast<TGlobalData*>(project->GetGlobalData()); }
    TGlobalLabel* Add(quint32 number)
    {
        return dynamic_cast<TGlobalLabel*>(Global()->AddGlobalLabel(number));
    }
    // The two references a definition may add: the device and one of its selectors.
    static void AddDeviceAndSelector(TGlobalLabel* label, bool withSelector)
    {
        // CreateProperties takes a prefix of this array: a count of 1 gives just "Device", so that
        // entry must stay first.
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Device"),
             ttyp(QStringLiteral("KR5_DEVICES_GLOBALLABEL"), label->AsBO(), nullptr), *tstorLocalStored(),
             taccDirect(), tpresDefault()},
            {QStringLiteral("Selector"), ttyp(QStringLiteral("KR5_SELECTORS_ALL"), label->AsBO(), nullptr),
             *tstorLocalStored(), taccDirect(), tpresDefault()},
        };
        label->CreateProperties(set, withSelector ? 2 : 1, FIXED_PROP_GROUP);
    }
};

TEST_F(GlobalLabelTest, TheDatabaseGivesThePropertiesAndTheNameTheLabel)
{
    TGlobalLabel* label = Add(4);
    ASSERT_NE(label, nullptr);
    for (const char* name : {"Name", "Value", "MasterDevice"})
        EXPECT_NE(label->FindProperty(QLatin1String(name), false), nullptr) << name;
    EXPECT_EQ(label->GetID(), 4u);
    EXPECT_EQ(label->GetItemIDProvider()->GetID(), 4u);
    EXPECT_EQ(label->GetTypeName(), QStringLiteral("GlobalLabel"));
    // The base class has its own short type name. The default label below uses the derived one,
    // hence "(GlobalLabel 4)" and not "(GL 4)".
    EXPECT_EQ(TGlobalLabelBase(nullptr).GetTypeName(), QStringLiteral("GL"));
    // Without a name: the default label of its type and number.
    EXPECT_EQ(label->GetLabel(), QStringLiteral("(GlobalLabel 4)"));
    ASSERT_EQ(label->SetPropText(QStringLiteral("Name"), QStringLiteral("News")), 1);
    EXPECT_EQ(label->GetLabel(), QStringLiteral("News"));
    // An empty name counts as no name and brings back the default made from type and number.
    label->SetPropText(QStringLiteral("Name"), QString());
    EXPECT_EQ(label->GetLabel(), QStringLiteral("(GlobalLabel 4)"));

    EXPECT_EQ(label->GetDevice(), nullptr);
    // "MasterDevice" holds a number, which GetDevice resolves to the device object; until a number
    // is set it gives null.
    label->SetPropUInt32(QStringLiteral("MasterDevice"), 9);
    EXPECT_EQ(label->GetDevice(), static_cast<IBaseDevice*>(device));
}

TEST_F(GlobalLabelTest, TheEditorsActionsOnTheDevice)
{
    auto* selector = dynamic_cast<TSelector*>(
        device->GetAudioSystem()->GetVector(TAudio::Selectors)->InsertNew(BO_END_POS));
    ASSERT_NE(selector, nullptr);
    const quint32 selectorNumber = selector->GetItemIDProvider()->GetID();
    // The table uses 0 for a selector that was reset, so the real number must differ from it.
    ASSERT_NE(selectorNumber, 0u);
    TGlobalLabel* label = Add(2);
    ASSERT_NE(label, nullptr);
    AddDeviceAndSelector(label, true);
    IQuorProperty* deviceProperty = label->FindProperty(QStringLiteral("Device"), false);
    IQuorProperty* nameProperty = label->FindProperty(QStringLiteral("Name"), false);
    ASSERT_TRUE(deviceProperty && nameProperty);
    const QString selectorName = QStringLiteral("Selector");
    struct Case
    {
        const char* name;
        IQuorProperty* property;
        const char* action;
        quint32 device; // "Device" before
        bool answer;
        quint32 selector; // "Selector" after
    };
    // The answer says whether the action was handled, not whether a value changed: the reset
    // without a device answers true and leaves the selector. A null property, an empty action, the
    // "Name" property and the unknown action "Reset" answer false. The parent action answers true
    // and leaves the number alone.
    const Case cases[] = {
        {"no property", nullptr, "ResetSelector", 9, false, selectorNumber},
        {"no action", deviceProperty, "", 9, false, selectorNumber},
        {"another property", nameProperty, "ResetSelector", 9, false, selectorNumber},
        {"another action", deviceProperty, "Reset", 9, false, selectorNumber},
        // Without a device the selector stays, and the action is still handled.
        {"reset without a device", deviceProperty, "ResetSelector", 0, true, selectorNumber},
        {"reset with a device", deviceProperty, "ResetSelector", 9, true, 0},
        {"parent", deviceProperty, "UpdateSelectorParent", 9, true, selectorNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set anew for each case, since a reset in an earlier row leaves the
        // selector at 0. The assertion that follows makes sure the starting number has taken hold.
        label->SetPropUInt32(QStringLiteral("Device"), c.device);
        label->SetPropUInt32(selectorName, selectorNumber);
        ASSERT_EQ(label->GetPropUInt32(selectorName), selectorNumber);
        EXPECT_EQ(label->DoXMLAction(c.property, QLatin1String(c.action)), c.answer);
        EXPECT_EQ(label->GetPropUInt32(selectorName), c.selector);
    }
    // The selectors offered are the chosen device's: the reference's parent is what "Device"
    // resolves to, whatever it had before.
    IItemIDRefBase* deviceReference = label->GetItemIDRefProperty(QStringLiteral("Device"));
    IItemIDRefBase* selectorReference = label->GetItemIDRefProperty(selectorName);
    ASSERT_TRUE(deviceReference && selectorReference);
    // Puts in a scope that is not the device, here the selector's own provider. The check before
    // the action proves that the two differ, so the equality afterwards must come from the action.
    // "Device" still holds 9 from the last row.
    selectorReference->SetScope(selector->GetItemIDProvider());
    ASSERT_NE(selectorReference->GetScope(), deviceReference->GetProvider(0));
    EXPECT_TRUE(label->DoXMLAction(deviceProperty, QStringLiteral("UpdateSelectorParent")));
    EXPECT_EQ(selectorReference->GetScope(), deviceReference->GetProvider(0));

    // Without a selector the parent action has nothing to do.
    TGlobalLabel* plain = Add(3);
    // Here the definition lacks "Selector". The parent action then answers false, but the reset
    // still answers true, as in the row without a device.
    AddDeviceAndSelector(plain, false);
    EXPECT_FALSE(plain->DoXMLAction(plain->FindProperty(QStringLiteral("Device"), false),
                                    QStringLiteral("UpdateSelectorParent")));
    EXPECT_TRUE(plain->DoXMLAction(plain->FindProperty(QStringLiteral("Device"), false),
                                   QStringLiteral("ResetSelector")));
}

TEST_F(GlobalLabelTest, LabelsComeBackInEveryStreamForm)
{
    // Numbers 1 and 7 leave a gap, so a reader that numbered the labels by position would give 1
    // and 2 and fail.
    TGlobalLabel* named = Add(1);
    TGlobalLabel* unnamed = Add(7);
    ASSERT_TRUE(named && unnamed);
    named->SetPropText(QStringLiteral("Name"), QStringLiteral("News"));
    named->SetPropText(QStringLiteral("Value"), QStringLiteral("On air at nine"));
    named->SetPropUInt32(QStringLiteral("MasterDevice"), 9);
    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.form);
        // A fresh project for each form, so labels read in one form cannot stand in for labels
        // lost in the next.
        TKRProject other(nullptr, 0, nullptr);
        WriteAndReadBack(form, project.get(), &other);
        TKRObjectVec* labels = dynamic_cast<TGlobalData*>(other.GetGlobalData())->GetGlobalLabels();
        ASSERT_EQ(labels->Size(), 2u);
        auto* first = dynamic_cast<TGlobalLabel*>(labels->GetByID(1));
        auto* second = dynamic_cast<TGlobalLabel*>(labels->GetByID(7));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GetLabel(), QStringLiteral("News"));
        EXPECT_EQ(first->GetPropertyText(QStringLiteral("Value"), nullptr, QString()),
                  QStringLiteral("On air at nine"));
        // Compared as the stored number rather than through GetDevice, so the check does not
        // depend on resolving a device in the other project.
        EXPECT_EQ(first->GetPropUInt32(QStringLiteral("MasterDevice")), 9u);
        EXPECT_EQ(first->GetItemIDProvider()->GetID(), 1u);
        // The unnamed label comes back without a name: its text is the default, made from the
        // number 7 that was read.
        EXPECT_EQ(second->GetLabel(), QStringLiteral("(GlobalLabel 7)"));
        EXPECT_EQ(second->GetItemIDProvider()->GetID(), 7u);
        // The project's register must lead to the very provider the label owns, not to a second
        // one with the same number.
        EXPECT_EQ(other.AsIR()->FindProvider(&TGlobalLabel::Schema(), nullptr, 7),
                  second->GetItemIDProvider());
    }
}

} // namespace
} // namespace krtest

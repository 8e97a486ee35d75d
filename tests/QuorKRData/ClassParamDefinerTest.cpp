// The type-definition functions of the reference values: the parameter lists
// they build from the type definition, the owner's project and providers and
// the property's XML definition, also when reached through a property type.
#include "QuorPotIDDef.h"
#include "AudioID.h"
#include "ClassParamDefiners.h"
#include "ColorRef.h"

#include "ProjectFixture.h"

#include "FakeHWDB.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "GlobalData.h"
#include "GlobalResource.h"
#include "Key.h"
#include "HWFitter.h"
#include "IDSchemes.h"
#include "QuorStreamNameIDDef.h"
#include "LocationName.h"
#include "LogicProviderID.h"

#include "CharFilter.h"
#include "IItemIDProviding.h"
#include "ItemID.h"
#include "ItemRegister.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorClassInfo.h"
#include "QuorItemIDDef.h"
#include "QuorPropertySource.h"
#include "ttyp.h"

#include <map>

namespace {

using namespace krtest;
using PD = TQuorPropertyData;

// An XML property definition as the definers read it.
class TXMLSource final : public IQuorPropertySource
{
public:
    // The pair type is that of the map's own elements, so the list goes straight into the map.
    // With a name given twice, the first entry stays.
    TXMLSource(std::initializer_list<std::pair<const QString, QString>> values) : m_values(values) {}
    bool HasValue(const QString& name) const override { return m_values.count(name) > 0; }
    // A missing value counts as true, and so does any text other than "0", an empty one included.
    bool GetBool(const QString& name) const override { return !HasValue(name) || m_values.at(name) != u"0"; }
    // A missing value gives 1, a text that is no number gives 0. A definer that needs another
    // default has to ask HasValue first.
    qint32 GetInt(const QString& name) const override { return HasValue(name) ? m_values.at(name).toInt() : 1; }
    QString GetText(const QString& name) const override { return HasValue(name) ? m_values.at(name) : QString(); }
    // Overwrites an existing value but never adds one; for an unknown name it returns false and
    // changes nothing. The method is const in the interface, which is why the map is mutable.
    bool SetSubItemText(const QString& name, const QString& text) const override
    {
        if (!HasValue(name))
            return false;
        m_values[name] = text;
        return true;
    }

private:
    mutable std::map<QString, QString> m_values;
};

// The definers receive the owner as a number. The parameter type makes the compiler convert to
// IBlockObject before the cast, so the number is the address of that interface part whatever class
// the owner has; 0 stands for no owner.
quintptr Owner(IBlockObject* owner)
{
    return reinterpret_cast<quintptr>(owner);
}

// For parameters that hold a pointer; numbers and texts are read from GetParams directly. The
// index is not checked here, so tests secure the count first where it is in doubt.
void* Param(const TQuorClassInfo& info, int index)
{
    return info.GetParams()[index].GetPointer();
}

// Provides a project and a location name inside it. The location is the usual owner in these
// tests: from it the definers find their way to the project's registers and providers.
class ClassParamDefiner : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        location = std::make_unique<TLocationName>(project.get());
    }
    void TearDown() override
    {
        // The child goes before its project, and both before the base class takes down its
        // environment. Left to the destructor of the fixture, they would live on past that point.
        location.reset();
        project.reset();
        ProjectTest::TearDown();
    }

    // Builds a definition for a scheme from the ID table. An unknown scheme is reported with
    // EXPECT, since ASSERT can be used just in functions returning void. The caller has to keep
    // the result, because class infos built from it store its address.
    TQuorItemIDDef ItemDef(quint32 scheme)
    {
        const TObjectIDSchema* schema = FindIDSchema(scheme);
        EXPECT_NE(schema, nullptr) << scheme;
        return TQuorItemIDDef(schema, TNoFilter::Instance(), 0);
    }

    std::unique_ptr<TKRProject> project;
    std::unique_ptr<TLocationName> location;
};

} // namespace

// The options come from three places in falling priority: "Options" in the XML gives 6, else the
// fourth declared parameter gives 9, else 1. In the last case the third parameter, 5, must not be
// mistaken for the options.
TEST_F(ClassParamDefiner, AudioReferencesTakeOptionsFromTheXMLThenTheDeclarationThenOne)
{
    TQuorAudioIDDef def;
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<const QString, QString>> xml;
        TQuorVarParam declared;
        quint32 options;
        quint32 subChannel;
    } const cases[] = {
        {"from the XML", {{"Options", "6"}, {"SubChannel", "3"}, {"Relation", "Gain"}}, TQuorVarParam(), 6, 3},
        {"declared", {{"Relation", "Gain"}}, TQuorVarParam(PD(0u), PD(0u), PD(0u), PD(9u)), 9, 0},
        {"fewer than four declared", {{"Relation", "Gain"}}, TQuorVarParam(PD(0u), PD(0u), PD(5u)), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLSource xml(c.xml);
        TQuorClassInfo info(def.GetClassID(), c.declared);
        ASSERT_TRUE(DefineAudioReference(&def, Owner(location.get()), &xml, &info));
        ASSERT_EQ(info.GetParamCount(), 4);
        EXPECT_EQ(Param(info, 0), static_cast<void*>(project->GetRegisteredValues(2)));
        EXPECT_EQ(info.GetParams()[1].AsText(), QStringLiteral("Gain"));
        // A missing "SubChannel" must give 0, although GetInt of the XML source answers 1 for a
        // missing name.
        EXPECT_EQ(quint32(info.GetParams()[2]), c.subChannel);
        EXPECT_EQ(quint32(info.GetParams()[3]), c.options);
    }
    // Without an XML definition the class info stays as it is.
    TQuorClassInfo untouched(def.GetClassID(), TQuorVarParam(PD(7u)));
    // Without XML the function still reports success. The one declared parameter is left in place
    // and not replaced by the list of four.
    EXPECT_TRUE(DefineAudioReference(&def, Owner(location.get()), nullptr, &untouched));
    EXPECT_EQ(untouched.GetParamCount(), 1);
}

// Options follow the same priority as for audio references, but the declared value is the third
// parameter and the last resort is the type definition's own number, here 4.
TEST_F(ClassParamDefiner, LogicAndPotReferencesNameTheirRegisterRelationAndOptions)
{
    TQuorLogicIDDef logic(4);
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<const QString, QString>> xml;
        TQuorVarParam declared;
        quint32 options;
    } const cases[] = {
        {"from the XML", {{"Options", "3"}}, TQuorVarParam(PD(0u), PD(0u), PD(8u)), 3},
        {"declared", {}, TQuorVarParam(PD(0u), PD(0u), PD(8u)), 8},
        {"the definition's default", {}, TQuorVarParam(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLSource xml(c.xml);
        TQuorClassInfo info(logic.GetClassID(), c.declared);
        ASSERT_TRUE(DefineLogicReference(&logic, Owner(location.get()), &xml, &info));
        ASSERT_EQ(info.GetParamCount(), 3);
        EXPECT_EQ(Param(info, 0), static_cast<void*>(project->GetRegisteredValues(1)));
        EXPECT_EQ(quint32(info.GetParams()[2]), c.options);
    }

    TQuorPotIDDef pot(0x3FFFFFF, nullptr);
    TXMLSource relation({{"Relation", "Fader"}});
    TQuorClassInfo info(pot.GetClassID());
    ASSERT_TRUE(DefinePotReference(&pot, Owner(location.get()), &relation, &info));
    EXPECT_EQ(Param(info, 0), static_cast<void*>(project->GetRegisteredValues(3)));
    EXPECT_EQ(info.GetParams()[1].AsText(), QStringLiteral("Fader"));
    // The class info refers to the Kinds member of the definition by address, so the definition
    // has to live as long as the info and the values made from it.
    EXPECT_EQ(Param(info, 2), static_cast<const void*>(&pot.Kinds));

    // An owner outside any project gets no register, and the result is still true.
    TQuorClassInfo loose(logic.GetClassID());
    // Unlike the audio definer, this one fills in its parameters even without XML: the register is
    // null and the relation is empty.
    EXPECT_TRUE(DefineLogicReference(&logic, 0, nullptr, &loose));
    EXPECT_EQ(Param(loose, 0), nullptr);
    EXPECT_TRUE(loose.GetParams()[1].AsText().isEmpty());
}

TEST_F(ClassParamDefiner, ProviderStreamAndIndexedDefinitionsComeFromTheTypeDefinition)
{
    TQuorLogicProviderIDDef logicProvider(1, 1, 1, 0);
    TQuorClassInfo logicInfo(logicProvider.GetClassID());
    ASSERT_TRUE(DefineLogicProviderReference(&logicProvider, 0, nullptr, &logicInfo));
    // The logic provider's parameter is the definition itself, by address, whereas the pot
    // provider below gets its two numbers by value. Just the first depends on the definition
    // staying alive.
    EXPECT_EQ(Param(logicInfo, 0), static_cast<void*>(&logicProvider));

    TQuorPotProviderIDDef potProvider(1, 23);
    TQuorClassInfo potInfo(potProvider.GetClassID());
    ASSERT_TRUE(DefinePotProviderReference(&potProvider, 0, nullptr, &potInfo));
    EXPECT_EQ(quint32(potInfo.GetParams()[0]), 1u);
    EXPECT_EQ(quint32(potInfo.GetParams()[1]), 23u);

    TQuorStreamNameIDDef stream(32, 64, CharsFWCompliant);
    TQuorClassInfo streamInfo(stream.GetClassID());
    ASSERT_TRUE(DefineStreamNameReference(&stream, 0, nullptr, &streamInfo));
    ASSERT_EQ(streamInfo.GetParamCount(), 4);
    // The first parameter is the start text, which stays empty; the two lengths and the filter
    // follow in the order of the definition's constructor.
    EXPECT_TRUE(streamInfo.GetParams()[0].AsText().isEmpty());
    EXPECT_EQ(quint32(streamInfo.GetParams()[1]), 32u);
    EXPECT_EQ(quint32(streamInfo.GetParams()[2]), 64u);
    EXPECT_EQ(Param(streamInfo, 3), static_cast<const void*>(CharsFWCompliant));

    TBaseQuorDataTypeDef colour(&TColorRef::ClassID, 29);
    TXMLSource indexed({{"Value", "3"}, {"Index", "5"}});
    TQuorClassInfo colourInfo(&TColorRef::ClassID);
    ASSERT_TRUE(DefineIndexedValue(&colour, 0, &indexed, &colourInfo));
    // The definition goes in by address, "Value" and "Index" as the texts of the XML, so "5" is
    // not turned into a number here. Without XML the index stays an empty text.
    EXPECT_EQ(Param(colourInfo, 0), static_cast<void*>(&colour));
    EXPECT_EQ(colourInfo.GetParams()[1].AsText(), QStringLiteral("3"));
    EXPECT_EQ(colourInfo.GetParams()[2].AsText(), QStringLiteral("5"));
    TQuorClassInfo bare(&TColorRef::ClassID);
    ASSERT_TRUE(DefineIndexedValue(&colour, 0, nullptr, &bare));
    EXPECT_TRUE(bare.GetParams()[2].AsText().isEmpty());
}

TEST_F(ClassParamDefiner, ItemReferencesFindTheProviderOfTheirSchemeForTheOwner)
{
    // Covers the three outcomes of the provider search: a scheme that has a provider but not for
    // this owner, one that the owner provides itself, and one with no rule at all. The missing
    // provider is null and no failure.
    struct Case
    {
        const char* name;
        quint32 scheme;
        bool locationProvides; // else none
    } const cases[] = {
        {"fader channel without a device", 7, false},
        {"subscriber: the owner itself", 75, true},
        {"a scheme outside the table", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorItemIDDef def = ItemDef(c.scheme);
        TQuorClassInfo info(def.GetClassID());
        ASSERT_TRUE(DefineItemReference(&def, Owner(location.get()), nullptr, &info));
        ASSERT_EQ(info.GetParamCount(), 4);
        EXPECT_EQ(Param(info, 0), static_cast<void*>(project->AsIR()));
        // The definition is converted to its interface before it becomes a void pointer. Whoever
        // reads the parameter gets the address of that interface part, which need not be that of
        // the whole object.
        EXPECT_EQ(Param(info, 1), static_cast<void*>(static_cast<IQuorItemIDDef*>(&def)));
        EXPECT_EQ(Param(info, 2),
                  c.locationProvides ? static_cast<void*>(location->GetItemIDProvider()) : static_cast<void*>(nullptr));
        EXPECT_EQ(quint32(info.GetParams()[3]), def.GetSchema()->DefaultID);
    }
    // A declared first parameter gives the default, cut to 16 bits.
    TQuorItemIDDef def = ItemDef(75);
    // 0x12345 has more than 16 bits; cutting off the upper ones leaves 0x2345, which is 9029.
    TQuorClassInfo declared(def.GetClassID(), TQuorVarParam(PD(0x12345u)));
    ASSERT_TRUE(DefineItemReference(&def, Owner(location.get()), nullptr, &declared));
    EXPECT_EQ(quint32(declared.GetParams()[3]), 0x2345u);

    // A definition with a "Value" of its own is handed the default; one without is left alone.
    TXMLSource withValue{{"Value", "7"}};
    TQuorClassInfo again(def.GetClassID(), TQuorVarParam(PD(0x12345u)));
    ASSERT_TRUE(DefineItemReference(&def, Owner(location.get()), &withValue, &again));
    // The definer writes back into the XML source: the "7" is replaced by "9029", the shortened
    // default as a decimal text.
    EXPECT_EQ(withValue.GetText("Value"), QString::number(0x2345));
    TXMLSource without{{"Options", "1"}};
    TQuorClassInfo plain(def.GetClassID());
    ASSERT_TRUE(DefineItemReference(&def, Owner(location.get()), &without, &plain));
    EXPECT_FALSE(without.HasValue("Value"));
}

TEST_F(ClassParamDefiner, FitterReferencesAreRootedInTheDatabasesRegister)
{
    TQuorItemIDDef def(&Hwinfo_ns::THWFitter::Schema(), TNoFilter::Instance(), 0);
    TFakeHWDB db;
    TItemRegister fitters;
    // The definer is not handed the database, yet it has to take the register from it. The
    // register is declared after db and is set here, before the definer runs.
    db.itemRegister = &fitters;
    TQuorClassInfo info(def.GetClassID());
    ASSERT_TRUE(DefineItemReference(&def, Owner(location.get()), nullptr, &info));
    // The database's register, not the owner's project's.
    EXPECT_EQ(Param(info, 0), static_cast<void*>(static_cast<IItemRegister*>(&fitters)));
    EXPECT_EQ(Param(info, 2), nullptr);
}

TEST_F(ClassParamDefiner, APropertyTypeHandsItsOwnerToTheDefiner)
{
    // Through the registry, as a property declaration builds it.
    TQuorItemIDDef def = ItemDef(75);
    // Constructing the type runs the definer registered for the definition's class. The class info
    // is therefore complete without a direct call of DefineItemReference.
    ttyp type(&def, location.get(), static_cast<IQuorPropertyManager*>(nullptr));
    ASSERT_TRUE(type.IsObjectType());
    ASSERT_NE(type.ClassInfo, nullptr);
    EXPECT_EQ(Param(*type.ClassInfo, 0), static_cast<void*>(project->AsIR()));
    EXPECT_EQ(Param(*type.ClassInfo, 2), static_cast<void*>(location->GetItemIDProvider()));

    // A value made from that class info refers to the owner's provider.
    TQuorClassInfo* info = new TQuorClassInfo(*type.ClassInfo);
    std::unique_ptr<IQuorClass> value(GetQuorClassBroker()->CreateObject(&TItemID::ClassID, location.get(), info));
    auto* reference = dynamic_cast<TItemID*>(value.get());
    ASSERT_NE(reference, nullptr);
    // Closes the circle: the third parameter has become the scope and the first one the register
    // of the finished reference.
    EXPECT_EQ(reference->GetScope(), location->GetItemIDProvider());
    EXPECT_EQ(reference->GetRegister(), project->AsIR());
}

TEST_F(ClassParamDefiner, ColourCodesResolveInThePreviewPaletteAndKeysInTheirResource)
{
    auto* global = dynamic_cast<TGlobalData*>(project->GetGlobalData());
    ASSERT_NE(global, nullptr);
    auto* palettes = dynamic_cast<TColorPalettes*>(global->GetColorPalettes());
    ASSERT_NE(palettes, nullptr);
    // The project has a palette from the start. The null provider expected below for an unselected
    // preview palette thus shows that the first palette is not used as a substitute.
    ASSERT_GE(palettes->Size(), 1u);
    // The second palette is the one selected later, so a definer that simply took the first would
    // be noticed.
    auto* second = dynamic_cast<TColorPalette*>(palettes->InsertNew(BO_END_POS));
    ASSERT_NE(second, nullptr);

    // No preview palette selected: none.
    TQuorItemIDDef colour = ItemDef(34);
    TQuorClassInfo none(colour.GetClassID());
    ASSERT_TRUE(DefineItemReference(&colour, Owner(location.get()), nullptr, &none));
    EXPECT_EQ(Param(none, 2), nullptr);

    // The selection is stored as the ID of the palette and not as a pointer. It is looked up when
    // the definer runs, so the class info built before keeps its null provider.
    global->SetPropUInt32(QStringLiteral("TFTPreviewPalette"), second->GetID());
    TQuorClassInfo selected(colour.GetClassID());
    ASSERT_TRUE(DefineItemReference(&colour, Owner(location.get()), nullptr, &selected));
    EXPECT_EQ(Param(selected, 2), static_cast<void*>(second->GetItemIDProvider()));

    // A key without a "GlobalResID" names no resource.
    ASSERT_NE(global->GetGlobalResources()->InsertNew(BO_END_POS), nullptr);
    TKey key(project.get());
    TQuorItemIDDef subscriber = ItemDef(75);
    TQuorClassInfo unset(subscriber.GetClassID());
    // The same scheme 75 gave the location its own provider. For a key the owner is not the
    // provider; it depends on the resource the key names.
    ASSERT_TRUE(DefineItemReference(&subscriber, Owner(&key), nullptr, &unset));
    EXPECT_EQ(Param(unset, 2), nullptr);
}

// The project's global ID providers: the reserved IDs of the schemas and the
// providers of the database lists of value types, kept in step on a reload.
#include "GlobalIDProvider.h"

#include "Administration.h"
#include "GlobalData.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRIDProvider.h"
#include "IDSchemes.h"
#include "KRObjectVec.h"
#include "ProjectFixture.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "IQuorItemIDDef.h"
#include "ItemIDProvider.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorTestPaths.h"

#include <map>

namespace krtest {
namespace {

// Replaces the static list reader with one that answers from the fixture's own map, so a test
// decides which database lists exist. A project sees the map as it is when built; later edits take
// effect through ReloadProviders.
class GlobalIDProviderTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // The lambda captures this fixture while the reader is static, so TearDown must take the
        // reader out again or it would keep a pointer to a destroyed fixture.
        TIDProviderCollection::SetListReader([this](const QString& name, std::vector<TIDListEntry>& entries,
                                                    quint32& number) {
            const auto it = lists.find(name);
            // An unknown name answers false and leaves both outputs untouched. A known but empty
            // list is different: it answers true with no entries.
            if (it == lists.end())
                return false;
            entries = it->second;
            number = 900;
            return true;
        });
    }
    void TearDown() override
    {
        TIDProviderCollection::SetListReader({});
        ProjectTest::TearDown();
    }

    // The IDs the project's register holds for the schema.
    static std::set<qint32> HeldIDs(TKRProject& project, const TObjectIDSchema* schema)
    {
        TObjectsList list;
        project.AsIR()->GetProviderEntries(schema, list);
        // A set drops order and duplicates, so an ID that the register holds twice would not show
        // here.
        std::set<qint32> ids;
        for (const TListObject& entry : list)
            ids.insert(entry.GetValue());
        return ids;
    }

    std::map<QString, std::vector<TIDListEntry>> lists;
};

TEST_F(GlobalIDProviderTest, ReservedIDsOfTheSchemas)
{
    TKRProject project(nullptr, 0, nullptr);
    TGlobalIDProvider* global = project.GetGlobalIDProvider();
    // Schema number and provided ID, in member order.
    const std::pair<quint32, quint32> expected[] = {
        {0, 0},   {6, 0},   {7, 0},   {26, 0},  {9, 0},   {8, 0},    {22, 0},  {74, 0},  {75, 0},
        {76, 0},  {77, 255}, {78, 0},  {79, 0},  {82, 0},  {34, 0},   {84, 254}, {84, 255}, {102, 65535},
        {95, 0},  {36, 0},  {45, 0},  {33, 255}, {80, 3},  {103, 0},  {35, 255}, {106, 0}, {115, 0},
    };
    // The row index is the provider index, so the table needs ProviderCount rows, here 27 for
    // indexes 0 to 26. A provider inserted in the middle also shifts the member numbers in the
    // cases below.
    for (int i = 0; i < TGlobalIDProvider::ProviderCount; ++i) {
        SCOPED_TRACE(i);
        TItemIDProvider* p = global->GetReservedProvider(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetSchema()->SchemaKey, expected[i].first);
        EXPECT_EQ(p->GetID(), expected[i].second);
        EXPECT_EQ(HeldIDs(project, p->GetSchema()).count(qint32(expected[i].second)), 1u);
    }
    // A reference to mixer 2 has no provider until a mixer gives it.
    EXPECT_EQ(HeldIDs(project, FindIDSchema(77, QStringLiteral("Mixer"))), std::set<qint32>{255});

    struct Case
    {
        quint32 schema;
        int member;
    };
    // Schema 84 has two reserved providers, at indexes 15 and 16, and the lookup gives the later
    // one. Schemas 33 and 35 own rows 21 and 24, yet the lookup answers provider 0 for them.
    // Schema 12 has no row and shares provider 6 with schema 22; 1 and 999 have no row either and
    // fall back to provider 0.
    const Case cases[] = {{84, 16}, {33, 0}, {35, 0}, {12, 6}, {22, 6}, {7, 2}, {115, 26}, {1, 0}, {999, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(global->GetSchemaProvider(c.schema), global->GetReservedProvider(c.member)) << c.schema;
}

TEST_F(GlobalIDProviderTest, ListProvidersFollowTheDatabaseOnReload)
{
    auto* def = dynamic_cast<IQuorItemIDDef*>(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_BUS_TYPE")));
    ASSERT_NE(def, nullptr);
    const quint32 key = def->GetSchema()->SchemaKey;
    // Must be filled before the project is built: the vector is checked below with no reload in
    // between.
    lists[QStringLiteral("BUS_TYPES")] = {{1, QStringLiteral("Standard")}, {2, QStringLiteral("OffAir")},
                                          {3, QStringLiteral("Mix Minus")}};
    TKRProject project(nullptr, 0, nullptr);
    TGlobalIDProvider* global = project.GetGlobalIDProvider();
    TKRObjectVec* vector = global->GetVector(key);
    ASSERT_NE(vector, nullptr);
    ASSERT_EQ(vector->Size(), 3u);
    // Kept to compare addresses after the reload. A provider rebuilt with the same ID and label
    // would still be a different object for whoever holds the old pointer.
    auto* first = dynamic_cast<TKRIDProvider*>(vector->GetByID(1));
    auto* third = dynamic_cast<TKRIDProvider*>(vector->GetByID(3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLabel(), QStringLiteral("Standard"));
    EXPECT_EQ(HeldIDs(project, def->GetSchema()).count(2), 1u);

    // The list loses its second entry and gains a fourth.
    lists[QStringLiteral("BUS_TYPES")] = {{1, QStringLiteral("Standard")}, {3, QStringLiteral("Mix Minus")},
                                          {4, QStringLiteral("Aux")}};
    global->ReloadProviders();
    EXPECT_EQ(global->GetReloadCount(), 1);
    // One entry gone and one added leaves the size at 3, so the size alone proves nothing; the
    // lookups of 2 and 4 show the change.
    EXPECT_EQ(vector->Size(), 3u);
    EXPECT_EQ(vector->GetByID(1), first); // same objects
    EXPECT_EQ(vector->GetByID(3), third);
    EXPECT_EQ(first->GetReloadCount(), 1);
    EXPECT_EQ(vector->GetByID(2), nullptr);
    EXPECT_NE(vector->GetByID(4), nullptr);
    EXPECT_EQ(HeldIDs(project, def->GetSchema()).count(2), 0u);

    // A list the database no longer has removes all of its providers.
    lists.clear();
    global->ReloadProviders();
    // The vector itself survives with its entries gone, so a pointer to it stays usable across
    // reloads.
    EXPECT_EQ(vector->Size(), 0u);
}

// What the editors offer for a value type of a database list: each entry under its item's label,
// with the item's settings behind it (its property manager), not a generic "schema.ID" text.
TEST_F(GlobalIDProviderTest, TheEditorsListTheItemsUnderTheirLabelsWithTheirSettings)
{
    auto* def = dynamic_cast<IQuorItemIDDef*>(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_LV_MODE")));
    ASSERT_NE(def, nullptr);
    // Given in the order 2, 0, 1 but expected as 0, 1, 2: the offered list follows the IDs, not
    // the order of the database.
    lists[QStringLiteral("LEVEL_DETECT_MODES")] = {{2, QStringLiteral("Loudness")}, {0, QStringLiteral("Level")},
                                                   {1, QStringLiteral("True Peak")}};
    TKRProject project(nullptr, 0, nullptr);
    TObjectsList offered;
    project.AsIR()->GetProviderList(nullptr, def, offered);
    const std::pair<qint32, const char*> expected[] = {{0, "Level"}, {1, "True Peak"}, {2, "Loudness"}};
    ASSERT_EQ(offered.Size(), int(std::size(expected)));
    for (int i = 0; i < offered.Size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        EXPECT_EQ(offered[i].GetValue(), expected[i].first);
        EXPECT_EQ(offered[i].Caption(), QString::fromLatin1(expected[i].second));
        auto* provider = offered[i].GetObject<IItemIDProvider>();
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->GetID(), quint32(expected[i].first));
        IQuorPropertyManager* settings = provider->GetOwnerPropertyManager();
        ASSERT_NE(settings, nullptr);
        // The label is read a second way, through the item's property manager, so a right caption
        // without the settings behind it would fail here.
        EXPECT_EQ(settings->GetPropertyText(QStringLiteral("Label"), nullptr, QString()),
                  QString::fromLatin1(expected[i].second));
    }
    // The built-in "Any User" entry reads as itself too.
    TItemIDProvider* any = project.GetGlobalData()->GetAdministration()->GetAnyUserProvider()->GetItemIDProvider();
    EXPECT_EQ(any->GetID(), 15u);
    EXPECT_EQ(any->GetText(static_cast<IBlockObject*>(nullptr)), QStringLiteral("Any User"));
}

TEST_F(GlobalIDProviderTest, TypesThatAreNoItemTypesAreSkipped)
{
    TKRProject project(nullptr, 0, nullptr);
    TGlobalIDProvider* global = project.GetGlobalIDProvider();
    const std::vector<TIDListEntry> items{{1, QStringLiteral("x")}};
    // Two names that give no item type go through the same call. It must return quietly and leave
    // no vector under schema key 0.
    global->LoadProviders(QStringLiteral("ANY"), QStringLiteral("KR5_AUDIOID"), &items);
    global->LoadProviders(QStringLiteral("ANY"), QStringLiteral("NO_SUCH_TYPE"), &items);
    EXPECT_EQ(global->GetVector(0), nullptr);
    // The table is static and needs no project; adding or removing a type list means changing this
    // number too.
    EXPECT_EQ(TGlobalIDProvider::TypeLists().size(), 83u);
}


TEST_F(GlobalIDProviderTest, ListsComeFromTheHardwareDatabaseInUse)
{
    // No list reader of our own: the seed database's named lists are read.
    TIDProviderCollection::SetListReader({});
    // The classes are registered before the database is created and unregistered after it is gone,
    // so its objects do not exist without their registration.
    Hwinfo_ns::RegisterHWInfoClasses();
    auto db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
    auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
    ASSERT_NE(root, nullptr);
    Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
    ASSERT_EQ(import.Import(), Hwinfo_ns::hisOk);
    // Selected before the project is built, because the project loads its lists during
    // construction and is never handed this database.
    db->SetActiveDataSet(root->GetID());
    {
        // The inner scope ends the project before the database is reset, so the project does not
        // outlive the data its lists came from.
        TKRProject project(nullptr, 0, nullptr);
        TGlobalIDProvider* global = project.GetGlobalIDProvider();
        auto* def =
            dynamic_cast<IQuorItemIDDef*>(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_LV_MODE")));
        ASSERT_NE(def, nullptr);
        TKRObjectVec* vector = global->GetVector(def->GetSchema()->SchemaKey);
        ASSERT_NE(vector, nullptr);
        // "LEVEL_DETECT_MODES" names LV 0, R128 2 and TRUEPEAK 1.
        const std::pair<quint32, const char*> expected[] = {
            {0, "LVMODES.LV"}, {2, "LVMODES.R128"}, {1, "LVMODES.TRUEPEAK"}};
        ASSERT_EQ(vector->Size(), 3u);
        for (const auto& [id, label] : expected) {
            SCOPED_TRACE(id);
            auto* provider = dynamic_cast<TKRIDProvider*>(vector->GetByID(id));
            ASSERT_NE(provider, nullptr);
            EXPECT_EQ(provider->GetLabel(), QString::fromLatin1(label));
        }
        EXPECT_EQ(HeldIDs(project, def->GetSchema()), (std::set<qint32>{0, 1, 2}));
    }
    db.reset();
    Hwinfo_ns::UnregisterHWInfoClasses();
}

} // namespace
} // namespace krtest

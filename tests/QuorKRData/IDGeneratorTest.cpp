// New subscriber numbers and colour codes of a project.
#include "FakeProjectObjects.h"
#include "IDGenerators.h"
#include "IDSchemes.h"
#include "ProjectFixture.h"

#include "BOVector.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"

#include <memory>

using namespace krtest;

namespace {

class SubscriberNumbers : public ProjectTest
{
};

// A palette whose colour codes draw their numbers from an ID space.
class TFakePalette : public TFakeObject, public IColorPalette, public IIDSpace
{
public:
    using TFakeObject::TFakeObject;
    IIDSpace* GetColorCodeIDSpace() override { return this; }
    bool IDExists(quint32 id) override { return used.count(id) > 0; }
    quint32 GetHighestUniqueID(quint32 lowest, quint32 highest) override
    {
        const quint32 h = used.empty() ? lowest - 1 : std::max(lowest - 1, *used.rbegin());
        if (h < highest)
            return h + 1;
        return GetLowestUniqueID(lowest);
    }
    quint32 GetLowestUniqueID(quint32 lowest) override
    {
        quint32 c = lowest;
        while (used.count(c))
            ++c;
        return c;
    }
    void RecalcIDs(quint32) override {}
    quint32 GetFreeIDCount(const TObjectIDSchema*) override { return 0; }
    std::set<quint32> used;
};

} // namespace

TEST_F(SubscriberNumbers, AboveTheHighestThenTheFirstGap)
{
    const struct
    {
        const char* name;
        std::vector<quint32> used;
        quint32 expected;
        bool valid;
    } cases[] = {
        {"none in use", {}, 1, true},
        {"1, 2 and 7", {1, 2, 7}, 8, true},
        {"3 and 250", {3, 250}, 1, true},
        {"1, 2 and 250", {1, 2, 250}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKRProject project(nullptr, 2, nullptr);
        TFakeObject owner(&project, 1);
        std::vector<std::unique_ptr<TItemIDProvider>> providers;
        for (quint32 id : c.used)
            providers.push_back(std::make_unique<TItemIDProvider>(id, project.AsIR(), FindIDSchema(75)));
        bool valid = false;
        EXPECT_EQ(TSubscriberIDGen::Instance()->Generate(&owner, valid), c.expected);
        EXPECT_EQ(valid, c.valid);
    }
    TKRProject project(nullptr, 2, nullptr);
    TFakeObject owner(&project, 1);
    std::vector<std::unique_ptr<TItemIDProvider>> all;
    for (quint32 id = 1; id <= 250; ++id)
        all.push_back(std::make_unique<TItemIDProvider>(id, project.AsIR(), FindIDSchema(75)));
    bool valid = true;
    EXPECT_EQ(TSubscriberIDGen::Instance()->Generate(&owner, valid), 251u);
    EXPECT_FALSE(valid);
}

TEST_F(SubscriberNumbers, ColourCodesFrom32To63)
{
    TFakePalette palette(nullptr, 1);
    TFakeObject list(&palette, 2);
    TFakeObject code(&list, 3);
    bool valid = false;
    EXPECT_EQ(TIDGenColors::Instance()->Generate(&code, valid), 32u);
    EXPECT_TRUE(valid);
    palette.used = {1, 40};
    valid = false;
    EXPECT_EQ(TIDGenColors::Instance()->Generate(&code, valid), 41u);
    EXPECT_TRUE(valid);
    for (quint32 n = 32; n <= 63; ++n)
        palette.used.insert(n);
    valid = true;
    EXPECT_EQ(TIDGenColors::Instance()->Generate(&code, valid), 64u);
    EXPECT_FALSE(valid);
}

class ProjectTypes : public ProjectTest
{
};

TEST_F(ProjectTypes, RegisteringTheProjectClassesRegistersTheValueTypes)
{
    EXPECT_NE(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_LOGICID")), nullptr);
    EXPECT_NE(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_DEVICES_ALL")), nullptr);
}

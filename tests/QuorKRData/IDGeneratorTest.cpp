// New subscriber numbers and colour codes of a project.
#include "ColorCode.h"
#include "ColorPalette.h"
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

} // namespace

TEST_F(SubscriberNumbers, AboveTheHighestThenTheFirstGap)
{
    // The new number is the highest in use plus one as long as that stays within 250; otherwise
    // the lowest free number is taken. So 1, 2 and 7 give 8 and not the gap at 3, while 1, 2 and
    // 250 give 3.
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
        // A project per case keeps the numbers of one row out of the next. It is declared before
        // the owner and the providers, so it is destroyed after them.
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
    // The flag starts as the opposite of what is expected, which proves that Generate writes it.
    // The returned 251 has no meaning without looking at the flag.
    bool valid = true;
    EXPECT_EQ(TSubscriberIDGen::Instance()->Generate(&owner, valid), 251u);
    EXPECT_FALSE(valid);
}

// A number the generator does not vouch for is not taken: with every subscriber number in use a
// new subscriber keeps the number it had instead of 251, outside the range.
TEST_F(SubscriberNumbers, ANewProviderKeepsItsNumberWhenTheGeneratorFindsNoValidOne)
{
    TKRProject project(nullptr, 2, nullptr);
    std::vector<std::unique_ptr<TItemIDProvider>> all;
    for (quint32 id = 1; id <= 250; ++id)
        all.push_back(std::make_unique<TItemIDProvider>(id, project.AsIR(), FindIDSchema(75)));
    TFakeObject owner(&project, 1);
    TItemIDProvider fresh(&owner, nullptr, project.AsIR(), FindIDSchema(75), nullptr);
    const quint32 before = fresh.GetID();
    fresh.AssignNewID();
    EXPECT_EQ(fresh.GetID(), before);
    EXPECT_LE(fresh.GetID(), 250u);

    // With a number free the generator's number is taken.
    all.erase(all.begin() + 9); // number 10
    TItemIDProvider next(&owner, nullptr, project.AsIR(), FindIDSchema(75), nullptr);
    next.AssignNewID();
    // The number 250 is still in use, so highest plus one is out of range and the search falls
    // back to the gap just made at 10.
    EXPECT_EQ(next.GetID(), 10u);
}

TEST_F(SubscriberNumbers, ColourCodesFrom32To63)
{
    // A palette without a list holds the 27 built-in colours, 1 to 31.
    TColorPalette palette(nullptr);
    TKRObjectVec* colours = palette.GetColors();
    const auto add = [colours](quint32 id) {
        auto* made = new TColorCode(colours);
        colours->InsertElem(BO_END_POS, made, false);
        made->SetID(id, sidNormal);
    };
    TColorCode code(colours);
    bool valid = false;
    // The built-in colours leave some numbers below 32 free, as 27 colours are spread over 1 to
    // 31. The generator does not hand those out: new colours start at 32.
    EXPECT_EQ(TIDGenColors::Instance()->Generate(&code, valid), 32u);
    EXPECT_TRUE(valid);
    add(40);
    valid = false;
    // Highest plus one again: with 40 in use the answer is 41, although 32 to 39 are free.
    EXPECT_EQ(TIDGenColors::Instance()->Generate(&code, valid), 41u);
    EXPECT_TRUE(valid);
    // Fills the gaps around 40, which exists already and is skipped. After that the result is 64
    // with the flag false, even though numbers below 32 are still free.
    for (quint32 n = 32; n <= 63; ++n) {
        if (!colours->GetByID(n))
            add(n);
    }
    valid = true;
    EXPECT_EQ(TIDGenColors::Instance()->Generate(&code, valid), 64u);
    EXPECT_FALSE(valid);
}

class ProjectTypes : public ProjectTest
{
};

TEST_F(ProjectTypes, RegisteringTheProjectClassesRegistersTheValueTypes)
{
    // The test body registers nothing itself, so both lookups rely on what the base fixture's
    // set-up has done.
    EXPECT_NE(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_LOGICID")), nullptr);
    EXPECT_NE(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_DEVICES_ALL")), nullptr);
}

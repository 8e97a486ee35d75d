// The auto-selector: what a controller with nothing selected selects after an Add, a Remove or a
// context change, the searches for real elements and the selections it keeps per context.
#include "ControllerTestSupport.h"

#include "IAutoSelectBase.h"
#include "TAutoSelectFirst.h"

using namespace ectest;
using namespace Bo_ns;

namespace {

// Counts the questions for objects by flat index.
class TCountingTree : public TTreeController
{
public:
    using TTreeController::TTreeController;
    IQuorEditObject *GetObject(IQuorEditObject *parent, uint32_t index) override
    {
        ++asked;
        return TTreeController::GetObject(parent, index);
    }
    int asked = 0;
};

class AutoSelectTest : public ControllerTest
{
protected:
    static QStringList Selected(TQuorEditControllerBase &c) { return EntryNames(*c.GetSelectedList()); }
};

} // namespace

TEST_F(AutoSelectTest, AfterARemoveTheNeighbourOfWhatWentIsSelected)
{
    // The root list is a, b, c before the removal.
    const struct
    {
        const char *name;
        std::vector<size_t> removed; // rows taken out of the root list
        TQuorECIndexSet indices;     // the flat indices they had
        QStringList selected;
    } cases[] = {
        {"the last: the new last", {2}, {2}, {"b"}},
        {"one in the middle: the one that moved up", {1}, {1}, {"c"}},
        {"the first", {0}, {0}, {"b"}},
        {"two: the smallest index counts", {2, 1}, {1, 2}, {"a"}},
        {"the only ones: nothing", {2, 1, 0}, {0, 1, 2}, {}},
        {"an index read as negative: the first real element", {}, {0xFFFFFFFFu}, {"a"}},
        {"no indices: the element at 0", {}, {}, {"a"}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        TNode saved("saved");
        saved.children.swap(root.children);
        for (auto &child : saved.children)
            root.Add(child->GetName());
        auto c = MakeController();
        Show(*c);
        for (size_t row : tc.removed)
            root.children.erase(root.children.begin() + std::ptrdiff_t(row));
        c->UpdateObjectsList();
        c->ClearSelection(false);
        c->GetAutoSelector()->PerformSelect(c.get(), tc.indices, 7);
        EXPECT_EQ(Selected(*c), tc.selected);
        c.reset();
        root.children.swap(saved.children);
    }
}

TEST_F(AutoSelectTest, AnAddSelectsTheNewElementAndASelectionIsNeverReplaced)
{
    auto c = MakeController();
    Show(*c);
    c->ClearSelection(false);
    c->GetAutoSelector()->PerformSelect(c.get(), {2}, 1);
    EXPECT_EQ(Selected(*c), QStringList{"c"});
    // Something is selected: nothing changes, whatever the action.
    for (TQuorEditControllerAction action : {0u, 1u, 7u})
        EXPECT_FALSE(c->GetAutoSelector()->PerformSelect(c.get(), {0}, action));
    EXPECT_EQ(Selected(*c), QStringList{"c"});
    // An Add without the new element's index selects nothing, not even the first element.
    c->ClearSelection(false);
    EXPECT_FALSE(c->GetAutoSelector()->PerformSelect(c.get(), {}, 1));
    EXPECT_TRUE(Selected(*c).isEmpty());
}

TEST_F(AutoSelectTest, AContextChangeSelectsTheFirstRealElementWithOptionThree)
{
    auto with = MakeController();
    Show(*with);
    EXPECT_EQ(Selected(*with), QStringList{"a"});
    auto without = std::make_unique<TTreeController>();
    without->root = &root;
    TQuorECOptions options = *without->GetOptions();
    options.reset(3);
    without->SetOptions(options);
    without->Initialize();
    Show(*without);
    EXPECT_TRUE(Selected(*without).isEmpty());
}

TEST_F(AutoSelectTest, FindSelectableSearchesOnlyWithinItsBounds)
{
    auto c = MakeController<TCountingTree>();
    Show(*c);
    const struct
    {
        int32_t start, lower, upper, step;
        int32_t found;
        bool asks;
    } cases[] = {
        {0, 0, 3, 1, 0, true},   {2, 0, 3, -1, 2, true}, {1, 1, 3, 1, 1, true},
        {3, 0, 3, 1, -1, false}, {-1, 0, 3, 1, -1, false}, {5, 0, 3, -1, -1, false},
        {0, 1, 3, 1, -1, false}, {0, 0, 3, 0, -1, false},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.start << " in [" << tc.lower << ", " << tc.upper << ") by " << tc.step);
        c->asked = 0;
        EXPECT_EQ(c->GetAutoSelector()->FindSelectable(c.get(), tc.start, tc.lower, tc.upper, tc.step), tc.found);
        EXPECT_EQ(c->asked > 0, tc.asks);
    }
}

TEST_F(AutoSelectTest, SelectionsAreKeptPerContextAndForgottenWhenEmpty)
{
    auto c = MakeController();
    Show(*c);
    IAutoSelectBase *selector = c->GetAutoSelector();
    c->ClearSelection(false);
    c->Select(c->GetObject(nullptr, 1), false);
    c->Select(c->GetObject(nullptr, 2), false);
    selector->SaveSelectionInfos(c.get());
    TQuorECIndexSet saved;
    ASSERT_TRUE(selector->GetSavedSelection(c.get(), saved));
    TQuorECIndexSet byUID;
    ASSERT_TRUE(selector->GetSavedSelectionByUID(*c->GetContextUID(), byUID));
    EXPECT_EQ(saved, byUID);
    TQuorECIndexSet expected;
    c->GetSelectionIndices(expected);
    EXPECT_EQ(saved, expected);
    // The controller's own restore finds it under its context's path.
    TQuorECIndexSet restored;
    EXPECT_TRUE(c->RestoreSelection(restored));
    EXPECT_EQ(restored, expected);

    c->ClearSelection(false);
    selector->SaveSelectionInfos(c.get());
    EXPECT_FALSE(selector->GetSavedSelection(c.get(), saved));
    c->Select(c->GetObject(nullptr, 0), false);
    selector->SaveSelectionInfos(c.get());
    selector->ClearSavedSelections();
    EXPECT_FALSE(selector->GetSavedSelection(c.get(), saved));
}

TEST_F(AutoSelectTest, AWakeUpGetsBackTheSavedSelection)
{
    auto c = MakeController();
    Show(*c);
    c->ClearSelection(false);
    c->Select(c->GetObject(nullptr, 2), false);
    c->GetAutoSelector()->SaveSelectionInfos(c.get());
    c->ClearSelection(false);
    c->SetEditMode(cmWakeUp);
    c->GetAutoSelector()->PerformSelect(c.get());
    EXPECT_EQ(Selected(*c), QStringList{"c"});
}

// The list shrank while the controller slept (the undo of an Add takes the element back): the
// saved place lies past the end. With option 3 the first real element is selected, as when no
// place was saved; without it nothing.
TEST_F(AutoSelectTest, AWakeUpWhoseSavedPlaceIsGoneSelectsTheFirstRealElement)
{
    for (const bool optionThree : {true, false}) {
        SCOPED_TRACE(optionThree ? "option 3" : "without option 3");
        TNode saved("saved");
        saved.children.swap(root.children);
        for (auto &child : saved.children)
            root.Add(child->GetName());
        auto c = MakeController();
        TQuorECOptions options = *c->GetOptions();
        options.set(3, optionThree);
        c->SetOptions(options);
        Show(*c);
        c->ClearSelection(false);
        c->Select(c->GetObject(nullptr, 2), false);
        c->GetAutoSelector()->SaveSelectionInfos(c.get());
        root.children.resize(1);
        c->UpdateObjectsList();
        c->ClearSelection(false);
        c->SetEditMode(cmWakeUp);
        c->GetAutoSelector()->PerformSelect(c.get());
        EXPECT_EQ(Selected(*c), optionThree ? QStringList{"a"} : QStringList{});
        c.reset();
        root.children.swap(saved.children);
    }
}

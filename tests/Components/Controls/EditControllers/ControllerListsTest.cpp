// Filling the lists, their numbering, queries, cells and property texts.
#include "ControllerTestSupport.h"

#include "QuorEditObjectDummy.h"

using namespace ectest;
using namespace Bo_ns;

namespace {
// Lists the names by flat index. The second argument of GetObjectCount includes nested levels, so
// a filled tree is walked whole, and an entry without an object shows as "-".
QStringList Names(TTreeController &c)
{
    QStringList names;
    for (uint32_t i = 0; i < c.GetObjectCount(nullptr, true, false); ++i)
        names << (c.GetObject(nullptr, i) ? c.GetObject(nullptr, i)->GetName() : QStringLiteral("-"));
    return names;
}
} // namespace

TEST_F(ControllerTest, OptionFourNumbersATreeInPreOrder)
{
    auto c = MakeController({4});
    Show(*c);
    EXPECT_EQ(Names(*c), (QStringList{"a", "a1", "a1x", "a2", "b", "c", "c1"}));
    // The fill went down to the empty level below "a1x" too.
    EXPECT_EQ(c->GetMaxFillDepth(), 3);
    // In pre-order a is 0, a1 is 1 and a1x is 2. It is the first child of a1 and lies two levels
    // below the top, hence index 0 and level 2.
    uint32_t flat = 0, index = 0;
    int16_t level = 0;
    IQuorEditObject *a1x = root.children[0]->children[0]->children[0].get();
    ASSERT_TRUE(c->GetObjectPosition(a1x, flat, index, level));
    EXPECT_EQ(flat, 2u);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(c->GetParentObject(a1x), root.children[0]->children[0].get());
    // A top-level entry has the controller itself as its parent. The controller answers index 0
    // for itself, and an object outside the lists gets -1.
    EXPECT_EQ(c->GetParentObject(root.children[1].get()), static_cast<IQuorEditObject *>(c.get()));
    EXPECT_EQ(c->IndexOfObject(c.get()), 0);
    TNode stranger("s");
    EXPECT_EQ(c->IndexOfObject(&stranger), -1);
    // A list of an entry whose children were never filled counts nothing.
    EXPECT_EQ(c->GetObjectCount(c->GetListEntry(4, nullptr), true, false), 0u);
    // Entry 0 is "a": its direct children a1 and a2 make 2, and with nested levels a1x makes it 3.
    EXPECT_EQ(c->GetObjectCount(c->GetListEntry(0, nullptr), false, false), 2u);
    EXPECT_EQ(c->GetObjectCount(c->GetListEntry(0, nullptr), true, false), 3u);
    EXPECT_EQ(c->GetRootObjectList()->GetName(), "OL-L00");

    // Without option 4 only the top level is filled, and an index addresses it.
    auto flatOnly = MakeController();
    Show(*flatOnly);
    EXPECT_EQ(Names(*flatOnly), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(flatOnly->GetObject(nullptr, 1)->GetName(), "b");
}

TEST_F(ControllerTest, PlaceholdersCarryTheirFlatIndexAndStyleAndCountAsSpecial)
{
    // Option 15 together with action 1 adds a placeholder behind a, b and c. That makes four
    // entries, or three when the last argument leaves the special ones out.
    auto c = MakeController({15});
    c->FSupportedActions.set(1);
    Show(*c);
    ASSERT_EQ(c->GetObjectCount(nullptr, false, false), 4u);
    EXPECT_EQ(c->GetObjectCount(nullptr, true, true), 3u);
    IQuorEditObject *placeholder = c->GetObject(nullptr, 3);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetName(), "Drop here to Add new Element ...");
    EXPECT_EQ(c->GetListEntry(3, nullptr)->GetValue(), 3);
    EXPECT_TRUE(c->IsPlaceholder(placeholder));
    EXPECT_FALSE(c->IsRealObject(placeholder));
    EXPECT_FALSE(c->Select(placeholder, true));
    int style = 0;
    c->GetCellStyle(placeholder, 0, 3, style);
    EXPECT_EQ(style, 3);
    // Cleared again because the style is passed by reference; otherwise the 3 of the placeholder
    // could pass for the answer about the real entry.
    style = 0;
    c->GetCellStyle(c->GetObject(nullptr, 0), 0, 0, style);
    EXPECT_EQ(style, 0);
    EXPECT_TRUE(c->IsEntryVisible(placeholder, 3));
    // Visibility follows the current action bits, so the placeholder disappears without a new
    // fill.
    c->FSupportedActions.reset(1);
    EXPECT_FALSE(c->IsEntryVisible(placeholder, 3)); // its action is no longer enabled

    // Option 15 off: the recorded indices no longer make a placeholder.
    TQuorECOptions options = *c->GetOptions();
    options.reset(15);
    c->SetOptions(options);
    EXPECT_FALSE(c->IsPlaceholder(placeholder));
}

TEST_F(ControllerTest, AFillWithoutContextEntriesKeepsNoEmptyList)
{
    auto c = MakeController();
    TNode empty("empty");
    // The replacement root has no children, so the fill finds nothing to list. The root list then
    // answers with the name of a dummy instead of "OL-L00".
    c->root = &empty;
    Show(*c);
    EXPECT_EQ(c->GetObjectCount(nullptr, true, false), 0u);
    EXPECT_EQ(c->GetRootObjectList()->GetName(), "ECBaseDummy");
}

TEST_F(ControllerTest, ThePathHashOfATopLevelEntryIsTheCrcOfItsPath)
{
    auto c = MakeController();
    Show(*c);
    // The path "2.0" as UTF-16LE bytes 32 00 2E 00 30 00; the value is the CRC-32 of the
    // trailer that gzip wrote for those six bytes (printf '2\0.\0000\0' | gzip -c | tail -c 8).
    EXPECT_EQ(c->GetObjectPathHash(c->GetListEntry(2, nullptr)), 0x67DBE9FBu);
    // An entry that stands in no list has no path, and its hash is 0.
    TListObject unlisted;
    EXPECT_EQ(c->GetObjectPathHash(&unlisted), 0u);
}

TEST_F(ControllerTest, CellAndPropertyTextsOfTheBase)
{
    auto c = MakeController();
    Show(*c);
    IQuorEditObject *a = c->GetObject(nullptr, 0);
    EXPECT_EQ(c->GetCellText(a, 0), "(not implemented)");
    EXPECT_EQ(c->GetCellHint(a, 0, 0), "(not implemented)");
    EXPECT_EQ(c->GetImageIndex(a, 0), -1);
    // A plain node offers no properties, so the answer is a message naming the object instead of
    // an empty text.
    EXPECT_EQ(c->GetPropertyText(0, "Label"), "a has no property support!");
    EXPECT_EQ(c->GetSelectedPropertyText("Label", true), "a has no property support!"); // auto-selected
    c->ClearSelection(true);
    EXPECT_EQ(c->GetSelectedPropertyText("Label", true), "Please select an element.");
}

TEST_F(ControllerTest, AnUnchangedContextWithoutForceChangesNothing)
{
    auto c = MakeController();
    Show(*c);
    // Taken after Show, so that only fills caused by the calls below would count.
    const int fills = c->fills;
    int changes = 0;
    c->SetOnContextChanged([&](TQuorEditControllerBase *) { ++changes; });
    c->SetContext(context(), false, nullptr);
    EXPECT_EQ(c->fills, fills);
    EXPECT_EQ(changes, 0);
    // The context is still the same; force alone makes this call report a change.
    c->SetContext(context(), true, nullptr);
    EXPECT_EQ(changes, 1);

    c->SetEditMode(cmOff);
    c->SetContext(context(), true, nullptr);
    EXPECT_EQ(c->GetContext(), nullptr); // switched off: no context
}

namespace {
// Refuses each context but still offers a caption, so that a test can tell the caption update from
// the fill.
class TRefusing : public TTreeController
{
public:
    bool InitContext(TQuorEditControllerBase *) override { return false; }
    QString GetContextCaption() override { return QStringLiteral("caption"); }
};
} // namespace

TEST_F(ControllerTest, ARefusedContextKeepsListsAndSelectionButTakesTheCaption)
{
    TRefusing c;
    c.root = &root;
    c.Initialize();
    c.SetEditMode(cmEdit);
    int changes = 0;
    c.SetOnContextChanged([&](TQuorEditControllerBase *) { ++changes; });
    c.SetContext(context(), false, nullptr);
    // The fill is never reached and no change is reported, yet the caption has been taken over.
    EXPECT_EQ(c.fills, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c.GetCaption(), "caption");
}

TEST_F(ControllerTest, ReleasingASelectedEntryDeselectsItFirst)
{
    auto c = MakeController();
    Show(*c);
    IQuorEditObject *b = c->GetObject(nullptr, 1);
    ASSERT_TRUE(c->Select(b, true));
    // The released slot stays in the list: index 1 answers null afterwards, whereas a list that
    // closed up would answer "c" there.
    EXPECT_TRUE(c->ReleaseListEntry(1, nullptr));
    EXPECT_EQ(c->GetSelectedCount(), 0u);
    EXPECT_EQ(c->IndexOfObject(b), -1);
    EXPECT_EQ(c->GetObject(nullptr, 1), nullptr);
    // The releasing flag and the GUI lock must both be undone on return, or the controller would
    // stay in the middle of a release.
    EXPECT_EQ(c->GetState() & TQuorEditControllerBase::esReleasingEntry, 0u);
    EXPECT_EQ(c->GetGUILockLevel(), 0u);
    // Index 9 lies beyond the three entries and is refused.
    EXPECT_FALSE(c->ReleaseListEntry(9, nullptr));
}

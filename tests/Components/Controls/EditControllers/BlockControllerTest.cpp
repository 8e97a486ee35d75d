// The block-object controller over the fonts of a project made with the seed database.
#include "ControllerTestSupport.h"

#include "TQuorEditControllerBlockObject.h"

#include "SeedDatabaseFixture.h"

#include "FontInfo.h"
#include "IItemIDProviding.h"
#include "KRObjectVec.h"

using namespace ectest;
using namespace Bo_ns;

namespace {

// The smallest controller these tests can run: a cell shows its object's name, and the using
// declaration opens FSupportedActions so that a test can switch single actions on and off.
class TFontsController : public TQuorEditControllerBlockObject
{
public:
    using TQuorEditControllerBlockObject::TQuorEditControllerBlockObject;
    uint32_t GetControllerTypeID() override { return 0x01120098; }
    QString GetCellText(IQuorEditObject *object, int) override { return object ? object->GetName() : QString(); }
    using TQuorEditControllerBase::FSupportedActions;
};

// Gives each test a fresh project and a controller in edit mode that has no context yet; each test
// sets the context itself.
class BlockControllerTest : public krtest::SeedProjectTest
{
protected:
    void SetUp() override
    {
        krtest::SeedProjectTest::SetUp();
        project = std::make_unique<Krd_ns::TKRProject>(nullptr, 2, nullptr);
        fonts = project->GetGlobalData()->GetFonts();
        controller = std::make_unique<TFontsController>(nullptr, nullptr);
        controller->Initialize();
        controller->SetEditMode(cmEdit);
    }
    void TearDown() override
    {
        // The controller goes first because its context points into the project, and the project
        // goes before the base fixture it was made on.
        controller.reset();
        project.reset();
        krtest::SeedProjectTest::TearDown();
    }
    // Reads through the controller instead of the font vector, so the result shows what the
    // controller listed and in which order.
    QStringList Names()
    {
        QStringList names;
        for (uint32_t i = 0; i < controller->GetObjectCount(nullptr, false, false); ++i)
            names << controller->GetObject(nullptr, i)->GetName();
        return names;
    }

    std::unique_ptr<Krd_ns::TKRProject> project;
    Krd_ns::TKRObjectVec *fonts = nullptr;
    std::unique_ptr<TFontsController> controller;
};

} // namespace

TEST_F(BlockControllerTest, ListsTheDefaultFontsOfTheProject)
{
    controller->SetContext(fonts->GetBlockObject(), true, nullptr);
    EXPECT_EQ(Names(), (QStringList{"TFT 1", "TFT 2", "TFT 3", "TFT 4", "TFT 5", "TFT 6", "TFT 7", "TFT 8",
                                    "Cons. Small Key", "Cons. Big Key", "Cons. Fader Key"}));
    EXPECT_EQ(controller->GetSelectedIndex(), 0); // option 3: the auto-selection took the first
    // Three outcomes: a property that exists but yields no text gives an empty string, an unknown
    // one gives a message naming the object, and a text property gives its text.
    EXPECT_EQ(controller->GetPropertyText(0, "Points"), "");
    EXPECT_EQ(controller->GetPropertyText(0, "NoSuchThing"), "TFT 1 does not provide property(NoSuchThing)!");
    EXPECT_EQ(controller->GetPropertyText(0, "Type"), "Arial");
    EXPECT_EQ(controller->GetElementCount(), 11u);
    TUID uid;
    ASSERT_TRUE(controller->GetElementUID(2, uid));
    EXPECT_EQ(IBlockObject::GetObjectByUID(&uid), nullptr); // no application object to resolve it
}

TEST_F(BlockControllerTest, SelectedPropertyTextsNameADifferenceOnce)
{
    controller->SetContext(fonts->GetBlockObject(), true, nullptr);
    controller->FSupportedActions.set(52);
    // Drops the automatically selected first font, so that only the two entries chosen next are
    // selected.
    controller->ClearSelection(true);
    ASSERT_TRUE(controller->SelectByIndices({1, 0}, true, false));
    // The labels "TFT 1" and "TFT 2" differ, so true adds the note once, and false leaves it out.
    // The text is that of index 0 although index 1 was passed first. Both types are Arial, so the
    // last check gets no note.
    EXPECT_EQ(controller->GetSelectedPropertyText("Label", true), "TFT 1(Not unique!)");
    EXPECT_EQ(controller->GetSelectedPropertyText("Label", false), "TFT 1");
    EXPECT_EQ(controller->GetSelectedPropertyText("Type", true), "Arial");
}

TEST_F(BlockControllerTest, AFirstElementGetsIDOneOrZeroWithOptionOne)
{
    // Global logics provide no item IDs of their own, so the controller numbers them.
    Krd_ns::TKRObjectVec *logics = project->GetGlobalData()->GetGlobalLogics();
    for (bool fromZero : {false, true}) {
        SCOPED_TRACE(fromZero);
        // Empties the vector, because the second pass would otherwise find the element of the
        // first and no longer number a first element.
        while (logics->Size())
            logics->Delete(logics->GetByIndex(0));
        TQuorECOptions options = *controller->GetOptions();
        options.set(1, fromZero);
        controller->SetOptions(options);
        controller->SetContext(logics->GetBlockObject(), true, nullptr);
        IQuorEditObject *added = nullptr;
        // The same call is made with action 1 off and then on, so the action bit alone decides
        // between refusal and success.
        EXPECT_FALSE(controller->DoAddElement(added, nullptr, nullptr)); // Add not supported
        controller->FSupportedActions.set(1);
        ASSERT_TRUE(controller->DoAddElement(added, nullptr, nullptr));
        auto *element = dynamic_cast<IBlockObject *>(added);
        ASSERT_NE(element, nullptr);
        // Guards the premise: with an element that provides item IDs itself, the next check would
        // not show the controller's own numbering.
        ASSERT_EQ(dynamic_cast<IItemIDProviding *>(element), nullptr);
        EXPECT_EQ(element->GetID(), fromZero ? 0u : 1u);
        // Switched off again so that the second pass also begins with a refused add.
        controller->FSupportedActions.reset(1);
    }
}

TEST_F(BlockControllerTest, RemovingAnEntryWithoutBlockObjectChangesNothing)
{
    controller->SetContext(fonts->GetBlockObject(), true, nullptr);
    TNode plain("plain");
    // The node is an edit object but no block object, so the removal answers false and all eleven
    // fonts stay.
    TListObject entry(static_cast<IQuorEditObject *>(&plain), 0, "plain");
    EXPECT_FALSE(controller->DoRemoveElement(&entry));
    EXPECT_EQ(fonts->Size(), 11u);
    // The entry is copied, so the argument stays valid whatever the removal does to the
    // controller's list.
    TListObject first = *controller->GetListEntry(0, nullptr);
    EXPECT_TRUE(controller->DoRemoveElement(&first));
    EXPECT_EQ(fonts->Size(), 10u);
}

TEST_F(BlockControllerTest, HibernateAndWakeUpFindTheContextAgainByPath)
{
    CapturedControllerLog log;
    TRecordingApp app;
    // Makes the project the application's root, the starting point for finding the context again
    // by its path.
    app.root = dynamic_cast<Bo_ns::IBlockObject *>(static_cast<Bo_ns::TItemRegister *>(project.get()));
    ASSERT_NE(app.root, nullptr);
    controller->SetContext(fonts->GetBlockObject(), true, nullptr);
    // Leaves no selection to restore, so that the one selected entry after waking can only come
    // from the auto-selection.
    controller->ClearSelection(true);

    controller->Hibernate();
    EXPECT_EQ(controller->GetEditMode(), cmSleep);
    EXPECT_EQ(controller->GetContext(), nullptr);
    EXPECT_EQ(controller->GetObjectCount(nullptr, true, false), 0u);
    controller->Hibernate(); // asleep already: nothing
    controller->WakeUp(nullptr);
    EXPECT_EQ(controller->GetEditMode(), cmEdit);
    // The very same block object must come back, not merely an equal one.
    EXPECT_EQ(controller->GetContext(), fonts->GetBlockObject());
    EXPECT_EQ(controller->GetObjectCount(nullptr, true, false), 11u);
    EXPECT_EQ(controller->GetSelectedCount(), 1u); // nothing was selected: the auto-selection
    EXPECT_EQ(log.count(controller->GetName() + " hibernate from cmEdit"), 1) << log.dump();
    EXPECT_EQ(log.count(controller->GetName() + " wakeup from cmSleep"), 1) << log.dump();
    controller->WakeUp(nullptr); // not asleep: only the log line
    EXPECT_EQ(log.count(controller->GetName() + " wakeup from cmEdit"), 1);
}

// The program's visualizer factory, and the TFT view visualizer between a controller and a
// designer control: the shown view and selection, the designer's selection, keys and drags.
#include "FakeKR5App.h"
#include "FakeTFTDesigner.h"
#include "TFTControlDouble.h"
#include "TFTViewDouble.h"

#include "ITFTConfigCtrl.h"
#include "KRVisualizerFactory.h"
#include "TEditControllerTFTViewElems.h"
#include "TTFTViewVisualizer.h"

#include "ControlTypes.h"
#include "TGridVisualizer.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorGrid.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ProjectFixture.h"

#include "KRObject.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>

using namespace krtest;
using krlogictest::TFakeDesigner;

namespace {

// Joins the view double to a real program object, because the controller takes its context as such
// an object and the visualizer needs the view interface of that same object.
class TFakeView : public Krd_ns::TKRObject, public TTFTViewDouble
{
public:
    TFakeView() : TKRObject(nullptr, 0, false, 0) {}
    Krd_ns::IKRObject* AsKRO() override { return this; }
};

// Built like the view: one object that the controller can select and the designer can hold as a
// control. It is tied to its view from the start.
class TFakeControl : public Krd_ns::TKRObject, public TTFTControlDouble
{
public:
    explicit TFakeControl(TFakeView* view) : TKRObject(nullptr, 0, false, 0), TTFTControlDouble(view, 1) {}
    Krd_ns::IKRObject* AsKRO() override { return this; }
};

// Adds nothing; its own class is what matters, as the factory has to find the visualizer through
// the base class.
class TDerivedDesigner : public TFakeDesigner
{
};

// Lists the view's controls and records what the visualizer asks of the element rules.
class TElements : public TEditControllerTFTViewElems
{
public:
    TElements(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
        : TEditControllerTFTViewElems(container, init)
    {
        FSupportedActions.set(52); // several elements at once
    }
    // Fills the top level alone, so the elements have no children and the visualizer counts
    // exactly the listed ones. The list gets plain pointers to the fixture's controls.
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, int16_t level) override
    {
        if (level == 0)
            for (TFakeControl* control : listed)
                list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQuorEditObject*>(control)));
    }
    // Answers true for a handled key, after which the test expects the key to be consumed.
    bool MoveSelectionByKey(int key) override
    {
        calls.push_back(QStringLiteral("move %1").arg(key));
        return true;
    }
    bool ResizeSelectionByKey(int key) override
    {
        calls.push_back(QStringLiteral("resize %1").arg(key));
        return true;
    }
    // Has no result to report, so a lone arrow is consumed whatever this does.
    void SelectNeighbourByKey(int key) override { calls.push_back(QStringLiteral("arrow %1").arg(key)); }
    // The hit index and column carry the event's x and y, so a drag over (10, 20) is recorded as
    // "over 10 20". The answer comes from acceptDrops, which a test can change between two moves.
    void OnDragOverTFT(TQuorEditCtrlDragObject* params) override
    {
        calls.push_back(QStringLiteral("over %1 %2").arg(params->GetHitIndex()).arg(params->GetHitColumn()));
        params->SetAccepted(acceptDrops);
    }
    void OnDragDropTFT(TQuorEditCtrlDragObject* params) override
    {
        calls.push_back(QStringLiteral("drop %1 %2").arg(params->GetHitIndex()).arg(params->GetHitColumn()));
    }
    std::vector<TFakeControl*> listed;
    QStringList calls;
    bool acceptDrops = true;
};

class TFTViewVisualizerTest : public ProjectTest
{
protected:
    // The control types and the factory are set before the controller is made, so that it gets the
    // program's visualizer for the designer. The controls are listed before the context is set,
    // since the view is filled from that list.
    void SetUp() override
    {
        ProjectTest::SetUp();
        RegisterControlTypes();
        SetVisualizerFactory(&CreateKRVisualizer);
        for (int i = 0; i < 3; ++i) {
            controls.push_back(std::make_unique<TFakeControl>(&view));
            controls.back()->SetLabel(QStringLiteral("Element %1").arg(i));
        }
        designer = new TFakeDesigner(&form);
        for (auto& control : controls)
            designer->controls.push_back(control.get());
        TQuorEditCtrlBaseInit init;
        init.Control = designer;
        elements = std::make_unique<TElements>(nullptr, &init);
        for (auto& control : controls)
            elements->listed.push_back(control.get());
        elements->Initialize();
        elements->SetEditMode(cmEdit);
        elements->SetContext(view.AsBO(), true, nullptr);
    }
    // The controller goes first, while the designer, the view and the controls it refers to still
    // exist; those are members and are destroyed later. The factory and the control types are
    // global, so they are taken back for the next test.
    void TearDown() override
    {
        elements.reset();
        SetVisualizerFactory({});
        UnregisterControlTypes();
        ProjectTest::TearDown();
    }
    TTFTViewVisualizer* Visualizer() { return dynamic_cast<TTFTViewVisualizer*>(elements->GetVisualizer()); }
    // The lock spans the clearing and the selecting, and ends on return. The test then calls
    // UpdateView itself where it needs the designer brought up to date.
    void SelectOnly(std::initializer_list<int> indices)
    {
        TECGUILockScope lock(elements.get());
        elements->ClearSelection(false);
        for (int i : indices)
            elements->Select(controls[size_t(i)].get(), true);
    }

    krlogictest::TFakeKR5App app;
    TFakeView view;
    std::vector<std::unique_ptr<TFakeControl>> controls;
    QWidget form;
    TFakeDesigner* designer = nullptr;
    std::unique_ptr<TElements> elements;
};

// The exact class of the made visualizer is compared, so a class derived from the expected one
// would fail. A plain label and a null control both have to give null instead of some default.
TEST_F(TFTViewVisualizerTest, TheFactoryPicksTheVisualizerByTheControlsClassAndItsBases)
{
    // The framework's own classes come from its factory (tested with it); here the designer's
    // place among them.
    TVTFilterableStringTree tree;
    TDerivedDesigner derivedDesigner;
    Quor_ctrls::TQuorGrid grid;
    QLabel label;
    struct Case
    {
        const char* name;
        QObject* control;
        const std::type_info* visualizer; // none: no visualizer
    } const cases[] = {
        {"tree", &tree, &typeid(TVSTVisualizer)},
        {"designer", designer, &typeid(TTFTViewVisualizer)},
        {"derived designer", &derivedDesigner, &typeid(TTFTViewVisualizer)},
        {"grid", &grid, &typeid(TGridVisualizer)},
        {"label", &label, nullptr},
        {"no control", nullptr, nullptr},
    };
    TElements other(nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory hands over a new object, which is deleted at the end of each pass while the
        // control and the controller still exist.
        std::unique_ptr<IVisualizer> made(CreateKRVisualizer(&other, c.control));
        if (!c.visualizer) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), *c.visualizer);
    }
}

TEST_F(TFTViewVisualizerTest, TheDesignerShowsTheContextViewWithTheControllersSelection)
{
    ASSERT_NE(Visualizer(), nullptr);
    EXPECT_EQ(designer->view, static_cast<Krd_ns::ITFTView*>(&view));
    SelectOnly({0, 2});
    Visualizer()->UpdateView(elements.get());
    // Compared as sets, so the order in which the controls were selected does not matter.
    EXPECT_EQ(designer->selected, (std::set<Krd_ns::ITFTControl*>{controls[0].get(), controls[2].get()}));
    EXPECT_EQ(designer->updateLevel, 0); // every bracket closed
    EXPECT_TRUE(form.updatesEnabled());
    EXPECT_EQ(Visualizer()->GetItemCount(), 3u);
    // A context that is no TFT view clears the designer.
    elements->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(designer->view, nullptr);
    EXPECT_EQ(designer->updateLevel, 0);
}

TEST_F(TFTViewVisualizerTest, TheDesignersSelectionBecomesTheControllers)
{
    // The event carries no data: the handler reads the selection from the designer, so it has to
    // be set before the event is raised.
    designer->selected = {controls[1].get(), controls[2].get()};
    designer->events.OnSelectionChanged();
    EXPECT_EQ(elements->GetSelectedCount(), 2u);
    EXPECT_TRUE(elements->IsObjectSelected(controls[1].get()));
    EXPECT_TRUE(elements->IsObjectSelected(controls[2].get()));
    EXPECT_FALSE(elements->IsObjectSelected(controls[0].get()));
}

// The Qt key goes in and the virtual key code comes out, so Qt::Key_Right with Ctrl has to arrive
// as "move 39". The list of calls is compared whole, which also shows that no second handler was
// asked.
TEST_F(TFTViewVisualizerTest, ArrowKeysMoveWithCtrlResizeWithShiftAndGoToTheArrowHandlerAlone)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* call; // empty: nothing asked, the key stays
    } const cases[] = {
        // The designer's hosts get the arrow keys' virtual key codes (left 37, up 38, right 39,
        // down 40).
        {"ctrl right", Qt::Key_Right, Qt::ControlModifier, "move 39"},
        {"ctrl up", Qt::Key_Up, Qt::ControlModifier, "move 38"},
        {"shift down", Qt::Key_Down, Qt::ShiftModifier, "resize 40"},
        {"shift left", Qt::Key_Left, Qt::ShiftModifier, "resize 37"},
        {"left alone", Qt::Key_Left, Qt::NoModifier, "arrow 37"},
        {"a letter", Qt::Key_X, Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller is shared by all cases, so calls from the one before are removed first.
        elements->calls.clear();
        int key = c.key;
        designer->events.OnKeyDown(key, c.modifiers);
        if (*c.call) {
            EXPECT_EQ(elements->calls, QStringList{QString::fromLatin1(c.call)});
            EXPECT_EQ(key, 0); // consumed
        } else {
            EXPECT_TRUE(elements->calls.isEmpty());
            EXPECT_EQ(key, c.key);
        }
    }
    // Ctrl+A selects every element and shows it.
    int key = Qt::Key_A;
    designer->events.OnKeyDown(key, Qt::ControlModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(designer->selected.size(), 3u);
}

// The target added before the first move stands for one left from elsewhere and has to go. The
// first move also sets dofTargetsOwned, and with that flag set the second move leaves the newly
// added target alone.
TEST_F(TFTViewVisualizerTest, ADragOverClearsTheTargetsOnceAndTheElementRulesDecide)
{
    TQuorEditCtrlDragObject drag(nullptr, elements.get());
    drag.AddTarget(controls[0].get(), 0, nullptr);
    // Changes a copy and hands it back, so the other options keep their values.
    TQuorECOptions options = *elements->GetOptions();
    options.set(5);
    elements->SetOptions(options);
    bool accept = false;
    designer->events.OnDragOver(&drag, 10, 20, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(drag.Targets().Size(), 0);
    EXPECT_TRUE(drag.GetFlags() & TQuorEditCtrlDragObject::dofTargetsOwned);
    // Later moves of the same drag keep what the rules put there.
    drag.AddTarget(controls[1].get(), 1, nullptr);
    elements->acceptDrops = false;
    designer->events.OnDragOver(&drag, 11, 21, accept);
    EXPECT_FALSE(accept);
    EXPECT_EQ(drag.Targets().Size(), 1);
    // The drop is passed on although the last move was refused. Two moves and one drop have to
    // cause a single repaint in all.
    designer->events.OnDragDrop(&drag, 12, 22);
    EXPECT_EQ(elements->calls, (QStringList{"over 10 20", "over 11 21", "drop 12 22"}));
    EXPECT_EQ(designer->repaints, 1);
    // A drag that carries no drag object of the editors is refused.
    accept = true;
    // The answer is true beforehand, so the refusal has to be written by the handler and cannot be
    // just the starting value.
    designer->events.OnDragOver(nullptr, 0, 0, accept);
    EXPECT_FALSE(accept);
}

} // namespace

// Defaults, names, the container and the list entry object.
#include "ControllerTestSupport.h"

#include "TEcListObject.h"
#include "TQuorECContainerBase.h"

#include "QuorClassBroker.h"
#include "WideFormat.h"

using namespace ectest;
using namespace Bo_ns;

TEST_F(ControllerTest, ANewControllerStartsOffWithTheDefaultSetsAndFlags)
{
    TTreeController c;
    EXPECT_EQ(c.GetEditMode(), cmOff);
    EXPECT_EQ(*c.GetOptions(), (TQuorECOptions{3, 10}));
    EXPECT_EQ(*c.GetUndoActions(), (TQuorECActionSet{1, 2, 4, 6, 7, 8, 53, 58, 59}));
    EXPECT_EQ(c.SupportedActions(), (TQuorECActionSet{8, 51, 58, 59}));
    EXPECT_EQ(c.GetMasterLinkFlags(nullptr, 0), 7u);
    EXPECT_EQ(c.GetState(), 0u);
    EXPECT_EQ(c.GetRootObjectList()->GetName(), "ECBaseDummy");
    EXPECT_EQ(c.GetSelectedList()->GetName(), "SelObjs");
    c.LockGUI();
    EXPECT_EQ(c.GetSelectedList()->GetName(), "ReSelObjs");
    c.UnlockGUI();
}

TEST(ControllerNames, TraceNamesOfModesReasonsAndStates)
{
    struct Case
    {
        QString got, want;
    } const cases[] = {
        {GetEditModeName(cmEdit), "cmEdit"},          {GetEditModeName(cmWakeUp), "cmWakeUp"},
        {GetEditModeName(6), "INVALID"},              {GetEditModeName(-1), "INVALID"},
        {GetUpdateReasonName(0), "surComplete"},      {GetUpdateReasonName(0x400), "surGUIUpdateBE"},
        {GetUpdateReasonName(3), "<UNKNOWN UpdtReason>"},
        {GetActionStateName(0), "eatInvalid"},        {GetActionStateName(7), "eatActionStopped"},
        {GetActionStateName(8), "ECActionState(8) UNKONWN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want.toStdString());
        EXPECT_EQ(c.got, c.want);
    }
}

namespace {
// Asks for its name while it is still being constructed.
class TAskingBase : public TTreeController
{
public:
    explicit TAskingBase(IQuorEC_Container *container) : TTreeController(container) { early = GetName(); }
    QString early;
};
class TEarlyNamed : public TAskingBase
{
public:
    using TAskingBase::TAskingBase;
    QString GetClassName() const override { return QStringLiteral("TEarlyNamed"); }
};
} // namespace

TEST_F(ControllerTest, TheNameTakesTheFinalClassOnceInitialised)
{
    TQuorECContainerBase container;
    TEarlyNamed c(&container);
    const QString address = platform::WideFormat::sprintf(u"0x%08x", quintptr(&c));
    EXPECT_EQ(c.early, "TTreeController(" + address + ")/" + container.GetName());
    EXPECT_EQ(c.GetName(), c.early); // kept until Initialize clears it
    c.Initialize();
    EXPECT_EQ(c.GetName(), "TEarlyNamed(" + address + ")/" + container.GetName());
    EXPECT_EQ(container.GetName(), platform::WideFormat::sprintf(u"ECContainerBase(0x%08x)", quintptr(&container)));

    TTreeController alone;
    EXPECT_TRUE(alone.GetName().endsWith(")/<NO ECC-Owner>"));
    EXPECT_FALSE(alone.SetName("other"));
}

TEST_F(ControllerTest, ContainersRegisterOnceAndForgetOnlyTheirOwnMembers)
{
    TQuorECContainerBase first, second;
    TTreeController a(&first), b(&first), moved(&first);
    TTreeController stranger;
    EXPECT_FALSE(first.UnregisterController(&stranger));
    first.RegisterController(&a);
    EXPECT_EQ(first.GetControllerCount(), 3u);
    TObjectsList list(nullptr, "ctrls");
    EXPECT_EQ(first.GetControllers(&list), 3u);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_TRUE(list.ContainsEditObject(&a));

    // Moving to another container leaves the first one.
    moved.SetContainer(&second);
    EXPECT_EQ(first.GetControllerCount(), 2u);
    EXPECT_EQ(moved.GetContainer(), &second);

    first.RegisterController(&moved); // listed here, pointing elsewhere
    first.ReleaseControllers();
    EXPECT_EQ(first.GetControllerCount(), 0u);
    EXPECT_EQ(a.GetContainer(), nullptr);
    EXPECT_EQ(b.GetContainer(), nullptr);
    EXPECT_EQ(moved.GetContainer(), &second);

    TObjectsList empty(nullptr, "none");
    EXPECT_EQ(first.GetControllers(&empty), 0u);
}

TEST_F(ControllerTest, ADestroyedControllerLeavesItsContainer)
{
    TQuorECContainerBase container;
    {
        TTreeController c(&container);
        EXPECT_EQ(container.GetControllerCount(), 1u);
    }
    EXPECT_EQ(container.GetControllerCount(), 0u);
    EXPECT_EQ(EC_Util_FindEC(&container, 0x01120099), nullptr);
    TTreeController found(&container);
    EXPECT_EQ(EC_Util_FindEC(&container, 0x01120099), &found);
}

TEST_F(ControllerTest, ListEntryObjectsCompareCloneAndAssign)
{
    GetQuorClassBroker()->RegisterClass(&Quor_ctrls::TEcListObject::ClassID, &Quor_ctrls::TEcListObject::Create,
                                        "Quor_ctrls::TEcListObject");
    EXPECT_EQ(Quor_ctrls::TEcListObject::ClassID, QUuid("{A7019113-D2E8-46C6-8AF0-0F4F57E4D200}"));
    TNode object("x");
    const TListObject entry(static_cast<IQuorEditObject *>(&object), 5, "Five", 2);
    Quor_ctrls::TEcListObject one(entry), two(entry);
    EXPECT_TRUE(one.IsSame(&two));
    EXPECT_EQ(one.GetName(), "Five");
    std::unique_ptr<IQuorClass> clone(one.Clone());
    auto *third = dynamic_cast<Quor_ctrls::TEcListObject *>(clone.get());
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsSame(&one));
    EXPECT_TRUE(two.IsSame(third));

    // Through the edit-object face, as a paste hands its source over: another entry is taken,
    // an object that is no list entry changes nothing.
    IQuorEditObject *target = third;
    const Quor_ctrls::TEcListObject other(TListObject(static_cast<IQuorEditObject *>(&object), 7, "Seven", 1));
    EXPECT_NE(target->AssignEditObject(const_cast<Quor_ctrls::TEcListObject *>(&other)), 0);
    EXPECT_EQ(third->GetName(), "Seven");
    EXPECT_EQ(third->GetValue(), 7);
    EXPECT_TRUE(third->IsSame(&other));
    EXPECT_EQ(target->AssignEditObject(&object), 0);
    EXPECT_EQ(third->GetName(), "Seven");
    EXPECT_FALSE(one.Assign(nullptr));
    GetQuorClassBroker()->UnregisterClass(&Quor_ctrls::TEcListObject::ClassID);
}

TEST_F(ControllerTest, TheVisualizerFollowsTheControlAndGoesWithTheController)
{
    const int before = TRecordingVisualizer::destroyed;
    {
        auto c = MakeController();
        EXPECT_TRUE(c->SetVisualControl(&control, 0));
        TRecordingVisualizer *first = visualizer;
        EXPECT_EQ(first->calls, std::vector<std::string>{"UpdateView"}); // initialised already
        EXPECT_TRUE(c->SetVisualControl(&control, 0));
        EXPECT_EQ(c->GetVisualizer(), first); // the same control keeps it
        QObject other;
        EXPECT_FALSE(c->SetVisualControl(&other, 0)); // no visualizer for that class
        EXPECT_EQ(TRecordingVisualizer::destroyed, before + 1);
        EXPECT_TRUE(c->SetVisualControl(&control, 0));
        EXPECT_TRUE(c->SetVisualControl(nullptr, 0));
        EXPECT_EQ(c->GetVisualizer(), nullptr);
        EXPECT_TRUE(c->SetVisualControl(&control, 0));
    }
    EXPECT_EQ(TRecordingVisualizer::destroyed, before + 3);
}

TEST_F(ControllerTest, OptionElevenKeepsTheIndependentOptionOff)
{
    auto c = MakeController();
    TQuorECOptions options = *c->GetOptions();
    options.set(11);
    c->SetOptions(options);
    EXPECT_FALSE(c->GetOptions()->test(ecoIndependent));
    options.reset(11);
    options.reset(ecoIndependent);
    c->SetOptions(options);
    EXPECT_TRUE(c->GetOptions()->test(ecoIndependent));
}

// The controller factory: which kinds make what, the announcement through the container or the
// application window, and the order of a release (out of the container, off, then deleted).
#include "FakeKR5App.h"

#include "KRControllerKinds.h"
#include "TEditControllerPropMan.h"
#include "TKRCtrlFactory.h"

#include "IQuorEC_Container.h"
#include "TQuorECContainerBase.h"

#include "ControlTypes.h"
#include "QuorData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace krlogictest;

namespace {

// Remembers the mode it was in when it was destroyed.
class TProbeController : public TEditControllerKRBOBase
{
public:
    TProbeController(IQuorEC_Container* container, int32_t* modeAtDeath)
        : TEditControllerKRBOBase(container, nullptr), m_modeAtDeath(modeAtDeath)
    {
    }
    // The base class part is still alive here, so GetEditMode gives the mode the release left
    // behind.
    ~TProbeController() override { *m_modeAtDeath = GetEditMode(); }

private:
    // Not owned. It points into the factory, which must therefore outlive the controller.
    int32_t* m_modeAtDeath;
};

class TProbeFactory : public TKRCtrlFactory
{
public:
    // Stays -1 until a probe is destroyed, and then holds the mode of the last one destroyed.
    int32_t modeAtDeath = -1;

protected:
    TQuorEditControllerBase* ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                 TQuorEditCtrlBaseInit* init) override
    {
        // This one kind yields the probe, which ignores the init record. The creation and release
        // around it are still the inherited ones, so they are what the tests observe.
        if (kind == 0x01120029)
            return new TProbeController(container, &modeAtDeath);
        // Other kinds reach the real factory, which lets the table test below check the real
        // classes.
        return TKRCtrlFactory::ConstructController(container, kind, init);
    }
};

class CtrlFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bo_ns::InitQuorData();
        RegisterControlTypes();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the control types go before the data they were registered
        // after.
        UnregisterControlTypes();
        Bo_ns::DeinitQuorData();
    }
    // Declared before the factory, so it is constructed first and destroyed last.
    TFakeKR5App app;
    TProbeFactory factory;
};

TEST_F(CtrlFactoryTest, KindsMakeTheirClassesOrNothing)
{
    // A null name means that CreateController must return null for the kind.
    const struct
    {
        uint32_t kind;
        const char* made; // the class name, or none
    } cases[] = {
        {0x01120002, nullptr},
        {0x01120083, nullptr},
        {0x01120004, nullptr}, // in the range, no class
        {0x01120065, nullptr}, // the project tree: constructed by its frame
        {0x01120064, nullptr},
        {0x01120003, "TEditControllerPropMan"},
        {0x01120066, "TEditControllerKRBOBase"},
        {0x0112001C, "TEditControllerOutputFct"},
        {0x0112001D, "TEditControllerOutputFctConds"},
        {0x01120034, "TEditControllerSuperOutputFct"},
        {0x01120035, "TEditControllerSOFInput"},
        {0x01120036, "TEditControllerSOFConds"},
        {0x0112004D, "TEditControllerKRIOUnit"},
        {0x0112006B, nullptr}, // the key-function tree: constructed by its frame
    };
    std::unique_ptr<IQuorEC_Container> container(factory.CreateContainer(nullptr));
    for (const auto& tc : cases) {
        // Names the failing row in decimal: 0x01120002 prints as 17956866.
        SCOPED_TRACE(tc.kind);
        IQuorEditController* made = factory.CreateController(container.get(), tc.kind, nullptr);
        if (!tc.made) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        // The class name is asked of the object itself, so a kind wired to a different class fails
        // even though something was made.
        EXPECT_EQ(made->GetSelf()->GetClassName(), QString::fromUtf8(tc.made));
        EXPECT_EQ(made->GetControllerTypeID(), tc.kind);
        // Releasing within the loop keeps at most one controller in the container and lets the
        // count after the loop be 0.
        EXPECT_TRUE(factory.ReleaseController(container.get(), made));
    }
    EXPECT_EQ(container->GetControllerCount(), 0u);
    // The unique_ptr gives up ownership first, so the container is not deleted a second time at
    // the end of the scope. It still covers an early return from a failed ASSERT.
    factory.DeleteContainer(container.release());
}

TEST_F(CtrlFactoryTest, WithoutContainerTheApplicationWindowHearsOnceEach)
{
    IQuorEditController* made = factory.CreateController(nullptr, 0x01120029, nullptr);
    ASSERT_NE(made, nullptr);
    // Kept as a number because the object is gone by the time the release message is compared with
    // it.
    const quintptr controller = quintptr(made->GetSelf());
    // With no container, creation is announced to the application as message 1226 and release as
    // 1227, both with the controller's address in w.
    ASSERT_EQ(app.Got(1226).size(), 1u);
    EXPECT_EQ(app.Got(1226)[0].w, controller);
    EXPECT_EQ(app.Got(1226)[0].l, 0);
    EXPECT_TRUE(app.Got(1227).empty());

    EXPECT_TRUE(factory.ReleaseController(nullptr, made));
    ASSERT_EQ(app.Got(1227).size(), 1u);
    EXPECT_EQ(app.Got(1227)[0].w, controller);
    // Still one: the release must not repeat the creation message.
    EXPECT_EQ(app.Got(1226).size(), 1u);
    EXPECT_EQ(factory.modeAtDeath, cmOff);
}

TEST_F(CtrlFactoryTest, AReleasedControllerHasLeftItsContainerAndIsOff)
{
    std::unique_ptr<IQuorEC_Container> container(factory.CreateContainer(nullptr));
    IQuorEditController* made = factory.CreateController(container.get(), 0x01120029, nullptr);
    ASSERT_NE(made, nullptr);
    // Puts the probe in edit mode first, so that cmOff at its destruction can only come from the
    // release.
    made->GetSelf()->SetEditMode(cmEdit);
    EXPECT_EQ(container->GetControllerCount(), 1u);
    // With a container given, the application gets neither message; the container's count shows
    // the arrival and departure instead.
    EXPECT_TRUE(app.Got(1226).empty());
    EXPECT_TRUE(factory.ReleaseController(container.get(), made));
    EXPECT_EQ(container->GetControllerCount(), 0u);
    EXPECT_EQ(factory.modeAtDeath, cmOff);
    EXPECT_TRUE(app.Got(1227).empty());
    // Releasing null is refused with false.
    EXPECT_FALSE(factory.ReleaseController(container.get(), nullptr));
    factory.DeleteContainer(container.release());
}

} // namespace

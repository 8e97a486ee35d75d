// The program's controller factory makes the kinds whose classes lie above the project-data
// controllers (the parts browser, the device-link ports tree), and hands the rest to the
// project-data factory.
#include "TKR5AppCtrlFactory.h"

#include "KRControllerKinds.h"
#include "TCtrlHWPartsTree.h"
#include "TEditControllerDeviceLinkPortsTree.h"

#include "TQuorECContainerBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KR5AppCtrlFactory, MakesThePartsBrowserAndThePortsTreeAndStillTheProjectDataKinds)
{
    TKR5AppCtrlFactory factory;
    TQuorECContainerBase container;
    TCtrlHWPartsTreeInit init;
    init.FilterText = QStringLiteral("HWTREE_ROOT_SEED");
    // The kind number alone selects the class. GetSelf() gives the object behind the interface, so
    // that dynamic_cast can tell which concrete class was made.
    IQuorEditController* made = factory.CreateController(&container, 0x01120050, &init);
    ASSERT_NE(made, nullptr);
    auto* tree = dynamic_cast<TCtrlHWPartsTree*>(made->GetSelf());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetControllerTypeID(), 0x01120050u);
    EXPECT_EQ(tree->GetFilterText(), QStringLiteral("HWTREE_ROOT_SEED"));
    // A controller goes back to the factory and container it was made with. The init object is a
    // local declared before the call, so it outlives the controller it was passed to.
    EXPECT_TRUE(factory.ReleaseController(&container, made));

    TQuorEditCtrlBaseInit portsInit;
    IQuorEditController* ports = factory.CreateController(&container, 0x01120070, &portsInit);
    ASSERT_NE(ports, nullptr);
    auto* portsTree = dynamic_cast<TEditControllerDeviceLinkPortsTree*>(ports->GetSelf());
    ASSERT_NE(portsTree, nullptr);
    EXPECT_EQ(portsTree->GetControllerTypeID(), 0x01120070u);
    EXPECT_TRUE(factory.ReleaseController(&container, ports));

    // This kind is requested without an init object. The test asks only that something is made and
    // that it is not the parts browser, so it does not depend on the class the project-data
    // factory picks.
    IQuorEditController* base = factory.CreateController(&container, kCtrlKindKRBOBase, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(dynamic_cast<TCtrlHWPartsTree*>(base->GetSelf()), nullptr);
    EXPECT_TRUE(factory.ReleaseController(&container, base));
}

} // namespace

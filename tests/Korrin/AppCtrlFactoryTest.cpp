// The program's controller factory makes the kinds whose classes lie above the project-data
// controllers, and hands the rest to the project-data factory.
#include "TKR5AppCtrlFactory.h"

#include "KRControllerKinds.h"
#include "TCtrlHWPartsTree.h"

#include "TQuorECContainerBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KR5AppCtrlFactory, MakesThePartsBrowserWithItsRootListAndStillTheProjectDataKinds)
{
    TKR5AppCtrlFactory factory;
    TQuorECContainerBase container;
    TCtrlHWPartsTreeInit init;
    init.FilterText = QStringLiteral("HWTREE_ROOT_SEED");
    IQuorEditController* made = factory.CreateController(&container, 0x01120050, &init);
    ASSERT_NE(made, nullptr);
    auto* tree = dynamic_cast<TCtrlHWPartsTree*>(made->GetSelf());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetControllerTypeID(), 0x01120050u);
    EXPECT_EQ(tree->GetFilterText(), QStringLiteral("HWTREE_ROOT_SEED"));
    EXPECT_TRUE(factory.ReleaseController(&container, made));

    IQuorEditController* base = factory.CreateController(&container, kCtrlKindKRBOBase, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(dynamic_cast<TCtrlHWPartsTree*>(base->GetSelf()), nullptr);
    EXPECT_TRUE(factory.ReleaseController(&container, base));
}

} // namespace

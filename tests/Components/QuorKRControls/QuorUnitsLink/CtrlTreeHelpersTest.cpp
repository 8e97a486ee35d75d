// The tree and link-field helpers of the control frames.
#include "CtrlTreeHelpers.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Asks two helpers about a small tree in a real QTreeView: whether a node can be seen, and whether
// a point lies on an item. The fixture fills the model, hands it to the view, expands the rows and
// shows the view, so that items have rectangles to ask for. The flat look of a line edit is tested
// apart, without the tree.
class CtrlTreeHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // root0 > child0 > grandchild0; root1
        auto* root0 = new QStandardItem(QStringLiteral("root0"));
        auto* child0 = new QStandardItem(QStringLiteral("child0"));
        child0->appendRow(new QStandardItem(QStringLiteral("grandchild0")));
        root0->appendRow(child0);
        model.appendRow(root0);
        model.appendRow(new QStandardItem(QStringLiteral("root1")));
        tree.setModel(&model);
        tree.resize(300, 200);
        tree.expandAll();
        tree.show();
    }

    // Declared before the view, so the view is destroyed first and does not outlive its model.
    QStandardItemModel model;
    QTreeView tree;
};

TEST_F(CtrlTreeHelpersTest, ANodeIsVisibleOnlyWhenNoAncestorIsHidden)
{
    const QModelIndex root0 = model.index(0, 0);
    const QModelIndex child0 = model.index(0, 0, root0);
    const QModelIndex grandchild = model.index(0, 0, child0);
    struct Row
    {
        const char* what;
        int hide; // 0 nothing, 1 root0, 2 child0, 3 grandchild
        bool visible;
    };
    const Row rows[] = {
        {"nothing hidden", 0, true}, {"root hidden", 1, false}, {"parent hidden", 2, false}, {"node hidden", 3, false}};
    for (const Row& row : rows) {
        // Each pass sets all three rows, which also undoes the hiding of the pass before.
        tree.setRowHidden(0, QModelIndex(), row.hide == 1);
        tree.setRowHidden(0, root0, row.hide == 2);
        tree.setRowHidden(0, child0, row.hide == 3);
        EXPECT_EQ(AreNodeAndParentsVisible(&tree, grandchild), row.visible) << row.what;
    }
    // root1 has no hidden ancestor while root0's row is hidden.
    tree.setRowHidden(0, QModelIndex(), true);
    EXPECT_TRUE(AreNodeAndParentsVisible(&tree, model.index(1, 0)));
    // An invalid index, meaning no node, counts as visible.
    EXPECT_TRUE(AreNodeAndParentsVisible(&tree, QModelIndex()));
}

TEST_F(CtrlTreeHelpersTest, TheMouseIsOverANodeOnlyOnItsItem)
{
    const QRect root1 = tree.visualRect(model.index(1, 0));
    // An empty rectangle would make the points derived from it meaningless.
    ASSERT_FALSE(root1.isEmpty());
    EXPECT_TRUE(IsMouseOverNode(&tree, root1.center()));
    // Below the last row.
    EXPECT_FALSE(IsMouseOverNode(&tree, QPoint(root1.center().x(), root1.bottom() + 60)));
    EXPECT_FALSE(IsMouseOverNode(nullptr, root1.center()));
}

TEST(CtrlFlatLookTest, LinkFieldsLoseTheirFrameAndTakeTheButtonFace)
{
    QLineEdit field;
    SetFlatLook(&field);
    EXPECT_FALSE(field.hasFrame());
    EXPECT_EQ(field.palette().color(QPalette::Base), field.palette().color(QPalette::Button));
    EXPECT_TRUE(field.autoFillBackground());
    // A null field is accepted; the call only has to return.
    SetFlatLook(nullptr);
}

} // namespace

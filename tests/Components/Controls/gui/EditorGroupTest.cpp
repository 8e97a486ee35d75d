// The group editor: the root lies on its parent control without a panel, a group box is larger
// than a panel by its frame, group boxes are named by their order, a header folds the content,
// and a group without shown children measures nothing.
#include "EditorTestSupport.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorEdit_EDGroup.h"
#include "TQuorEditorBase.h"
#include "TQuorPanel.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A child of a fixed size with a panel of its own.
class TFixedEditor : public TQuorEditorBase
{
public:
    TFixedEditor(IQuorEditorGUIFrame* frame, QWidget* parent) : TQuorEditorBase(frame, parent, nullptr, QString()) {}
    void DoBeginUpdate() override { GetPanel(); }
    void DoUpdate() override {}
    void DoClear() override {}
    bool SetDefaultSize() override
    {
        FContentWidth = 200;
        FContentHeight = 22;
        return true;
    }
};

class EditorGroup : public ::testing::Test
{
protected:
    // A group of the kind with one fixed child, shown and laid out.
    TQuorEdit_EDGroup* Group(int32_t kind, Bo_ns::IQuorPropertyManager* definition = nullptr)
    {
        auto* group = new TQuorEdit_EDGroup(&frame, &parent, nullptr, kind);
        owned.emplace_back(group);
        if (definition)
            group->SetDefinition(definition);
        auto* child = new TFixedEditor(&frame, nullptr);
        group->AddChild(child);
        child->SetParentControl(group->GetControl());
        group->SetShown(true);
        child->SetShown(true);
        group->ResetLayout();
        group->Update();
        group->EndUpdate();
        return group;
    }

    QWidget parent;
    TQuorEditorGUIFrame frame{nullptr, QStringLiteral("GENERIC_GUI_FRAME")};
    edtest::TDefinition withHeader;
    std::vector<std::unique_ptr<TQuorEdit_EDGroup>> owned;
};

TEST_F(EditorGroup, TheRootHasNoPanelAndItsChildrenLieOnItsParent)
{
    TQuorEdit_EDGroup root(&frame, &parent, nullptr, TQuorEdit_EDGroup::gkRoot);
    EXPECT_TRUE(root.IsEmbedded());
    EXPECT_EQ(root.GetPanel(), nullptr);
    EXPECT_EQ(root.GetControl(), &parent);
    EXPECT_EQ(root.GetGroupIndex(), -1);
    EXPECT_TRUE(frame.GetGroups().empty());
    // Without shown children an embedded group measures nothing, and is never offered.
    EXPECT_EQ(root.GetHeight(), 0);
    EXPECT_FALSE(root.CanActivate());
}

// A click on the frame under the root (not on a control lying on it) runs the click cycle one
// step; after the root moved to another frame only that frame's clicks count, and none once the
// root is gone.
TEST_F(EditorGroup, TheRootTakesTheClicksOfTheFrameItLiesOn)
{
    parent.resize(300, 200);
    auto* onFrame = new QWidget(&parent);
    onFrame->setGeometry(0, 0, 50, 50);
    QWidget other;
    other.resize(300, 200);
    parent.show();
    other.show();
    const auto clicks = [] { return TQuorEditorBase::GetFrameClickColourIndex(); };
    const auto next = [](int index) { return (index + 1) % 10; };
    auto root = std::make_unique<TQuorEdit_EDGroup>(&frame, &parent, nullptr, TQuorEdit_EDGroup::gkRoot);

    int before = clicks();
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(clicks(), next(before));
    before = clicks();
    QTest::mouseClick(onFrame, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks(), before);

    root->SetParentControl(&other);
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(clicks(), before);
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(clicks(), next(before));

    root.reset();
    before = clicks();
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(clicks(), before);
}

TEST_F(EditorGroup, AGroupBoxIsTwentyFiveLargerThanAPanelWithTheSameChild)
{
    TQuorEdit_EDGroup* panel = Group(TQuorEdit_EDGroup::gkPanel);
    TQuorEdit_EDGroup* box = Group(TQuorEdit_EDGroup::gkGroupBox);
    EXPECT_EQ(panel->GetHeight(), 22);
    EXPECT_EQ(box->GetHeight(), panel->GetHeight() + 25);
    EXPECT_EQ(box->GetWidth(), panel->GetWidth() + 25);
    ASSERT_NE(box->GetGroupBox(), nullptr);
    // The box is 3 smaller than the panel that holds it.
    EXPECT_EQ(box->GetGroupBox()->width(), box->GetPanel()->width() - 3);
    // Both are listed by the frame in creation order.
    EXPECT_EQ(panel->GetGroupIndex(), 0);
    EXPECT_EQ(box->GetGroupIndex(), 1);
    EXPECT_EQ(frame.GroupPanelCount(), 2u);
}

TEST_F(EditorGroup, GroupBoxesAreNamedByTheCountOfGroupPanels)
{
    TQuorEdit_EDGroup* first = Group(TQuorEdit_EDGroup::gkGroupBox);
    TQuorEdit_EDGroup* second = Group(TQuorEdit_EDGroup::gkGroupBox);
    EXPECT_EQ(first->GetGroupBox()->objectName(), QStringLiteral("ED_GrpBox_0"));
    EXPECT_EQ(second->GetGroupBox()->objectName(), QStringLiteral("ED_GrpBox_1"));
    // A deleted group leaves the frame's lists.
    owned.erase(owned.begin());
    EXPECT_EQ(frame.GetGroups().size(), 1u);
    EXPECT_EQ(frame.GroupPanelCount(), 1u);
}

TEST_F(EditorGroup, AHiddenGroupPanelMeasuresOnlyItsHeader)
{
    TQuorEdit_EDGroup* group = Group(TQuorEdit_EDGroup::gkPanel);
    group->GetPanel()->hide();
    EXPECT_EQ(group->GetHeight(), 0);
}

TEST_F(EditorGroup, AHeaderClickFoldsTheContentAndASecondShowsItAgain)
{
    withHeader.SetPropText(QStringLiteral("Options"), QStringLiteral("$ShowHeader:1"));
    TQuorEdit_EDGroup* group = Group(TQuorEdit_EDGroup::gkPanel, &withHeader);
    ASSERT_TRUE(group->HasHeader());
    ASSERT_NE(group->GetHeader(), nullptr);
    EXPECT_EQ(group->GetHeight(), 22 + 15);
    QTest::mouseClick(group->GetHeader(), Qt::LeftButton);
    EXPECT_EQ(group->GetHeight(), 15);
    QTest::mouseClick(group->GetHeader(), Qt::LeftButton);
    EXPECT_EQ(group->GetHeight(), 22 + 15);
}

TEST_F(EditorGroup, ANewParentTakesTheGroupWithItsContent)
{
    QWidget other;
    const struct {
        int32_t kind;
    } kinds[] = {{TQuorEdit_EDGroup::gkPlain}, {TQuorEdit_EDGroup::gkPanel}, {TQuorEdit_EDGroup::gkGroupBox}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        TQuorEdit_EDGroup* group = Group(k.kind);
        QWidget* client = group->GetClientControl();
        group->SetParentControl(&other);
        EXPECT_EQ(group->GetPanel()->parentWidget(), &other);
        // The children's control stays the group panel or inside it, so the group keeps showing them.
        EXPECT_TRUE(client == group->GetPanel() || group->GetPanel()->isAncestorOf(client));
        EXPECT_EQ(group->GetControl(), client);
    }
}

TEST_F(EditorGroup, TheFactoryKindIsAPlainGroupThatIgnoresItsProperty)
{
    TQuorEditorBase* made = TQuorEdit_EDGroup::CreateInstance(&frame, &parent, nullptr, QStringLiteral("Gain"));
    std::unique_ptr<TQuorEditorBase> owner(made);
    auto* group = dynamic_cast<TQuorEdit_EDGroup*>(made);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGroupKind(), TQuorEdit_EDGroup::gkPlain);
    EXPECT_TRUE(group->GetPropertyName().isEmpty());
    EXPECT_EQ(TQuorEdit_EDGroup::GetClassDoc()->Name, QStringLiteral("EDGroup"));
    EXPECT_EQ(TQuorEdit_EDGroup::GetClassDoc()->Text, QStringLiteral("..."));
}

} // namespace

// The property editor base over the seed project's fonts: its options, margins and alignment
// rules, sizes, visibility for offered names, conditions on every selected object, the
// multi-selection flag, the pick mode, labels, the trace text and the editor tree.
#include "EditorTestSupport.h"

#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "IQuorProperty.h"
#include "ListObject.h"
#include "PropertyText.h"

#include <QLabel>

using namespace edtest;

namespace {

class EditorBase : public EditorTest
{
protected:
    // An editor of the frame on the host, bound to the property, with a definition.
    TRecordingEditor* Make(const QString& property, TDefinition* definition = nullptr)
    {
        auto* editor = new TRecordingEditor(&frame, &host, controller.get(), property);
        owned.emplace_back(editor);
        if (definition)
            editor->SetDefinition(definition);
        return editor;
    }
    TDefinition* Definition(int8_t align = 0, const QString& margins = QString(), const QString& options = QString())
    {
        auto* definition = new TDefinition;
        definitions.emplace_back(definition);
        definition->SetPropInt8(QStringLiteral("Align"), char(align));
        definition->SetPropText(QStringLiteral("Margins"), margins);
        definition->SetPropText(QStringLiteral("Options"), options);
        definition->SetPropUInt32(QStringLiteral("UniqueID"), uint32_t(definitions.size()));
        return definition;
    }
    Bo_ns::TObjectsList Offered(std::initializer_list<const char*> names)
    {
        Bo_ns::TObjectsList list(nullptr, QStringLiteral("EDC_PropsReq"));
        for (const char* name : names)
            list.Add(Bo_ns::TListObject(0, QString::fromLatin1(name)));
        return list;
    }
    // The parent takes the child over.
    void Adopt(TQuorEditorBase* parent, TQuorEditorBase* child)
    {
        for (auto& editor : owned)
            if (editor.get() == child)
                editor.release();
        parent->AddChild(child);
    }
    // The root's tree laid out as the GUI frame does it.
    void Layout(TQuorEditorBase* root)
    {
        root->ResetLayout();
        root->Update();
        root->EndUpdate();
    }

    std::vector<std::unique_ptr<TDefinition>> definitions;
    std::vector<std::unique_ptr<TQuorEditorBase>> owned;
};

} // namespace

TEST_F(EditorBase, DeclaresTheFiveOptionsAndRunsTheOptionsText)
{
    TRecordingEditor* editor = Make("Points", Definition());
    Quor_ctrls::TControlOptions* options = editor->GetOptions();
    EXPECT_EQ(options->GetGroupID(QStringLiteral("CTRL_OPTIONS")), 1000);
    EXPECT_EQ(options->CountProperties(QStringLiteral("CTRL_OPTIONS")), 5);
    EXPECT_EQ(options->GetPropUInt8(QStringLiteral("ForceVisible")), 0);
    EXPECT_EQ(options->GetPropUInt32(QStringLiteral("MSGID")), 0u);
    EXPECT_EQ(options->GetPropUInt32(QStringLiteral("PickProperty")), 0xFFFFFFFFu);
    EXPECT_EQ(options->GetPropInt32(QStringLiteral("LabelSize")), -1);
    EXPECT_EQ(GetPropertyText(options, QStringLiteral("UseLabelData"), true), QString());

    TRecordingEditor* set = Make("Points", Definition(0, QString(), "$PickProperty:5, $LabelSize:80, $MSGID:7"));
    EXPECT_EQ(set->GetOptions()->GetPropUInt32(QStringLiteral("PickProperty")), 5u);
    EXPECT_EQ(set->GetOptions()->GetPropInt32(QStringLiteral("LabelSize")), 80);
    EXPECT_EQ(set->GetOptions()->GetPropUInt32(QStringLiteral("MSGID")), 7u);
    // Without a definition nothing is declared.
    EXPECT_EQ(Make("Points")->GetOptions()->GetPropertyCount(), 0);
}

TEST_F(EditorBase, MarginsTakeUpToFourNumbersInTheOrderLeftTopRightBottom)
{
    const struct
    {
        const char* text;
        int32_t margins[4];
    } cases[] = {
        {"4,2", {4, 2, 0, 0}},     {"1,2,3,4,5", {1, 2, 3, 4}}, {"x,7", {0, 7, 0, 0}},
        {"", {0, 0, 0, 0}},        {" 6 , 1 ", {6, 1, 0, 0}},   {"9", {9, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRecordingEditor* editor = Make("Points", Definition(1, QString::fromLatin1(c.text)));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(editor->GetMargins()[i], c.margins[i]) << i;
        EXPECT_EQ(editor->GetAlign(), 1);
    }
}

TEST_F(EditorBase, SetDefinitionReadsASecondDefinitionOnly)
{
    TDefinition* definition = Definition(3, "4,2");
    TRecordingEditor* editor = Make("Points", definition);
    definition->SetPropText(QStringLiteral("Margins"), QStringLiteral("9,9"));
    editor->SetDefinition(definition);
    EXPECT_EQ(editor->GetMargins()[0], 4);
    editor->SetDefinition(Definition(3, "9,9"));
    EXPECT_EQ(editor->GetMargins()[0], 9);
}

TEST_F(EditorBase, ChildrenStackByTheirAlignment)
{
    // One top editor, then two left editors: the first below it at the left, the second to its
    // right at the same top; the root holds them all.
    TRecordingEditor* root = Make("Points");
    root->width = 0;
    TRecordingEditor* top = Make("Points", Definition(1));
    top->width = 100, top->height = 20;
    TRecordingEditor* first = Make("Points", Definition(3, "2,1"));
    first->width = 50, first->height = 10;
    TRecordingEditor* second = Make("Points", Definition(3));
    second->width = 60, second->height = 12;
    for (TRecordingEditor* child : {top, first, second})
        Adopt(root, child);
    ASSERT_TRUE(root->ActivateIfAllowed(Offered({"Points"})));
    Layout(root);

    EXPECT_EQ(top->GetLayoutRect(), (TEditorRect{0, 0, 100, 20}));
    EXPECT_EQ(first->GetTop(), 20);
    EXPECT_EQ(first->GetLeft(), 0);
    EXPECT_EQ(second->GetTop(), 20);
    EXPECT_EQ(second->GetLeft(), 52); // the first one's width with its margins
    EXPECT_EQ(root->GetHeight(), 20 + 12);
    EXPECT_EQ(root->GetInnerWidth(), 112);
    // The second pass stretches the last left editor to the root's height.
    EXPECT_EQ(second->GetLayoutRect().Bottom, root->GetHeight());
    // The panels are placed from the rectangles, margins added.
    EXPECT_EQ(first->GetPanel()->geometry(), QRect(2, 21, 50, first->GetLayoutRect().Height()));
    EXPECT_TRUE(!first->GetPanel()->isHidden());
}

TEST_F(EditorBase, AClientEditorTakesItsNeighboursAlignment)
{
    const struct
    {
        int8_t before;  // 0: no sibling before
        int8_t after;   // 0: no sibling after
        int8_t adopted; // the client editor's alignment afterwards
    } cases[] = {{0, 7, 7}, {1, 0, 1}, {3, 7, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.before) << "/" << int(c.after));
        TRecordingEditor* root = Make("Points");
        root->width = 0;
        TRecordingEditor* client = nullptr;
        if (c.before)
            Adopt(root, Make("Points", Definition(c.before)));
        client = Make("Points", Definition(5));
        Adopt(root, client);
        if (c.after)
            Adopt(root, Make("Points", Definition(c.after)));
        ASSERT_TRUE(root->ActivateIfAllowed(Offered({"Points"})));
        Layout(root);
        EXPECT_EQ(client->GetAlign(), c.adopted);
        // It keeps the adopted code on the next layout.
        Layout(root);
        EXPECT_EQ(client->GetAlign(), c.adopted);
    }
}

TEST_F(EditorBase, DefaultSizeLabelAndALevelOneTopEditorAsWideAsTheContainer)
{
    TRecordingEditor* root = Make("Points");
    root->width = 0;
    TRecordingEditor* editor = Make("Points", Definition(1, "4,2,6"));
    Adopt(root, editor);
    ASSERT_TRUE(root->ActivateIfAllowed(Offered({"points"})));
    Layout(root);
    EXPECT_EQ(editor->GetContentWidth(), 400);
    EXPECT_EQ(editor->GetContentHeight(), 22);
    EXPECT_EQ(editor->GetLevel(), 1);
    EXPECT_EQ(editor->GetLayoutRect(), (TEditorRect{0, 0, 400, 24}));
    // The host's client width (500) minus the margins is wider than the layout.
    EXPECT_EQ(editor->GetPanel()->geometry(), QRect(4, 2, 490, 24)); // the layout height holds the margins
    host.resize(300, 400);
    Layout(root);
    EXPECT_EQ(editor->GetPanel()->width(), 400);
    // Level 1 panels are placed against the frame's saved scroll positions.
    frame.horz = 3, frame.vert = 10;
    Layout(root);
    EXPECT_EQ(editor->GetPanel()->pos(), QPoint(1, -8));

    QLabel* label = editor->GetLabel();
    EXPECT_EQ(label->parentWidget(), editor->GetPanel());
    EXPECT_EQ(label->x(), 15);
    EXPECT_EQ(label->y(), 8);
    EXPECT_EQ(label->width(), 150);
    TRecordingEditor* sized = Make("Points", Definition(1, QString(), "$LabelSize:80"));
    EXPECT_EQ(sized->GetLabel()->width(), 80);
}

TEST_F(EditorBase, ConditionsHoldOnlyWhenEverySelectedObjectAnswersOne)
{
    TDefinition* definition = Definition(1);
    definition->SetPropText(QStringLiteral("Visible"), QStringLiteral("$Points EQ 10"));
    definition->SetPropText(QStringLiteral("Enabled"), QStringLiteral("$Points EQ 12"));
    TRecordingEditor* editor = Make("Points", definition);
    for (uint32_t i : {0u, 1u})
        ASSERT_EQ(Font(i)->SetPropUInt32(QStringLiteral("Points"), 10) >= 0, true);
    SelectOnly({0, 1});
    ASSERT_EQ(controller->GetSelectedCount(), 2u);
    EXPECT_TRUE(editor->EvaluateCondition(QStringLiteral("Visible")));
    EXPECT_FALSE(editor->EvaluateCondition(QStringLiteral("Enabled")));
    EXPECT_TRUE(editor->EvaluateCondition(QStringLiteral("NoSuchCondition")));
    ASSERT_EQ(Font(1)->SetPropUInt32(QStringLiteral("Points"), 12), 1);
    EXPECT_FALSE(editor->EvaluateCondition(QStringLiteral("Visible")));
    SelectOnly({1});
    EXPECT_TRUE(editor->EvaluateCondition(QStringLiteral("Enabled")));
    EXPECT_TRUE(editor->ActivateIfAllowed(Offered({"Points"})) == false);
    SelectOnly({0});
    EXPECT_TRUE(editor->ActivateIfAllowed(Offered({"Points"})));
    EXPECT_FALSE(editor->IsEnabled());
}

TEST_F(EditorBase, VisibilityForOfferedNamesForceVisibleAndTheMultiSelectionFlag)
{
    TRecordingEditor* plain = Make("Points", Definition());
    TRecordingEditor* forced = Make("Other", Definition(0, QString(), "$ForceVisible:1"));
    SelectOnly({0});
    EXPECT_TRUE(plain->IsVisibleFor(Offered({"POINTS"})));
    EXPECT_FALSE(plain->IsVisibleFor(Offered({"Label"})));
    EXPECT_TRUE(forced->IsVisibleFor(Offered({"Label"})));

    Font(0)->FindProperty(QStringLiteral("Points"), true)->SetFlags(0x0008);
    TRecordingEditor* forcedPoints = Make("Points", Definition(0, QString(), "$ForceVisible:1"));
    EXPECT_TRUE(plain->IsVisibleFor(Offered({"Points"})));
    SelectOnly({0, 1});
    EXPECT_FALSE(plain->IsVisibleFor(Offered({"Points"})));
    EXPECT_FALSE(forcedPoints->IsVisibleFor(Offered({"Points"})));
}

TEST_F(EditorBase, AParentIsShownOnlyWhenOneOfItsChildrenIsAllowed)
{
    TRecordingEditor* root = Make("Points");
    TRecordingEditor* group = Make("Points");
    TRecordingEditor* child = Make("Label");
    TRecordingEditor* other = Make("Type");
    Adopt(root, group);
    Adopt(group, child);
    Adopt(group, other);
    EXPECT_FALSE(root->ActivateIfAllowed(Offered({"Points"})));
    EXPECT_FALSE(root->IsShown());
    EXPECT_TRUE(root->ActivateIfAllowed(Offered({"Points", "Type"})));
    EXPECT_TRUE(root->IsShown() && group->IsShown() && other->IsShown());
    EXPECT_FALSE(child->IsShown());
    EXPECT_EQ(frame.shown.count(TQuorEditorBase::kNoUniqueID), 1u);
    EXPECT_EQ(other->GetLevel(), 2);

    // Hiding the root hides every descendant and clears them; a second hide does nothing.
    const int clears = other->clears;
    EXPECT_TRUE(root->SetShown(false));
    EXPECT_FALSE(group->IsShown() || other->IsShown());
    EXPECT_EQ(other->clears, clears + 1);
    EXPECT_FALSE(root->SetShown(false));
    EXPECT_TRUE(frame.shown.empty());
}

TEST_F(EditorBase, DeletingAParentLeavesAnExternallyOwnedChild)
{
    auto* parent = new TRecordingEditor(&frame, &host, controller.get(), QStringLiteral("Points"));
    auto* kept = Make("Label");
    kept->SetExternallyOwned(true);
    auto* deleted = new TRecordingEditor(&frame, &host, controller.get(), QStringLiteral("Type"));
    parent->AddChild(kept); // stays in the fixture's hands
    parent->AddChild(deleted);
    QPointer<TQuorPanel> panel = deleted->GetPanel();
    parent->RemoveChild(kept); // left in place
    EXPECT_EQ(parent->GetChildren().size(), 2u);
    delete parent;
    EXPECT_EQ(kept->GetParentEditor(), nullptr);
    EXPECT_TRUE(panel.isNull());
}

TEST_F(EditorBase, ThePickModeFiltersTheDataSourceOnlyWithTheControlKeyOrKindZero)
{
    bool ctrl = false;
    TQuorEditorBase::SetCtrlKeySource([&] { return ctrl; });
    QLabel control(QStringLiteral("Gain"));
    const struct
    {
        const char* options;
        bool ctrl;
        bool filters;
        uint32_t kind;
    } cases[] = {
        {"$PickProperty:5", false, false, 0},
        {"$PickProperty:5", true, true, 5},
        {"$PickProperty:0", false, true, 0},
        {"", true, false, 0}, // not set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " ctrl " << c.ctrl);
        controller->filters.clear();
        ctrl = c.ctrl;
        TRecordingEditor* editor = Make("Points", Definition(0, QString(), QString::fromLatin1(c.options)));
        EXPECT_EQ(editor->DoPickProperty(&control), c.filters);
        ASSERT_EQ(controller->filters.size(), c.filters ? 1u : 0u);
        if (c.filters) {
            EXPECT_EQ(controller->filters[0].first, c.kind);
            EXPECT_EQ(controller->filters[0].second, "Gain");
        }
    }
    // Without the option no pick mode.
    EXPECT_FALSE(Make("Points")->DoPickProperty(&control));
}

TEST_F(EditorBase, TheLabelCanShowAPropertyOfTheSelection)
{
    ASSERT_EQ(Font(0)->SetPropText(QStringLiteral("Type"), QStringLiteral("Times")), 1);
    ASSERT_EQ(Font(1)->SetPropText(QStringLiteral("Type"), QStringLiteral("Courier")), 1);
    TRecordingEditor* editor = Make("Points", Definition(1, QString(), "$UseLabelData:Type"));
    editor->GetLabel();
    SelectOnly({0, 1});
    editor->DoUpdateEdLabel();
    EXPECT_EQ(editor->GetLabel()->text(), "Times(Not unique!)");
    SelectOnly({1});
    editor->DoUpdateEdLabel();
    EXPECT_EQ(editor->GetCaption(), "Courier");
}

TEST_F(EditorBase, TheInfoTextNamesTypeCaptionControllerPropertyAndState)
{
    TRecordingEditor* editor = Make("Points");
    editor->SetCaption(QStringLiteral("Size"));
    EXPECT_EQ(editor->GetInfoText(),
              QStringLiteral("ED_NULL(Size) - DS(%1) Prop(Points) Active(NO)").arg(controller->GetName()));
    TRecordingEditor loose(nullptr, &host, nullptr, QStringLiteral("Label"));
    loose.SetShown(true);
    EXPECT_EQ(loose.GetInfoText(), "ED_NULL() - DS(<NO DataSource>) Prop(Label) Active(YES)");
}

TEST_F(EditorBase, ALinkedControllerIsMadeFollowsTheEditorsVisibilityAndIsReleased)
{
    TTestControllerFactory factory;
    provider.factory = &factory;
    TRecordingEditor* editor = Make("Points");
    EXPECT_FALSE(editor->BindController(0x01120078, 0)); // a kind the factory does not make
    ASSERT_TRUE(editor->BindController(TTestControllerFactory::kKind, 0));
    EXPECT_EQ(factory.made, 1);
    TQuorEditControllerBase* linked = editor->GetLinkedController();
    EXPECT_EQ(linked->GetContextController(), controller.get());
    // Bound again with the same kind: the same controller.
    ASSERT_TRUE(editor->BindController(TTestControllerFactory::kKind, 0));
    EXPECT_EQ(factory.made, 1);
    editor->SetShown(true);
    EXPECT_EQ(linked->GetEditMode(), cmEdit);
    editor->SetShown(false);
    EXPECT_EQ(linked->GetEditMode(), cmOff);
    // A sleeping controller is left alone.
    linked->SetEditMode(cmSleep);
    editor->SetShown(true);
    EXPECT_EQ(linked->GetEditMode(), cmSleep);
    EXPECT_FALSE(editor->BindController(0, 0));
    EXPECT_EQ(factory.released, 1);
    EXPECT_EQ(editor->GetLinkedController(), nullptr);
}

// The tree view of a controller: lazy nodes filled from the controller, refreshes in place that
// keep expansion, scroll position and the current node, single-object refreshes, columns, cell
// styles and the placeholder row; and a screenshot of the seed project's fonts under X.
#include "SeedFontsTest.h"
#include "TreeVisualizerTestSupport.h"

#include "StandardVisualizers.h"
#include "ControlTypes.h"
#include "TCtrlItemIDProviderTree.h"
#include "TEcListObject.h"
#include "TQuorEditControllerBlockObject.h"
#include "TVSTItemDelegate.h"
#include "TVSTTreeModel.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "ItemRegister.h"
#include "KRObjectVec.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace ectest;
using namespace Bo_ns;


// The test tree is a(a1(a1x), a2), b, c(c1). Shown descends only into expanded nodes, so it lists
// three rows at first and five once a is open; a1x stays out because a1 itself is still closed.
TEST_F(TreeVisualizerTest, TheFactoryMakesATreeViewWhoseNodesComeFromTheController)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    ASSERT_NE(View(*c), nullptr);
    EXPECT_EQ(Shown(tree), (QStringList{"a", "b\nsecond line", "c"}));
    // A closed node must already report its children, or the tree would offer no way to open it; b
    // has none and must say so.
    EXPECT_TRUE(tree.model()->hasChildren(tree.model()->index(0, 0)));
    EXPECT_FALSE(tree.model()->hasChildren(tree.model()->index(1, 0)));
    tree.expand(tree.model()->index(0, 0));
    EXPECT_EQ(Shown(tree), (QStringList{"a", "  a1", "  a2", "b\nsecond line", "c"}));
    // Cells: the line break makes the node multi-line, style 1 gives its colour, rows are 18 high.
    const QModelIndex b = tree.model()->index(1, 0);
    EXPECT_TRUE(b.data(TVSTItemDelegate::MultilineRole).toBool());
    // The controller's GetCellStyle sets a style for a2 alone. The other nodes keep -1, which
    // stands for no style, as the check on c shows.
    EXPECT_EQ(IndexOfText(tree, "a2").data(TVSTItemDelegate::StyleRole).toInt(), 1);
    EXPECT_EQ(tree.model()->index(2, 0).data(TVSTItemDelegate::StyleRole).toInt(), -1);
    EXPECT_EQ(tree.itemDelegate()->sizeHint(QStyleOptionViewItem(), tree.model()->index(2, 0)).height(), 18);
    EXPECT_GE(tree.itemDelegate()->sizeHint(QStyleOptionViewItem(), b).height(), 18);
    // The header stays hidden without column definitions: column -1 fills the only column.
    EXPECT_FALSE(tree.header()->isVisible() && !tree.header()->isHidden());
    EXPECT_EQ(tree.model()->columnCount(), 1);
    // The five are a, a1, a2, b and c. The tree has seven nodes, but a1x and c1 lie below nodes
    // that were not opened and are not counted.
    EXPECT_EQ(View(*c)->GetItemCount(), 5u);
}

// A tree whose controller gives the view its images: "a" shows image 1, "c" an index beyond the
// list, the others none.
class TImagedTree : public TNamedTree
{
public:
    using TNamedTree::TNamedTree;
    // The flag is set before the name is looked at, so one call for any cell is enough to show
    // that the view asked. A null object has an empty name and ends up at -1.
    int GetImageIndex(IQuorEditObject* object, int) override
    {
        const QString name = object ? object->GetName() : QString();
        asked = true;
        return name == "a" ? 1 : name == "c" ? 7 : -1;
    }
    // The pointer is untyped and borrowed: it has to point to a std::vector<QIcon> that lives as
    // long as the controller uses it. Null means that there is no list.
    void* GetImageList() override { return images; }
    std::vector<QIcon>* images = nullptr;
    bool asked = false;
};

TEST_F(TreeVisualizerTest, ImagesComeFromTheControllersListOnlyWhenItHasOne)
{
    // Each icon is one solid colour, so a single pixel is enough to tell which index was used.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    std::vector<QIcon> icons{QIcon(red), QIcon(blue)};
    TVTFilterableStringTree tree;
    // ShowTree fills the tree while images is still null, which is the case without a list.
    auto plain = ShowTree<TImagedTree>(tree);
    EXPECT_FALSE(tree.model()->index(0, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(plain->asked) << "no image list: no image indices";
    plain.reset();

    TVTFilterableStringTree imaged;
    TQuorEditCtrlBaseInit init;
    init.Control = &imaged;
    // ShowTree returns only after the context is set, which is too late to hand over a list. The
    // steps are therefore written out here, with the images assigned before Initialize and
    // SetContext.
    auto c = std::make_unique<TImagedTree>(nullptr, &init);
    c->root = &root;
    c->images = &icons;
    c->Initialize();
    c->SetEditMode(cmEdit);
    c->SetContext(context(), true, nullptr);
    const QVariant a = imaged.model()->index(0, 0).data(Qt::DecorationRole);
    ASSERT_TRUE(a.canConvert<QIcon>());
    // Index 1 is the second icon, blue. An index that fell back to 0 would give red.
    EXPECT_EQ(a.value<QIcon>().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_FALSE(imaged.model()->index(1, 0).data(Qt::DecorationRole).isValid()) << "index -1";
    // Node c asks for index 7 in a list of two. The view must answer with no icon rather than read
    // past the end.
    EXPECT_FALSE(imaged.model()->index(2, 0).data(Qt::DecorationRole).isValid()) << "beyond the list";
}

TEST_F(TreeVisualizerTest, AFullRefreshKeepsExpansionScrollAndCurrentNodeWithoutAReset)
{
    TVTFilterableStringTree tree;
    tree.resize(200, 60);
    auto c = ShowTree(tree);
    tree.expand(tree.model()->index(0, 0));
    tree.expand(IndexOfText(tree, "a1"));
    tree.expand(tree.model()->index(2, 0));
    tree.setCurrentIndex(IndexOfText(tree, "c1"));
    const QStringList before = Shown(tree);
    EXPECT_EQ(before, (QStringList{"a", "  a1", "    a1x", "  a2", "b\nsecond line", "c", "  c1"}));
    // The spies start after the setup, so they count only what the refresh emits. A reset matters
    // because QTreeView forgets its expanded nodes when its model is reset.
    QSignalSpy resets(tree.model(), &QAbstractItemModel::modelReset);
    QSignalSpy layouts(tree.model(), &QAbstractItemModel::layoutChanged);
    c->UpdateObjectsList();
    c->GetVisualizer()->UpdateView(c.get());
    EXPECT_EQ(Shown(tree), before);
    EXPECT_EQ(tree.currentIndex().data().toString(), "c1");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(layouts.count(), 0);
    // Expanded() speaks in the controller's flat object indices, not in model rows, so the
    // expected nodes a, a1 and c are translated through IndexOfObject.
    const auto flat = [&](IQuorEditObject* object) { return uint32_t(c->IndexOfObject(object)); };
    EXPECT_EQ(View(*c)->Expanded(),
              (std::set<uint32_t>{flat(root.children[0].get()), flat(root.children[0]->children[0].get()),
                                  flat(root.children[2].get())}));

    // A new element is appended as a row, nothing else moves.
    QSignalSpy inserted(tree.model(), &QAbstractItemModel::rowsInserted);
    root.Add("d");
    c->UpdateObjectsList();
    c->GetVisualizer()->UpdateView(c.get());
    // One insertion signal for one new object shows that the refresh compares old and new rows
    // instead of removing and refilling them.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Shown(tree).last(), "d");
    // The seven earlier rows must be unchanged, including those of the open branches.
    EXPECT_EQ(Shown(tree).mid(0, 7), before);
    // And removed from the end again.
    root.children.pop_back();
    c->UpdateObjectsList();
    c->GetVisualizer()->UpdateView(c.get());
    EXPECT_EQ(Shown(tree), before);
}

TEST_F(TreeVisualizerTest, ARefreshOpensTheBranchesThatLeadToSelectedObjectsAndNoOthers)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    // a(a1(a1x), a2), b, c(c1): nothing selected below the top, nothing opens.
    EXPECT_EQ(Shown(tree), (QStringList{"a", "b\nsecond line", "c"}));
    c->FSupportedActions.set(52);
    c->ClearSelection(true);
    // The two selected objects, c1 and a1, lie under different roots, so the refresh has two
    // separate branches to open.
    ASSERT_TRUE(c->Select(C()->children[0].get(), true));
    ASSERT_TRUE(c->Select(A()->children[0].get(), true));
    c->UpdateObjectsList();
    // Only the ancestors of a selected object open. a1 is selected but stays closed itself, so a1x
    // does not appear.
    EXPECT_EQ(Shown(tree), (QStringList{"a", "  a1", "  a2", "b\nsecond line", "c", "  c1"}));
    EXPECT_FALSE(c->GetOptions()->test(100));
    const auto flat = [&](IQuorEditObject* object) { return uint32_t(c->IndexOfObject(object)); };
    EXPECT_EQ(View(*c)->Expanded(), (std::set<uint32_t>{flat(A()), flat(C())}));
}

TEST_F(TreeVisualizerTest, AListViewDoesNotComeBackExpanded)
{
    TVTFilterableStringTree tree;
    // View state 1 goes without the tree bit that the default 3 carries, so ShowTree also leaves
    // tree option 4 off.
    auto c = ShowTree(tree, 1);
    tree.expand(tree.model()->index(0, 0));
    EXPECT_TRUE(View(*c)->Expanded().empty());
    // An update bracket with nothing inside must not bring back the expansion attempted above.
    c->GetVisualizer()->BeginUpdateView(c.get());
    c->GetVisualizer()->EndUpdateView(c.get());
    EXPECT_TRUE(View(*c)->Expanded().empty());
}

TEST_F(TreeVisualizerTest, UpdateObjectsTouchesOnlyItsIndices)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    QSignalSpy changed(tree.model(), &QAbstractItemModel::dataChanged);
    TQuorECIndexSet none;
    c->GetVisualizer()->UpdateObjects(&none);
    // An empty set means no objects and emits nothing. It differs from a null pointer, which
    // stands for the whole tree.
    EXPECT_EQ(changed.count(), 0);
    root.children[2]->SetName("cc");
    // Until refreshed the node serves its record.
    EXPECT_EQ(tree.model()->index(2, 0).data().toString(), "c");
    // The set holds flat indices of the controller, while the signal below reports a model row, 2
    // for the third root. The two numbers need not agree.
    TQuorECIndexSet one{uint32_t(c->IndexOfObject(root.children[2].get()))};
    c->GetVisualizer()->UpdateObjects(&one);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    EXPECT_EQ(tree.model()->index(2, 0).data().toString(), "cc");
    EXPECT_EQ(tree.model()->index(0, 0).data().toString(), "a");
    // Without a set the whole tree repaints and no record changes.
    c->GetVisualizer()->UpdateObjects(nullptr);
    // The spy's count is cumulative: the 1 is still the signal from the single-object refresh, so
    // the null call added none.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TreeVisualizerTest, ColumnsFromDefinitionsAndNoneHideTheHeader)
{
    TVTFilterableStringTree tree;
    const TVSTHeaderInfo columns[] = {{"Name", 120, 1}, {"Upper", 80, 0}};
    // The columns belong to the tree widget and are set up before any controller exists; ShowTree
    // then fills both of them.
    TVSTVisualizer::SetupColumns(&tree, columns, 2);
    auto c = ShowTree(tree);
    EXPECT_FALSE(tree.header()->isHidden());
    EXPECT_EQ(tree.model()->columnCount(), 2);
    EXPECT_EQ(tree.model()->headerData(1, Qt::Horizontal).toString(), "Upper");
    EXPECT_EQ(tree.header()->sectionSize(0), 120);
    // Column 1 asks the same controller for its text, and GetCellText answers with the name in
    // upper case, so a becomes A.
    EXPECT_EQ(tree.model()->index(0, 1).data().toString(), "A");
    // With two visible columns the tree paints its own selection.
    EXPECT_TRUE(tree.model()->index(0, 0).data(TVSTItemDelegate::OwnSelectionRole).toBool());
    // A count of 0 makes the array irrelevant and takes the tree back to its single column, here
    // with the controller still attached.
    TVSTVisualizer::SetupColumns(&tree, columns, 0);
    EXPECT_TRUE(tree.header()->isHidden());
    EXPECT_EQ(tree.model()->columnCount(), 1);
}

TEST_F(TreeVisualizerTest, ScrollToObjectFindsNodesBelowCollapsedOnesAndIgnoresUnknownIndices)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    TVSTVisualizer* view = View(*c);
    // a1x lies two levels down and neither a nor a1 has been opened, so the lookup must reach
    // nodes that the view has not yet shown.
    const uint32_t a1x = uint32_t(c->IndexOfObject(root.children[0]->children[0]->children[0].get()));
    ASSERT_NE(view->FindNode(a1x), nullptr);
    EXPECT_EQ(view->GetNodeData(view->FindNode(a1x))->Columns[0].Text, "a1x");
    view->ScrollToObject(9999); // nothing happens
    EXPECT_EQ(view->FindNode(9999), nullptr);
}

TEST_F(TreeVisualizerTest, AfterReleaseTheTreeIsEmptyAndDeaf)
{
    TVTFilterableStringTree tree;
    auto c = ShowTree(tree);
    // Detaching the control leaves the controller alive, so this checks the release on its own,
    // apart from destruction.
    c->SetVisualControl(nullptr, 0);
    EXPECT_EQ(tree.model()->rowCount(), 0);
    // The model is empty, so index(0, 0) is invalid and the call must pass without effect.
    tree.expand(tree.model()->index(0, 0));
    // The tree can be filled by a new controller again.
    auto again = ShowTree(tree);
    EXPECT_EQ(tree.model()->rowCount(), 3);
    // Destroying the second controller has to empty the tree just as the explicit release did for
    // the first one.
    again.reset();
    EXPECT_EQ(tree.model()->rowCount(), 0);
}

namespace {
// Three rows of its own (list-entry objects) that its lists hold as owned clones (option 5).
class TOwnedRowsTree : public TNamedTree
{
public:
    using TNamedTree::TNamedTree;
    void OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level) override
    {
        // Only the top level is filled. Without this return, a fill for a deeper level would add
        // the same three rows again.
        if (level != 0)
            return;
        for (int i = 0; i < 3; ++i) {
            // The row lives for one turn of the loop only, so the entry has to hold a clone and
            // not this address. The texts are r0, r1 and r2, with i as the number that goes with
            // each.
            Quor_ctrls::TEcListObject row(TListObject(i, QStringLiteral("r%1").arg(i)));
            TListObject entry(i, row.GetName());
            entry.SetObject<IQuorEditObject>(&row, true);
            list->Add(entry);
        }
    }
};

QStringList SelectedTexts(TVTFilterableStringTree& tree)
{
    QStringList texts;
    // selectedRows(0) returns the column 0 index of rows that are selected as a whole. The order
    // is the selection model's and need not follow the rows once several are selected.
    for (const QModelIndex& index : tree.selectionModel()->selectedRows(0))
        texts << index.data().toString();
    return texts;
}
} // namespace

TEST_F(TreeVisualizerTest, AListOfOwnedRowsSelectsItsOwnRowsAndShowsThemAfterARebuild)
{
    RegisterControlTypes(); // the rows' class, which their clones are made by
    {
        // The inner block ends before UnregisterControlTypes, so the controller and its cloned
        // rows are gone while their class is still registered. Within the block the controller is
        // declared after the tree and is therefore destroyed first.
        TVTFilterableStringTree tree;
        TQuorEditCtrlBaseInit init;
        init.Control = &tree;
        TOwnedRowsTree c(nullptr, &init);
        TQuorECOptions options = *c.GetOptions();
        options.set(5);
        // The options are copied, changed and set as a whole before Initialize, so the first fill
        // already makes owned rows.
        c.SetOptions(options);
        c.Initialize();
        c.SetEditMode(cmEdit);
        c.SetContext(context(), true, nullptr);
        ASSERT_EQ(c.GetObjectCount(nullptr, false, false), 3u);

        // Outside a lock the selection is the listed row itself.
        IQuorEditObject* r1 = c.GetObject(nullptr, 1);
        ASSERT_TRUE(c.Select(r1, true));
        EXPECT_EQ(c.GetSelectedObject(), r1);
        EXPECT_TRUE(c.IsObjectSelected(r1));
        // Select reports whether anything changed, so repeating the same selection returns false
        // without being an error.
        EXPECT_FALSE(c.Select(r1, true)) << "already the only selected row";

        // A rebuild finds it again by identity, and the view shows the new row selected.
        c.UpdateObjectsList();
        // The rebuild replaced the cloned rows, so r1 must not be used from here on. Row 1 is
        // fetched again and compared with what the controller now calls selected.
        IQuorEditObject* again = c.GetObject(nullptr, 1);
        EXPECT_EQ(c.GetSelectedObject(), again);
        EXPECT_TRUE(c.IsObjectSelected(again));
        EXPECT_EQ(SelectedTexts(tree), QStringList{"r1"});
        {
            // While locked the saved selection is a copy of its own, found by identity.
            TECGUILockScope lock(&c);
            ASSERT_EQ(c.GetSelectedCount(), 1u);
            // Owning its object lets the saved selection survive a refill of the lists that
            // destroys the rows it was taken from.
            EXPECT_TRUE((*c.GetSelectedList())[0].OwnsObject());
            EXPECT_TRUE(c.IsObjectSelected(again));
        }
        EXPECT_TRUE(c.Deselect(again, true));
        EXPECT_EQ(c.GetSelectedCount(), 0u);

        // Lists cleared without a lock take the selection that refers to their rows with them.
        ASSERT_TRUE(c.Select(c.GetObject(nullptr, 2), true));
        c.ClearObjectLists();
        EXPECT_EQ(c.GetSelectedCount(), 0u);
        EXPECT_EQ(c.GetSelectedObject(), nullptr);
    }
    UnregisterControlTypes();
}

TEST(TreeDelegate, StyleColoursAndBrightness)
{
    // The codes are 0x00BBGGRR: 0x00A8D2E6, 0x00C3DFE6, 0x008080F0.
    EXPECT_EQ(TVSTItemDelegate::StyleColor(0), QColor(0xE6, 0xD2, 0xA8));
    EXPECT_EQ(TVSTItemDelegate::StyleColor(1), QColor(0xE6, 0xDF, 0xC3));
    EXPECT_EQ(TVSTItemDelegate::StyleColor(2), QColor(0xF0, 0x80, 0x80));
    EXPECT_TRUE(TVSTItemDelegate::StyleColor(3).isValid());
    // Valid styles run from 0 to 3. Outside that range the colour is invalid, which is how -1, a
    // cell without a style, gets no colour.
    EXPECT_FALSE(TVSTItemDelegate::StyleColor(-1).isValid());
    EXPECT_FALSE(TVSTItemDelegate::StyleColor(4).isValid());
    // Brightness is 0.31 red + 0.59 green + 0.1 blue. Pure blue reaches only 25.5, while 231 of
    // green gives 136.29. The cases pin the limit between 135.69, which is not bright, and 136.29,
    // which is.
    const struct
    {
        QColor color;
        bool bright;
    } cases[] = {
        {Qt::white, true},
        {Qt::black, false},
        {QColor(0, 0, 255), false},
        {QColor(0, 231, 0), true}, // 136.29
        // 0.31 * 255 + 0.59 * 100 + 0.1 * 0 = 138.05: bright; 0.31 * 255 + 0.59 * 96 = 135.69: not.
        {QColor(255, 100, 0), true},
        {QColor(255, 96, 0), false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.color.name().toStdString());
        EXPECT_EQ(TVSTItemDelegate::IsBright(tc.color), tc.bright);
    }
}

// The seed project's fonts.

namespace {

// A controller of class C on the tree, prepared, initialised, switched on and given the context;
// a view state other than 0 is handed to its visualizer.
template <class C, class Prepare>
std::unique_ptr<C> ShowOn(TVTFilterableStringTree& tree, IBlockObject* context, Prepare prepare,
                          uint32_t viewState = 0)
{
    TQuorEditCtrlBaseInit init;
    init.Control = &tree;
    auto c = std::make_unique<C>(nullptr, &init);
    // The hook runs before Initialize, so the options, actions and callbacks it sets are in place
    // when the controller is set up and first filled.
    prepare(*c);
    c->Initialize();
    // A view state must be in force before SetContext fills the tree. With 0 the visualizer keeps
    // the state that it already has.
    if (c->GetVisualizer() && viewState)
        c->GetVisualizer()->SetViewState(viewState);
    c->SetEditMode(cmEdit);
    c->SetContext(context, true, nullptr);
    // The controller works on the caller's tree, so callers declare the tree first and the
    // controller is destroyed before it.
    return c;
}

// The tree in the screenshots' font and size.
void PrepareScreenshot(TVTFilterableStringTree& tree, int width, int height)
{
    QFont font("DejaVu Sans");
    // A size in pixels, not points, keeps the text height independent of the screen's resolution
    // setting.
    font.setPixelSize(12);
    tree.setFont(font);
    tree.resize(width, height);
}

void SaveScreenshot(TVTFilterableStringTree& tree, const char* name)
{
    // Pending layout and paint events are handled first, so that the picture shows the final
    // state.
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    // A fatal assertion leaves only this function, not the calling test, and needs a function that
    // returns void.
    ASSERT_TRUE(tree.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

class TFontsTree : public TQuorEditControllerBlockObject
{
public:
    using TQuorEditControllerBlockObject::TQuorEditControllerBlockObject;
    uint32_t GetControllerTypeID() override { return 0x01120097; }
    QString GetCellText(IQuorEditObject* object, int) override
    {
        return object ? object->GetName() : QString();
    }
    // This name becomes part of the placeholder's text, "Drop here to Add new Font ...".
    QString GetElementName() override { return QStringLiteral("Font"); }
    using TQuorEditControllerBase::FSupportedActions;
};

class TreeVisualizerSeed : public SeedFontsTest
{
protected:
    std::unique_ptr<TFontsTree> Show(TVTFilterableStringTree& tree)
    {
        return ShowOn<TFontsTree>(tree, fonts->GetBlockObject(), [](TFontsTree& c) {
            c.FSupportedActions.set(1); // with the Add placeholder
            TQuorECOptions options = *c.GetOptions();
            options.set(15);
            c.SetOptions(options);
        });
    }
};

} // namespace

TEST_F(TreeVisualizerSeed, TheFontsAndTheirPlaceholderRow)
{
    TVTFilterableStringTree tree;
    auto c = Show(tree);
    // Eleven fonts and the placeholder make twelve rows, so the fonts are rows 0 to 10 and the
    // placeholder is row 11.
    ASSERT_EQ(tree.model()->rowCount(), 12);
    EXPECT_EQ(tree.model()->index(0, 0).data().toString(), "TFT 1");
    const QModelIndex placeholder = tree.model()->index(11, 0);
    EXPECT_EQ(placeholder.data().toString(), "Drop here to Add new Font ...");
    // Placeholders are never selectable.
    EXPECT_FALSE(tree.model()->flags(placeholder) & Qt::ItemIsSelectable);
    EXPECT_TRUE(tree.model()->flags(tree.model()->index(0, 0)) & Qt::ItemIsSelectable);
    // Something is painted over the placeholder row.
    tree.resize(260, 260);
    QImage empty(tree.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::white);
    // QImage comparison also looks at the format. Converting to the format of the blank image
    // makes sure that a difference comes from the pixels.
    QImage shown = tree.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_NE(shown, empty);
}

TEST_F(TreeVisualizerSeed, APlaceholderNeverStaysSelected)
{
    TVTFilterableStringTree tree;
    // Twelve rows of 18 take 216 pixels, so the placeholder is visible without scrolling and the
    // click lands on it.
    tree.resize(280, 300);
    auto c = Show(tree);
    const QModelIndex placeholder = tree.model()->index(11, 0);
    // Neither by the mouse nor by a selection made in the view.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(placeholder).center());
    EXPECT_FALSE(tree.selectionModel()->isSelected(placeholder));
    // This goes straight to the selection model, a way that does not pass through the view's mouse
    // handling.
    tree.selectionModel()->select(placeholder, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(tree.selectionModel()->isSelected(placeholder));
    EXPECT_EQ(c->GetSelectedCount(), 0u);
    // A real row next to it is taken.
    tree.selectionModel()->select(tree.model()->index(10, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(c->GetSelectedCount(), 1u);
}

TEST_F(TreeVisualizerSeed, ScreenshotShowsTheFontsWithTheirAddRow)
{
    // Other platforms, such as offscreen, skip the test instead of failing it.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    TVTFilterableStringTree tree;
    PrepareScreenshot(tree, 280, 260);
    auto c = Show(tree);
    tree.show();
    tree.setCurrentIndex(tree.model()->index(2, 0));
    SaveScreenshot(tree, "tree_fonts.png");

    // A selected font and another one being renamed in place.
    tree.selectionModel()->select(tree.model()->index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree.edit(tree.model()->index(4, 0));
    // The inline editor is a child of the viewport, not of the tree itself.
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The text is only placed in the open editor. Nothing here commits it, so the picture shows a
    // rename in progress.
    editor->setText("Renamed font");
    SaveScreenshot(tree, "tree_fonts_edit.png");
}

TEST_F(TreeVisualizerSeed, AnAddedAndRenamedFontShowsAboveTheAddRow)
{
    TVTFilterableStringTree tree;
    auto c = Show(tree);
    ASSERT_TRUE(c->ExecuteAction(1, nullptr));
    // The new font takes index 11, where the placeholder was, and pushes the placeholder to row
    // 12.
    EXPECT_EQ(c->GetSelectedIndex(), 11);
    // No object is passed, and the name lands on the font that was just added and selected.
    ASSERT_TRUE(c->Rename("Studio Bold", nullptr));
    ASSERT_EQ(tree.model()->rowCount(), 13);
    EXPECT_EQ(tree.model()->index(11, 0).data().toString(), "Studio Bold");
    EXPECT_EQ(tree.model()->index(12, 0).data().toString(), "Drop here to Add new Font ...");
    // The new font stays selected, in the controller and in the view.
    EXPECT_EQ(c->GetSelectedIndex(), 11);
    EXPECT_TRUE(tree.selectionModel()->isSelected(tree.model()->index(11, 0)));
    // Exactly one row may be selected: the selection must neither stay with the shifted
    // placeholder nor be doubled by it.
    EXPECT_EQ(tree.selectionModel()->selectedRows().size(), 1);
}

TEST_F(TreeVisualizerSeed, RemovingTheLastFontSelectsTheOneBeforeNotTheAddRow)
{
    TVTFilterableStringTree tree;
    auto c = Show(tree);
    c->FSupportedActions.set(7);
    // Index 10 is the last font, directly above the placeholder, so no font follows that could
    // take over the selection.
    ASSERT_TRUE(c->SelectByIndex(10));
    ASSERT_TRUE(c->ExecuteAction(7, nullptr));
    ASSERT_EQ(tree.model()->rowCount(), 11);
    EXPECT_EQ(c->GetSelectedIndex(), 9);
    EXPECT_TRUE(tree.selectionModel()->isSelected(tree.model()->index(9, 0)));
    // Row 10 is now the placeholder. A view that merely kept the old row number would have
    // selected it.
    EXPECT_FALSE(tree.selectionModel()->isSelected(tree.model()->index(10, 0)));
}

TEST_F(TreeVisualizerSeed, ScreenshotShowsAnAddedAndRenamedFont)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    TVTFilterableStringTree tree;
    PrepareScreenshot(tree, 280, 280);
    auto c = Show(tree);
    tree.show();
    ASSERT_TRUE(c->ExecuteAction(1, nullptr));
    ASSERT_TRUE(c->Rename("Studio Bold", nullptr));
    SaveScreenshot(tree, "tree_fonts_added.png");
}

// The seed project's item-ID owners.

namespace {

class ItemIDTreeSeed : public SeedFontsTest
{
protected:
    std::unique_ptr<TCtrlItemIDProviderTree> Show(TVTFilterableStringTree& tree)
    {
        const TVSTHeaderInfo columns[] = {{"Owner", 200, 1}, {"ID", 90, 0}};
        TVSTVisualizer::SetupColumns(&tree, columns, 2);
        auto* reg = static_cast<Bo_ns::TItemRegister*>(project.get());
        // The register pointer is captured by value because the callback outlives this function.
        // The object itself belongs to the fixture's project, which outlives the controllers that
        // the tests hold as locals.
        return ShowOn<TCtrlItemIDProviderTree>(tree, dynamic_cast<IBlockObject*>(reg), [reg](auto& c) {
            c.SetOnGetItemRegister([reg](IBlockObject*, Bo_ns::IItemRegister*& out) { out = reg; });
        }, IVisualizer::vsTree | 1);
    }
};

} // namespace

TEST_F(ItemIDTreeSeed, TheOwnersOfTheFontIDsInThreeLevels)
{
    TVTFilterableStringTree tree;
    auto c = Show(tree);
    ASSERT_GT(tree.model()->rowCount(), 0);
    tree.expandAll();
    // The search follows column 0 through all levels and stops at the first hit. The equal text
    // that a LABEL row has in its second column therefore does not count.
    const QModelIndexList found = tree.model()->match(tree.model()->index(0, 0), Qt::DisplayRole, "TFT 1", 1,
                                                      Qt::MatchRecursive | Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QModelIndex font = found[0];
    EXPECT_TRUE(font.parent().isValid());
    // The font has a parent but no grandparent, so it is on the second level; the LABEL row below
    // it is the third.
    EXPECT_FALSE(font.parent().parent().isValid());
    EXPECT_EQ(font.siblingAtColumn(1).data().toString(), "0x00000001");
    ASSERT_GT(tree.model()->rowCount(font), 0);
    EXPECT_EQ(tree.model()->index(0, 0, font).data().toString(), "LABEL");
    // A row below the font uses the ID column for the text itself, while the font's own row shows
    // its ID there as eight hex digits.
    EXPECT_EQ(tree.model()->index(0, 1, font).data().toString(), "TFT 1");
}

TEST_F(ItemIDTreeSeed, ScreenshotShowsTheItemIDTreeExpanded)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    TVTFilterableStringTree tree;
    PrepareScreenshot(tree, 360, 760);
    auto c = Show(tree);
    tree.show();
    tree.expandAll();
    SaveScreenshot(tree, "tree_itemids.png");
}

namespace ectest {
namespace {

// Paints its second column red in place of the text and notes every cell it is asked for; only
// with the owner-drawing option is it asked.
template <bool OwnerDraw>
class TOwnerDrawTree : public TNamedTree
{
public:
    using TNamedTree::TNamedTree;
    void InitOptions() override
    {
        // The base class sets its options first, so that option 6 is added on top of them.
        TNamedTree::InitOptions();
        if (OwnerDraw)
            FOptions.set(6);
    }
    void DrawCell(IQuorEditObject* object, uint32_t, QPainter& painter, int column, const QString& text,
                  const QRect& rect, bool& defaultDraw) override
    {
        // Each call is noted as name/column/text, for example c/1/C for the upper-case cell of c.
        asked << QStringLiteral("%1/%2/%3").arg(object ? object->GetName() : QString()).arg(column).arg(text);
        if (column == 1) {
            painter.fillRect(rect, Qt::red);
            // Clearing the flag keeps the view from drawing the text over the red. For other
            // columns it is left as it came in, so their normal drawing goes on.
            defaultDraw = false;
        }
    }
    QStringList asked;
};

TEST_F(TreeVisualizerTest, AnOwnerDrawingControllerPaintsSingleCells)
{
    for (const bool ownerDraw : {false, true}) {
        SCOPED_TRACE(ownerDraw ? "owner drawing" : "plain");
        TVTFilterableStringTree tree;
        const TVSTHeaderInfo columns[] = {{"Name", 80, 1}, {"Upper", 80, 1}};
        TVSTVisualizer::SetupColumns(&tree, columns, 2);
        tree.resize(200, 120);
        std::unique_ptr<TNamedTree> made;
        // This points into the controller. Moving the unique_ptr into made hands over ownership
        // but leaves the object where it is, so the pointer stays valid while made holds it.
        QStringList* asked = nullptr;
        if (ownerDraw) {
            // Owner drawing is switched on twice, by option 6 in the controller and by the flag in
            // the view state. The plain run has neither.
            auto c = ShowTree<TOwnerDrawTree<true>>(tree, 3 | IVisualizer::vsOwnerDraw);
            asked = &c->asked;
            made = std::move(c);
        } else {
            auto c = ShowTree<TOwnerDrawTree<false>>(tree);
            asked = &c->asked;
            made = std::move(c);
        }
        // Grabbing renders the tree without a window on screen, and this painting is what makes
        // the view call DrawCell, so the notes are checked only afterwards.
        const QImage image = tree.viewport()->grab().toImage();
        const QRect cell = tree.visualRect(tree.model()->index(2, 1));
        ASSERT_FALSE(cell.isEmpty());
        // The rectangle is in viewport coordinates, and so is the grabbed picture, so the cell's
        // centre can be used directly as a pixel position.
        const QColor middle = image.pixelColor(cell.center());
        if (!ownerDraw) {
            EXPECT_TRUE(asked->isEmpty());
            EXPECT_NE(middle, QColor(Qt::red));
            continue;
        }
        // Column 0 is offered to the controller too, even though it leaves the drawing to the
        // view.
        EXPECT_TRUE(asked->contains(QStringLiteral("c/0/c"))) << asked->join(' ').toStdString();
        EXPECT_TRUE(asked->contains(QStringLiteral("c/1/C"))) << asked->join(' ').toStdString();
        EXPECT_EQ(middle, QColor(Qt::red));
    }
}

} // namespace
} // namespace ectest

#pragma once
// The tree view tests' controller over the test tree and their fixture with the program's views.
#include "ControllerTestSupport.h"

#include "StandardVisualizers.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include <QStringList>

namespace ectest {

using Bo_ns::IQuorEditObject;

// The test tree with names for texts; "b" carries a second line and "c" two colour bands' worth
// of one colour, and every node with children starts collapsed.
class TNamedTree : public TTreeController
{
public:
    using TTreeController::TTreeController;
    QString GetCellText(IQuorEditObject* object, int column) override
    {
        const QString name = object ? object->GetName() : QString();
        if (column == 1)
            return name.toUpper();
        return name == "b" ? "b\nsecond line" : name;
    }
    int GetCellStyle(IQuorEditObject* object, int, uint32_t, int& style) override
    {
        if (object && object->GetName() == "a2")
            style = 1;
        return 0;
    }
    int16_t GetMaxFillDepth() override { return 3; }
    std::vector<uint32_t> drawn;
};

class TreeVisualizerTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        SetVisualizerFactory(&CreateStandardVisualizer);
    }
    void TearDown() override
    {
        SetVisualizerFactory({});
        ControllerTest::TearDown();
    }
    template <class T = TNamedTree>
    std::unique_ptr<T> ShowTree(TVTFilterableStringTree& tree, uint32_t viewState = 3)
    {
        TQuorEditCtrlBaseInit init;
        init.Control = &tree;
        auto c = std::make_unique<T>(nullptr, &init);
        c->root = &root;
        TQuorECOptions options = *c->GetOptions();
        options.set(4, viewState & IVisualizer::vsTree); // tree mode
        c->SetOptions(options);
        c->Initialize();
        if (c->GetVisualizer())
            c->GetVisualizer()->SetViewState(viewState);
        c->SetEditMode(cmEdit);
        c->SetContext(context(), true, nullptr);
        return c;
    }
    // The root elements of the test tree.
    TNode* A() { return root.children[0].get(); }
    TNode* B() { return root.children[1].get(); }
    TNode* C() { return root.children[2].get(); }
    static TVSTVisualizer* View(TQuorEditControllerBase& c)
    {
        return dynamic_cast<TVSTVisualizer*>(c.GetVisualizer());
    }
    // The texts of the rows a person sees, indented by level.
    static QStringList Shown(TVTFilterableStringTree& tree, const QModelIndex& parent = QModelIndex(),
                             int level = 0)
    {
        QStringList rows;
        QAbstractItemModel* model = tree.model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (tree.isRowHidden(row, parent))
                continue;
            const QModelIndex index = model->index(row, 0, parent);
            rows << QString(level * 2, ' ') + index.data().toString();
            if (tree.isExpanded(index))
                rows += Shown(tree, index, level + 1);
        }
        return rows;
    }
    QModelIndex IndexOfText(TVTFilterableStringTree& tree, const QString& text)
    {
        const QModelIndexList found = tree.model()->match(tree.model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                          Qt::MatchRecursive | Qt::MatchExactly);
        return found.value(0);
    }
};


} // namespace ectest

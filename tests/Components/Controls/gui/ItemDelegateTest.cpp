// The tree cells' backgrounds: a row's style colour, none for a row that names no style, and
// the selection shown over rows without a style of their own.
#include "TVSTItemDelegate.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two plain rows whose style, when given, is the one asked for.
class TStyledRows final : public IVSTNodeSource
{
public:
    explicit TStyledRows(std::optional<int> style) : m_style(style) {}
    void InitNode(TVSTNode*, bool) override {}
    int InitChildren(TVSTNode*) override { return 0; }
    QVariant NodeData(TVSTNode* node, int, int role) override
    {
        if (role == Qt::DisplayRole)
            return QStringLiteral("row %1").arg(node->Row);
        if (role == TVSTItemDelegate::StyleRole && m_style)
            return *m_style;
        return {};
    }
    Qt::ItemFlags NodeFlags(TVSTNode*, int) override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

private:
    std::optional<int> m_style;
};

// The colour at the right end of a row, past its text.
QColor RowBackground(TVTFilterableStringTree& tree, int row)
{
    const QRect rect = tree.visualRect(tree.model()->index(row, 0));
    const QImage image = tree.viewport()->grab().toImage();
    return image.pixelColor(rect.right() - 3, rect.center().y());
}

} // namespace

TEST(ItemDelegate, ARowWithoutAStyleHasNoBackgroundOfItsOwnAndShowsItsSelection)
{
    struct Case
    {
        const char* what;
        std::optional<int> style;
        bool styled;
    };
    const Case cases[] = {
        {"no style named", std::nullopt, false},
        {"style 0", 0, true},
        {"style -1 (none)", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStyledRows rows(c.style);
        TVTFilterableStringTree tree;
        tree.resize(200, 100);
        tree.Model()->SetSource(&rows);
        tree.Model()->SetRootNodeCount(2);
        tree.Model()->ReinitAll();
        tree.setCurrentIndex(tree.model()->index(0, 0));
        tree.show();
        QApplication::processEvents();
        const QColor styleColor = TVSTItemDelegate::StyleColor(0);
        const QColor plain = RowBackground(tree, 1);
        EXPECT_EQ(plain == styleColor, c.styled) << plain.name().toStdString();
        if (!c.styled) {
            EXPECT_NE(RowBackground(tree, 0), plain) << "the selected row stands out";
        }
        tree.Model()->SetSource(nullptr);
    }
}

/*
 * Draws and measures tree cells from the roles their model answers, and hands in-place editing to
 * the tree that is the delegate's parent. Painting goes in layers: the background fills come
 * first, then the style draws on top with its own backgrounds switched off, then the owner's
 * callbacks run. The editor functions look for a TVTFilterableStringTree parent and use the stock
 * QStyledItemDelegate behaviour when there is none or when the tree does not take the step.
 */
#include "TVSTItemDelegate.h"

#include "TVTFilterableStringTree.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>

TVSTItemDelegate::TVSTItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QColor TVSTItemDelegate::StyleColor(int style)
{
    // The codes are 0x00BBGGRR.
    switch (style) {
    case 0:
        return QColor(0xE6, 0xD2, 0xA8);
    case 1:
        return QColor(0xE6, 0xDF, 0xC3);
    case 2:
        return QColor(0xF0, 0x80, 0x80);
    case 3:
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    default:
        return QColor();
    }
}

bool TVSTItemDelegate::IsBright(const QColor& color)
{
    // Pure green gives 0.59 * 255 = 150.45 and counts as bright, while pure red gives 0.31 * 255 =
    // 79.05 and does not. A sum of exactly 136 is still dark.
    return 0.31 * color.red() + 0.59 * color.green() + 0.1 * color.blue() > 136;
}

void TVSTItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    // A disabled cell does not take the tree's own highlight, even when its row asks for it.
    const bool ownSelection =
        index.data(OwnSelectionRole).toBool() && opt.state.testFlag(QStyle::State_Enabled);
    const QColor selection =
        opt.palette.color(opt.state.testFlag(QStyle::State_HasFocus) ? QPalette::Active : QPalette::Inactive,
                          QPalette::Highlight);
    const QRect cell = opt.rect;
    painter->save();
    // A row that names no style has no background of its own (0 is a style, not "none").
    const QVariant style = index.data(StyleRole);
    const QColor styleColor = style.isValid() ? StyleColor(style.toInt()) : QColor();
    if (styleColor.isValid()) {
        painter->fillRect(cell, selected && ownSelection ? selection : styleColor);
    } else if (selected && ownSelection) {
        painter->fillRect(cell, selection);
    }
    const QVariantList colors = index.data(ColorsRole).toList();
    bool allBright = true;
    if (!colors.isEmpty()) {
        const int n = int(colors.size());
        const int width = cell.width();
        for (int i = 0; i < n; ++i) {
            const QColor color = colors[i].value<QColor>();
            allBright = allBright && IsBright(color);
            // Multiplying before dividing spreads the rounding, so the bands meet without gaps.
            // With a width of 100 and three bands the edges are 0, 33, 66 and 100. The right edge
            // is inclusive, so neighbouring bands share one pixel column and the later band wins
            // it.
            const int x0 = cell.left() + i * width / n;
            const int x1 = cell.left() + (i + 1) * width / n;
            painter->setPen(color);
            painter->setBrush(color);
            // Angles are in sixteenths of a degree: from 90 degrees on through 180 is the left
            // half of an ellipse centred on x0. The last band thus gets a rounded edge that lies
            // over the band before it.
            if (i == n - 1)
                painter->drawChord(QRect(x0 - 5, cell.top() + 1, 10, cell.height() - 2), 90 * 16, 180 * 16);
            painter->fillRect(QRect(QPoint(x0, cell.top() + 1), QPoint(x1, cell.bottom() - 1)), color);
        }
        opt.palette.setColor(QPalette::Text, allBright ? Qt::black : Qt::white);
        opt.palette.setColor(QPalette::HighlightedText, allBright ? Qt::black : Qt::white);
    }
    painter->restore();
    // The style paints the text, check box and decoration; the backgrounds above are ours.
    opt.backgroundBrush = Qt::NoBrush;
    // The selected state is taken away wherever the fills above decide the look, because the style
    // would otherwise paint its highlight over them. A plain row keeps the state and gets the
    // style's highlight.
    if (styleColor.isValid() || ownSelection || !colors.isEmpty())
        opt.state.setFlag(QStyle::State_Selected, false);
    if (OnDrawCell && index.data(OwnerDrawRole).toBool()) {
        // The style paints all but the text; the owner draws that in the text's place.
        QStyleOptionViewItem bare = opt;
        bare.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, opt.widget);
        // Measured with opt, which still has the text; bare has lost it and could give a different
        // text area.
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        painter->save();
        painter->setFont(opt.font);
        const bool highlighted = opt.state.testFlag(QStyle::State_Selected);
        painter->setPen(opt.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        OnDrawCell(*painter, index, textRect);
        painter->restore();
    } else {
        QStyledItemDelegate::paint(painter, opt, index);
    }
    // Column 0 stands for the row, so the callback runs once per painted row. It gets the
    // rectangle of that one cell and has to widen it to cover the row.
    if (OnAfterItemPaint && index.column() == 0)
        OnAfterItemPaint(*painter, index, cell);
}

QSize TVSTItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const int measured = index.data(HeightRole).toInt(); measured > 0) {
        size.setHeight(measured);
        return size;
    }
    const int height = m_defaultRowHeight;
    // A single-line row gets exactly the default height, even if the style asks for more; a
    // multiline row may grow. With a default of 18, a hint of 34 gives 34 for multiline text and
    // 18 otherwise.
    if (!index.data(MultilineRole).toBool())
        size.setHeight(height);
    else
        size.setHeight(std::max(size.height(), height));
    return size;
}

QWidget* TVSTItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    auto* tree = qobject_cast<TVTFilterableStringTree*>(this->parent());
    const auto own = [&]() { return QStyledItemDelegate::createEditor(parent, option, index); };
    return tree ? tree->BeginEdit(index, parent, own) : own();
}

void TVSTItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* tree = qobject_cast<TVTFilterableStringTree*>(parent());
    if (tree && tree->IsHookEditor(editor))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void TVSTItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* tree = qobject_cast<TVTFilterableStringTree*>(parent());
    if (tree && tree->TakeEditorData(editor, index))
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TVSTItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* tree = qobject_cast<TVTFilterableStringTree*>(parent());
    auto* editor = qobject_cast<QWidget*>(object);
    // Caught before the base class, whose own focus handling would commit and close the editor. A
    // null focus widget counts as having left the tree.
    if (tree && editor && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* focus = QApplication::focusWidget();
        // Focus that stays with the editor (its own popups) or within the tree, or a window
        // switch, leaves the edit to the line edit's own rules.
        const bool stays = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
                           || (focus && (focus == tree || tree->isAncestorOf(focus)));
        if (!stays) {
            tree->EditorLeftTree(editor);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

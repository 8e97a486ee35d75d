#pragma once
// Paints the cells of the program's trees from their records: the background styles, colour
// bands, the tree's own selection and what the row's owner paints over whole entries.
#include <QStyledItemDelegate>

#include <functional>

class TVSTItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Roles the node sources answer besides the standard ones.
    enum Role : int
    {
        StyleRole = Qt::UserRole + 100, // int: background style 0 to 3, other values none
        ColorsRole,                     // QVariantList of QColor: colour bands
        OwnSelectionRole,               // bool: the tree paints the selection itself
        MultilineRole,                  // bool: the text has a line break
        OwnerDrawRole,                  // bool: the row's owner draws the cell's text
        HeightRole,                     // int: the row's height measured by its owner, 0 none
    };
    static constexpr int kDefaultRowHeight = 18;

    explicit TVSTItemDelegate(QObject* parent = nullptr);

    // The height of a row whose owner measures none; rows laid out later take it.
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height) { m_defaultRowHeight = height; }

    // The background colour of a style, or an invalid colour for none.
    static QColor StyleColor(int style);
    // Whether a colour counts as bright for black text (0.31 R + 0.59 G + 0.1 B above 136).
    static bool IsBright(const QColor& color);

    // Paints over a whole row after its cells (placeholder rows, for example).
    std::function<void(QPainter& painter, const QModelIndex& index, const QRect& rowRect)> OnAfterItemPaint;
    // Draws the text of a cell whose OwnerDrawRole is set, after its background and check box.
    std::function<void(QPainter& painter, const QModelIndex& index, const QRect& textRect)> OnDrawCell;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // In-place editing runs through the tree that owns the delegate (TVTFilterableStringTree).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    int m_defaultRowHeight = kDefaultRowHeight;
};

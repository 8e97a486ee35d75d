#pragma once
// The property editor of kind "ColorList": one row per colour item of the selected project object
// (its bound property text names the items, comma-separated), one narrow column per offered colour,
// a drop-down column for the colours past the fifth and, with the option "EnableFlash", a flash
// column. The colours offered are the project's TFT preview palette's, limited to those the object
// supports; colours that are not built in only on TFT controls and fader channels. A click writes
// the item's "__color_idx" or toggles its "flash" as a property change of the data source.
// Main thread only.
#include "TQuorProjectEditorBase.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class TEditorEventFilter;
namespace Krd_ns {
class IColorPalette;
class IKRObject;
class TColorCode;
} // namespace Krd_ns

class TQuorEdit_Colors : public TQuorProjectEditorBase, private IVSTNodeSource
{
public:
    // One row: the item's label, its property name and the sub-object with its values.
    class TColorNodeData : public TVSTNodeRecord
    {
    public:
        void Reset()
        {
            Label.clear();
            PropertyName.clear();
            Item = nullptr;
        }
        QString Label;
        QString PropertyName;
        Bo_ns::IQuorPropertyManager* Item = nullptr;
    };

    static constexpr int kRowHeight = 20;
    static constexpr int kColorColumnWidth = 20;
    static constexpr int kDropDownWidth = 60;
    static constexpr int kLabelColumnWidth = 100;
    static constexpr int kTreeLeft = 150;
    static constexpr int kTreeLeftWithoutLabel = 15;
    // Columns shown for single colours, the no-colour column included; the rest drop down.
    static constexpr int kShownColors = 5;

    TQuorEdit_Colors(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                     const QString& propertyName);
    ~TQuorEdit_Colors() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    bool SetDefaultSize() override;

    // The colours an object is offered, as the colour editors show them: single columns first, the
    // rest in the drop-down column's hidden combo box.
    struct TColorColumns
    {
        // The colour IDs of the single columns, in column order, and each one's picture.
        std::vector<quint32> Colors;
        std::vector<int> Images;
        bool DropDown = false;
    };
    // Built-in colours only when the object supports them, the others only with userColors; the
    // no-colour column when the object supports colour 0; up to maxColumns single columns. The
    // pictures are appended to images, the further colours to combo (caption, picture, ID).
    static TColorColumns OfferedColors(Krd_ns::IKRObject* object, bool userColors, int maxColumns, bool onPicture,
                                       std::vector<QImage>& images, QComboBox* combo);

    // What the colour editors share.
    // The IDs of the colour codes the object supports ("KR5_COLORCODE" through the project's
    // item register), ascending.
    static std::vector<quint32> SupportedColorIDs(Krd_ns::IKRObject* object);
    // The project's TFT preview palette, else its palette 0; null without a project.
    static Krd_ns::IColorPalette* PreviewPalette(Krd_ns::IKRObject* object);
    // The palette's colour codes, preferred ones first, then by ascending ID.
    static std::vector<Krd_ns::TColorCode*> SortedColors(Krd_ns::IColorPalette* palette);
    // Appends the colour's picture to the list: COLORICON_COLORON for ID 1 when asked for, the
    // colour code's swatch otherwise, COLORICON_NONE for no colour code (ID 0). The new index.
    static int AddColorImage(std::vector<QImage>& images, Krd_ns::TColorCode* code, bool onPicture);
    // Paints a colour or drop-down cell: the column's picture (or, in the drop-down column, the
    // current colour's combo picture or COLORICON_NOSEL, and the arrow) with the selection mark
    // over the row's current colour.
    static void PaintColorCell(QPainter& painter, const QRect& cell, const std::vector<QImage>& images,
                               int columnImage, bool selected, int noSelImage);
    static void PaintDropDownCell(QPainter& painter, const QRect& cell, const std::vector<QImage>& images,
                                  const QComboBox* colors, quint32 current, int noSelImage);
    // The flash cell: the picture at flashImage for off, the next one for on.
    static void PaintFlashCell(QPainter& painter, const QRect& cell, const std::vector<QImage>& images,
                               int flashImage, bool on);
    // What the colour editors' rows answer for the delegate's own roles (row height, no style).
    static QVariant RowRole(int role);
    // The drop-down column's editor: a copy of the hidden combo box's items, the current colour
    // pre-selected (the first item when none).
    static QComboBox* CreateColorCombo(QWidget* parent, const QComboBox* colors, quint32 current);

    // For the tests and the tools that show it.
    TVTFilterableStringTree* GetTree() const { return FTree; }
    QComboBox* GetColorCombo() const { return FColorCombo; }
    int GetLabelColumnCount() const { return FLabelColumns; }
    int GetFlashColumn() const { return FFlashColumn; }
    int GetDropDownColumn() const { return FDropDownColumn; }
    int GetLastColorColumn() const { return FLastColorColumn; }
    const std::vector<quint32>& GetColumnColors() const { return FColumnColors; }
    const QStringList& GetColorItems() const { return FColorItems; }
    bool IsTFTOrFader() const { return FTFTOrFader; }
    // A press in the cell, as the mouse gives it.
    void CellPressed(int row, int column);
    // The colour of the drop-down column's combo entry chosen for the selected row (the first
    // row when none is selected).
    void DropDownChosen(quint32 colorID);

private:
    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode*) override { return 0; }
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;

    void InitColumns(Krd_ns::IKRObject* object);
    void UpdateControlHeight();
    void OnDrawCell(QPainter& painter, const QModelIndex& index);
    QWidget* OnCreateEditor(const QModelIndex& index, QWidget* parent);
    TColorNodeData* RowData(int row);
    quint32 CurrentColor(const TColorNodeData* data) const;
    bool IsColorColumn(int column) const;

    QPointer<TVTFilterableStringTree> FTree;
    std::unique_ptr<TVSTNodeDataHlpr<TColorNodeData>> FRows;
    std::unique_ptr<TEditorEventFilter> FLabelClicks;
    QPointer<QComboBox> FColorCombo;
    std::vector<QImage> FImages;
    // The picture of each column (label columns: -1).
    std::vector<int> FColumnImages;
    bool FEnableFlash = false;
    bool FTFTOrFader = false;
    int FLabelColumns = 0;
    int FFlashColumn = -2;
    int FFlashImage = -1;
    int FDropDownColumn = -1;
    int FLastColorColumn = -1;
    int FNoSelImage = -1;
    std::vector<quint32> FColumnColors;
    QStringList FColorItems;
};

#pragma once
// The property editor of kind "KeyColorList": the prioritised colour entries of the selected key,
// one row each with its priority, colour, flash state and the logic source (lamp source) that
// switches it on; with "EnableAddRemove" buttons add, remove and move entries, with "EnableLogic"
// "Source..." opens the logic sources for the row and logic sources can be dropped on rows. In label
// mode (kind "ConditionalLabelList") the rows are the key's conditional labels with their condition
// sources instead, and a text field below edits the selected row's label. The changes are the keys
// controller's numbered actions and property changes. Main thread only.
#include "TQuorProjectEditorBase.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTTreeModel.h"

#include "TVTFilterableStringTree.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TQuorEditCtrlDragObject;
namespace Krd_ns {
class IKey;
class TLogicID;
} // namespace Krd_ns

class TQuorEdit_KeyColors : public TQuorProjectEditorBase, private IVSTNodeSource
{
public:
    class TColorNodeData : public TVSTNodeRecord
    {
    public:
        void Reset()
        {
            RowText.clear();
            PropertyName.clear();
            Item = nullptr;
            Label.clear();
            SourceText = QStringLiteral("Source...");
            ColorID = 0;
        }
        QString RowText;
        QString PropertyName;
        // Colour mode: the entry's sub-object with "__color_idx" and "flash".
        Bo_ns::IQuorPropertyManager* Item = nullptr;
        // Label mode: the label text.
        QString Label;
        QString SourceText = QStringLiteral("Source...");
        quint32 ColorID = 0;
    };

    // The keys controller's actions.
    static constexpr int kActionAddColor = 101;
    static constexpr int kActionRemoveColor = 102;
    static constexpr int kActionAddLabel = 103;
    static constexpr int kActionRemoveLabel = 104;
    static constexpr int kActionMoveColor = 105;
    static constexpr int kActionMoveLabel = 106;
    static constexpr int kActionSetLogic = 107;
    // To the application window: show the logic sources for a link (wParam the tree, lParam the
    // bound logic ID).
    static constexpr uint32_t kMsgLogicLinkSelect = 0x400 + 104;

    static constexpr int kTreeHeight = 90;
    static constexpr int kTreeLeft = 15;
    static constexpr int kTreeTop = 5;
    static constexpr int kTreeWidth = 420;
    static constexpr int kRowHeight = 20;
    static constexpr int kButtonPanelWidth = 80;
    static constexpr int kTopRowHeight = 27;
    static constexpr int kButtonHeight = 23;
    static constexpr int kButtonTopMargin = 2;
    static constexpr int kBottomPanelHeight = 27;
    static constexpr int kLabelEditWidth = 130;
    // Colour columns before the drop-down column (the no-colour column counts).
    static constexpr int kShownColors = 4;

    TQuorEdit_KeyColors(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                        const QString& propertyName, bool labelMode = false);
    ~TQuorEdit_KeyColors() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString&, const Bo_ns::TObjectsList&) override { return true; }
    bool IsVisibleFor(const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    bool SetDefaultSize() override;

    bool IsLabelMode() const { return FLabelMode; }
    TVTFilterableStringTree* GetTree() const { return FTree; }
    QPushButton* GetUpButton() const { return FUp; }
    QPushButton* GetDownButton() const { return FDown; }
    QPushButton* GetAddButton() const { return FAdd; }
    QPushButton* GetRemoveButton() const { return FRemove; }
    QPushButton* GetSourceButton() const { return FSource; }
    QFrame* GetButtonPanel() const { return FButtonPanel; }
    QFrame* GetBottomPanel() const { return FBottomPanel; }
    QLineEdit* GetLabelEdit() const { return FLabelEdit; }
    QComboBox* GetColorCombo() const { return FColorCombo; }
    int GetFlashColumn() const { return FFlashColumn; }
    int GetSourceColumn() const { return FSourceColumn; }
    int GetDropDownColumn() const { return FDropDownColumn; }
    int GetLastColorColumn() const { return FLastColorColumn; }
    const std::vector<quint32>& GetColumnColors() const { return FColumnColors; }
    int GetPriorityOffset() const { return FPrioOffset; }
    int GetSelectedRow() const;
    void SelectRow(int row);

    // The user's commands, as the buttons, the pop-up menu, the mouse and the text field give them.
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    void SelectRowSource();
    void CellPressed(int row, int column);
    void DropDownChosen(quint32 colorID);
    void ApplyLabelText();
    // The pop-up menu as it would open now.
    QMenu* BuildPopupMenu();
    // Dragging over the tree (accepted with EnableAddRemove) and dropping: a row of the tree moves
    // to the target row, a single logic source goes to the row (the selected one for row -1).
    bool DragOver() const { return FEnableAddRemove; }
    bool DropRow(int draggedRow, int targetRow);
    bool DropLogic(TQuorEditCtrlDragObject* object, int row);
    // Action 107 for the priority index with a copy of the logic ID's value.
    bool SetRowSource(int index, quint32 logic);

private:
    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode*) override { return 0; }
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    bool SetNodeData(TVSTNode* node, int column, const QVariant& value, int role) override;

    Krd_ns::IKey* SelectedKey();
    void InitColumns(Krd_ns::IKey* key);
    void UpdateControlHeight();
    void OnSelectionChanged();
    void OnDrawCell(QPainter& painter, const QModelIndex& index);
    QWidget* OnCreateEditor(const QModelIndex& index, QWidget* parent);
    TColorNodeData* RowData(int row);
    bool IsColorColumn(int column) const { return column >= 1 && column <= FLastColorColumn; }
    void SetFlash(const TColorNodeData& data, bool forceOff);
    // Runs the keys controller's action with its parameters; true when it did something.
    bool RunAction(int action, std::optional<int> index, std::optional<int> offset,
                   Krd_ns::TLogicID* logic = nullptr);
    // Index, priority offset: the row's logic source's property name ("KeyLogic3").
    QString LogicPropertyName(Krd_ns::IKey* key, int index);
    void LabelEdited();

    const bool FLabelMode;
    bool FEnableAddRemove = false;
    bool FEnableLogic = false;
    bool FUserColors = false;
    int FPrioOffset = 0;
    double FScale = 1.0;
    int FMinTreeHeight = 0;
    QPointer<TVTFilterableStringTree> FTree;
    std::unique_ptr<TVSTNodeDataHlpr<TColorNodeData>> FRows;
    std::vector<QImage> FImages;
    std::vector<int> FColumnImages;
    QPointer<QComboBox> FColorCombo;
    QPointer<QFrame> FButtonPanel;
    QPointer<QFrame> FTopRow;
    QPointer<QPushButton> FUp;
    QPointer<QPushButton> FDown;
    QPointer<QPushButton> FAdd;
    QPointer<QPushButton> FRemove;
    QPointer<QPushButton> FSource;
    QPointer<QMenu> FPopup;
    QPointer<QFrame> FBottomPanel;
    QPointer<QLabel> FBottomText;
    QPointer<QLineEdit> FLabelEdit;
    bool FLabelModified = false;
    QStringList FItems;
    std::vector<quint32> FColumnColors;
    int FFlashColumn = -1;
    int FFlashImage = -1;
    int FSourceColumn = -1;
    int FDropDownColumn = -1;
    int FLastColorColumn = -1;
    int FNoSelImage = -1;
    // The lamp sources the key offers: its function's name with its own source, and a second one.
    QString FFunctionName;
    std::optional<quint32> FOwnSource;
    std::optional<quint32> FSecondSource;
    QString FSecondText;
    // What "Source..." hands the logic sources form: it lives while the form may aim at it.
    std::unique_ptr<Krd_ns::TLogicID> FSelectLogic;
    // The drag object of a row dragged inside the tree.
    std::unique_ptr<TQuorEditCtrlDragObject> FRowDrag;
    int FDragRow = -1;
};

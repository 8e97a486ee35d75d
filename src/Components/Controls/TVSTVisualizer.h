#pragma once
// Shows an edit controller's objects in a tree view: each node keeps a record filled from the
// controller when the node is initialised, and every paint is served from it. A refresh keeps
// the nodes and re-initialises them in place, so expansion (by flat index, tree mode), scroll
// position and the current node survive. Main thread only.
#include "TVSTNodeDataHlpr.h"
#include "TVSTTreeModel.h"
#include "TVisualizerBase.h"

#include "ListObject.h"

#include <QColor>
#include <QPoint>
#include <QPointer>

#include <set>
#include <vector>

class TQuorEditCtrlDragObject;
class TVTFilterableStringTree;

class TVSTVisualizer : public TVisualizerBase, public IVSTNodeSource
{
public:
    struct TColumnData
    {
        QString Text;
        int32_t ImageIndex = -1;
        uint32_t ImageFlags = 0;
        std::vector<QColor> Colors;
        int32_t Kind = 0;
        int32_t Style = -1;
    };

    // The record of one node.
    struct TTreeNodeData : TVSTNodeRecord
    {
        static constexpr uint32_t kMultiline = 0x2;
        uint32_t Flags = 0;
        std::vector<TColumnData> Columns;
        Bo_ns::TListObject ListObject;
        uint32_t FlatIndex = 0xFFFFFFFF;
        Bo_ns::TObjectsList* ChildList = nullptr;
        bool Disabled = false;
        bool Selected = false;
        int CheckType = 0;
        int CheckState = 0;
        // Measured by the controller when the view has variable heights; 0 none.
        int Height = 0;
        void Reset()
        {
            Flags = 0;
            Columns.clear();
            ListObject.ReleaseObject();
            FlatIndex = 0xFFFFFFFF;
            ChildList = nullptr;
            Disabled = false;
            Selected = false;
            CheckType = 0;
            CheckState = 0;
            Height = 0;
        }
    };

    TVSTVisualizer(TQuorEditControllerBase* controller, TVTFilterableStringTree* tree);
    ~TVSTVisualizer() override;

    // IVisualizer
    void ReleaseController() override;
    void UpdateObjects(const TQuorECIndexSet* indices) override;
    void ScrollToObject(uint32_t flatIndex) override;
    QObject* GetControl() override;
    // In-place editing, bound to the tree's edit hooks; a controller that offers IVSTInplaceEdit
    // makes the editor, allows the edit and takes its content.
    virtual void OnCreateEditor(TVSTNode* node, int column, QWidget*& editLink);
    virtual void OnEditing(TVSTNode* node, int column, bool& allowed);
    virtual void OnEditChanged(TVSTNode* node, int column, QWidget* editor);
    virtual void OnEditChancel(int column);
    virtual void OnEdited(TVSTNode* node, int column);

    // Applies column definitions to a tree's header; count 0 hides the header.
    static void SetupColumns(TVTFilterableStringTree* tree, const TVSTHeaderInfo* definitions, int count);

    TVTFilterableStringTree* GetTree() const { return FTree; }
    const std::set<uint32_t>& Expanded() const { return FExpanded; }
    // The node of a flat index (nodes are initialised on the way), or none.
    TVSTNode* FindNode(uint32_t flatIndex);
    TTreeNodeData* GetNodeData(TVSTNode* node) const
    {
        return TVSTNodeDataHlpr<TTreeNodeData>::GetNodeData(node);
    }

    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    bool SetNodeData(TVSTNode* node, int column, const QVariant& value, int role) override;
    void FreeNode(TVSTNode* node) override;

    // The user's side of the tree. Each is what the tree's event of the same meaning calls; tests
    // call them directly where the event cannot be driven offscreen.
    // The tree's selection goes to the controller (only while no view update is open).
    void SetTreeSelectionToEC();
    void OnTreeChange();
    void OnTreeEnter();
    // A double click at a point of the viewport.
    void OnTreeDblClick(const QPoint& pos);
    void OnTreeKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The user changed a node's check box to the state of the ordinal (0, 2, 4).
    void OnTreeChecked(TVSTNode* node, int state);
    void OnTreeMouseDown(const QPoint& pos) { FMouseDownPos = pos; }
    // Drag and drop. A drag may start at a node when the controller allows action 54 for it.
    bool OnTreeDragAllowed(TVSTNode* node, int column);
    // The controller's drag object for a drag from the last press, with its start point and
    // position; none when no drag starts.
    TQuorEditCtrlDragObject* TreeStartDrag();
    // A drag of the program over this tree (state 0 enter, 1 leave, 2 move): the drop target and
    // the controller's answer. None as source: data from outside the program, refused.
    bool OnTreeDragOver(TQuorEditCtrlDragObject* source, Qt::KeyboardModifiers modifiers, int state,
                        const QPoint& pos);
    // The drop; a release within the drag distance of the start point is none.
    void OnTreeDragDrop(TQuorEditCtrlDragObject* source, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void TreeDragEnded(QObject* target);
    QPoint GetMouseDownPos() const { return FMouseDownPos; }
    // The node at a point of the viewport, or none; the column hit.
    TVSTNode* HitTest(const QPoint& pos, int* column) const;
    // The object of a node, asked from the controller by the node's flat index.
    Bo_ns::IQuorEditObject* NodeObject(TVSTNode* node) const;

protected:
    void DoSetViewState(uint32_t state, uint32_t old) override;
    void DoClearView(TQuorEditControllerBase* controller) override;
    void DoUpdateView(TQuorEditControllerBase* controller) override;
    uint32_t DoGetItemCount() override;

private:
    const TColumnData* Column(TTreeNodeData* data, int column) const;
    bool ApplyObjectFilter(TVSTNode* parent);
    // Expands the node and each node below it that the controller lets open (IsObjectSelectable).
    void FullExpand(const QModelIndex& index);
    void ApplyVisibility();
    void Reexpand();
    void OnExpanded(const QModelIndex& index);
    void OnCollapsed(const QModelIndex& index);
    void OnAfterItemPaint(QPainter& painter, const QModelIndex& index, const QRect& rect);
    // The controller draws a cell's text (owner-drawn views); its default drawing is the plain text.
    void OnDrawCell(QPainter& painter, const QModelIndex& index, const QRect& rect);
    bool OwnSelection() const;
    // Writes the controller's selection into the view: every made node, or the children of one.
    void ApplyECSelection(TVSTNode* parent);
    void BindEditHooks();
    void BindDragHooks();
    // Runs a drag from the last press until it ends.
    void RunDrag(const QPoint& pressPos);
    QString TraceName() const;

    QPointer<TVTFilterableStringTree> FTree;
    std::set<uint32_t> FExpanded;
    std::set<uint32_t> FReexpand;
    TVSTNodeDataContainer<TTreeNodeData> FNodeData;
    bool FInRefresh = false;
    // The view's selection is being written from the controller's: no echo back.
    bool FWritingSelection = false;
    // The GUI lock that a running in-place edit holds.
    bool FEditLocked = false;
    QPoint FMouseDownPos;
    // The drag last seen over this tree, for its leave.
    TQuorEditCtrlDragObject* FHoverDrag = nullptr;
};

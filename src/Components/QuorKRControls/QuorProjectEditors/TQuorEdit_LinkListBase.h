#pragma once
// What the two link list editors share: a two-column list of the reference properties that the
// bound property text names (comma-separated) and the selected object has, in the text's order,
// with a link field, its label and a "Select..." button below it for the selected row. A source
// chosen in the field, or dropped on a row, is written through Change Property to that row's
// property. The kinds give the link field, the rows' records and the messages. Main thread only.
#include "TQuorLinkEdit.h"
#include "TQuorProjectEditorBase.h"
#include "TVTFilterableStringTree.h"

#include "ListObject.h"
#include "TVSTTreeModel.h"

#include <QPointer>
#include <QPushButton>

class TQuorEditCtrlDragObject;

class TQuorEdit_LinkListBase : public TQuorProjectEditorBase, public IVSTNodeSource
{
public:
    static constexpr int kListHeight = 90;
    static constexpr int kRowHeight = 20;

    // One row: the property it shows, its label (first column) and its source's text.
    struct TLinkRow : TVSTNodeRecord
    {
        QString PropertyName;
        QString Label;
        QString SourceText;
        virtual void Reset()
        {
            PropertyName.clear();
            Label.clear();
            SourceText.clear();
        }
    };

    TQuorEdit_LinkListBase(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                           const QString& propertyName, const QString& listName);
    ~TQuorEdit_LinkListBase() override;

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool SetDefaultSize() override;

    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode*) override { return 0; }
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;

    void OnSelectionChange();
    void OnSelectClick();
    void OnIDChange(QObject* sender);
    // Whether the drag may be dropped on the row, and the drop itself (true when written).
    bool CanDropOnRow(TQuorEditCtrlDragObject* drag, int row);
    bool DropOnRow(TQuorEditCtrlDragObject* drag, int row);

    TVTFilterableStringTree* GetTree() const { return FTree; }
    TQuorLinkEdit* GetLinkEdit() const { return FLinkEdit; }
    QPushButton* GetSelectButton() const { return FSelect; }
    const Bo_ns::TObjectsList& GetItems() const { return FItems; }
    // The row shown in the link field; -1 for none.
    int GetSelectedRow() const;
    // Selects the row (-1: none) and runs the selection handler.
    void SelectRow(int row);
    // The record of a row, made when first asked; none outside the rows.
    TLinkRow* GetRow(int row);

protected:
    // The kind's link field, parented to the panel.
    virtual TQuorLinkEdit* CreateLinkEdit() = 0;
    virtual QString FirstColumnCaption() const = 0;
    // The row binder makes (or resets) the node's record.
    virtual TLinkRow* MakeRow(TVSTNode* node) = 0;
    // Fills a fresh record with the property's reference and source text.
    virtual void FillRow(TLinkRow* row, Bo_ns::IQuorPropertyManager* owner) = 0;
    // Gives the link field the row's reference; none: the empty reference, no device shown.
    virtual void ShowRow(TLinkRow* row) = 0;
    // The SELECT message with the link field and the row's reference.
    virtual void SendSelect(TLinkRow* row) = 0;
    // The value a drop would write to the row; none when the drag carries no acceptable reference.
    virtual Bo_ns::IQuorClass* AcceptedDrop(TQuorEditCtrlDragObject* drag, TLinkRow* row) = 0;
    // The link field's pending reference as a value to write; none without one.
    virtual Bo_ns::IQuorClass* PendingValue() = 0;
    // After the rows are rebuilt: the logic list restores its row, the audio list shows none.
    virtual void RestoreSelection();

    // Frees the rows through the kind (so its destructor calls it first) and the tree with them.
    void ReleaseTree();
    // The caption of the property, as the label column shows it.
    // The row label: the property's caption in the object's XML class, through the language provider.
    QString PropertyCaption(Krd_ns::IKRObject* object, const QString& property);

    QPointer<TVTFilterableStringTree> FTree;
    QPointer<TQuorLinkEdit> FLinkEdit;
    QPointer<QPushButton> FSelect;
    Bo_ns::TObjectsList FItems;
    int FMinListHeight = 0;

private:
    TVSTNode* NodeOfRow(int row);
    void PlaceBelowTree();
};

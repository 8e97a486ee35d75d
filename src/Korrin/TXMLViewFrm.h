#pragma once
// The "XML View" window: a block object, in practice the whole active project, written as XML
// and shown as a tree of its nodes (name and value) that the user can expand and copy from. The
// main window sets the object before each refresh; a stale object (its project closed) leaves
// the view as it is.
//
// Threads: main thread only.
#include "TVSTTreeModel.h"

#include <QDialog>
#include <QDomDocument>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class TVTFilterableStringTree;
template <class T> class TVSTNodeDataHlpr;
namespace Bo_ns {
class IBlockObject;
}

class TXMLViewFrm : public QDialog, private IVSTNodeSource
{
    Q_OBJECT

public:
    // The writer's option value for this view.
    static constexpr quint32 kFilterOptions = 8;
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 400;
    static constexpr int kDefaultLeft = 100;
    static constexpr int kDefaultTop = 100;

    explicit TXMLViewFrm(QWidget* owner = nullptr);
    ~TXMLViewFrm() override;

    // Not owned; the view tests it for life before each use.
    void SetObject(Bo_ns::IBlockObject* object) { m_object = object; }
    Bo_ns::IBlockObject* GetObject() const { return m_object; }

    // Writes the object and shows its XML anew; nothing for an object that no longer lives.
    void RefreshXML();
    // The first selected node as XML text on the clipboard.
    void CopyToClipboard();
    // The idle update of the copy action.
    void UpdateActions();

    // The parsed text the tree shows.
    const QDomDocument& Document() const { return m_document; }
    // The node a row of the tree stands for.
    QDomNode NodeAt(const QModelIndex& index) const;

    QToolBar* ToolBar = nullptr;
    TVTFilterableStringTree* Tree = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel = nullptr;
    QAction* RefreshXMLAction = nullptr;
    QAction* ActCopyClipboard = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TXMLNodeData;

    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;

    // The nodes shown below a node: elements, comments and instructions, and text only beside
    // elements (a value's text is its element's value).
    static std::vector<QDomNode> ShownChildren(const QDomNode& node);

    Bo_ns::IBlockObject* m_object = nullptr;
    QDomDocument m_document;
    std::vector<QDomNode> m_rootNodes;
    std::unique_ptr<TVSTNodeDataHlpr<TXMLNodeData>> m_records;
    QMetaObject::Connection m_idle;
};

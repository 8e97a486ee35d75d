#include "TXMLViewFrm.h"

#include "IKRConfig.h"
#include "TKR5App.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "BlockFilterXML.h"
#include "BlockObject.h"
#include "IBlockObject.h"
#include "KRProjectFile.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

class TXMLViewFrm::TXMLNodeData : public TVSTNodeRecord
{
public:
    void Reset()
    {
        Node.clear();
        Children.clear();
    }
    QDomNode Node;
    std::vector<QDomNode> Children;
};

namespace {

bool IsText(const QDomNode& node)
{
    return node.isText() || node.isCDATASection();
}

bool HasElementChild(const QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (!IsText(child))
            return true;
    return false;
}

QString NodeName(const QDomNode& node)
{
    if (node.isElement())
        return node.toElement().tagName();
    if (node.isProcessingInstruction())
        return node.toProcessingInstruction().target();
    return node.nodeName();
}

QString NodeValue(const QDomNode& node)
{
    if (node.isElement())
        return HasElementChild(node) ? QString() : node.toElement().text();
    if (node.isProcessingInstruction())
        return node.toProcessingInstruction().data();
    return node.nodeValue();
}

// The wait cursor for one refresh, also when the writer throws.
struct TWaitCursor
{
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TXMLViewFrm::TXMLViewFrm(QWidget* owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("TXMLViewFrm"));
    setWindowTitle(QStringLiteral("XML View"));
    if (owner)
        setFont(owner->font());

    RefreshXMLAction = new QAction(QStringLiteral("Refresh"), this);
    RefreshXMLAction->setObjectName(QStringLiteral("RefreshXML"));
    RefreshXMLAction->setToolTip(QStringLiteral("Refresh XML"));
    RefreshXMLAction->setStatusTip(QStringLiteral("Refresh XML"));
    RefreshXMLAction->setShortcut(QKeySequence(Qt::Key_F5));
    RefreshXMLAction->setShortcutContext(Qt::WindowShortcut);
    addAction(RefreshXMLAction);
    connect(RefreshXMLAction, &QAction::triggered, this, &TXMLViewFrm::RefreshXML);

    ActCopyClipboard = new QAction(QStringLiteral("Copy to Clipboard"), this);
    ActCopyClipboard->setObjectName(QStringLiteral("ActCopyClipboard"));
    ActCopyClipboard->setEnabled(false);
    connect(ActCopyClipboard, &QAction::triggered, this, &TXMLViewFrm::CopyToClipboard);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar->addAction(RefreshXMLAction);
    layout->addWidget(ToolBar);

    Tree = new TVTFilterableStringTree(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setAlternatingRowColors(true);
    QPalette palette = Tree->palette();
    palette.setColor(QPalette::Base, Qt::white);
    Tree->setPalette(palette);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    Tree->addAction(ActCopyClipboard);
    Tree->header()->setFont(font());
    static const TVSTHeaderInfo kColumns[] = {{QStringLiteral("Tree"), 300, 0x1}, {QStringLiteral("Value"), 384, 0x1}};
    TVSTVisualizer::SetupColumns(Tree, kColumns, int(std::size(kColumns)));
    Tree->header()->setStretchLastSection(true);
    m_records = std::make_unique<TVSTNodeDataHlpr<TXMLNodeData>>(Tree);
    Tree->Model()->SetSource(this);
    Tree->EnableTextFilter(true);
    layout->addWidget(Tree, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setMinimumWidth(50);
    StatusBar->addWidget(StatusPanel, 0);
    layout->addWidget(StatusBar);

    connect(Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TXMLViewFrm::UpdateActions);

    resize(kDefaultWidth, kDefaultHeight);
    TKR5App* app = TKR5App::Current();
    if (IKRConfig* config = app ? app->GetConfig() : nullptr)
        config->LoadWindowBounds(this, kDefaultWidth, kDefaultHeight, kDefaultLeft, kDefaultTop);
}

TXMLViewFrm::~TXMLViewFrm()
{
    disconnect(m_idle);
    // The nodes go before the source that frees their records.
    Tree->Model()->Clear();
    Tree->Model()->SetSource(nullptr);
    // The tool bar goes before its action: an action that goes first tells the tool bar, which
    // then works on its own half-removed buttons.
    delete ToolBar;
    ToolBar = nullptr;
}

void TXMLViewFrm::RefreshXML()
{
    if (!Bo_ns::IBlockObject::IsBlockObject(m_object, "TXMLViewFrm::RefreshXML"))
        return;
    StatusPanel->setText(QStringLiteral("Generating XML ..."));
    StatusPanel->repaint();
    TWaitCursor wait;

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        Bo_ns::TBlockObject* block = m_object->AsTBlockObject();
        const char16_t* name = block ? block->GetElemName() : nullptr;
        const std::u16string className = m_object->GetClassName().toStdU16String();
        Bo_ns::TXMLFilter filter(&buffer, kFilterOptions, &Krd_ns::ProjectFileVersion());
        filter.Write(name ? name : className.c_str(), m_object);
    }
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // The writer's byte-order mark is no character of the document.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    Tree->Model()->Clear();
    m_rootNodes.clear();
    m_document = QDomDocument();
    if (m_document.setContent(text))
        m_rootNodes = ShownChildren(m_document);
    Tree->Model()->SetRootNodeCount(int(m_rootNodes.size()));
    Tree->ApplyFilter();
    UpdateActions();

    StatusPanel->setText(QStringLiteral("Ready (~ %1 objects)").arg(Bo_ns::IBlockObject::GetInstancesCount()));
}

QDomNode TXMLViewFrm::NodeAt(const QModelIndex& index) const
{
    const TXMLNodeData* data = TVSTNodeDataHlpr<TXMLNodeData>::GetNodeData(Tree->Model()->NodeOf(index));
    return data ? data->Node : QDomNode();
}

void TXMLViewFrm::CopyToClipboard()
{
    const QModelIndexList rows = Tree->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    const QDomNode node = NodeAt(rows.front());
    if (node.isNull())
        return;
    // A document of its own, so that the copy starts at the left margin whatever its depth.
    QDomDocument copy;
    copy.appendChild(copy.importNode(node, true));
    QGuiApplication::clipboard()->setText(copy.toString(2));
}

void TXMLViewFrm::UpdateActions()
{
    const bool selected = Tree->selectionModel() && Tree->selectionModel()->hasSelection();
    if (ActCopyClipboard->isEnabled() != selected)
        ActCopyClipboard->setEnabled(selected);
}

void TXMLViewFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateActions();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TXMLViewFrm::UpdateActions,
                         Qt::UniqueConnection);
}

void TXMLViewFrm::hideEvent(QHideEvent* event)
{
    disconnect(m_idle);
    // The next program start opens the window where the user left it.
    TKR5App* app = TKR5App::Current();
    if (IKRConfig* config = app ? app->GetConfig() : nullptr)
        config->SaveWindowBounds(this);
    QDialog::hideEvent(event);
}

std::vector<QDomNode> TXMLViewFrm::ShownChildren(const QDomNode& node)
{
    std::vector<QDomNode> shown;
    const bool mixed = node.isDocument() || HasElementChild(node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsText(child) && (!mixed || child.nodeValue().trimmed().isEmpty()))
            continue;
        shown.push_back(child);
    }
    return shown;
}

void TXMLViewFrm::InitNode(TVSTNode* node, bool reinit)
{
    TXMLNodeData* data = m_records->GetData(node, reinit);
    if (!data)
        return;
    const TXMLNodeData* parent = node->Parent ? TVSTNodeDataHlpr<TXMLNodeData>::GetNodeData(node->Parent) : nullptr;
    const std::vector<QDomNode>& siblings = parent ? parent->Children : m_rootNodes;
    if (node->Row >= 0 && size_t(node->Row) < siblings.size())
        data->Node = siblings[size_t(node->Row)];
    data->Children = ShownChildren(data->Node);
    node->HasChildren = !data->Children.empty();
}

int TXMLViewFrm::InitChildren(TVSTNode* node)
{
    const TXMLNodeData* data = TVSTNodeDataHlpr<TXMLNodeData>::GetNodeData(node);
    return data ? int(data->Children.size()) : 0;
}

QVariant TXMLViewFrm::NodeData(TVSTNode* node, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const TXMLNodeData* data = TVSTNodeDataHlpr<TXMLNodeData>::GetNodeData(node);
    if (!data || data->Node.isNull())
        return QVariant();
    return column == 0 ? NodeName(data->Node) : NodeValue(data->Node);
}

Qt::ItemFlags TXMLViewFrm::NodeFlags(TVSTNode*, int)
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

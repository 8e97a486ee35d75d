/*
 * Lets the user tick devices and printouts in two check trees and runs the print for the ticked
 * pairs. Both trees are fed by the same node source class, which keeps a record per node and works
 * out the state of a parent from its leaves. The printout tree is fixed and filled once by the
 * constructor, while the device tree depends on the active project and is filled by FormShow,
 * which has to run before a print can find devices. On a print the ticked leaves are collected
 * afresh and passed to a TPrintout together with the scale offset.
 */
#include "TPrintoutDlg.h"

#include "IQuorPrintTarget.h"
#include "KRUtil.h"
#include "TKR5App.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"

#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IBlockObject.h"
#include "IKRConfig.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "TQuorInfoFormatter.h"
#include "QuorPropertyManager.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TreeObject.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <stdexcept>

namespace {

constexpr uint32_t kMsgNoDevices = 0xA002001C;
constexpr uint32_t kMsgNoPrintouts = 0xA002001D;
constexpr uint32_t kMsgPrintError = 0xA0020038;
// The program's information message that shows its text as it stands ("%s").
constexpr uint32_t kMsgNothingPrinted = 0x8002002A;

// The same key is read by FormShow and written by SaveScaleOffsetClick; the two have to agree for
// a saved offset to come back.
const QString kScaleOffset = QStringLiteral("PrintScaleOffset");

} // namespace

// The nodes of one of the two trees: the project's objects down to its devices, or the
// printouts. Leaves keep their check; a node with children shows the state of its leaves.
class TPrintoutDlg::TNodeSource : public IVSTNodeSource
{
public:
    virtual ~TNodeSource() = default;
    // A record of the device tree fills Object and leaves Definition null; one of the printout
    // tree does the reverse. Checked starts true, so new device nodes are ticked, while InitNode
    // replaces it for printouts with the definition's own default.
    struct TRecord : TVSTNodeRecord
    {
        Bo_ns::IBlockObject* Object = nullptr;
        const TPrintoutDef* Definition = nullptr;
        bool Checked = true;
    };

    TNodeSource(TVTFilterableStringTree* tree, bool devices) : m_tree(tree), m_devices(devices)
    {
        tree->Model()->SetSource(this);
    }

    // Has to be set before the device nodes are initialised, because InitNode takes the top node's
    // object from it. With null the top node gets no object and no children.
    Krd_ns::IKRProject* Project = nullptr;

    static TRecord* Record(TVSTNode* node) { return node ? static_cast<TRecord*>(node->Data.get()) : nullptr; }
    // The record's object while it lives: the slot of one that went meanwhile (a project closed
    // or a device deleted while the dialog is open) is cleared, never read.
    static Bo_ns::IBlockObject* Object(TRecord* record) { return record ? *GetCheckedNodeData(&record->Object) : nullptr; }
    static Bo_ns::TTreeObject* Tree(TRecord* record) { return record ? GetNodeTreeObject(&record->Object) : nullptr; }

    void InitNode(TVSTNode* node, bool reinit) override
    {
        // A node that already has its record keeps it on a reinit. The ticks live in the record,
        // so building a new one here would undo the user's choice each time SetNodeData calls
        // ReinitAll().
        if (reinit && node->Data)
            return;
        auto record = std::make_unique<TRecord>();
        // A parent with a negative level carries no record of ours. The node below it is the top
        // of the tree and takes the project or the root definition instead of a child.
        TRecord* parent = node->Parent && node->Parent->Level >= 0 ? Record(node->Parent) : nullptr;
        if (m_devices) {
            if (!parent)
                record->Object = Project ? Project->AsKRO()->AsBO() : nullptr;
            else if (Bo_ns::TTreeObject* tree = Tree(parent))
                record->Object = tree->GetTreeChild(node->Row);
            // The new record is passed directly because it is not attached to the node until the
            // end of this method.
            node->HasChildren = ChildCount(record.get()) > 0;
        } else {
            // The row needs no range check of its own here: InitChildren reports the size of this
            // same child list as the number of rows.
            record->Definition = parent ? &parent->Definition->ChildList()[size_t(node->Row)] : &TPrintoutDef::Root();
            record->Checked = record->Definition->Checked != 0;
            node->HasChildren = record->Definition->IsGroup();
        }
        node->ExpandOnInit = true;
        node->Data = std::move(record);
    }
    int ChildCount(TRecord* record) const
    {
        if (!record)
            return 0;
        if (!m_devices)
            return int(record->Definition->ChildList().size());
        Bo_ns::IBlockObject* object = Object(record);
        // A device ends the branch even if its tree object has children, so devices are the leaves
        // that get ticked. An object that has gone also counts as childless.
        if (!object || dynamic_cast<Krd_ns::IBaseDevice*>(object))
            return 0;
        Bo_ns::TTreeObject* tree = Tree(record);
        return tree ? tree->GetTreeChildCount() : 0;
    }
    int InitChildren(TVSTNode* node) override { return ChildCount(Record(node)); }

    // Works out a parent's state from its children on each call, so nothing has to be updated
    // upwards after a tick. With the default ticks Core has five of six leaves on: any is true and
    // all is false, which gives partially checked. Console has one of three and is partial as
    // well, and two partial groups make the root partial. A node without children answers from its
    // own record.
    Qt::CheckState State(TVSTNode* node)
    {
        if (!node->HasChildren || node->Children.empty()) {
            TRecord* record = Record(node);
            return record && record->Checked ? Qt::Checked : Qt::Unchecked;
        }
        bool any = false;
        bool all = true;
        for (const auto& child : node->Children) {
            const Qt::CheckState state = State(child.get());
            any = any || state != Qt::Unchecked;
            all = all && state == Qt::Checked;
        }
        return all ? Qt::Checked : any ? Qt::PartiallyChecked : Qt::Unchecked;
    }
    QString Text(TVSTNode* node)
    {
        TRecord* record = Record(node);
        if (!record)
            return QString();
        if (!m_devices)
            return QString::fromUtf16(record->Definition->Caption);
        return TPrintout::ObjectName(dynamic_cast<Krd_ns::IKRObject*>(Object(record)));
    }
    QVariant NodeData(TVSTNode* node, int column, int role) override
    {
        if (column != 0)
            return {};
        if (role == Qt::DisplayRole)
            return Text(node);
        if (role == Qt::CheckStateRole)
            return int(State(node));
        return {};
    }
    Qt::ItemFlags NodeFlags(TVSTNode* node, int) override
    {
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        TRecord* record = Record(node);
        // Leaves of a kind above 100 are shown disabled. Of the named kinds only the test page,
        // with 200, is above that.
        if (!(record && record->Definition && !record->Definition->IsGroup() && record->Definition->Kind > 100))
            flags |= Qt::ItemIsEnabled;
        return flags;
    }
    bool SetNodeData(TVSTNode* node, int, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole)
            return false;
        // Any value other than unchecked ticks the whole branch, a partial state included.
        SetChecked(node, Qt::CheckState(value.toInt()) != Qt::Unchecked);
        // One tick can change the shown state of the ancestors and of the whole branch below, so
        // the full tree is refreshed and not just this node.
        m_tree->Model()->ReinitAll();
        m_tree->viewport()->update();
        return true;
    }
    void SetChecked(TVSTNode* node, bool on)
    {
        // Parents store the flag as well, although State() reads it only from nodes without
        // children.
        if (TRecord* record = Record(node))
            record->Checked = on;
        for (const auto& child : node->Children)
            SetChecked(child.get(), on);
    }

    // Whether the node's object is a device or holds one: only devices print.
    bool HoldsDevice(TRecord* record) const
    {
        Bo_ns::IBlockObject* object = Object(record);
        if (!object)
            return false;
        if (dynamic_cast<Krd_ns::IBaseDevice*>(object))
            return true;
        Bo_ns::TTreeObject* tree = Tree(record);
        const int count = tree ? tree->GetTreeChildCount() : 0;
        // Searches the project's objects and not the nodes of the tree, and stops at the first
        // device found. The record on the stack only provides the slot that Object() and Tree()
        // work on.
        for (int i = 0; i < count; ++i) {
            TRecord child;
            child.Object = tree->GetTreeChild(i);
            if (HoldsDevice(&child))
                return true;
        }
        return false;
    }

    // Hides the nodes that are not shown: the global data and the project's other data that hold
    // no device (the general data would show as a nameless " 0 "), captions that are empty.
    void ApplyHidden()
    {
        Krd_ns::IGlobalData* global = Project ? Project->GetGlobalData() : nullptr;
        Bo_ns::IBlockObject* globalObject = global ? global->AsKRO()->AsBO() : nullptr;
        m_tree->Model()->ForEachNode(
            [&](TVSTNode* node) {
                TRecord* record = Record(node);
                // The top node is exempt from the device test, so a project without any device
                // still shows its own line.
                const bool project = node->Parent == nullptr || node->Parent->Level < 0;
                const bool hidden = m_devices ? record && ((globalObject && Object(record) == globalObject) ||
                                                           (!project && !HoldsDevice(record)))
                                              : Text(node).isEmpty();
                const QModelIndex index = m_tree->Model()->IndexOf(node);
                m_tree->setRowHidden(index.row(), index.parent(), hidden);
                return true;
            },
            true);
    }

private:
    TVTFilterableStringTree* m_tree;
    bool m_devices;
};

// Builds the controls at fixed positions, then the node sources, then the printout tree. The
// device tree stays empty here, and the printer labels and the scale offset are filled by FormShow
// as well.
TPrintoutDlg::TPrintoutDlg(QWidget* owner, TKR5App* app, IQuorPrintTarget* printer)
    : QDialog(owner), m_app(app), m_printer(printer)
{
    setObjectName(QStringLiteral("PrintoutDlg"));
    setWindowTitle(QStringLiteral("Print"));
    if (owner)
        setFont(owner->font());
    setFixedSize(407, 562);

    auto* devices = new QGroupBox(QStringLiteral("Devices"), this);
    devices->setGeometry(8, 8, 391, 200);
    Devices = new TVTFilterableStringTree(devices);
    Devices->setObjectName(QStringLiteral("Devices"));
    Devices->setGeometry(8, 20, 375, 172);
    Devices->setHeaderHidden(true);
    // Double click is used for toggling the tick, see the connection below, so it must not also
    // fold the branch.
    Devices->setExpandsOnDoubleClick(false);

    auto* printouts = new QGroupBox(QStringLiteral("Printouts"), this);
    printouts->setGeometry(8, 214, 391, 200);
    Printouts = new TVTFilterableStringTree(printouts);
    Printouts->setObjectName(QStringLiteral("Printouts"));
    Printouts->setGeometry(8, 20, 375, 172);
    Printouts->setHeaderHidden(true);
    Printouts->setIndentation(16);
    Printouts->setRootIsDecorated(false);
    // The user can't fold or unfold this tree, which makes the expandAll() after filling it
    // necessary for the leaves to be seen.
    Printouts->setItemsExpandable(false);

    auto* settings = new QGroupBox(QStringLiteral("Printer Settings"), this);
    settings->setGeometry(8, 420, 391, 100);
    const auto label = [settings](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, settings);
        l->setGeometry(x, y, w, 17);
        return l;
    };
    label(QStringLiteral("Printer:"), 8, 20, 60);
    Printer = label(QString(), 72, 20, 220);
    Printer->setObjectName(QStringLiteral("Printer"));
    label(QStringLiteral("Copies:"), 8, 42, 60);
    LblCopies = label(QString(), 72, 42, 60);
    LblCopies->setObjectName(QStringLiteral("LblCopies"));
    label(QStringLiteral("Collate:"), 8, 64, 60);
    Collate = label(QString(), 72, 64, 60);
    Collate->setObjectName(QStringLiteral("Collate"));
    PrinterSetup = new QPushButton(QStringLiteral("&Settings ..."), settings);
    PrinterSetup->setObjectName(QStringLiteral("PrinterSetup"));
    PrinterSetup->setGeometry(300, 16, 83, 25);
    LblScaleOfst = label(QStringLiteral("Scaleoffset [\u2030]:"), 150, 46, 100);
    LblScaleOfst->setObjectName(QStringLiteral("LblScaleOfst"));
    SpedtPrinterScaleOfst = new QSpinBox(settings);
    SpedtPrinterScaleOfst->setObjectName(QStringLiteral("SpedtPrinterScaleOfst"));
    // The value is in per mille: 25 stands for 2.5 percent.
    SpedtPrinterScaleOfst->setRange(-999, 1000);
    SpedtPrinterScaleOfst->setValue(0);
    SpedtPrinterScaleOfst->setGeometry(250, 44, 60, 22);
    SaveScaleOffset = new QPushButton(QStringLiteral("Save Offset"), settings);
    SaveScaleOffset->setObjectName(QStringLiteral("SaveScaleOffset"));
    SaveScaleOffset->setGeometry(300, 68, 83, 25);

    Print = new QPushButton(QStringLiteral("&Print"), this);
    Print->setObjectName(QStringLiteral("Print"));
    Print->setDefault(true);
    Print->setGeometry(148, 530, 75, 25);
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(228, 530, 75, 25);
    PrintTestpage = new QPushButton(QStringLiteral("Print &Testpage"), this);
    PrintTestpage->setObjectName(QStringLiteral("PrintTestpage"));
    PrintTestpage->setGeometry(8, 530, 100, 25);

    // Without an application object the dialog counts as not expert. Hiding the spin box does not
    // switch the offset off: FormShow still loads the saved value and PrintClick still applies it.
    const bool expert = m_app && m_app->GetQuorMode() > 0;
    for (QWidget* w : {static_cast<QWidget*>(SpedtPrinterScaleOfst), static_cast<QWidget*>(SaveScaleOffset),
                       static_cast<QWidget*>(PrintTestpage), static_cast<QWidget*>(LblScaleOfst)})
        w->setVisible(expert);

    // The trees have to exist first, since each source registers itself with its tree's model on
    // construction.
    m_deviceSource = std::make_unique<TNodeSource>(Devices, true);
    m_printoutSource = std::make_unique<TNodeSource>(Printouts, false);
    Printouts->Model()->SetRootNodeCount(1);
    Printouts->Model()->InitAllNodes();
    // Needs the records made by InitAllNodes(), because the captions it tests come from them.
    m_printoutSource->ApplyHidden();
    Printouts->expandAll();

    connect(PrinterSetup, &QPushButton::clicked, this, [this] { PrinterSetupClick(); });
    connect(Print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(PrintTestpage, &QPushButton::clicked, this, [this] { PrintTestpageClick(); });
    connect(SaveScaleOffset, &QPushButton::clicked, this, [this] { SaveScaleOffsetClick(); });
    connect(Devices, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        const QVariant state = Devices->model()->data(index, Qt::CheckStateRole);
        // Only a fully checked node is switched off; a partial one becomes fully checked first. A
        // project with two of three devices ticked therefore gets all three on the first double
        // click and none on the second.
        Devices->model()->setData(index, state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                  Qt::CheckStateRole);
    });
}

// Members are destroyed before the QWidget base deletes its child widgets. Without this the models
// would point at destroyed sources in between.
TPrintoutDlg::~TPrintoutDlg()
{
    // The trees outlive the node sources: they let go of them first.
    for (TVTFilterableStringTree* tree : {Devices, Printouts}) {
        tree->Model()->Clear();
        tree->Model()->SetSource(nullptr);
    }
}

void TPrintoutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The available geometry leaves out areas such as a task bar. The dialog is centred anew on
    // each show event, so an earlier position is not kept.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TPrintoutDlg::FillPrinterLabels()
{
    Printer->setText(m_printer ? m_printer->PrinterName() : QString());
    LblCopies->setText(QString::number(m_printer ? m_printer->Copies() : 1));
    Collate->setText(m_printer && m_printer->Collate() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Prepares the dialog for the project that is active now; showEvent does not call it. A further
// call ticks all devices again, because their records are made anew, but leaves the ticks of the
// printouts as they are.
void TPrintoutDlg::FormShow()
{
    // Done before the labels are filled, so that they show the reset count.
    if (m_printer && m_printer->Copies() != 1)
        m_printer->SetCopies(1);
    Krd_ns::TKRProjectManager* manager = m_app ? m_app->GetProjManager() : nullptr;
    m_project = manager ? manager->GetActive() : nullptr;
    // Must come before InitAllNodes() below, which reads the project through the source.
    m_deviceSource->Project = m_project;
    FillPrinterLabels();
    Devices->Model()->Clear();
    Devices->Model()->SetRootNodeCount(1);
    Devices->Model()->InitAllNodes();
    m_deviceSource->ApplyHidden();
    Devices->expandAll();

    IKRConfig* config = m_app ? m_app->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    Bo_ns::TQuorPropertyData value;
    // Falls back to 0, no offset, when there is no configuration or nothing was saved.
    SpedtPrinterScaleOfst->setValue(settings && settings->GetPropertyValue(kScaleOffset, value) ? int(value) : 0);
}

void TPrintoutDlg::PrinterSetupClick()
{
    if (!m_printer)
        return;
    bool ok = false;
    // The label holds the current count, and its text is read back as the number to start the
    // setup with. Text that is no number gives 1. The labels are filled again afterwards because
    // the setup may change the printer, copies or collation.
    const int copies = LblCopies->text().toInt(&ok);
    m_printer->SetCopies(ok ? copies : 1);
    m_printer->Setup(this);
    FillPrinterLabels();
}

std::vector<Bo_ns::IBlockObject*> TPrintoutDlg::CheckedDevices() const
{
    std::vector<Bo_ns::IBlockObject*> devices;
    Devices->Model()->ForEachNode(
        [&](TVSTNode* node) {
            TNodeSource::TRecord* record = TNodeSource::Record(node);
            Bo_ns::IBlockObject* object = TNodeSource::Object(record);
            // An object that has gone meanwhile comes back as null, fails the cast and is left
            // out. A device node has no children, so its state is its own tick.
            if (dynamic_cast<Krd_ns::IBaseDevice*>(object) && m_deviceSource->State(node) == Qt::Checked)
                devices.push_back(object);
            return true;
        },
        false);
    return devices;
}

std::vector<const TPrintoutDef*> TPrintoutDlg::CheckedPrintouts() const
{
    std::vector<const TPrintoutDef*> definitions;
    Printouts->Model()->ForEachNode(
        [&](TVSTNode* node) {
            TNodeSource::TRecord* record = TNodeSource::Record(node);
            // Groups are skipped, as their Kind is a child count and would be taken for a printout
            // kind: Core's 6 equals pkConsoleLayouts.
            if (record && record->Definition && !record->Definition->IsGroup() && record->Checked)
                definitions.push_back(record->Definition);
            return true;
        },
        false);
    return definitions;
}

// An empty choice shows a message and leaves the dialog open so that the user can correct it;
// devices are tested first, so with both empty only that message appears. Once a print was tried
// the dialog closes as accepted, also when it failed or printed nothing.
void TPrintoutDlg::PrintClick()
{
    const std::vector<Bo_ns::IBlockObject*> devices = CheckedDevices();
    const std::vector<const TPrintoutDef*> definitions = CheckedPrintouts();
    auto& engine = Quorinfo_ns::QuorInfo();
    if (devices.empty()) {
        engine.ShowMessageById(kMsgNoDevices, QStringLiteral("O"));
        return;
    }
    if (definitions.empty()) {
        engine.ShowMessageById(kMsgNoPrintouts, QStringLiteral("O"));
        return;
    }
    TPrintout printout(m_printer, m_project, devices, definitions);
    printout.SetScaleOffset(SpedtPrinterScaleOfst->value());
    try {
        printout.Print();
        // A run that had nothing to print for the chosen devices (no keys, no units of the
        // printouts' kinds) leaves no page: the user is told so, not left waiting for one.
        if (printout.JobCount() == 0)
            engine.ShowMessageById(kMsgNothingPrinted, QStringLiteral("O"),
                                   QStringLiteral("Nothing was printed: the chosen devices have nothing to show in "
                                                  "the chosen printouts."));
    } catch (const std::exception& e) {
        engine.ShowMessageById(kMsgPrintError, QStringLiteral("O"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Catches exceptions not derived from std::exception, which carry no text to show.
        engine.ShowMessageById(kMsgPrintError, QStringLiteral("O"), QString());
    }
    done(QDialog::Accepted);
}

// Uses the constructor without devices and passes the definition directly, so neither tree needs a
// tick. The scale offset is taken from the spin box, saved or not, which lets a value be tried on
// paper before it is stored.
void TPrintoutDlg::PrintTestpageClick()
{
    TPrintout printout(m_printer, m_project, {&TPrintoutDef::TestPage()});
    printout.SetScaleOffset(SpedtPrinterScaleOfst->value());
    printout.Print();
    done(QDialog::Accepted);
}

// Only this stores the offset. A value changed without it applies to prints from this dialog until
// FormShow loads the saved one again.
void TPrintoutDlg::SaveScaleOffsetClick()
{
    IKRConfig* config = m_app ? m_app->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    if (!settings)
        return;
    settings->SetPropertyValue(kScaleOffset, Bo_ns::TQuorPropertyData(int32_t(SpedtPrinterScaleOfst->value())));
    config->Save();
}

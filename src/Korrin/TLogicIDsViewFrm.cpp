/*
 * Shows the logic, audio and potentiometer addresses of the active project in lists, a tab page
 * for each kind, and the project's item register on a further page. A refresh takes the active
 * project, fills the row vectors in FData and then sets the root node count of each list; the
 * nodes ask this form for their text by row position. Vectors and node counts must therefore
 * change together, and sorting moves the vector entries, not the nodes. The rows point into the
 * project, so SetProject(nullptr) has to run before a project goes. A selected logic range can be
 * given a new base, after which the logic page is built again.
 */
#include "TLogicIDsViewFrm.h"

#include "TCtrlItemIDProviderTree.h"
#include "TKR5App.h"
#include "TLogicIDsViewFrmData.h"
#include "TVTFilterableStringTree.h"

#include "AudioID.h"
#include "BOBaseVector.h"
#include "IAllocProvider.h"
#include "IAudioIDProvider.h"
#include "IBaseDevice.h"
#include "IHWInfoDB.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ILogicProviderID.h"
#include "IPotProviderID.h"
#include "LogicProviderID.h"
#include "PotID.h"
#include "PotProviderID.h"
#include "TQuorExceptionStruct.h"
#include "TQuorInfoFormatter.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Messages of the relocation: information, OK only.
constexpr uint32_t kMsgInformation = 0x20020000;
// The form constructed last, as Instance() answers it; the QPointer turns null by itself when the
// form is deleted.
QPointer<TLogicIDsViewFrm> g_form;

QString Dec(qint64 value)
{
    return QString::number(value);
}

QString DeviceName(Krd_ns::IBaseDevice* device)
{
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    return object ? object->GetDisplayName() : QString();
}

quint16 PotBase(Krd_ns::IPotProviderID* provider)
{
    // Pot providers hand out their base through a pointer; one without a base counts as 0.
    const quint16* base = provider->GetBasePtr();
    return base ? *base : 0;
}

Krd_ns::IAllocProvider* AllocOf(Krd_ns::IBaseDevice* device)
{
    // Null for a device that allocates no addresses and for a null device alike; the refreshes
    // skip such devices and RelocateLogic refuses them.
    return dynamic_cast<Krd_ns::IAllocProvider*>(device);
}

// The project's devices in their order.
std::vector<Krd_ns::IBaseDevice*> DevicesOf(Krd_ns::IKRProject* project)
{
    // Entries that are no devices are left out, and without a project the result is empty, so
    // callers need no check of their own.
    std::vector<Krd_ns::IBaseDevice*> devices;
    Bo_ns::IBOBaseVector* all = project ? project->GetAllDevices() : nullptr;
    for (quint32 i = 0; all && i < all->Size(); ++i)
        if (auto* device = dynamic_cast<Krd_ns::IBaseDevice*>(all->GetByIndex(i)))
            devices.push_back(device);
    return devices;
}

// The gap row before a logic or pot range at base when the addresses from next up to it are two
// or more: single unused addresses are not listed.
bool GapBefore(int next, int base, const QString& device, std::vector<TTreeText>& rows)
{
    // next is the first address not yet covered. With next 5 and base 6 only address 5 is unused
    // and no row is made; with base 7 the row says start 5, count 2. A range that begins at or
    // below next gives no row either.
    if (!(next + 1 < base))
        return false;
    TTreeText gap;
    gap.Text[0] = device;
    gap.Text[1] = QStringLiteral("-- not used --");
    gap.Text[2] = QString::asprintf("%hu", quint16(next));
    gap.Text[3] = QString::asprintf("%i", base - next);
    rows.push_back(gap);
    return true;
}

// The rows of a domain's ranges in their order, each after the gap row before it; the first gap
// is counted from address 1.
template <class List, class BaseOf, class ObjectOf>
void AddRangeRows(const List& providers, const QString& name, BaseOf baseOf, ObjectOf objectOf,
                  std::vector<TTreeText>& rows)
{
    // The walk counts on ranges in ascending base order. A range at 1 with 16 addresses moves next
    // to 17; if the following one starts at 20, a gap row with start 17 and count 3 goes in
    // between.
    int next = 1;
    for (auto* provider : providers) {
        const int base = baseOf(provider);
        GapBefore(next, base, name, rows);
        TTreeText row;
        row.Text[0] = name;
        row.Text[1] = provider->GetKindName();
        row.Text[2] = Dec(base);
        row.Text[3] = Dec(provider->GetCount());
        row.Object = objectOf(provider);
        next = base + provider->GetCount();
        rows.push_back(row);
    }
}

// A source row: owner, type, base, offset and address, then the value and caption columns.
template <class Provider>
TTreeText SourceRow(const QString& name, Provider* provider, int base, const QString& value, const QString& caption)
{
    // The base comes in as an argument because logic and pot providers hand it out in different
    // ways; the rest they answer alike.
    TTreeText row;
    row.Text[0] = name;
    row.Text[1] = provider->GetKindName();
    row.Text[2] = Dec(base);
    row.Text[3] = Dec(provider->GetOffset());
    row.Text[4] = Dec(provider->GetAddress());
    row.Text[5] = value;
    row.Text[6] = caption;
    return row;
}

// Base ascending; on equal base the larger range first.
bool AudioProviderLess(const Krd_ns::IAudioIDProvider* a, const Krd_ns::IAudioIDProvider* b)
{
    // Two providers with equal base and size compare as not less both ways, which std::stable_sort
    // needs; they keep the device's order.
    if (a->GetFirstAddress() != b->GetFirstAddress())
        return a->GetFirstAddress() < b->GetFirstAddress();
    return a->GetChannelCount() > b->GetChannelCount();
}

// The device's audio providers in that order. A copy: the device keeps its own list.
std::vector<Krd_ns::IAudioIDProvider*> SortedAudioProviders(Krd_ns::IBaseDevice* device)
{
    // A device may answer no list at all, which counts as an empty one.
    const std::vector<Krd_ns::IAudioIDProvider*>* list = device->GetAudioIDProviderList();
    std::vector<Krd_ns::IAudioIDProvider*> sorted = list ? *list : std::vector<Krd_ns::IAudioIDProvider*>();
    std::stable_sort(sorted.begin(), sorted.end(), AudioProviderLess);
    return sorted;
}

// The name of an audio provider's type number, as the provider names its own.
QString AudioTypeName(quint32 type)
{
    // The table's size bounds the index, so no type number reads past its end; a number beyond it
    // is compared with AT_CARDIO and is otherwise unknown.
    if (type < Krd_ns::AudioProviderKindNames.size())
        return QString::fromUtf16(Krd_ns::AudioProviderKindNames[type]);
    return type == Krd_ns::AT_CARDIO ? QStringLiteral("Unit I/O") : QStringLiteral("(unknown)");
}

// Children of an audio ID list node by the provider's channel format.
int ChildCountOf(Krd_ns::IAudioIDProvider* provider)
{
    // The named formats have a fixed number of children whatever the provider counts; other
    // formats get one child for each channel. InitChildren asks only for nodes that were marked
    // expandable.
    switch (provider->GetFormat()) {
    case Krd_ns::AF_MONO:
        return 1;
    case Krd_ns::AF_STEREO:
        return 2;
    case Krd_ns::AF_5_1:
        return 6;
    default:
        return int(provider->GetChannelCount());
    }
}

} // namespace

TLogicIDsViewFrm::TInputQuery& TLogicIDsViewFrm::InputQuery()
{
    // Made on the first call and shared by all forms. The caller gets a reference, so the prompt
    // can be replaced as a whole. The dialog's parent is looked up when it opens and may be null.
    static TInputQuery query = [](const QString& caption, const QString& prompt, QString& text) {
        bool ok = false;
        const QString entered =
            QInputDialog::getText(TLogicIDsViewFrm::Instance(), caption, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = entered;
        return ok;
    };
    return query;
}

TLogicIDsViewFrm::TLogicIDsViewFrm(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TLogicIDsViewFrm"));
    setWindowTitle(QStringLiteral("Audio and Logic IDs View"));
    // Made before BuildForm, as the lists built there name this form as their source and it
    // answers from the vectors in here.
    FData = std::make_unique<TLogicIDsViewFrmData>(this);
    BuildForm();
    m_idProviderInit = std::make_unique<TQuorEditCtrlBaseInit>();
    m_idProviderInit->Control = VST_IDProvider;
    m_idProviderTree = std::make_unique<TCtrlItemIDProviderTree>(&FData->Container, m_idProviderInit.get());
    // The page's context is the project itself; only a project yields the register it lists.
    m_idProviderTree->SetOnGetItemRegister([](Bo_ns::IBlockObject* context, Bo_ns::IItemRegister*& reg) {
        // Any context that is not a project, null included, gives a null register and so switches
        // the notification off again.
        auto* project = dynamic_cast<Krd_ns::IKRProject*>(context);
        reg = project ? project->AsIR() : nullptr;
        // The application tells of the register's changes only while a tree shows one.
        if (TKR5App* app = TKR5App::Current())
            app->SetNotification(TKR5App::kMsgItemRegisterEvent, reg != nullptr);
    });
    FData->Container.ActivateControllers(nullptr);
    // Mode 0, which also stands for a missing application, shows the sources only; above 0 the
    // allocated ranges come with them, and above 2 the IDProvider page. TakeActiveProject applies
    // the same limits again with each refresh.
    const int mode = Mode();
    Panel1->setVisible(mode > 0);
    GroupBox4->setVisible(mode > 0);
    PageControl1->setTabVisible(PageIDProvider, mode > 2);
    PageControl1->setCurrentIndex(PageLogic);
    // Remembers the page that the next tab change will leave, as the tab widget's signal names
    // only the new one.
    m_openPage = PageLogic;
    g_form = this;
}

TLogicIDsViewFrm::~TLogicIDsViewFrm()
{
    // A form made later may have taken the place over, and its entry must stay.
    if (g_form == this)
        g_form = nullptr;
    // The tree controller is switched off and released by the container before it is destroyed,
    // while its list still exists as a child of the form.
    m_idProviderTree->SetEditMode(cmOff);
    FData->Container.DeactivateControllers(nullptr);
    FData->Container.ReleaseControllers();
    m_idProviderTree.reset();
    // The lists go with the form; their records must not reach a source that is gone.
    QObject::disconnect(VSTLIDRanges->selectionModel(), nullptr, this, nullptr);
    // Both signals lead to RelocateLogicUpdate, which would look up rows of a list that is just
    // being emptied.
    QObject::disconnect(VSTLIDRanges->Model(), nullptr, this, nullptr);
    // The lists are deleted by the base class, after this class's members and overrides are gone,
    // so each of them gives up its source here.
    for (TVTFilterableStringTree* list : findChildren<TVTFilterableStringTree*>()) {
        list->Model()->Clear();
        list->Model()->SetSource(nullptr);
    }
}

TLogicIDsViewFrm* TLogicIDsViewFrm::Instance()
{
    return g_form.data();
}

TVTFilterableStringTree* TLogicIDsViewFrm::MakeList(QWidget* parent, const char* name,
                                                    const QList<QPair<QString, int>>& columns)
{
    auto* list = new TVTFilterableStringTree(parent);
    list->setObjectName(QLatin1StringView(name));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList captions;
    for (const auto& column : columns)
        captions << column.first;
    list->Model()->SetColumns(captions);
    // The list now asks this form for its nodes. ListOf must know the list, and RowOf and SortList
    // its vector; a list they do not know shows empty cells and is not sorted.
    list->Model()->SetSource(this);
    list->header()->setVisible(true);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->EnableTextFilter(true);
    list->EnableHeaderSort(true);
    // Sorting comes back to the form because the order of the rows lives in FData.
    list->OnSortColumn = [this, list](int column, Qt::SortOrder order) { SortList(list, column, order); };
    // A width of 0 leaves the column at the header's default size.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].second > 0)
            list->header()->resizeSection(c, columns[c].second);
    // The parent needs its layout before the list is made; without one the list is just a child
    // that nobody places.
    if (parent && parent->layout())
        parent->layout()->addWidget(list);
    return list;
}

void TLogicIDsViewFrm::BuildForm()
{
    QMenu* window = menuBar()->addMenu(QStringLiteral("Window"));
    CloseActn = window->addAction(QStringLiteral("Close Window"));
    CloseActn->setObjectName(QStringLiteral("CloseActn"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    RefreshActn = view->addAction(QStringLiteral("Refresh"));
    RefreshActn->setObjectName(QStringLiteral("RefreshActn"));
    OnTopActn = view->addAction(QStringLiteral("Stay on Top"));
    OnTopActn->setObjectName(QStringLiteral("OnTopActn"));
    OnTopActn->setCheckable(true);
    connect(CloseActn, &QAction::triggered, this, [this] { CloseActnExecute(); });
    // The page is read when the action runs, so it is the open page that is refreshed.
    connect(RefreshActn, &QAction::triggered, this, [this] { RefreshActnExecute(PageControl1->currentIndex()); });
    connect(OnTopActn, &QAction::triggered, this, [this] { OnTopActnExecute(); });

    QToolBar* tools = addToolBar(QStringLiteral("ToolBar1"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    tools->addAction(RefreshActn);
    tools->addSeparator();
    ToolButton2 = new QToolButton(tools);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setDefaultAction(OnTopActn);
    tools->addWidget(ToolButton2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);

    const auto group = [](QWidget* parent, const char* name, const QString& caption) {
        auto* box = new QGroupBox(caption, parent);
        box->setObjectName(QLatin1StringView(name));
        // A layout constructed on a widget is installed there and owned by it; MakeList finds it
        // through parent->layout().
        new QVBoxLayout(box);
        return box;
    };
    const auto page = [this](const char* name, const QString& caption, const char* splitterName) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1StringView(name));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* splitter = new QSplitter(Qt::Horizontal, sheet);
        splitter->setObjectName(QLatin1StringView(splitterName));
        splitter->setChildrenCollapsible(false);
        layout->addWidget(splitter);
        // The tab's index follows from the order of these calls, and the Page constants are
        // compared with that index, so pages have to be added in the order of the constants.
        PageControl1->addTab(sheet, caption);
        return splitter;
    };
    const auto panel = [](QSplitter* splitter, const char* name) {
        auto* widget = new QWidget(splitter);
        widget->setObjectName(QLatin1StringView(name));
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        splitter->addWidget(widget);
        return widget;
    };
    // The columns stand in the order of the Text entries, which AddRangeRows and SourceRow fill by
    // number; moving a column means moving its entry there too.
    const QList<QPair<QString, int>> rangeColumns = {
        {QStringLiteral("Device"), 100}, {QStringLiteral("Type"), 100}, {QStringLiteral("Base"), 45},
        {QStringLiteral("Range"), 45}};
    const QList<QPair<QString, int>> sourceColumns = {
        {QStringLiteral("Device"), 100}, {QStringLiteral("Type"), 80},  {QStringLiteral("Base"), 0},
        {QStringLiteral("Offset"), 0},   {QStringLiteral("Addr"), 0},   {QStringLiteral("Value"), 0},
        {QStringLiteral("Caption"), 100}};
    const QList<QPair<QString, int>> audioRangeColumns = {
        {QStringLiteral("Device"), 100}, {QStringLiteral("Type"), 100}, {QStringLiteral("Base"), 60},
        {QStringLiteral("Range"), 0}};

    Splitter1 = page("TabSheet1", QStringLiteral("Logic"), "Splitter1");
    Panel1 = panel(Splitter1, "Panel1");
    GroupBox1 = group(Panel1, "GroupBox1", QStringLiteral("Allocated Logic Source ID Ranges"));
    Panel1->layout()->addWidget(GroupBox1);
    VSTLIDRanges = MakeList(GroupBox1, "VSTLIDRanges", rangeColumns);
    GroupBox2 = group(Splitter1, "GroupBox2", QStringLiteral("Available Logic Source IDs"));
    Splitter1->addWidget(GroupBox2);
    VSTLIDs = MakeList(GroupBox2, "VSTLIDs", sourceColumns);
    Splitter1->setSizes({300, 500});

    Splitter3 = page("TabSheet2", QStringLiteral("Audio Sources"), "Splitter3");
    Panel11 = panel(Splitter3, "Panel11");
    QGroupBox* box8 = group(Panel11, "GroupBox8", QStringLiteral("Allocated Audio Source ID Ranges"));
    Panel11->layout()->addWidget(box8);
    VSTInputAPIDRanges = MakeList(box8, "VSTInputAPIDRanges", audioRangeColumns);
    QGroupBox* box3 = group(Splitter3, "GroupBox3", QStringLiteral("Audio Source IDs"));
    Splitter3->addWidget(box3);
    VSTInputAPIDs = MakeList(box3, "VSTInputAPIDs",
                             {{QStringLiteral("Device"), 100}, {QStringLiteral("Type"), 75},
                              {QStringLiteral("Address"), 60}, {QStringLiteral("Name"), 150}});
    // The two audio ID lists have child rows for the channels, so they get back the expand marks
    // that MakeList turned off.
    VSTInputAPIDs->setRootIsDecorated(true);
    Splitter3->setSizes({300, 500});

    Splitter4 = page("TabSheet4", QStringLiteral("Audio Sinks"), "Splitter4");
    Panel10 = panel(Splitter4, "Panel10");
    QGroupBox* box7 = group(Panel10, "GroupBox7", QStringLiteral("Allocated Audio Sink ID Ranges"));
    Panel10->layout()->addWidget(box7);
    VSTOutputAPIDRanges = MakeList(box7, "VSTOutputAPIDRanges", audioRangeColumns);
    QGroupBox* box5 = group(Splitter4, "GroupBox5", QStringLiteral("Audio Sink IDs"));
    Splitter4->addWidget(box5);
    VSTOutputAPIDs = MakeList(box5, "VSTOutputAPIDs",
                              {{QStringLiteral("Device"), 100}, {QStringLiteral("Type"), 75},
                               {QStringLiteral("Address"), 60}, {QStringLiteral("Name"), 100}});
    VSTOutputAPIDs->setRootIsDecorated(true);
    Splitter4->setSizes({300, 500});

    Splitter2 = page("TabSheet3", QStringLiteral("Potentiometer"), "Splitter2");
    GroupBox4 = group(Splitter2, "GroupBox4", QStringLiteral("Allocated Potentiometer Source ID Ranges"));
    Splitter2->addWidget(GroupBox4);
    VSTPIDRanges = MakeList(GroupBox4, "VSTPIDRanges", rangeColumns);
    QGroupBox* box6 = group(Splitter2, "GroupBox6", QStringLiteral("Available Potentiometer Source IDs"));
    Splitter2->addWidget(box6);
    VSTPIDs = MakeList(box6, "VSTPIDs", sourceColumns);
    Splitter2->setSizes({300, 500});

    auto* idPage = new QWidget;
    idPage->setObjectName(QStringLiteral("IDProvider"));
    new QVBoxLayout(idPage);
    VST_IDProvider = MakeList(idPage, "VST_IDProvider", {{QStringLiteral("Key"), 300}, {QStringLiteral("Value"), 200}});
    PageControl1->addTab(idPage, QStringLiteral("IDProvider"));

    RelocateLogicActn = new QAction(QStringLiteral("Relocate..."), VSTLIDRanges);
    RelocateLogicActn->setObjectName(QStringLiteral("RelocateLogic"));
    // Starts disabled, as nothing is selected yet; RelocateLogicUpdate decides from then on.
    RelocateLogicActn->setEnabled(false);
    VSTLIDRanges->setContextMenuPolicy(Qt::ActionsContextMenu);
    VSTLIDRanges->addAction(RelocateLogicActn);
    connect(RelocateLogicActn, &QAction::triggered, this, [this] { RelocateLogicExecute(); });
    connect(VSTLIDRanges->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RelocateLogicUpdate(); });
    // Each rebuild of the list removes its rows, and the action must not stay enabled for a row
    // that is gone.
    connect(VSTLIDRanges->Model(), &QAbstractItemModel::rowsRemoved, this, [this] { RelocateLogicUpdate(); });

    // Connected after the last addTab: the tab widget reports a current page as soon as the first
    // tab is added, and a refresh at that point would meet a half-built form with no
    // m_idProviderTree.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { CurrentPageChanged(page); });
    resize(800, 450);
}

int TLogicIDsViewFrm::Mode()
{
    TKR5App* app = TKR5App::Current();
    return app ? app->GetQuorMode() : 0;
}

void TLogicIDsViewFrm::SetProject(Krd_ns::IKRProject* project)
{
    // Only null clears the lists. Another project is merely stored, and the old rows stay until
    // they are cleared or refreshed, which is why TakeActiveProject passes null first when the
    // project changes.
    FProject = project;
    if (project)
        return;
    // The rows point into the project that goes.
    m_idProviderTree->SetContext(nullptr, true, nullptr);
    for (auto& list : FData->AudioProviders)
        list.clear();
    for (auto& list : FData->AudioRanges)
        list.clear();
    FData->LogicRanges.clear();
    FData->LogicSources.clear();
    FData->PotRanges.clear();
    FData->PotSources.clear();
    // The vectors are empty by now while nodes may still exist; RowOf and InitNode check the row
    // against the vector's size, so such a node finds no entry instead of reading past the end.
    for (TVTFilterableStringTree* list : {VSTLIDRanges, VSTLIDs, VSTInputAPIDRanges, VSTInputAPIDs,
                                          VSTOutputAPIDRanges, VSTOutputAPIDs, VSTPIDRanges, VSTPIDs})
        list->Model()->SetRootNodeCount(0);
}

void TLogicIDsViewFrm::TakeActiveProject()
{
    TKR5App* app = TKR5App::Current();
    Krd_ns::IKRProject* project = app ? app->GetActiveProject() : nullptr;
    // On a change of project, also to none, all that was taken from the old one is dropped before
    // the pointer is replaced. With the same project the lists keep their rows until the refresh
    // of their page.
    if (project != FProject)
        SetProject(nullptr);
    FProject = project;
    // If the mode has dropped to 2 or less while the IDProvider page is open, hiding its tab makes
    // the tab widget choose another page, and CurrentPageChanged then runs inside this call.
    const int mode = Mode();
    for (QWidget* panel : {Panel1, Panel11, Panel10, static_cast<QWidget*>(GroupBox4)})
        panel->setVisible(mode > 0);
    // The form may be made before the mode is known.
    PageControl1->setTabVisible(PageIDProvider, mode > 2);
}

void TLogicIDsViewFrm::RefreshActnExecute(int page)
{
    TakeActiveProject();
    constexpr const char* kSource = "LogicIDsViewForm";
    constexpr const char* kFunction = "TLogicIDsViewFrm::RefreshActnExecute";
    // The page is a tab index; any other number, such as the -1 of a tab widget without a current
    // page, only takes over the project.
    switch (page) {
    case PageLogic:
        QuorGuardedCall(kSource, kFunction, __LINE__, "RefreshLogicIDs2()", [this] { RefreshLogicIDs2(); });
        break;
    // One call fills the lists of both directions, so the two audio pages share it.
    case PageAudioSources:
    case PageAudioSinks:
        QuorGuardedCall(kSource, kFunction, __LINE__, "RefreshAudioIDs()", [this] { RefreshAudioIDs(); });
        break;
    case PagePotentiometer:
        QuorGuardedCall(kSource, kFunction, __LINE__, "RefreshPotIDs2()", [this] { RefreshPotIDs2(); });
        break;
    case PageIDProvider:
        QuorGuardedCall(kSource, kFunction, __LINE__, "IDProviderEC_SetON(true)", [this] { IDProviderEC_SetON(true); });
        break;
    default:
        break;
    }
}

void TLogicIDsViewFrm::RefreshLogicIDs2()
{
    BeginRefresh({VSTLIDRanges, VSTLIDs});
    // The nodes go before the vectors are emptied and come back only when these are full, so no
    // node stands for a row while the vectors are being filled.
    VSTLIDRanges->Model()->SetRootNodeCount(0);
    VSTLIDs->Model()->SetRootNodeCount(0);
    std::vector<TTreeText>& ranges = FData->LogicRanges;
    std::vector<TTreeText>& sources = FData->LogicSources;
    ranges.clear();
    sources.clear();
    const auto logicBase = [](Krd_ns::ILogicProviderID* provider) { return int(provider->GetBase()); };
    Krd_ns::IAllocProvider* global = FProject ? FProject->AsAllocProvider() : nullptr;
    if (global) {
        const QString name = QStringLiteral("(global)");
        // No object: global ranges are not moved from here.
        if (Mode() > 0)
            AddRangeRows(global->GetAllocatedLogicRanges(), name, logicBase, [](auto*) { return nullptr; }, ranges);
        Krd_ns::TLogicProviderList& globalSources = global->GetRegisteredLogicProviders();
        // The list is a reference to the provider's own, so sorting it here also changes the order
        // the provider keeps; the same holds for the device lists below.
        Krd_ns::SortLogicRanges(globalSources);
        // For global sources the Value column carries the description and Caption stays empty;
        // device sources show their ID in Value and the description in Caption.
        for (Krd_ns::ILogicProviderID* provider : globalSources)
            sources.push_back(SourceRow(name, provider, provider->GetBase(), provider->GetDescription(false), QString()));
    }
    for (Krd_ns::IBaseDevice* device : DevicesOf(FProject)) {
        Krd_ns::IAllocProvider* alloc = AllocOf(device);
        if (!alloc)
            continue;
        const QString name = DeviceName(device);
        Krd_ns::TLogicProviderList& deviceRanges = alloc->GetAllocatedLogicRanges();
        Krd_ns::SortLogicRanges(deviceRanges);
        // The range row keeps the provider's object: a set object is what enables Relocate, and
        // RelocateLogicExecute casts it back to the provider.
        AddRangeRows(deviceRanges, name, logicBase, [](Krd_ns::ILogicProviderID* provider) { return provider->AsQuorClass(); },
                     ranges);
        Krd_ns::TLogicProviderList& deviceSources = alloc->GetRegisteredLogicProviders();
        Krd_ns::SortLogicRanges(deviceSources);
        for (Krd_ns::ILogicProviderID* provider : deviceSources)
            sources.push_back(SourceRow(name, provider, provider->GetBase(),
                                        QString::asprintf("0x%08x", provider->GetLogicID().GetValue()),
                                        provider->GetDescription(true)));
    }
    VSTLIDRanges->Model()->SetRootNodeCount(int(ranges.size()));
    VSTLIDs->Model()->SetRootNodeCount(int(sources.size()));
    EndRefresh({VSTLIDRanges, VSTLIDs});
    // The list has new rows now, so whether Relocate applies is worked out once more.
    RelocateLogicUpdate();
}

void TLogicIDsViewFrm::RefreshPotIDs2()
{
    // Follows the pattern of RefreshLogicIDs2 with three differences: there is no global part, the
    // ranges are collected only above mode 0, and their rows carry no object.
    BeginRefresh({VSTPIDRanges, VSTPIDs});
    VSTPIDRanges->Model()->SetRootNodeCount(0);
    VSTPIDs->Model()->SetRootNodeCount(0);
    std::vector<TTreeText>& ranges = FData->PotRanges;
    std::vector<TTreeText>& sources = FData->PotSources;
    ranges.clear();
    sources.clear();
    const bool expert = Mode() > 0;
    for (Krd_ns::IBaseDevice* device : DevicesOf(FProject)) {
        Krd_ns::IAllocProvider* alloc = AllocOf(device);
        if (!alloc)
            continue;
        const QString name = DeviceName(device);
        if (expert) {
            Krd_ns::TPotProviderList& deviceRanges = alloc->GetAllocatedPotRanges();
            Krd_ns::SortPotRanges(deviceRanges);
            AddRangeRows(deviceRanges, name, PotBase, [](auto*) { return nullptr; }, ranges);
        }
        Krd_ns::TPotProviderList& deviceSources = alloc->GetRegisteredPotProviders();
        Krd_ns::SortPotRanges(deviceSources);
        for (Krd_ns::IPotProviderID* provider : deviceSources)
            sources.push_back(SourceRow(name, provider, PotBase(provider),
                                        QString::asprintf("0x%08x", provider->GetPotID().GetValue()),
                                        provider->GetDescription(0, true)));
    }
    VSTPIDRanges->Model()->SetRootNodeCount(int(ranges.size()));
    VSTPIDs->Model()->SetRootNodeCount(int(sources.size()));
    EndRefresh({VSTPIDRanges, VSTPIDs});
}

void TLogicIDsViewFrm::RefreshAudioIDs()
{
    // Both arrays, like the pairs in FData, are indexed by direction: 0 for the input lists and 1
    // for the output lists, which is the number IsOutput() turns into.
    TVTFilterableStringTree* idLists[2] = {VSTInputAPIDs, VSTOutputAPIDs};
    TVTFilterableStringTree* rangeLists[2] = {VSTInputAPIDRanges, VSTOutputAPIDRanges};
    BeginRefresh({VSTInputAPIDs, VSTOutputAPIDs});
    for (TVTFilterableStringTree* list : idLists)
        list->Model()->SetRootNodeCount(0);
    const std::vector<Krd_ns::IBaseDevice*> devices = DevicesOf(FProject);
    // Each device's providers are sorted once and then serve both directions and both the ID lists
    // and the range lists.
    std::vector<std::vector<Krd_ns::IAudioIDProvider*>> sorted;
    sorted.reserve(devices.size());
    for (Krd_ns::IBaseDevice* device : devices)
        sorted.push_back(SortedAudioProviders(device));
    for (int direction = 0; direction < 2; ++direction) {
        // Each entry keeps the provider's block object beside the provider, because InitNode and
        // InitChildren test that object before they call the provider.
        std::vector<TAPIDProviderRef>& providers = FData->AudioProviders[direction];
        providers.clear();
        // A provider with sub-providers gets no row in the ID lists, but its range is still listed
        // further down.
        for (const auto& list : sorted)
            for (Krd_ns::IAudioIDProvider* provider : list)
                if (provider->GetSubProviderCount() == 0 && int(provider->IsOutput()) == direction)
                    providers.push_back({provider, provider->AsBO()});
        idLists[direction]->Model()->SetRootNodeCount(int(providers.size()));
    }
    EndRefresh({VSTInputAPIDs, VSTOutputAPIDs});
    // In mode 0 the range panels are hidden and their rows are not built; the ID lists are
    // complete at this point.
    if (Mode() <= 0)
        return;
    for (int direction = 0; direction < 2; ++direction) {
        rangeLists[direction]->Model()->SetRootNodeCount(0);
        std::vector<TAPIDRangeNodeData>& rows = FData->AudioRanges[direction];
        rows.clear();
        for (size_t d = 0; d < devices.size(); ++d) {
            // Unlike the logic and pot ranges, each device's count begins at address 0 and even a
            // single unused address gets a row. With 8 channels at 0 and the next range at 16,
            // next is 8 and the gap row says base 8, count 8.
            quint32 next = 0;
            for (Krd_ns::IAudioIDProvider* provider : sorted[d]) {
                if (int(provider->IsOutput()) != direction)
                    continue;
                const quint32 base = provider->GetFirstAddress();
                if (next < base)
                    rows.push_back({devices[d], 0, next, base - next, {}});
                rows.push_back({devices[d], provider->GetKind(), base, provider->GetChannelCount(), {}});
                next = base + provider->GetChannelCount();
            }
        }
        for (TAPIDRangeNodeData& row : rows) {
            const QString name = DeviceName(row.Device);
            row.Text.Text[0] = name.isEmpty() ? QStringLiteral("(unknown)") : name;
            // Type number 0 is what the gap rows were given above, and it shows as dashes.
            row.Text.Text[1] = row.TypeNumber ? AudioTypeName(row.TypeNumber) : QStringLiteral("---");
            row.Text.Text[2] = QString::asprintf("%08x", row.Base);
            row.Text.Text[3] = Dec(row.Count);
        }
        rangeLists[direction]->Model()->SetRootNodeCount(int(rows.size()));
        EndRefresh({rangeLists[direction]});
    }
}

void TLogicIDsViewFrm::BeginRefresh(std::initializer_list<TVTFilterableStringTree*> lists)
{
    // The filter text is lost with a refresh, whereas the sort order survives: EndRefresh applies
    // it again.
    for (TVTFilterableStringTree* list : lists)
        list->SetFilterText(QString());
}

void TLogicIDsViewFrm::EndRefresh(std::initializer_list<TVTFilterableStringTree*> lists)
{
    for (TVTFilterableStringTree* list : lists) {
        const QHeaderView* header = list->header();
        // The refill put the rows in address order, so they are sorted again to agree with the
        // column marked in the header. A section of -1 means that no column is marked and the
        // address order stays.
        if (header->sortIndicatorSection() >= 0 && header->sortIndicatorSection() < list->Model()->ColumnCount())
            SortList(list, header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
}

void TLogicIDsViewFrm::SortList(TVTFilterableStringTree* list, int column, Qt::SortOrder order)
{
    TVSTTreeModel* model = list ? list->Model() : nullptr;
    if (!model || column < 0)
        return;
    const int count = model->GetRootNodeCount();
    // The texts are copied out before anything moves, so the comparisons can go on using the old
    // row numbers.
    std::vector<QString> texts(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        texts[size_t(row)] = model->index(row, column).data(Qt::DisplayRole).toString();
    // Decimal numbers (bases, counts, offsets) by value; other texts, the hexadecimal columns of
    // one width among them, as words.
    const auto decimal = [](const QString& text, bool& ok) {
        ok = false;
        // A leading zero marks a text that is not a plain decimal: "12" and "0" are numbers,
        // "0x0000000c" and "0000000c" are words.
        return text.startsWith(u'0') && text != u"0" ? 0 : text.toLongLong(&ok, 10);
    };
    const auto compare = [&decimal](const QString& a, const QString& b) {
        bool numberA = false, numberB = false;
        const qlonglong valueA = decimal(a, numberA), valueB = decimal(b, numberB);
        // By value 9 comes before 10, which a comparison as text would turn round.
        if (numberA && numberB)
            return valueA < valueB ? -1 : valueA > valueB ? 1 : 0;
        // Numbers go ahead of words when ascending. Mixed pairs need such a fixed rule, or the
        // comparison would contradict itself across three rows, which std::stable_sort does not
        // allow.
        if (numberA != numberB)
            return numberA ? -1 : 1;
        return a.compare(b, Qt::CaseInsensitive);
    };
    // Entry i ends up as the old row that belongs at new row i: the texts 30, 10, 20 sorted
    // ascending give 1, 2, 0.
    std::vector<size_t> sequence(static_cast<size_t>(count));
    for (size_t i = 0; i < sequence.size(); ++i)
        sequence[i] = i;
    std::stable_sort(sequence.begin(), sequence.end(), [&](size_t a, size_t b) {
        const int compared = compare(texts[a], texts[b]);
        // Descending turns the comparison round instead of reversing the result, so rows with
        // equal texts keep their order in both directions.
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    // The rows of a list are its data's entries by position: the entries move, the nodes take
    // the entry of their row again.
    const auto reorder = [&sequence](auto& rows) {
        // A vector that does not match the node count cannot be rearranged by row numbers, so it
        // is left as it is.
        if (rows.size() != sequence.size())
            return;
        std::remove_reference_t<decltype(rows)> sorted;
        sorted.reserve(rows.size());
        for (size_t i : sequence)
            sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    };
    // The list decides which vector moves; VST_IDProvider has none here and leaves through the
    // last branch with its nodes untouched.
    if (list == VSTLIDRanges)
        reorder(FData->LogicRanges);
    else if (list == VSTLIDs)
        reorder(FData->LogicSources);
    else if (list == VSTPIDRanges)
        reorder(FData->PotRanges);
    else if (list == VSTPIDs)
        reorder(FData->PotSources);
    else if (list == VSTInputAPIDs || list == VSTOutputAPIDs)
        reorder(FData->AudioProviders[list == VSTOutputAPIDs ? 1 : 0]);
    else if (list == VSTInputAPIDRanges || list == VSTOutputAPIDRanges)
        reorder(FData->AudioRanges[list == VSTOutputAPIDRanges ? 1 : 0]);
    else
        return;
    // The nodes of expanded providers keep their children's count only if it fits the new
    // provider: the rows are made again.
    model->SetRootNodeCount(0);
    model->SetRootNodeCount(count);
    // The nodes have just been made anew, so the filter has to be applied to them again.
    list->ApplyFilter();
}

void TLogicIDsViewFrm::IDProviderEC_SetON(bool on)
{
    // This can run with true several times in a row, since both a refresh of the page and
    // PageControl1Change switch it on, so it has to stay repeatable.
    m_idProviderOn = on;
    if (!on) {
        // Switching off leaves the context as it is; it is SetProject(nullptr) that clears it.
        m_idProviderTree->SetEditMode(cmOff);
        return;
    }
    m_idProviderTree->SetEditMode(cmEdit);
    TKR5App* app = TKR5App::Current();
    Krd_ns::IKRProject* project = app ? app->GetActiveProject() : nullptr;
    Krd_ns::IKRObject* root = project ? project->AsKRO() : nullptr;
    m_idProviderTree->SetContext(root ? root->AsBO() : nullptr, true, nullptr);
}

bool TLogicIDsViewFrm::RelocateLogicUpdate()
{
    // With several rows selected the topmost one counts. The selection does not promise its rows
    // in list order, so the smallest row number is searched for.
    const QModelIndexList rows = VSTLIDRanges->selectionModel()->selectedRows(0);
    const TTreeText* first = nullptr;
    int firstRow = -1;
    for (const QModelIndex& index : rows)
        if (firstRow < 0 || index.row() < firstRow) {
            firstRow = index.row();
            first = RowOf(VSTLIDRanges->Model()->NodeOf(index));
        }
    // Rows without an object, such as the global ranges, cannot be moved.
    const bool enabled = first && first->Object;
    RelocateLogicActn->setEnabled(enabled);
    return enabled;
}

void TLogicIDsViewFrm::RelocateLogicExecute()
{
    const QModelIndexList rows = VSTLIDRanges->selectionModel()->selectedRows(0);
    // The conditions of RelocateLogicUpdate are tested again, so that a trigger with nothing
    // suitable selected has no effect.
    if (rows.isEmpty())
        return;
    const QModelIndex first = *std::min_element(rows.begin(), rows.end(),
                                                [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const TTreeText* row = RowOf(VSTLIDRanges->Model()->NodeOf(first));
    if (!row || !row->Object)
        return;
    // The cast gives null for an object that is no logic provider, and RelocateLogic returns at
    // once on null.
    RelocateLogic(dynamic_cast<Krd_ns::ILogicProviderID*>(row->Object));
}

void TLogicIDsViewFrm::RelocateLogic(Krd_ns::ILogicProviderID* provider)
{
    if (!provider)
        return;
    auto& messages = Quorinfo_ns::QuorInfo();
    // A provider without a device ends in the message below as well, since AllocOf passes the null
    // on.
    Krd_ns::IBaseDevice* device = provider->GetDevice();
    Krd_ns::IAllocProvider* alloc = AllocOf(device);
    if (!alloc) {
        messages.ShowMsg(kMsgInformation, QStringLiteral("This is not a device logic!"), QString());
        return;
    }
    const quint16 base = provider->GetBase();
    const quint16 count = provider->GetCount();
    const quint32 limit = alloc->GetLogicAddressLimit();
    // The prompt opens with the present base in decimal, and the entry is read as decimal too; the
    // hexadecimal value is for information only.
    QString text = Dec(base);
    const QString prompt = QStringLiteral("%1 Type = %2 Range = %3 Current Base = %4 dec (%5 hex)")
                               .arg(provider->GetDescription(true), provider->GetKindName(), Dec(count), Dec(base),
                                    QString::number(base, 16));
    if (!InputQuery()(QStringLiteral("Change LogicProvider Address"), prompt, text))
        return;
    // A number outside the 16-bit addresses is out of range as it stands: cut to 16 bits it would
    // name another address (70000 would be 4464).
    bool ok = false;
    qint64 entered = text.trimmed().toLongLong(&ok, 10);
    // Text that is no decimal number becomes -1 and so gets the out of range message with the
    // rest.
    if (!ok)
        entered = -1;
    // Address 0 and the limit itself are refused: with a limit of 1000 the highest base accepted
    // here is 999. This looks at the base alone; the size of the range goes into the search below.
    if (entered <= 0 || entered > 0xFFFF || quint64(entered) >= limit) {
        messages.ShowMsg(kMsgInformation, QStringLiteral("Address is out of Range!"), QString());
        return;
    }
    const quint16 address = quint16(entered);
    Krd_ns::TLogicProviderList& ranges = alloc->GetAllocatedLogicRanges();
    Krd_ns::SortLogicRanges(ranges);
    quint16 candidate = address;
    // The search can answer with another free address in candidate. Only the address entered
    // counts: if 40 was asked for and candidate comes back as 48, the move is refused.
    if (!Krd_ns::FindFreeAddressRange(candidate, count, limit, ranges, nullptr) || candidate != address) {
        messages.ShowMsg(kMsgInformation, QStringLiteral("Address already in use!"), QString());
        return;
    }
    provider->SetBase(address, false, true);
    // The new base changes the order of the ranges and the gaps between them, so the whole page is
    // built again and not just the one row.
    RefreshLogicIDs2();
}

void TLogicIDsViewFrm::OnTopActnExecute()
{
    // The new state comes from the window's own flags, not from the action's check mark;
    // setChecked then brings the mark into line with them.
    const bool onTop = !(windowFlags() & Qt::WindowStaysOnTopHint);
    // Has to be read before the flags change, as the window is hidden afterwards either way.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    OnTopActn->setChecked(onTop);
    // Changing the flags hides the window.
    if (shown)
        show();
}

void TLogicIDsViewFrm::CloseActnExecute()
{
    close();
}

bool TLogicIDsViewFrm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // Each activation refreshes the open page, so changes made in other windows show up when the
    // user comes back.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TLogicIDsViewFrm::closeEvent(QCloseEvent* event)
{
    // A closed form is normally only hidden and goes on living, so the register tree is switched
    // off here. If its page is still open, the next activation switches it on again.
    IDProviderEC_SetON(false);
    QMainWindow::closeEvent(event);
}

void TLogicIDsViewFrm::FormActivate()
{
    RefreshActnExecute(PageControl1->currentIndex());
    PageControl1Change();
}

void TLogicIDsViewFrm::PageControl1Change()
{
    if (PageControl1->currentIndex() == PageIDProvider)
        IDProviderEC_SetON(true);
}

void TLogicIDsViewFrm::PageControl1Changing(int leaving)
{
    if (leaving == PageIDProvider)
        IDProviderEC_SetON(false);
}

void TLogicIDsViewFrm::CurrentPageChanged(int page)
{
    // The leaving page is handled first, so the register tree is off before another page is
    // filled; m_openPage must still hold the old page at this point.
    PageControl1Changing(m_openPage);
    m_openPage = page;
    // The page's show refreshes it.
    RefreshActnExecute(page);
    PageControl1Change();
}

TVTFilterableStringTree* TLogicIDsViewFrm::ListOf(const TVSTNode* node) const
{
    // Climbs from a row or a channel row to the invisible root, which belongs to exactly one model
    // and so identifies the list.
    while (node && node->Parent)
        node = node->Parent;
    // The test for null covers lists not made yet, as MakeList names this form as source while
    // BuildForm still has others to add.
    for (TVTFilterableStringTree* list : {VSTLIDRanges, VSTLIDs, VSTInputAPIDRanges, VSTInputAPIDs,
                                          VSTOutputAPIDRanges, VSTOutputAPIDs, VSTPIDRanges, VSTPIDs, VST_IDProvider})
        if (list && list->Model()->Root() == node)
            return list;
    return nullptr;
}

const TTreeText* TLogicIDsViewFrm::RowOf(const TVSTNode* node) const
{
    // Only top rows have an entry in the vectors; channel rows carry their text in their own node
    // data.
    if (!node || node->Level != 0)
        return nullptr;
    const TVTFilterableStringTree* list = ListOf(node);
    const auto at = [node](const auto& rows) -> const TTreeText* {
        return size_t(node->Row) < rows.size() ? &rows[size_t(node->Row)] : nullptr;
    };
    if (list == VSTLIDRanges)
        return at(FData->LogicRanges);
    if (list == VSTLIDs)
        return at(FData->LogicSources);
    if (list == VSTPIDRanges)
        return at(FData->PotRanges);
    if (list == VSTPIDs)
        return at(FData->PotSources);
    // The audio ranges keep their text inside a larger record. The audio ID lists are missing here
    // on purpose of the design: their rows hold text in the node data, so they end in null.
    for (int direction = 0; direction < 2; ++direction)
        if (list == (direction ? VSTOutputAPIDRanges : VSTInputAPIDRanges)) {
            const auto& rows = FData->AudioRanges[direction];
            return size_t(node->Row) < rows.size() ? &rows[size_t(node->Row)].Text : nullptr;
        }
    return nullptr;
}

void TLogicIDsViewFrm::InitNode(TVSTNode* node, bool)
{
    TVTFilterableStringTree* list = ListOf(node);
    // The other lists need nothing stored per node, as RowOf finds their text by position.
    if (list != VSTInputAPIDs && list != VSTOutputAPIDs)
        return;
    const std::vector<TAPIDProviderRef>& providers = FData->AudioProviders[list == VSTOutputAPIDs ? 1 : 0];
    // A channel row belongs to the provider of its parent, so it is the parent's row that leads to
    // the entry.
    const TVSTNode* root = node->Level == 0 ? node : node->Parent;
    if (size_t(root->Row) >= providers.size()) {
        node->Data.reset();
        return;
    }
    const TAPIDProviderRef& ref = providers[size_t(root->Row)];
    auto data = std::make_unique<TAPIDNodeData>();
    data->Provider = ref.Provider;
    // The provider may be gone since the last refresh, so it is called only if its object still
    // exists. A dead one gets dashes as its type and the zero ID it started with.
    const bool live = Bo_ns::IBlockObject::IsBlockObject(ref.Object);
    const bool child = node->Level > 0;
    Krd_ns::TAudioID id(0u, 0u);
    if (live) {
        // Channel row n takes the ID of channel n, and the provider's own row that of channel 0.
        // If the provider has no ID to give, the zero ID stays.
        if (Krd_ns::TAudioID* own = ref.Provider->GetAudioID(child ? quint32(node->Row) : 0))
            id = *own;
    }
    // Only a top row can be opened, and only when its provider has more than one channel.
    node->HasChildren = !child && live && ref.Provider->GetChannelCount() > 1;
    QString device = DeviceName(id.GetDevice());
    // An ID without a device name shows the translated text for unassigned, or the bare key when
    // there is no database to translate it.
    if (device.isEmpty()) {
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        device = db ? db->Translate(QStringLiteral("STR_UNASSIGNED")) : QStringLiteral("STR_UNASSIGNED");
    }
    data->Text.Text[0] = device;
    data->Text.Text[1] = live ? ref.Provider->GetKindName() : QStringLiteral("---");
    data->Text.Text[2] = QString::asprintf("%08x", id.GetValue());
    data->Text.Text[3] = id.GetDisplayName(false, child, false, false);
    node->Data = std::move(data);
}

int TLogicIDsViewFrm::InitChildren(TVSTNode* node)
{
    TVTFilterableStringTree* list = ListOf(node);
    // ListOf accepts a null node, so it may be called ahead of this test.
    if (!node || node->Level != 0 || !node->HasChildren || (list != VSTInputAPIDs && list != VSTOutputAPIDs))
        return 0;
    const std::vector<TAPIDProviderRef>& providers = FData->AudioProviders[list == VSTOutputAPIDs ? 1 : 0];
    // Tested again and not taken over from InitNode, as the provider can disappear between the
    // making of the row and its opening.
    if (size_t(node->Row) >= providers.size() || !Bo_ns::IBlockObject::IsBlockObject(providers[size_t(node->Row)].Object))
        return 0;
    return ChildCountOf(providers[size_t(node->Row)].Provider);
}

QVariant TLogicIDsViewFrm::NodeData(TVSTNode* node, int column, int role)
{
    if (role != Qt::DisplayRole || column < 0 || column >= TTreeText::kColumns)
        return {};
    // A node's own text comes first, which covers the audio ID lists; for the rest the row is
    // looked up in the vectors.
    if (auto* data = node ? dynamic_cast<TAPIDNodeData*>(node->Data.get()) : nullptr)
        return data->Text.Text[size_t(column)];
    const TTreeText* row = RowOf(node);
    // A node whose row has no entry, for example between the clearing of a vector and that of its
    // nodes, shows an empty cell.
    return row ? row->Text[size_t(column)] : QString();
}

Qt::ItemFlags TLogicIDsViewFrm::NodeFlags(TVSTNode*, int)
{
    // No row is editable; rows can only be selected, which the relocation relies on.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TLogicIDsViewFrm::FreeNode(TVSTNode* node)
{
    if (node)
        node->Data.reset();
}

/*
 * Edits the I/O units of a device in three panes: a tree of units, the signals belonging to the
 * tree's selection, and an options frame that suits what is selected. The browse controller is the
 * context of the signals controller, so a selection travels from left to right, and the callbacks
 * of both decide which options frame is shown and attached. SetViewMode turns the same widgets
 * into different layouts by changing the browse mode, the filter, the visible panes and the
 * callbacks that supply context and selection. ShowUnit, EnterWizardMode and ShowAllSignals switch
 * editing off around that change, so the browse controller resumes with the new setup complete.
 * The widgets have to exist before the controllers, and on destruction the links between
 * controllers are cut before either end goes.
 */
#include "TIOConfigFrm.h"

#include "IKRConfig.h"
#include "IQuorKR5App.h"
#include "TCtrlIOUnitBrowseData.h"
#include "TEditControllerPropMan.h"
#include "TIOOptionsFrm.h"
#include "TModeMenuItem.h"
#include "TPortOptionsFrm.h"
#include "TQuorEditCtrlOUnitConnect.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TUnitOptionsFrm.h"
#include "TVTFilterableStringTree.h"

#include "BUnitItemIdent.h"
#include "BaseDevice.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "IKRObject.h"
#include "IOLogic.h"
#include "IOUnit.h"

#include "HWPartMode.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include "BVarString2.h"
#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "MsgTarget.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Krd_ns;

namespace {

constexpr int kMiddleWidth = 500;
constexpr int kFrameWidth = 700;
// The form's own height: what a window that shows the frame alone (one unit or interface) opens
// with, room for an option frame's panels; hosts that align the frame to their client ignore it.
constexpr int kFrameHeight = 400;
constexpr TQuorEditControllerAction kActRemove = 7;
constexpr TQuorEditControllerAction kActRename = 8;
constexpr TQuorEditControllerAction kActSetUnitType = 113;
constexpr TQuorEditControllerAction kActOutputSource = 175;
// A part resource that is not set.
constexpr qint32 kResourceNotSet = 0x7FFFFFFF;
const char* const kCaptionEnd = ", Audio and Logic I/O  Configuration";

// The id is narrowed to 8 bits, so device numbers have to stay below 256. 0 stands for no device.
quint8 DeviceNumber(IBaseDevice* device)
{
    return device && device->AsKRO() ? quint8(device->AsKRO()->AsBO()->GetID()) : 0;
}

// The id is narrowed to 16 bits. 0 stands for no unit, which SetShowUnitQueries also reads as
// nothing to show.
quint16 UnitNumber(IIOUnit* unit)
{
    return unit && unit->AsKRO() ? quint16(unit->AsKRO()->AsBO()->GetID()) : 0;
}

} // namespace

TIOConfigFrm::TIOConfigFrm(QWidget* owner) : TIOConfigFrm(owner, QStringLiteral("TIOConfigFrm")) {}

TIOConfigFrm::TIOConfigFrm(QWidget* owner, const QString& layoutName) : TBaseFrame(owner), m_layoutName(layoutName)
{
    setObjectName(QStringLiteral("IOConfigFrm"));
    resize(kFrameWidth, kFrameHeight);
    // Initialise hands the trees made here to the controllers, so the layout has to come first.
    BuildLayout();
    Initialise();
}

TIOConfigFrm::~TIOConfigFrm()
{
    BeforeDestruction();
    ClearModeMenu(m_addMenu);
    ClearModeMenu(PopupAdd);
    ClearModeMenu(m_changeMenu);
    // These controllers and the unit frame may still have m_browse or m_signals as their context.
    // They are detached while both ends exist, so none is left pointing at a destroyed controller.
    if (m_portOptions)
        m_portOptions->GetConnectController()->SetContextController(nullptr);
    if (m_ioOptions && m_ioOptions->GetPropController())
        m_ioOptions->GetPropController()->SetContextController(nullptr);
    if (m_unitOptions)
        m_unitOptions->SetBrowseController(nullptr);
    // Undoes the link made in Initialise, with the same flags and action set, and needs the port
    // frame's controller alive; hence its place before the frames are destroyed.
    if (m_portOptions)
        m_browse->SetMasterLink(m_portOptions->GetConnectController(), false, 0x140, TQuorECActionSet{107, 108, 109, 110});
    TBaseFrame::Destroy(m_ioOptions);
    TBaseFrame::Destroy(m_unitOptions);
    TBaseFrame::Destroy(m_portOptions);
    m_ioOptions = nullptr;
    m_unitOptions = nullptr;
    m_portOptions = nullptr;
    m_ident.reset();
    // The callbacks read m_ident, which has just been released, so they are removed before the
    // edit mode changes below could call them.
    ClearQueries();
    // m_signals uses m_browse as its context, so it is detached first and also destroyed first.
    m_signals->SetContextController(nullptr);
    m_signals->SetEditMode(cmOff);
    m_browse->SetEditMode(cmOff);
    m_signals.reset();
    m_browse.reset();
}

// Creates only widgets, actions and their connections; whatever needs a controller waits for
// Initialise. The slots connected here run on user input, by which time the controllers exist.
void TIOConfigFrm::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The slot number is the position in m_filterActions that sbFInClick and SetFilterButtons rely
    // on: 0 input, 1 output, 2 audio, 3 logic, 4 ports, 5 used. The six buttons share one handler,
    // which reads all of them again.
    const auto filterButton = [this](const char* name, const QString& caption, bool down, int slot) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QStringLiteral("Actn") + caption);
        action->setCheckable(true);
        action->setChecked(down);
        action->setProperty("Category", QStringLiteral("Filter"));
        connect(action, &QAction::triggered, this, [this] { sbFInClick(); });
        m_filterActions[slot] = action;
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1StringView(name));
        button->setDefaultAction(action);
        button->setFixedSize(41, 21);
        ToolBar1->addWidget(button);
        return button;
    };
    sbFIn = filterButton("sbFIn", QStringLiteral("Input"), true, 0);
    sbFOut = filterButton("sbFOut", QStringLiteral("Output"), true, 1);
    ToolBar1->addSeparator();
    sbFAudio = filterButton("sbFAudio", QStringLiteral("Audio"), true, 2);
    sbFLogic = filterButton("sbFLogic", QStringLiteral("Logic"), true, 3);
    sbFAllPorts = filterButton("sbFAllPorts", QStringLiteral("Ports"), false, 4);
    sbFUsedOnly = filterButton("sbFUsedOnly", QStringLiteral("Used"), false, 5);
    sbFUsedOnly->setToolTip(QStringLiteral("Show used audio and logic signals only."));
    layout->addWidget(ToolBar1);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter, 1);

    Panel3 = new QWidget(Splitter);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* left = new QVBoxLayout(Panel3);
    left->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(QStringLiteral("Select element"), Panel3);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* leftGroup = new QVBoxLayout(GroupBox1);
    VST_CTRL_UNITB = new TVTFilterableStringTree(GroupBox1);
    VST_CTRL_UNITB->setObjectName(QStringLiteral("VST_CTRL_UNITB"));
    VST_CTRL_UNITB->setContextMenuPolicy(Qt::CustomContextMenu);
    leftGroup->addWidget(VST_CTRL_UNITB, 1);
    PanelButtons = new QWidget(GroupBox1);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    auto* buttons = new QVBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("Add..."), PanelButtons);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    Button1 = new QPushButton(QStringLiteral("Remove"), PanelButtons);
    Button1->setObjectName(QStringLiteral("Button1"));
    row->addWidget(btnAdd);
    row->addWidget(Button1);
    buttons->addLayout(row);
    LblOptionDialog = new QLabel(QStringLiteral("<u>Click here to see more modules</u>"), PanelButtons);
    LblOptionDialog->setObjectName(QStringLiteral("LblOptionDialog"));
    LblOptionDialog->setAlignment(Qt::AlignCenter);
    LblOptionDialog->setCursor(Qt::PointingHandCursor);
    QPalette blue = LblOptionDialog->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LblOptionDialog->setPalette(blue);
    // A QLabel has no click signal for plain text like this, so eventFilter watches the label for
    // a mouse release.
    LblOptionDialog->installEventFilter(this);
    buttons->addWidget(LblOptionDialog);
    leftGroup->addWidget(PanelButtons);
    left->addWidget(GroupBox1);

    Panel4 = new QWidget(Splitter);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* middle = new QVBoxLayout(Panel4);
    middle->setContentsMargins(0, 0, 0, 0);
    GroupBox2 = new QGroupBox(QStringLiteral("Inputs/Outputs"), Panel4);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* middleGroup = new QVBoxLayout(GroupBox2);
    VST_CTRL_SIGNALS = new TVTFilterableStringTree(GroupBox2);
    VST_CTRL_SIGNALS->setObjectName(QStringLiteral("VST_CTRL_SIGNALS"));
    VST_CTRL_SIGNALS->setSelectionBehavior(QAbstractItemView::SelectRows);
    VST_CTRL_SIGNALS->setAcceptDrops(true);
    middleGroup->addWidget(VST_CTRL_SIGNALS);
    middle->addWidget(GroupBox2);

    PanelItemOptions = new QWidget(Splitter);
    PanelItemOptions->setObjectName(QStringLiteral("PanelItemOptions"));
    auto* options = new QVBoxLayout(PanelItemOptions);
    options->setContentsMargins(0, 0, 0, 0);
    lblNoOptions = new QLabel(QString::fromLatin1(kNoOptionsText), PanelItemOptions);
    lblNoOptions->setObjectName(QStringLiteral("lblNoOptions"));
    lblNoOptions->setAlignment(Qt::AlignCenter);
    options->addWidget(lblNoOptions);
    // Only the options pane has a stretch factor, so it takes the extra width when the frame
    // grows.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 0);
    Splitter->setStretchFactor(2, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddActn = new QAction(QStringLiteral("Add..."), this);
    AddActn->setObjectName(QStringLiteral("AddActn"));
    AddActn->setProperty("Category", QStringLiteral("Units"));
    m_addMenu = new QMenu(QStringLiteral("Add..."), PopupMenu1);
    mnuAdd = PopupMenu1->addMenu(m_addMenu);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    PopupMenu1->addSeparator();
    m_changeMenu = new QMenu(QStringLiteral("Change Type"), PopupMenu1);
    mnuChange = PopupMenu1->addMenu(m_changeMenu);
    mnuChange->setObjectName(QStringLiteral("mnuChange"));
    PopupMenu1->addSeparator();
    mnuDelete = PopupMenu1->addAction(QStringLiteral("Remove"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    PopupAdd = new QMenu(this);
    PopupAdd->setObjectName(QStringLiteral("PopupAdd"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    connect(PopupAdd, &QMenu::aboutToShow, this, [this] { PopupAddPopup(); });
    // A scroll area reports this position in the coordinates of its viewport, so it is mapped
    // through the viewport and not through the tree.
    connect(VST_CTRL_UNITB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(VST_CTRL_UNITB->viewport()->mapToGlobal(pos)); });
    connect(AddActn, &QAction::triggered, this, [this] { AddActnExecute(); });
    connect(btnAdd, &QPushButton::clicked, AddActn, &QAction::trigger);
    // Makes one coloured dot for each state, in hue steps of 45: image 0 has hue 0, image 3 has
    // 135 and image 7 has 315. The position in the list is the number StateImage returns.
    for (int image = 0; image < 8; ++image) {
        QPixmap dot(10, 10);
        dot.fill(QColor::fromHsv(image * 45, 160, 220));
        StateImgList.emplace_back(dot);
    }
}

void TIOConfigFrm::Initialise()
{
    // SetViewMode, called further down, clears this ident, so it has to exist by then.
    m_ident = std::make_unique<TBUnitItemIdent>();
    // The init records are members because the controllers are given their addresses.
    m_browseInit.Control = VST_CTRL_UNITB;
    m_browse = std::make_unique<TQuorEditCtrlIOUnitBrowse>(&Container(), &m_browseInit);
    m_browse->Initialize();
    m_browse->SetPartFilter(QStringLiteral("IO_UNITS"));
    // The caption names the device, so it follows the context, whereas the options panel follows
    // the selection.
    m_browse->SetOnContextChanged([this](TQuorEditControllerBase*) { UpdateCaption(); });
    m_browse->SetOnMultiSelect([this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { UpdateOptionsPanel(); });

    m_signalsInit.Control = VST_CTRL_SIGNALS;
    m_signals = std::make_unique<TQuorEditCtrlIOUnitSignals>(&Container(), &m_signalsInit);
    m_signals->Initialize();
    // Clicking a signal that is already selected need not change the selection. The click signal
    // brings the signals panel back in that case, for example after a unit in the tree had
    // replaced it.
    connect(VST_CTRL_SIGNALS, &QAbstractItemView::clicked, this, [this] { SelectOptionsPanel(opSignals); });
    m_signals->SetOnMultiSelect([this](TQuorEditControllerBase*, Bo_ns::TObjectsList* selected) {
        if (selected && selected->Size() > 0)
            SelectOptionsPanel(opSignals);
    });
    m_signals->SetOnNotifyActionState([this](TQuorEditControllerBase*, TQuorEditControllerBase* master,
                                             TQuorEditCtrlDragObject* params, int32_t state,
                                             TQuorEditControllerAction action) {
        OnSignalsActionState(master, params, state, action);
    });
    // From here on the signals list follows the browse controller, which therefore had to be
    // created first.
    m_signals->SetContextController(m_browse.get());
    // The signal the user selects is told to the application (the tag editor follows it).
    m_signals->SetNotifyFocusedObject(true);

    // The explicit hide matters: Qt shows a widget added to the layout of a visible parent unless
    // it was hidden on purpose. SelectOptionsPanel later decides which frame appears.
    const auto place = [this](TBaseFrame* frame) {
        frame->hide();
        frame->setParent(PanelItemOptions);
        PanelItemOptions->layout()->addWidget(frame);
    };
    m_ioOptions = new TIOOptionsFrm(PanelItemOptions);
    m_ioOptions->AfterConstruction();
    place(m_ioOptions);
    m_unitOptions = new TUnitOptionsFrm(PanelItemOptions);
    m_unitOptions->AfterConstruction();
    place(m_unitOptions);
    m_portOptions = new TPortOptionsFrm(PanelItemOptions);
    m_portOptions->AfterConstruction();
    // Ties the port frame's connect controller to the browse controller for actions 107 to 110.
    // The destructor takes the link back with the same arguments.
    m_browse->SetMasterLink(m_portOptions->GetConnectController(), true, 0x140, TQuorECActionSet{107, 108, 109, 110});
    m_browse->SetOnNotifyActionState([this](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                            TQuorEditCtrlDragObject* params, int32_t state,
                                            TQuorEditControllerAction action) {
        OnBrowseActionState(params, state, action);
    });
    m_browse->AssignActionToMenuItem(kActRemove, mnuDelete);
    m_browse->AssignActionToButton(kActRemove, Button1);
    place(m_portOptions);
    PanelButtons->hide();
    // Turns the initial button states into a filter before the view mode is set, because mode 1
    // keeps the current filter and only adds kFilterAlways to it.
    sbFInClick();
    SetViewMode(1);
    SelectOptionsPanel(opNone);
    // The caption names no device until a context brings one.
    UpdateCaption();
}

// Returns 0 when the application, its configuration or the property manager is missing, so callers
// then act as if the option were zero: no automatic step to the next row, and the link label stays
// visible.
qint32 TIOConfigFrm::Setting(const char* name)
{
    IQuorKR5App* app = GetQuorKR5App();
    IKRConfig* config = app ? app->GetConfig() : nullptr;
    Bo_ns::IQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    return settings ? settings->GetPropInt32(QLatin1StringView(name)) : 0;
}

void TIOConfigFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    ApplyPanelWidths();
}

// Only the release of the left button is consumed; other events of the label take their normal
// course.
bool TIOConfigFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblOptionDialog && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LblOptionDialogClick();
        return true;
    }
    return TBaseFrame::eventFilter(watched, event);
}

// Hidden panes count as 0. With a width of 1210 and 5 pixel handles the total is 1200, so a left
// pane of 200 and a middle one of 500 leave 500 for the options. With a total of 600 the rest
// would be -100 and is raised to 0. isVisibleTo is asked instead of isVisible so that the result
// is also right before the frame itself is shown.
void TIOConfigFrm::ApplyPanelWidths()
{
    // A splitter takes sizes only once it has a width of its own; the options take the rest.
    const int total = Splitter->width() - 2 * Splitter->handleWidth();
    if (total <= 0)
        return;
    const int left = Panel3->isVisibleTo(this) ? m_leftWidth : 0;
    const int middle = Panel4->isVisibleTo(this) ? kMiddleWidth : 0;
    Splitter->setSizes({left, middle, std::max(0, total - left - middle)});
}

// ---- filter ------------------------------------------------------------------------------------

void TIOConfigFrm::sbFInClick()
{
    // The mask is built anew from the buttons, so a click drops bits that a view mode had set and
    // that neither a button nor kFilterAlways covers.
    quint32 flags = kFilterAlways;
    if (m_filterActions[0]->isChecked())
        flags |= kFilterInput;
    if (m_filterActions[1]->isChecked())
        flags |= kFilterOutput;
    if (m_filterActions[2]->isChecked())
        flags |= kFilterAudio;
    if (m_filterActions[3]->isChecked())
        flags |= kFilterLogic;
    if (m_filterActions[4]->isChecked())
        flags |= kFilterPorts;
    if (m_filterActions[5]->isChecked())
        flags |= kFilterUsed;
    SetSignalFilter(flags);
}

void TIOConfigFrm::SetSignalFilter(quint32 flags)
{
    // An unchanged mask ends here, which spares both controllers a needless refresh. Otherwise the
    // tree and the signals list get the same mask, so they stay in step.
    if (flags == m_signalFilter)
        return;
    m_signalFilter = flags;
    m_browse->SetUnitFilter(flags);
    m_signals->SetSignalFilter(flags);
    SetFilterButtons(flags);
}

// Keeps the buttons in line with masks that come from SetViewMode. setChecked does not emit
// triggered, so this cannot call sbFInClick again.
void TIOConfigFrm::SetFilterButtons(quint32 flags)
{
    m_filterActions[0]->setChecked(flags & kFilterInput);
    m_filterActions[1]->setChecked(flags & kFilterOutput);
    m_filterActions[2]->setChecked(flags & kFilterAudio);
    m_filterActions[3]->setChecked(flags & kFilterLogic);
    m_filterActions[4]->setChecked(flags & kFilterPorts);
    m_filterActions[5]->setChecked(flags & kFilterUsed);
}

// ---- caption -----------------------------------------------------------------------------------

void TIOConfigFrm::UpdateCaption()
{
    IBaseDevice* device = m_browse->GetContextDevice();
    QString text;
    if (!device || !device->AsKRO()) {
        text = QStringLiteral("\"<NO Device>\"") + QLatin1StringView(kCaptionEnd);
    } else {
        auto* base = dynamic_cast<TBaseDevice*>(device);
        const QString type = base ? base->GetDeviceTypeName() : QString();
        // Both values go into one arg call, so a "%1" or "%2" inside the user's label is left as
        // text. Type ABC and label Hall give: ABC "Hall", followed by the fixed ending. A device
        // that is no TBaseDevice has an empty type.
        text = QStringLiteral("%1 \"%2\"").arg(type, device->AsKRO()->GetLabelValue()->GetText()) +
               QLatin1StringView(kCaptionEnd);
    }
    SetCaption(text);
}

// ---- options panel -----------------------------------------------------------------------------

void TIOConfigFrm::UpdateOptionsPanel()
{
    // No selection, or a selected object of another type, gives a null row and so the empty panel.
    auto* row = dynamic_cast<TCtrlIOUnitBrowseData*>(m_browse->GetSelectedObject());
    const int wanted = row ? row->GetKind() : opNone;
    if (wanted != m_optionsKind)
        SelectOptionsPanel(wanted);
}

// A kind outside 1 to 4 counts as none. The frames that lose the selection are detached before the
// new one is attached, so only the shown frame follows a controller.
void TIOConfigFrm::SelectOptionsPanel(int kind)
{
    if (kind < 1 || kind > 4)
        kind = opNone;
    if (kind == m_optionsKind)
        return;
    m_optionsKind = kind;
    TEditControllerPropMan* props = m_ioOptions->GetPropController();
    TQuorEditCtrlOUnitConnect* connectCtrl = m_portOptions->GetConnectController();
    // In view mode 4 a selected port gets no panel: the port frame stays hidden and detached, and
    // the label below takes its place.
    const bool portVisible = kind == opPort && m_viewMode != 4;
    m_unitOptions->setVisible(kind == opUnit);
    m_portOptions->setVisible(portVisible);
    m_ioOptions->setVisible(kind == opSignals);
    if (kind != opUnit)
        m_unitOptions->SetBrowseController(nullptr);
    if (kind != opSignals && props)
        props->SetContextController(nullptr);
    connectCtrl->SetContextController(portVisible ? m_browse.get() : nullptr);
    if (kind == opUnit)
        m_unitOptions->SetBrowseController(m_browse.get());
    else if (kind == opSignals && props)
        props->SetContextController(m_signals.get());
    // isVisibleTo tells whether a frame would be visible inside its panel, so the label is right
    // even while the whole form is hidden.
    lblNoOptions->setVisible(!m_unitOptions->isVisibleTo(PanelItemOptions) &&
                             !m_portOptions->isVisibleTo(PanelItemOptions) &&
                             !m_ioOptions->isVisibleTo(PanelItemOptions));
}

// ---- view modes --------------------------------------------------------------------------------

void TIOConfigFrm::ClearQueries()
{
    m_browse->SetOnQueryContext({});
    m_browse->SetOnPreferredSelection({});
}

// Makes the tree follow the application's project tree: the context is the device of the object
// selected there, or null if there is none. With preferred set, the row for that same object is
// proposed as well; without it, only the device is followed.
void TIOConfigFrm::SetTreeSelectionQueries(bool preferred)
{
    m_browse->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
        IQuorKR5App* app = TEditControllerKRBOBase::GetKR5App();
        auto* object = dynamic_cast<IKRObject*>(app ? app->GetProjectTreeSelection(false) : nullptr);
        IBaseDevice* device = object ? object->GetDevice() : nullptr;
        context = device && device->AsKRO() ? device->AsKRO()->AsBO() : nullptr;
        return true;
    });
    if (!preferred)
        return;
    m_browse->SetOnPreferredSelection([this](TQuorEditControllerBase*, int, Bo_ns::IQuorEditObject*& object) {
        IQuorKR5App* app = TEditControllerKRBOBase::GetKR5App();
        Bo_ns::IBlockObject* selected = app ? app->GetProjectTreeSelection(false) : nullptr;
        auto* kro = dynamic_cast<IKRObject*>(selected);
        if (!kro)
            return false;
        // Serves only as a search key. What is returned is the matching object from the
        // controller's list, so no pointer to this local leaves the callback.
        TCtrlIOUnitBrowseData wanted;
        wanted.SetDevice(DeviceNumber(kro->GetDevice()));
        wanted.SetType(TBUnitItemIdent::itUnitOrPort);
        // A unit is looked up by its own number. A signal is looked up by the number of its unit
        // plus a port: 1 for a channel, 2 for a logic signal. Other objects give no preference,
        // and the callback returns false.
        if (auto* unit = dynamic_cast<IIOUnit*>(selected)) {
            wanted.SetUnit(UnitNumber(unit));
            wanted.RowKind = TCtrlIOUnitBrowseData::rkUnit;
        } else if (dynamic_cast<IKRChannel*>(selected) || dynamic_cast<IIOLogic*>(selected)) {
            wanted.SetUnit(UnitNumber(kro->GetIOUnit()));
            wanted.SetPort(dynamic_cast<IKRChannel*>(selected) ? 1 : 2);
            wanted.RowKind = TCtrlIOUnitBrowseData::rkSignal;
        } else {
            return false;
        }
        int32_t index = -1;
        object = m_browse->FindListObject(&wanted, index, nullptr);
        return object != nullptr;
    });
}

// Makes the tree show the unit that ShowUnit named. The callbacks read m_ident and m_showDevice
// when they are called, so SetViewMode can install them before ShowUnit has filled in those
// values.
void TIOConfigFrm::SetShowUnitQueries()
{
    m_browse->SetOnQueryContext([this](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                       Bo_ns::IBlockObject*& context) {
        context = nullptr;
        // Without a device, or with unit number 0, the answer is still true but carries a null
        // context, so the tree is left without a unit.
        if (!m_showDevice || !m_ident->GetUnit())
            return true;
        IIOUnit* unit = m_showDevice->GetUnit(m_ident->GetUnit());
        context = unit && unit->AsKRO() ? unit->AsKRO()->AsBO() : nullptr;
        // Mode 3 shows a single port, so the port number has to be passed on along with the unit.
        if (m_viewMode == 3)
            m_browse->SetPort(m_ident->GetPort(), false);
        return true;
    });
    m_browse->SetOnPreferredSelection([this](TQuorEditControllerBase*, int, Bo_ns::IQuorEditObject*& object) {
        if (!m_showDevice)
            return false;
        // Looks up the row that matches the stored ident; a failed lookup returns false with a
        // null object.
        int32_t index = -1;
        object = m_browse->FindListObject(m_ident.get(), index, nullptr);
        return object != nullptr;
    });
}

// Does nothing until the base class reports the frame as initialised; OnEnableFrame enables the
// option frames itself. Mode 4 leaves the port frame out because that mode does not show it.
void TIOConfigFrm::ReEnableOptionFrames(bool withPort)
{
    if (!IsInitialized())
        return;
    m_unitOptions->EnableFrame();
    if (withPort)
        m_portOptions->EnableFrame();
}

void TIOConfigFrm::SetLeftWidth(int width)
{
    m_leftWidth = width;
    ApplyPanelWidths();
}

// Setting the current mode again does nothing, so the ident and the device then also stay as they
// are. A real change first wipes the callbacks, sort modes and target of the old mode, and each
// case then installs only what it needs.
void TIOConfigFrm::SetViewMode(int mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    ClearQueries();
    for (int16_t level = 0; level < 4; ++level)
        m_browse->ClearSortMode(level);
    // Forgets the unit of the previous mode, so callbacks installed below find nothing to show
    // until ShowUnit stores a new device and ident.
    m_ident->SetIdent(0);
    m_ident->ReleaseRefObject();
    m_showDevice = nullptr;
    const auto showSides = [this](bool left, bool middle, bool tools, bool buttons) {
        Panel3->setVisible(left);
        Panel4->setVisible(middle);
        ToolBar1->setVisible(tools);
        PanelButtons->setVisible(buttons);
    };
    switch (mode) {
    case 1:
        m_browse->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmAllUnits);
        // Keeps the user's present filter and only makes sure the kFilterAlways bits are in it.
        SetSignalFilter(m_signalFilter | kFilterAlways);
        SetLeftWidth(200);
        showSides(Panel3->isVisibleTo(this), true, true, true);
        SetTreeSelectionQueries(true);
        m_browse->SetSortMode(0x170002, 1);
        ReEnableOptionFrames(true);
        break;
    // One unit (2) or one port (3): both side panes, the toolbar and the buttons go, which leaves
    // the full width to the options. The frame returns to its default width but keeps its height.
    case 2:
    case 3:
        m_browse->SetBrowseMode(mode == 2 ? TQuorEditCtrlIOUnitBrowse::bmUnit : TQuorEditCtrlIOUnitBrowse::bmPort);
        SetSignalFilter(mode == 2 ? 0xC0000023 : 0x2400);
        showSides(false, false, false, false);
        SetShowUnitQueries();
        resize(kFrameWidth, height());
        ReEnableOptionFrames(true);
        break;
    case 4:
        m_browse->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmDeviceOnly);
        SetSignalFilter(0xC0000023);
        Panel3->hide();
        ToolBar1->hide();
        PanelButtons->hide();
        // Only the device is taken from the project tree; no row is proposed.
        SetTreeSelectionQueries(false);
        ReEnableOptionFrames(false);
        break;
    case 5:
        m_browse->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmUnitPorts);
        SetSignalFilter(0x3400);
        SetLeftWidth(320);
        GroupBox1->setTitle(QStringLiteral("Unit Ports"));
        showSides(Panel3->isVisibleTo(this), false, false, false);
        // If a context controller is attached, the context comes from there. The callbacks for a
        // unit named by ShowUnit are needed only without one.
        if (!m_browse->GetContextController())
            SetShowUnitQueries();
        ReEnableOptionFrames(true);
        m_portOptions->SetPortMode(0);
        resize(kFrameWidth, height());
        break;
    // Installs no callbacks after ClearQueries, so this mode asks the form neither for a context
    // nor for a preferred row.
    case 6:
        m_browse->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmUnitList);
        SetLeftWidth(200);
        showSides(Panel3->isVisibleTo(this), true, true, false);
        ReEnableOptionFrames(true);
        break;
    default:
        m_browse->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmNone);
        break;
    }
    // Runs last because the cases above change which panes are visible and how wide the left one
    // is.
    ApplyPanelWidths();
}

void TIOConfigFrm::GetPopupResults(std::set<int>& results)
{
    results.insert(QDialog::Accepted);
}

// An ident with a port opens mode 3, one without opens mode 2. The ident and device are stored
// only after SetViewMode, which would clear them. The device is kept as a plain pointer until the
// mode changes or the frame is disabled, so it has to live that long.
void TIOConfigFrm::ShowUnit(IBaseDevice* device, const TBUnitItemIdent& ident)
{
    m_browse->SetEditMode(cmOff);
    SetViewMode(ident.GetPort() != 0 ? 3 : 2);
    m_ident->SetIdent(ident.GetIdent());
    m_showDevice = device;
    m_browse->SetEditMode(cmEdit);
}

// Editing is off while the mode changes, so the browse controller resumes with the filter and
// callbacks of mode 4 already in place.
void TIOConfigFrm::EnterWizardMode()
{
    m_browse->SetEditMode(cmOff);
    SetViewMode(4);
    m_browse->SetEditMode(cmEdit);
}

void TIOConfigFrm::ShowAllSignals()
{
    m_browse->SetEditMode(cmOff);
    SetViewMode(6);
    m_browse->SetEditMode(cmEdit);
}

// ---- action states -----------------------------------------------------------------------------

void TIOConfigFrm::OnBrowseActionState(TQuorEditCtrlDragObject* params, int32_t state,
                                       TQuorEditControllerAction action)
{
    // After a successful 107, 108 or 110 the selection moves on to the next row, so that a series
    // of rows can be worked through. Action 109 belongs to the same master link but does not move
    // it.
    if (state != eatActionSucceded || (action != 107 && action != 108 && action != 110))
        return;
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(params);
    // The action state alone is not enough: the result stored in the parameter object must report
    // success too, and the user must have the option switched on.
    if (!drag || drag->FEditResult != uer_Success || Setting("AutoSelectNext") == 0)
        return;
    m_browse->LockGUI();
    int32_t index = -1;
    // The step starts from the list's own object for the selection. If the list no longer holds
    // it, the selection stays where it is.
    if (Bo_ns::IQuorEditObject* selected = m_browse->GetSelectedObject())
        if (Bo_ns::IQuorEditObject* listed = m_browse->FindListObject(selected, index, nullptr))
            m_browse->SelectNext(listed);
    m_browse->UnlockGUI();
}

void TIOConfigFrm::OnSignalsActionState(TQuorEditControllerBase* master, TQuorEditCtrlDragObject* params,
                                        int32_t state, TQuorEditControllerAction action)
{
    // Only actions that the signals controller runs itself count; states with another master are
    // ignored.
    if (master != m_signals.get())
        return;
    if (action == kActRename && state == eatActionSucceded) {
        // A renamed signal may also appear by name in the unit tree, so the rows selected there
        // are refreshed. Without a context controller there is nothing to update.
        if (TQuorEditControllerBase* context = m_signals->GetContextController()) {
            TQuorECIndexSet indices;
            context->GetSelectionIndices(indices);
            context->RefreshObjects(indices);
        }
    } else if (action == kActOutputSource && state == eatActionEnter && params) {
        // Both flags are set to false as the action is entered, so it starts with neither side
        // marked as source.
        SetActionParam<bool>(params, QStringLiteral("RIGHTSOURCE"), false);
        SetActionParam<bool>(params, QStringLiteral("LEFTSOURCE"), false);
    }
}

// ---- parts menus -------------------------------------------------------------------------------

int TIOConfigFrm::StateImage(const Bo_ns::TListObject& entry) const
{
    // Returns -1 for no icon: when the database is missing, the resource is not set, or the status
    // is 0 or less. A status of 3 is returned as 3. There is no upper limit here, so whoever
    // indexes StateImgList has to check it.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return -1;
    const qint32 status =
        db->GetPartResource(quint32(entry.GetValue()), entry.GetData(), QStringLiteral("RESOURCE.ITEMSTATUS")).Value;
    return status != kResourceNotSet && status > 0 ? status : -1;
}

bool TIOConfigFrm::EnableAddItem(const Bo_ns::TListObject& entry, int& image)
{
    // The image is set before the part is checked, so an entry that cannot be added still shows
    // its state.
    image = StateImage(entry);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(quint32(entry.GetValue())) : nullptr;
    return part && m_browse->CanMountPart(part);
}

// Does no mount test: the entries come from the exchange types listed for the selected unit.
bool TIOConfigFrm::EnableChangeItem(const Bo_ns::TListObject& entry, int& image)
{
    image = StateImage(entry);
    return true;
}

void TIOConfigFrm::AddItemClick(QAction* item)
{
    // Menu items that carry no part entry are ignored.
    const Bo_ns::TListObject* entry = ModeMenuEntry(item);
    if (!entry)
        return;
    // The item names a mode; the unit takes that mode's function blocks, else the part's default.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(quint32(entry->GetValue())) : nullptr;
    auto* mode = part ? dynamic_cast<Hwinfo_ns::THWPartMode*>(db->GetPartMode(part, entry->GetData())) : nullptr;
    const quint32 blocks = mode ? mode->GetActiveFctBlockBits() : 0;
    // The new unit is connected to the selected entry.
    auto* target = dynamic_cast<TBUnitItemIdent*>(m_browse->GetSelectedObject());
    // A null pointer means that no mode was found, which differs from a mode whose block bits are
    // 0. The target is null when nothing suitable is selected.
    m_browse->AddConnectIOUnit(quint32(entry->GetValue()), mode ? &blocks : nullptr, target, nullptr);
}

void TIOConfigFrm::ChangeItemClick(QAction* item)
{
    const Bo_ns::TListObject* entry = ModeMenuEntry(item);
    if (!entry)
        return;
    // The parameter object is made for this one action and filled before it runs. Part type and
    // mode travel together, since an entry names both.
    TQuorEditCtrlDragObject* params = m_browse->CreateActionParams(kActSetUnitType, item, true, false);
    if (!params)
        return;
    SetActionParam<quint32>(params, QStringLiteral("TypeID"), quint32(entry->GetValue()));
    SetActionParam<quint32>(params, QStringLiteral("ModeID"), entry->GetData());
    m_browse->ExecuteAction(kActSetUnitType, params);
    params->Reset();
}

// Both submenus are rebuilt each time the menu opens, because what can be added or exchanged
// depends on the present selection.
void TIOConfigFrm::PopupMenu1Popup()
{
    VST_CTRL_UNITB->setFocus();
    const auto addClick = [this](QAction* item) { AddItemClick(item); };
    const auto addEnable = [this](const Bo_ns::TListObject& entry, int& image) { return EnableAddItem(entry, image); };
    m_browse->BuildTreeMenu(m_addMenu, addClick, addEnable, nullptr);
    Bo_ns::TObjectsList types(nullptr, QStringLiteral("EXCHANGE_TYPES"));
    IIOUnit* unit = m_browse->GetSelectedIOUnit();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    auto* own = dynamic_cast<TIOUnit*>(unit);
    // Without a selected unit or a database the list stays empty, and so the change menu has no
    // types to offer. A unit that is no TIOUnit is listed with mode bits 0.
    if (unit && db)
        db->ListPartOptions(db->GetPartInfo(unit->GetPartType()), own ? own->GetModeBits() : 0,
                            QStringLiteral("EXCHANGE_TYPES"), &types);
    const auto changeClick = [this](QAction* item) { ChangeItemClick(item); };
    const auto changeEnable = [this](const Bo_ns::TListObject& entry, int& image) {
        return EnableChangeItem(entry, image);
    };
    m_browse->BuildTreeMenu(m_changeMenu, changeClick, changeEnable, &types);
    for (QMenu* menu : {m_addMenu, m_changeMenu})
        for (QAction* item : menu->actions())
            if (const Bo_ns::TListObject* entry = ModeMenuEntry(item)) {
                // Only images 0 to 7 exist; -1 and higher states leave the item without an icon.
                // The loop covers the direct items of each menu, not those of nested submenus.
                const int image = StateImage(*entry);
                if (image >= 0 && image < int(StateImgList.size()))
                    item->setIcon(StateImgList[size_t(image)]);
            }
    // Brings assigned items such as Remove up to date for the selection before the menu appears.
    m_browse->UpdateActions();
}

void TIOConfigFrm::PopupAddPopup()
{
    // Called on aboutToShow, so the menu is filled just before it appears. It uses the same click
    // and enable handlers as the submenu of the context menu, which keeps both ways of adding a
    // unit alike.
    VST_CTRL_UNITB->setFocus();
    m_browse->BuildTreeMenu(
        PopupAdd, [this](QAction* item) { AddItemClick(item); },
        [this](const Bo_ns::TListObject& entry, int& image) { return EnableAddItem(entry, image); }, nullptr);
}

void TIOConfigFrm::AddActnExecute()
{
    // Opens at the lower left corner of the button; popup raises aboutToShow, which fills the
    // menu.
    PopupAdd->popup(btnAdd->mapToGlobal(QPoint(0, btnAdd->height())));
}

// ---- link label --------------------------------------------------------------------------------

void TIOConfigFrm::LblOptionDialogClick()
{
    if (platform::MsgTarget* main = MainWindow()) {
        // Builds the text "1, 3". It lives only to the end of this block and is passed as a bare
        // address, so the receiver has to read it during the call.
        const QString text = QString::asprintf("%d, %d", 1, 3);
        main->send(kMsgLinkText, quintptr(text.utf16()), 0);
    }
}

void TIOConfigFrm::UpdateLinkLabel()
{
    // The label goes only when all four low bits are set: 0xF hides it, 0x7 still shows it. A
    // missing setting reads as 0 and shows it too.
    LblOptionDialog->setVisible((quint32(Setting("ItemFilter")) & 0xF) != 0xF);
}

// ---- frame life --------------------------------------------------------------------------------

void TIOConfigFrm::AddFrameFlags(std::set<int>& flags)
{
    // A pop-up that hosts the frame offers its OK button.
    flags.insert(1);
}

void TIOConfigFrm::OnEnableFrame()
{
    m_ioOptions->EnableFrame();
    m_unitOptions->EnableFrame();
    m_portOptions->EnableFrame();
    // Read again whenever the frame is enabled, so a changed setting takes effect the next time;
    // the link label below depends on the same value.
    m_browse->SetItemFilter(quint32(Setting("ItemFilter")));
    if (m_viewMode < 0)
        SetViewMode(1);
    UpdateLinkLabel();
}

void TIOConfigFrm::OnDisableFrame()
{
    // Drops the device pointer along with the ident, so the disabled frame keeps no reference to a
    // device that may go away. ShowUnit has to name the unit again afterwards.
    m_showDevice = nullptr;
    m_ident->SetIdent(0);
    m_ioOptions->DisableFrame();
    m_unitOptions->DisableFrame();
    m_portOptions->DisableFrame();
}

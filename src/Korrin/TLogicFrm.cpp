/*
 * Lays out the monitor window in code and hands its controls to two edit controllers: m_monitor
 * works on the sets in SetBox, m_set on the logic tree, with m_monitor as its context controller.
 * Buttons and menu items are bound to controller actions by number; the form itself steps in only
 * for a rename, to ask for the name. Showing the window puts m_monitor into edit mode and hiding
 * it switches it off, and SetProject has an effect only in between. Protocol lines come back from
 * m_set through a callback into LogicMemo, whose change signal keeps the text short.
 */
#include "TLogicFrm.h"

#include "TEditControllerLogicMonitor.h"
#include "TEditControllerLogicMonitorSet.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorLogicSources.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "BaseObjectVector.h"
#include "IKRProject.h"
#include "KRLogicMonitor.h"
#include "KRObjectVec.h"

#include <QAction>
#include <QCheckBox>
#include <QHideEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same number is used with both controllers: kActionRemove is bound to the set's delete button
// through m_monitor and to Remove Logic through m_set.
constexpr TQuorEditControllerAction kActionAdd = 1;
constexpr TQuorEditControllerAction kActionPaste = 4;
constexpr TQuorEditControllerAction kActionRemove = 7;
constexpr TQuorEditControllerAction kActionRename = 8;

// The parent both owns the button and lends its style for the icon, so it must not be null.
QToolButton* SetButton(const char* name, QStyle::StandardPixmap image, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setIcon(parent->style()->standardIcon(image));
    return button;
}

} // namespace

TLogicFrm::TLogicFrm(QWidget* owner) : QDialog(owner, Qt::Window), m_container(this)
{
    setObjectName(QStringLiteral("TLogicFrm"));
    setWindowTitle(QStringLiteral("Logic View"));
    resize(560, 480);
    InputQuery = [this](const QString& title, const QString& prompt, QString& text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
        // The text is written only on OK, so after a cancel the caller's string still holds what
        // it passed in.
        if (ok)
            text = answer;
        return ok;
    };

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->addWidget(new QLabel(QStringLiteral("Select:"), bar));
    SetBox = new QComboBox(bar);
    SetBox->setObjectName(QStringLiteral("SetBox"));
    SetBox->setMinimumWidth(200);
    bar->addWidget(SetBox);
    NewSetButton = SetButton("NewSetButton", QStyle::SP_FileDialogNewFolder, bar);
    RenameSetButton = SetButton("RenameSetButton", QStyle::SP_FileDialogDetailedView, bar);
    DeleteSetButton = SetButton("DeleteSetButton", QStyle::SP_TrashIcon, bar);
    for (QToolButton* button : {NewSetButton, RenameSetButton, DeleteSetButton})
        bar->addWidget(button);
    layout->addWidget(bar);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    auto* graph = new QWidget(PageControl);
    auto* graphLayout = new QVBoxLayout(graph);
    VSTMonitor = new TVTFilterableStringTree(graph);
    VSTMonitor->setObjectName(QStringLiteral("VSTMonitor"));
    VSTMonitor->setRootIsDecorated(false);
    // Mouse moves over a scroll area go to its viewport, so the filter sits there; tracking lets
    // them arrive with no button held.
    VSTMonitor->setMouseTracking(true);
    VSTMonitor->viewport()->installEventFilter(this);
    static const TVSTHeaderInfo kColumns[] = {{QStringLiteral("#"), 30, 0x1},
                                             {QStringLiteral("Logic Source"), 200, 0x1},
                                             {QStringLiteral("State"), 40, 0x1},
                                             {QStringLiteral("History"), 200, 0x1}};
    TVSTVisualizer::SetupColumns(VSTMonitor, kColumns, int(std::size(kColumns)));
    graphLayout->addWidget(VSTMonitor, 1);
    auto* row = new QHBoxLayout;
    AddLogicButton = new QPushButton(QStringLiteral("Add Logic.."), graph);
    AddLogicButton->setObjectName(QStringLiteral("AddLogicButton"));
    RemoveLogicButton = new QPushButton(QStringLiteral("Remove Logic"), graph);
    RemoveLogicButton->setObjectName(QStringLiteral("RemoveLogicButton"));
    ScrollByTimeBox = new QCheckBox(QStringLiteral("Scroll byTime"), graph);
    ScrollByTimeBox->setObjectName(QStringLiteral("ScrollByTimeBox"));
    PlaySoundBox = new QCheckBox(QStringLiteral("Play sound on logic change"), graph);
    PlaySoundBox->setObjectName(QStringLiteral("PlaySoundBox"));
    row->addWidget(AddLogicButton);
    row->addWidget(RemoveLogicButton);
    row->addWidget(ScrollByTimeBox);
    row->addWidget(PlaySoundBox);
    row->addStretch();
    graphLayout->addLayout(row);
    PageControl->addTab(graph, QStringLiteral("Graph"));

    LogicMemo = new QPlainTextEdit(PageControl);
    LogicMemo->setObjectName(QStringLiteral("LogicMemo"));
    LogicMemo->setFont(QFont(QStringLiteral("Courier New")));
    LogicMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogicMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogicMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl->addTab(LogicMemo, QStringLiteral("Protocol"));
    layout->addWidget(PageControl, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    bottom->addWidget(CloseButton);
    layout->addLayout(bottom);

    auto* menu = new QMenu(VSTMonitor);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* addItem = menu->addAction(QStringLiteral("Add Logic"));
    QAction* pasteItem = menu->addAction(QStringLiteral("Paste"));
    menu->addSeparator();
    QAction* removeItem = menu->addAction(QStringLiteral("Remove Logic"));
    VSTMonitor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda reads m_set when the menu is asked for, not now, as m_set is made further down.
    // The actions are updated before the menu opens, and the position is in viewport coordinates.
    connect(VSTMonitor, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& pos) {
        m_set->UpdateActions();
        menu->popup(VSTMonitor->viewport()->mapToGlobal(pos));
    });

    // Both records are members declared ahead of the controllers, so the addresses handed over
    // stay valid for as long as the controllers live. Mind the pairing: m_set gets the tree's
    // record, m_monitor the combo box's.
    m_setListInit.Control = SetBox;
    m_logicInit.Control = VSTMonitor;
    m_logicInit.LogicFrame = TQuorLogicSources::Instance() ? TQuorLogicSources::Instance()->Frame() : nullptr;
    m_logicInit.Number = 0;
    m_logicInit.Text = QString();
    m_set = std::make_unique<TEditControllerLogicMonitorSet>(&m_container, &m_logicInit);
    m_monitor = std::make_unique<TEditControllerLogicMonitor>(&m_container, &m_setListInit);
    m_monitor->SetOnMultiSelect([](TQuorEditControllerBase*, Bo_ns::TObjectsList*) {});
    // Every action except the rename gets true at once; for the rename the answer of RenameSet
    // counts, so a cancelled prompt yields false.
    m_monitor->SetOnBeginElementAction(
        [this](TQuorEditControllerBase*, TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) {
            return action != kActionRename || RenameSet(params);
        });
    // The actions exist once their list is asked for.
    m_monitor->GetActionList();
    m_set->GetActionList();
    m_monitor->AssignActionToSpeedButton(kActionAdd, NewSetButton);
    m_monitor->AssignActionToSpeedButton(kActionRename, RenameSetButton);
    m_monitor->AssignActionToSpeedButton(kActionRemove, DeleteSetButton);
    m_set->AssignActionToButton(TEditControllerLogicMonitorSet::kActionAddLogic, AddLogicButton);
    m_set->AssignActionToMenuItem(TEditControllerLogicMonitorSet::kActionAddLogic, addItem);
    m_set->AssignActionToButton(kActionRemove, RemoveLogicButton);
    m_set->AssignActionToMenuItem(kActionRemove, removeItem);
    m_set->AssignActionToMenuItem(kActionPaste, pasteItem);
    m_set->OnProtocolLine = [this](int, const QString& text) { AddProtocolLine(text); };
    m_set->SetContextController(m_monitor.get());

    // Trimming hangs on the text change and not on AddProtocolLine, so text typed or pasted into
    // the memo is cut back as well.
    connect(LogicMemo, &QPlainTextEdit::textChanged, this, &TLogicFrm::TrimProtocol);
    // Both boxes start unchecked and toggled fires only on a change, so m_set hears nothing of
    // them before the first one.
    connect(PlaySoundBox, &QCheckBox::toggled, this, [this](bool checked) { m_set->SetPlaySound(checked); });
    connect(ScrollByTimeBox, &QCheckBox::toggled, this, [this](bool checked) { m_set->SetScrollByTime(checked); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    // Comes last, when the actions, the callbacks and the link between the two controllers are in
    // place.
    m_container.ActivateControllers(nullptr);
}

TLogicFrm::~TLogicFrm()
{
    // eventFilter calls m_set, so no mouse move may reach it once m_set is reset below.
    VSTMonitor->viewport()->removeEventFilter(this);
    // The container lets go of the controllers before they are destroyed, and they are destroyed
    // while their widgets still exist: the child widgets go only with the base class.
    m_container.DeactivateControllers(nullptr);
    m_container.ReleaseControllers();
    m_monitor.reset();
    m_set.reset();
}

void TLogicFrm::SetProject(Krd_ns::IKRProject* project)
{
    // A project given while the monitor is off is dropped, not remembered; the caller has to give
    // it again after the window is shown.
    if (m_monitor->GetEditMode() != cmEdit)
        return;
    // Whatever is missing on the way, the project, its monitor or the sets, the context becomes
    // null, so the sets of an earlier project do not stay behind.
    Krd_ns::IKRLogicMonitor* monitor = project ? project->GetLogicMonitor() : nullptr;
    Krd_ns::TKRObjectVec* sets = monitor ? monitor->GetMonitorSets() : nullptr;
    m_monitor->SetContext(sets ? sets->AsBaseObjectVector()->GetBlockObject() : nullptr, true, nullptr);
}

bool TLogicFrm::RenameSet(TQuorEditCtrlDragObject* params)
{
    // The prompt starts from the label in the action's parameters, and the answer goes back into
    // the same parameter. On false the parameters are left as they were; that is also the answer
    // when InputQuery has been emptied.
    QString text = GetActionParamStr(params, QStringLiteral("LabelText"));
    if (!InputQuery || !InputQuery(QStringLiteral("Rename Monitor Set"), QStringLiteral("New Label:"), text))
        return false;
    SetActionParam<QString>(params, QStringLiteral("LabelText"), text);
    return true;
}

void TLogicFrm::AddProtocolLine(const QString& text)
{
    LogicMemo->appendPlainText(text);
}

void TLogicFrm::TrimProtocol()
{
    QTextDocument* document = LogicMemo->document();
    if (m_trimming || document->blockCount() <= kProtocolMax)
        return;
    // Removing the lines changes the text and so calls this slot again; the flag makes that nested
    // call return at once.
    m_trimming = true;
    LogicMemo->setUpdatesEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, document->blockCount() - kProtocolKeep);
    cursor.removeSelectedText();
    LogicMemo->setUpdatesEnabled(true);
    // The view follows the newest line after a trim; a cursor position or selection the user had
    // in the memo is given up.
    LogicMemo->moveCursor(QTextCursor::End);
    m_trimming = false;
}

void TLogicFrm::showEvent(QShowEvent* event)
{
    // Also runs when a minimised window is restored; hideEvent left the mode on in that case, so
    // it is merely set again.
    m_monitor->SetEditMode(cmEdit);
    QDialog::showEvent(event);
}

void TLogicFrm::hideEvent(QHideEvent* event)
{
    // Every way the window goes switches the monitor off, also Esc, which hides the window
    // without closing it; a window minimised keeps monitoring.
    if (!event->spontaneous())
        m_monitor->SetEditMode(cmOff);
    QDialog::hideEvent(event);
}

bool TLogicFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The move is only watched: the base class's answer lets it go on to the tree. The position is
    // relative to the viewport, with its fraction cut off.
    if (watched == VSTMonitor->viewport() && event->type() == QEvent::MouseMove)
        m_set->SetCursorX(int32_t(static_cast<QMouseEvent*>(event)->position().x()));
    return QDialog::eventFilter(watched, event);
}

/*
 * Turns progress calls into a list of tasks and draws that list as a bar, a spinner and a tree. A
 * call enters through the adapter, which passes it to the frame only on the main thread; the frame
 * then changes the innermost running task and calls UpdateView. UpdateView decides by time and by
 * the size of the change whether to redraw, and after the show delay also brings up the window
 * around the frame. Activation empties the list and restarts the clock, so it has to come before
 * the tasks of a new run. The clipboard report reads the same task list, not the rows of the tree.
 */
#include "TProgressMonTreeFrm.h"

#include "MainThread.h"
#include "QuorDebug.h"
#include "TFileInfoProvider.h"
#include "TQuorInfoFormatter.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Quor_ctrls {

namespace {

constexpr uint32_t kTraceShowDelayed = 0x20005; // GUI tracing, debug
constexpr uint32_t kTraceWrongThread = 0x20002; // GUI tracing, error
// Codes handed to the state handler: SetStateHandler sends the first two, SetActive the other two,
// each together with kEventValue.
constexpr uint16_t kEventAttached = 1, kEventDetached = 2, kEventActivated = 3, kEventDeactivated = 4;
constexpr uint32_t kEventValue = 1000;

// The state images: 0 failure or error, 1 success, 2 warning.
QIcon StateImage(int index)
{
    // Drawn at the first call rather than at program start, because a QPixmap needs a running
    // QGuiApplication. The index is not checked, so callers must sort out -1 (no image) first.
    static const std::vector<QIcon> images = [] {
        std::vector<QIcon> drawn;
        for (const QColor& colour : {QColor(220, 40, 40), QColor(40, 190, 70), QColor(240, 190, 30)}) {
            QPixmap pixmap(12, 12);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(1, 1, 10, 10);
            // The painter has to let go of the pixmap before the icon takes a copy of it.
            painter.end();
            drawn.emplace_back(pixmap);
        }
        return drawn;
    }();
    return images[size_t(index)];
}

// Only the two states that EndTask sets have a picture. For a running task the result is -1, and
// the caller then sets no icon.
int TaskImage(int32_t state)
{
    switch (state) {
    case opmTaskDoneOK:
        return 1;
    case opmTaskDoneFailed:
        return 0;
    default:
        return -1;
    }
}

// Plain information has no mark; -1 means the same here as in TaskImage.
int MessageImage(int32_t type)
{
    switch (type) {
    case opm_SuccessMsg:
        return 1;
    case opm_WarnMsg:
        return 2;
    case opm_ErrorMsg:
        return 0;
    default:
        return -1;
    }
}

QString TimeField(const QDateTime& time)
{
    return TProgressMonTreeFrm::DateTimeText(time) + u'.' + QString::number(uint16_t(time.time().msec()));
}

const QString kSpinner[] = {QStringLiteral("/"), QStringLiteral("-"), QStringLiteral("\\"),
                            QStringLiteral("-")};

} // namespace

// ---- adapter ----

bool TOPMTreeMonAdapter::OnMainThread(const char* operation) const
{
    // The frame's own methods take no lock and make no thread check, so an adapter method that
    // reaches F needs this test first.
    if (platform::MainThread::isCurrent())
        return true;
    Quorinfo_ns::QuorInfo().Print(
        kTraceWrongThread, u"TOPMTreeMonAdapter::%s - called outside the main thread, dropped", operation);
    return false;
}

void TOPMTreeMonAdapter::BeginTask(const QString& text, uint32_t count)
{
    if (OnMainThread("BeginTask"))
        F.BeginTask(text, int32_t(count));
}

void TOPMTreeMonAdapter::SetTaskCount(uint32_t count)
{
    if (OnMainThread("SetTaskCount"))
        F.SetTaskCount(int32_t(count));
}

void TOPMTreeMonAdapter::SetPosition(uint32_t position)
{
    if (!OnMainThread("SetPosition"))
        return;
    // The frame's SetPosition works on a given task, so the running one is looked up here. With no
    // task running the position is dropped.
    if (TOpmTreeTask* task = F.CurrentTask())
        F.SetPosition(*task, int32_t(position));
}

void TOPMTreeMonAdapter::SetTaskDetail(const QString& text)
{
    if (OnMainThread("SetTaskDetail"))
        F.SetTaskDetail(text);
}

// Hints are not shown by this view. The call does nothing on whatever thread it comes, so it needs
// no thread check.
void TOPMTreeMonAdapter::SetTaskHint(const QString&) {}

void TOPMTreeMonAdapter::EndTask(bool success)
{
    if (OnMainThread("EndTask"))
        F.EndTask(success);
}

void TOPMTreeMonAdapter::Deactivate()
{
    if (OnMainThread("Deactivate"))
        F.SetActive(false);
}

void TOPMTreeMonAdapter::Activate()
{
    if (OnMainThread("Activate"))
        F.SetActive(true);
}

// False has two causes: the call came from another thread, or this handler is already the
// installed one.
bool TOPMTreeMonAdapter::SetAbortHandler(Quorinfo_ns::TOPMStateHandler handler)
{
    if (!OnMainThread("SetAbortHandler"))
        return false;
    return F.SetStateHandler(handler);
}

void TOPMTreeMonAdapter::StepDetail(const QString& text, uint32_t n)
{
    if (OnMainThread("StepDetail"))
        F.StepDetail(text, int32_t(n));
}

void TOPMTreeMonAdapter::AddInfo(const QString& text)
{
    if (OnMainThread("AddInfo"))
        F.AddMessage(text, opm_InfoMsg);
}

void TOPMTreeMonAdapter::AddWarning(const QString& text)
{
    if (OnMainThread("AddWarning"))
        F.AddMessage(text, opm_WarnMsg);
}

void TOPMTreeMonAdapter::AddError(const QString& text)
{
    if (OnMainThread("AddError"))
        F.AddMessage(text, opm_ErrorMsg);
}

void TOPMTreeMonAdapter::Suspend()
{
    if (OnMainThread("Suspend"))
        F.SetSuspended(true);
}

void TOPMTreeMonAdapter::Resume()
{
    if (OnMainThread("Resume"))
        F.SetSuspended(false);
}

// ---- frame ----

TProgressMonTreeFrm::TProgressMonTreeFrm(QWidget* parent)
    : QFrame(parent), m_adapter(*this), m_panel(new QFrame(this)), m_bar(new QProgressBar(m_panel)),
      m_turn(new QLabel(m_panel)), m_tree(new QTreeView(this)), m_model(new QStandardItemModel(0, 2, this))
{
    setObjectName(QStringLiteral("TProgressMonTreeFrm"));
    // The three sources of time and program data are replaceable members. UpdateView, BeginTask
    // and others call TickCount and Now without testing them, so a replacement must not be empty;
    // AppInfo alone may be.
    TickCount = &TProgressMonTreeFrm::SystemTickCount;
    Now = [] { return QDateTime::currentDateTime(); };
    AppInfo = &TProgressMonTreeFrm::ProgramAppInfo;

    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(92, 99, 103));
    frame.setColor(QPalette::Base, QColor(92, 99, 103));
    frame.setColor(QPalette::Text, Qt::white);
    frame.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(frame);
    // A child widget does not fill its own background by default; without this the dark window
    // colour set above would not be painted behind the white text.
    setAutoFillBackground(true);

    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFixedHeight(16);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    QPalette bar = m_bar->palette();
    bar.setColor(QPalette::Highlight, QColor(128, 255, 128));
    bar.setColor(QPalette::Base, Qt::gray);
    m_bar->setPalette(bar);
    m_turn->setObjectName(QStringLiteral("PrgsMsgTurn"));
    m_turn->setFixedWidth(12);
    m_turn->setAlignment(Qt::AlignCenter);
    m_turn->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont turnFont(QStringLiteral("Tahoma"));
    turnFont.setPixelSize(13);
    m_turn->setFont(turnFont);
    auto* panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(m_bar);
    panelLayout->addWidget(m_turn);

    m_tree->setObjectName(QStringLiteral("FVST"));
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont treeFont(QStringLiteral("Tahoma"));
    treeFont.setPixelSize(11);
    m_tree->setFont(treeFont);
    // The header is hidden, so these labels are not seen, but they belong to the model and survive
    // a rebuild because RebuildTree removes rows only.
    m_model->setHorizontalHeaderLabels({QStringLiteral("Info"), QStringLiteral("State")});
    m_tree->setModel(m_model);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->setColumnWidth(0, 516);
    m_tree->setColumnWidth(1, 45);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    layout->addWidget(m_tree, 1);
    setFixedHeight(NormalHeight);
}

TProgressMonTreeFrm::~TProgressMonTreeFrm() = default;

// Counting starts at the first call, so a single value says nothing about the time since program
// start; only the difference of two ticks is useful. The 32 bits wrap after about 49.7 days.
uint32_t TProgressMonTreeFrm::SystemTickCount()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return uint32_t(started.elapsed());
}

TOpmAppInfo TProgressMonTreeFrm::ProgramAppInfo()
{
    TOpmAppInfo info;
    info.Title = QGuiApplication::applicationDisplayName();
    // String 770 of the program's string table: the program defines none.
    info.Variant = QString();
    Quorutil_ns::TFileInfoProvider file(Quorinfo_ns::QuorInfo().ProgramFile());
    file.GetPackedVersion(info.PackedVersion);
    static const char* const keys[] = {"Comments",        "CompanyName",      "FileDescription",
                                       "FileVersion",     "InternalName",     "LegalCopyright",
                                       "LegalTrademarks", "OriginalFilename", "PrivateBuild",
                                       "ProductName",     "ProductVersion",   "SpecialBuild"};
    for (const char* key : keys) {
        QStringList lines;
        // A key that cannot be read is left out, so the report has no line for it.
        if (file.QueryString(lines, QString::fromLatin1(key), true) != Quorutil_ns::TFileInfoProvider::stOK)
            continue;
        for (const QString& line : lines) {
            // The first semicolon parts key from value: "a;b;c" gives "a" and "b;c". Without one,
            // left(-1) returns the whole line as the key and the value stays empty.
            const qsizetype cut = line.indexOf(u';');
            info.VersionStrings.append({line.left(cut), cut < 0 ? QString() : line.mid(cut + 1)});
        }
    }
    return info;
}

QString TProgressMonTreeFrm::DateTimeText(const QDateTime& time)
{
    const QLocale locale;
    return locale.toString(time.date(), QLocale::ShortFormat) + u' ' + time.time().toString(u"HH:mm:ss");
}

QString TProgressMonTreeFrm::TaskStateName(int32_t state)
{
    switch (state) {
    case opmUndefinedState:
        return QStringLiteral("opmUndefinedState");
    case opmTaskRunning:
        return QStringLiteral("opmTaskRunning");
    case opmTaskDoneOK:
        return QStringLiteral("opmTaskDoneOK");
    case opmTaskDoneFailed:
        return QStringLiteral("opmTaskDoneFailed");
    case opmTaskNoEndErr:
        return QStringLiteral("opmTaskNoEndErr");
    default:
        return QStringLiteral("taskstate UNKONWN");
    }
}

QString TProgressMonTreeFrm::MessageTypeName(int32_t type)
{
    switch (type) {
    case opm_MsgNotInit:
        return QStringLiteral("opm_MsgNotInit");
    case opm_InfoMsg:
        return QStringLiteral("opm_InfoMsg");
    case opm_SuccessMsg:
        return QStringLiteral("opm_SuccessMsg");
    case opm_WarnMsg:
        return QStringLiteral("opm_WarnMsg");
    case opm_ErrorMsg:
        return QStringLiteral("opm_ErrorMsg");
    default:
        return QStringLiteral("task/message type UNKONWN");
    }
}

// Finds the innermost running task by starting at the newest one and walking up its parents.
// Example: A begins, B begins inside it, B ends; the newest task is still B, but it is done, so
// the walk goes on to A. A task begun now becomes a second child of A. Once A has ended too, the
// result is null and the next task is a top-level one.
TOpmTreeTask* TProgressMonTreeFrm::CurrentTask()
{
    if (m_tasks.empty())
        return nullptr;
    for (TOpmTreeTask* task = &m_tasks.back(); task; task = task->Parent)
        if (task->State == opmTaskRunning)
            return task;
    return nullptr;
}

// Supplies the task behind the progress bar. Nested tasks do not move the bar, and a new top-level
// task takes it over from the one before, even if that one has ended.
TOpmTreeTask* TProgressMonTreeFrm::LatestRootTask()
{
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it)
        if (!it->Parent)
            return &*it;
    return nullptr;
}

void TProgressMonTreeFrm::BeginTask(const QString& text, int32_t count)
{
    // The parent must be looked up before the new task joins the list; afterwards CurrentTask
    // would return the new task itself.
    TOpmTreeTask* parent = CurrentTask();
    TOpmTreeTask task;
    task.State = opmTaskRunning;
    task.Name = text;
    task.Count = count;
    task.StartTime = Now();
    task.Parent = parent;
    // Appending at the end keeps the parent references of the others valid.
    m_tasks.push_back(std::move(task));
    if (parent)
        ++parent->ChildCount;
    else
        ++m_topLevelCount;
    UpdateView(true);
}

void TProgressMonTreeFrm::SetTaskCount(int32_t count)
{
    TOpmTreeTask* task = CurrentTask();
    // An unchanged count returns early and so saves a forced rebuild of the tree.
    if (!task || task->Count == count)
        return;
    task->Count = count;
    UpdateView(true);
}

// Forces a redraw for the first position and for a move of more than one percent since the last
// shown one; smaller moves wait for RefreshInterval. With Count 200 and 10 shown, 12 gives 2/200 =
// 0.01 and is not forced, while 13 gives 0.015 and is. A step back to 9 wraps to a huge unsigned
// value and is forced as well. Without a positive Count only the time limit counts.
void TProgressMonTreeFrm::SetPosition(TOpmTreeTask& task, int32_t position)
{
    bool forced = false;
    if (task.Count > 0)
        forced = task.Position == -1 ||
                 double(uint32_t(position - task.ShownPosition)) / double(task.Count) > 0.01;
    task.Position = position;
    UpdateView(forced, &task);
}

void TProgressMonTreeFrm::SetTaskDetail(const QString& text)
{
    if (TOpmTreeTask* task = CurrentTask())
        task->Detail = text;
    UpdateView(true);
}

// Ends the innermost running task, so nested tasks have to be ended from the inside out, one call
// for each BeginTask. With none running, only the redraw happens.
void TProgressMonTreeFrm::EndTask(bool success)
{
    if (TOpmTreeTask* task = CurrentTask()) {
        task->State = success ? opmTaskDoneOK : opmTaskDoneFailed;
        task->StopTime = Now();
    }
    UpdateView(true);
}

void TProgressMonTreeFrm::StepDetail(const QString& text, int32_t n)
{
    TOpmTreeTask* task = CurrentTask();
    if (!task)
        return;
    // The detail is stored first because SetPosition may redraw at once. That redraw is not
    // certain, so a quick series of steps may skip some details on screen.
    task->Detail = text;
    SetPosition(*task, task->Position + n);
}

void TProgressMonTreeFrm::AddMessage(const QString& text, int32_t type)
{
    TOpmTreeTask* task = CurrentTask();
    if (!task)
        return;
    task->Messages.push_back({text, type, Now()});
    // The message types rise with their severity, so the maximum keeps the worst one: a warning
    // (2) followed by an information (0) leaves 2. ShownTaskImage and the report rely on this.
    task->UserState = std::max(task->UserState, type);
    UpdateView(true);
}

// Destroys the tasks, so pointers and references taken from CurrentTask, LatestRootTask or Tasks
// are invalid afterwards. The top-level count has to go to zero with the list, since RebuildTree
// uses it to decide whether there is a first task to read.
void TProgressMonTreeFrm::ClearTasks()
{
    m_tasks.clear();
    m_topLevelCount = 0;
    UpdateView(false);
}

void TProgressMonTreeFrm::SetActive(bool on)
{
    if (on == m_active)
        return;
    if (!on) {
        // The state changes before the handler is called, so a handler that asks Active() gets the
        // new value. Nothing is hidden here, and the tasks stay available for the report until the
        // next activation.
        m_active = false;
        m_handler(&m_adapter, kEventDeactivated, kEventValue);
        return;
    }
    m_active = true;
    m_firstShowPending = true;
    m_bar->setValue(0);
    // With the activation tick at zero, the unforced UpdateView inside ClearTasks returns early if
    // there was a redraw since the last activation, so the emptied list is not drawn on its own.
    // Clearing m_lastUpdateTick afterwards lets the next update through without waiting for the
    // interval.
    m_activationTick = 0;
    ClearTasks();
    m_lastUpdateTick = 0;
    // Must be set before SetViewMode below, whose forced redraw measures the show delay from this
    // tick and may already show the window.
    m_activationTick = TickCount();
    m_spinner = 0;
    m_turn->setText(kSpinner[0]);
    setFixedHeight(m_expanded ? ExpandedHeight : NormalHeight);
    // Only a frame without a view mode gets the task tree; a mode chosen earlier stays in force
    // over further activations.
    if (m_viewMode == opmViewNone)
        SetViewMode(opmViewTaskTree);
    m_handler(&m_adapter, kEventActivated, kEventValue);
}

void TProgressMonTreeFrm::SetSuspended(bool on)
{
    if (on == m_suspended)
        return;
    // Set before the redraw below, because UpdateView does not show the window while this flag is
    // on. During a suspension the tree is still rebuilt, so resuming shows the current state.
    m_suspended = on;
    if (on) {
        if (QWidget* form = HostForm())
            form->hide();
        return;
    }
    UpdateView(true);
}

bool TProgressMonTreeFrm::SetStateHandler(Quorinfo_ns::TOPMStateHandler handler)
{
    if (handler == m_handler)
        return false;
    // The old handler hears of its removal while it is still installed, and the new one of its
    // arrival only once it is. Setting the same handler again sends neither event.
    m_handler(&m_adapter, kEventDetached, kEventValue);
    m_handler = handler;
    m_handler(&m_adapter, kEventAttached, kEventValue);
    return true;
}

void TProgressMonTreeFrm::SetExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // Only the height changes here; the rows switch between the single line and the full tree at
    // the next redraw.
    setFixedHeight(expanded ? ExpandedHeight : NormalHeight);
}

void TProgressMonTreeFrm::SetViewMode(int mode)
{
    // With opmViewNone the UpdateView that follows returns before it touches the tree, so the old
    // rows stay as they are.
    m_viewMode = mode;
    UpdateView(true);
}

QWidget* TProgressMonTreeFrm::HostForm()
{
    QWidget* form = window();
    return form == this ? nullptr : form;
}

void TProgressMonTreeFrm::UpdateView(bool forced, TOpmTreeTask* task)
{
    // Example for the wrap: last redraw at 4294967000, now 1000. The unsigned difference is 1296
    // ms, more than RefreshInterval, so an unforced update redraws. A last tick of zero means that
    // there was no redraw since the activation.
    const uint32_t now = TickCount();
    // Tick differences, so a wrap of the counter never stalls or floods the redraws.
    if (!forced && m_lastUpdateTick != 0 &&
        (m_activationTick == 0 || uint32_t(now - m_lastUpdateTick) <= RefreshInterval))
        return;
    if (m_viewMode == opmViewNone)
        return;
    // Set only after both early returns, so a skipped update does not push the next redraw further
    // away.
    m_lastUpdateTick = now;

    RebuildTree();

    m_spinner = (m_spinner + 1) % 4;
    m_turn->setText(kSpinner[m_spinner]);

    // Position 30 of 120 gives 25. The value is capped at 100 for a position beyond the count, and
    // stays 0 while the position or the count is not positive, which also keeps the division from
    // a zero count.
    int bar = 0;
    if (const TOpmTreeTask* root = LatestRootTask(); root && root->Position > 0 && root->Count > 0)
        bar = int(std::min<double>(100.0, double(root->Position) / double(root->Count) * 100.0));
    m_bar->setValue(bar);

    // Only SetPosition passes a task. Redraws for other reasons leave ShownPosition alone, so the
    // one percent keeps counting from the last redraw that a position change caused.
    if (task)
        task->ShownPosition = task->Position;

    // No timer brings the window up; that takes a redraw after the delay. With ShowDelay 2000 and
    // activation at tick 5000, a redraw at 6500 fills the tree but shows nothing, and one at 7000
    // shows the window. A delay of 0 shows it at the first redraw.
    if (!m_active || m_suspended || uint32_t(m_lastUpdateTick - m_activationTick) < ShowDelay)
        return;
    if (isHidden())
        show();
    // The form's repaint paints this frame with it, as one of its children: a repaint of the frame
    // before and after it painted and sent the same pixels to the display twice more, at every redraw.
    if (QWidget* form = HostForm()) {
        if (!form->isVisible())
            form->show();
        form->raise();
        // repaint draws at once, where update would wait for the event loop, which does not run
        // while a long task keeps the main thread busy.
        form->repaint();
    } else {
        repaint();
    }
    // Reached once for each activation, at the first showing, so the trace with the call stack
    // names a long task one time and not at every redraw.
    if (m_firstShowPending) {
        m_firstShowPending = false;
        if (ShowDelay != 0) {
            QString stack;
            QuorDebug_GetStackDump(stack, 0, true);
            Quorinfo_ns::QuorInfo().Print(kTraceShowDelayed,
                                          u"TProgressMonTreeFrm::UpdateView - > Show delayed (%u ms) "
                                          u"progress dialog, possible long term (%i ms) "
                                          u"running task\n%s",
                                          ShowDelay, int32_t(m_lastUpdateTick - m_activationTick), stack);
        }
    }
}

// Failure climbs through any depth by recursion. Example: A and its child B ended well, but C
// inside B failed; C gives 0, so B gives 0, and so does A. A warning does not change the picture
// of its task. Tasks not done or already failed return before the search, which otherwise goes
// through the whole list at each level.
int TProgressMonTreeFrm::ShownTaskImage(const TOpmTreeTask& task) const
{
    const int image = TaskImage(task.State);
    if (image != TaskImage(opmTaskDoneOK))
        return image;
    if (task.UserState == opm_ErrorMsg)
        return TaskImage(opmTaskDoneFailed);
    for (const TOpmTreeTask& other : m_tasks)
        if (other.Parent == &task && ShownTaskImage(other) == TaskImage(opmTaskDoneFailed))
            return TaskImage(opmTaskDoneFailed);
    return image;
}

void TProgressMonTreeFrm::AddTaskNode(QStandardItem* parent, int taskIndex, int kind, bool withChildTasks,
                                      const std::vector<std::vector<int>>& children)
{
    const TOpmTreeTask& task = m_tasks[size_t(taskIndex)];
    auto* info = new QStandardItem(task.Name);
    auto* state = new QStandardItem;
    for (QStandardItem* item : {info, state}) {
        // Both columns carry the same kind and index, so either cell leads back to the task. The
        // index is a place in m_tasks and holds only until the list is cleared.
        item->setData(kind, KindRole);
        item->setData(taskIndex, IndexRole);
    }
    const int image = ShownTaskImage(task);
    state->setData(image, ImageRole);
    // StateImage does not check its index, so -1 must not reach it.
    if (image >= 0)
        state->setIcon(StateImage(image));
    for (size_t m = 0; m < task.Messages.size(); ++m) {
        const TOpmTaskMsg& message = task.Messages[m];
        auto* text = new QStandardItem(message.Text);
        auto* mark = new QStandardItem;
        for (QStandardItem* item : {text, mark}) {
            item->setData(int(nkMessage), KindRole);
            // For a message the index is its place within the task's own Messages, not in m_tasks;
            // a reader has to look at KindRole first.
            item->setData(int(m), IndexRole);
        }
        const int messageImage = MessageImage(message.Type);
        mark->setData(messageImage, ImageRole);
        if (messageImage >= 0)
            mark->setIcon(StateImage(messageImage));
        info->appendRow({text, mark});
    }
    if (withChildTasks)
        for (int child : children[size_t(taskIndex)])
            AddTaskNode(info, child, nkChildTask, true, children);
    // The row joins the model only when its messages and child tasks are already below it. Until
    // then the items belong to no model and the view is not notified of each one.
    parent->appendRow({info, state});
}

void TProgressMonTreeFrm::RebuildTree()
{
    // Keeps the view from painting a half-built tree; the last line of the method turns painting
    // on again, so a return in between would leave the view frozen.
    m_tree->setUpdatesEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    QStandardItem* root = m_model->invisibleRootItem();
    // Guards the access to front() below. The first task in the list is always a top-level one,
    // since nothing could be running when it began.
    const bool anyTopLevel = m_topLevelCount > 0;
    if (!m_expanded) {
        if (anyTopLevel) {
            TOpmTreeTask& first = m_tasks.front();
            const TOpmTreeTask* current = CurrentTask();
            // The single line names the running task if it is not the first one, otherwise the
            // first task's detail. "Copy" with the detail "a.txt" reads "Copy : a.txt", and "Copy
            // : Verify" while a nested "Verify" runs. Passing both texts in one arg call keeps a
            // "%2" inside a name from being replaced.
            const QString second = current && current != &first ? current->Name : first.Detail;
            auto* info = new QStandardItem(QStringLiteral("%1 : %2").arg(first.Name, second));
            auto* state = new QStandardItem;
            for (QStandardItem* item : {info, state}) {
                item->setData(int(nkTopTask), KindRole);
                item->setData(0, IndexRole);
            }
            const int image = ShownTaskImage(first);
            state->setData(image, ImageRole);
            if (image >= 0)
                state->setIcon(StateImage(image));
            root->appendRow({info, state});
        }
    } else {
        // Holds, for each task, the list positions of its direct children, so AddTaskNode can
        // descend without searching. Walking the list from the front keeps the children in the
        // order they began.
        std::vector<std::vector<int>> children(m_tasks.size());
        std::vector<int> topLevel;
        for (size_t i = 0; i < m_tasks.size(); ++i) {
            const TOpmTreeTask* parent = m_tasks[i].Parent;
            if (!parent) {
                topLevel.push_back(int(i));
                continue;
            }
            // Parents always begin before their children, so the search stays behind i.
            for (size_t p = i; p-- > 0;)
                if (&m_tasks[p] == parent) {
                    children[p].push_back(int(i));
                    break;
                }
        }
        if (m_viewMode == opmViewTaskList) {
            // The list view puts every task at the top level, nested ones too, and passes false so
            // that no task appears a second time below its parent.
            for (size_t i = 0; i < m_tasks.size(); ++i)
                AddTaskNode(root, int(i), nkTopTask, false, children);
        } else {
            for (int i : topLevel)
                AddTaskNode(root, i, nkTopTask, true, children);
        }
        // Running tasks stand open; in the list view every task does.
        std::function<void(const QModelIndex&)> expand = [&](const QModelIndex& parent) {
            for (int row = 0; row < m_model->rowCount(parent); ++row) {
                const QModelIndex index = m_model->index(row, 0, parent);
                const int kind = index.data(KindRole).toInt();
                // A message has nothing below it, and its index counts messages; used on m_tasks
                // it would pick a wrong task or run past the end.
                if (kind == nkMessage)
                    continue;
                const TOpmTreeTask& task = m_tasks[size_t(index.data(IndexRole).toInt())];
                // Removing the rows also dropped their expansion, so it is set anew at each
                // rebuild, and a node the user opened or closed by hand returns to this rule.
                m_tree->setExpanded(index, m_viewMode == opmViewTaskList || task.State == opmTaskRunning);
                expand(index);
            }
        };
        expand(QModelIndex());
    }
    m_tree->setWordWrap(m_viewMode == opmViewTaskList);
    m_tree->setUpdatesEnabled(true);
}

// Lists the tasks in the order they began, each followed by its messages, whatever the view mode
// or height. In the tab columns a message's type stands under the task's user state and its time
// under the stop time. The stop column is filled for opmTaskDoneOK and empty for other states, but
// its tab is still written.
QString TProgressMonTreeFrm::BuildTaskReport() const
{
    QString text =
        QStringLiteral("TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\t"
                       "TaskStopTime\r\n"
                       "MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n");
    for (const TOpmTreeTask& task : m_tasks) {
        text += QStringLiteral("Task\t%1\t%2\t%3\t%4\t%5\r\n")
                    .arg(task.Name, TaskStateName(task.State), MessageTypeName(task.UserState),
                         TimeField(task.StartTime),
                         task.State == opmTaskDoneOK ? TimeField(task.StopTime) : QString());
        for (const TOpmTaskMsg& message : task.Messages)
            text += QStringLiteral("TaskMessage\t\t\t%1\t%2\t%3\r\n")
                        .arg(MessageTypeName(message.Type), message.Text, TimeField(message.Time));
    }
    return text;
}

QString TProgressMonTreeFrm::ClipboardText(bool withApplicationInfo) const
{
    QString text;
    if (withApplicationInfo) {
        // An empty AppInfo gives empty texts and the version 0.0.0 instead of a call through an
        // empty function.
        const TOpmAppInfo info = AppInfo ? AppInfo() : TOpmAppInfo();
        text += QStringLiteral("Application info\r\nTitle\t") + info.Title + QStringLiteral(", ") +
                info.Variant + QStringLiteral("\r\n");
        // A packed 0x01020304 prints as 1.2.3; the lowest byte, the build, is left out.
        text += QStringLiteral("Version\t%1.%2.%3\r\n")
                    .arg(info.PackedVersion >> 24)
                    .arg((info.PackedVersion >> 16) & 0xFF)
                    .arg((info.PackedVersion >> 8) & 0xFF);
        for (const auto& [key, value] : info.VersionStrings)
            text += key + u'\t' + value + QStringLiteral("\r\n");
    }
    return text + BuildTaskReport();
}

void TProgressMonTreeFrm::CopyToClipboard(bool withApplicationInfo)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(ClipboardText(withApplicationInfo));
}

} // namespace Quor_ctrls

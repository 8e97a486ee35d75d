#pragma once
// The progress of the program's long operations: a bar with a spinner character above a tree of
// the reported tasks and their messages. Its adapter is the process-wide progress monitor that a
// host installs; every redraw rebuilds the tree from the task list, which only grows until the
// next activation.
//
// Threads: main thread only. A monitor call from another thread is traced and dropped, so a
// worker that reports by mistake never touches the widgets.
#include "IOPMProgressMonitor.h"

#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace Quor_ctrls {

enum TOpmTaskState : int32_t
{
    opmUndefinedState = 0,
    opmTaskRunning = 1,
    opmTaskDoneOK = 2,
    opmTaskDoneFailed = 4,
    opmTaskNoEndErr = 8,
};

enum TOpmMsgType : int32_t
{
    opm_MsgNotInit = -1,
    opm_InfoMsg = 0,
    opm_SuccessMsg = 1,
    opm_WarnMsg = 2,
    opm_ErrorMsg = 3,
};

enum TOpmViewMode : int32_t
{
    opmViewNone = -1,
    opmViewTaskTree = 0,
    opmViewTaskList = 1,
};

struct TOpmTaskMsg
{
    QString Text;
    int32_t Type = opm_InfoMsg;
    QDateTime Time;
};

struct TOpmTreeTask
{
    int32_t State = opmUndefinedState;
    // The highest message type added; opm_MsgNotInit while there is none.
    int32_t UserState = opm_MsgNotInit;
    int32_t Count = 0;
    int32_t Position = -1;      // -1: not set
    int32_t ShownPosition = -1; // the position at the last redraw a position change caused
    uint32_t ChildCount = 0;
    TOpmTreeTask* Parent = nullptr;
    QString Name;
    QString Detail;
    std::vector<TOpmTaskMsg> Messages;
    QDateTime StartTime;
    QDateTime StopTime;
};

// What the clipboard report says of the program.
struct TOpmAppInfo
{
    QString Title;
    QString Variant;
    uint32_t PackedVersion = 0; // major, minor, release, build from the highest byte down
    // One (key with language and code page, value) pair per translation holding a value, for the
    // twelve standard keys of the version record in alphabetical order.
    QList<QPair<QString, QString>> VersionStrings;
};

class TProgressMonTreeFrm;

class TOPMTreeMonAdapter : public Quorinfo_ns::IOPMProgressMonitor
{
public:
    explicit TOPMTreeMonAdapter(TProgressMonTreeFrm& frame) : F(frame) {}

    void BeginTask(const QString& text, uint32_t count) override;
    void SetTaskCount(uint32_t count) override;
    void SetPosition(uint32_t position) override;
    void SetTaskDetail(const QString& text) override;
    void SetTaskHint(const QString& text) override;
    void EndTask(bool success) override;
    void Deactivate() override;
    void Activate() override;
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler handler) override;
    void StepDetail(const QString& text, uint32_t n) override;
    void AddInfo(const QString& text) override;
    void AddWarning(const QString& text) override;
    void AddError(const QString& text) override;
    void Suspend() override;
    void Resume() override;

private:
    // False, after a trace, when called off the main thread.
    bool OnMainThread(const char* operation) const;

    TProgressMonTreeFrm& F;
};

class TProgressMonTreeFrm : public QFrame
{
    Q_OBJECT
public:
    // Node data of the tree's rows.
    enum TNodeKind
    {
        nkTopTask = 1,
        nkMessage = 2,
        nkChildTask = 4
    };
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int IndexRole = Qt::UserRole + 1;
    static constexpr int ImageRole = Qt::UserRole + 2; // state image index, -1 none
    static constexpr int NormalHeight = 37;
    static constexpr int ExpandedHeight = 250;

    explicit TProgressMonTreeFrm(QWidget* parent = nullptr);
    ~TProgressMonTreeFrm() override;

    Quorinfo_ns::IOPMProgressMonitor* Adapter() { return &m_adapter; }

    const uint32_t RefreshInterval = 1000;
    uint32_t ShowDelay = 0;

    // The system tick count in milliseconds and the wall clock; tests replace them.
    std::function<uint32_t()> TickCount;
    // Milliseconds of the process's steady clock, cut to 32 bits like the system tick count.
    static uint32_t SystemTickCount();
    std::function<QDateTime()> Now;
    // What the clipboard report says of the program; by default the running program's.
    std::function<TOpmAppInfo()> AppInfo;
    static TOpmAppInfo ProgramAppInfo();

    void SetExpanded(bool expanded);
    bool Expanded() const { return m_expanded; }
    void SetViewMode(int mode);
    int ViewMode() const { return m_viewMode; }
    bool Active() const { return m_active; }
    bool Suspended() const { return m_suspended; }

    void CopyToClipboard(bool withApplicationInfo);
    // The text CopyToClipboard puts on the clipboard.
    QString ClipboardText(bool withApplicationInfo) const;
    QString BuildTaskReport() const;

    const std::deque<TOpmTreeTask>& Tasks() const { return m_tasks; }
    TOpmTreeTask* CurrentTask();
    TOpmTreeTask* LatestRootTask();

    QProgressBar* Bar() const { return m_bar; }
    QLabel* PrgsMsgTurn() const { return m_turn; }
    QTreeView* FVST() const { return m_tree; }
    QStandardItemModel* Model() const { return m_model; }

    // The default date-time text of the task report.
    static QString DateTimeText(const QDateTime& time);
    // The report's names of task states and message types.
    static QString TaskStateName(int32_t state);
    static QString MessageTypeName(int32_t type);

private:
    friend class TOPMTreeMonAdapter;

    void BeginTask(const QString& text, int32_t count);
    void SetTaskCount(int32_t count);
    void SetPosition(TOpmTreeTask& task, int32_t position);
    void SetTaskDetail(const QString& text);
    void EndTask(bool success);
    void StepDetail(const QString& text, int32_t n);
    void AddMessage(const QString& text, int32_t type);
    void SetActive(bool on);
    void SetSuspended(bool on);
    bool SetStateHandler(Quorinfo_ns::TOPMStateHandler handler);
    void ClearTasks();
    void UpdateView(bool forced, TOpmTreeTask* task = nullptr);
    void RebuildTree();
    void AddTaskNode(QStandardItem* parent, int taskIndex, int kind, bool withChildTasks,
                     const std::vector<std::vector<int>>& children);
    QWidget* HostForm();
    // The state image of a task's node: a task that ended well but holds an error, or a nested
    // task that failed, shows as failed, never as a success.
    int ShownTaskImage(const TOpmTreeTask& task) const;

    TOPMTreeMonAdapter m_adapter;
    std::deque<TOpmTreeTask> m_tasks;
    uint32_t m_topLevelCount = 0;
    bool m_active = false;
    bool m_suspended = false;
    bool m_firstShowPending = false;
    bool m_expanded = false;
    int m_viewMode = opmViewNone;
    uint32_t m_activationTick = 0;
    uint32_t m_lastUpdateTick = 0;
    int m_spinner = 0;
    Quorinfo_ns::TOPMStateHandler m_handler;

    QFrame* m_panel;
    QProgressBar* m_bar;
    QLabel* m_turn;
    QTreeView* m_tree;
    QStandardItemModel* m_model;
};

} // namespace Quor_ctrls

#pragma once
// Runs the progress window of one long operation: between Start and Finish its tree is the
// process-wide progress monitor, so every task any part of the program reports shows up in it
// nested under the run's own task. The window comes up once the show delay has passed, with the
// time left forecast from the position read as a percentage; afterwards ShowResult shows the
// collected messages modally.
//
// Threads: main thread only.
#include "TOPMRunable.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

namespace Quor_ctrls {

class TProgressFrm;
class TProgressMonTreeFrm;

class TProgressDlg : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool StayOnTop READ GetStayOnTop WRITE SetStayOnTop)
    Q_PROPERTY(bool Abort READ GetAbort)
    Q_PROPERTY(int LastProgressValue READ GetLastProgressValue)
    Q_PROPERTY(
        bool ProgressMessageViewActive READ GetProgressMessageViewActive WRITE SetProgressMessageViewActive)
    Q_PROPERTY(
        bool ProgressClipboardVisible READ GetProgressClipboardVisible WRITE SetProgressClipboardVisible)
public:
    explicit TProgressDlg(QWidget* owner = nullptr);
    ~TProgressDlg() override;

    void Start(const QString& text, bool marquee, bool showBar, bool showCancel, bool showTimeLeft,
               uint32_t showDelay);
    void Progress(int count, uint32_t position);
    void Finish();
    void ShowResult(int viewMode);
    // Ends the run's task and begins the next one under the caption, then reports its progress;
    // with restart the time forecast starts again.
    void NewStep(int count, uint32_t position, bool restart, const QString& caption);

    bool GetStayOnTop() const { return m_stayOnTop; }
    void SetStayOnTop(bool on);
    bool GetAbort() const;
    int GetLastProgressValue() const;
    bool GetProgressMessageViewActive() const { return m_messageViewActive; }
    void SetProgressMessageViewActive(bool on);
    bool GetProgressClipboardVisible() const { return m_clipboardVisible; }
    void SetProgressClipboardVisible(bool on);

    // Raised when the form is hidden after the user pressed Cancel.
    std::function<void(TProgressDlg*)> OnCancel;
    // The system tick count in milliseconds; tests replace it (and the tree's).
    std::function<uint32_t()> TickCount;
    // Shows the form modally; tests replace it.
    std::function<int(QDialog&)> ModalRunner;

    bool Running() const { return m_running; }
    TProgressFrm* Form() const { return m_form; }
    TProgressMonTreeFrm* Tree() const;

private:
    void UpdateTimeLeft(uint32_t position);
    void FormHidden();
    void FormShown();
    void SetWaitCursor(bool on);

    Quorinfo_ns::TOPMRunable m_task;
    uint32_t m_startTick = 0;
    uint32_t m_timeLeftTick = 0;
    uint32_t m_showDelay = 0;
    bool m_marquee = false;
    bool m_running = false;
    bool m_stayOnTop = false;
    bool m_messageViewActive = false;
    bool m_clipboardVisible = true;
    bool m_waitCursor = false;
    TProgressFrm* m_form;
};

} // namespace Quor_ctrls

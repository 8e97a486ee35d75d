#pragma once
// A progress dialog of long device operations: a caption, a bar (or a marquee while the total is
// unknown) and steps with captions of their own. The last position of the current step tells a
// caller when a new pass of an operation begins. Main thread only.
#include <QObject>
#include <QProgressDialog>
#include <QPointer>
#include <QString>

#include <cstdint>

class QProgressDialog;
class QWidget;

class TProgressDlg : public QObject
{
    Q_OBJECT
public:
    explicit TProgressDlg(QWidget *owner);
    ~TProgressDlg() override;

    // Shows the dialog (after `delayMs`, 0: at once) and starts the first step.
    void Start(const QString &caption, bool marquee, int delayMs, bool showTimeLeft, bool showCancel,
               bool showBar);
    // Moves the bar of the current step.
    void Progress(std::int64_t total, std::int64_t position);
    // Begins a new step with its own caption; `restart` also restarts the time measured.
    void NewStep(std::int64_t total, std::int64_t position, bool restart, const QString &caption);
    // The current step's last position; -1 while no operation runs.
    std::int64_t GetLastProgressValue() const { return m_last; }
    // Hides the dialog and gives the default cursor back.
    void Stop();
    void StayOnTop(bool on);

    bool IsActive() const { return m_active; }
    QString Caption() const { return m_caption; }
    QString StepCaption() const { return m_stepCaption; }
    int Steps() const { return m_steps; }
    QProgressDialog *Dialog() const { return m_dialog; }

private:
    void SetBar(std::int64_t total, std::int64_t position);

    QPointer<QWidget> m_owner;
    QPointer<QProgressDialog> m_dialog;
    bool m_active = false;
    bool m_stayOnTop = false;
    std::int64_t m_last = -1;
    int m_steps = 0;
    QString m_caption;
    QString m_stepCaption;
};

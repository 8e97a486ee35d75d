#include "TProgressDlg.h"

#include "OPMHub.h"
#include "TProgressFrm.h"
#include "TProgressMonTreeFrm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace Quor_ctrls {

namespace {

constexpr uint32_t kFirstForecastDelay = 4000;
constexpr uint32_t kForecastInterval = 1000;

} // namespace

TProgressDlg::TProgressDlg(QWidget* owner) : QObject(owner), m_form(new TProgressFrm(owner))
{
    TickCount = &TProgressMonTreeFrm::SystemTickCount;
    ModalRunner = [](QDialog& form) { return form.exec(); };
    m_form->OnHide = [this] { FormHidden(); };
    m_form->OnShow = [this] { FormShown(); };
}

TProgressDlg::~TProgressDlg()
{
    // The process monitor must never outlive the tree it points at.
    if (Quorinfo_ns::OPMGetMonitor() == Tree()->Adapter())
        Quorinfo_ns::OPMSetMonitor(nullptr);
    SetWaitCursor(false);
    delete m_form;
}

TProgressMonTreeFrm* TProgressDlg::Tree() const
{
    return m_form->MonBar;
}

void TProgressDlg::SetWaitCursor(bool on)
{
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TProgressDlg::Start(const QString& text, bool marquee, bool showBar, bool showCancel, bool showTimeLeft,
                         uint32_t showDelay)
{
    m_form->PnlCancel->hide();
    Tree()->ShowDelay = showDelay;
    Quorinfo_ns::OPMSetMonitor(Tree()->Adapter());
    Quorinfo_ns::OPMActivate();
    SetWaitCursor(true);
    UpdateTimeLeft(0);
    m_task.Begin(text, 1);
    m_marquee = marquee;
    // Range 0..0 runs the bar as a marquee.
    Tree()->Bar()->setRange(0, marquee ? 0 : 100);
    m_form->setWindowTitle(QGuiApplication::applicationDisplayName());
    m_form->MonBar->setVisible(showBar);
    m_form->ImageClock->setVisible(!showBar);
    m_form->TimeLeft->setVisible(showTimeLeft);
    m_form->TimeLeft->clear();
    m_form->PnlTime->setVisible(!(!showTimeLeft && showBar));
    m_showDelay = showDelay;
    m_startTick = TickCount();
    m_timeLeftTick = m_startTick + kFirstForecastDelay;
    m_running = true;
    if (showDelay == 0)
        m_form->show();
    m_form->PnlCancel->setVisible(showCancel);
}

void TProgressDlg::Progress(int count, uint32_t position)
{
    if (m_running && !m_form->isVisible() && uint32_t(TickCount() - m_startTick) > m_showDelay)
        m_form->show();
    UpdateTimeLeft(position);
    m_task.SetCount(uint32_t(count));
    m_task.SetPosition(position);
}

void TProgressDlg::UpdateTimeLeft(uint32_t position)
{
    const uint32_t now = TickCount();
    if (!m_task.IsActive() || (position == 0 && position < m_task.Position())) {
        m_form->TimeLeft->clear();
        m_startTick = now;
        m_timeLeftTick = now + kFirstForecastDelay;
    }
    if (position == 0)
        return;
    // Tick differences, so a wrap of the counter does not stop the forecast.
    if (int32_t(now - kForecastInterval - m_timeLeftTick) <= 0)
        return;
    m_timeLeftTick = now;
    const uint64_t elapsed = uint32_t(now - m_startTick);
    // A position past 100 % means nothing is left; it never wraps to a huge time.
    const uint64_t total = elapsed * 100 / position;
    const uint64_t remaining = total > elapsed ? total - elapsed : 0;
    QString text;
    if (remaining > 120000)
        text = QStringLiteral("Time left: %1 minutes").arg(remaining / 60000);
    else if (remaining > 60000)
        text = QStringLiteral("Time left: 1 minute");
    else
        text = QStringLiteral("Time left: %1 seconds").arg(remaining / 1000);
    m_form->TimeLeft->setText(text);
}

void TProgressDlg::Finish()
{
    if (m_marquee)
        Tree()->Bar()->setRange(0, 100);
    m_running = false;
    m_task.End(true);
    m_form->hide();
    Quorinfo_ns::OPMDeactivate();
    SetWaitCursor(false);
}

void TProgressDlg::NewStep(int count, uint32_t position, bool restart, const QString& caption)
{
    if (!m_running)
        return;
    m_task.End(true);
    m_task.Begin(caption, uint32_t(count));
    if (restart) {
        m_startTick = TickCount();
        m_timeLeftTick = m_startTick + kFirstForecastDelay;
        m_form->TimeLeft->clear();
    }
    Progress(count, position);
}

void TProgressDlg::ShowResult(int viewMode)
{
    const bool cancelVisible = !m_form->PnlCancel->isHidden();
    const bool expanded = Tree()->Expanded();
    const int mode = Tree()->ViewMode();
    Tree()->SetExpanded(true);
    Tree()->SetViewMode(viewMode);
    m_form->PnlCancel->show();
    if (m_form->isVisible())
        m_form->hide();
    ModalRunner(*m_form);
    m_form->PnlCancel->setVisible(cancelVisible);
    Tree()->SetExpanded(expanded);
    Tree()->SetViewMode(mode);
}

void TProgressDlg::SetStayOnTop(bool on)
{
    m_stayOnTop = on;
    const bool visible = m_form->isVisible();
    m_form->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        m_form->show();
}

bool TProgressDlg::GetAbort() const
{
    return m_form->FCancelled;
}

int TProgressDlg::GetLastProgressValue() const
{
    return m_task.IsActive() ? int(m_task.Position()) : -1;
}

void TProgressDlg::SetProgressMessageViewActive(bool on)
{
    m_messageViewActive = on;
    Tree()->SetExpanded(on);
}

void TProgressDlg::SetProgressClipboardVisible(bool on)
{
    m_clipboardVisible = on;
    m_form->BitBtn1->setVisible(on);
}

void TProgressDlg::FormHidden()
{
    if (OnCancel && GetAbort())
        OnCancel(this);
}

void TProgressDlg::FormShown()
{
    // The Cancel button is reached with a normal cursor.
    if (!m_form->PnlCancel->isHidden())
        SetWaitCursor(false);
}

} // namespace Quor_ctrls

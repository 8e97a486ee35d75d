#include "TProgressDlg.h"

#include <QGuiApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <limits>

TProgressDlg::TProgressDlg(QWidget *owner)
    : QObject(owner), m_owner(owner)
{
}

TProgressDlg::~TProgressDlg()
{
    delete m_dialog;
}

void TProgressDlg::Start(const QString &caption, bool marquee, int delayMs, bool /*showTimeLeft*/, bool showCancel,
                         bool showBar)
{
    if (!m_dialog)
    {
        m_dialog = new QProgressDialog(m_owner);
        m_dialog->setObjectName(QStringLiteral("ProgressDlg"));
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowModality(Qt::NonModal);
    }
    if (m_stayOnTop)
        m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_caption = caption;
    m_stepCaption = caption;
    m_steps = 1;
    m_last = 0;
    m_active = true;
    m_dialog->setWindowTitle(caption);
    m_dialog->setLabelText(caption);
    if (!showCancel)
        m_dialog->setCancelButton(nullptr);
    // A marquee: a busy bar until the first real position arrives.
    m_dialog->setRange(0, marquee ? 0 : 100);
    m_dialog->setValue(0);
    m_dialog->setMinimumDuration(delayMs);
    if (!showBar)
        m_dialog->setRange(0, 100);
    if (delayMs <= 0)
        m_dialog->show();
}

void TProgressDlg::SetBar(std::int64_t total, std::int64_t position)
{
    if (!m_dialog)
        return;
    // The bar counts in int: large totals are scaled down together with the position.
    int shift = 0;
    while ((total >> shift) > std::numeric_limits<int>::max())
        ++shift;
    const int max = int(std::max<std::int64_t>(total >> shift, 1));
    m_dialog->setRange(0, max);
    m_dialog->setValue(int(std::clamp<std::int64_t>(position >> shift, 0, max)));
}

void TProgressDlg::Progress(std::int64_t total, std::int64_t position)
{
    if (!m_active)
        return;
    m_last = position;
    SetBar(total, position);
}

void TProgressDlg::NewStep(std::int64_t total, std::int64_t position, bool /*restart*/, const QString &caption)
{
    if (!m_active)
        return;
    ++m_steps;
    m_stepCaption = caption;
    m_last = position;
    if (m_dialog)
        m_dialog->setLabelText(caption);
    SetBar(total, position);
}

void TProgressDlg::Stop()
{
    m_active = false;
    m_last = -1;
    if (m_dialog)
        m_dialog->hide();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TProgressDlg::StayOnTop(bool on)
{
    m_stayOnTop = on;
    if (m_dialog)
        m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

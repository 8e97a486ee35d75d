#include "TProgressFrm.h"

#include "TProgressMonTreeFrm.h"
#include "TQuorInfoFormatter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Quor_ctrls {

namespace {

constexpr uint32_t kTraceFormShow = 0x20005;

QPixmap ClockPicture()
{
    QPixmap pixmap(49, 49);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    painter.setBrush(Qt::white);
    painter.drawEllipse(3, 3, 43, 43);
    painter.drawLine(24, 24, 24, 10);
    painter.drawLine(24, 24, 35, 29);
    return pixmap;
}

} // namespace

TProgressFrm::TProgressFrm(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("TProgressFrm"));
    setWindowTitle(QStringLiteral("Executing Action ..."));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    PnlCancel = new QWidget(this);
    PnlCancel->setObjectName(QStringLiteral("PnlCancel"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), PnlCancel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setFixedSize(75, 25);
    BitBtn1 = new QPushButton(PnlCancel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFixedSize(25, 25);
    BitBtn1->setToolTip(QStringLiteral("Copy to clipboard."));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn1->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    auto* cancelRow = new QHBoxLayout(PnlCancel);
    cancelRow->setContentsMargins(10, 4, 10, 4);
    cancelRow->addWidget(BitBtn1);
    cancelRow->addStretch(1);
    cancelRow->addWidget(CancelBtn);

    MonBar = new TProgressMonTreeFrm(this);
    MonBar->setObjectName(QStringLiteral("MonBar"));
    MonBar->setMinimumWidth(523 - 20);

    PnlTime = new QWidget(this);
    PnlTime->setObjectName(QStringLiteral("PnlTime"));
    ImageClock = new QLabel(PnlTime);
    ImageClock->setObjectName(QStringLiteral("ImageClock"));
    ImageClock->setPixmap(ClockPicture());
    ImageClock->setFixedSize(49, 49);
    TimeLeft = new QLabel(QStringLiteral("00:00:00"), PnlTime);
    TimeLeft->setObjectName(QStringLiteral("TimeLeft"));
    auto* timeRow = new QHBoxLayout(PnlTime);
    timeRow->setContentsMargins(10, 0, 10, 0);
    timeRow->addWidget(ImageClock);
    timeRow->addWidget(TimeLeft, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize); // sized to its contents
    layout->addWidget(PnlCancel);
    layout->addWidget(MonBar);
    layout->addWidget(PnlTime);

    connect(CancelBtn, &QPushButton::clicked, this, &TProgressFrm::CancelBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TProgressFrm::BitBtn1Click);
}

void TProgressFrm::CancelBtnClick()
{
    FCancelled = true;
    if (isModal() && isVisible())
        done(mrCancel);
    hide();
}

void TProgressFrm::BitBtn1Click()
{
    MonBar->CopyToClipboard(true);
    if (isModal() && isVisible())
        done(mrNo);
}

void TProgressFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Quorinfo_ns::QuorInfo().Print(kTraceFormShow, u"TProgressFrm::FormShow - Monbar to top.");
    if (layout())
        layout()->invalidate();
    update();
    if (OnShow)
        OnShow();
}

void TProgressFrm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (OnHide)
        OnHide();
}

void TProgressFrm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TProgressFrm::keyPressEvent(QKeyEvent* event)
{
    // The copy button is the form's cancel button: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (BitBtn1->isVisible() && BitBtn1->isEnabled())
            BitBtn1->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TProgressFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // While shown it stays in front of the program's other windows.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        raise();
}

} // namespace Quor_ctrls

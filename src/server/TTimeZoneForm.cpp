#include "TTimeZoneForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TTimeZoneForm::TTimeZoneForm(QWidget* owner, TTimeZoneFrame::TShowMessage showMessage) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Time Zone Configuration"));
    auto* layout = new QVBoxLayout(this);
    TZFrame = new TTimeZoneFrame(this, std::move(showMessage));
    TZFrame->UTCCaption->setText(QStringLiteral("Offset from UTC (GMT) to local time"));
    TZFrame->UseDSTBox->setChecked(true);
    TZFrame->UseDSTBoxClick();
    layout->addWidget(TZFrame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TTimeZoneForm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTimeZoneForm::Button1Click()
{
    if (TZFrame->BuildRule())
        accept();
}

void TTimeZoneForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A modal form that loses activation while shown comes to the front again.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && isModal())
        raise();
}

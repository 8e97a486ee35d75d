/*
 * Wraps the fitting report in a window of its own and refreshes it at every activation, so the
 * figures are fitted anew each time the user comes back to it.
 */
#include "TFittingForm.h"

#include "TFittingTreeFrm.h"

#include <QEvent>
#include <QVBoxLayout>

#include <utility>

TFittingForm::TFittingForm(QWidget* owner) : QDialog(owner, Qt::Window)
{
    // The main window and the placement find the form by its class name.
    setObjectName(QStringLiteral("TFittingForm"));
    setWindowTitle(QStringLiteral("Fitting"));
    resize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FittingTreeFrm = new TFittingTreeFrm(this);
    layout->addWidget(FittingTreeFrm);
    FittingTreeFrm->AfterConstruction();
}

TFittingForm::~TFittingForm()
{
    TBaseFrame::Destroy(std::exchange(FittingTreeFrm, nullptr));
}

bool TFittingForm::event(QEvent* event)
{
    // The base class handles the event first; the refresh is an addition and does not change the
    // result that is returned.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TFittingForm::FormActivate()
{
    if (FittingTreeFrm)
        FittingTreeFrm->RefreshActnExecute();
}

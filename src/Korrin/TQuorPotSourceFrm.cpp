/*
 * Hosts one pot picker in a tool window and switches it off when the window closes or is
 * destroyed. The constructor registers the window for Instance(), which answers null before the
 * first one is made and after one is destroyed.
 */
#include "TQuorPotSourceFrm.h"

#include "TQuorPotFrm.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TQuorPotSourceFrm> g_form;

TQuorSourcePopupForm::TBehaviour PotBehaviour()
{
    TQuorSourcePopupForm::TBehaviour behaviour;
    // A plain tool window that takes its place only when it is shown.
    behaviour.StayOnTop = false;
    behaviour.PlacementAtCreation = false;
    return behaviour;
}

} // namespace

TQuorPotSourceFrm::TQuorPotSourceFrm(QWidget* owner)
    : TQuorSourcePopupForm(QStringLiteral("QuorPotSourceFrm"), QStringLiteral("Potentiometers/Encoders"), kClientWidth,
                           kClientHeight, PotBehaviour(), owner)
{
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new TQuorPotFrm(this);
    m_frame->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(m_frame);
    g_form = this;
}

TQuorPotSourceFrm::~TQuorPotSourceFrm()
{
    // Cleared first, so that Instance() hands out no half-destroyed form while the controller
    // stops.
    g_form = nullptr;
    // The controller stops before the form and its frame go.
    m_frame->SetEnabled(false);
}

TQuorPotSourceFrm* TQuorPotSourceFrm::Instance()
{
    return g_form.data();
}

void TQuorPotSourceFrm::closeEvent(QCloseEvent* event)
{
    // A closed form may live on, so the picker stops here too, not only in the destructor.
    m_frame->SetEnabled(false);
    event->accept();
    TQuorSourcePopupForm::closeEvent(event);
}

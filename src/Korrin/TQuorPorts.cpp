#include "TQuorPorts.h"

#include "TQuorPortsFrm.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TQuorPorts> g_form;

TQuorSourcePopupForm::TBehaviour PortsBehaviour()
{
    TQuorSourcePopupForm::TBehaviour behaviour;
    // A dialog in all but name: its frame's buttons end it, and it neither moves back on screen
    // nor follows its visibility.
    behaviour.KeepOnMonitor = false;
    behaviour.EscHides = false;
    behaviour.TracksVisibility = false;
    return behaviour;
}

} // namespace

TQuorPorts::TQuorPorts(QWidget* owner)
    : TQuorSourcePopupForm(QStringLiteral("QuorPorts"), QStringLiteral("Select link source"), kClientWidth,
                           kClientHeight, PortsBehaviour(), owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QuorPortsFrm = new TQuorPortsFrm(this);
    QuorPortsFrm->setObjectName(QStringLiteral("QuorPortsFrm"));
    QuorPortsFrm->setMinimumSize(TQuorPortsFrm::kMinWidth, TQuorPortsFrm::kMinHeight);
    QuorPortsFrm->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(QuorPortsFrm);
    g_form = this;
}

TQuorPorts::~TQuorPorts()
{
    g_form = nullptr;
    SavePlacement();
}

TQuorPorts* TQuorPorts::Instance()
{
    return g_form.data();
}

#include "TQuorLogicSources.h"

#include "TQuorLogicFrame.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TQuorLogicSources> g_form;

} // namespace

TQuorLogicSources::TQuorLogicSources(QWidget* owner)
    : TQuorSourcePopupForm(QStringLiteral("QuorLogicSources"), QStringLiteral("Logic Sources"), kClientWidth,
                           kClientHeight, TBehaviour{}, owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QuorLogicFrame = new TQuorLogicFrame(this);
    QuorLogicFrame->setObjectName(QStringLiteral("QuorLogicFrame"));
    QuorLogicFrame->setMinimumSize(240, 200);
    QuorLogicFrame->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(QuorLogicFrame);
    ApplySettings();
    g_form = this;
    TQuorLogicFrame::SetGlobal(QuorLogicFrame);
}

TQuorLogicSources::~TQuorLogicSources()
{
    g_form = nullptr;
    TQuorLogicFrame::SetGlobal(nullptr);
    SavePlacement();
}

TQuorLogicSources* TQuorLogicSources::Instance()
{
    return g_form.data();
}

void TQuorLogicSources::ApplySettings()
{
    QuorLogicFrame->SetAutoSelectNext(Setting("AutoSelectNext"));
    QuorLogicFrame->SetHideUnlabeled(Setting("HideUnlabeled"));
}

void TQuorLogicSources::FormActivate()
{
    if (!isVisible())
        return;
    ApplySettings();
    QuorLogicFrame->Restart();
}

void TQuorLogicSources::FormShown()
{
    QuorLogicFrame->Restart();
}

void TQuorLogicSources::closeEvent(QCloseEvent* event)
{
    QuorLogicFrame->Reset();
    event->accept();
    TQuorSourcePopupForm::closeEvent(event);
}

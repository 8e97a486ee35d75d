#include "TQuorAudioSources.h"

#include "TQuorAudioFrm.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TQuorAudioSources> g_form;

} // namespace

TQuorAudioSources::TQuorAudioSources(QWidget* owner)
    : TQuorSourcePopupForm(QStringLiteral("QuorAudioSources"), QStringLiteral("Audio Sources"), kClientWidth,
                           kClientHeight, TBehaviour{}, owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QuorAudioFrm = new TQuorAudioFrm(this);
    QuorAudioFrm->setObjectName(QStringLiteral("QuorAudioFrm"));
    QuorAudioFrm->setMinimumSize(242, 300);
    QuorAudioFrm->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(QuorAudioFrm);
    ApplySettings();
    g_form = this;
    TQuorAudioFrm::SetGlobal(QuorAudioFrm);
}

TQuorAudioSources::~TQuorAudioSources()
{
    g_form = nullptr;
    TQuorAudioFrm::SetGlobal(nullptr);
}

TQuorAudioSources* TQuorAudioSources::Instance()
{
    return g_form.data();
}

void TQuorAudioSources::ApplySettings()
{
    QuorAudioFrm->AutoSelectNext = Setting("AutoSelectNext");
    QuorAudioFrm->SetHideUnlabeled(Setting("HideUnlabeled"));
}

void TQuorAudioSources::FormActivate()
{
    if (!isActiveWindow())
        return;
    QuorAudioFrm->SetHideUnlabeled(Setting("HideUnlabeled"));
    QuorAudioFrm->Refresh();
}

void TQuorAudioSources::closeEvent(QCloseEvent* event)
{
    // A closed form serves nobody until a link asks again.
    QuorAudioFrm->Reset();
    event->accept();
    TQuorSourcePopupForm::closeEvent(event);
}

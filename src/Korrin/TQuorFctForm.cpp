#include "TQuorFctForm.h"

#include "TQuorFunctionFrm.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TQuorFctForm> g_form;

} // namespace

TQuorFctForm::TQuorFctForm(QWidget* owner)
    : TQuorSourcePopupForm(QStringLiteral("QuorFctForm"), QStringLiteral("Key Functions"), kClientWidth,
                           kClientHeight, TBehaviour{}, owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FunctionFrm = new TQuorFunctionFrm(this);
    FunctionFrm->setObjectName(QStringLiteral("FunctionFrm"));
    FunctionFrm->setMinimumSize(242, 300);
    FunctionFrm->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(FunctionFrm);
    g_form = this;
}

TQuorFctForm::~TQuorFctForm()
{
    g_form = nullptr;
    SavePlacement();
}

TQuorFctForm* TQuorFctForm::Instance()
{
    return g_form.data();
}

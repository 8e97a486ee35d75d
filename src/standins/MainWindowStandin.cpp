#include "MainWindowStandin.h"

#include "MsgTarget.h"
#include "TQuorAppBase.h"

#include <QApplication>
#include <QPointer>

namespace {
TKRMainForm* g_mainForm = nullptr;
}

TKRMainForm::TKRMainForm() : m_window(std::make_unique<platform::MsgTarget>())
{
    setObjectName(QStringLiteral("TKRMainForm"));
    setWindowTitle(QStringLiteral("Plemora"));
    resize(800, 600);
    g_mainForm = this;
}

TKRMainForm::~TKRMainForm()
{
    StopKorrin();
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

TKRMainForm* TKRMainForm::Instance()
{
    return g_mainForm;
}

void TKRMainForm::StartKorrin()
{
    if (m_app)
        return;
    m_app = std::make_unique<Quorapp::TQuorAppBase>();
    // Refused: the id is enabled only later by the program's own start.
    m_app->SetMessageDispatching(kMsgMainFormNotice, m_window.get(), true, false);
    m_app->StartUp();
}

void TKRMainForm::StopKorrin()
{
    if (!m_app)
        return;
    if (platform::MsgTarget* appWindow = m_app->GetHandle())
        appWindow->send(kMsgStopping, 1, 0);
    m_app->ShutDown();
    m_app.reset();
}

QWidget* CreateToolForm(const QString& className)
{
    auto* form = new QWidget(nullptr, Qt::Window);
    form->setObjectName(className);
    form->setWindowTitle(className);
    return form;
}

void DestroyRemainingForms()
{
    TKRMainForm* mainForm = TKRMainForm::Instance();
    if (mainForm)
        mainForm->StopKorrin();
    // Guarded pointers: deleting one form may delete others it owns.
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainForm)
            forms << w;
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
}

#include "MainWindowStandin.h"

#include "HWDBStandin.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "TKR5App.h"

#include <QApplication>
#include <QPointer>

namespace {
TKRMainForm* g_mainForm = nullptr;
}

TKRMainForm::TKRMainForm() : m_window(new platform::MsgTarget({}, this))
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
    if (m_started || !TKR5App::Instance())
        return;
    m_started = true;
    TKR5App* app = TKR5App::GetInstance();
    app->SetMainForm(this);
    // Refused: the id is enabled only later by the program's own start.
    app->SetMessageDispatching(kMsgMainFormNotice, m_window, true, false);
    if (Quorapp::IQuorAppService* service = app->GetService(Quorapp::CID_QuorHWDB, false)) {
        if (auto* hwdb = dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(service))
            for (uint32_t source : {3u, 1u, 2u})
                hwdb->SetSource(source, true);
        app->ReleaseService(service, Quorapp::CID_QuorHWDB);
    }
    app->StartUp();
}

void TKRMainForm::StopKorrin()
{
    if (!m_started)
        return;
    m_started = false;
    TKR5App* app = TKR5App::Current();
    if (platform::MsgTarget* appWindow = app ? app->GetHandle() : nullptr)
        appWindow->send(kMsgStopping, 1, 0);
    if (app)
        app->ShutDown();
    TKR5App::DestroyInstance();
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

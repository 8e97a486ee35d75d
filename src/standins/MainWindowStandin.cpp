#include "MainWindowStandin.h"

#include "MsgTarget.h"

#include <QApplication>
#include <QPointer>

namespace {
TKRMainForm* g_mainForm = nullptr;
TKRMainForm::TProgram g_program;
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

void TKRMainForm::SetProgram(const TProgram& program)
{
    g_program = program;
}

void TKRMainForm::StartKorrin()
{
    if (m_started || !g_program.Start)
        return;
    m_started = g_program.Start(this);
}

void TKRMainForm::StopKorrin()
{
    if (!m_started)
        return;
    m_started = false;
    if (g_program.Stop)
        g_program.Stop();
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

// ---- the rows of the IO configuration trees ----------------------------------------------------

TCtrlIOUnitBrowseData::TCtrlIOUnitBrowseData() = default;

TCtrlIOUnitBrowseData::~TCtrlIOUnitBrowseData() = default;

QString TCtrlIOUnitBrowseData::GetName() const
{
    return QString();
}

#include "ControlsStandin.h"

#include "OPMHub.h"

#include <QListWidget>
#include <QVBoxLayout>

void RegisterControlTypes() {}

void UnregisterControlTypes() {}

TSplashScreenForm::TSplashScreenForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_tasks(new QListWidget(this))
{
    setObjectName(QStringLiteral("TSplashScreenForm"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tasks);
    resize(400, 240);
    Quorinfo_ns::OPMSetMonitor(this);
    Quorinfo_ns::OPMActivate();
}

TSplashScreenForm::~TSplashScreenForm()
{
    if (Quorinfo_ns::OPMGetMonitor() == this)
        Quorinfo_ns::OPMSetMonitor(nullptr);
}

QStringList TSplashScreenForm::TaskTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_tasks->count(); ++i)
        texts << m_tasks->item(i)->text();
    return texts;
}

void TSplashScreenForm::BeginTask(const QString& text, uint32_t)
{
    m_tasks->addItem(text);
}

#include "ControlsStandin.h"

#include "OPMHub.h"
#include "QuorClassBroker.h"
#include "TEcListObject.h"

#include <QCursor>
#include <QListWidget>
#include <QVBoxLayout>

#include <map>

namespace {

std::map<int, QCursor>& CursorTable()
{
    static std::map<int, QCursor> table;
    return table;
}

} // namespace

void RegisterControlTypes()
{
    if (Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker())
        broker->RegisterClass(&Quor_ctrls::TEcListObject::ClassID, &Quor_ctrls::TEcListObject::Create,
                              "Quor_ctrls::TEcListObject");
}

void UnregisterControlTypes()
{
    if (Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker())
        broker->UnregisterClass(&Quor_ctrls::TEcListObject::ClassID);
}

bool QuorResourceLoad()
{
    static const std::pair<int, Qt::CursorShape> cursors[] = {
        {kCursorPanOpenHand, Qt::OpenHandCursor},
        {kCursorPanClosedHand, Qt::ClosedHandCursor},
        {kCursorBuildAccepted, Qt::DragCopyCursor},
        {kCursorBuildRejected, Qt::ForbiddenCursor},
    };
    for (const auto& [number, shape] : cursors)
        CursorTable()[number] = QCursor(shape);
    return true;
}

QCursor QuorScreenCursor(int number)
{
    const auto found = CursorTable().find(number);
    return found != CursorTable().end() ? found->second : QCursor(Qt::ArrowCursor);
}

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

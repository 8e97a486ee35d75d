/*
 * Builds a toolbar over a filterable tree and binds the tree to a validation controller through
 * the container and init members. Refreshing hands the controller the active project's root object
 * as its context, while showing and hiding the window switch its edit mode. The controller is
 * built on the form's members, so the destructor takes it apart first.
 */
#include "TValidationForm.h"

#include "TEditControllerValidation.h"
#include "TKR5App.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "IKRObject.h"
#include "IKRProject.h"

#include <QEvent>
#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TValidationForm::TValidationForm(QWidget* owner) : QDialog(owner, Qt::Window), m_container(this)
{
    setObjectName(QStringLiteral("TValidationForm"));
    setWindowTitle(QStringLiteral("ValidationForm"));
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    RefreshButton = new QToolButton(ToolBar);
    RefreshButton->setObjectName(QStringLiteral("RefreshButton"));
    RefreshButton->setText(QStringLiteral("Refresh"));
    RefreshButton->setFixedHeight(25);
    ToolBar->addWidget(RefreshButton);
    ToolBar->addSeparator();
    DetailButton = new QToolButton(ToolBar);
    DetailButton->setObjectName(QStringLiteral("DetailButton"));
    DetailButton->setText(QStringLiteral("Details"));
    DetailButton->setCheckable(true);
    DetailButton->setFixedHeight(25);
    ToolBar->addWidget(DetailButton);
    layout->addWidget(ToolBar);

    VSTValidation = new TVTFilterableStringTree(this);
    VSTValidation->setObjectName(QStringLiteral("VSTValidation"));
    VSTValidation->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTValidation->setSortingEnabled(false);
    // QTreeView's setSortingEnabled(false) also hides the sort indicator, so the indicator has to
    // be turned on after that call.
    VSTValidation->header()->setSortIndicatorShown(true);
    static const TVSTHeaderInfo kColumns[] = {
        {QStringLiteral("Key"), 500, 0x1}, {QStringLiteral("Value"), 100, 0x1}, {QStringLiteral("Coverage"), 250, 0x1}};
    TVSTVisualizer::SetupColumns(VSTValidation, kColumns, int(std::size(kColumns)));
    layout->addWidget(VSTValidation);

    connect(RefreshButton, &QToolButton::clicked, this, [this] { Refresh(); });
    // The handler reads m_controller when the button toggles, so the connection may precede the
    // controller's creation.
    connect(DetailButton, &QToolButton::toggled, this, [this](bool down) { m_controller->SetDetailMode(down); });

    // The init record must name the tree before the controller's constructor receives its address.
    m_init.Control = VSTValidation;
    m_controller = std::make_unique<TEditControllerValidation>(&m_container, &m_init);
    m_container.ActivateControllers(nullptr);
}

TValidationForm::~TValidationForm()
{
    // Base class destruction no longer reaches this class's hideEvent, so a window destroyed while
    // visible needs its edit mode switched off here, before the controller is deactivated,
    // released and deleted.
    m_controller->SetEditMode(cmOff);
    m_container.DeactivateControllers(nullptr);
    m_container.ReleaseControllers();
    m_controller.reset();
}

void TValidationForm::SetProject(Krd_ns::IKRProject* project)
{
    // No project, or a project without a root object, ends as a null context.
    Krd_ns::IKRObject* object = project ? project->AsKRO() : nullptr;
    m_controller->SetContext(object ? object->AsBO() : nullptr, true, nullptr);
}

void TValidationForm::Refresh()
{
    TKR5App* app = TKR5App::Current();
    // Without an application object the context is cleared just as it is without an active
    // project.
    SetProject(app ? app->GetActiveProject() : nullptr);
}

bool TValidationForm::event(QEvent* event)
{
    // Every activation counts afresh what changed meanwhile.
    if (event->type() == QEvent::WindowActivate)
        Refresh();
    return QDialog::event(event);
}

void TValidationForm::showEvent(QShowEvent* event)
{
    m_controller->SetEditMode(cmEdit);
    QDialog::showEvent(event);
}

void TValidationForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_controller->SetEditMode(cmOff);
}

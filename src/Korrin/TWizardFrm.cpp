/*
 * Hosts the set-up pages for the device selected in the application. The sub-frame manager asks
 * for the page list, and InitSubFrame and ReleaseSubFrame lend each page the one shared wizard
 * controller and take it back. Enabling the frame points that controller at the selected device,
 * so pages edit whatever context was set last.
 */
#include "TWizardFrm.h"

#include "IKRWizardFrame.h"
#include "IQuorKR5App.h"

#include "BaseDevice.h"
#include "IBaseDevice.h"
#include "IKRObject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kHelpHeight = 32;

} // namespace

// Initialisation follows the declaration order in the class: PanelHelp must exist before its
// children, m_init before m_wizard, which takes its address, and the tab bar and main panel before
// m_manager, which receives both.
TWizardFrm::TWizardFrm(QWidget* owner)
    : TBaseFrame(owner), WizardTabs(new QTabBar(this)), WMainPanel(new QWidget(this)), PanelHelp(new QWidget(this)),
      Image1(new QLabel(PanelHelp)), HelperScrollBox(new QScrollArea(PanelHelp)),
      HelperTextEditor(new QLabel(HelperScrollBox)), m_wizard(&Container(), &m_init),
      m_manager(this, QStringLiteral("Wizard"), WizardTabs, WMainPanel)
{
    setObjectName(QStringLiteral("WizardFrm"));
    resize(740, 464);
    WizardTabs->setObjectName(QStringLiteral("WizardTabs"));
    WMainPanel->setObjectName(QStringLiteral("WMainPanel"));
    PanelHelp->setObjectName(QStringLiteral("PanelHelp"));
    Image1->setObjectName(QStringLiteral("Image1"));
    HelperScrollBox->setObjectName(QStringLiteral("HelperScrollBox"));
    HelperTextEditor->setObjectName(QStringLiteral("HelperTextEditor"));

    // Flat tab buttons of a fixed height above the page area.
    WizardTabs->setDocumentMode(true);
    WizardTabs->setDrawBase(false);
    WizardTabs->setExpanding(false);
    WizardTabs->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; padding: 0 12px; }").arg(kTabHeight));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(WizardTabs);
    // The stretch of 1 gives the page area all the spare height; tabs and help strip keep theirs.
    layout->addWidget(WMainPanel, 1);
    layout->addWidget(PanelHelp);

    PanelHelp->setFixedHeight(kHelpHeight);
    auto* help = new QHBoxLayout(PanelHelp);
    help->setContentsMargins(2, 2, 2, 2);
    help->addWidget(Image1);
    help->addWidget(HelperScrollBox, 1);
    HelperScrollBox->setFrameShape(QFrame::NoFrame);
    HelperScrollBox->setWidgetResizable(true);
    HelperScrollBox->setWidget(HelperTextEditor);
    HelperTextEditor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    HelperTextEditor->setWordWrap(false);
    // A hidden widget takes no room in the layout, so the pages get the strip's 32 pixels until it
    // is shown.
    PanelHelp->hide();
}

TWizardFrm::~TWizardFrm()
{
    // The shown page goes first, then the controller, while the frame is still whole.
    BeforeDestruction();
}

void TWizardFrm::OnDisableFrame() {}

void TWizardFrm::OnEnableFrame()
{
    // Reads the selection afresh on each enable. Without an application or a device the context
    // becomes null.
    IQuorKR5App* app = GetQuorKR5App();
    m_device = app ? app->GetSelectedDevice() : nullptr;
    Krd_ns::IKRObject* object = m_device ? m_device->AsKRO() : nullptr;
    // The pages write the device the frame shows.
    Bo_ns::IBlockObject* context = object ? object->AsBO() : nullptr;
    if (m_wizard.GetEditMode() != cmEdit)
        m_wizard.SetEditMode(cmEdit);
    // An unchanged context is not set again, so re-enabling the frame for the same device leaves
    // the controller as it is.
    if (m_wizard.GetContext() != context)
        m_wizard.SetContext(context, true, nullptr);
    // With no device the caption keeps its previous text, but the controller has already been
    // given the null context.
    if (!object)
        return;
    auto* device = dynamic_cast<Krd_ns::TBaseDevice*>(m_device);
    // Prefers the device's own type name and falls back to the object's. Type X with display name
    // Y gives the caption X "Y".
    const QString type = device ? device->GetDeviceTypeName() : object->GetTypeName();
    SetCaption(type + QStringLiteral(" \"") + object->GetDisplayName() + u'"');
}

void TWizardFrm::GetSubFrameList(Bo_ns::TObjectsList& list)
{
    static const struct
    {
        const char* Class;
        const char* Caption;
    } pages[] = {
        {"TWizKRHardwareFrm", "Hardware"},     {"TWizKRSysSettingsFrm", "System Settings"},
        {"TWizKRIOConfigFrm", "I/O Settings"}, {"TWizKRMonitoringFrm", "Monitoring"},
        {"TWizKRTalkbackFrm", "Buses"},
    };
    for (const auto& page : pages)
        TSubFrameManager::AddPage(list, QLatin1StringView(page.Class), QLatin1StringView(page.Caption));
}

QLabel* TWizardFrm::GetHintControl()
{
    return HelperTextEditor;
}

TSubFrameManager* TWizardFrm::GetSubFrameManager()
{
    return &m_manager;
}

void TWizardFrm::InitSubFrame(TBaseFrame* frame)
{
    // A frame that does not implement IKRWizardFrame is passed over and gets no controller.
    if (auto* page = dynamic_cast<IKRWizardFrame*>(frame))
        page->SetWizardController(&m_wizard);
}

void TWizardFrm::ReleaseSubFrame(TBaseFrame* frame)
{
    if (!frame)
        return;
    // The controller is withdrawn before the frame is disabled, so a page's disabling code must
    // cope with having none.
    if (auto* page = dynamic_cast<IKRWizardFrame*>(frame))
        page->SetWizardController(nullptr);
    frame->DisableFrame();
}

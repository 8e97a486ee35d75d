/*
 * Lays out the page and keeps its editor and preview in step with the selected device.
 * PrepareEditor and OnEnableFrame both read that device into m_pageDevice, which the preview and
 * the module pop-up then use. While the page is enabled, the editor's wizard controller holds a
 * callback into IOModuleRequest; OnDisableFrame takes it out again. The flat option goes the other
 * way, from the check box to a controller property.
 */
#include "TWizKRHardwareFrm.h"

#include "TEditControllerWizard.h"
#include "TIOConfigFrm.h"
#include "TQuorCheckBox.h"
#include "TQuorEditorContainer.h"
#include "TQuorUnitPainter.h"

#include "BUnitItemIdent.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IWizardConfigHelper.h"

#include "IHWInfoDB.h"

#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The property panel's first height, and its lower bound once the editor's height is known.
constexpr int kPropertiesHeight = 41;
constexpr int kOptionHeight = 17;

Quor_ctrls::TQuorCheckBox* OptionBox(QWidget* parent, const char* name, const char* text, const char* hint)
{
    auto* box = new Quor_ctrls::TQuorCheckBox(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setText(QLatin1StringView(text));
    TKRWizardBase::SetHintKey(box, hint);
    return box;
}

} // namespace

TWizKRHardwareFrm::TWizKRHardwareFrm(QWidget* owner) : TKRWizardBase(owner)
{
    setObjectName(QStringLiteral("WizKRHardwareFrm"));
    resize(560, 771);
    SetActionLinkName(QStringLiteral("WizKRSystemFrm"));
    BuildLayout();
}

TWizKRHardwareFrm::~TWizKRHardwareFrm()
{
    // Called from the destructor body, while the page's child widgets still exist; Qt deletes them
    // later, in the base destructor.
    BeforeDestruction();
}

void TWizKRHardwareFrm::BuildLayout()
{
    // The page scrolls in both directions when the host's area is smaller than the preview needs.
    QWidget* content = MakeScrollingContent();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PropertiesContainer = new QWidget(content);
    PropertiesContainer->setObjectName(QStringLiteral("PropertiesContainer"));
    PropertiesContainer->setFixedHeight(kPropertiesHeight);
    layout->addWidget(PropertiesContainer);

    SubClientPanel = new QWidget(content);
    SubClientPanel->setObjectName(QStringLiteral("SubClientPanel"));
    SubClientPanel->setMinimumSize(400, 200);
    // The stretch factor of 1 gives the preview the spare height; the trailing stretch of 0 takes
    // it only while this panel is hidden.
    layout->addWidget(SubClientPanel, 1);
    // Without the preview (modes 3 and 7) the room below the editor stays empty, the editor on top.
    layout->addStretch(0);
    auto* sub = new QVBoxLayout(SubClientPanel);
    sub->setContentsMargins(5, 5, 5, 5);

    gbConsole = new QGroupBox(QStringLiteral(" Console Preview "), SubClientPanel);
    gbConsole->setObjectName(QStringLiteral("gbConsole"));
    sub->addWidget(gbConsole);
    auto* console = new QVBoxLayout(gbConsole);
    console->setContentsMargins(4, 4, 4, 4);
    console->setSpacing(2);

    ConsoleOptionPanel = new QWidget(gbConsole);
    ConsoleOptionPanel->setObjectName(QStringLiteral("ConsoleOptionPanel"));
    ConsoleOptionPanel->setFixedHeight(kOptionHeight);
    auto* options = new QHBoxLayout(ConsoleOptionPanel);
    options->setContentsMargins(0, 0, 0, 0);
    ckbSplitFaderFrame = OptionBox(ConsoleOptionPanel, "ckbSplitFaderFrame", "Split", "STR_CONSOLE_SPLIT_OPTION");
    ckbFlatFaderFrame = OptionBox(ConsoleOptionPanel, "ckbFlatFaderFrame", "Flat", "STR_CONSOLE_FLAT_OPTION");
    ckbFlatFaderFrame->SetActionLinkName(QStringLiteral("WizConsoleFlat_CKB"));
    options->addWidget(ckbSplitFaderFrame);
    options->addWidget(ckbFlatFaderFrame);
    options->addStretch(1);
    // clicked is emitted for a user's click, not for setChecked, so setting a box in code does not
    // reach its handler.
    connect(ckbSplitFaderFrame, &QCheckBox::clicked, this, [this] { ckbSplitFaderFrameClick(); });
    connect(ckbFlatFaderFrame, &QCheckBox::clicked, this, [this] { ckbFlatFaderFrameClick(); });
    console->addWidget(ConsoleOptionPanel);

    PainterPanel = new QWidget(gbConsole);
    PainterPanel->setObjectName(QStringLiteral("PainterPanel"));
    console->addWidget(PainterPanel, 1);
    auto* painterLayout = new QVBoxLayout(PainterPanel);
    painterLayout->setContentsMargins(0, 0, 0, 0);
    // The preview is a picture only: it takes no input.
    Painter = new Krd_ns::TQuorUnitPainter(PainterPanel);
    Painter->setObjectName(QStringLiteral("Painter"));
    painterLayout->addWidget(Painter);
    Painter->setEnabled(false);
    Painter->SetBackgroundColor(kPreviewBackground);
    SetHintKey(Painter, "STR_CONSOLE_PREVIEW");
    // Made here, not by a form: its renderer starts now.
    Painter->AfterConstruction();
}

bool TWizKRHardwareFrm::PrepareEditor(TQuorEditorContainer* container)
{
    // Stored before the container is checked, so the page knows its device even when there is no
    // editor to prepare.
    m_pageDevice = SelectedDevice();
    if (!container)
        return false;
    const quint8 mode = WizardMode(m_pageDevice);
    container->SetGUIFrameType(QLatin1StringView(IsEditorOnlyMode(mode) ? kPlemoraFrame : kHardwareFrame));
    return true;
}

QWidget* TWizKRHardwareFrm::GetEditorParent()
{
    return PropertiesContainer;
}

TEditControllerWizard* TWizKRHardwareFrm::EditorWizardController() const
{
    TQuorEditorContainer* editor = GetEditorContainer();
    return editor ? dynamic_cast<TEditControllerWizard*>(editor->GetDataSource()) : nullptr;
}

void TWizKRHardwareFrm::OnEnableFrame()
{
    // Read again here, so that the preview and the callback work on the device selected now.
    m_pageDevice = SelectedDevice();
    const quint8 mode = WizardMode(m_pageDevice);
    Painter->SetDataBase(Hwinfo_ns::GetHWInfoDB());
    if (IsEditorOnlyMode(mode)) {
        SubClientPanel->hide();
    } else {
        SubClientPanel->show();
        if (auto* options = gbConsole->findChild<QWidget*>(QStringLiteral("ConsoleOptionPanel")))
            options->show();
        UpdatePreview();
    }
    TBaseFrame::OnEnableFrame();
    // The callback captures this page, so OnDisableFrame replaces it with an empty one. It returns
    // the element unchanged: the pop-up is a side effect of resolving.
    if (TEditControllerWizard* controller = EditorWizardController())
        controller->SetOnResolveObject([this](Bo_ns::IBlockObject* element) {
            IOModuleRequest(element);
            return element;
        });
    // The editor's rows may want more than the panel's first height.
    TQuorEditorContainer* editor = GetEditorContainer();
    // A missing or inactive editor counts as height 0, so the panel falls back to 41; an editor of
    // 120 makes it 120, one of 30 still leaves 41.
    const int editorHeight = editor && editor->IsActive() ? editor->GetHeight() : 0;
    PropertiesContainer->setFixedHeight(std::max(kPropertiesHeight, editorHeight));
    // Applies the new height at once instead of waiting for the posted layout request.
    if (QLayout* own = layout())
        own->activate();
}

void TWizKRHardwareFrm::OnDisableFrame()
{
    TKRWizardBase::OnDisableFrame();
    if (TEditControllerWizard* controller = EditorWizardController())
        controller->SetOnResolveObject({});
}

// Mode 6 gives the first fader module, mode 0 the desk unit. A missing device, or one without a
// configuration helper, gives null.
Krd_ns::IIOUnit* TWizKRHardwareFrm::PreviewUnit(Krd_ns::IBaseDevice* device, quint8 mode)
{
    Krd_ns::IWizardConfigHelper* helper = device ? device->GetWizardConfigHelper() : nullptr;
    if (!helper)
        return nullptr;
    return mode == 3 || mode == 6 ? helper->GetFirstFaderModule() : helper->GetDeskUnit();
}

void TWizKRHardwareFrm::UpdatePreview()
{
    Quorinfo_ns::TQuorFI trace(u"TWizKRHardwareFrm::UpdatePreview");
    // A failed preview leaves the page usable: the flag never stays set.
    const QScopedValueRollback<bool> updating(m_previewUpdating, true);
    // A null at any step is carried on rather than ending the method, so SetPartView is called in
    // that case too, with a null unit.
    Krd_ns::IIOUnit* showUnit = PreviewUnit(m_pageDevice, WizardMode(m_pageDevice));
    Krd_ns::IKRObject* object = showUnit ? showUnit->AsKRO() : nullptr;
    Bo_ns::IBlockObject* unit = object ? object->AsBO() : nullptr;
    // Reported with the call site, then passed on as the report's text.
    QuorReportedCall(__FILE__, "TWizKRHardwareFrm::UpdatePreview", __LINE__, "Painter->SetPartView(showUnit, NULL, 1)",
                     [&] { Painter->SetPartView(unit, nullptr, true, QPoint(0, 0), 1.0f, 1); });
}

void TWizKRHardwareFrm::ckbFlatFaderFrameClick()
{
    TEditControllerWizard* controller = GetWizardController();
    // Nothing is written while UpdatePreview is running, so a change it causes cannot come back as
    // an edit.
    if (m_previewUpdating || !controller)
        return;
    controller->SetProperty<bool>(ckbFlatFaderFrame->isChecked(), QStringLiteral("FaderFrameFlatMode"), nullptr,
                                  QString());
}

void TWizKRHardwareFrm::ckbSplitFaderFrameClick() {}

void TWizKRHardwareFrm::IOModuleRequest(Bo_ns::IBlockObject* element)
{
    // The callback passes on whatever element is being resolved; the cast picks out IO units, and
    // anything else, null included, ends without a pop-up.
    auto* unit = dynamic_cast<Krd_ns::IIOUnit*>(element);
    Krd_ns::IKRObject* unitObject = unit ? unit->AsKRO() : nullptr;
    Krd_ns::IKRObject* deviceObject = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    if (!unitObject || !deviceObject)
        return;
    // The frame goes when the pop-up has closed, also when showing it fails.
    auto frame = std::make_unique<TIOConfigFrm>(this, QLatin1StringView(kModuleConfigLayout));
    frame->AfterConstruction();
    // The ident pairs the module with its device: the unit's ID is narrowed to 16 bits, the
    // device's to 8.
    const Krd_ns::TBUnitItemIdent ident(quint16(unitObject->AsBO()->GetID()), 0, Krd_ns::TBUnitItemIdent::itUnitOrPort,
                                        nullptr, quint8(deviceObject->AsBO()->GetID()));
    frame->ShowUnit(m_pageDevice, ident);
    // The frame is deleted on return, so this call has to last until the pop-up is closed.
    // Deleting it also takes it off the page's child list, so the page does not delete it again.
    frame->ShowPopup(QStringLiteral("!L"));
}

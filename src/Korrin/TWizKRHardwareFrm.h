#pragma once
// The wizard's "Hardware" page: the property editor of the device's hardware choices above a
// preview of the console. The editor's frame type follows the device's wizard mode; the modes
// without a console (3 and 7) show the editor alone. When the editor asks the wizard controller
// for an IO module, the page shows the module's IO configuration in a modal pop-up. Main thread
// only.
#include "TKRWizardBase.h"

class QGroupBox;

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {
class IIOUnit;
class TQuorUnitPainter;
} // namespace Krd_ns

namespace Quor_ctrls {
class TQuorCheckBox;
}

class TWizKRHardwareFrm : public TKRWizardBase
{
    Q_OBJECT
public:
    static constexpr const char* kHardwareFrame = "WIZARD_KRHARDWARE";
    static constexpr const char* kPlemoraFrame = "WIZARD_KRHARDWARE_PLEMORA";
    // The layout name of the IO configuration a module request opens.
    static constexpr const char* kModuleConfigLayout = "TWizHWDefIOCfg";
    // The preview's background: grey, 102 in each channel.
    static constexpr quint32 kPreviewBackground = 0x666666;

    explicit TWizKRHardwareFrm(QWidget* owner = nullptr);
    ~TWizKRHardwareFrm() override;

    void OnDisableFrame() override;
    void OnEnableFrame() override;
    bool PrepareEditor(TQuorEditorContainer* container) override;
    QWidget* GetEditorParent() override;

    // Shows the module's IO configuration in a modal pop-up and frees it when the pop-up closes;
    // nothing for no module.
    void IOModuleRequest(Bo_ns::IBlockObject* element);
    void ckbFlatFaderFrameClick();
    void ckbSplitFaderFrameClick();

    // Whether the mode shows the editor alone, without the console preview.
    static bool IsEditorOnlyMode(quint8 mode) { return mode == 3 || mode == 7; }
    // The unit the preview shows in the mode: the first unit of the set-up's list in modes 3 and
    // 6, the desk unit otherwise.
    static Krd_ns::IIOUnit* PreviewUnit(Krd_ns::IBaseDevice* device, quint8 mode);

    QWidget* PropertiesContainer;
    QWidget* SubClientPanel;
    QGroupBox* gbConsole;
    QWidget* ConsoleOptionPanel;
    Quor_ctrls::TQuorCheckBox* ckbSplitFaderFrame;
    Quor_ctrls::TQuorCheckBox* ckbFlatFaderFrame;
    QWidget* PainterPanel;
    Krd_ns::TQuorUnitPainter* Painter;

private:
    void BuildLayout();
    void UpdatePreview();
    // The wizard controller the editor edits through; none when its data source is another.
    TEditControllerWizard* EditorWizardController() const;

    Krd_ns::IBaseDevice* m_pageDevice = nullptr;
    bool m_previewUpdating = false;
};

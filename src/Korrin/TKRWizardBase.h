#pragma once
// The base of the set-up wizard's pages. A control that stands for an element of the device's
// guided set-up data carries the element in its name (the key is the page's prefix, "_" and the
// name): the base shows the elements in the page's link fields and check boxes, writes every
// change as one action of the wizard controller, opens the source pop-ups for the "..." buttons,
// colours source fields that still want a value and keeps the cue add and cue split boxes of a
// monitor exclusive. A page lives only while its tab is shown; the host gives it the controller
// before it is enabled. Main thread only.
#include "IKRWizardFrame.h"
#include "TBaseFrame.h"

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class TQuorAudioLink;
class TQuorEditCtrlDragObject;
class TQuorLinkEdit;
class TQuorLogicLink;

namespace Krd_ns {
class IBaseDevice;
class ILogicID;
class TAudioID;
class TLogicID;
class TWizardData;
} // namespace Krd_ns

class TKRWizardBase : public TBaseFrame, public IKRWizardFrame
{
    Q_OBJECT
public:
    explicit TKRWizardBase(QWidget* owner = nullptr);
    ~TKRWizardBase() override;

    // IKRWizardFrame
    bool SetWizardController(TEditControllerWizard* controller) override;
    bool PrepareEditor(TQuorEditorContainer* container) override;

    // The control that receives the editor container's frame.
    virtual QWidget* GetEditorParent();
    // The source field a "..." button serves; none.
    virtual TQuorLinkEdit* GetLinkForButton(QAbstractButton* button);
    // The prefix of the page's element keys.
    virtual QString GetElementPrefix();
    // Every push button of the page opens the source pop-up of its link.
    virtual void HookButtons();
    virtual void InitLogicLinks();
    virtual void InitAudioLinks();
    virtual void InitCheckBoxes();
    virtual void LogicLinkChanged(TQuorLogicLink* link);
    virtual void AudioLinkChanged(TQuorAudioLink* link);
    virtual void SourceButtonClick(QAbstractButton* button);
    virtual void ControlValueChanged(QAbstractButton* control);
    virtual void CheckBoxClick(QCheckBox* box);
    virtual void UpdateLinkStates();
    virtual void UpdateLogicLinkState(TQuorLogicLink* link);
    virtual void UpdateAudioLinkState(TQuorAudioLink* link);

    // The key of the element a control stands for.
    QString ElementKey(const QObject* control);
    TEditControllerWizard* GetWizardController() const { return m_controller; }
    Krd_ns::IBaseDevice* GetDevice() const { return m_device; }
    TQuorEditorContainer* GetEditorContainer() const { return m_editor.get(); }
    bool IsUpdating() const { return m_updating; }

    // A page's source fields and their "..." buttons, one line high; fields take no tab stop.
    static constexpr int kSourceLineHeight = 21;
    template <class TLink>
    static TLink* MakeSourceLink(QWidget* parent, const QString& name, const char* hint, int x, int y, int width)
    {
        auto* link = new TLink(parent);
        link->setObjectName(name);
        link->setGeometry(x, y, width, kSourceLineHeight);
        link->setFocusPolicy(Qt::NoFocus);
        SetHintKey(link, hint);
        return link;
    }
    static QPushButton* MakeSourceButton(QWidget* parent, const QString& name, const char* hint, int x, int y);
    // The key of the control's hint text.
    static void SetHintKey(QWidget* control, const char* key);
    // Fills the page with a frameless scroll area and answers the widget inside it, which takes
    // the page's controls: the page scrolls when they want more than the host's area.
    QWidget* MakeScrollingContent();

    // The source field colours.
    static void SetLinkColor(QWidget* link, bool needsValue);
    // Whether a field shows a source: a logic field its bound value, an audio field its bound one.
    static bool HasLogicID(const TQuorLogicLink* link);
    static bool HasAudioID(const TQuorAudioLink* link);

protected:
    // The device's guided set-up data; none without a device.
    Krd_ns::TWizardData* WizardData() const;
    // The selected device of the program.
    static Krd_ns::IBaseDevice* SelectedDevice();
    // The device's guided set-up mode ("WizMode"); 0 without a device.
    static quint8 WizardMode(Krd_ns::IBaseDevice* device);
    // One action of the wizard controller with the parameters the filler sets; false without a
    // controller or when the action did not run.
    bool RunWizardAction(int action, const std::function<void(TQuorEditCtrlDragObject*)>& fill);
    // The program's source pop-ups, aimed at the field and at the value given.
    static void ShowLogicPopup(TQuorLogicLink* link, const Krd_ns::ILogicID* value);
    static void ShowAudioPopup(TQuorAudioLink* link, const Krd_ns::TAudioID* value);

private:
    void ShowLogicElement(TQuorLogicLink* link);
    void ShowAudioElement(TQuorAudioLink* link);

    bool m_updating = false;
    std::unique_ptr<TQuorEditorContainer> m_editor;
    TEditControllerWizard* m_controller = nullptr;
    Krd_ns::IBaseDevice* m_device = nullptr;
    // What the fields show: the page's own copies of the elements' values, as an undo step
    // replaces the elements themselves while the page is shown.
    std::map<const QObject*, std::unique_ptr<Krd_ns::TLogicID>> m_shownLogic;
    std::map<const QObject*, std::unique_ptr<Krd_ns::TAudioID>> m_shownAudio;
};

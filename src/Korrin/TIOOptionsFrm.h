/*
 * Declares the frame through which a user sees and changes the settings of the signal handed to
 * SetObject. The widgets are public members, each settings panel being a QWidget with its controls
 * as further members, while the current object, its IO type and its direction are private state
 * shared by the fill methods and the handlers. Handlers named after a control take the user's
 * choice, and the private Exec methods carry a property name, value or action number towards a
 * controller. The frame owns its controllers, its editor container and its panel list through
 * unique_ptr and lends out raw pointers or a reference.
 */
#pragma once
// The options of one signal of an IO unit (an audio channel or a logic signal), as a column of
// panels that the hardware database chooses from the signal's IO type. Every change is an action
// of the signals controller, so each is one undo step. Main thread only.
#include "TBaseFrame.h"

#include "ListObject.h"

#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TEditControllerFaderChs;
class TEditControllerPropMan;
class TQuorAudioLink;
class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;
class TQuorEditCtrlOUnitBase;
class TQuorEditorContainer;
class TQuorLogicLink;

namespace Krd_ns {
class IBaseDevice;
class IIOLogic;
class IKRChannel;
class IKRObject;
class TAudioID;
class TFaderCh;
class TIOChannel;
} // namespace Krd_ns

class TIOOptionsFrm : public TBaseFrame
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 385;
    // Sets the length of the ML array. Its entries start as null, so raising this number also
    // needs code that creates the extra boxes.
    static constexpr int kMuteLogicBoxes = 5;
    // The IO types of logic signals: outputs and inputs.
    static constexpr qint32 kIOTypeGPO = 9;
    static constexpr qint32 kIOTypeGPI = 8;
    static constexpr qint32 kLowestLevel = -30;
    static constexpr qint32 kLowestInputLevel = -6;
    static constexpr qint32 kLevelReserve = 24;

    explicit TIOOptionsFrm(QWidget* owner = nullptr);
    // Defined in the source file because the controllers held by unique_ptr are just forward
    // declared here, and deleting them needs their complete types.
    ~TIOOptionsFrm() override;

    // Follows the selected signal; the IO configuration gives it the signals controller as its
    // context controller.
    TEditControllerPropMan* GetPropController() const { return m_propController.get(); }
    // These getters lend pointers that the frame's unique_ptr members own. Callers must not delete
    // them or keep them beyond the frame's life.
    TEditControllerFaderChs* GetFaderChController() const { return m_faderChController.get(); }
    TQuorEditCtrlOUnitBase* GetUnitController() const { return m_unitController.get(); }
    TQuorEditorContainer* GetEditorContainer() const { return m_editors.get(); }

    void SetObject(Krd_ns::IKRObject* object, bool force);
    void UpdatePanels(bool force);

    Krd_ns::IKRObject* GetObject() const { return m_object; }
    // Is -1 until a type has been stored, a value that matches neither kIOTypeGPO nor kIOTypeGPI.
    qint32 GetIOType() const { return m_ioType; }
    const QString& GetIOTypeName() const { return m_ioTypeName; }
    // Dereferences the unique_ptr without a test, so the list has to exist before the first call.
    // The reference is good for as long as the frame keeps that list.
    const Bo_ns::TObjectsList& PanelList() const { return *m_panels; }
    // Null as long as no fader channel has been stored, so callers have to test the result.
    Krd_ns::TFaderCh* GetFaderCh() const { return m_faderCh; }

    // Both overrides are empty on purpose of the interface: enabling or disabling the frame
    // triggers no work of its own here.
    void OnEnableFrame() override {}
    void OnDisableFrame() override {}
    void OnGroupPanelShown(QWidget* panel) override;

    // Form handlers: the user's choices.
    void cbFormatSelect();
    void cbSrcSelect();
    void cbSDISrcSelect();
    void cbSDIAudiogroupSelect();
    void cbDigiModeSelect();
    void cbDigiOutModeSelect();
    void cbDitherSelect();
    void cbGPISelect();
    void cbHeadroomSelect();
    void cbHeadroom250Select();
    // The clicked box is passed in because the boxes of ML have this one handler between them,
    // unlike the combo boxes, which each have a handler of their own.
    void ML1Click(QCheckBox* box);
    void Button1Click();
    void Button3Click();
    void ASourceLIDChange();
    void ASourceRIDChange();
    void Button2Click();
    void GPOSourceIDChange();
    void ckDirectACIClick();
    void cb3185_48VClick();
    void cbChFixedClick();
    void Button4Click();
    void ALSubscriptionIDChange();
    void ckbAddInputPoolClick();
    // Takes the box for the same reason as ML1Click: the two selector-list boxes share the
    // handler, and the argument tells which one was clicked.
    void ckbAddToSelectorList1Click(QCheckBox* box);

    QGroupBox* GroupBox1;
    QScrollArea* ScrollBox1;
    // The widget pointers from here on have no initialiser, ML excepted, so the constructor must
    // assign each one before any method reads it.
    QWidget* IOP_None;
    QWidget* IOP_Info;
    QWidget* IOP_Label;
    QWidget* IOP_Format;
    QWidget* IOP_NoOptions;
    QWidget* IOP_Source;
    QWidget* IOP_SRC;
    QWidget* IOP_SDI_SRC;
    QWidget* IOP_SDI_AudioGroup;
    QWidget* IOP_DigiMode;
    QWidget* IOP_DigiOutMode;
    QWidget* IOP_Dither;
    QWidget* IOP_PullUp;
    QWidget* IOP_MuteLogic;
    QWidget* IOP_GPOSource;
    QWidget* IOP_Headroom;
    QWidget* IOP_Headroom250;
    QWidget* IOP_FaderChannel;
    QWidget* IOP_DirectACI;
    QWidget* IOP_WizardView;
    QWidget* IOP_Mic3185;
    QWidget* IOP_FIXEDAES67;
    QWidget* IOP_ABONNEMENT;
    QLabel* InfoLabel;
    QLineEdit* LabelEdit;
    QLabel* GUNLabel;
    QComboBox* cbFormat;
    QLabel* lblSourceL;
    QLabel* lblSourceR;
    TQuorAudioLink* ASourceL;
    TQuorAudioLink* ASourceR;
    QPushButton* Button1;
    QPushButton* Button3;
    QComboBox* cbSrc;
    QComboBox* cbSDISrc;
    QLabel* lblSDIAudiogroup;
    QComboBox* cbSDIAudiogroup;
    QComboBox* cbDigiMode;
    QComboBox* cbDigiOutMode;
    QComboBox* cbDither;
    QComboBox* cbGPI;
    std::array<QCheckBox*, kMuteLogicBoxes> ML{};
    TQuorLogicLink* GPOSource;
    QPushButton* Button2;
    QComboBox* cbHeadroom;
    QComboBox* cbHeadroom250;
    QCheckBox* ckDirectACI;
    QCheckBox* cb3185_48V;
    QCheckBox* cbChFixed;
    TQuorAudioLink* ALSubscription;
    QPushButton* Button4;
    QCheckBox* ckbAddToSelectorList1;
    QCheckBox* ckbAddToSelectorList2;
    QFrame* Bevel1;
    QCheckBox* ckbAddInputPool;
    QWidget* PanelFaderCh;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakePanel(const char* name, int height);
    // The last argument is an optional way out for the caption's label. Callers that don't need to
    // change the caption later leave it null.
    QComboBox* MakeCombo(QWidget* panel, const char* name, const QString& caption, QLabel** label = nullptr);
    QCheckBox* MakeCheck(QWidget* panel, const char* name, const QString& caption);
    void InitComboBox(QComboBox* combo, const QString& group);
    qint32 IOTypeOf(Krd_ns::IKRObject* object);
    void FillHeadroom(QComboBox* combo, bool limited);
    void FillMuteLogics();
    void FillSources();
    void FillGPOSource();
    void FillSubscription();
    void FillWizardView();
    void ShowFaderCh(Krd_ns::TFaderCh* channel);
    void FaderChannelHeightChanged();
    // Action 58 of the signals controller with the property, its value and its text.
    void ExecChangeProperty(QObject* sender, const QString& name, qint32 value, const QString& text);
    void ExecComboProperty(QComboBox* combo, const QString& name);
    void ExecCheckProperty(QCheckBox* box, const QString& name);
    void ExecUnitAction(uint32_t action, QComboBox* combo);
    // One method serves both ASourceL and ASourceR, and the flag says which side the link stands
    // for.
    void ExecSource(TQuorAudioLink* link, bool left);
    void AimAudioFrame(TQuorAudioLink* link, Krd_ns::TAudioID* current);
    void OnPropActionState(TQuorEditCtrlDragObject* params, int32_t state, uint32_t action);
    void OnFaderChActionState(TQuorEditCtrlDragObject* params, int32_t state, uint32_t action);
    bool BeforeFaderChAction(uint32_t action);
    // The controller the edits go to; none without one.
    TQuorEditControllerBase* Signals() const;
    bool WizTypeSet() const;
    qint32 MaxLevelIn() const;
    qint32 MaxDBu() const;
    quint32 InputPoolID() const;
    Krd_ns::TFaderCh* LookUpFaderCh();

    QString m_ioTypeName;
    qint32 m_ioType = -1;
    bool m_ioOutput = false; // the panels of an output differ from an input's of the same type
    int m_captionWidth = 0;
    // This group of raw pointers starts as null, which is the state of a frame that has not been
    // given an object yet.
    Krd_ns::IBaseDevice* m_device = nullptr;
    Krd_ns::IKRObject* m_object = nullptr;
    Krd_ns::IKRChannel* m_channel = nullptr;
    Krd_ns::IIOLogic* m_logic = nullptr;
    quint32 m_maxMuteLogics = 0;
    quint32 m_maxFaderChs = 0;
    bool m_updating = false;
    Krd_ns::TFaderCh* m_faderCh = nullptr;
    bool m_faderChActionRunning = false;
    // Whether the fader-channel controller's running Add or Remove succeeded.
    bool m_faderChActionSucceeded = false;
    // Members are destroyed in reverse order of declaration: the editor container goes first, then
    // the unit, fader-channel and property controllers, and the panel list last. The controllers
    // are thus still alive while the container is torn down, and child widgets go later still, in
    // the QWidget base. Keep this order when adding members.
    std::unique_ptr<Bo_ns::TObjectsList> m_panels;
    std::unique_ptr<TEditControllerPropMan> m_propController;
    std::unique_ptr<TEditControllerFaderChs> m_faderChController;
    std::unique_ptr<TQuorEditCtrlOUnitBase> m_unitController;
    std::unique_ptr<TQuorEditorContainer> m_editors;
};

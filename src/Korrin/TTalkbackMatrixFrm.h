#pragma once
// The talkback matrix of the active project as an editor of its own: the talkback system's
// settings (matrix device, limiter, timeout) from the editors of its class, the matrix grid whose
// cells switch connections, priorities and list entries, the buttons of the grid's member and
// row actions, and the selected member's source and red-light logic, picked in the program's
// source windows. The talkback controller and the settings' controller make every change; the
// frame only binds its controls to them. Main thread only.
#include "TBaseFrame.h"
#include "TQuorEditCtrlInitTypeSingleLogicSingleAudio.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TEditControllerPropMan;
class TEditControllerTalkback;
class TQuorAudioLink;
class TQuorEditorContainer;
class TQuorLogicLink;
namespace Krd_ns {
class TAudioID;
class TLogicID;
class TTalkbackSystem;
} // namespace Krd_ns
namespace Quor_ctrls {
class TQuorGrid;
}

class TTalkbackMatrixFrm : public TBaseFrame
{
    Q_OBJECT
public:
    // The editors of the talkback system's class.
    static constexpr const char* kSystemFrame = "TTALKBACKSYSTEM";

    explicit TTalkbackMatrixFrm(QWidget* owner = nullptr);
    ~TTalkbackMatrixFrm() override;

    QString GetCaption() override { return QStringLiteral("Talkback Matrix"); }
    QString GetPopupCaption() override { return GetCaption(); }

    // The talkback system of the active project; none without a project.
    static Krd_ns::TTalkbackSystem* ActiveSystem();

    TEditControllerTalkback* Controller() const { return m_talkback.get(); }
    TEditControllerPropMan* SystemController() const { return m_system.get(); }

    QGroupBox* GroupSystem;
    QWidget* PanelSystem;
    Quor_ctrls::TQuorGrid* TalkbackGrid;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnListAll;
    QPushButton* btnListNone;
    QPushButton* btnListUnassigned;
    QLabel* LabelSource;
    TQuorAudioLink* SourceLink;
    QPushButton* btnSelectSource;
    QLabel* LabelRedLight;
    TQuorLogicLink* RedLightLink;
    QPushButton* btnSelectRedLight;

protected:
    void OnEnableFrame() override;
    void OnDisableFrame() override;

private:
    // The selected member's values into the two link fields (copies: the fields never hold data).
    void ShowSelectedMember();
    void SourceChanged();
    void RedLightChanged();

    TQuorEditCtrlInitTypeSingleLogicSingleAudio m_init;
    std::unique_ptr<TEditControllerTalkback> m_talkback;
    std::unique_ptr<TEditControllerPropMan> m_system;
    std::unique_ptr<TQuorEditorContainer> m_editors;
    std::unique_ptr<Krd_ns::TAudioID> m_shownSource;
    std::unique_ptr<Krd_ns::TLogicID> m_shownRedLight;
    bool m_showing = false;
};

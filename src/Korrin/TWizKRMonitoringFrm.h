#pragma once
// The wizard's "Monitoring" page: how incoming talkback reaches the monitor outputs of the
// device (per monitor output and talkback a condition, a source and two dim options), the mono
// switches of the monitors, cue add and cue split of the first monitor, dim and mute conditions
// and the default of the cue-split potentiometer. Every control is an element of the guided
// set-up data under the key "WIZARD_MON_" and its name; the page base reads and writes them.
// The device's wizard mode may hide controls by name and set the height of the talkback group.
// Main thread only.
#include "TKRWizardBase.h"

#include <QString>

#include <map>

class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TWizKRMonitoringFrm : public TKRWizardBase
{
    Q_OBJECT
public:
    static constexpr int kMainOptionsHeight = 498;
    static constexpr int kGroupGap = 10;
    static constexpr int kPotMinimum = -101;
    static constexpr int kPotMaximum = 0;
    // The device constant's answer for a name it does not define.
    static constexpr quint32 kConstNotDefined = 0x7FFFFFFA;

    explicit TWizKRMonitoringFrm(QWidget* owner = nullptr);
    ~TWizKRMonitoringFrm() override;

    void OnDisableFrame() override;
    void OnEnableFrame() override;
    TQuorLinkEdit* GetLinkForButton(QAbstractButton* button) override;
    QString GetElementPrefix() override;
    void UpdateLinkStates() override;
    void UpdateLogicLinkState(TQuorLogicLink* link) override;
    void UpdateAudioLinkState(TQuorAudioLink* link) override;
    void EditDefaultChange();

    // The link each "..." button serves, by the buttons' and links' names.
    static const std::map<QString, QString>& ButtonLinks();

    QGroupBox* PanelMainOptions;
    QWidget* Panel5;
    QWidget* PanelMonitor1;
    QWidget* PanelMonitor2;
    QWidget* PanelMonitor3;
    QWidget* Panel2;
    QWidget* PanelMonitors;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QLineEdit* EditDefault;
    QSpinBox* UDDefault;

private:
    void BuildLayout();
    void HideControlsOfMode(quint8 mode);
    void PlaceAdditionalOptions(quint8 mode);

    Krd_ns::IBaseDevice* m_pageDevice = nullptr;
    bool m_pageUpdating = false;
};

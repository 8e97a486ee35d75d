#pragma once
// The options of the IO unit selected in the unit tree of the IO configuration: type and
// description, name, mounting location, operation mode, the types it may be exchanged for, level
// adjust of its digital and analog channels, headroom, power consumption, its property groups and
// its XML-defined option editor. The hardware database names the panels shown for the unit's part
// and mode. The frame follows the unit browse controller as its slave and changes the unit only
// through that controller's actions, each one undo step. Main thread only.
#include "TBaseFrame.h"
#include "TQuorEdSlaveVclAdapter.h"

#include "ListObject.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TPropertyFrm;
class TQuorEditCtrlIOUnitBrowse;
class TQuorEditCtrlDragObject;
class TXMLGUIFrm;

namespace Krd_ns {
class IIOUnit;
}

class TUnitOptionsFrm : public TBaseFrame
{
    Q_OBJECT
public:
    static constexpr quint32 kMsgOutputRoutings = 0x6002005A;
    static constexpr int kPanelWidth = 380;
    static constexpr int kXMLPanelWidth = 734;
    // The level list's item of channels whose levels differ.
    static constexpr qint32 kVariousLevels = 128;
    static constexpr qint32 kLowestLevel = -30;
    // A part resource that is not set.
    static constexpr qint32 kResourceNotSet = 0x7FFFFFFA;
    static constexpr const char* kGUIFrameType = "GUI_FRAME_UNITOPTIONS";

    explicit TUnitOptionsFrm(QWidget* owner = nullptr);
    ~TUnitOptionsFrm() override;

    // The controller whose selected unit the frame shows; none shows no unit.
    void SetBrowseController(TQuorEditCtrlIOUnitBrowse* controller);
    TQuorEditCtrlIOUnitBrowse* GetBrowseController() const { return m_browse; }
    void ShowUnitOptions(Krd_ns::IIOUnit* unit, bool force);
    Krd_ns::IIOUnit* GetUnit() const { return m_unit; }
    quint32 GetPartID() const { return m_partID; }
    const Bo_ns::TObjectsList& PanelList() const { return *m_panels; }

    // "Power Consumption: ..." of the figures in milliwatts, or of a unit that cannot report.
    static QString PowerInfoText(bool known, qint32 capacity, qint32 consumption, qint32 remaining);

    void OnEnableFrame() override;
    void OnDisableFrame() override;
    void OnGroupPanelShown(QWidget* panel) override;

    // Form handlers: the user's choices.
    void cbLocationSelect();
    void cbModesSelect();
    void cbSubTypesSelect();
    void cbDigiLevelSelect();
    void cbAnalogLevelSelect();
    void cbHeadroom250Select();

    TPropertyFrm* PropertyFrame() const { return m_propertyFrame; }
    TXMLGUIFrm* XMLGUIFrame() const { return m_xmlFrame; }

    QGroupBox* GroupBox1;
    QScrollArea* ScrollBox1;
    QWidget* UOP_Info;
    QWidget* UOP_Name;
    QWidget* UOP_LinkName;
    QWidget* UOP_Location;
    QWidget* UOP_PowerInfo;
    QWidget* UOP_Mode;
    QWidget* UOP_DigiLevel;
    QWidget* UOP_AnalogLevel;
    QWidget* UOP_Headroom250;
    QWidget* UOP_Props;
    QWidget* UOP_SubTypes;
    QWidget* UOP_XMLOpt;
    QLabel* lblType;
    QLabel* lblDescription;
    QLineEdit* EditName;
    QLineEdit* LinkName;
    QComboBox* cbLocation;
    QComboBox* cbModes;
    QComboBox* cbDigiLevel;
    QComboBox* cbAnalogLevel;
    QComboBox* cbHeadroom250;
    QComboBox* cbSubTypes;
    QLabel* lblPowerInfo;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakePanel(const char* name, int height);
    QComboBox* MakeCombo(QWidget* panel, const char* name, const QString& caption);
    void OnBrowseUpdate(TQuorEditControllerBase* master, uint32_t reason);
    void FillInfo();
    void FillName(QLineEdit* edit);
    void FillLocation();
    void FillModes();
    void FillSubTypes();
    void FillLevel(QComboBox* combo, bool digital);
    void FillHeadroom();
    void FillProperties();
    void ShowXMLOptions();
    void OnXMLActionState(TQuorEditCtrlDragObject* params, int32_t state, uint32_t action);
    void PropertyWordsChanged();
    Krd_ns::IIOUnit* BrowseSelectedUnit() const;
    void RelayoutPanels();

    quint32 m_partID = 0;
    Krd_ns::IIOUnit* m_unit = nullptr;
    std::unique_ptr<Bo_ns::TObjectsList> m_panels;
    std::unique_ptr<Bo_ns::TObjectsList> m_modes;
    TPropertyFrm* m_propertyFrame = nullptr;
    TQuorEditCtrlIOUnitBrowse* m_browse = nullptr;
    TQuorEdSlaveVclAdapter m_adapter;
    // Part type and mode of each item of cbSubTypes.
    std::vector<std::pair<quint32, quint32>> m_subTypes;
    TXMLGUIFrm* m_xmlFrame = nullptr;
    // The unit's option words the property frame edits.
    std::vector<quint32> m_words;
    bool m_filling = false;
};

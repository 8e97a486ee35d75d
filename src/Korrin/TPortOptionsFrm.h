#pragma once
// The options of one port of an IO unit: its name, the ports it can be connected to with buttons
// that connect and disconnect it, the port it is connected to, and up to two check boxes that the
// hardware database defines for the port's interface. Which panels show is the interface's data.
// Every change is an action of the connect controller or of the unit browser. Main thread only.
#include "TBaseFrame.h"
#include "TQuorEditCtrlInitIOUnitBase.h"

#include "UnitItemIdent.h"

#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class TQuorEditCtrlOUnitConnect;
class TVTFilterableStringTree;

namespace Bo_ns {
class TObjectsList;
}
namespace Krd_ns {
class IBaseDevice;
class IIOUnit;
class TQuorUnitDragCtrlObj;
} // namespace Krd_ns

class TPortOptionsFrm : public TBaseFrame
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 398;
    // The result a connect request's check gives when the connection is allowed, and an action's
    // result when it was carried out.
    static constexpr int kCheckAllowed = 1;
    static constexpr int kSucceeded = 3;

    explicit TPortOptionsFrm(QWidget* owner = nullptr);
    ~TPortOptionsFrm() override;

    // 0 edits the connection, 1 shows it, anything else switches the connect controller off.
    void SetPortMode(int mode);
    int GetPortMode() const { return m_mode; }
    void ShowPort(Krd_ns::IBaseDevice* device, bool force, const Krd_ns::TUnitItemIdent& port);
    const Krd_ns::TUnitItemIdent& GetPort() const { return m_port; }
    const Bo_ns::TObjectsList& PanelList() const { return *m_panels; }
    int GetConnectedIndex() const { return m_connectedIndex; }
    TQuorEditCtrlOUnitConnect* GetConnectController() const { return m_connect.get(); }
    Krd_ns::TQuorUnitDragCtrlObj* GetDragObject() const { return m_drag.get(); }

    void OnEnableFrame() override;
    void OnGroupPanelShown(QWidget* panel) override;

    // Form handlers.
    void EditNameChange();
    void sbtnConClick();
    void sbtnDConClick();
    void PO_CB1Click(QCheckBox* box);
    // Asks for and runs the connect action that fits the target entry; the target is one of the
    // controller's entries or none.
    bool ConnectRequest(Bo_ns::IQuorEditObject* target);

    QGroupBox* GroupBox1;
    QScrollArea* ScrollBox1;
    QWidget* UPO_Name;
    QWidget* UPO_EditConnect;
    QWidget* UPO_ShowConnect;
    QWidget* UPO_CheckBox1;
    QWidget* UPO_CheckBox2;
    QLineEdit* EditName;
    TVTFilterableStringTree* VSTCmpIdts;
    QToolButton* sbtnCon;
    QToolButton* sbtnDCon;
    QLabel* TxtConPort;
    QCheckBox* PO_CB1;
    QCheckBox* PO_CB2;
    QLabel* CB1Dbg1;
    QLabel* CB1Dbg2;
    QLabel* CB2Dbg1;
    QLabel* CB2Dbg2;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakePanel(const char* name, int height, const QString& caption);
    void FollowController();
    void UpdateButtons();
    Krd_ns::IIOUnit* PortUnit() const;
    void FillCheckBox(QCheckBox* box, QLabel* enabledLabel, QLabel* checkedLabel, const QString& key);

    Krd_ns::TUnitItemIdent m_port;
    Krd_ns::IBaseDevice* m_device = nullptr;
    std::unique_ptr<Bo_ns::TObjectsList> m_panels;
    int m_connectedIndex = -1;
    std::unique_ptr<Krd_ns::TQuorUnitDragCtrlObj> m_drag;
    int m_mode = -1;
    TQuorEditCtrlInitIOUnitBase m_init;
    std::unique_ptr<TQuorEditCtrlOUnitConnect> m_connect;
    // The boxes whose option lists give them a click handler.
    bool m_clickable[2] = {false, false};
};

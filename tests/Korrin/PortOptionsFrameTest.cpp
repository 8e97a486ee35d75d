// The options of one port of a seed project's mic/line module: the panels its interface lists or
// the default ones, the connection panel of each mode, the check boxes an interface defines, and
// a connect request the controller refuses.
#include "MappedUnitsFixture.h"
#include "MicLineUnit.h"

#include "TPortOptionsFrm.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TQuorEditCtrlOUnitConnect.h"
#include "TQuorUnitDragCtrlObj.h"

#include "BUnitItemIdent.h"
#include "IOUnit.h"
#include "NetDevice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Drives the port options frame against a real mic/line unit, number 5 on the fixture's device,
// and reads the outcome from the frame's widgets, its drag object and the unit itself. Most tests
// set a mode, call ShowPort and then look at the panels. The connection tests first give the
// frame's connect controller a unit and port, select a list entry and call the button handlers
// directly. A mode change is followed by ShowPort before anything is read. Each test gets a new
// unit, parent and frame.
class PortOptionsFrame : public MappedUnitsFixture
{
protected:
    // The base runs first because the unit is added to its device. If the unit cannot be added,
    // the assertion ends the setup with the frame still null, and googletest skips the test body.
    void SetUp() override
    {
        MappedUnitsFixture::SetUp();
        mic = AddMicLineUnit(device, 5, QStringLiteral("Mic"));
        ASSERT_NE(mic, nullptr);
        frame = std::make_unique<TPortOptionsFrm>(&parent);
        parent.resize(440, 500);
        frame->resize(440, 500);
    }
    // The frame goes before the base fixture is torn down, because it has been shown the device
    // and its controller may have been given the unit. Resetting a null frame after a failed setup
    // does nothing.
    void TearDown() override
    {
        frame.reset();
        MappedUnitsFixture::TearDown();
    }
    QStringList VisiblePanels()
    {
        QStringList names;
        // The order of this list is the order of the result, so expected lists must follow it.
        // isVisibleTo tells whether a panel would show if the frame did; isVisible would also
        // depend on the parent, which is not shown here.
        for (QWidget* panel : {frame->UPO_Name, frame->UPO_EditConnect, frame->UPO_ShowConnect,
                               frame->UPO_CheckBox1, frame->UPO_CheckBox2})
            if (panel->isVisibleTo(frame.get()))
                names << panel->objectName();
        return names;
    }

    // Not owned: the fixture only keeps the pointer that adding the unit returned.
    TIOUnit* mic = nullptr;
    // Declared before the frame, so it is destroyed after it. A Qt parent deletes the children it
    // still has, which must not happen to a widget the unique_ptr also deletes.
    QWidget parent;
    std::unique_ptr<TPortOptionsFrm> frame;
};

// One frame serves all rows, so a row also checks that panels of the row before are hidden again:
// port 3 goes from UPO_ShowConnect in mode 1 to the name alone in mode 2.
TEST_F(PortOptionsFrame, InterfaceListsNameThePanelsOfEachMode)
{
    const struct
    {
        quint16 port;
        int mode;
        QStringList panels;
    } cases[] = {
        // The inputs list no port options: the name and the default ones.
        {3, 0, {"UPO_Name", "UPO_EditConnect"}},
        {3, 1, {"UPO_Name", "UPO_ShowConnect"}},
        {3, 2, {"UPO_Name"}},
        // The network port lists its own.
        {1, 0, {"UPO_Name", "UPO_EditConnect", "UPO_CheckBox1", "UPO_CheckBox2"}},
        {1, 1, {"UPO_Name", "UPO_ShowConnect", "UPO_CheckBox1", "UPO_CheckBox2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("port %1 mode %2").arg(c.port).arg(c.mode).toStdString());
        frame->SetPortMode(c.mode);
        frame->ShowPort(device, true, TUnitItemIdent(5, c.port));
        EXPECT_EQ(VisiblePanels(), c.panels);
    }
    // The last row left mode 1, so mode 0 is set again before the panel list is read.
    frame->SetPortMode(0);
    frame->ShowPort(device, true, TUnitItemIdent(5, 3));
    QStringList listed;
    for (const Bo_ns::TListObject& entry : frame->PanelList())
        listed << entry.Caption();
    // UPO_CONNECT is in the panel list, though VisiblePanels does not ask for it. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(listed, (QStringList{"UPO_Name", "UPO_CONNECT", "UPO_EditConnect"}));
    EXPECT_EQ(frame->EditName->text(), mic->GetInterfaceName(3));
}

TEST_F(PortOptionsFrame, WithoutDeviceNoPanelShows)
{
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));
    // Makes sure there were panels to hide; otherwise the empty result below would prove nothing.
    ASSERT_FALSE(VisiblePanels().isEmpty());
    frame->ShowPort(nullptr, true, TUnitItemIdent(5, 1));
    EXPECT_TRUE(VisiblePanels().isEmpty());
    EXPECT_EQ(frame->PanelList().Size(), 0);
}

TEST_F(PortOptionsFrame, CheckBoxOptionsOfFiveElementsFillTheBoxAndFourLeaveIt)
{
    // Set before ShowPort, so that any caption written to the second box would show.
    frame->PO_CB2->setText(QStringLiteral("untouched"));
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));
    EXPECT_EQ(frame->PO_CB1->text(), QStringLiteral("Redundant link"));
    EXPECT_TRUE(frame->PO_CB1->isEnabled());
    EXPECT_FALSE(frame->PO_CB1->isChecked());
    EXPECT_EQ(frame->CB1Dbg1->text(), QStringLiteral("Enabled = {1} = 1"));
    EXPECT_EQ(frame->CB1Dbg2->text(), QStringLiteral("Checked = {0} = 0"));
    // A property that was never set reads as 0, so this also fails when the box got no tag.
    EXPECT_NE(frame->PO_CB1->property("Tag").toLongLong(), 0);
    // Four elements: the caption stays and a click asks for nothing.
    EXPECT_EQ(frame->PO_CB2->text(), QStringLiteral("untouched"));
    const quint32 before = mic->GetModeBits();
    frame->PO_CB2->click();
    EXPECT_EQ(mic->GetModeBits(), before);
    // The diagnostic labels hide when the frame is shown.
    frame->EnableFrame();
    EXPECT_FALSE(frame->CB1Dbg1->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->CB2Dbg2->isVisibleTo(frame.get()));
}

TEST_F(PortOptionsFrame, TargetNotListedIsADisconnectThatStopsAtARefusedCheck)
{
    TQuorEditCtrlOUnitConnect* connect = frame->GetConnectController();
    connect->SetContext(mic->AsBO(), true, nullptr);
    connect->SetPort(3, true);
    frame->ShowPort(device, true, TUnitItemIdent(5, 3));
    // A port of a unit the list does not hold.
    TBUnitItemIdent stranger(99, 1, TBUnitItemIdent::itUnitOrPort);
    // The request names unit 99, which becomes the target, with the mic's unit 5 as the peer. The
    // edit type stays at the accept step and does not reach uet_DisconnectUnit, as it does after a
    // completed disconnect.
    EXPECT_FALSE(frame->ConnectRequest(&stranger));
    TQuorUnitDragCtrlObj* drag = frame->GetDragObject();
    EXPECT_EQ(drag->FEditType, uet_DisconnectUnitAccept);
    EXPECT_NE(drag->FEditResult, uer_Accepted);
    EXPECT_EQ(drag->GetTargetIdent().Unit, 99);
    EXPECT_EQ(drag->GetPeerIdent().Unit, 5);
    EXPECT_EQ(mic->GetConnectedUnit(3), nullptr);
}

TEST_F(PortOptionsFrame, ButtonsStartDisabledWithNothingConnected)
{
    frame->ShowPort(device, true, TUnitItemIdent(5, 3));
    EXPECT_FALSE(frame->sbtnCon->isEnabled());
    EXPECT_FALSE(frame->sbtnDCon->isEnabled());
    EXPECT_EQ(frame->sbtnCon->toolTip(), QStringLiteral("Connect selected port."));
    EXPECT_EQ(frame->sbtnDCon->toolTip(), QStringLiteral("Disconnect selected port."));
}

TEST_F(PortOptionsFrame, ConnectingAListedPortThenDisconnectingIt)
{
    TQuorEditCtrlOUnitConnect* connect = frame->GetConnectController();
    connect->SetContext(mic->AsBO(), true, nullptr);
    connect->SetPort(1, true);
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));
    // The entry of A's first network port.
    const TBUnitItemIdent wanted(2, 1, TBUnitItemIdent::itUnitOrPort, nullptr, quint8(device->AsBO()->GetID()));
    int32_t index = -1;
    Bo_ns::IQuorEditObject* target = connect->FindListObject(&wanted, index, nullptr);
    // Checked before the index is used: the initial -1 would turn into 4294967295 in the unsigned
    // cast.
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(connect->SelectByIndex(uint32_t(index)));
    EXPECT_TRUE(frame->sbtnCon->isEnabled());
    EXPECT_FALSE(frame->sbtnDCon->isEnabled());

    frame->sbtnConClick();
    EXPECT_EQ(frame->GetDragObject()->FEditType, uet_ConnectUnit);
    EXPECT_EQ(frame->GetDragObject()->FEditResult, uer_Success);
    // The cast gives both sides the same interface pointer type for the comparison.
    EXPECT_EQ(mic->GetConnectedUnit(1), static_cast<IIOUnit*>(a));

    // The panels read the connection again: the peer is the connected entry, and the other mode
    // names it.
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));
    ASSERT_GE(frame->GetConnectedIndex(), 0);
    ASSERT_TRUE(connect->SelectByIndex(uint32_t(frame->GetConnectedIndex())));
    EXPECT_FALSE(frame->sbtnCon->isEnabled());
    EXPECT_TRUE(frame->sbtnDCon->isEnabled());
    frame->SetPortMode(1);
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));
    EXPECT_EQ(frame->TxtConPort->text(), QStringLiteral(" A.Net 1"));
    frame->SetPortMode(0);
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));

    frame->sbtnDConClick();
    EXPECT_EQ(frame->GetDragObject()->FEditType, uet_DisconnectUnit);
    EXPECT_EQ(mic->GetConnectedUnit(1), nullptr);
    frame->SetPortMode(1);
    frame->ShowPort(device, true, TUnitItemIdent(5, 1));
    EXPECT_EQ(frame->TxtConPort->text(), QStringLiteral("(not connected)"));
}

TEST_F(PortOptionsFrame, TypingAPortNameRenamesThePortThroughTheUnitBrowser)
{
    auto* browser = Open<TQuorEditCtrlIOUnitBrowse>(mic->AsBO());
    browser->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmUnitPorts);
    const TBUnitItemIdent wanted(5, 1, TBUnitItemIdent::itUnitOrPort, nullptr, quint8(device->AsBO()->GetID()));
    int32_t index = -1;
    ASSERT_NE(browser->FindListObject(&wanted, index, nullptr), nullptr);
    ASSERT_TRUE(browser->SelectByIndex(uint32_t(index)));
    TQuorEditCtrlOUnitConnect* connect = frame->GetConnectController();
    // ShowPort is not called in this test: the port reaches the frame from the browser's selection
    // through the connect controller, so the entry must be selected first.
    connect->SetContextController(browser);
    // The frame follows the port its list was given.
    ASSERT_EQ(frame->GetPort().GetUnitItem(), TUnitItemIdent(5, 1).GetUnitItem());
    EXPECT_EQ(frame->EditName->text(), mic->GetInterfaceName(1));

    frame->EditName->setText(QStringLiteral("Uplink"));
    // Called by hand after setText, as the handler does the renaming through the browser.
    frame->EditNameChange();
    EXPECT_EQ(mic->GetInterfaceName(1), QStringLiteral("Uplink"));
    // Without a unit browser that is on nothing is renamed.
    connect->SetContextController(nullptr);
    frame->EditName->setText(QStringLiteral("Other"));
    frame->EditNameChange();
    // Still the first new name, which shows that the second text stayed in the edit field.
    EXPECT_EQ(mic->GetInterfaceName(1), QStringLiteral("Uplink"));
}

} // namespace

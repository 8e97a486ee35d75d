/*
 * Builds the option panels of one port and keeps them in step with the connect controller's
 * context. A context or edit mode change runs FollowController, which hands the device and port to
 * ShowPort; ShowPort lists the panels by name, and OnGroupPanelShown fills the ones that appear.
 * User input goes the other way, from a handler through a drag or parameter object into a
 * controller action. The handlers rely on m_port, m_device and m_connectedIndex as the last fill
 * left them.
 */
#include "TPortOptionsFrm.h"

#include "TOptionPanels.h"

#include "TQuorEditCtrlOUnitConnect.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TVTFilterableStringTree.h"

#include "BUnitItemIdent.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IOUnit.h"

#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorAppTrace.h"
#include "QuorEditControllerTypes.h"
#include "QuorParser.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Krd_ns;

namespace {

constexpr int kPanelHeight = 30;
constexpr int kConnectHeight = 150;
constexpr int kCheckHeight = 40;
// Controls start at this x. A name field is thus 398 - 110 - 8 = 280 pixels wide, and the tree, at
// 248, ends at 358, just before the buttons at 364.
constexpr int kCaptionWidth = 110;
// Action codes for ExecuteAction. kActCheck asks whether a connection change is allowed;
// reconnect, disconnect and connect carry it out.
constexpr TQuorEditControllerAction kActCheck = 105;
constexpr TQuorEditControllerAction kActReconnect = 107;
constexpr TQuorEditControllerAction kActDisconnect = 108;
constexpr TQuorEditControllerAction kActSetUnitMode = 109;
constexpr TQuorEditControllerAction kActConnect = 110;
constexpr TQuorEditControllerAction kActInterfaceLabel = 121;

Hwinfo_ns::IHWInfoDB* Database()
{
    return Hwinfo_ns::GetHWInfoDB();
}

// The object whose variables an option expression may refer to. It is null when there is no unit
// or the unit's object is not of that class.
Bo_ns::IQuorClass* VariablesOf(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    return object ? dynamic_cast<Bo_ns::IQuorClass*>(object->AsBO()) : nullptr;
}

qint32 Evaluate(const QString& text, IIOUnit* unit)
{
    return Quorparser::QuorParserEvaluateInt(text.trimmed(), VariablesOf(unit));
}

} // namespace

TPortOptionsFrm::TPortOptionsFrm(QWidget* owner)
    : TBaseFrame(owner), m_panels(std::make_unique<Bo_ns::TObjectsList>(nullptr, QStringLiteral("UPO_List")))
{
    setObjectName(QStringLiteral("PortOptionsFrm"));
    GroupBox1 = new QGroupBox(QStringLiteral("Port Options"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ScrollBox1 = new QScrollArea(GroupBox1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    // The column starts with no height; the panels are parented to it before AddGroupPanel
    // registers them.
    content->resize(kPanelWidth, 0);
    ScrollBox1->setWidget(content);

    UPO_Name = MakePanel("UPO_Name", kPanelHeight, QStringLiteral("Port Name"));
    EditName = new QLineEdit(UPO_Name);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setGeometry(kCaptionWidth, 4, kPanelWidth - kCaptionWidth - 8, 22);

    UPO_EditConnect = MakePanel("UPO_EditConnect", kConnectHeight, QStringLiteral("Compatible Ports"));
    VSTCmpIdts = new TVTFilterableStringTree(UPO_EditConnect);
    VSTCmpIdts->setObjectName(QStringLiteral("VSTCmpIdts"));
    VSTCmpIdts->setGeometry(kCaptionWidth, 4, kPanelWidth - kCaptionWidth - 40, kConnectHeight - 8);
    sbtnCon = new QToolButton(UPO_EditConnect);
    sbtnCon->setObjectName(QStringLiteral("sbtnCon"));
    sbtnCon->setText(QStringLiteral("<"));
    sbtnCon->setToolTip(QStringLiteral("Connect selected port."));
    sbtnCon->setGeometry(kPanelWidth - 34, 4, 26, 24);
    sbtnDCon = new QToolButton(UPO_EditConnect);
    sbtnDCon->setObjectName(QStringLiteral("sbtnDCon"));
    sbtnDCon->setText(QStringLiteral("X"));
    sbtnDCon->setToolTip(QStringLiteral("Disconnect selected port."));
    sbtnDCon->setGeometry(kPanelWidth - 34, 32, 26, 24);

    UPO_ShowConnect = MakePanel("UPO_ShowConnect", kPanelHeight, QStringLiteral("Connected Port"));
    TxtConPort = new QLabel(UPO_ShowConnect);
    TxtConPort->setObjectName(QStringLiteral("TxtConPort"));
    TxtConPort->setGeometry(kCaptionWidth, 7, kPanelWidth - kCaptionWidth - 8, 18);

    // Builds a check box panel with two blue text lines under the box, side by side in the two
    // halves of the panel. The labels come back through the reference parameters, the panel and
    // box as a pair for std::tie.
    const auto makeBox = [this](const char* panelName, const char* boxName, QLabel*& first, QLabel*& second) {
        QWidget* panel = MakePanel(panelName, kCheckHeight, QString());
        auto* box = new QCheckBox(panel);
        box->setObjectName(QLatin1StringView(boxName));
        box->setGeometry(8, 4, kPanelWidth - 16, 18);
        QPalette blue = panel->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        first = new QLabel(panel);
        second = new QLabel(panel);
        first->setGeometry(8, 22, kPanelWidth / 2 - 8, 16);
        second->setGeometry(kPanelWidth / 2, 22, kPanelWidth / 2 - 8, 16);
        for (QLabel* label : {first, second})
            label->setPalette(blue);
        // clicked comes from the user, not from setChecked, so filling the box cannot start a unit
        // mode action.
        connect(box, &QCheckBox::clicked, this, [this, box] { PO_CB1Click(box); });
        return std::pair{panel, box};
    };
    std::tie(UPO_CheckBox1, PO_CB1) = makeBox("UPO_CheckBox1", "PO_CB1", CB1Dbg1, CB1Dbg2);
    std::tie(UPO_CheckBox2, PO_CB2) = makeBox("UPO_CheckBox2", "PO_CB2", CB2Dbg1, CB2Dbg2);
    CB1Dbg1->setObjectName(QStringLiteral("CB1Dbg1"));
    CB1Dbg2->setObjectName(QStringLiteral("CB1Dbg2"));
    CB2Dbg1->setObjectName(QStringLiteral("CB2Dbg1"));
    CB2Dbg2->setObjectName(QStringLiteral("CB2Dbg2"));

    connect(EditName, &QLineEdit::textEdited, this, [this] { EditNameChange(); });
    connect(sbtnCon, &QToolButton::clicked, this, [this] { sbtnConClick(); });
    connect(sbtnDCon, &QToolButton::clicked, this, [this] { sbtnDConClick(); });

    // The controller gets the address of m_init, so the tree must be entered first. m_init is a
    // member declared before m_connect and therefore outlives it.
    m_init.Control = VSTCmpIdts;
    m_connect = std::make_unique<TQuorEditCtrlOUnitConnect>(&Container(), &m_init);
    m_connect->Initialize();
    m_connect->SetOnContextChanged([this](TQuorEditControllerBase*) { FollowController(); });
    m_connect->SetOnEditModeChanged([this](TQuorEditControllerBase*) { FollowController(); });
    m_connect->SetOnMultiSelect([this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { UpdateButtons(); });
    // The port comes from the context controller (the unit browser), never from a query here.
    m_connect->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*&) {
        return false;
    });
    // m_mode starts at -1, so this call is not taken for an unchanged mode and really switches the
    // controller on. The callbacks above are already in place by then.
    SetPortMode(0);
    m_drag = std::make_unique<TQuorUnitDragCtrlObj>(VSTCmpIdts, m_connect.get());
    for (QWidget* panel : {UPO_Name, UPO_EditConnect, UPO_ShowConnect, UPO_CheckBox1, UPO_CheckBox2})
        AddGroupPanel(panel);
    sbtnCon->setEnabled(false);
    sbtnDCon->setEnabled(false);
    resize(kPanelWidth + 20, 300);
}

TPortOptionsFrm::~TPortOptionsFrm()
{
    BeforeDestruction();
    // The drag object was built on the controller and goes first; plain member order would destroy
    // m_connect before m_drag. The callbacks are cleared before the edit mode is switched off,
    // because that change would otherwise call FollowController on a frame that is being taken
    // down.
    m_drag.reset();
    if (m_connect) {
        m_connect->SetOnContextChanged({});
        m_connect->SetOnEditModeChanged({});
        m_connect->SetOnMultiSelect({});
        m_connect->SetEditMode(cmOff);
        m_connect.reset();
    }
}

QWidget* TPortOptionsFrm::MakePanel(const char* name, int height, const QString& caption)
{
    QFrame* panel = TOptionPanels::MakePanel(ScrollBox1->widget(), name, kPanelWidth, height);
    if (!caption.isEmpty())
        TOptionPanels::MakeCaption(panel, caption, kCaptionWidth);
    return panel;
}

void TPortOptionsFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    TOptionPanels::Place(GroupBox1, ScrollBox1, rect(), 0);
}

// Mode 0 makes the controller active, mode 1 leaves it in edit mode but inactive, and other values
// turn editing off. m_mode is stored before the controller is touched, since a callback may reach
// ShowPort, which chooses the connection panel by it. The object list is refreshed here when the
// active state flips while editing is already on, as in a change from 0 to 1.
void TPortOptionsFrm::SetPortMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    const bool wasActive = m_connect->IsActive();
    if (mode == 0 || mode == 1) {
        const bool active = mode == 0;
        m_connect->SetActive(active);
        if (m_connect->GetEditMode() == cmOff)
            m_connect->SetEditMode(cmEdit);
        else if (active != wasActive)
            m_connect->UpdateObjectsList();
    } else {
        m_connect->SetEditMode(cmOff);
    }
}

// Looks the unit up on each use instead of keeping a pointer. A unit number of 0 means no port is
// chosen and gives null.
IIOUnit* TPortOptionsFrm::PortUnit() const
{
    return m_device && m_port.Unit ? m_device->GetUnit(m_port.Unit) : nullptr;
}

void TPortOptionsFrm::FollowController()
{
    TBUnitItemIdent current;
    m_connect->GetContextIdent(current);
    ShowPort(m_connect->GetContextDevice(), false, TUnitItemIdent(current));
    UpdateButtons();
}

void TPortOptionsFrm::ShowPort(IBaseDevice* device, bool force, const TUnitItemIdent& port)
{
    // A repeated callback for the same port ends here, so the panels are not refilled while the
    // user works in them. OnEnableFrame passes force to get past this.
    if (device == m_device && port == m_port && !force)
        return;
    m_device = device;
    m_port = port;
    m_panels->Clear();
    if (device) {
        m_panels->Add(Bo_ns::TListObject(QStringLiteral("UPO_Name")));
        IIOUnit* unit = PortUnit();
        Hwinfo_ns::IHWInterface* hw = unit ? unit->GetHWInterface(port.Item) : nullptr;
        Hwinfo_ns::IHWInfoDB* db = Database();
        if (hw && db) {
            Bo_ns::TObjectsList options(nullptr, QStringLiteral("PortOptions"));
            db->ListInterfaceOptions(hw, QStringLiteral("PortOptions"), &options);
            // An interface without options of its own falls back to the database's default list.
            if (options.Size() == 0)
                db->ListKeyTerms(QStringLiteral("DefaultPortOptions"), &options, nullptr);
            bool connectable = false;
            for (const Bo_ns::TListObject& option : options) {
                // The list holds panel names. With the options UPO_CONNECT and UPO_CheckBox1 in
                // mode 0 it becomes UPO_Name, UPO_CONNECT, UPO_CheckBox1, UPO_EditConnect; in mode
                // 1 the last is UPO_ShowConnect. UPO_CONNECT is no panel of this frame but the
                // sign that a connection panel is wanted.
                m_panels->Add(Bo_ns::TListObject(option.Caption().trimmed()));
                connectable |= option.Caption().trimmed().compare(QLatin1StringView("UPO_CONNECT"),
                                                                  Qt::CaseInsensitive) == 0;
            }
            if (connectable && m_mode == 0)
                m_panels->Add(Bo_ns::TListObject(QStringLiteral("UPO_EditConnect")));
            else if (connectable && m_mode == 1)
                m_panels->Add(Bo_ns::TListObject(QStringLiteral("UPO_ShowConnect")));
        }
    }
    ShowGroupPanels(*m_panels);
}

void TPortOptionsFrm::OnEnableFrame()
{
    ShowPort(m_device, true, m_port);
    // The labels with the raw expressions and results are hidden after the panels have been shown,
    // which leaves just the boxes visible.
    for (QLabel* label : {CB1Dbg1, CB1Dbg2, CB2Dbg1, CB2Dbg2})
        label->hide();
}

void TPortOptionsFrm::OnGroupPanelShown(QWidget* panel)
{
    IIOUnit* unit = PortUnit();
    if (panel == UPO_Name) {
        const QSignalBlocker quiet(EditName);
        EditName->setText(unit ? unit->GetInterfaceName(m_port.Item) : QString());
    } else if (panel == UPO_EditConnect) {
        // Reset first, so that an unconnected port, or a peer that is not in the list, leaves -1.
        // UpdateButtons and ConnectRequest compare list positions with this value, and it is
        // renewed only when this panel is filled.
        m_connectedIndex = -1;
        if (m_connect->IsContextPortConnected()) {
            m_connect->UpdateContextRemoteIdent();
            int32_t index = -1;
            if (TBUnitItemIdent* peer = m_connect->GetRemoteIdent();
                peer && m_connect->FindListObject(peer, index, nullptr))
                m_connectedIndex = index;
        }
    } else if (panel == UPO_ShowConnect) {
        TxtConPort->setText(QStringLiteral("(not connected)"));
        auto* own = dynamic_cast<TIOUnit*>(unit);
        quint32 peerPort = 0;
        IIOUnit* peer = own && m_port.Item ? own->GetConnectedUnitAndPort(m_port.Item, peerPort) : nullptr;
        if (peer)
            TxtConPort->setText(QStringLiteral(" %1.%2").arg(peer->GetUnitName(), peer->GetInterfaceName(peerPort)));
    } else if (panel == UPO_CheckBox1) {
        FillCheckBox(PO_CB1, CB1Dbg1, CB1Dbg2, QStringLiteral("CHECKBOX1"));
    } else if (panel == UPO_CheckBox2) {
        FillCheckBox(PO_CB2, CB2Dbg1, CB2Dbg2, QStringLiteral("CHECKBOX2"));
    }
}

// Reads five terms in fixed order: caption, enabled expression, checked expression, mode value and
// mode object. The slot is made unclickable first and released at the very end, so every early
// return leaves a box that PO_CB1Click ignores.
void TPortOptionsFrm::FillCheckBox(QCheckBox* box, QLabel* enabledLabel, QLabel* checkedLabel, const QString& key)
{
    const int slot = box == PO_CB1 ? 0 : 1;
    m_clickable[slot] = false;
    IIOUnit* unit = PortUnit();
    Hwinfo_ns::IHWInterface* hw = unit ? unit->GetHWInterface(m_port.Item) : nullptr;
    Hwinfo_ns::IHWInfoDB* db = Database();
    if (!hw || !db)
        return;
    Bo_ns::TObjectsList terms(nullptr, key);
    db->ListInterfaceOptions(hw, key, &terms);
    if (terms.Size() <= 4)
        return;
    const QSignalBlocker quiet(box);
    const QString caption = terms[0].Caption().trimmed();
    const QString translated = db->Translate(caption);
    box->setText(translated.isEmpty() ? caption : translated);
    const QString enabledText = terms[1].Caption().trimmed();
    const QString checkedText = terms[2].Caption().trimmed();
    const qint32 enabled = Evaluate(enabledText, unit);
    const qint32 checked = Evaluate(checkedText, unit);
    // Exactly 1 counts as yes; an expression that gives 2 leaves the box disabled or unchecked.
    box->setEnabled(enabled == 1);
    box->setChecked(checked == 1);
    enabledLabel->setText(QString::asprintf("Enabled = {%s} = %x", qPrintable(enabledText), uint(enabled)));
    checkedLabel->setText(QString::asprintf("Checked = {%s} = %x", qPrintable(checkedText), uint(checked)));
    // The last two terms are kept as text behind a hash in the box's Tag property. PO_CB1Click
    // turns the hash back into text and evaluates it then, so the values follow the unit's state
    // at the click.
    const QString request = QStringLiteral("%1, %2").arg(terms[3].Caption().trimmed(), terms[4].Caption().trimmed());
    const quint32 hash = db->GetStringHash(request);
    box->setProperty("Tag", qint64(hash));
    m_clickable[slot] = true;
}

void TPortOptionsFrm::PO_CB1Click(QCheckBox* box)
{
    const int slot = box == PO_CB1 ? 0 : 1;
    IIOUnit* unit = PortUnit();
    Hwinfo_ns::IHWInfoDB* db = Database();
    // A click while a mode change is still running is dropped, which keeps the action from being
    // nested.
    if (!m_clickable[slot] || !unit || !db || m_connect->IsActionRunning(kActSetUnitMode))
        return;
    const QString request = db->GetHashText(quint32(box->property("Tag").toLongLong()));
    // Splits at the first comma and needs text on both sides. "4, 17" gives value 4 and object 17:
    // checking the box sends 4 for object 17, unchecking it sends 0.
    const qsizetype comma = request.indexOf(QLatin1Char(','));
    if (comma <= 0 || request.mid(comma + 1).trimmed().isEmpty())
        return;
    const qint32 value = Evaluate(request.left(comma), unit);
    const qint32 object = Evaluate(request.mid(comma + 1), unit);
    TQuorUnitDragCtrlObj drag(box, m_connect.get());
    drag.FEditType = uet_ChangeUnitMode;
    drag.AddObject(unit->AsKRO()->AsEditObject(), nullptr);
    drag.FExtra = box->isChecked() ? value : 0;
    drag.FModeID = quint32(object);
    m_connect->LockGUI();
    m_connect->ExecuteAction(kActSetUnitMode, &drag);
    m_connect->UnlockGUI();
}

void TPortOptionsFrm::UpdateButtons()
{
    sbtnCon->setEnabled(false);
    sbtnDCon->setEnabled(false);
    const uint32_t count = m_connect->GetSelectedCount();
    const bool connected = m_connect->IsContextPortConnected();
    // Connect needs one selected entry other than the connected one: with m_connectedIndex 3,
    // entry 3 leaves the button off and entry 5 turns it on. Disconnect also works with nothing
    // selected, but not with several entries.
    if (count == 1) {
        const int32_t selected = m_connect->GetSelectedIndex();
        sbtnCon->setEnabled(m_port.Item != 0 && (m_connectedIndex < 0 || selected != m_connectedIndex));
        sbtnDCon->setEnabled(connected);
    } else if (count == 0) {
        sbtnDCon->setEnabled(connected);
    }
}

// Derives the action from the target and the present connection. A listed target on a free port
// means connect; a listed target other than the connected entry means reconnect; the connected
// entry itself, or no listed target, means disconnect. With entry 3 connected, target 5 reconnects
// and target 3 disconnects.
bool TPortOptionsFrm::ConnectRequest(Bo_ns::IQuorEditObject* target)
{
    auto* ident = dynamic_cast<TBUnitItemIdent*>(target);
    int32_t index = -1;
    const bool listed = ident && m_connect->FindListObject(ident, index, nullptr) != nullptr;
    const bool connected = m_connect->IsContextPortConnected();
    TUnitEditType kind = uet_DisconnectUnitAccept;
    TQuorEditControllerAction action = kActDisconnect;
    if (listed && !connected) {
        kind = uet_ConnectUnitAccept;
        action = kActConnect;
    } else if (listed && index != m_connectedIndex) {
        kind = uet_ReConnectUnitAccept;
        action = kActReconnect;
    }
    TBUnitItemIdent source;
    m_connect->GetContextIdent(source);
    m_drag->Reset();
    m_drag->SetPeerIdent(TUnitItemIdent(source));
    m_drag->SetTargetIdent(ident ? TUnitItemIdent(*ident) : TUnitItemIdent());
    m_drag->FEditType = kind;
    // Cleared so that an answer left from an earlier request cannot pass for this one.
    m_drag->FEditResult = uer_UnknownResult;
    m_connect->ExecuteAction(kActCheck, m_drag.get());
    if (m_drag->FEditResult != kCheckAllowed)
        return false;
    // The check ran with an "accept" kind; the action itself needs its own kind in the same drag
    // object, which still carries both port identities.
    m_drag->FEditType = TUnitEditType(TQuorEditCtrlOUnitConnect::KindOfPortAction(action));
    m_connect->ExecuteAction(action, m_drag.get());
    return m_drag->FEditResult == kSucceeded;
}

void TPortOptionsFrm::sbtnConClick()
{
    ConnectRequest(m_connect->GetSelectedObject());
}

void TPortOptionsFrm::sbtnDConClick()
{
    Bo_ns::IQuorEditObject* peer = nullptr;
    // Passing the connected entry, or null when its position is unknown, leads ConnectRequest to
    // its disconnect case.
    if (m_connectedIndex >= 0)
        peer = m_connect->GetObject(nullptr, uint32_t(m_connectedIndex));
    ConnectRequest(peer);
}

void TPortOptionsFrm::EditNameChange()
{
    // Changes that arrive while the panels are being filled are not the user's and must not rename
    // the port.
    if (IsShowingGroupPanels() || m_connect->GetEditMode() == cmOff)
        return;
    TQuorEditControllerBase* browser = m_connect->GetContextController();
    if (!browser || browser->GetEditMode() == cmOff)
        return;
    // The rename belongs to the unit browser, not to the connect controller. It runs on each edit
    // of the text, and the parameters are reset after use.
    TQuorEditCtrlDragObject* params = browser->CreateActionParams(kActInterfaceLabel, EditName, true, false);
    if (!params)
        return;
    SetActionParam<QString>(params, QStringLiteral("NewLabel"), EditName->text());
    browser->ExecuteAction(kActInterfaceLabel, params);
    params->Reset();
}

/*
 * Reads and changes a device's network settings by UDP messages: RetrieveCurrentClick asks for
 * them, ShowDeviceReply fills the form from the matching answer, and SendClick packs the form into
 * one record. BuildSettings and ReadSettings share a byte layout of big-endian words and fixed
 * text fields, so an offset changed in one must change in the other. The serial number ties
 * request, reply and new settings to one device. The time zone rule and the device type have no
 * edit field and are carried between these steps in m_rule and m_deviceType.
 */
#include "TSendNetworkConfigFrm.h"

#include "BCDevice.h"
#include "IUDPMsgV6.h"
#include "MsgTarget.h"
#include "StringUtils.h"
#include "TQuorCommunicationClient.h"
#include "TTimeZoneForm.h"
#include "UDPMsgV6.h"
#include "Windows1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

// Does not check the range: the caller must have sized data to at least offset + 4 bytes.
void Put32(QByteArray& data, int offset, std::uint32_t value)
{
    qToBigEndian<quint32>(value, data.data() + offset);
}

// A word that is not wholly inside the data reads as 0. A reply of 108 bytes therefore still gives
// the word at 104, while the one at 108 becomes 0.
std::uint32_t Get32(const QByteArray& data, int offset)
{
    return data.size() >= offset + 4 ? qFromBigEndian<quint32>(data.constData() + offset) : 0;
}

// A text field: code page 1252, cut to the field, padded with zero bytes.
void PutText(QByteArray& data, int offset, int width, const QString& text)
{
    // Writes only the text's own bytes; the padding is there because BuildSettings starts with a
    // zero-filled buffer. A text that fills the field has no closing zero, which GetText accepts.
    const QByteArray bytes = platform::Windows1252::fromUnicode(text).left(width);
    std::copy(bytes.cbegin(), bytes.cend(), data.begin() + offset);
}

// A text field up to its first zero byte.
QString GetText(const QByteArray& data, int offset, int width)
{
    QByteArray bytes = data.mid(offset, width);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return platform::Windows1252::toUnicode(bytes);
}

QLineEdit* AddressEdit(QWidget* owner)
{
    auto* edit = new QLineEdit(owner);
    edit->setMaxLength(15);
    return edit;
}

} // namespace

// ---- The settings record -----------------------------------------------------------------------

QByteArray TSendNetworkConfigFrm::BuildSettings(const TSettings& s)
{
    QByteArray data(kMessageSize, '\0');
    Put32(data, 0, kCommand);
    Put32(data, 4, s.Serial);
    PutText(data, 8, kNameField, s.Name);
    // The flag takes a single byte, so the words after it start at 30 and are not aligned to four
    // bytes.
    data[29] = s.DHCP ? 1 : 0;
    Put32(data, 30, s.IP);
    Put32(data, 34, s.Mask);
    Put32(data, 38, s.Gateway);
    Put32(data, 42, s.Broadcast);
    // 46: reserved, 0
    Put32(data, 50, s.TimeServer);
    PutText(data, 54, kRuleField, s.Rule);
    Put32(data, 104, s.TimeServer2);
    Put32(data, 108, s.TimeServer3);
    return data;
}

bool TSendNetworkConfigFrm::ReadSettings(const QByteArray& data, TSettings& s)
{
    if (data.size() < kMinReplySize)
        return false;
    // Resets whatever the caller passed in, so that fields a short reply lacks do not keep older
    // values. A reply that is too short leaves s as it was.
    s = TSettings{};
    s.Serial = Get32(data, 4);
    s.Name = GetText(data, 8, kNameField);
    s.DHCP = data[29] != 0;
    s.IP = Get32(data, 30);
    s.Mask = Get32(data, 34);
    s.Gateway = Get32(data, 38);
    s.Broadcast = Get32(data, 42);
    s.TimeServer = Get32(data, 50);
    // The rule's field ends before the word at 104, so a shorter reply would hold only part of it;
    // the rule then stays at its default.
    if (data.size() >= 104)
        s.Rule = GetText(data, 54, kRuleField);
    s.TimeServer2 = Get32(data, 104);
    s.TimeServer3 = Get32(data, 108);
    return true;
}

bool TSendNetworkConfigFrm::HasAdditionalTimeServers(int deviceType)
{
    // Type 16 is not in the set, so this cannot be written as a range.
    return deviceType == 13 || deviceType == 14 || deviceType == 15 || deviceType == 17;
}

bool TSendNetworkConfigFrm::NameCharAllowed(QChar c)
{
    const char16_t u = c.unicode();
    // Codes below 32 are let through because keys such as Backspace and Tab deliver a control
    // character as their text, and the event filter would otherwise swallow them.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'-' || u == u'+' || u < 32;
}

// ---- The form ----------------------------------------------------------------------------------

TSendNetworkConfigFrm::TSendNetworkConfigFrm(QWidget* owner, TQuorCommunicationClient* client,
                                             TMaintenanceMessages::TShow show)
    : QDialog(owner), m_client(client), m_show(TMaintenanceMessages::WithDefaults(std::move(show)))
{
    TMaintenanceMessages::Register();
    setWindowTitle(QStringLiteral("Network Config"));
    auto* layout = new QVBoxLayout(this);

    auto* device = new QGroupBox(QStringLiteral("Device"), this);
    auto* deviceGrid = new QGridLayout(device);
    SerialNo = new QLineEdit(device);
    DeviceName = new QLineEdit(device);
    DeviceName->setMaxLength(kNameLength);
    RetrieveCurrent = new QPushButton(QStringLiteral("Retrieve Current"), device);
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would press this
    // one instead of Send.
    RetrieveCurrent->setAutoDefault(false);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Serial No:"), device), 0, 0);
    deviceGrid->addWidget(SerialNo, 0, 1);
    deviceGrid->addWidget(RetrieveCurrent, 0, 2);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Hardware Name:"), device), 1, 0);
    deviceGrid->addWidget(DeviceName, 1, 1);
    layout->addWidget(device);

    auto* network = new QGroupBox(QStringLiteral("Network IP Address"), this);
    auto* networkGrid = new QGridLayout(network);
    DHCPOn = new QRadioButton(QStringLiteral("Automatically via DHCP"), network);
    DHCPOff = new QRadioButton(QStringLiteral("Fixed"), network);
    DHCPOn->setChecked(true);
    IPAddress = AddressEdit(network);
    SubnetMask = AddressEdit(network);
    Gateway = AddressEdit(network);
    Broadcast = AddressEdit(network);
    networkGrid->addWidget(DHCPOn, 0, 0, 1, 2);
    networkGrid->addWidget(DHCPOff, 1, 0, 1, 2);
    const std::pair<const char*, QLineEdit*> addresses[] = {{"IP Address:", IPAddress},
                                                            {"Subnet Mask:", SubnetMask},
                                                            {"Gateway:", Gateway},
                                                            {"Broadcast:", Broadcast}};
    int row = 2;
    for (const auto& [caption, edit] : addresses) {
        networkGrid->addWidget(new QLabel(QString::fromLatin1(caption), network), row, 0);
        networkGrid->addWidget(edit, row++, 1);
    }
    layout->addWidget(network);

    auto* time = new QGroupBox(QStringLiteral("Time"), this);
    auto* timeGrid = new QGridLayout(time);
    TZSetupBtn = new QPushButton(QStringLiteral("Setup time zone and DST ..."), time);
    TZSetupBtn->setAutoDefault(false);
    Label6 = new QLabel(QStringLiteral("TZ config string"), time);
    TZConfig = new QLabel(time);
    Label6->hide();
    TZConfig->hide();
    TimeServer = AddressEdit(time);
    TimeServer2 = AddressEdit(time);
    TimeServer3 = AddressEdit(time);
    Label9 = new QLabel(QStringLiteral("Primary Time Server:"), time);
    Label7 = new QLabel(QStringLiteral("Additional Time Server 1:"), time);
    Label8 = new QLabel(QStringLiteral("Additional Time Server 2:"), time);
    timeGrid->addWidget(TZSetupBtn, 0, 0, 1, 2);
    timeGrid->addWidget(Label6, 1, 0);
    timeGrid->addWidget(TZConfig, 1, 1);
    timeGrid->addWidget(Label9, 2, 0);
    timeGrid->addWidget(TimeServer, 2, 1);
    timeGrid->addWidget(Label7, 3, 0);
    timeGrid->addWidget(TimeServer2, 3, 1);
    timeGrid->addWidget(Label8, 4, 0);
    timeGrid->addWidget(TimeServer3, 4, 1);
    layout->addWidget(time);

    auto* buttons = new QHBoxLayout;
    Send = new QPushButton(QStringLiteral("Send"), this);
    Send->setDefault(true);
    Close = new QPushButton(QStringLiteral("Close"), this);
    Close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Send);
    buttons->addWidget(Close);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_window =
        std::make_unique<platform::MsgTarget>([this](std::uint32_t msg, quintptr, intptr_t) -> intptr_t {
            // A message that arrives while the form is hidden is dropped, so a closed form sends
            // no requests.
            if (msg == kWmPrepareForDevice && isVisible())
                PrepareForDevice();
            return 0;
        });
    // The function members set from here on hold replaceable behaviour. SendClick tests Reconnect
    // and ProcessMessagesFor, so those may be empty; RunTimeZoneForm and Beep are called without a
    // test and have to stay set.
    Reconnect = [this] {
        if (m_client)
            m_client->SetHostIP(0);
    };
    ProcessMessagesFor = [](int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            QApplication::processEvents();
            // The short sleep keeps the wait from using a whole processor core while events are
            // still handled.
            QThread::msleep(1);
        }
    };
    RunTimeZoneForm = [](TTimeZoneForm& form) { return form.exec(); };
    Beep = [] { QApplication::beep(); };

    connect(RetrieveCurrent, &QPushButton::clicked, this, &TSendNetworkConfigFrm::RetrieveCurrentClick);
    connect(Send, &QPushButton::clicked, this, &TSendNetworkConfigFrm::SendClick);
    connect(Close, &QPushButton::clicked, this, &TSendNetworkConfigFrm::CloseClick);
    connect(DHCPOn, &QRadioButton::clicked, this, &TSendNetworkConfigFrm::DHCPClick);
    connect(DHCPOff, &QRadioButton::clicked, this, &TSendNetworkConfigFrm::DHCPClick);
    connect(TZSetupBtn, &QPushButton::clicked, this, &TSendNetworkConfigFrm::TZSetupBtnClick);
    connect(DeviceName, &QLineEdit::editingFinished, this, &TSendNetworkConfigFrm::DeviceNameExit);
    DeviceName->installEventFilter(this);
    // Brings the address fields into line with the DHCP choice preset above, which disables them
    // at the start.
    DHCPClick();
}

TSendNetworkConfigFrm::~TSendNetworkConfigFrm() = default;

void TSendNetworkConfigFrm::ShowMsg(std::uint32_t id, const QString& argument)
{
    m_show.ById(id, QStringLiteral("O"), argument);
}

std::uint32_t TSendNetworkConfigFrm::FormSerial() const
{
    const QString text = SerialNo->text();
    if (text.isEmpty())
        return 0;
    // The characters are checked by hand because toULongLong would also take a sign, spaces or a
    // 0x prefix. "0012AB" gives 4779, while "12G" and the nine-digit "100000000" both give 0.
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return 0;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    return ok && value <= 0xFFFFFFFFull ? std::uint32_t(value) : 0;
}

void TSendNetworkConfigFrm::PrepareForDevice()
{
    Kestralib_ns::IUDPMsgV6* message = SelectedMessage ? SelectedMessage() : nullptr;
    if (!message) {
        // With no message selected the serial field is emptied, so the request goes out with
        // serial 0.
        SerialNo->clear();
        RetrieveCurrentClick();
        return;
    }
    Kestralib_ns::IBCDevice* device = message->GetBCDevice();
    if (!device)
        return;
    // Only the low 24 bits are shown, as six hex digits: 0x12345678 becomes 345678. FormSerial
    // reads the same text back as hex.
    SerialNo->setText(QString::asprintf("%06X", device->GetMAC() & 0xFFFFFF));
    TZConfig->clear();
    RetrieveCurrentClick();
    // ShowDeviceReply uses this type to decide whether the additional time servers can be edited.
    m_deviceType = int(device->GetDeviceType());
}

void TSendNetworkConfigFrm::RetrieveCurrentClick()
{
    QByteArray request(kRequestSize, '\0');
    Put32(request, 0, kCommand);
    Put32(request, 4, FormSerial());
    Kestralib_ns::TUDPMsgV6 message;
    message.SetFromIP(kBroadcastIP);
    message.SetFromPort(kPort);
    message.SetData(request);
    // Emptied before the request goes out, so that values of a previously shown device do not stay
    // in these fields when no reply comes.
    for (QLineEdit* edit : {DeviceName, IPAddress, SubnetMask, Gateway, Broadcast, TimeServer})
        edit->clear();
    m_rule.clear();
    if (!m_client || !m_client->SendUDPV6(message))
        ShowMsg(TMaintenanceMessages::kMsgCommunicationFailed);
}

void TSendNetworkConfigFrm::ShowDeviceReply(Kestralib_ns::IUDPMsgV6& message)
{
    if (!isVisible())
        return;
    QIODevice* stream = message.GetData();
    if (!stream) {
        ShowMsg(TMaintenanceMessages::kMsgCouldNotRead);
        return;
    }
    const qint64 position = stream->pos();
    if (!stream->seek(0)) {
        ShowMsg(TMaintenanceMessages::kMsgCouldNotRead);
        return;
    }
    const QByteArray data = stream->readAll();
    // Puts the stream back where it was, since it belongs to the message and another reader may go
    // on from there.
    stream->seek(position);
    TSettings s;
    // Replies for another serial number are ignored without a message, as more than one device may
    // hear a broadcast. The comparison uses the serial field as it is now, so editing it after the
    // request drops the reply to the old number.
    if (!ReadSettings(data, s) || s.Serial != FormSerial())
        return;

    DeviceName->setText(s.Name);
    DHCPOff->setChecked(!s.DHCP);
    DHCPOn->setChecked(s.DHCP);
    // setChecked does not emit clicked, so the address fields would keep their old enabled state
    // without this call.
    DHCPClick();
    IPAddress->setText(IPToStr(s.IP));
    SubnetMask->setText(IPToStr(s.Mask));
    Gateway->setText(IPToStr(s.Gateway));
    Broadcast->setText(IPToStr(s.Broadcast));
    TimeServer->setText(IPToStr(s.TimeServer));
    m_rule = s.Rule;
    const bool additional = HasAdditionalTimeServers(m_deviceType);
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label8, TimeServer2, TimeServer3})
        w->setEnabled(additional);
    TimeServer2->setText(additional ? IPToStr(s.TimeServer2) : QStringLiteral("(not supported)"));
    TimeServer3->setText(additional ? IPToStr(s.TimeServer3) : QStringLiteral("(not supported)"));
}

void TSendNetworkConfigFrm::DHCPClick()
{
    // DHCPOff decides and DHCPOn follows it, so the same slot serves clicks on either button and
    // direct calls.
    DHCPOn->setChecked(!DHCPOff->isChecked());
    const bool fixed = DHCPOff->isChecked();
    for (QLineEdit* edit : {IPAddress, SubnetMask, Gateway, Broadcast})
        edit->setEnabled(fixed);
}

void TSendNetworkConfigFrm::SendClick()
{
    TSettings s;
    s.Serial = FormSerial();
    s.Name = DeviceName->text();
    s.DHCP = DHCPOn->isChecked();
    // The rule comes from the last accepted reply or from the time zone form; a new retrieve
    // clears it.
    s.Rule = m_rule;

    struct TField
    {
        QLineEdit* Edit;
        std::uint32_t* Address;
        const char* Name;
        bool Required;
    };
    // Each entry points into s, so the loop below fills the record directly. With DHCP on, the
    // first four addresses are optional: one that parses is still sent, and one that does not
    // leaves the default in s.
    const TField fields[] = {
        {IPAddress, &s.IP, "IP Address", !s.DHCP},
        {SubnetMask, &s.Mask, "Subnet Mask", !s.DHCP},
        {Gateway, &s.Gateway, "Gateway", !s.DHCP},
        {Broadcast, &s.Broadcast, "Broadcast", !s.DHCP},
        {TimeServer, &s.TimeServer, "Primary Time Server!", true},
        {TimeServer2, &s.TimeServer2, "Additional Time Server 1", TimeServer2->isEnabled()},
        {TimeServer3, &s.TimeServer3, "Additional Time Server 2", TimeServer3->isEnabled()},
    };
    for (const TField& f : fields) {
        // The additional time servers count only while they can be edited.
        if ((f.Edit == TimeServer2 || f.Edit == TimeServer3) && !f.Edit->isEnabled())
            continue;
        std::uint32_t address = 0;
        if (StrToIP(f.Edit->text(), address))
            *f.Address = address;
        else if (f.Required) {
            // The first bad required field ends the whole action before anything is sent, and the
            // connection stays open.
            ShowMsg(TMaintenanceMessages::kMsgBadAddress, QString::fromLatin1(f.Name));
            return;
        }
    }

    Kestralib_ns::TUDPMsgV6 message;
    message.SetFromIP(kBroadcastIP);
    message.SetFromPort(kPort);
    message.SetData(BuildSettings(s));
    if (!m_client || !m_client->SendUDPV6(message))
        ShowMsg(TMaintenanceMessages::kMsgCommunicationFailed);

    // The device usually takes a new address: the old connection goes in any case, and the next
    // selection connects anew.
    if (m_client)
        m_client->CloseConnection();
    // Events run during these five seconds, so the user can change the form or click again; code
    // after the wait must not count on the widgets being unchanged.
    if (ProcessMessagesFor)
        ProcessMessagesFor(5000);
    // Comes after the wait, as the default sets the client's host IP to 0 and the device should
    // have had its time by then.
    if (Reconnect)
        Reconnect();
}

void TSendNetworkConfigFrm::TZSetupBtnClick()
{
    TTimeZoneForm form(this);
    form.TZFrame->SetRule(m_rule);
    // Accepting the form changes only m_rule; the device gets the new rule with the next Send.
    if (RunTimeZoneForm(form) == QDialog::Accepted)
        m_rule = form.TZFrame->Rule();
}

bool TSendNetworkConfigFrm::eventFilter(QObject* watched, QEvent* event)
{
    // DeviceNameKeyPress: only characters a hardware name may hold get through.
    if (watched == DeviceName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and Ctrl or Meta shortcuts pass unchecked. Text
        // pasted with Ctrl+V is therefore cleaned only when DeviceNameExit runs.
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            for (QChar c : text)
                if (!NameCharAllowed(c)) {
                    Beep();
                    // Returning true consumes the key press, so the character never reaches the
                    // field.
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSendNetworkConfigFrm::DeviceNameExit()
{
    // The trip through code page 1252 and back shows the name as the record can hold it. Each
    // character that is still not allowed then becomes an underscore, so "Büro 1" turns into
    // "B_ro_1".
    const QString text =
        platform::Windows1252::toUnicode(platform::Windows1252::fromUnicode(DeviceName->text()));
    QString cleaned = text;
    for (QChar& c : cleaned)
        if (!NameCharAllowed(c))
            c = u'_';
    // Compared with the field's own text, so a name that needs no change causes no beep.
    if (cleaned != DeviceName->text()) {
        DeviceName->setText(cleaned);
        Beep();
    }
}

void TSendNetworkConfigFrm::CloseClick()
{
    // The form is only hidden and keeps its contents; until it is shown again, ShowDeviceReply
    // ignores replies.
    hide();
}

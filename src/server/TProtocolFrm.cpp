#include "TProtocolFrm.h"

#include "ErrorMessages.h"
#include "Exception.h"
#include "StringUtils.h"
#include "THighResTime.h"
#include "TQuorCommunicationClient.h"
#include "TQuorOptions.h"
#include "UDPMsgV6.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include <array>
#include <cctype>

namespace {

// The most a datagram can carry.
constexpr qsizetype kMaxUDPBytes = 65507;

QComboBox* HistoryBox(QWidget* owner)
{
    auto* box = new QComboBox(owner);
    box->setEditable(true);
    // The history is kept by AddToHistory alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(40);
    return box;
}

// One update bracket: nothing is repainted until it ends.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(QWidget* widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~TUpdateBracket() { m_widget->setUpdatesEnabled(true); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

TProtocolFrm::TProtocolFrm(QWidget* owner, TQuorCommunicationClient* client, TMaintenanceMessages::TShow show)
    : QDialog(owner), m_client(client), m_show(TMaintenanceMessages::WithDefaults(std::move(show)))
{
    TMaintenanceMessages::Register();
    setWindowTitle(QStringLiteral("Protocol"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    TCPBlock = HistoryBox(this);
    UDPBlock = HistoryBox(this);
    SendTCP = new QPushButton(QStringLiteral("Send"), this);
    SendUDP = new QPushButton(QStringLiteral("Send"), this);
    for (QPushButton* button : {SendTCP, SendUDP})
        button->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("TCP Block:"), this), 0, 0);
    grid->addWidget(TCPBlock, 0, 1);
    grid->addWidget(SendTCP, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("UDP Block:"), this), 1, 0);
    grid->addWidget(UDPBlock, 1, 1);
    grid->addWidget(SendUDP, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    EnableProtocol = new QCheckBox(QStringLiteral("Enable Protocol"), this);
    FilterForeign = new QCheckBox(QStringLiteral("Filter foreign UDP blocks"), this);
    ClearWindow = new QPushButton(QStringLiteral("Clear Window"), this);
    Button1 = new QPushButton(QStringLiteral("Clear History"), this);
    for (QPushButton* button : {ClearWindow, Button1})
        button->setAutoDefault(false);
    row->addWidget(EnableProtocol);
    row->addWidget(FilterForeign);
    row->addStretch();
    row->addWidget(ClearWindow);
    row->addWidget(Button1);
    layout->addLayout(row);

    ProtocolMemo = new QPlainTextEdit(this);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    ProtocolMemo->setFont(courier);
    ProtocolMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ProtocolMemo->setReadOnly(true);
    ProtocolMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProtocolMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(ProtocolMemo, 1);
    resize(720, 480);

    MemoLogUpdate = new QTimer(this);
    MemoLogUpdate->setInterval(kLogTickMs);
    MemoLogUpdate->start();

    connect(SendTCP, &QPushButton::clicked, this, &TProtocolFrm::SendTCPClick);
    connect(SendUDP, &QPushButton::clicked, this, &TProtocolFrm::SendUDPClick);
    connect(TCPBlock, &QComboBox::editTextChanged, this, &TProtocolFrm::TCPBlockChange);
    connect(UDPBlock, &QComboBox::editTextChanged, this, &TProtocolFrm::UDPBlockChange);
    connect(EnableProtocol, &QCheckBox::clicked, this, &TProtocolFrm::EnableProtocolClick);
    connect(ClearWindow, &QPushButton::clicked, this, &TProtocolFrm::ClearWindowClick);
    connect(Button1, &QPushButton::clicked, this, &TProtocolFrm::Button1Click);
    connect(MemoLogUpdate, &QTimer::timeout, this, &TProtocolFrm::MemoLogUpdateTimer);
    connect(ProtocolMemo, &QPlainTextEdit::textChanged, this, &TProtocolFrm::ProtocolMemoChange);

    m_historyTCP =
        std::make_unique<TQuorOptions>(1, QString::fromLatin1(kOptionsName),
                                       QString::fromLatin1(kHistoryTCPKey), TQuorOptions::TBuild::Server);
    m_historyUDP =
        std::make_unique<TQuorOptions>(1, QString::fromLatin1(kOptionsName),
                                       QString::fromLatin1(kHistoryUDPKey), TQuorOptions::TBuild::Server);
    LoadHistory();
    TCPBlockChange();
    UDPBlockChange();
}

TProtocolFrm::~TProtocolFrm()
{
    SaveHistory();
}

// ---- Block text --------------------------------------------------------------------------------

QStringList TProtocolFrm::SplitItems(const QString& text)
{
    // Blanks and control characters separate like commas; "a,,b" has an empty item between.
    QStringList items;
    const auto blank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && blank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !blank(text[i]) && text[i] != u',')
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        while (i < n && blank(text[i]))
            ++i;
        if (i < n && text[i] == u',') {
            if (i + 1 == n)
                items << QString();
            do
                ++i;
            while (i < n && blank(text[i]));
        }
    }
    return items;
}

std::uint32_t TProtocolFrm::HexItem(const QString& item)
{
    if (item.isEmpty())
        return 0;
    for (QChar c : item)
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 0))
            return 0;
    bool ok = false;
    const qulonglong value = item.toULongLong(&ok, 16);
    return ok && value <= 0xFFFFFFFFull ? std::uint32_t(value) : 0;
}

Kestralib_ns::QuorCANBlock TProtocolFrm::ParseTCPBlock(const QString& text)
{
    const QStringList items = SplitItems(text);
    // The length is one byte.
    if (items.size() - 1 > 255)
        throw platform::Exception(
            QStringLiteral("A block holds at most 255 data bytes, the text gives %1.").arg(items.size() - 1));
    Kestralib_ns::QuorCANBlock block{};
    if (items.isEmpty())
        return block;
    block.Id = HexItem(items[0]);
    block.Length = std::uint8_t(items.size() - 1);
    for (qsizetype i = 1; i < items.size(); ++i)
        block.Data[i - 1] = std::uint8_t(HexItem(items[i]) & 0xFF);
    return block;
}

std::unique_ptr<Kestralib_ns::TUDPMsgV6> TProtocolFrm::ParseUDPMessage(const QString& text)
{
    const QStringList items = SplitItems(text);
    if (items.size() - 1 + 4 > kMaxUDPBytes)
        throw platform::Exception(
            QStringLiteral("A UDP message holds at most %1 data bytes.").arg(kMaxUDPBytes - 4));
    QByteArray data(4, '\0');
    qToBigEndian<quint32>(items.isEmpty() ? 0 : HexItem(items[0]), data.data());
    for (qsizetype i = 1; i < items.size(); ++i)
        data.append(char(HexItem(items[i]) & 0xFF));
    auto message = std::make_unique<Kestralib_ns::TUDPMsgV6>();
    message->SetFromIP(0xFFFFFFFFu);
    message->SetData(data);
    return message;
}

// ---- Sending -----------------------------------------------------------------------------------

void TProtocolFrm::ShowException(const QString& what)
{
    m_show.ById(TMaintenanceMessages::kMsgError, QStringLiteral("O"), what);
}

void TProtocolFrm::SendTCPClick()
{
    try {
        const Kestralib_ns::QuorCANBlock block = ParseTCPBlock(TCPBlock->currentText());
        if (m_client && m_client->SendBlock(block, kSendFlags)) {
            if (EnableProtocol->isChecked())
                AddLogLine(FormatLogLine(Kestralib_ns::CANBlock2String(block), m_client->GetConnectionType(),
                                         kSent, m_deviceText));
        } else {
            m_show.ById(TMaintenanceMessages::kMsgCommunicationFailed, QStringLiteral("O"), QString());
        }
        AddToHistory(TCPBlock);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
}

void TProtocolFrm::SendUDPClick()
{
    try {
        const std::unique_ptr<Kestralib_ns::TUDPMsgV6> message = ParseUDPMessage(UDPBlock->currentText());
        if (m_client && m_client->SendUDPV6(*message)) {
            if (EnableProtocol->isChecked())
                AddLogLine(FormatLogLine(message->ToString(true), Kestralib_ns::qctUDP, kSent,
                                         IPToStr(message->GetFromIP())));
        } else {
            m_show.ById(TMaintenanceMessages::kMsgCommunicationFailed, QStringLiteral("O"), QString());
        }
        AddToHistory(UDPBlock);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
}

void TProtocolFrm::TCPBlockChange()
{
    SendTCP->setEnabled(!SplitItems(TCPBlock->currentText()).isEmpty());
}

void TProtocolFrm::UDPBlockChange()
{
    SendUDP->setEnabled(!SplitItems(UDPBlock->currentText()).isEmpty());
}

void TProtocolFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TCPBlockChange();
    UDPBlockChange();
}

void TProtocolFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Deactivated while shown: the form comes to the front again.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        raise();
}

// ---- History -----------------------------------------------------------------------------------

void TProtocolFrm::AddToHistory(QComboBox* box)
{
    const QString text = box->currentText();
    if (box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    while (box->count() >= kHistoryMax)
        box->removeItem(box->count() - 1);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

void TProtocolFrm::LoadHistory()
{
    const QString prefix = QString::fromLatin1(kHistoryPrefix);
    const auto load = [&](TQuorOptions& store, QComboBox* box, int& stored) {
        // Read by number, so that "Item10" does not come before "Item2"; entries blanked by a
        // cleared history are no entries.
        stored = int(store.GetStringList(prefix)->size());
        QStringList items;
        for (int i = 0; i < stored + kHistoryMax && items.size() < kHistoryMax; ++i) {
            const QString item = store.GetStringValue(prefix + QString::number(i));
            if (!item.isEmpty())
                items << item;
        }
        box->clear();
        box->addItems(items);
        box->setEditText(QString());
    };
    load(*m_historyTCP, TCPBlock, m_storedTCP);
    load(*m_historyUDP, UDPBlock, m_storedUDP);
}

void TProtocolFrm::SaveHistory()
{
    const QString prefix = QString::fromLatin1(kHistoryPrefix);
    const auto save = [&](TQuorOptions& store, QComboBox* box, int& stored) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Entries the history no longer has are blanked: otherwise a cleared history would
        // come back at the next start.
        const int before = std::max(stored, kHistoryMax);
        for (int i = int(items.size()); i < before; ++i)
            if (!store.GetStringValue(prefix + QString::number(i)).isEmpty())
                store.SetValue(prefix + QString::number(i), QString());
        store.SetStringList(prefix, items);
        stored = int(items.size());
        store.WriteToRegistry();
    };
    save(*m_historyTCP, TCPBlock, m_storedTCP);
    save(*m_historyUDP, UDPBlock, m_storedUDP);
}

void TProtocolFrm::Button1Click()
{
    TCPBlock->clear();
    UDPBlock->clear();
    SaveHistory();
}

// ---- Log ---------------------------------------------------------------------------------------

void TProtocolFrm::SetEnableProtocol(bool on)
{
    EnableProtocol->setChecked(on);
}

bool TProtocolFrm::ProtocolEnabled() const
{
    return EnableProtocol->isChecked();
}

void TProtocolFrm::EnableProtocolClick()
{
    if (OnEnableProtocol)
        OnEnableProtocol(EnableProtocol->isChecked());
}

QString TProtocolFrm::FormatLogLine(const QString& text, int connection, int direction, const QString& device)
{
    static const std::array<const char*, 4> directions{"SNT", "RCV", "ERR", "MSG"};
    static const std::array<const char*, 5> connections{"Ukn", "COM", "TCP", "UDP", "USB"};
    const QString dir = direction >= 0 && direction < int(directions.size())
                            ? QString::fromLatin1(directions[std::size_t(direction)])
                            : QStringLiteral("???");
    const QString conn = connection >= 0 && connection < int(connections.size())
                             ? QString::fromLatin1(connections[std::size_t(connection)])
                             : QString::fromLatin1(connections[0]);
    const QString column = device.trimmed().left(kDeviceColumn).leftJustified(kDeviceColumn, u' ');
    return THighResTime::NowText() + u' ' + dir + u' ' + conn + u' ' + column + u' ' + text;
}

void TProtocolFrm::AddLogLine(const QString& line)
{
    m_pending << line;
}

void TProtocolFrm::LogUDPReceived(Kestralib_ns::IUDPMsgV6& message)
{
    if (!EnableProtocol->isChecked() || !m_client)
        return;
    const std::uint32_t from = message.GetFromIP();
    if (FilterForeign->isChecked() && from != m_client->HostIP())
        return;
    AddLogLine(FormatLogLine(message.ToString(true), Kestralib_ns::qctUDP, kReceived,
                             m_client->GetNameFromIP(from)));
}

void TProtocolFrm::LogDeviceMessage(const Kestralib_ns::QuorCANBlock& block, const TMessageSource& source,
                                    std::uint32_t udpIp)
{
    if (!EnableProtocol->isChecked())
        return;
    if (FilterForeign->isChecked() && source.ConnectionType == Kestralib_ns::qctUDP &&
        (!m_client || udpIp != m_client->HostIP()))
        return;
    const bool error = (block.Id & Kestralib_ns::kBlockClassMask) == Kestralib_ns::kErrorBlockClass;
    Kestralib_ns::ErrorMessages& errors = m_errors ? *m_errors : Kestralib_ns::ErrorMessages::Instance();
    const QString text = error ? errors.CB2ErrorString(block) : Kestralib_ns::CANBlock2MsgString(block);
    AddLogLine(FormatLogLine(text, source.ConnectionType, error ? kError : kMessage, source.Source));
}

bool TProtocolFrm::ScrolledUp() const
{
    const QScrollBar* bar = ProtocolMemo->verticalScrollBar();
    return bar->value() + bar->pageStep() < bar->maximum() - 20;
}

void TProtocolFrm::MemoLogUpdateTimer()
{
    if (m_pending.isEmpty())
        return;
    const bool scrolledUp = ScrolledUp();
    {
        TUpdateBracket bracket(ProtocolMemo);
        ProtocolMemo->appendPlainText(m_pending.join(u'\n'));
        m_pending.clear();
    }
    if (!scrolledUp)
        ProtocolMemo->verticalScrollBar()->setValue(ProtocolMemo->verticalScrollBar()->maximum());
}

void TProtocolFrm::ProtocolMemoChange()
{
    if (m_trimming || ProtocolMemo->blockCount() < kMemoLineLimit)
        return;
    m_trimming = true;
    const bool scrolledUp = ScrolledUp();
    {
        TUpdateBracket bracket(ProtocolMemo);
        QTextCursor cursor(ProtocolMemo->document());
        const int characters = ProtocolMemo->document()->characterCount();
        cursor.setPosition(0);
        cursor.setPosition(int(characters * 0.8), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (!scrolledUp)
        ProtocolMemo->verticalScrollBar()->setValue(ProtocolMemo->verticalScrollBar()->maximum());
    m_trimming = false;
}

void TProtocolFrm::ClearWindowClick()
{
    ProtocolMemo->clear();
}

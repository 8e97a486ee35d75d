#include "TPreferncesForm.h"

#include "IQuorCommunicationServer.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "TBindManager.h"
#include "TKestraOptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct TFixedEntry
{
    const char *text;
    std::uint32_t address;
};
constexpr TFixedEntry kSendEntries[] = {{"Any Network", 0xFFFFFFFFu}, {"Any Network (alternative)", 0}};
constexpr TFixedEntry kReceiveEntry = {"Any Network", 0};

bool Listed(const QComboBox *list, std::uint32_t address)
{
    return list->findData(QVariant::fromValue(address)) >= 0;
}

void Add(QComboBox *list, const QString &text, std::uint32_t address)
{
    list->addItem(text, QVariant::fromValue(address));
}

// Ends the fill's updating state however the fill ends.
struct TUpdating
{
    bool &flag;
    QComboBox *lists[2];
    TUpdating(bool &f, QComboBox *a, QComboBox *b) : flag(f), lists{a, b}
    {
        flag = true;
        for (QComboBox *list : lists)
            list->blockSignals(true);
    }
    ~TUpdating()
    {
        for (QComboBox *list : lists)
            list->blockSignals(false);
        flag = false;
    }
};

} // namespace

TPreferncesForm::TPreferncesForm(TEnvironment environment, Quornetlib_ns::TAdapterSource adapters, QWidget *parent)
    : TKestraOptionsForm(std::move(environment), parent),
      m_bind(std::make_unique<Quornetlib_ns::TBindManager>(true, std::move(adapters)))
{
    setObjectName(QStringLiteral("PreferncesForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto *pages = new QTabWidget(this);
    m_page = new QWidget;
    auto *pageLayout = new QVBoxLayout(m_page);
    auto *network = new QGroupBox(QStringLiteral("Network interface"), m_page);
    auto *networkLayout = new QVBoxLayout(network);
    m_autoFind = new QRadioButton(QStringLiteral("Select automatically"), network);
    m_autoFind->setObjectName(QStringLiteral("cbAutoFind"));
    m_autoSelectResult = new QLabel(network);
    m_autoSelectResult->setObjectName(QStringLiteral("AutoSelectResult"));
    m_autoSelectResult->setMinimumWidth(40);
    m_autoSelectResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_autoSelectResult->installEventFilter(this);
    m_manually = new QRadioButton(QStringLiteral("Select manually"), network);
    m_manually->setObjectName(QStringLiteral("cbManually"));
    m_receive = new QComboBox(network);
    m_receive->setObjectName(QStringLiteral("CbxBCRecv_IPAddrs"));
    // Wide enough for the addresses with their adapters' names.
    m_receive->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    networkLayout->addWidget(m_autoFind);
    networkLayout->addWidget(m_autoSelectResult);
    networkLayout->addWidget(m_manually);
    networkLayout->addWidget(m_receive);
    pageLayout->addWidget(network);
    auto *broadcast = new QGroupBox(QStringLiteral("Broadcast address"), m_page);
    auto *broadcastLayout = new QVBoxLayout(broadcast);
    m_send = new QComboBox(broadcast);
    m_send->setObjectName(QStringLiteral("CbxBCSend_IPAddrs"));
    m_send->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    broadcastLayout->addWidget(m_send);
    pageLayout->addWidget(broadcast);
    pageLayout->addStretch();
    pages->addTab(m_page, QStringLiteral("UDP Settings for Quor Network"));
    // The page's caption is shown whole: the form is as wide as it needs.
    pages->tabBar()->setUsesScrollButtons(false);
    pages->tabBar()->setElideMode(Qt::ElideNone);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CancelBtn"));
    connect(close, &QPushButton::clicked, this, &TPreferncesForm::CancelBtnClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);

    connect(m_send, &QComboBox::activated, this, &TPreferncesForm::CbxBCSend_IPAddrsChange);
    connect(m_receive, &QComboBox::activated, this, &TPreferncesForm::CbxBCRecv_IPAddrsChange);
    connect(m_autoFind, &QRadioButton::clicked, this, &TPreferncesForm::cbAutoFindClick);
    connect(m_manually, &QRadioButton::clicked, this, &TPreferncesForm::cbManuallyClick);
    m_timer = new QTimer(this);
    m_timer->setInterval(kUpdateIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TPreferncesForm::UpdateFrameTimer);
    m_timer->start();
}

TPreferncesForm::~TPreferncesForm()
{
    if (IsOptionsProcess())
    {
        ServerTrace::Print(0x104, u"~TPreferncesForm::TPreferncesForm");
        SetServer(nullptr);
    }
}

void TPreferncesForm::SetServer(IQuorCommunicationServer *server)
{
    if (server == m_server)
        return;
    SetOptions(nullptr);
    m_server = server;
    if (server)
        SetOptions(server->GetOptions());
}

void TPreferncesForm::SetOptions(TKestraOptions *options)
{
    m_options = options;
    if (options)
        FillLists();
}

void TPreferncesForm::FillLists()
{
    if (!m_options)
        return;
    TUpdating updating(m_updating, m_send, m_receive);
    m_send->clear();
    m_receive->clear();
    if (!m_server)
    {
        m_page->setEnabled(false);
        return;
    }
    m_page->setEnabled(true);
    const bool autoBind = m_options->GetPropUInt32(QStringLiteral("IP_BC_AutoBindOption")) != 0;
    m_autoFind->setChecked(autoBind);
    m_manually->setChecked(!autoBind);
    m_bind->Enum();
    for (const TFixedEntry &entry : kSendEntries)
        Add(m_send, QString::fromLatin1(entry.text), entry.address);
    Add(m_receive, QString::fromLatin1(kReceiveEntry.text), kReceiveEntry.address);
    for (int i = 0; i < m_bind->Count(); ++i)
    {
        const Quornetlib_ns::TBindAddr &entry = m_bind->GetAt(i);
        const std::uint32_t broadcast = entry.GetBroadcast();
        if (!Listed(m_send, broadcast))
            Add(m_send, IPToStr(broadcast), broadcast);
        if (!Listed(m_receive, entry.IP))
            Add(m_receive, IPToStr(entry.IP) + QStringLiteral(" - ") + entry.Name, entry.IP);
    }
    const std::uint32_t send = m_options->GetPropUInt32(QStringLiteral("IP_BC_Send"));
    const std::uint32_t receive = m_options->GetPropUInt32(QStringLiteral("IP_BC_Receive"));
    m_send->setCurrentIndex(m_send->findData(QVariant::fromValue(send)));
    m_receive->setCurrentIndex(m_receive->findData(QVariant::fromValue(receive)));
    m_receive->setEnabled(!autoBind);
    QString chosen = QStringLiteral("(manually selected)");
    if (autoBind)
    {
        Quornetlib_ns::TBindAddr known;
        // Nothing chosen yet is the receive list's "Any Network", not an adapter that is unknown.
        chosen = receive == kReceiveEntry.address ? QString::fromLatin1(kReceiveEntry.text)
                 : IPToStr(receive) + (m_bind->FindByIP(receive, known) ? QStringLiteral(" - ") + known.Name
                                                                        : QStringLiteral(" (unknown adapter)"));
    }
    m_autoSelectFull = chosen;
    m_autoSelectResult->setToolTip(chosen);
    ShowAutoSelectResult();
    // New entries may need more room than the form had.
    resize(size().expandedTo(sizeHint()));
}

void TPreferncesForm::ShowAutoSelectResult()
{
    const int width = m_autoSelectResult->contentsRect().width();
    m_autoSelectResult->setText(
        m_autoSelectResult->fontMetrics().elidedText(m_autoSelectFull, Qt::ElideRight, std::max(width, 1)));
}

bool TPreferncesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_autoSelectResult && event->type() == QEvent::Resize)
        ShowAutoSelectResult();
    return TKestraOptionsForm::eventFilter(watched, event);
}

QString TPreferncesForm::AutoSelectText() const
{
    return m_autoSelectFull;
}

void TPreferncesForm::CbxBCSend_IPAddrsChange(int index)
{
    if (!m_server || !m_options || index < 0)
        return;
    m_server->SetBroadcastAddrs(m_send->itemData(index).toUInt(),
                                m_options->GetPropUInt32(QStringLiteral("IP_BC_Receive")), true);
}

void TPreferncesForm::CbxBCRecv_IPAddrsChange(int index)
{
    if (!m_server || !m_options || index < 0)
        return;
    m_options->SetPropUInt8(QStringLiteral("BcBind"), 1);
    m_server->SetBroadcastAddrs(m_options->GetPropUInt32(QStringLiteral("IP_BC_Send")),
                                m_receive->itemData(index).toUInt(), true);
}

void TPreferncesForm::cbAutoFindClick()
{
    if (m_updating || !m_server)
        return;
    m_server->SetAutoBindOption(m_autoFind->isChecked() ? 1 : 0, false);
    FillLists();
}

void TPreferncesForm::cbManuallyClick()
{
    if (m_updating || !m_server || !m_options)
        return;
    m_server->SetAutoBindOption(m_manually->isChecked() ? 0 : 1, false);
    // Sent even when unchanged, so that the server binds its broadcast socket anew.
    m_server->SetBroadcastAddrs(m_options->GetPropUInt32(QStringLiteral("IP_BC_Send")),
                                m_options->GetPropUInt32(QStringLiteral("IP_BC_Receive")), true);
    FillLists();
}

void TPreferncesForm::UpdateFrameTimer()
{
    if (m_server)
        SetOptions(m_server->GetOptions());
}

void TPreferncesForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

void TPreferncesForm::showEvent(QShowEvent *event)
{
    TKestraOptionsForm::showEvent(event);
    FillLists();
}

void TPreferncesForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!IsOptionsProcess())
        SetServer(nullptr);
}

void TPreferncesForm::done(int result)
{
    if (IsOptionsProcess())
    {
        // Always saved and sent, also when nothing changed.
        if (m_options && m_server)
        {
            m_options->Save();
            m_server->SetKestraOptions(*m_options);
        }
        SetExitCode(0);
    }
    QDialog::done(result);
}

/*
 * Builds the tabbed logging dialog in code, fills it from a TKestraOptions and writes the controls
 * back when it closes with OK. SetServer leads to SetOptions, which loads the widgets and ends in
 * EnableDisable. The OK and Cancel handlers go through done, which asks FormCloseQuery for
 * permission, lets FormClose store the values and then closes the dialog. Both of these read the
 * outcome from result(), so done sets it first. The options pointer is borrowed and dropped at
 * close: a form shown again needs SetServer or SetOptions before OK can store anything.
 */
#include "TLoggingForm.h"

#include "IQuorCommunicationServer.h"
#include "QuorServer.h"
#include "ServerTrace.h"
#include "TKestraOptions.h"
#include "TQuorLogFileStream.h"
#include "TUpDownEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

namespace {

// OKBtnClick passes the limit in MB as the number of this message; FormCloseQuery shows the other
// two without a number.
constexpr std::uint32_t kMsgSizeRange = 0xA0050008;
constexpr std::uint32_t kMsgNoDirectory = 0xA0050006;
constexpr std::uint32_t kMsgNotWritable = 0xA0050007;

QCheckBox *Check(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TLoggingForm::TLoggingForm(TEnvironment environment, TFormEnvironment form, QWidget *parent)
    : TKestraOptionsForm(std::move(environment), parent), m_form(std::move(form))
{
    if (!m_form.Now)
        m_form.Now = [] { return QDateTime::currentDateTime(); };
    // The default captures this to parent the folder dialog. The callback is kept in m_form, so it
    // goes away together with the form.
    if (!m_form.BrowseFolder)
        m_form.BrowseFolder = [this](const QString &start) {
            return QFileDialog::getExistingDirectory(this, QStringLiteral("Log file directory:"), start);
        };
    setObjectName(QStringLiteral("LoggingForm"));
    setWindowTitle(QStringLiteral("Logging Options"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));

    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    m_logEverything = Check("LogEverything", QStringLiteral("Auto protocol (protocol for all connected devices)"), general);
    m_restoreLogging = Check("cbRestoreLogging", QStringLiteral("Remember active TCP loggings"), general);
    m_restoreAddDevice = Check("cbRestoreAddDevice", QStringLiteral("Remember Added Devices"), general);
    for (QWidget *w : {static_cast<QWidget *>(m_logEverything), static_cast<QWidget *>(m_restoreLogging),
                       static_cast<QWidget *>(m_restoreAddDevice)})
        generalLayout->addWidget(w);
    generalLayout->addStretch();
    m_pages->addTab(general, QStringLiteral("General"));

    auto *file = new QWidget;
    auto *fileLayout = new QVBoxLayout(file);
    auto *output = new QGroupBox(QStringLiteral("Log to"), file);
    output->setObjectName(QStringLiteral("OutPut"));
    auto *outputLayout = new QHBoxLayout(output);
    m_output = new QButtonGroup(this);
    const QString items[] = {QStringLiteral("File"), QStringLiteral("Window"), QStringLiteral("Both")};
    for (int i = 0; i < 3; ++i)
    {
        auto *item = new QRadioButton(items[i], output);
        // The loop index becomes the button id and has to match TLogTo (File 0, Window 1, Both 2).
        // FormClose reads it back with checkedId, so reordering the captions alone would store the
        // wrong target.
        m_output->addButton(item, i);
        outputLayout->addWidget(item);
    }
    m_output->button(kToBoth)->setChecked(true);
    fileLayout->addWidget(output);
    fileLayout->addWidget(new QLabel(QStringLiteral("Log file directory:"), file));
    auto *dirRow = new QHBoxLayout;
    m_logDir = new QLineEdit(file);
    m_logDir->setObjectName(QStringLiteral("LogDir"));
    auto *browse = new QPushButton(QStringLiteral("..."), file);
    browse->setObjectName(QStringLiteral("BrowseFolderBtn"));
    // A push button in a QDialog is autoDefault and would replace OK as the default while it has
    // the focus; this keeps the Return key for OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TLoggingForm::BrowseFolderBtnClick);
    dirRow->addWidget(m_logDir);
    dirRow->addWidget(browse);
    fileLayout->addLayout(dirRow);
    // This button and LogSize exclude each other because both are children of the same page
    // widget. Moving one into a container of its own would let both be checked at once.
    m_dailyNews = new QRadioButton(QStringLiteral("Start new log file every day"), file);
    m_dailyNews->setObjectName(QStringLiteral("DailyNews"));
    fileLayout->addWidget(m_dailyNews);
    auto *keepRow = new QHBoxLayout;
    m_keepLast = Check("KeepLast", QStringLiteral("Keep only last"), file);
    m_keepLastDays = new TUpDownEdit(QStringLiteral("KeepLastDays"), 1, 9999, file);
    keepRow->addSpacing(20);
    keepRow->addWidget(m_keepLast);
    keepRow->addWidget(m_keepLastDays);
    keepRow->addWidget(new QLabel(QStringLiteral("days"), file));
    keepRow->addStretch();
    fileLayout->addLayout(keepRow);
    auto *sizeRow = new QHBoxLayout;
    m_logSize = new QRadioButton(QStringLiteral("Log file size max:"), file);
    m_logSize->setObjectName(QStringLiteral("LogSize"));
    // kMaxSizeMB works out as 31457280 / 1048576 = 30, so the field runs from 0 to 30 MB.
    m_lfEdit = new TUpDownEdit(QStringLiteral("LFEdit"), 0, kMaxSizeMB, file);
    sizeRow->addWidget(m_logSize);
    sizeRow->addWidget(m_lfEdit);
    sizeRow->addWidget(new QLabel(QStringLiteral("MB"), file));
    sizeRow->addWidget(new QLabel(QStringLiteral("(0 = log file size unlimited)"), file));
    sizeRow->addStretch();
    fileLayout->addLayout(sizeRow);
    fileLayout->addStretch();
    m_pages->addTab(file, QStringLiteral("File"));
    // clicked is emitted for user clicks and not for setChecked, so the constructor and SetOptions
    // call EnableDisable themselves after changing the boxes in code.
    connect(m_dailyNews, &QRadioButton::clicked, this, &TLoggingForm::EnableDisable);
    connect(m_logSize, &QRadioButton::clicked, this, &TLoggingForm::EnableDisable);
    connect(m_keepLast, &QCheckBox::clicked, this, &TLoggingForm::EnableDisable);

    auto *filter = new QWidget;
    auto *filterLayout = new QVBoxLayout(filter);
    auto group = [filter, filterLayout](const QString &caption, std::initializer_list<QCheckBox *> boxes) {
        auto *box = new QGroupBox(caption, filter);
        auto *layout = new QVBoxLayout(box);
        for (QCheckBox *check : boxes)
        {
            // The boxes were created as children of the page; from here the group box owns them
            // and shows them in the order of the list.
            check->setParent(box);
            layout->addWidget(check);
        }
        filterLayout->addWidget(box);
    };
    m_udpEverything = Check("UDPEverything", QStringLiteral("All UDP Messages (except Global Logics / Logic Exchange)"), filter);
    m_udpGlobalLogics = Check("UDPGlobalLogics", QStringLiteral("UDP Global Logics / Logic Exchange"), filter);
    m_noUDPError = Check("NoUDPError", QStringLiteral("UDP error messages"), filter);
    m_noRemoteControls = Check("cbNoRemoteControlsLogging", QStringLiteral("TCP Remote Control / PPM data"), filter);
    m_noDSPControl = Check("cbNoDSPControlLog", QStringLiteral("TCP DSP Control data"), filter);
    m_noFileTransfer = Check("cbNoFileTransferLog", QStringLiteral("TCP File transfer data"), filter);
    m_noRoutingInfo = Check("cbNoRoutingInfo", QStringLiteral("UDP Routing Command/Response"), filter);
    group(QStringLiteral("Temporary Enable"), {m_udpEverything, m_udpGlobalLogics});
    // In the two suppress groups a tick means "do not log": a checked "TCP File transfer data"
    // stores NoLogFileTransfer as true. The group above works the other way round.
    group(QStringLiteral("Temporary suppress"), {m_noUDPError});
    group(QStringLiteral("Suppress"), {m_noRemoteControls, m_noDSPControl, m_noFileTransfer, m_noRoutingInfo});
    filterLayout->addStretch();
    m_pages->addTab(filter, QStringLiteral("Filter"));

    m_quorPage = new QWidget;
    auto *quorLayout = new QVBoxLayout(m_quorPage);
    auto *optionsBox = new QGroupBox(QStringLiteral("Options"), m_quorPage);
    auto *optionsLayout = new QVBoxLayout(optionsBox);
    m_logSpecialPing = Check("LogSpecialPing", QStringLiteral("Log received special ping blocks"), optionsBox);
    m_logClientActivities = Check("LogClientActivities", QStringLiteral("Log client activities"), optionsBox);
    optionsLayout->addWidget(m_logSpecialPing);
    optionsLayout->addWidget(m_logClientActivities);
    quorLayout->addWidget(optionsBox);
    quorLayout->addStretch();
    m_pages->addTab(m_quorPage, QStringLiteral("Quor"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok, &QPushButton::clicked, this, &TLoggingForm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TLoggingForm::CancelBtnClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    m_pages->setCurrentIndex(0);
    // Until options are loaded the folder is the program's own. The closing slash matters because
    // FormCloseQuery appends the file name directly.
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_logDir->setText(folder);
    EnableDisable();
}

// The old options are detached before the server changes, so m_options does not point into the
// previous server. With a null server the widgets keep what they show and m_options stays null.
void TLoggingForm::SetServer(IQuorCommunicationServer *server)
{
    SetOptions(nullptr);
    m_server = server;
    if (server)
        SetOptions(server->GetOptions());
}

void TLoggingForm::SetOptions(TKestraOptions *options)
{
    m_options = options;
    if (!options)
        return;
    m_lfEdit->SetRange(0, kMaxSizeMB);
    m_logDir->setText(options->GetLogDir());
    m_logEverything->setChecked(options->GetLogAllPools());
    m_restoreLogging->setChecked(options->GetRestoreLogging());
    m_restoreAddDevice->setChecked(options->GetRestoreAddDevice());
    if (options->GetChangeDaily())
        m_dailyNews->setChecked(true);
    else
        m_logSize->setChecked(true);
    m_keepLast->setChecked(options->GetKeepLast());
    // The cap is applied while the value is still unsigned: 4294967295 becomes 9999, where a plain
    // cast to int would give -1.
    m_keepLastDays->SetPosition(int(std::min<quint32>(options->GetKeepLastDays(), 9999)));
    // Stored in bytes, shown in whole MB with the remainder dropped: 5242880 gives 5 and 1572864
    // gives 1. FormClose multiplies by 1048576 on the way back.
    m_lfEdit->SetPosition(options->GetLogFileMaxSize() >> 20);
    m_udpEverything->setChecked(options->GetUDPEverythingLog());
    m_udpGlobalLogics->setChecked(options->GetUDPGlobalLogicLog());
    m_noUDPError->setChecked(options->GetNoUDPErrorLog());
    m_noRemoteControls->setChecked(options->GetNoLogRemoteControl());
    m_noDSPControl->setChecked(options->GetNoLogDSPControl());
    m_noFileTransfer->setChecked(options->GetNoLogFileTransfer());
    m_noRoutingInfo->setChecked(options->GetNoUDPRouting());
    m_logClientActivities->setChecked(options->GetAllClientActsLog());
    m_logSpecialPing->setChecked(options->GetLogSpecialPing());
    // Neither target: the group keeps what it shows.
    if (options->GetMemoLog() && options->GetFileLog())
        m_output->button(kToBoth)->setChecked(true);
    else if (options->GetMemoLog())
        m_output->button(kToWindow)->setChecked(true);
    else if (options->GetFileLog())
        m_output->button(kToFile)->setChecked(true);
    EnableDisable();
}

// The days field needs both daily files and a ticked KeepLast. Disabling a field keeps its value,
// and FormClose stores KeepLast and its days in either mode.
void TLoggingForm::EnableDisable()
{
    const bool daily = m_dailyNews->isChecked();
    m_keepLast->setEnabled(daily);
    m_keepLastDays->setEnabled(daily && m_keepLast->isChecked());
    m_lfEdit->setEnabled(m_logSize->isChecked());
}

void TLoggingForm::BrowseFolderBtnClick()
{
    QString chosen = m_form.BrowseFolder(m_logDir->text());
    if (chosen.isEmpty())
        return;
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    m_logDir->setText(chosen);
}

void TLoggingForm::OKBtnClick()
{
    bool ok = false;
    // Works on the typed text: " 007 " is accepted and rewritten as 7, while "12.5" or an empty
    // field becomes 0, which the label calls unlimited. With 45 the message names the limit of 30
    // and the form stays open.
    int size = m_lfEdit->Edit()->text().trimmed().toInt(&ok);
    if (!ok)
        size = 0;
    m_lfEdit->Edit()->setText(QString::number(size));
    if (size < 0 || size > kMaxSizeMB)
    {
        ShowMessage(kMsgSizeRange, kMaxSizeMB);
        return;
    }
    done(QDialog::Accepted);
}

void TLoggingForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

// Needs m_server; FormCloseQuery returns before this call when there is none. A log file that did
// not exist is really created and then opened once as a test, and nothing here removes it
// afterwards.
bool TLoggingForm::TestLogFile(const QString &path)
{
    const QString current = m_server->GetLogfileName();
    const QFileInfo info(path);
    if (info.exists())
    {
        // The file in use is open already; any other must open for reading and writing.
        if (!current.isEmpty() && QFileInfo(current).absoluteFilePath() == info.absoluteFilePath())
            return true;
        // With O_NOFOLLOW the open fails when the path itself is a symbolic link, so a link at the
        // log file's name counts as not writable.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    if (!TQuorLogFileStream::CreateFile(path))
        return false;
    // Constructing the stream is the test: an exception from it means the new file cannot be used,
    // and it must not escape into the dialog's close.
    try
    {
        TQuorLogFileStream stream(path);
    }
    catch (...)
    {
        return false;
    }
    return true;
}

bool TLoggingForm::FormCloseQuery()
{
    // A cancel may leave with an empty or unwritable folder, since none of it is going to be
    // stored.
    if (result() == QDialog::Rejected)
        return true;
    if (m_closeQueryHook)
        m_closeQueryHook();
    QString dir = m_logDir->text();
    if (dir.isEmpty())
    {
        ShowMessage(kMsgNoDirectory);
        return false;
    }
    if (!dir.endsWith(QLatin1Char('/')))
    {
        dir += QLatin1Char('/');
        m_logDir->setText(dir);
    }
    if (!m_server)
        return true;
    // The name tested is the one logging would use: in daily mode it is built from the clock and
    // the options, otherwise it is fixed. A folder "/data/logs" in size mode leads to a test of
    // "/data/logs/Quor.log".
    const QString name = m_dailyNews->isChecked() && m_options
                             ? QuorServer::MakeLogFileName(m_options, m_form.Now(), false, false)
                             : QStringLiteral("Quor.log");
    if (!TestLogFile(dir + name))
    {
        ShowMessage(kMsgNotWritable);
        return false;
    }
    return true;
}

// Escape and the window's close button arrive here too, because QDialog::reject calls done. When
// the query refuses, the result goes back to 0 and QDialog::done is skipped, which keeps the
// dialog open. FormClose runs before QDialog::done, so the options are already written when a
// modal exec returns.
void TLoggingForm::done(int result)
{
    setResult(result);
    if (!FormCloseQuery())
    {
        setResult(0);
        return;
    }
    FormClose();
    QDialog::done(result);
}

void TLoggingForm::FormClose()
{
    const bool ok = result() == QDialog::Accepted;
    if (m_options && ok)
    {
        TKestraOptions &o = *m_options;
        o.SetLogDir(m_logDir->text());
        o.SetPropBool(QStringLiteral("ChangeDaily"), m_dailyNews->isChecked());
        o.SetPropBool(QStringLiteral("KeepLast"), m_keepLast->isChecked());
        bool number = false;
        const uint days = m_keepLastDays->Edit()->text().trimmed().toUInt(&number);
        // Text that is not an unsigned number falls back to the default number of days instead of
        // being stored as 0.
        o.SetPropUInt32(QStringLiteral("KeepLastDays"), number ? days : TKestraOptions::kDefaultKeepDays);
        // The size is written in size mode alone, so choosing daily files leaves the stored limit
        // as it was. 5 MB is stored as 5242880, and the largest value, 30 MB, fits easily into 32
        // bits.
        if (m_logSize->isChecked())
            o.SetPropUInt32(QStringLiteral("LogFileMaxSize"), quint32(m_lfEdit->Position()) * 1048576u);
        o.SetPropBool(QStringLiteral("RestoreLogging"), m_restoreLogging->isChecked());
        o.SetPropBool(QStringLiteral("RestoreAddDevice"), m_restoreAddDevice->isChecked());
        if (m_server)
            m_server->CutLogFile(0, false);
        const int target = m_output->checkedId();
        // The three-way choice becomes two flags, file and window: File gives true and false,
        // Window false and true, Both true and true.
        o.SetLogOptions(m_logEverything->isChecked(), m_logClientActivities->isChecked(),
                        target == kToFile || target == kToBoth, target == kToWindow || target == kToBoth);
        o.SetPropBool(QStringLiteral("UDPEverythingLog"), m_udpEverything->isChecked());
        o.SetPropBool(QStringLiteral("UDPGlobalLogicLog"), m_udpGlobalLogics->isChecked());
        o.SetPropBool(QStringLiteral("NoUDPErrorLog"), m_noUDPError->isChecked());
        o.SetPropBool(QStringLiteral("NoLogRemoteControl"), m_noRemoteControls->isChecked());
        o.SetPropBool(QStringLiteral("NoLogDSPControl"), m_noDSPControl->isChecked());
        o.SetPropBool(QStringLiteral("NoLogFileTransfer"), m_noFileTransfer->isChecked());
        o.SetPropBool(QStringLiteral("NoUDPRouting"), m_noRoutingInfo->isChecked());
        o.SetPropBool(QStringLiteral("AllClientActsLog"), m_logClientActivities->isChecked());
        o.SetPropBool(QStringLiteral("LogSpecialPing"), m_logSpecialPing->isChecked());
        if (IsOptionsProcess() && m_server)
        {
            // Exit code 0 is set after the options were both saved and handed to the server, so a
            // starter of the options process can take 0 as "applied".
            o.Save();
            m_server->SetKestraOptions(o);
            SetExitCode(0);
        }
    }
    // Only a saved and sent OK ends the options process with 0.
    if (IsOptionsProcess() && !(ok && m_options && m_server))
        SetExitCode(1);
    m_options = nullptr;
}

void TLoggingForm::Connected()
{
    // With the page hidden its boxes still hold the loaded values, and FormClose writes them back
    // unchanged.
    m_pages->setTabVisible(m_pages->indexOf(m_quorPage), AppMode() > 0);
}

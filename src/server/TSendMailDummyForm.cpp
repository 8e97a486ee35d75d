/*
 * Shows a short notice, then closes and passes the status file to the send function it was given,
 * reporting a failure by message. A timer started in the constructor triggers this, so nothing is
 * sent until an event loop runs. SendWithMailProgram has the signature of such a send function; it
 * runs xdg-email and takes the recipient from SupportAddress.
 */
#include "TSendMailDummyForm.h"

#include "Registry.h"

#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr std::uint32_t kMsgMailFailed = 0xA10A0007;
constexpr int kMailProgramTimeoutMs = 30000;

} // namespace

TSendMailDummyForm::TSendMailDummyForm(QWidget *owner, const QString &path, std::function<bool(const QString &)> send,
                                       TMaintenanceMessages::TShow show)
    : QDialog(owner), m_path(path), m_send(std::move(send)), m_show(TMaintenanceMessages::WithDefaults(show))
{
    setObjectName(QStringLiteral("SendMailDummyForm"));
    setWindowTitle(QStringLiteral("Send system status"));
    // Naming only the title hint leaves out the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Loading ..."), this);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    Label1->setFont(font);
    layout->addWidget(Label1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The timer repeats, so it is stopped first; an event loop run while sending could
        // otherwise tick again and send a second mail.
        Timer1->stop();
        SendStatusMail(m_path);
    });
    Timer1->start();
}

void TSendMailDummyForm::SendStatusMail(const QString &path)
{
    Label1->setText(QStringLiteral("Waiting fur user..."));
    close();
    if (!m_send || !m_send(path))
        m_show.ById(kMsgMailFailed, QStringLiteral("O"), QString());
}

QString TSendMailDummyForm::SupportAddress()
{
    platform::Registry registry;
    try
    {
        if (registry.openKey(QString::fromUtf16(kAddressKey), false) &&
            registry.valueExists(QString::fromUtf16(kAddressValue)))
        {
            const QString address = registry.readString(QString::fromUtf16(kAddressValue)).trimmed();
            // A missing key, a missing value and blank text all end at the default address below.
            if (!address.isEmpty())
                return address;
        }
    }
    catch (const platform::RegistryError &)
    {
        // A value of another type: the default address serves.
    }
    return QString::fromUtf16(kDefaultAddress);
}

bool TSendMailDummyForm::SendWithMailProgram(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("xdg-email"),
                  {QStringLiteral("--subject"), QString::fromUtf16(kSubject), QStringLiteral("--body"),
                   QString::fromUtf16(kNote), QStringLiteral("--attach"), path,
                   QString::fromUtf16(kRecipientName) + QStringLiteral(" <") + SupportAddress() + QLatin1Char('>')});
    if (!process.waitForStarted())
        return false;
    if (!process.waitForFinished(kMailProgramTimeoutMs))
    {
        // After kill() the second wait lets the process end before the QProcess object is
        // destroyed.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

#include "TFileTransferFrm.h"

#include "TQuorCommunicationClient.h"
#include "Windows1252.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The wait cursor for as long as a transfer runs, also when it ends early.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

TFileTransferFrm::TFileTransferFrm(QWidget* owner, TQuorCommunicationClient* client,
                                   TMaintenanceMessages::TShow show)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), m_client(client),
      m_show(TMaintenanceMessages::WithDefaults(std::move(show)))
{
    TMaintenanceMessages::Register();
    setWindowTitle(QStringLiteral("File Transfer"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    RemoteFile = new QLineEdit(QStringLiteral("/etc/motd"), this);
    LocalFile = new QLineEdit(QStringLiteral("LocalFile"), this);
    grid->addWidget(new QLabel(QStringLiteral("Remote File:"), this), 0, 0);
    grid->addWidget(RemoteFile, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Local File:"), this), 1, 0);
    grid->addWidget(LocalFile, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Upload = new QPushButton(QStringLiteral("Send to Device"), this);
    Download = new QPushButton(QStringLiteral("Receive from Dev."), this);
    buttons->addStretch();
    buttons->addWidget(Upload);
    buttons->addWidget(Download);
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    RunDialog = [](QFileDialog& dialog) {
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };

    connect(Upload, &QPushButton::clicked, this, &TFileTransferFrm::UploadClick);
    connect(Download, &QPushButton::clicked, this, &TFileTransferFrm::DownloadClick);
}

bool TFileTransferFrm::RemoteName(QByteArray& name)
{
    name = platform::Windows1252::fromUnicode(RemoteFile->text());
    // A longer name would run past the start block's data.
    if (name.size() > kMaxRemoteNameBytes) {
        m_show.ById(
            TMaintenanceMessages::kMsgError, QStringLiteral("O"),
            QStringLiteral("The remote file name is longer than %1 characters.").arg(kMaxRemoteNameBytes));
        return false;
    }
    if (!m_client) {
        m_show.ById(TMaintenanceMessages::kMsgCommunicationFailed, QStringLiteral("O"), QString());
        return false;
    }
    return true;
}

void TFileTransferFrm::ShowTransferError(std::uint32_t result)
{
    if (m_client && m_client->TransferWasCancelled())
        return; // the user asked for it
    m_show.Text(result, m_client ? m_client->ErrorMsg : QString(), QStringLiteral("O"));
}

void TFileTransferFrm::UploadClick()
{
    OpenDialog1->selectFile(LocalFile->text());
    const QString local = RunDialog(*OpenDialog1);
    if (local.isEmpty())
        return;
    QByteArray remote;
    if (!RemoteName(remote))
        return;

    TWaitCursor wait;
    StatusBar1->showMessage(QStringLiteral("Transferring"));
    LocalFile->setText(local);
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        StatusBar1->clearMessage();
        m_show.ById(TMaintenanceMessages::kMsgError, QStringLiteral("O"),
                    QStringLiteral("Cannot open file \"%1\": %2").arg(local, file.errorString()));
        return;
    }
    QBuffer stream;
    stream.setData(file.readAll());
    file.close();
    stream.open(QIODevice::ReadOnly);

    if (BeginProgress)
        BeginProgress(QStringLiteral("Uploading file"));
    const std::uint32_t result = m_client->SendFile(stream, remote);
    if (EndProgress)
        EndProgress();
    if (result != 0)
        ShowTransferError(result);
    StatusBar1->clearMessage();
}

void TFileTransferFrm::DownloadClick()
{
    SaveDialog1->selectFile(LocalFile->text());
    const QString local = RunDialog(*SaveDialog1);
    if (local.isEmpty())
        return;
    QByteArray remote;
    if (!RemoteName(remote))
        return;

    TWaitCursor wait;
    StatusBar1->showMessage(QStringLiteral("Transferring"));
    LocalFile->setText(local);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);

    if (BeginProgress)
        BeginProgress(QStringLiteral("Downloading file"));
    const std::uint32_t result = m_client->ReadFile(stream, remote);
    if (EndProgress)
        EndProgress();
    if (result != 0) {
        // The local file stays as it was.
        ShowTransferError(result);
    } else {
        // Written whole or not at all: a failed write must not leave half a file behind.
        QSaveFile target(local);
        if (!target.open(QIODevice::WriteOnly) || target.write(stream.data()) != stream.data().size() ||
            !target.commit())
            m_show.ById(TMaintenanceMessages::kMsgError, QStringLiteral("O"),
                        QStringLiteral("Cannot write file \"%1\": %2").arg(local, target.errorString()));
    }
    StatusBar1->clearMessage();
}

void TFileTransferFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Deactivated while shown: the form comes to the front again.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        raise();
}

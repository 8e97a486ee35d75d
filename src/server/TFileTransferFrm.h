#pragma once
// "File Transfer": copies any file between this computer and a path on the
// device of the maintenance tool's connection, through its client's file transfer.
#include "TMaintenanceMessages.h"

#include <QDialog>

#include <functional>

class QFileDialog;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TQuorCommunicationClient;

class TFileTransferFrm : public QDialog
{
    Q_OBJECT
public:
    // Device file names longer than this do not fit the transfer's start block.
    static constexpr int kMaxRemoteNameBytes = 244;

    // Main thread only. The client is the maintenance tool's; it may be null or replaced later.
    explicit TFileTransferFrm(QWidget* owner, TQuorCommunicationClient* client,
                              TMaintenanceMessages::TShow show = {});

    // The tool recreates its client now and then: the form uses whichever it is given last.
    void SetClient(TQuorCommunicationClient* client) { m_client = client; }
    TQuorCommunicationClient* Client() const { return m_client; }

    void UploadClick();
    void DownloadClick();

    QLineEdit* RemoteFile;
    QLineEdit* LocalFile;
    QPushButton* Upload;
    QPushButton* Download;
    QStatusBar* StatusBar1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

    // The tool's progress display around a transfer (caption; end). Unset: nothing shown.
    std::function<void(const QString& caption)> BeginProgress;
    std::function<void()> EndProgress;
    // Runs a file dialog and answers the chosen file, empty when the user cancelled.
    // Default: the dialog, modally.
    std::function<QString(QFileDialog& dialog)> RunDialog;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The remote name as the device gets it, or false after telling the user why not.
    bool RemoteName(QByteArray& name);
    void ShowTransferError(std::uint32_t result);

    TQuorCommunicationClient* m_client;
    TMaintenanceMessages::TShow m_show;
};

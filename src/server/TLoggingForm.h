#pragma once
// "Logging Options": where and how the server logs, the log filters, and what
// is restored at start. Edits the options of the server it is given: the live
// options in the server (shown modally), or in the options process the copy
// fetched from the running server, which is saved and sent back on OK.
#include "TKestraOptionsForm.h"

#include <QDateTime>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TUpDownEdit;

class TLoggingForm : public TKestraOptionsForm
{
    Q_OBJECT

public:
    struct TFormEnvironment
    {
        // The clock of the daily log file's name. Default: now.
        std::function<QDateTime()> Now;
        // Asks for a folder, starting at the given one; empty when the user cancelled.
        std::function<QString(const QString &start)> BrowseFolder;
    };
    static constexpr int kMaxSizeMB = 31457280 / 1048576;
    enum TLogTo : int { kToFile = 0, kToWindow = 1, kToBoth = 2 };

    explicit TLoggingForm(TEnvironment environment = {}, TFormEnvironment form = {}, QWidget *parent = nullptr);

    void SetServer(IQuorCommunicationServer *server);
    void SetOptions(TKestraOptions *options);
    void EnableDisable();
    // Called before the checks of every close that is not a cancel (the owner's hook).
    void SetCloseQueryHook(std::function<void()> hook) { m_closeQueryHook = std::move(hook); }

    void OKBtnClick();
    void CancelBtnClick();
    void BrowseFolderBtnClick();
    // Whether the form may close now (the log folder and its log file are checked).
    bool FormCloseQuery();

    void done(int result) override;

protected:
    void AttachServer(IQuorCommunicationServer *server) override { SetServer(server); }
    void Connected() override;

private:
    void FormClose();
    bool TestLogFile(const QString &path);

    TFormEnvironment m_form;
    std::function<void()> m_closeQueryHook;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_logEverything = nullptr;
    QCheckBox *m_restoreLogging = nullptr;
    QCheckBox *m_restoreAddDevice = nullptr;
    QButtonGroup *m_output = nullptr;
    QLineEdit *m_logDir = nullptr;
    QRadioButton *m_dailyNews = nullptr;
    QCheckBox *m_keepLast = nullptr;
    TUpDownEdit *m_keepLastDays = nullptr;
    QRadioButton *m_logSize = nullptr;
    TUpDownEdit *m_lfEdit = nullptr;
    QCheckBox *m_udpEverything = nullptr;
    QCheckBox *m_udpGlobalLogics = nullptr;
    QCheckBox *m_noUDPError = nullptr;
    QCheckBox *m_noRemoteControls = nullptr;
    QCheckBox *m_noDSPControl = nullptr;
    QCheckBox *m_noFileTransfer = nullptr;
    QCheckBox *m_noRoutingInfo = nullptr;
    QCheckBox *m_logSpecialPing = nullptr;
    QCheckBox *m_logClientActivities = nullptr;
    QWidget *m_quorPage = nullptr;
};

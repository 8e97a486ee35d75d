#pragma once
// "Send system status": a small modal form that hands a status file to the user's mail program
// once its loop runs, addressed to the maker's support, and says so when that fails.
#include "TMaintenanceMessages.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

class TSendMailDummyForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char16_t *kSubject = u"Support request";
    static constexpr const char16_t *kNote = u" \nSystem Status file attached";
    static constexpr const char16_t *kRecipientName = u"Quor Software Support";
    // The support address is a setting of the current user (value under the server's key).
    static constexpr const char16_t *kAddressKey = u"\\Software\\Quor\\SERVER";
    static constexpr const char16_t *kAddressValue = u"SupportMailAddress";
    static constexpr const char16_t *kDefaultAddress = u"support@quor.example";

    TSendMailDummyForm(QWidget *owner, const QString &path, std::function<bool(const QString &)> send,
                       TMaintenanceMessages::TShow show = {});

    // Hands the mail to the mail program; a failure is shown.
    void SendStatusMail(const QString &path);
    // The desktop's mail program with the prepared mail (program and arguments, no shell).
    static bool SendWithMailProgram(const QString &path);
    static QString SupportAddress();

    QLabel *Label1;
    QTimer *Timer1;

private:
    QString m_path;
    std::function<bool(const QString &)> m_send;
    TMaintenanceMessages::TShow m_show;
};

#pragma once
// The modal form that shows one registered message with the buttons its answer
// letters ask for. Created, shown and freed on the main thread only.

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace Quorinfo_ns {

class TQuorMsgForm : public QDialog
{
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock; tests replace it to drive the countdown.
    using TTickSource = std::function<qint64()>;

    static constexpr int kResultNone = 0;
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultAbort = 3;
    static constexpr int kResultRetry = 4;
    static constexpr int kResultYes = 6;
    static constexpr int kResultNo = 7;

    explicit TQuorMsgForm(TTickSource ticks = {});
    ~TQuorMsgForm() override;

    // Lays the form out for the message (kind = id >> 29), shows it modally and
    // answers the modal result.
    int ShowMessageForm(int kind, const QString &text, uint32_t id, const QString &letters);

    // The layout part of ShowMessageForm, without showing.
    void PrepareMessage(int kind, const QString &text, uint32_t id, const QString &letters);

    // Greedy wrap at blanks to at most limit pixels in the label's font; a word
    // wider than the limit stays whole. Answers the widest line's width.
    static int WrapText(const QFontMetrics &metrics, const QString &text, int limit, QString &wrapped);

    static QString CaptionForKind(int kind);
    static QString CountdownText(qint64 remaining);

    const QList<QPushButton *> &Buttons() const { return FButtons; }
    QPushButton *DefaultButton() const { return FDefault; }
    QLabel *MessageLabel() const { return Label; }
    QLabel *LinkLabel() const { return IDLabel; }
    QLabel *CountdownLabel() const { return Label1; }
    QLabel *IconImage() const { return Image; }
    bool CountdownRunning() const;
    int Result() const { return FResult; }

    // One countdown step; the timer calls it every 100 ms.
    void CountdownTick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void makeButtons(QString letters, int buttonCount);
    void setPanelEnabled(bool on);
    void finish(int result);

    QLabel *Image = nullptr;
    QLabel *Label = nullptr;
    QLabel *IDLabel = nullptr;
    QLineEdit *Edit1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QList<QPushButton *> FButtons;
    QPushButton *FDefault = nullptr;
    int FResult = kResultNone;
    qint64 FDeadline = 0;
    QTimer *FTimer = nullptr;
    double FScale = 1.0;
    TTickSource FTicks;
};

// Makes the engine show its messages in this form (and its plain boxes in a
// standard message box). Called once by a program with a user interface.
void InstallMessageForm();

} // namespace Quorinfo_ns

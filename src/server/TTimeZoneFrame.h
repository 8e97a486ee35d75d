#pragma once
// The entries of a device's time zone: the offset of local standard time from
// UTC and, optionally, daylight-saving time with its offset, begin and end.
// Turns them into one rule text (as POSIX time-zone rules write it: hours west
// of UTC positive) and a rule text back into the entries.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TTimeZoneFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kMsgBadUTCOffset = 0xA10D0001;
    static constexpr std::uint32_t kMsgBadDSTOffset = 0xA10D0002;
    static constexpr std::uint32_t kMsgBadBeginTime = 0xA10D0003;
    static constexpr std::uint32_t kMsgBadEndTime = 0xA10D0004;

    // Shows a registered message; the default shows it with the server's message engine.
    using TShowMessage = std::function<void(std::uint32_t id)>;

    explicit TTimeZoneFrame(QWidget* owner = nullptr, TShowMessage showMessage = {});

    // Sets the entries from a rule text; parts the text does not reach keep their values.
    void SetRule(const QString& text);
    // Checks the entries and builds the rule text; on a bad entry shows its
    // message, puts the focus on the entry and answers false.
    bool BuildRule();
    const QString& Rule() const { return m_rule; }

    // Enables the daylight-saving entries as the check box says.
    void UseDSTBoxClick();

    QLabel* UTCCaption;
    QLineEdit* UTCDiff;
    QCheckBox* UseDSTBox;
    QGroupBox* DSTPanel;
    QLineEdit* DSTDiff;
    QComboBox* BeginWeek;
    QComboBox* BeginDay;
    QComboBox* BeginMonth;
    QLineEdit* BeginTime;
    QComboBox* EndWeek;
    QComboBox* EndDay;
    QComboBox* EndMonth;
    QLineEdit* EndTime;

private:
    bool Refuse(std::uint32_t id, QLineEdit* entry);

    QString m_rule;
    TShowMessage m_showMessage;
};

#include "TTimeZoneFrame.h"

#include "ServerTrace.h"
#include "TQuorInfoFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

namespace {

const Quorinfo_ns::TQuorMessageEntry kTimeZoneMessages[] = {
    {TTimeZoneFrame::kMsgBadUTCOffset,
     u"Invalid UTC offset time format.\nRequired format is: [+|-]HH:MM where HH = 0..23 and MM = 0..59"},
    {TTimeZoneFrame::kMsgBadDSTOffset,
     u"Invalid DST offset time format.\nRequired format is: [+|-]HH:MM where HH = 0..23 and MM = 0..59"},
    {TTimeZoneFrame::kMsgBadBeginTime, u"Invalid DST begin time.\nRequired format is: HH:MM where HH = 0..26 and MM = 0..59"},
    {TTimeZoneFrame::kMsgBadEndTime, u"Invalid DST end time.\nRequired format is: HH:MM where HH = 0..26 and MM = 0..59"},
};

// Reads an optionally signed decimal number at pos, as scanf's "%d" does.
bool ReadInt(const QString& text, qsizetype& pos, int& value)
{
    qsizetype i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype digits = i;
    long long number = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        number = std::min<long long>(number * 10 + (text[i].unicode() - u'0'), 1000000);
        ++i;
    }
    if (i == digits)
        return false;
    value = int(negative ? -number : number);
    pos = i;
    return true;
}

// "hh:mm"; false unless both numbers were read.
bool ReadTime(const QString& text, int& hours, int& minutes)
{
    qsizetype pos = 0;
    return ReadInt(text, pos, hours) && pos < text.size() && text[pos++] == u':' && ReadInt(text, pos, minutes);
}

// "[+|-]hh:mm": the sign character and the two numbers, negative numbers as 0.
bool ReadOffset(const QString& text, QChar& sign, int& hours, int& minutes)
{
    if (text.isEmpty())
        return false;
    sign = text[0];
    if (!ReadTime(text.mid(1), hours, minutes))
        return false;
    hours = std::max(hours, 0);
    minutes = std::max(minutes, 0);
    return (sign == u'+' || sign == u'-') && hours <= 23 && minutes <= 59;
}

QString WithoutSpaces(QLineEdit* edit)
{
    QString text = edit->text();
    text.remove(u' ');
    edit->setText(text);
    return text;
}

// The number the first two characters give; 0 when they give none.
int TwoDigits(const QString& text)
{
    return text.left(2).toInt();
}

void SetIndex(QComboBox* box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

QComboBox* List(QWidget* owner, const QStringList& entries, int current)
{
    auto* box = new QComboBox(owner);
    box->addItems(entries);
    box->setCurrentIndex(current);
    return box;
}

} // namespace

TTimeZoneFrame::TTimeZoneFrame(QWidget* owner, TShowMessage showMessage)
    : QWidget(owner), m_showMessage(std::move(showMessage))
{
    ServerTrace::Engine().RegisterMessages(kTimeZoneMessages, int(std::size(kTimeZoneMessages)));
    if (!m_showMessage)
        m_showMessage = [](std::uint32_t id) { ServerTrace::Engine().ShowMessageById(id, QStringLiteral("O")); };

    const QStringList weeks{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."), QStringLiteral("4."),
                            QStringLiteral("last")};
    const QStringList days{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                           QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                           QStringLiteral("Saturday")};
    const QStringList months{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                             QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                             QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                             QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

    auto* group = new QGroupBox(QStringLiteral("Time zone"), this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    auto* utcRow = new QHBoxLayout;
    UTCCaption = new QLabel(group);
    UTCDiff = new QLineEdit(QStringLiteral("+01:00"), group);
    UTCDiff->setMaxLength(6);
    utcRow->addWidget(UTCCaption);
    utcRow->addWidget(UTCDiff);
    layout->addLayout(utcRow);

    UseDSTBox = new QCheckBox(QStringLiteral("Use DST"), group);
    layout->addWidget(UseDSTBox);
    DSTPanel = new QGroupBox(group);
    layout->addWidget(DSTPanel);
    auto* grid = new QGridLayout(DSTPanel);
    grid->addWidget(new QLabel(QStringLiteral("Offset from UTC (GMT) to local DST"), DSTPanel), 0, 0, 1, 5);
    DSTDiff = new QLineEdit(QStringLiteral("+02:00"), DSTPanel);
    DSTDiff->setMaxLength(6);
    DSTDiff->setPlaceholderText(QStringLiteral("hh:mm"));
    grid->addWidget(DSTDiff, 0, 5, 1, 2);

    BeginWeek = List(DSTPanel, weeks, 4);
    BeginDay = List(DSTPanel, days, 0);
    BeginMonth = List(DSTPanel, months, 2);
    BeginTime = new QLineEdit(QStringLiteral("02:00"), DSTPanel);
    BeginTime->setMaxLength(5);
    EndWeek = List(DSTPanel, weeks, 4);
    EndDay = List(DSTPanel, days, 0);
    EndMonth = List(DSTPanel, months, 9);
    EndTime = new QLineEdit(QStringLiteral("03:00"), DSTPanel);
    EndTime->setMaxLength(5);
    int row = 1;
    for (auto [caption, week, day, month, time] :
         {std::tuple{"Begins on", BeginWeek, BeginDay, BeginMonth, BeginTime},
          std::tuple{"Ends on", EndWeek, EndDay, EndMonth, EndTime}}) {
        grid->addWidget(new QLabel(QLatin1String(caption), DSTPanel), row, 0);
        grid->addWidget(week, row, 1);
        grid->addWidget(day, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("of"), DSTPanel), row, 3);
        grid->addWidget(month, row, 4);
        grid->addWidget(new QLabel(QStringLiteral("at"), DSTPanel), row, 5);
        grid->addWidget(time, row, 6);
        ++row;
    }
    connect(UseDSTBox, &QCheckBox::clicked, this, [this] { UseDSTBoxClick(); });
    UseDSTBoxClick();
}

void TTimeZoneFrame::UseDSTBoxClick()
{
    const bool on = UseDSTBox->isChecked();
    DSTPanel->setEnabled(on);
    for (QWidget* child : DSTPanel->findChildren<QWidget*>())
        child->setEnabled(on);
}

bool TTimeZoneFrame::Refuse(std::uint32_t id, QLineEdit* entry)
{
    m_showMessage(id);
    if (entry->isEnabled() && entry->focusPolicy() != Qt::NoFocus)
        entry->setFocus();
    return false;
}

bool TTimeZoneFrame::BuildRule()
{
    QChar sign;
    int hours = 0;
    int minutes = 0;
    if (!ReadOffset(WithoutSpaces(UTCDiff), sign, hours, minutes))
        return Refuse(kMsgBadUTCOffset, UTCDiff);
    // Hours west of UTC are positive in the rule.
    const int ruleHours = sign == u'-' ? hours : -hours;
    if (!UseDSTBox->isChecked()) {
        m_rule = QString::asprintf("TFT%+03d:%02d", ruleHours, minutes);
        return true;
    }
    QChar dstSign;
    int dstHours = 0;
    int dstMinutes = 0;
    if (!ReadOffset(WithoutSpaces(DSTDiff), dstSign, dstHours, dstMinutes))
        return Refuse(kMsgBadDSTOffset, DSTDiff);
    int beginHours = 0, beginMinutes = 0, endHours = 0, endMinutes = 0;
    if (!ReadTime(WithoutSpaces(BeginTime), beginHours, beginMinutes) || beginHours > 26 || beginMinutes > 59)
        return Refuse(kMsgBadBeginTime, BeginTime);
    if (!ReadTime(WithoutSpaces(EndTime), endHours, endMinutes) || endHours > 26 || endMinutes > 59)
        return Refuse(kMsgBadEndTime, EndTime);
    auto date = [](QComboBox* month, QComboBox* week, QComboBox* day) {
        return QString::asprintf("M%d.%d.%d", month->currentIndex() + 1, week->currentIndex() + 1,
                                 day->currentIndex());
    };
    m_rule = QString::asprintf("TFT%+03d:%02dSTFT%+03d:%02d,%s/%s,%s/%s", ruleHours, minutes,
                               dstSign == u'-' ? dstHours : -dstHours, dstMinutes,
                               qPrintable(date(BeginMonth, BeginWeek, BeginDay)),
                               qPrintable(QString::asprintf("%02d:%02d", beginHours, beginMinutes)),
                               qPrintable(date(EndMonth, EndWeek, EndDay)),
                               qPrintable(QString::asprintf("%02d:%02d", endHours, endMinutes)));
    return true;
}

void TTimeZoneFrame::SetRule(const QString& text)
{
    // Consumed from the front by fixed widths; a step runs only while enough text is left.
    if (text.size() <= 2)
        return;
    QString rest = text.mid(3); // the standard name
    auto offset = [&rest](QString& sign, int& hours, int& minutes, int minutesWidth) {
        bool complete = false;
        if (!rest.isEmpty()) {
            sign = rest[0] == u'-' ? QStringLiteral("+") : QStringLiteral("-");
            rest = rest.mid(1);
        }
        if (rest.size() > 1) {
            hours = TwoDigits(rest);
            rest = rest.mid(3);
        }
        if (rest.size() > 1) {
            minutes = TwoDigits(rest);
            rest = rest.mid(minutesWidth);
            complete = true;
        }
        return complete;
    };
    QString sign;
    int hours = 0;
    int minutes = 0;
    if (offset(sign, hours, minutes, 2))
        UTCDiff->setText(QString::asprintf("%s%02d:%02d", qPrintable(sign), hours, minutes));

    if (rest.size() <= 3) {
        UseDSTBox->setChecked(false);
        UseDSTBoxClick();
        return;
    }
    rest = rest.mid(4); // the daylight-saving name
    QString dstSign;
    int dstHours = 0;
    int dstMinutes = 0;
    offset(dstSign, dstHours, dstMinutes, 4); // the minutes, the comma and the letter M
    auto transition = [&rest](QComboBox* month, QComboBox* week, QComboBox* day, QLineEdit* time, int rest_needed,
                              int skip) {
        const qsizetype dot = rest.indexOf(u'.');
        SetIndex(month, rest.left(dot < 0 ? rest.size() : dot).toInt() - 1);
        rest = dot < 0 ? QString() : rest.mid(dot + 1);
        if (rest.size() > 3) {
            SetIndex(week, rest.left(1).toInt() - 1);
            SetIndex(day, rest.mid(2, 1).toInt());
            rest = rest.mid(4);
        }
        if (rest.size() > rest_needed) {
            time->setText(rest.left(5));
            rest = rest.mid(skip);
            return true;
        }
        return false;
    };
    transition(BeginMonth, BeginWeek, BeginDay, BeginTime, 6, 7); // the time, the comma and the letter M
    if (transition(EndMonth, EndWeek, EndDay, EndTime, 4, 5))
        DSTDiff->setText(QString::asprintf("%s%02d:%02d", qPrintable(dstSign), dstHours, dstMinutes));
}

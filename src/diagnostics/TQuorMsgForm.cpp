/*
 * Shows one message modally and answers with the result of the chosen button. ShowMessageForm has
 * PrepareMessage lay out text and window and makeButtons fill the panel, then waits in exec()
 * until finish() stores the result and closes the form. The letters string steers this: O, R, C,
 * N, Y and A make buttons, '!' marks the next one as default, M adds the link line, and T with a
 * digit locks the buttons for a countdown. InstallMessageForm makes the form reachable for the
 * engine; before that call ShowMsg finds no form.
 */
#include "TQuorMsgForm.h"

#include "OPMHub.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace Quorinfo_ns {

namespace {

constexpr int kIconSize = 41;
constexpr int kIconCentreX = 34;
constexpr int kLabelX = 68;
constexpr int kPanelHeight = 57;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 23;
// Button width plus a gap of 5. A row of n buttons is 70 * n - 5 wide, as the last one needs no
// gap.
constexpr int kButtonPitch = 70;

struct LetterButton
{
    QChar letter;
    const char *caption;
    int result;
};

// Has to hold the same letters that PrepareMessage counts, because the centring of the row relies
// on that count. A letter not listed here gets an empty caption and kResultNone.
constexpr LetterButton kLetters[] = {
    {u'O', "&OK", TQuorMsgForm::kResultOK},       {u'C', "&Cancel", TQuorMsgForm::kResultCancel},
    {u'A', "&Abort", TQuorMsgForm::kResultAbort}, {u'R', "&Retry", TQuorMsgForm::kResultRetry},
    {u'Y', "&Yes", TQuorMsgForm::kResultYes},     {u'N', "&No", TQuorMsgForm::kResultNo},
};

const char *const kLinkText = "\nClick here to learn more about this message";

// A steady clock, so that setting the system time neither shortens nor stretches a countdown.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// SP_CustomBase means "no icon" to PrepareMessage, which then clears the image; kind 2, for
// example, ends there.
QStyle::StandardPixmap iconForKind(int kind)
{
    switch (kind) {
    case 1: return QStyle::SP_MessageBoxWarning;
    case 3: return QStyle::SP_MessageBoxQuestion;
    case 4: return QStyle::SP_MessageBoxInformation;
    case 5: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_CustomBase;
    }
}

} // namespace

// The tick source must count in milliseconds; without one the steady clock is used. The window
// flags ask for a title bar without a close button, so the form is left through its buttons or
// keys.
TQuorMsgForm::TQuorMsgForm(TTickSource ticks)
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , FTicks(ticks ? std::move(ticks) : TTickSource(steadyMs))
{
    setObjectName(QStringLiteral("QuorMsgForm"));
    setWindowTitle(QStringLiteral("QuorMsgForm"));
    setModal(true);
    resize(477, 161);
    // 1.0 at 96 dpi; at 144 dpi it is 1.5 and a margin of 10 becomes 15.
    FScale = logicalDpiX() / 96.0;

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(10, 10, kIconSize, kIconSize);

    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setTextFormat(Qt::PlainText);
    Label->move(85, 23);

    IDLabel = new QLabel(QStringLiteral("00000000"), this);
    IDLabel->setObjectName(QStringLiteral("IDLabel"));
    IDLabel->setTextFormat(Qt::PlainText);
    IDLabel->setCursor(Qt::PointingHandCursor);
    QFont linkFont = IDLabel->font();
    linkFont.setUnderline(true);
    IDLabel->setFont(linkFont);
    QPalette linkPalette = IDLabel->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    IDLabel->setPalette(linkPalette);
    IDLabel->hide();

    // Stays hidden: keyPressEvent uses it to bring the message text to the clipboard.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setEnabled(false);
    Label1->hide();

    FTimer = new QTimer(this);
    FTimer->setInterval(100);
    connect(FTimer, &QTimer::timeout, this, &TQuorMsgForm::CountdownTick);
}

TQuorMsgForm::~TQuorMsgForm() = default;

// The kind number is part of the title: 5 gives "Error (5)", 2 gives "QuorMsgForm (2)".
QString TQuorMsgForm::CaptionForKind(int kind)
{
    QString caption;
    switch (kind) {
    case 1: caption = QStringLiteral("Warning"); break;
    case 3: caption = QStringLiteral("Confirmation"); break;
    case 4: caption = QStringLiteral("Information"); break;
    case 5: caption = QStringLiteral("Error"); break;
    default: caption = QStringLiteral("QuorMsgForm"); break;
    }
    return QStringLiteral("%1 (%2)").arg(caption).arg(kind);
}

QString TQuorMsgForm::CountdownText(qint64 remaining)
{
    return QStringLiteral("Please, notice the message above! (Continue in %1 sec)").arg(remaining);
}

// Breaks lines by turning blanks into line feeds, so the text keeps its length and no word is
// split. With a limit of 10 equally wide characters "aaaa bbbb cccc" breaks at the second blank
// and the answer is the width of 9. A single word wider than the limit stays whole, so the answer
// can exceed the limit.
int TQuorMsgForm::WrapText(const QFontMetrics &metrics, const QString &text, int limit,
                           QString &wrapped)
{
    wrapped = text;
    qsizetype lineStart = 0;
    qsizetype lastBlank = -1;
    for (qsizetype i = 0; i < wrapped.size(); ++i) {
        const QChar c = wrapped.at(i);
        if (c == u'\n') {
            lineStart = i + 1;
            // A blank of the finished line must not be used to break the next one.
            lastBlank = -1;
            continue;
        }
        if (c != u' ')
            continue;
        // At a blank the line is measured up to the word just ended. If that is too wide, the
        // break goes to the blank before that word, and the word starts the new line.
        if (metrics.horizontalAdvance(wrapped.mid(lineStart, i - lineStart)) > limit && lastBlank >= 0) {
            wrapped[lastBlank] = u'\n';
            lineStart = lastBlank + 1;
        }
        lastBlank = i;
    }
    // The last line ends at the text's end rather than at a blank.
    if (lastBlank >= 0 && metrics.horizontalAdvance(wrapped.mid(lineStart)) > limit)
        wrapped[lastBlank] = u'\n';
    int widest = 0;
    for (const QString &line : wrapped.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The order matters: the labels decide the client size, the panel follows from it, and makeButtons
// centres the row on the width set here.
void TQuorMsgForm::PrepareMessage(int kind, const QString &text, uint32_t id, const QString &lettersIn)
{
    // Without letters the form still needs a way out, so it gets an OK button.
    QString letters = lettersIn.isEmpty() ? QStringLiteral("O") : lettersIn;
    const int s10 = int(10 * FScale);

    setWindowTitle(CaptionForKind(kind));
    const QStyle::StandardPixmap icon = iconForKind(kind);
    if (icon != QStyle::SP_CustomBase)
        Image->setPixmap(style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
    else
        Image->clear();
    Image->setGeometry(kIconCentreX - kIconSize / 2, 10, kIconSize, kIconSize);
    Image->setToolTip(QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper());

    const QFontMetrics metrics(Label->font());
    const QScreen *screen = this->screen();
    // On a screen 1920 wide, text over 960 is wrapped to 892, which leaves room for the label's
    // offset of 68.
    const int halfScreen = (screen ? screen->availableGeometry().width() : 1024) / 2;
    int textWidth = 0;
    for (const QString &line : text.split(u'\n'))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    if (textWidth > halfScreen) {
        QString wrapped;
        const int widest = WrapText(metrics, text, halfScreen - kLabelX, wrapped);
        Label->setText(wrapped);
        Label->adjustSize();
        Label->resize(widest, Label->height());
    } else {
        Label->setText(text);
        Label->adjustSize();
    }
    Label->move(kLabelX, s10);

    // QRect::right() is the last column inside the rectangle, hence the + 1 before the margin.
    int rightEdge = Label->geometry().right() + 1 + s10;
    int contentHeight = std::max(Image->height(), Label->height());
    const qsizetype m = letters.indexOf(u'M');
    if (m >= 0) {
        // Taken out, or makeButtons would create a button for it.
        letters.remove(m, 1);
        IDLabel->setText(QString::fromLatin1(kLinkText));
        IDLabel->setProperty("tag", QVariant::fromValue(id));
        IDLabel->adjustSize();
        IDLabel->move(kLabelX, Label->geometry().bottom() + 1);
        IDLabel->show();
        rightEdge = std::max(rightEdge, IDLabel->geometry().right() + 1 + s10);
        contentHeight += IDLabel->height();
    } else {
        IDLabel->hide();
    }

    // Marks such as '!', T and its digit take no room: "!OCT5" counts 2 buttons and needs a width
    // of at least 205.
    int buttonCount = 0;
    for (QChar c : letters)
        if (QStringLiteral("ORCNYA").contains(c))
            ++buttonCount;

    const int clientWidth = std::max(kButtonPitch * buttonCount + 65, rightEdge);
    const int clientHeight = int(80 * FScale) + contentHeight;
    resize(clientWidth, clientHeight);
    Panel1->setGeometry(0, clientHeight - kPanelHeight, clientWidth, kPanelHeight);
    Label1->setGeometry(0, 0, clientWidth, Label1->sizeHint().height());

    makeButtons(letters, buttonCount);

    if (const QScreen *sc = this->screen())
        move(sc->availableGeometry().center() - rect().center());
}

// Works on its own copy of the letters and eats it from the front. For "!OCT5" the countdown is
// cut out first, which leaves "!OC": OK as the default button, then Cancel.
void TQuorMsgForm::makeButtons(QString letters, int buttonCount)
{
    qDeleteAll(FButtons);
    FButtons.clear();
    // Pointed at one of the buttons just deleted.
    FDefault = nullptr;

    const qsizetype t = letters.indexOf(u'T');
    bool countdown = false;
    if (t >= 0) {
        // One digit is read, so 9 seconds is the longest countdown; T without a digit counts as 0.
        const QChar d = t + 1 < letters.size() ? letters.at(t + 1) : QChar();
        const int seconds = d.isDigit() ? d.digitValue() : 0;
        FDeadline = FTicks() + seconds * 1000;
        letters.remove(t, 2);
        countdown = true;
    }

    const int s10 = int(10 * FScale);
    const int clientWidth = width();
    int index = 0;
    while (!letters.isEmpty()) {
        bool isDefault = false;
        if (letters.at(0) == u'!') {
            isDefault = true;
            letters.remove(0, 1);
            if (letters.isEmpty())
                break;
        }
        const QChar letter = letters.at(0);
        letters.remove(0, 1);
        QString caption;
        int result = kResultNone;
        for (const LetterButton &b : kLetters)
            if (b.letter == letter) {
                caption = QString::fromLatin1(b.caption);
                result = b.result;
            }
        auto *button = new QPushButton(caption, Panel1);
        // Push buttons in a QDialog are auto-default, so a focused one would take over Enter; here
        // the '!' mark alone decides.
        button->setAutoDefault(false);
        button->setProperty("result", result);
        // Two buttons in a width of 300 start at 150 - 67 = 83 and 153, which leaves 82 free on
        // the right.
        button->setGeometry(clientWidth / 2 + kButtonPitch * index - (kButtonPitch * buttonCount - 5) / 2,
                            Label1->height() + s10, kButtonWidth, kButtonHeight);
        button->setEnabled(!countdown);
        connect(button, &QPushButton::clicked, this, [this, result] { finish(result); });
        if (isDefault) {
            button->setDefault(true);
            FDefault = button;
        }
        button->show();
        FButtons.append(button);
        ++index;
    }
    // Comes after the loop because setPanelEnabled reaches just the children that exist by then.
    // This first call also starts the timer.
    if (countdown) {
        CountdownTick();
    }
}

bool TQuorMsgForm::CountdownRunning() const
{
    return FTimer->isActive();
}

// The children are switched one by one because makeButtons disabled them explicitly, and Qt keeps
// such a widget disabled when its parent is enabled.
void TQuorMsgForm::setPanelEnabled(bool on)
{
    Panel1->setEnabled(on);
    for (QWidget *w : Panel1->findChildren<QWidget *>())
        w->setEnabled(on);
}

// With T5 the text starts at 6 sec and shows 1 at the deadline. One second later it shows 0, and
// at 2000 ms past the deadline the value is -1 and the buttons open, 7 seconds after the start.
void TQuorMsgForm::CountdownTick()
{
    // Truncation towards zero keeps the buttons locked until two seconds past
    // the deadline, as users of the form are used to.
    const qint64 remaining = (FDeadline - FTicks()) / 1000 + 1;
    if (remaining >= 0) {
        if (!FTimer->isActive())
            FTimer->start();
        setPanelEnabled(false);
        Label1->setText(CountdownText(remaining));
        Label1->show();
    } else {
        setPanelEnabled(true);
        // setPanelEnabled has just enabled this label too; it is meant to stay greyed.
        Label1->setEnabled(false);
        Label1->hide();
        FTimer->stop();
    }
}

// The result is stored before done() closes the form, so changeEvent sees an answered message and
// does not raise the window again.
void TQuorMsgForm::finish(int result)
{
    FResult = result;
    done(result);
}

// QDialog calls this when the window is closed, so that counts as Cancel even if the form has no
// Cancel button.
void TQuorMsgForm::reject()
{
    finish(kResultCancel);
}

void TQuorMsgForm::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter also act while a countdown keeps the buttons disabled.
    switch (event->key()) {
    case Qt::Key_Escape:
        finish(kResultCancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A box of a single button ("O" of an error) answers it, marked as the default or not:
        // otherwise Return did nothing there, and only a click or Space closed it.
        if (FDefault)
            finish(FDefault->property("result").toInt());
        else if (FButtons.size() == 1)
            finish(FButtons.front()->property("result").toInt());
        // With several buttons and no default the key does nothing and is not passed on to
        // QDialog.
        return;
    case Qt::Key_C:
        if (event->modifiers() & Qt::ControlModifier) {
            // The label's text is copied, including the line breaks WrapText put in.
            Edit1->setText(Label->text());
            Edit1->selectAll();
            Edit1->copy();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TQuorMsgForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // During a countdown the default button is disabled and cannot take the focus.
    if (FDefault && FDefault->isEnabled())
        FDefault->setFocus();
    raise();
    activateWindow();
}

void TQuorMsgForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A message must not disappear behind other windows while it waits.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()
        && FResult == kResultNone)
        raise();
}

int TQuorMsgForm::ShowMessageForm(int kind, const QString &text, uint32_t id, const QString &letters)
{
    PrepareMessage(kind, text, id, letters);
    // changeEvent takes kResultNone as "not answered yet", so an older result has to go before
    // exec().
    FResult = kResultNone;
    // The monitor hides while the message is up and comes back however it ends.
    struct SuspendMonitor
    {
        SuspendMonitor() { OPMSuspend(); }
        ~SuspendMonitor() { OPMResume(); }
    } suspend;
    const int result = exec();
    // Same wording as in AnswerFromLetters, so the log reads alike whether a person or the letters
    // gave the answer.
    QuorInfo().Print(0x20004, u"Displayed message: \"%s\" Result: %d", Label->text(), result);
    qDeleteAll(FButtons);
    FButtons.clear();
    FDefault = nullptr;
    return result;
}

// Each message gets a form of its own, which lives as long as the call. ShowMsg sees to it that
// the call runs on the main thread, as widgets require.
void InstallMessageForm()
{
    TQuorMessagePresenter presenter;
    presenter.ShowForm = [](int kind, const QString &text, std::uint32_t id, const QString &letters) {
        TQuorMsgForm form;
        return form.ShowMessageForm(kind, text, id, letters);
    };
    presenter.ShowSimpleBox = [](const QString &caption, const QString &text) {
        QMessageBox::critical(nullptr, caption, text);
    };
    SetMessagePresenter(std::move(presenter));
}

} // namespace Quorinfo_ns

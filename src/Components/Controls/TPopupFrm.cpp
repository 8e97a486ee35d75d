#include "TPopupFrm.h"

#include "TPopupBaseFrame.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <set>

namespace Quor_ctrls {

namespace {

constexpr int mrCancel = 2;
constexpr char kModalResult[] = "ModalResult";
constexpr int kBorderWidth = 1; // the system border width

struct TButtonLetter
{
    char16_t Letter;
    const char* Caption;
    int Result;
};

const TButtonLetter kLetters[] = {
    {u'A', "&Abort", 3}, {u'C', "&Cancel", 2}, {u'L', "&Close", 1}, {u'N', "&No", 7},
    {u'O', "&OK", 1},    {u'R', "&Retry", 4},  {u'Y', "&Yes", 6},
};

const TButtonLetter* FindLetter(QChar c)
{
    for (const TButtonLetter& letter : kLetters)
        if (c == QChar(letter.Letter))
            return &letter;
    return nullptr;
}

} // namespace

std::function<int(QDialog&)> TPopupFrm::ModalRunner = [](QDialog& form) { return form.exec(); };

TPopupFrm::TPopupFrm(QWidget* owner, TPopupBaseFrame* frame, const QString& buttonCode)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), FFrame(frame),
      m_panel(new QFrame(this)), m_container(new QWidget(this))
{
    setObjectName(QStringLiteral("TPopupFrm"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_container->setObjectName(QStringLiteral("TabControl1"));
    auto* layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(440, 485);
    if (frame) {
        m_frameParent = frame->parentWidget();
        const QSize size = frame->size();
        frame->setParent(m_container);
        layout->addWidget(frame);
        resize(2 * kBorderWidth + kMargin + size.width() + kMargin, kPanelHeight + size.height());
        frame->show();
    }
    PlaceControls();
    CreateButtons(buttonCode);
}

TPopupFrm::~TPopupFrm()
{
    // A form that goes without closing still never takes the frame with it.
    GiveFrameBack();
}

void TPopupFrm::PlaceControls()
{
    const int w = width(), h = height();
    m_panel->setGeometry(kMargin, h - kMargin - kPanelHeight, w - 2 * kMargin, kPanelHeight);
    m_container->setGeometry(kMargin, kMargin, w - 2 * kMargin, std::max(0, h - kPanelHeight - 3 * kMargin));
    // The buttons keep their distance from the right edge.
    for (int i = 0; i < FButtons.size(); ++i)
        FButtons[i]->move(m_panel->width() - m_rightOffsets[i], FButtons[i]->y());
}

void TPopupFrm::CreateButtons(QString code)
{
    int n = 0;
    for (QChar c : code)
        n += FindLetter(c) != nullptr;
    const int x0 = m_panel->width() - n * kButtonPitch;
    const int y = m_panel->height() / 2 - 12;
    for (int i = 0; !code.isEmpty(); ++i) {
        bool marked = false;
        if (code.front() == u'!') {
            code.remove(0, 1);
            marked = true;
        }
        // A trailing mark names no letter: no button.
        if (code.isEmpty())
            break;
        const TButtonLetter* letter = FindLetter(code.front());
        code.remove(0, 1);
        auto* button = new QPushButton(m_panel);
        FButtons.append(button);
        const int x = x0 + i * kButtonPitch;
        m_rightOffsets.append(m_panel->width() - x);
        button->setGeometry(x, y, kButtonWidth, kButtonHeight);
        button->setAutoDefault(false);
        const int result = letter ? letter->Result : 0;
        button->setProperty(kModalResult, result);
        if (letter)
            button->setText(QString::fromLatin1(letter->Caption));
        if (marked && letter && letter->Letter == u'L')
            m_cancelButton = button;
        else if (marked)
            button->setDefault(true);
        if (result != 0)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        button->show();
    }
}

void TPopupFrm::UpdateCaption()
{
    setWindowTitle(FFrame ? FFrame->GetPopupCaption() : QString());
}

void TPopupFrm::UpdateActions()
{
    if (m_inUpdate)
        return;
    m_inUpdate = true;
    std::set<int> results;
    if (FFrame)
        FFrame->GetPopupResults(results);
    for (QPushButton* button : FButtons) {
        const bool enabled = results.count(button->property(kModalResult).toInt()) != 0;
        if (button->isEnabled() != enabled)
            button->setEnabled(enabled);
    }
    m_inUpdate = false;
}

void TPopupFrm::GiveFrameBack()
{
    if (!FFrame || FFrame->parentWidget() != m_container)
        return;
    FFrame->hide();
    FFrame->setParent(m_frameParent);
}

void TPopupFrm::FormClose()
{
    GiveFrameBack();
    // Later: the button that ends the pop-up may be the one whose click is running.
    for (QPushButton* button : FButtons) {
        button->hide();
        button->deleteLater();
    }
    FButtons.clear();
    m_rightOffsets.clear();
    m_cancelButton = nullptr;
}

void TPopupFrm::FormKeyPress(QChar key)
{
    if (key != QChar(27))
        return;
    if (m_cancelButton && m_cancelButton->isEnabled())
        m_cancelButton->click();
    else
        done(mrCancel);
}

void TPopupFrm::closeEvent(QCloseEvent* event)
{
    // The close box ends the pop-up like Escape without a cancel button.
    if (isVisible())
        done(mrCancel);
    event->accept();
}

void TPopupFrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        FormKeyPress(QChar(27));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPopupFrm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
}

void TPopupFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateActions();
    // The buttons follow the frame while the loop is idle.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idle =
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TPopupFrm::UpdateActions);
}

void TPopupFrm::hideEvent(QHideEvent* event)
{
    disconnect(m_idle);
    QDialog::hideEvent(event);
    // However the modal run ended, the frame leaves now.
    FormClose();
}

void EnsureFormOnScreen(QWidget* form, const QList<QRect>& monitors, const QRect& primary)
{
    if (!form || form->isMaximized())
        return;
    const QRect inner(form->mapToGlobal(QPoint(50, 50)),
                      form->mapToGlobal(QPoint(form->width() - 50, form->height() - 50)));
    for (const QRect& monitor : monitors)
        if (monitor.intersects(inner))
            return;
    form->move(primary.left() + (primary.width() - form->width()) / 2,
               primary.top() + (primary.height() - form->height()) / 2);
}

void EnsureFormOnScreen(QWidget* form)
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->geometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    EnsureFormOnScreen(form, monitors, primary ? primary->geometry() : QRect());
}

} // namespace Quor_ctrls

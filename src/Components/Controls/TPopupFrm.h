#pragma once
// The modal window that hosts one frame above a row of buttons built from a letter code (A Abort,
// C Cancel, L Close, N No, O OK, R Retry, Y Yes; a leading "!" makes the default button, or for
// L the cancel button). The frame only visits: whenever the form closes or goes, the frame leaves
// it hidden and goes back to the parent it had.
//
// Threads: main thread only.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QFrame;
class QPushButton;

namespace Quor_ctrls {

class TPopupBaseFrame;

class TPopupFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 80, kButtonHeight = 25, kButtonPitch = 90;
    static constexpr int kPanelHeight = 41, kMargin = 3;

    TPopupFrm(QWidget* owner, TPopupBaseFrame* frame, const QString& buttonCode);
    ~TPopupFrm() override;

    virtual void UpdateCaption();
    // Enables exactly the buttons whose modal result the frame names.
    void UpdateActions();
    void FormClose();
    // Escape ends the pop-up with mrCancel, through the cancel button when it has an enabled one.
    void FormKeyPress(QChar key);

    const QList<QPushButton*>& Buttons() const { return FButtons; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    QFrame* Panel1() const { return m_panel; }
    QWidget* TabControl1() const { return m_container; }

    // Shows a pop-up modally; tests replace it.
    static std::function<int(QDialog&)> ModalRunner;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateButtons(QString code);
    void PlaceControls();
    void GiveFrameBack();

    QPointer<TPopupBaseFrame> FFrame;
    QPointer<QWidget> m_frameParent;
    QList<QPushButton*> FButtons;
    QList<int> m_rightOffsets; // each button's distance from the panel's right edge
    QPushButton* m_cancelButton = nullptr;
    QFrame* m_panel;
    QWidget* m_container;
    QMetaObject::Connection m_idle;
    bool m_inUpdate = false;
};

// Centres a form on the primary screen when its inner rectangle (inset by 50 pixels) lies on no
// monitor and it is not maximised.
void EnsureFormOnScreen(QWidget* form);
void EnsureFormOnScreen(QWidget* form, const QList<QRect>& monitors, const QRect& primary);

} // namespace Quor_ctrls

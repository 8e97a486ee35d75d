#pragma once
// The window of a progress dialog run: the progress tree with a clock picture and the time left
// below it, and a Cancel and a copy button above. While a run shows it, the user cannot close it.
//
// Threads: main thread only.
#include <QDialog>

class QLabel;
class QPushButton;

namespace Quor_ctrls {

class TProgressMonTreeFrm;

class TProgressFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrCancel = 2;
    static constexpr int mrNo = 7;

    explicit TProgressFrm(QWidget* owner = nullptr);

    bool FCancelled = false;

    QWidget* PnlTime;
    QLabel* ImageClock;
    QLabel* TimeLeft;
    TProgressMonTreeFrm* MonBar;
    QWidget* PnlCancel;
    QPushButton* CancelBtn;
    QPushButton* BitBtn1;

    // Told when the form is shown or hidden.
    std::function<void()> OnShow;
    std::function<void()> OnHide;

    void CancelBtnClick();
    void BitBtn1Click();
    // Whether the form may close now: only while it is not visible.
    bool FormCloseQuery() const { return !isVisible(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace Quor_ctrls

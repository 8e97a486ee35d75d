#pragma once
// The "Fitting" tool window: hosts the fitting report of the selected device and fits again
// each time it is activated. Made once at the start, hidden. Main thread only.
#include <QDialog>

class TFittingTreeFrm;

class TFittingForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 623;
    static constexpr int kClientHeight = 502;

    explicit TFittingForm(QWidget* owner = nullptr);
    ~TFittingForm() override;

    TFittingTreeFrm* Frame() const { return FittingTreeFrm; }

    TFittingTreeFrm* FittingTreeFrm = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void FormActivate();
};

#pragma once
// The dialog around the time-zone entries: OK closes it only with a valid
// rule, which the caller then takes from the frame.
#include "TTimeZoneFrame.h"

#include <QDialog>

class TTimeZoneForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTimeZoneForm(QWidget* owner = nullptr, TTimeZoneFrame::TShowMessage showMessage = {});

    TTimeZoneFrame* TZFrame;

    // "OK": accepts only when the rule can be built.
    void Button1Click();

protected:
    void changeEvent(QEvent* event) override;
};

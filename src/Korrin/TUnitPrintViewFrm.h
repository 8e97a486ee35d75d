#pragma once
// The program's unit print view: an empty tool form made at the start. Main thread only.
#include <QDialog>

class TUnitPrintViewFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TUnitPrintViewFrm(QWidget* parent = nullptr);
};

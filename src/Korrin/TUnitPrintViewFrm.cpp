/*
 * Names, titles and sizes an otherwise empty top-level dialog and gives it an 11-pixel Tahoma
 * font.
 */
#include "TUnitPrintViewFrm.h"

TUnitPrintViewFrm::TUnitPrintViewFrm(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TUnitPrintViewFrm"));
    setWindowTitle(QStringLiteral("UnitPrintViewFrm"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(635, 337);
}

#include "MainWindowStandin.h"

#include <QDialog>

QWidget* CreateToolForm(const QString& className)
{
    // A dialog, so that the forms the main window runs modally (options, history) can run so.
    auto* form = new QDialog(nullptr, Qt::Window);
    form->setObjectName(className);
    form->setWindowTitle(className);
    return form;
}

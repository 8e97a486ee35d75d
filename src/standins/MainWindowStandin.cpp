#include "MainWindowStandin.h"

QWidget* CreateToolForm(const QString& className)
{
    auto* form = new QWidget(nullptr, Qt::Window);
    form->setObjectName(className);
    form->setWindowTitle(className);
    return form;
}

// ---- the rows of the IO configuration trees ----------------------------------------------------

TCtrlIOUnitBrowseData::TCtrlIOUnitBrowseData() = default;

TCtrlIOUnitBrowseData::~TCtrlIOUnitBrowseData() = default;

QString TCtrlIOUnitBrowseData::GetName() const
{
    return QString();
}

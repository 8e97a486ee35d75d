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

Bo_ns::IQuorClass* TCtrlIOUnitBrowseData::Clone()
{
    auto* copy = new TCtrlIOUnitBrowseData;
    copy->SetIdent(GetIdent());
    copy->AssignRefFrom(*this);
    copy->SetNameText(GetNameText());
    copy->m_object = m_object;
    copy->RowKind = RowKind;
    copy->SecondValue = SecondValue;
    copy->SecondObject = SecondObject;
    copy->SiblingID = SiblingID;
    copy->PeerUnit = PeerUnit;
    copy->PeerPort = PeerPort;
    copy->Text0 = Text0;
    return copy;
}

#pragma once
// Stand-in for the main window's tool forms until they are built: empty hidden windows named
// after their classes; and the rows of the IO configuration trees. Main thread only.
#include "QuorEditObject.h"

#include <QWidget>

#include <memory>

// An empty hidden tool form named after its class, owned like every form by the application.
QWidget* CreateToolForm(const QString& className);

// ---- the rows of the IO configuration trees ----------------------------------------------------

namespace Bo_ns {
class IBlockObject;
}

// A row of the IO configuration trees, as far as others look at it: the project object the row
// stands for. A list entry holds it as its edit object.
class TCtrlIOUnitBrowseData : public Bo_ns::TQuorEditObject
{
public:
    TCtrlIOUnitBrowseData();
    ~TCtrlIOUnitBrowseData() override;

    void SetObject(Bo_ns::IBlockObject* object) { m_object = object; }
    Bo_ns::IBlockObject* GetObject() const { return m_object; }

    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}

private:
    Bo_ns::IBlockObject* m_object = nullptr;
};

#pragma once
// Stand-in for the main window's tool forms until they are built: empty hidden windows named
// after their classes; and the rows of the IO configuration trees. Main thread only.
#include "BUnitItemIdent.h"
#include "QuorEditObject.h"

#include <QWidget>

#include <memory>

// An empty hidden tool form named after its class, owned like every form by the application.
QWidget* CreateToolForm(const QString& className);

// ---- the rows of the IO configuration trees ----------------------------------------------------

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWInfo;
}

// A row of the IO configuration trees: an identifier of a device, unit, port or signal with its
// label (the name text) and the project object it stands for, and what the units browser keeps
// with it. A list entry holds it (an owned clone) as its edit object.
class TCtrlIOUnitBrowseData : public Krd_ns::TBUnitItemIdent
{
public:
    TCtrlIOUnitBrowseData();
    ~TCtrlIOUnitBrowseData() override;

    void SetObject(Bo_ns::IBlockObject* object) { m_object = object; }
    Bo_ns::IBlockObject* GetObject() const { return m_object; }

    // The row shows its label.
    QString GetName() const override { return GetNameText(); }
    // A clone carries every field, so that owned list entries keep what the browser filled.
    Bo_ns::IQuorClass* Clone() override;

    // Row kinds; a new row has kind 0.
    enum : quint8 { rkNone = 0, rkDevice = 1, rkUnit = 2, rkPort = 3, rkSignal = 4 };
    quint8 RowKind = rkNone;
    // The list element the row came from: for port rows the port number and its hardware interface.
    qint32 SecondValue = 0;
    Hwinfo_ns::IHWInfo* SecondObject = nullptr;
    quint16 SiblingID = 0;
    // The port the row's port is connected to: unit and port, 0 when none.
    quint16 PeerUnit = 0;
    quint16 PeerPort = 0;
    // The "Connected to" text of the ports page.
    QString Text0;

private:
    Bo_ns::IBlockObject* m_object = nullptr;
};

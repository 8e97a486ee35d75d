#pragma once
// The record on an item of the IO configuration trees: the identifier of a device, unit, port or
// signal with its label (the name text), the project object it stands for, and what the units
// browser keeps with it. A list entry holds it (an owned clone) as its edit object. Main thread only.
#include "BUnitItemIdent.h"

#include "IObjectTag.h"
#include "ListObject.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWInfo;
}

class TCtrlIOUnitBrowseData : public Krd_ns::TBUnitItemIdent, public Bo_ns::IQuorTaggableObject
{
public:
    // {3E3DEC33-62D1-498F-A19D-52AE672C7829}
    static constexpr Bo_ns::TQuorClassID ClassID{0x3E3DEC33, 0x62D1, 0x498F, 0xA1, 0x9D,
                                                 0x52, 0xAE, 0x67, 0x2C, 0x78, 0x29};
    static constexpr const char* ClassName = "Kr_ctrls::TCtrlIOUnitBrowseData";

    // The parent is ignored: a row belongs to its list entry. The ident starts empty.
    explicit TCtrlIOUnitBrowseData(Bo_ns::IBlockObject* parent = nullptr);
    ~TCtrlIOUnitBrowseData() override;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // The project object the row stands for, kept by reference.
    void SetObject(Bo_ns::IBlockObject* object);
    Bo_ns::IBlockObject* GetObject() const;

    // The row shows its label.
    QString GetName() const override { return GetNameText(); }
    // From another row: the ident, then every field and the object reference; false for any
    // other class.
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;

    // A row's tag is that of the object it stands for; without a taggable object every tag read
    // and write fails.
    Bo_ns::IObjectTag* GetObjectTag(bool create) override;
    bool RemoveEmptyObjectTag() override;
    bool IsTaggable() override;
    bool HasObjectTag() override;
    bool DeleteObjectTag() override;

    // Row kinds; a new row has kind 0.
    enum : quint8 { rkNone = 0, rkDevice = 1, rkUnit = 2, rkPort = 3, rkSignal = 4 };
    quint8 RowKind = rkNone;
    // The row's kind as the views read it: anything outside device to signal counts as none.
    int GetKind() const { return RowKind >= rkDevice && RowKind <= rkSignal ? int(RowKind) : int(rkNone); }
    // Another row: the same identifier and peer port, and a kind of none or the same kind. A plain
    // identifier: the same identifier, but a unit or port identifier never names a signal row.
    bool IsSameIdent(const Bo_ns::IQuorEditObject* other) const override;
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
    Bo_ns::IQuorTaggableObject* TaggableObject() const;

    Bo_ns::TListObject m_object;
};

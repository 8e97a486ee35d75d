#pragma once
// A unit, port or interface of a device as a cloneable edit object: what the
// object editors, the unit painter and the IO-configuration frames put into
// their lists, compare, select and drag. Never stored by itself; the editors
// rebuild identifiers from the project data. Main thread only.
#include "UnitItemIdent.h"

#include "BVarString2.h"
#include "ListObject.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class TBUnitItemIdent : public Bo_ns::IQuorClass, public Bo_ns::TQuorEditObject
{
public:
    // {1DE50C52-9587-4775-86D3-FAA728119F32}
    static constexpr Bo_ns::TQuorClassID ClassID{0x1DE50C52, 0x9587, 0x4775, 0x86, 0xD3,
                                                 0xFA, 0xA7, 0x28, 0x11, 0x9F, 0x32};
    // Item types.
    enum : quint16 {
        itNone = 0,
        itUnitOrPort = 1,
        itKeyInterface = 2,
        itDisplayInterface = 4,
        itEncoderInterface = 8,
        itInterfaceMask = 0xE,
    };
    static constexpr quint16 LabelMaxLength = 255;

    TBUnitItemIdent();
    // The packed identifier as its two 32-bit halves (bytes 0-3 and 4-7, first byte lowest).
    TBUnitItemIdent(quint32 low, quint32 high);
    // Takes the other identifier's packed bytes only.
    explicit TBUnitItemIdent(const TBUnitItemIdent& other);
    TBUnitItemIdent(quint16 unit, quint16 number, quint16 type, Bo_ns::IQuorEditObject* referenced = nullptr,
                    quint8 device = 0);
    // Unit in the high half of the word, number in the low half. (A named maker, so that
    // numbers given as plain integers never leave the choice between two constructors open.)
    static TBUnitItemIdent FromWord(quint32 unitItem, quint8 device, quint16 type,
                                    Bo_ns::IQuorEditObject* referenced = nullptr);
    // The class factory's form: the parent's edit object becomes the owner.
    explicit TBUnitItemIdent(Bo_ns::IBlockObject* parent);
    ~TBUnitItemIdent() override;
    TBUnitItemIdent& operator=(const TBUnitItemIdent&) = delete;

    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    quint8 GetDevice() const { return m_device; }
    quint16 GetType() const { return m_type; }
    quint16 GetUnit() const { return m_unit; }
    quint16 GetPort() const { return m_number; }
    qint16 GetInterface() const { return qint16(m_number); }
    // The eight bytes as one number, byte 0 lowest.
    quint64 GetIdent() const { return quint64(GetHigh()) << 32 | GetLow(); }
    quint32 GetLow() const { return quint32(m_device) | quint32(m_type) << 16; }
    quint32 GetHigh() const { return quint32(m_unit) | quint32(m_number) << 16; }
    Bo_ns::IQuorEditObject* GetRefObject() const { return m_ref.GetEditObject(); }
    const QString& GetNameText() const { return m_name; }
    void SetNameText(const QString& name) { m_name = name; }
    Bo_ns::IQuorEditObject* GetOwner() const { return m_owner; }
    QString GetLabel() { return m_label.GetText(); }

    bool IsPort() const { return m_type == itUnitOrPort && m_unit != 0 && m_number != 0; }
    bool IsUnit() const { return m_type == itUnitOrPort && m_unit != 0; }
    bool IsInterface() const { return (m_type & itInterfaceMask) != 0 && m_number != 0 && m_unit != 0; }

    // Each answers whether something changed.
    bool SetDevice(quint8 device);
    bool SetType(quint16 type);
    // On an interface identifier these turn it into a unit or port identifier.
    bool SetPort(quint16 port);
    bool SetUnit(quint16 unit);
    void SetIdent(quint64 ident);
    // Device, unit and number only; type, reference and label stay.
    void SetFromUnitItemIdent(const TUnitItemIdent& ident);
    void SetRefObject(Bo_ns::IQuorEditObject* object);
    void AssignRefFrom(const TBUnitItemIdent& other);
    bool ReleaseRefObject();

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IQuorEditObject
    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject* other) override { AssignFrom(other); }
    // A paste hands the copied identifier here; non-zero when it was one.
    int AssignEditObject(Bo_ns::IQuorEditObject* other) override;
    void* GetEditData() const override { return const_cast<Bo_ns::TBVarString2*>(&m_label); }
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override { return IsSameIdent(other); }

    virtual void AssignFrom(const Bo_ns::IQuorEditObject* source);
    // Device, type, unit and number count; name, owner, label and reference do not.
    virtual bool IsSameIdent(const Bo_ns::IQuorEditObject* other) const;
    // The owner notifications of an edit object: the label names the owner as parent. An
    // identifier made for an owner (the class factory's form) is told at once.
    virtual int OwnerAttached(Bo_ns::IQuorEditObject* owner);
    virtual int OwnerDetached(Bo_ns::IQuorEditObject* owner);

    // The diagnostic text: kind, numbers, addresses and the parent's name.
    void UpdateLabel(const Bo_ns::IQuorEditObject* parent);

private:
    void Reset();
    bool StoreWord(quint16& word, quint16 value);

    QString m_name;
    quint8 m_device = 0;
    quint8 m_reserved = 0;
    quint16 m_type = 0;
    quint16 m_unit = 0;
    quint16 m_number = 0;
    Bo_ns::IQuorEditObject* m_owner = nullptr;
    Bo_ns::TBVarString2 m_label;
    Bo_ns::TListObject m_ref;
};

} // namespace Krd_ns

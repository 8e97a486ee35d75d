#pragma once
// A property that reads and writes its value through its storage, access and
// presentation descriptors, fires change events and records changes for undo.
#include "QuorPropertyBase.h"
#include "SlotPooled.h"

namespace Bo_ns {

class IBlockObject;

// From a pool of property-sized slots: a project's objects make and free them by the thousand.
class TQuorMProperty : public TQuorPropertyBase, public TSlotPooled<TQuorMProperty>
{
public:
    // Write results.
    enum : quint8 {
        pwUnchanged = 0,
        pwChanged = 1,
        pwNotAnObjectValue = 0xFB, // the object cannot take a plain number or text
        pwUnsupported = 0xFC,      // storage kind, value type, write kind or input refused
        pwReadOnly = 0xFD,
        pwDoesNotFit = 0xFE,       // the value does not fit the bit field
    };

    TQuorMProperty(IQuorPropertyManager* owner, TQuorPropertyInfoTypesEx& description);
    ~TQuorMProperty() override;

    bool GetValue(TQuorPropertyData& out) override;
    bool ReadValue(TQuorPropertyData& out, bool clone) override;
    quint8 SetValue(const TQuorPropertyData& in) override;
    bool FormatValue(QString& text, const TQuorPropertyData* value) override;
    void Reload() override;
    quint32 GetHash(const quint8& flags) override;
    void OnValueChanging(const TQuorPropertyData* hint, TQuorPropertyData& value) override;
    void OnValueChanged(int code) override;
    void Upgrade(IDataUpgradeInfo* info) override;

    // The write step behind SetValue, also used for defaults.
    quint8 Write(const TQuorPropertyData& value);
    // pwReadOnly or pwUnsupported when the access refuses every write, else pwChanged.
    quint8 WriteRefusal() const;

private:
    bool ReadDirect(TQuorPropertyData& out, bool clone);
    bool ReadThroughGetter(TQuorPropertyData& out, bool clone);
    bool ReadField(quint32 member, TQuorPropertyData& out, bool clone, quint32 memberBits);
    quint8 WriteDirect(const TQuorPropertyData& value);
    quint8 WriteBits(const TQuorPropertyData& value);
    quint8 WriteMemberObject(const TQuorPropertyData& value);
    quint8 WriteVectorBits(const TQuorPropertyData& value);
    quint8 WriteLocal(const TQuorPropertyData& value);
    void CreateObject();
    void RecordChange(const TQuorPropertyData& value);
    IBlockObject* OwnerObject() const;
};

} // namespace Bo_ns

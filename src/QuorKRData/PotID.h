#pragma once
// The pot reference as a value of its owner object: it finds its pot or encoder
// source through the pot providers of its domain, records undo steps and
// traces its changes, and checks and clears itself when its source is gone.
// Main thread only.
#include "IPotID.h"
#include "QuorPotIDDef.h"

#include "IValidateData.h"
#include "QuorClass.h"
#include "RegisteredValue.h"

namespace Krd_ns {

class IBaseDevice;
class IEncoder;
class IKRObject;
class IKRProject;

class TPotID : public Bo_ns::IQuorClass,
               public Bo_ns::THexNumRegistered<unsigned int>,
               public IPotID,
               public Bo_ns::IValidateData
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = TQuorPotIDDef::ValueClassID;
    static constexpr quint32 TraceChange = 0x2005;
    static constexpr quint32 TraceFix = 0x2002;

    // The class broker's form: parameter 0 the registry, 1 the label, 2 the accepted kinds (a pointer to the set).
    TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    explicit TPotID(quint32 value);
    TPotID(IKRProject* project, quint32 value);
    // Value and owner registration; label and accepted kinds stay the copy's own.
    TPotID(const TPotID& other);
    TPotID& operator=(const TPotID& other);

    TPotID* AsPotID() override { return this; }
    IKRProject* GetProject() const { return m_project; }
    unsigned int GetValue() const override { return THexNum<unsigned int>::GetValue(); }
    bool IsAssigned() const override { return GetAddress() != 0; }
    quint8 GetDeviceID() const override { return quint8(GetValue() >> 24); }
    bool SetDeviceID(quint8 deviceID) override;
    quint16 GetAddress() const override { return quint16(GetValue()); }
    bool SetAddress(quint16 address) override;
    quint32 GetAcceptedKinds() const override { return m_kinds; }
    IPotProviderID* GetProvider() const override;
    bool HasProvider() const { return GetProvider() != nullptr; }
    // The source text; with the detail, the encoder's label where the source's device has one.
    QString GetDescription(quint32 detail, bool withDevice) const override;
    QString GetLabel() const { return m_label; }
    // Two pot references name the same source only when all 32 bits are equal.
    bool IsSame(const TPotID& other) const { return other.GetValue() == GetValue(); }
    // The device named by the device ID; null without project.
    IBaseDevice* GetDevice() const;
    // The first device up the owner's parents.
    IBaseDevice* GetOwnerDevice() const;
    // The text of the source by its kind: "Ch Pot. " and the channel's label, "Global Pot. %d", ...;
    // with the side, " L" or " R" after a balance pot.
    QString GetSourceText(bool withSide) const;
    // Where the source comes from: the providing object's text for channel pots, "Internal" for most.
    QString GetOriginText() const;
    // The provider's kind while assigned and provided, else 0.
    quint32 GetSourceKind() const;
    // The object that offers the source, or null.
    IKRObject* GetSourceObject() const;
    // The encoder of the source, or null.
    IEncoder* GetEncoder() const;
    // Assigned and a module, ACI, channel or global pot.
    bool IsPotSource() const;
    // A balance reference follows its owning device; true when the device ID changed.
    bool Relocate();
    // Assigns the empty pot reference (value 0).
    void Clear() { SetValue(0); }

    // Records an undo step and traces the change; false when unchanged.
    bool SetValue(unsigned int value) override;

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IValidateData: 1 valid, -1 a placeholder device, -2 no provider, -4 no such device.
    int Validate() override;
    // 1 when the value was cleared, else 0.
    int Fix(Bo_ns::TQuorResultInfo* record, int code) override;
    bool GetOwnerUID(Bo_ns::TUID& path) override;

private:
    void BeforeUpdate();
    void AfterUpdate();

    QString m_label;
    quint32 m_kinds = 0;
    IKRProject* m_project = nullptr;
};

// The text of an output-function condition level: "Off" for 155, else the
// level as signed dB, and " + " and the pot's description when it is assigned.
QString LevelText(quint8 level, const TPotID& pot);

} // namespace Krd_ns

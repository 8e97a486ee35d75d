#pragma once
// The pot reference as a value of its owner object: entered with the owner
// into the project's set of live pot references, it finds its pot or encoder
// source through the pot providers of its domain, takes only the pot kinds its
// scheme accepts, records undo steps and traces its changes, reads data of
// older versions through the pot-ID converter, and checks and clears itself
// when its source is gone. Main thread only.
#include "BVBaseVector.h"
#include "IPotID.h"
#include "QuorPotIDDef.h"
#include "ReferenceEditObject.h"

#include "INamedDataSink.h"
#include "IQuorPropertyNotify.h"
#include "IValidateData.h"
#include "QuorClass.h"
#include "QuorPropertyCacheLink.h"
#include "RegisteredValue.h"

#include <atomic>

namespace Bo_ns {
class TItemIDConverter;
}

namespace Krd_ns {

class IKRProject;

class TPotID : public Bo_ns::IQuorClass,
               public Bo_ns::THexNumRegistered<unsigned int>,
               public TReferenceEditObject,
               public IPotID,
               public Bo_ns::INamedDataSink,
               public Bo_ns::TQuorPropertyCacheLink,
               public Bo_ns::IQuorPropertyNotify,
               public Bo_ns::IValidateData
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = TQuorPotIDDef::ValueClassID;
    static constexpr quint32 TraceChange = 0x2005;
    static constexpr quint32 TraceFix = 0x2002;
    // The source kind of a global pot: accepted from any device.
    static constexpr quint32 KindGlobal = 5;

    // The class broker's form: parameter 0 the registry, 1 the label, 2 the accepted kinds (a pointer to the set).
    TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    // No accepted kinds; without registry the value is entered nowhere.
    TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, const QString& label);
    // Free-standing: no owner, no project.
    explicit TPotID(quint32 value);
    // A temporary value read in the project.
    TPotID(IKRProject* project, quint32 value);
    // Value and owner registration; label and accepted kinds stay the copy's own (empty).
    TPotID(const TPotID& other);
    TPotID& operator=(const TPotID& other);
    ~TPotID() override;

    // The number of live pot references (diagnostics).
    static int LiveCount() { return s_live.load(); }

    // IPotID
    Bo_ns::THexNum<unsigned int>* AsHexNum() override { return this; }
    Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
    TPotID* AsPotID() override { return this; }
    Bo_ns::IQuorEditObject* GetEditObject() override { return this; }
    bool IsSame(const TPotID& other) const override { return other.GetValue() == GetValue(); }
    using TReferenceEditObject::IsSame;
    IBaseDevice* GetDevice() const override;
    IVirtualMixer* GetSourceMixer() const override;
    bool IsAssigned() const override { return GetAddress() != 0; }
    quint8 GetDeviceID() const override { return quint8(GetValue() >> 24); }
    bool SetDeviceID(quint8 deviceID) override;
    IBaseDevice* GetOwnerDevice() const override;
    quint16 GetAddress() const override { return quint16(GetValue()); }
    bool SetAddress(quint16 address) override;
    unsigned int GetValue() const override { return THexNum<unsigned int>::GetValue(); }
    QString GetDescription(quint32 detail, bool withDevice) const override;
    QString GetOriginText() const override;
    // By the source kind: "Ch Pot. " and the channel's label, "Global Pot. %d", ...; with the
    // side, " L" or " R" after a balance pot.
    QString GetSourceText(bool withSide) const override;
    // The reference's path (IPotID's GetName); the edit name is the edit face's GetName.
    QString GetReferenceName() const override;
    bool HasProvider() const override { return GetProvider() != nullptr; }
    IPotProviderID* GetProvider() const override;
    IKRObject* GetSourceObject() const override;
    quint32 GetSourceKind() const override;
    // The context of the candidate's own source: its device and mixer, none for unassigned and
    // global pots.
    bool IsAccepted(const TPotID& candidate) const override;
    bool IsAcceptedIn(const TPotID& candidate, const TPotAcceptContext& context) const override;
    IEncoder* GetEncoder() const override;
    bool IsPotSource() const override;
    bool Relocate() override;
    quint32 GetAcceptedKinds() const override { return m_kinds; }

    IKRProject* GetProject() const { return m_project; }

    // INamedDataSink: the label names the value in texts; only another pot reference's is copied.
    QString GetLabel() const override { return m_label; }
    void SetLabel(const QString& label) override { m_label = label; }
    void CopyLabel(const Bo_ns::INamedDataSink& other) override;

    // IQuorEditObject: the source's text without device; another pot reference is taken,
    // re-targeted to this owner's device, when it is accepted here. 1 when the value changed.
    int AssignEditObject(Bo_ns::IQuorEditObject* other) override;

    // The property-cache face (TQuorPropertyCacheLink): while a property is attached, changes
    // go to it instead of the owner (no undo step, no owner notice).

    // IQuorPropertyNotify: before a change the undo step (or the property's notice), after it
    // the property's notice and the change trace.
    void BeforeUpdate(Bo_ns::TQuorPropertyData& data) override;
    void AfterUpdate(const Bo_ns::TQuorPropertyData& data) override;
    // Assigns the process-wide empty pot reference.
    void Clear();

    // Records an undo step and traces the change; false when unchanged.
    bool SetValue(unsigned int value) override;

    // The stored width and number come from the pot-ID converter of older data.
    quint8* BeginIO(Bo_ns::TBlockFilter* filter, bool big, bool& valid, quint8* buffer, int size) override;
    void EndIO(Bo_ns::TBlockFilter* filter, bool big, bool sized, bool valid, quint8* bytes) override;
    int GetFixedSize(Bo_ns::TBlockFilter* filter, bool big) override;

    // IQuorClass
    // Takes the value of another pot reference that is accepted here.
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IValidateData: 1 valid, -1 a placeholder device, -2 no provider, -3 not accepted, -4 no such device.
    int Validate() override;
    // 1 when the value was cleared, else 0.
    int Fix(Bo_ns::TQuorResultInfo* record, int code) override;
    bool GetOwnerUID(Bo_ns::TUID& path) override;

protected:
    QString GetEditName() const override { return GetDescription(0, false); }

private:
    quint32 StoredWidth(Bo_ns::TBlockFilter* filter) const;

    static std::atomic<int> s_live;
    QString m_label;
    quint32 m_kinds = 0;
    IKRProject* m_project = nullptr;
    const Bo_ns::TItemIDConverter* m_converter = nullptr;
};

// The text of an output-function condition level: "Off" for 155, else the
// level as signed dB, and " + " and the pot's description when it is assigned.
QString LevelText(quint8 level, const TPotID& pot);

} // namespace Krd_ns

// The element type's name in the class names of vectors of this reference.
template <> struct Bo_ns::TBVElementTypeName<Krd_ns::TPotID>
{
    static QString Get() { return QStringLiteral("Krd_ns::TPotID"); }
};

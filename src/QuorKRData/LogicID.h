#pragma once
// The logic reference as a value of its owner object: entered with the owner
// into the project's set of live logic references, it finds its source through
// the providers of its domain, keeps the flank type when pointed at another
// source, records undo steps and traces its changes, and checks and clears
// itself when its source is gone. Main thread only.
#include "BVBaseVector.h"
#include "ILogicID.h"
#include "QuorLogicIDDef.h"
#include "ReferenceEditObject.h"

#include "INamedDataSink.h"
#include "IQuorPropertyNotify.h"
#include "IValidateData.h"
#include "QuorClass.h"
#include "QuorPropertyCacheLink.h"
#include "RegisteredValue.h"

#include <atomic>

namespace Krd_ns {

class TLogicID : public Bo_ns::IQuorClass,
                 public Bo_ns::THexNumRegistered<unsigned int>,
                 public TReferenceEditObject,
                 public Bo_ns::INamedDataSink,
                 public ILogicID,
                 public Bo_ns::TQuorPropertyCacheLink,
                 public Bo_ns::IQuorPropertyNotify,
                 public Bo_ns::IValidateData
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = TQuorLogicIDDef::ValueClassID;
    // Flags: 0x10 a temporary value, silent at its end.
    static constexpr quint32 FlagTemporary = 0x10;
    static constexpr unsigned int FlankBits = 0x00C00000;
    // Project notice of a logic reference that goes away.
    static constexpr quintptr NoticeDestroyed = 1;
    static constexpr quint32 TraceChange = 0x2005;
    static constexpr quint32 TraceFix = 0x2002;
    // The source kind of an assigned reference whose provider is not found.
    static constexpr quint32 KindNotFound = 31;

    // The class broker's form: parameter 0 the registry, 1 the label, 2 the flags.
    TLogicID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    // A registered reference; an element of a value vector has neither label nor flags.
    TLogicID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, const QString& label = QString(),
             quint32 flags = 0);
    // Free-standing: no owner, no project.
    TLogicID(quint32 value, quint32 flags);
    // A temporary value read in the project.
    TLogicID(IKRProject* project, quint32 value);
    // Value, owner registration and flags; the label stays the copy's own.
    TLogicID(const TLogicID& other);
    TLogicID& operator=(const TLogicID& other);
    ~TLogicID() override;

    // The number of live logic references (diagnostics).
    static int LiveCount() { return s_live.load(); }
    static QString FlankTypeName(quint8 type);

    // ILogicID
    Bo_ns::IQuorEditObject* GetEditObject() override { return this; }
    Bo_ns::IQuorEditObject* AsEditObject() { return this; }
    Bo_ns::THexNum<unsigned int>* AsHexNum() override { return this; }
    Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
    TLogicID* AsLogicID() override { return this; }
    Bo_ns::IQuorClass* AsQuorClass() override { return this; }
    IKRProject* GetProject() const override { return m_project; }
    IBaseDevice* GetDevice() const override;
    IVirtualMixer* GetSourceMixer() const override;
    bool IsAssigned() const override { return GetAddress() != 0; }
    quint8 GetDeviceID() const override { return quint8(GetValue() >> 24); }
    bool SetDeviceID(quint8 deviceID) override;
    IBaseDevice* GetOwnerDevice() const override;
    bool Assign(ILogicID* other) override;
    quint8 GetFlankType() const override { return quint8((GetValue() >> 22) & 3); }
    bool SetFlankType(quint8 type) override;
    quint16 GetAddress() const override { return quint16(GetValue()); }
    bool SetAddress(quint16 address) override;
    unsigned int GetValue() const override { return THexNum<unsigned int>::GetValue(); }
    QString GetDescription(bool withDevice, bool withMixer) const override;
    // The reference's path (ILogicID's GetName); the edit name is the edit face's GetName.
    QString GetReferenceName() const override;
    bool HasProvider() const override { return GetProvider() != nullptr; }
    ILogicProviderID* GetProvider() const override;
    IKRObject* GetSourceObject() const override;
    quint32 GetSourceKind() const override;
    bool IsAccepted(ILogicID* candidate, bool strict) override;
    bool IsAcceptedIn(ILogicID* candidate, const TLogicSourceContext& context) override;
    quint32 GetFlags() const override { return m_flags; }
    bool HasFlags(quint32 mask) const override;
    bool AddFlags(quint32 mask) override;
    // A system function follows the owning device; a mixer function of a virtual mixer goes to
    // the owning device's mixer of the same number, at the same offset in its functions.
    bool Relocate() override;
    unsigned int* GetValuePtr() override { return THexNum<unsigned int>::GetValuePtr(); }
    using THexNum<unsigned int>::GetValuePtr;

    // INamedDataSink: the label names the value in texts; only another logic reference's is copied.
    QString GetLabel() const override { return m_label; }
    void SetLabel(const QString& label) override { m_label = label; }
    void CopyLabel(const Bo_ns::INamedDataSink& other) override;

    // IQuorEditObject: the source's text without device and mixer; another logic reference is
    // taken, re-targeted to this owner's device, when it is accepted here. 1 when the value changed.
    int AssignEditObject(Bo_ns::IQuorEditObject* other) override;

    // The property-cache face (TQuorPropertyCacheLink): while a property is attached, changes
    // go to it instead of the owner (no undo step, no owner notice).

    // IQuorPropertyNotify: before a change the undo step (or the property's notice), after it
    // the property's notice and the change trace.
    void BeforeUpdate(Bo_ns::TQuorPropertyData& data) override;
    void AfterUpdate(const Bo_ns::TQuorPropertyData& data) override;

    // Device and address equal; flank type and the free bits do not count.
    bool IsSameSource(const ILogicID& other) const;
    // Equal to the number when the flank bits of both are ignored.
    bool IsSameValue(unsigned int value) const;

    // A reference pointed at another source keeps its flank type; 0 clears everything.
    bool SetValue(unsigned int value) override;
    // Assigns the process-wide empty logic reference (an assignment like any other).
    bool Clear();

    // IQuorClass: only another logic reference that is accepted here.
    bool Assign(Bo_ns::IQuorClass* source) override;
    bool Assign(TLogicID* source) { return Assign(static_cast<Bo_ns::IQuorClass*>(source)); }
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IValidateData: 1 valid, -1 a placeholder device, -2 no provider, -3 not accepted here, -4 no such device.
    int Validate() override;
    // 1 when the value was cleared, else 0.
    int Fix(Bo_ns::TQuorResultInfo* record, int code) override;
    bool GetOwnerUID(Bo_ns::TUID& path) override;

protected:
    QString GetEditName() const override { return GetDescription(false, false); }

private:
    static std::atomic<int> s_live;
    QString m_label;
    quint32 m_flags = 0;
    IKRProject* m_project = nullptr;
};

} // namespace Krd_ns

// The element type's name in the class names of vectors of this reference.
template <> struct Bo_ns::TBVElementTypeName<Krd_ns::TLogicID>
{
    static QString Get() { return QStringLiteral("Krd_ns::TLogicID"); }
};

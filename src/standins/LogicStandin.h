#pragma once
// Stand-in for the logic side (subsystem 9) until it is built: the pot
// references as values, and the project's logic monitor. The logic and pot
// address providers are real (LogicProviderID.h, PotProviderID.h). Built into
// QuorKRData.
#include "BaseQuorDataTypeDef.h"
#include "IAllocProvider.h"
#include "IPotProviderID.h"
#include "KRObject.h"
#include "KeyCarrier.h"
#include "LogicID.h"

#include "QuorClass.h"
#include "RegisteredValue.h"

#include <set>

namespace Bo_ns {
class TItemIDConverter;
}

namespace Krd_ns {

class IEncoder;
class IKRObject;

class IKRLogicMonitor
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IKRLogicMonitor() = default;
};

// The project's logic monitor (sibling ID 12, block "LogicMonitor"); holds nothing yet.
class TKRLogicMonitor : public TKRObject, public IKRLogicMonitor
{
public:
    IKRObject* AsKRO() override { return this; }
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TKRLogicMonitor(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRLogicMonitor"); }
};

// Level detect: type tests and its property "Mode".
class ILevelDetect
{
protected:
    virtual ~ILevelDetect() = default;
};

// Type definition of the pot references (value class TPotID); the pot
// providers' is TQuorPotProviderIDDef.
class TQuorPotIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {4138F25F-7C80-4321-87EA-F801CCA59C0C}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x4138F25F, 0x7C80, 0x4321, 0x87, 0xEA,
                                                      0xF8, 0x01, 0xCC, 0xA5, 0x9C, 0x0C};
    // Bit n of the set: pot kind n (0 to 25) is accepted.
    TQuorPotIDDef(quint32 kinds, Bo_ns::TItemIDConverter* converter)
        : TBaseQuorDataTypeDef(&ValueClassID, 29), Kinds(kinds), Converter(converter)
    {
    }
    const quint32 Kinds;
    Bo_ns::TItemIDConverter* const Converter;
};

class IKRProject;
class TPotID;

// A pot reference: bits 0-15 the address (0: not assigned), 24-31 the device ID.
class IPotID
{
public:
    virtual TPotID* AsPotID() = 0;
    virtual unsigned int GetValue() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual quint8 GetDeviceID() const = 0;
    virtual quint16 GetAddress() const = 0;
    // Bit n: pot kind n is accepted.
    virtual quint32 GetAcceptedKinds() const = 0;
    virtual IPotProviderID* GetProvider() const = 0;
    // The display text of the source; detail adds the balance side.
    virtual QString GetDescription(quint32 detail, bool withDevice) const = 0;

protected:
    ~IPotID() = default;
};

// The pot reference as the project core needs it until the logic side is built.
class TPotID : public Bo_ns::IQuorClass, public Bo_ns::THexNumRegistered<unsigned int>, public IPotID
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = TQuorPotIDDef::ValueClassID;

    // The class broker's form: parameter 0 the registry, 1 the label, 2 the accepted kinds (a pointer to the set).
    TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    explicit TPotID(quint32 value);
    TPotID(IKRProject* project, quint32 value);
    TPotID(const TPotID& other);
    TPotID& operator=(const TPotID& other);

    TPotID* AsPotID() override { return this; }
    IKRProject* GetProject() const { return m_project; }
    unsigned int GetValue() const override { return THexNum<unsigned int>::GetValue(); }
    bool IsAssigned() const override { return GetAddress() != 0; }
    quint8 GetDeviceID() const override { return quint8(GetValue() >> 24); }
    quint16 GetAddress() const override { return quint16(GetValue()); }
    quint32 GetAcceptedKinds() const override { return m_kinds; }
    IPotProviderID* GetProvider() const override;
    // The source text; with the detail, the encoder's label where the source's device has one.
    QString GetDescription(quint32 detail, bool withDevice) const override;
    QString GetLabel() const { return m_label; }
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
    // Assigns the empty pot reference (value 0).
    void Clear() { SetValue(0); }

    // IQuorClass
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

private:
    QString m_label;
    quint32 m_kinds = 0;
    IKRProject* m_project = nullptr;
};

// A carrier of one virtual key (key number 1), kept by the device. Stores its
// values, then its key vector as "&Keys" (block ID 2).
class TVirtualKeysCarrier : public TKeyCarrier
{
public:
    // {2BFA0CEB-5D2D-52FB-A136-67AAB14D0EC9}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TVirtualKeysCarrier(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // "VKey %d: " and the key's label.
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;

    void UpdateKeysProviderCount() override;
    IKey* GetKey(quint32 number) override;
    IKey* GetKeyAt(qint32 position) override;
    qint32 GetKeyCount() override;
    // Adds the key with the undo step "Insert VKey".
    IKey* GetOrAddKey(quint32 number, quint8 flag) override;
    // Deletes it with the undo step "Delete VKey".
    bool DeleteKey(IKey** key) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TVirtualKeysCarrier"); }
};

} // namespace Krd_ns

#pragma once
// A numbered, labelled 64-bit deny mask of one virtual mixer, kept in the
// mixer's vector "PGMRules". The rule's number is its item ID in the schema
// "PGMRouting", drawn within the mixer's range; what each bit denies is up to
// the code that evaluates the rules. Main thread only.
#include "KRObject.h"
#include "VirtualMixerVirtualChild.h"

#include "BVVector.h"
#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IPGMRoutingRule
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual IVirtualMixerVirtualChild* AsMixerChild() = 0;
    // True when the mask changed.
    virtual bool SetPGMDeny(quint64 mask) = 0;
    virtual quint64 GetPGMDeny() = 0;

protected:
    virtual ~IPGMRoutingRule() = default;
};

class TPGMRoutingRule : public TKRObject,
                        public TMixerStoredChild,
                        public IPGMRoutingRule,
                        public Bo_ns::IItemIDProviding
{
public:
    // {E2A43855-A0B3-46D7-BDB5-000B03A1863A}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE2A43855, 0xA0B3, 0x46D7, 0xBD, 0xB5,
                                                 0x00, 0x0B, 0x03, 0xA1, 0x86, 0x3A};
    static constexpr quint32 MaskID = 2;
    // Schema 79 "PGMRouting".
    static const Bo_ns::TObjectIDSchema& Schema();

    // The parent is the mixer's vector of rules.
    explicit TPGMRoutingRule(Bo_ns::IBlockObject* parent);
    ~TPGMRoutingRule() override;

    // The label in "Values", then the two mask words in "&PGMDeny".
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("PGM Rule"); }
    // Takes a rule number.
    void InitNew() override;
    // Gives the number back.
    void BeforeDelete() override;
    // From another rule: the label and the whole deny mask.
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;

    Bo_ns::TBVVector<quint32>* GetMaskWords() { return m_mask.get(); }

    // IPGMRoutingRule
    IKRObject* AsKRO() override { return this; }
    IVirtualMixerVirtualChild* AsMixerChild() override { return this; }
    bool SetPGMDeny(quint64 mask) override;
    quint64 GetPGMDeny() override;

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TPGMRoutingRule"); }
    // The rule belongs to the mixer that holds it: the key is asked from there and cannot be set.
    Bo_ns::IBlockObject* StoredObject() override { return this; }

private:

    std::unique_ptr<Bo_ns::TBVVector<quint32>> m_mask;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns

#pragma once
// A subscriber of a global resource: a numbered party (1 to 250, unique in
// the project) that can request, own and offer the resource, with one logic
// address of its own in its resource's master device. Main thread only.
#include "KRObject.h"
#include "ILogicIDProviding.h"
#include "LogicProviderID.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IGlobalResource;

class ISubscriber
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual IGlobalResource* GetResource() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~ISubscriber() = default;
};

class TSubscriber : public TKRObject,
                    public ISubscriber,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding
{
public:
    // {F956B392-E211-4BFA-AA95-A9777FBAF32B}
    static constexpr Bo_ns::TQuorClassID ClassID{0xF956B392, 0xE211, 0x4BFA, 0xAA, 0x95,
                                                 0xA9, 0x77, 0x7F, 0xBA, 0xF3, 0x2B};
    static constexpr quint8 LogicType = 22;
    // Schema 75 "Subscriber".
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TSubscriber(Bo_ns::IBlockObject* parent);
    ~TSubscriber() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Subscriber"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    // The resource's full label, ".", and this subscriber's label.
    QString GetFullLabel() const;

    // Takes the logic address from the master device's domain (none: gives it up).
    void MoveToAllocProvider(IAllocProvider* alloc);

    // ISubscriber
    IKRObject* AsKRO() override { return this; }
    IGlobalResource* GetResource() override;
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    TLogicProviderID* GetLogicProviderID() { return m_logic.get(); }
    // ILogicIDProviding: the one provider, whatever is asked.
    quint32 GetLogicProviderCount(bool) override { return 1; }
    TLogicProviderID* GetLogicProvider(quint32, bool) override { return m_logic.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSubscriber"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::unique_ptr<TLogicProviderID> m_logic;
};

} // namespace Krd_ns

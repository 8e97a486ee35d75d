#pragma once
// One of the fixed user (authorisation) groups of the project, numbered from
// 0 in its list; its label is what the devices show. Main thread only.
#include "KRObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IAuthGroup
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual bool HasLabel() = 0;

protected:
    ~IAuthGroup() = default;
};

class TAuthGroup : public TKRObject, public IAuthGroup, public Bo_ns::IItemIDProviding
{
public:
    // {5ED2D873-1853-41F5-9B5C-E7779AB6EFD9}
    static constexpr Bo_ns::TQuorClassID ClassID{0x5ED2D873, 0x1853, 0x41F5, 0x9B, 0x5C,
                                                 0xE7, 0x77, 0x9A, 0xB6, 0xEF, 0xD9};
    // Schema 88 "Auth group".
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TAuthGroup(Bo_ns::IBlockObject* parent);
    ~TAuthGroup() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("User Group"); }
    // The stored text; an empty label stays empty.
    QString GetLabel() const override;

    // IAuthGroup
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    bool HasLabel() override { return !GetLabel().isEmpty(); }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TAuthGroup"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns

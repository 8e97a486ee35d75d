#pragma once
// A project-wide kind of channel snapshot (1 to 20) with the user groups
// allowed to use it; fader channels choose theirs by number. Main thread
// only.
#include "KRObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class ISnapshotType
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~ISnapshotType() = default;
};

class TSnapshotType : public TKRObject, public ISnapshotType, public Bo_ns::IItemIDProviding
{
public:
    // {30836087-8DCB-4DA0-95DB-B2AF38F84C09}
    static constexpr Bo_ns::TQuorClassID ClassID{0x30836087, 0x8DCB, 0x4DA0, 0x95, 0xDB,
                                                 0xB2, 0xAF, 0x38, 0xF8, 0x4C, 0x09};
    // Schema 82 "Ch Snapshot type".
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TSnapshotType(Bo_ns::IBlockObject* parent);
    ~TSnapshotType() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Ch Snap Type"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSnapshotType"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns

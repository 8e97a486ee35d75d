#pragma once
// One numbered, labelled place of a project (a studio, a room, a rack) that
// other data refers to by number. The number is held by an item-ID provider
// of the "Location" schema; the label is the object's name. Main thread only.
#include "KRObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class IItemIDProvider;
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class ILocationName
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~ILocationName() = default;
};

class TLocationName : public TKRObject, public ILocationName, public Bo_ns::IItemIDProviding
{
public:
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 95 "Location" of the project's ID schemas.
    static const Bo_ns::TObjectIDSchema& Schema();

    explicit TLocationName(Bo_ns::IBlockObject* parent);
    ~TLocationName() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("LOC"); }

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    void AssignNewID();
    void UpdateReferences();
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLocationName"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns

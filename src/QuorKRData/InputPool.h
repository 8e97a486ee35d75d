#pragma once
// A named pool of inputs that fader channels refer to by number ("Pool").
// Lives in the audio system's vector "&InputPools"; its item ID is of the
// schema "Pool". Main thread only.
#include "KRObject.h"

#include "BVarString2.h"
#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IInputPool
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    virtual ~IInputPool() = default;
};

class TInputPool : public TKRObject, public IInputPool, public Bo_ns::IItemIDProviding
{
public:
    // {04632FA0-5580-4C55-8042-54275756201E}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 78 "Pool".
    static const Bo_ns::TObjectIDSchema& Schema();
    static constexpr quint16 LabelLength = 36;

    explicit TInputPool(Bo_ns::IBlockObject* parent);
    ~TInputPool() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Pool"); }
    Bo_ns::TBVarString2* GetLabelValue() override { return &m_poolLabel; }
    QString GetLabel() const override;
    bool SetLabel(const QString& text) override;
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    void InitNew() override;
    void BeforeDelete() override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TInputPool"); }

private:
    Bo_ns::TBVarString2 m_poolLabel;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
};

} // namespace Krd_ns

#pragma once
// A global label: a named text of the project that consoles and TFT views show and that can be
// changed at run time. Project-wide, in the global data's vector "&GlobalLabels"; its number is
// of the schema "Global Label ID". Main thread only.
#include "GlobalLabelBase.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class IQuorProperty;
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IGlobalLabel
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    virtual ~IGlobalLabel() = default;
};

class TGlobalLabel : public TGlobalLabelBase, public IGlobalLabel, public Bo_ns::IItemIDProviding
{
public:
    // {67D892FE-C824-4ECC-83EF-3A5480250EB8}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 103 "Global Label ID".
    static const Bo_ns::TObjectIDSchema& Schema();
    // The item kind whose null value clears a label's selector.
    static constexpr quint32 SelectorNullKind = 75;

    explicit TGlobalLabel(Bo_ns::IBlockObject* parent);
    ~TGlobalLabel() override;

    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("GlobalLabel"); }
    // The description ("Name"); the default label while it is empty.
    QString GetLabel() const override;
    // The device "MasterDevice" refers to; none without one.
    IBaseDevice* GetDevice() override;

    // Takes a number from the label's provider, and gives it back.
    void AllocateItemID();
    void ReleaseItemID();

    // The editor's action on a changed property: "ResetSelector" and "UpdateSelectorParent" on
    // "Device". False when it does nothing.
    bool DoXMLAction(Bo_ns::IQuorProperty* property, const QString& action) override;

    // IGlobalLabel
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalLabel"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
};

} // namespace Krd_ns

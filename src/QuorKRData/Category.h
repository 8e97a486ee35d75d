#pragma once
// A project-wide label (1 to 16) that classifies fader channels in the
// guided set-up. Its values come from the XML class "CLASS_KR5_CATEGORY";
// its name is the XML-defined "Label". Main thread only.
#include "KRXMLObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class ICategory
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~ICategory() = default;
};

class TCategory : public TKRXMLObject, public ICategory, public Bo_ns::IItemIDProviding
{
public:
    // {72703E41-760D-431F-B32A-C47DAAC4791F}
    static constexpr Bo_ns::TQuorClassID ClassID{0x72703E41, 0x760D, 0x431F, 0xB3, 0x2A,
                                                 0xC4, 0x7D, 0xAA, 0xC4, 0x79, 0x1F};
    // The category schema: IDs 1 to 16, none 0.
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TCategory(Bo_ns::IBlockObject* parent);
    ~TCategory() override;

    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::TBVarString2* GetLabelValue() override;
    QString GetLabel() const override;
    bool SetLabel(const QString& text) override;
    QString GetTypeName() const override { return QStringLiteral("Cat"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCategory"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns

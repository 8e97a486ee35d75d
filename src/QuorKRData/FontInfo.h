#pragma once
// A font type of the project (label, size in points, typeface, bold and
// italic), referred to by its item ID in the schema "Font Type". All its
// values come from the XML class "CLASS_KR5_FONT". Main thread only.
#include "KRXMLObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IFontInfo
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    virtual ~IFontInfo() = default;
};

class TFontInfo : public TKRXMLObject, public IFontInfo, public Bo_ns::IItemIDProviding
{
public:
    // {9C8CE8F0-97F6-4BE5-A260-7BE5BDDA19B9}
    static constexpr Bo_ns::TQuorClassID ClassID{0x9C8CE8F0, 0x97F6, 0x4BE5, 0xA2, 0x60,
                                                 0x7B, 0xE5, 0xBD, 0xDA, 0x19, 0xB9};
    // The font vector of the global data.
    static constexpr quint32 FontsID = 15;
    // The values AssignFrom copies, in this order.
    static constexpr const char* CopiedProperties = "Label,Points,Type,__fontoptions,Flags";

    explicit TFontInfo(Bo_ns::IBlockObject* parent);
    ~TFontInfo() override;

    static const Bo_ns::TObjectIDSchema* Schema();

    // TKRObject
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::TBVarString2* GetLabelValue() override;
    QString GetLabel() const override;
    bool SetLabel(const QString& text) override;
    QString GetTypeName() const override { return QStringLiteral("Font Type"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    // IFontInfo
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFontInfo"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns

#pragma once
// One named colour of a project, for key LEDs, TFT views and displays: an ID
// (1 to 63, its sibling ID and its item ID in the schema "Color Code") with an
// ARGB value per palette. Label, export name and the preferred mark belong to
// the same-ID colour code of the default palette (palette 0), its master.
// Main thread only.
#include "ColorSwatch.h"
#include "KRXMLObject.h"

#include "BVarString2.h"
#include "IItemIDProviding.h"

#include <memory>
#include <optional>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IColorPalette;
class TColorCode;

class IColorCode
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    // Built on first call and after every change of "RGBValue".
    virtual const TColorSwatch& GetColorBitmap() = 0;
    // CRC-32 over the UTF-16 text of the master's export name, or over the
    // decimal text of the own RGB value when there is none: palettes match
    // imported colours by it.
    virtual quint32 GetColorHash() = 0;

protected:
    virtual ~IColorCode() = default;
};

class TColorCode : public TKRXMLObject, public Bo_ns::IItemIDProviding, public IColorCode
{
public:
    // {91B66FCB-5448-4EC0-A67A-CDDDC76CC9CD}
    static constexpr Bo_ns::TQuorClassID ClassID{0x91B66FCB, 0x5448, 0x4EC0, 0xA6, 0x7A,
                                                 0xCD, 0xDD, 0xC7, 0x6C, 0xC9, 0xCD};
    static constexpr quint32 OptionPreferred = 1;
    // User colours: IDs from here to MaxColorCodes.
    static constexpr quint32 FirstUserColor = 32;
    static constexpr quint32 MaxColorCodes = 63;
    // "%s_%s_%u": ProjectID, type name, ID.
    static constexpr const char16_t* ExportNameFormat = u"%s_%s_%u";

    explicit TColorCode(Bo_ns::IBlockObject* parent);
    ~TColorCode() override;

    // One built-in colour: ID, export name, default ARGB value, preferred.
    struct TBuiltIn
    {
        quint32 ID;
        const char* ExportName;
        quint32 RGB;
        bool Preferred;
    };
    static constexpr int BuiltInCount = 27;
    static const TBuiltIn (&BuiltInColors())[BuiltInCount];
    static const TBuiltIn* FindBuiltIn(quint32 id);
    static const Bo_ns::TObjectIDSchema* Schema();

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeIO(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::TBVarString2* GetLabelValue() override;
    QString GetLabel() const override;
    bool SetLabel(const QString& text) override;
    QString GetTypeName() const override { return QStringLiteral("Color"); }
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // IColorCode
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    const TColorSwatch& GetColorBitmap() override;
    quint32 GetColorHash() override;

    // The same-ID colour code of palette 0; itself when it belongs to palette
    // 0 or there is no palette 0; null when palette 0 lacks the ID.
    TColorCode* GetMasterColorCode() const;
    // The palette this colour code belongs to, or null.
    IColorPalette* GetPalette() const;
    bool IsInDefaultPalette() const;
    bool IsFixName() const;
    bool IsFixColor() const;

    quint32 GetRGBValue() const { return m_rgb; }
    bool SetRGBValue(quint32 argb);
    QString GetExportID() const { return m_exportID.GetTextRef(); }
    void SetExportID(const QString& text) { m_exportID.SetText(text); }
    // Read on the master: nothing without one.
    std::optional<bool> GetPreferred() const;
    std::optional<QString> GetFunctionTag() const;
    // Written on the master: false without one.
    bool SetPreferred(bool preferred);
    bool SetFunctionTag(const QString& text);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TColorCode"); }

private:
    // The export name of a user colour of palette 0 that has none.
    void GenerateExportName();
    bool NeedsExportName() const;

    bool GetLabelProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool SetLabelProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool GetFixNameProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool GetFixColorProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool GetQuorModeProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool GetPreferredProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool SetPreferredProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool GetFunctionTagProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);
    bool SetFunctionTagProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);

    quint32 m_options = 0;
    quint32 m_rgb = 0;
    Bo_ns::TBVarString2 m_exportID;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::optional<TColorSwatch> m_swatch;
};

} // namespace Krd_ns

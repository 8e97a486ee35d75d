#pragma once
// A colour scheme of the project: the same colour-code IDs as every other
// palette, each with its own RGB value. Palette 0, the default palette, holds
// the master copy (label, export name, preferred mark) of every colour code.
// Main thread only.
#include "KRObjectVec.h"
#include "KRXMLObject.h"

#include "BVarString2.h"
#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class IIDSpace;
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class ITFTImportExportControl;
class TColorCode;

class IColorPalette
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual TKRObjectVec* GetColors() = 0;
    // One of the 27 built-in colour IDs.
    virtual bool IsBuiltInColor(quint32 id) = 0;
    virtual bool HasUserColors() = 0;
    // Colour codes with an ID from 32 to 63.
    virtual quint32 CountUserColors() = 0;
    // 31 minus the user colours, at least 0.
    virtual quint32 FreeUserColors() = 0;
    virtual quint32 GetPaletteHash() = 0;
    // False when the palette has no colour code with the ID.
    virtual bool SetColor(quint32 id, quint32 argb) = 0;
    // 0 when the palette has no colour code with the ID.
    virtual quint32 GetColor(quint32 id) = 0;
    virtual bool ImportColors(IColorPalette* source, ITFTImportExportControl* importer) = 0;
    // Where new colour codes of the palette draw their IDs from.
    virtual Bo_ns::IIDSpace* GetColorCodeIDSpace() = 0;

protected:
    virtual ~IColorPalette() = default;
};

class TColorPalette : public TKRXMLObject, public IColorPalette, public Bo_ns::IItemIDProviding
{
public:
    // {09CAE005-24F4-4BF1-914B-BA561AD3537F}
    static constexpr Bo_ns::TQuorClassID ClassID{0x09CAE005, 0x24F4, 0x4BF1, 0x91, 0x4B,
                                                 0xBA, 0x56, 0x1A, 0xD3, 0x53, 0x7F};
    static constexpr quint32 ColorsID = 2;
    static constexpr quint32 MaxUserColors = 31;
    // The trace of SetColor (debug level).
    static constexpr quint32 TraceSetColor = 0x2005;
    // "Color_Scheme_%u" with the palette ID plus 1.
    static constexpr const char16_t* ExportNameFormat = u"Color_Scheme_%u";

    explicit TColorPalette(Bo_ns::IBlockObject* parent);
    ~TColorPalette() override;

    static const Bo_ns::TObjectIDSchema* Schema();

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeIO(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Color Scheme"); }
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // IColorPalette
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    TKRObjectVec* GetColors() override { return m_colors.get(); }
    bool IsBuiltInColor(quint32 id) override;
    bool HasUserColors() override;
    quint32 CountUserColors() override;
    quint32 FreeUserColors() override;
    quint32 GetPaletteHash() override;
    bool SetColor(quint32 id, quint32 argb) override;
    quint32 GetColor(quint32 id) override;
    bool ImportColors(IColorPalette* source, ITFTImportExportControl* importer) override;
    Bo_ns::IIDSpace* GetColorCodeIDSpace() override;

    quint32 GetPaletteID() const;
    TColorCode* GetColorCode(quint32 id) const;
    QString GetExportID() const { return m_exportID.GetTextRef(); }
    void SetExportID(const QString& text) { m_exportID.SetText(text); }
    // Brings the colour codes in line with palette 0, or with the built-in table
    // when this is palette 0 (or there is none yet).
    void CompleteColors();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TColorPalette"); }

private:
    // Sets "Color_Scheme_<ID+1>" when the export name is empty.
    void SetDefaultExportName();
    TColorPalette* FindDefaultPalette() const;
    bool GetQuorModeProp(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam&);

    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    std::unique_ptr<TKRObjectVec> m_colors;
    Bo_ns::TBVarString2 m_exportID;
};

} // namespace Krd_ns

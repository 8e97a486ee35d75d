#pragma once
// The project's list of colour palettes. It always has a default palette
// (palette 0, the first of the list) and one active palette that every
// colour-code reference of the project resolves in. User colours are added to
// and removed from all palettes at once. Main thread only.
#include "KRObjectVec.h"

namespace Bo_ns {
class IItemIDProvider;
}

namespace Krd_ns {

class IColorPalette;
class ITFTImportExportControl;
class TColorCode;
class TColorPalette;

class IColorPalettes
{
public:
    virtual ~IColorPalettes() = default;
    virtual TKRObjectVec* AsKRObjectVec() = 0;
    // Only on an empty list: one palette labelled "(Default)", made active.
    virtual void EnsureDefaultPalette() = 0;
    // A new colour code in every palette with the value; answers palette 0's, or null.
    virtual TColorCode* AddColor(quint32 argb) = 0;
    virtual void DeleteColor(quint32 id) = 0;
    virtual TColorPalette* GetDefaultPalette() = 0;
    // Null, or a provider with the schema's none value, means palette 0.
    virtual void SetActivePalette(Bo_ns::IItemIDProvider* provider) = 0;
    virtual bool ImportPalettes(IColorPalettes* source, ITFTImportExportControl* importer) = 0;
};

class TColorPalettes : public TKRObjectVec, public IColorPalettes
{
public:
    // {1659E6FE-EDB7-489F-B65B-ED68936CFBF1}
    static constexpr Bo_ns::TQuorClassID ClassID{0x1659E6FE, 0xEDB7, 0x489F, 0xB6, 0x5B,
                                                 0xED, 0x68, 0x93, 0x6C, 0xFB, 0xF1};
    static constexpr quint32 PalettesID = 16;
    // The palette-list limit when the hardware database names none.
    static constexpr quint32 DefaultMaxPalettes = 5;

    TColorPalettes(Bo_ns::IBlockObject* parent, quint32 id = PalettesID);
    ~TColorPalettes() override;

    // The vector makes its own palettes.
    Bo_ns::IBlockObject* NewElement() override;

    // IColorPalettes
    TKRObjectVec* AsKRObjectVec() override { return this; }
    void EnsureDefaultPalette() override;
    TColorCode* AddColor(quint32 argb) override;
    void DeleteColor(quint32 id) override;
    TColorPalette* GetDefaultPalette() override;
    void SetActivePalette(Bo_ns::IItemIDProvider* provider) override;
    bool ImportPalettes(IColorPalettes* source, ITFTImportExportControl* importer) override;

    TColorPalette* GetPalette(quint32 index);
    TColorPalette* GetActivePalette() const { return m_active; }
    // Palette 0: the one whose ID is 0, else the first.
    TColorPalette* FindPaletteByID(quint32 id);
    quint32 GetMaxPalettes();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TColorPalettes"); }

private:
    TColorPalette* m_active = nullptr;
};

} // namespace Krd_ns

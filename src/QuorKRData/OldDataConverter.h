#pragma once
// The converters of values stored before data version 7.99.0.0 (the texts
// call it 8.0.0.0): how many bytes a value took in old data and what it
// means now. They act only while a filter reads such data; otherwise they
// give their default width and leave the value alone. Process-wide objects,
// made on first use in a fixed order and never deleted; main thread only.
#include "ItemIDConverter.h"

#include <array>
#include <vector>

namespace Krd_ns {

class TOldDataConverter : public Bo_ns::TItemIDConverter
{
public:
    // Data versions below this one are old data.
    static constexpr quint32 OldDataBelow = 0x07630000;

    using TTexts = std::array<const char*, 4>;
    TOldDataConverter(quint8 widthCode, const char* name, const TTexts& texts);

    uint8_t GetWidthCode(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* owner) const override;
    uint32_t Convert(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* owner, uint32_t value) const override;
    // Kind 0 the rule of the stored width, 1 the current width, 2 the rule of
    // the value, 3 the transformation.
    QString GetDescription(int kind) const override;

    const char* GetName() const { return m_name; }
    quint8 GetDefaultWidthCode() const { return TItemIDConverter::GetWidthCode(nullptr, nullptr); }

    // Whether the filter reads data stored below the version (bit 0x40 of both ignored).
    static bool IsOldData(Bo_ns::TBlockFilter* filter, quint32 below = OldDataBelow);

    // The 30 converters in the order they are made.
    static const std::vector<TOldDataConverter*>& All();
    // By class name; the raster converter by "V8_0_0_TFTRaster" and its axis ('X' or 'Y').
    static TOldDataConverter* Find(const char* name, char axis = 0);

protected:
    // The width and the value on old data; the defaults keep both.
    virtual quint8 OldWidthCode(Bo_ns::IBlockObject* owner) const;
    virtual quint32 ConvertOld(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* owner, quint32 value) const;

private:
    const char* m_name;
    TTexts m_texts;
};

#define QUOR_OLD_DATA_CONVERTER(Name)                                                                   \
    class Name : public TOldDataConverter                                                               \
    {                                                                                                   \
    public:                                                                                             \
        Name();                                                                                         \
                                                                                                        \
    protected:                                                                                          \
        quint8 OldWidthCode(Bo_ns::IBlockObject* owner) const override;                                 \
        quint32 ConvertOld(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* owner, quint32 value) const \
            override;                                                                                   \
    };

QUOR_OLD_DATA_CONVERTER(V8_0_0_REMOVE_BYTE)
QUOR_OLD_DATA_CONVERTER(V8_0_0_REMOVE_WORD)
QUOR_OLD_DATA_CONVERTER(V8_0_0_DeviceIDToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_FaderChToWord)
QUOR_OLD_DATA_CONVERTER(V8_0_0_SelectorToWord)
QUOR_OLD_DATA_CONVERTER(V8_0_0_SubscriberToWord)
QUOR_OLD_DATA_CONVERTER(V8_0_0_ResourceToWord)
QUOR_OLD_DATA_CONVERTER(V8_0_0_TalkMemberToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_SelSrcListOffset)
QUOR_OLD_DATA_CONVERTER(V8_0_0_ViewToWord)
QUOR_OLD_DATA_CONVERTER(V8_0_0_TimerToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_MeterTypeToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_ConvertPotID)
QUOR_OLD_DATA_CONVERTER(V8_0_0_DefaultDimLevel)
QUOR_OLD_DATA_CONVERTER(V8_0_0_FontOptions)
QUOR_OLD_DATA_CONVERTER(V8_0_0_KeyFunctions)
QUOR_OLD_DATA_CONVERTER(V8_0_0_TFTViewGroupsToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_PFaderRange)
QUOR_OLD_DATA_CONVERTER(V8_0_0_LayerSelect)
QUOR_OLD_DATA_CONVERTER(V8_0_0_KbModeToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_BusNumberToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_DSPDeviceNr)
QUOR_OLD_DATA_CONVERTER(V8_0_0_MeterPointsToByte)
QUOR_OLD_DATA_CONVERTER(V8_0_0_ConvertFixedProc)
QUOR_OLD_DATA_CONVERTER(V8_0_0_ConvertVCAFaderNr)
QUOR_OLD_DATA_CONVERTER(V8_0_0_AnyOld2Word)

#undef QUOR_OLD_DATA_CONVERTER

// Level detects of keys kept 1 byte a little longer, up to 7.99.1.0.
class V8_0_0_LevelDetectToWord : public TOldDataConverter
{
public:
    static constexpr quint32 KeyByteBelow = 0x07630100;
    V8_0_0_LevelDetectToWord();
    uint8_t GetWidthCode(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* owner) const override;

protected:
    quint8 OldWidthCode(Bo_ns::IBlockObject* owner) const override;
};

// Automix groups of data below 8.0.0.66 start over at the schema's default.
class V8_0_0_InitAutomixGroup : public TOldDataConverter
{
public:
    static constexpr quint32 ResetBelow = 0x08000042;
    V8_0_0_InitAutomixGroup();
    uint32_t Convert(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* owner, uint32_t value) const override;
};

// TFT raster positions of hardware data below 0x073F0000 were on a coarser
// grid; the upgrade of a read project multiplies them.
class V8_0_0_TFTRaster : public TOldDataConverter
{
public:
    static constexpr quint32 FinerGridFrom = 0x073F0000; // hwv_8_0_0_0
    static constexpr quint32 GridFactor = 5;             // TFTGRID_FACTOR
    static constexpr quint32 GridFactorWide = 4;         // TFTGRID_FACTOR_WIDE

    explicit V8_0_0_TFTRaster(char axis);
    char GetAxis() const { return m_axis; }
    void Upgrade(Bo_ns::IDataUpgradeInfo* info, Bo_ns::IQuorProperty* property) const override;

private:
    char m_axis;
};

} // namespace Krd_ns

#pragma once
// The description of one parameter of a DSP plug-in: a bit field in one of the
// plug-in's parameter words, with its range, default, scaling and text forms.
// Constant program data.
#include <QtGlobal>

#include <span>

namespace Quordspinfo_ns {

struct TDSPParamInfo
{
    // Kinds.
    static constexpr quint32 KindRaw = 0;
    static constexpr quint32 KindNumber = 1;
    static constexpr quint32 KindSwitch = 2; // OFF / ON
    static constexpr quint32 KindChoice = 3; // a text of Texts
    static constexpr quint32 KindBits = 4;   // a bit field, never clamped

    const char16_t* Name = u"";
    const char16_t* Unit = u"";
    // A printf-style format of the numeric form; null for none.
    const char16_t* Format = nullptr;
    quint32 Kind = KindRaw;
    // When present the value is an index into it, and the word stores the table value.
    std::span<const qint32> Values;
    std::span<const char16_t* const> Texts;
    // Of the value (of the index with Values); Max also bounds the table and text look-ups (value < Max).
    qint32 Min = 0;
    qint32 Max = 0;
    qint32 Step = 1;
    // Shown value = value / Scale - Offset; Offset also shifts the index into Texts.
    float Offset = 0;
    float Scale = 1;
    qint32 Default = 0;
    // The word that holds the field, the field's lowest bit and its width; a field
    // whose Min is negative holds two's complement over Width bits.
    quint32 Word = 0;
    quint32 Shift = 0;
    quint32 Width = 0;
    // 1: a plug-in object shows the value through FormatDSPParamValue; 0: as a plain number.
    quint32 Formatted = 1;
};

} // namespace Quordspinfo_ns

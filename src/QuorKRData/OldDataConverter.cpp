/*
 * Adapts fields read from older files to the current storage widths and value ranges. The base
 * class tests the filter with IsOldData separately for width and for value, and passes old data to
 * OldWidthCode and ConvertOld, which mostly decide by the type of the owning object; other data
 * keep the default width and the stored value. Three converters leave this path:
 * V8_0_0_LevelDetectToWord and V8_0_0_InitAutomixGroup test version limits of their own, and
 * V8_0_0_TFTRaster changes a property in Upgrade, not through a filter. The instances are made
 * once in All, shared by callers and looked up by name through Find.
 */
#include "OldDataConverter.h"

#include "ITFTControl.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ITalkbackSystem.h"
#include "IBaseDevice.h"
#include "GlobalData.h"
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "GlobalResource.h"
#include "IDSchemes.h"
#include "IEncoder.h"
#include "Selector.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KRObject.h"
#include "Pot.h"

#include "BlockFilter.h"
#include "IDataUpgradeInfo.h"
#include "IQuorProperty.h"
#include "ObjectIDSchema.h"
#include "QuorPropertyData.h"

#include <cstring>
#include <memory>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Width codes: 1 one byte, 2 two bytes, 3 four bytes, 4 not stored.
constexpr quint8 W1 = iwcByte, W2 = iwcWord, W4 = iwcDWord, W0 = iwcRemoved;

// Ties a converter's description strings to its class name. The strings are for display: no width
// or value is worked out from them, so a change to a converter's code needs a matching change here
// by hand.
struct TConverterTexts
{
    const char* name;
    // Four strings, picked by the kind 0 to 3 that GetDescription receives.
    TOldDataConverter::TTexts texts;
};

// The order of the entries does not matter, since the lookup goes by name. A name must spell the
// class name exactly, because the constructor macro makes its search key from the class name.
const TConverterTexts Texts[] = {
    {"V8_0_0_ConvertPotID",
     {"Default : 4 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl : \t\t\t\t\t\t 2 Byte<br> * IsEncoder\t\t: "
      "\t\t\t\t\t\t 2 Byte",
      "4 Byte<br>",
      "Value == 0 ? Value<br>DataVer < 8.0.0.0:<br> * DevID == 0xFF ? DevID -> 0x00<br> * DevID == 0x00 ? DevID -> "
      "n (ID of providing device)<br> * DevID == n    ? Value<br>",
      "-"}},
    {"V8_0_0_REMOVE_BYTE", {"DataVer < 8.0.0.0 ? 1 Byte : 0 Byte", "0 Byte", "-", "-"}},
    {"V8_0_0_REMOVE_WORD", {"DataVer < 8.0.0.0 ? 2 Byte : 0 Byte", "0 Byte", "-", "-"}},
    {"V8_0_0_FaderChToWord", {"(TFTControl == DisplayAuto && DataVer < 8.0.0.0) ? 1 Byte : 2 Byte", "2 Byte", "-", "-"}},
    {"V8_0_0_ResourceToWord", {"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: 4 Byte", "2 Byte", "-", "-"}},
    {"V8_0_0_SubscriberToWord", {"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: 4 Byte<br> * IsGlobalResource : 1 Byte", "2 Byte", "Default: Value<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: Value + 1<br>", "-"}},
    {"V8_0_0_SelectorToWord", {"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl DisplayAuto: 1 Byte<br> * IsTFTControl ButtonList:  2 Byte<br> * IsTFTControl UpDown:      1 Byte<br> * IsEncoder:\t\t\t\t   2 Byte<br> * IsKey\t:\t\t\t\t   4 Byte", "2 Byte", "-", "-"}},
    {"V8_0_0_DeviceIDToByte", {"Default: 1 Byte<br>DataVer < 8.0.0.0:<br> * IsTalkbackSystem: 2 Byte<br>", "1 Byte", "-", "-"}},
    {"V8_0_0_TalkMemberToByte", {"Default: 1 Byte<br>DataVer < 8.0.0.0:<br> * IsTftControl UpDown: 2 Byte<br> * IsEncoder \t\t\t  2 Byte<br> * IsKey \t\t\t  \t  4 Byte<br>", "1 Byte", "-", "-"}},
    {"V8_0_0_SelSrcListOffset", {"1 Byte<br>", "1 Byte", "Default: Value<br>DataVer < 8.0.0.0:<br> * IsSelector : 0xFF -> 0; Value + 1<br>", "-"}},
    {"V8_0_0_ViewToWord", {"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsIOUnit : \t\t1 Byte<br> * IsFaderCh : \t\t1 Byte<br> * IsKey : \t\t\t4 Byte", "2 Byte", "-", "-"}},
    {"V8_0_0_LevelDetectToWord", {"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl PPM, PPMLU, PPM51: 1 Byte<br> * IsTFTControl DisplayAuto\t\t 1 Byte<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>DataVer < 8.0.1.0:<br> * IsKey : \t\t\t\t\t\t 1 Byte", "2 Byte", "-", "-"}},
    {"V8_0_0_AnyOld2Word", {"Default : 1 Word<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", "1 Worde<br>", "-", "-"}},
    {"V8_0_0_TimerToByte", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", "Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey :  Value - 1", "-", "-"}},
    {"V8_0_0_MeterTypeToByte", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", "1 Byte<br>", "-", "-"}},
    {"V8_0_0_DefaultDimLevel", {"1 Byte<br>", "1 Byte<br>", "Default : Value<br>DataVer < 8.0.0.0:<br> * Value == 0 ? Value -> IDSchemeDimLevelDefault.Default<br>", "-"}},
    {"V8_0_0_FontOptions", {"1 Byte", "1 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey && KeyType == pkt57Small : Value = 9<br> * IsKey && KeyType == pkt61Small : Value = 9<br> * IsKey && KeyType == pkt61Fader : Value = 11<br> * IsKey && KeyType == pktTFTButton : Value += 1<br> * IsKey (all others): Value = 10<br> * IsTFTControl: Value += 1", "-"}},
    {"V8_0_0_KeyFunctions", {"2 Byte", "2 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * Value 0x9700 -> 0x9808<br> * Value 0x8F00 -> 0x9806<br> * Value 0x9000 -> 0x9817<br> * Value 0x8E00 -> 0x9807<br> * IsKeyOnFader: Value 0xA001 -> 0xA007<br> * IsKeyOnFader: Value 0xA200 -> 0xA201", "-"}},
    {"V8_0_0_TFTViewGroupsToByte", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>", "1 Byte<br>", "-", "-"}},
    {"V8_0_0_PFaderRange", {"1 Byte", "1 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * Value -= 1", "-"}},
    {"V8_0_0_LayerSelect", {"1 Byte", "Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : 4 Byte", "-", "-"}},
    {"V8_0_0_TFTRaster", {"1 Byte", "1 Byte", "-", "Default: Value<br>Data HWInfoVersion < hwv_8_0_0_0:<br> * X-Axis: Value *= TFTGRID_FACTOR<br> * Y-Axis: Value *= TFTGRID_FACTOR<br> * Y-Axis with WideScreenPresent: Value *= TFTGRID_FACTOR_WIDE<br>"}},
    {"V8_0_0_KbModeToByte", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * 4 Byte", "1 Byte", "-", "-"}},
    {"V8_0_0_BusNumberToByte", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", "1 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey: Value -= 1", "-"}},
    {"V8_0_0_DSPDeviceNr", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", "1 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * Value == 0 : Value = 0xFF<br> * Value > 0  : Value -= 1", "-"}},
    {"V8_0_0_MeterPointsToByte", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", "1 Byte", "-", "-"}},
    {"V8_0_0_ConvertFixedProc", {"Default : 2 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: \t   4 Byte<br> * IsTFTControl: 1 Byte", "2 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * Value > 0 : Value -= 1 * IsKey:\t\t\tValue == 0: Value -> IDSchemeFixedProc.Default<br> * IsTFTControl:\tValue == 0: Value -> IDSchemeFixedProc.Default<br> * IsEncoder:\t\tValue == 0: Value -> IDSchemeFixedProc.Default", "-"}},
    {"V8_0_0_ConvertVCAFaderNr", {"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey: 4 Byte", "1 Byte", "Default : Value<br>DataVer < 8.0.0.0:<br> * Value > 0 : Value -= 1 * Value == 0: Value -> 0xFF", "-"}},
    {"V8_0_0_InitAutomixGroup", {"1 Byte<br>", "1 Byte", "Default : Value<br>DataVer < krv800R19:<br> * Value = IDSchemeAMXGroup.Default", "-"}},
};

// Linear, case-sensitive search that runs while a converter is being constructed. A name without
// an entry is not an error: the converter then shows a dash for each of the four kinds.
const TOldDataConverter::TTexts& TextsOf(const char* name)
{
    for (const TConverterTexts& t : Texts)
        if (std::strcmp(t.name, name) == 0)
            return t.texts;
    // Static because the function returns a reference, which must outlive the call.
    static const TOldDataConverter::TTexts none{"-", "-", "-", "-"};
    return none;
}

// Asks whether the owner also implements another interface. Null comes back both for a null owner
// and for one of another type, so the callers below need no null test of their own and treat a
// missing owner like an unlisted type.
template <class I> I* As(IBlockObject* object)
{
    return object ? dynamic_cast<I*>(object) : nullptr;
}

bool IsKey(IBlockObject* owner)
{
    return As<IKey>(owner) != nullptr;
}

// The kind number of a TFT control owner; -1 for any other owner.
qint64 TFTKind(IBlockObject* owner)
{
    ITFTControl* control = As<ITFTControl>(owner);
    return control ? qint64(control->GetElemType()) : -1;
}

// False for a null owner and for an owner that is not a key, so a caller may use it without
// testing for a key first.
bool IsKeyWithFunction(IBlockObject* owner, quint32 function)
{
    IKey* key = As<IKey>(owner);
    return key && key->GetKeyFunction() == function;
}

// Looks the default up at the time of conversion, so a changed schema default also applies to old
// files read later. An unknown schema number gives 0.
quint32 SchemaDefault(quint32 number)
{
    const TObjectIDSchema* schema = FindIDSchema(number);
    return schema ? schema->DefaultID : 0;
}

// The low byte less one, modulo 256.
quint32 LowByteLessOne(quint32 value)
{
    // The inner cast drops the higher bytes of a value that may have been read as four bytes; the
    // outer one makes the result wrap. So 5 gives 4, 1 gives 0, 0 gives 255 and 0x105 gives 4.
    return quint8(quint8(value) - 1);
}

} // namespace

TOldDataConverter::TOldDataConverter(quint8 widthCode, const char* name, const TTexts& texts)
    : TItemIDConverter(widthCode), m_name(name), m_texts(texts)
{
}

// The gate for each filter-based conversion. Without a filter, or in a mode other than reading,
// the answer is false, so writing uses the current layout whatever the version of the file. The
// limit is a parameter because some converters have a later change of their own to cover.
bool TOldDataConverter::IsOldData(TBlockFilter* filter, quint32 below)
{
    return filter && filter->GetMode() == bfmRead && filter->IsFileVersionBelow(below);
}

// Uses the same test as Convert, so width and value switch to the old rules together. A derived
// class that overrides just one of the two must keep them in step itself.
uint8_t TOldDataConverter::GetWidthCode(TBlockFilter* filter, IBlockObject* owner) const
{
    return IsOldData(filter) ? OldWidthCode(owner) : GetDefaultWidthCode();
}

// Current data bypass ConvertOld entirely. This matters for shifts such as 5 to 4, which would
// corrupt a value that already has the new numbering.
uint32_t TOldDataConverter::Convert(TBlockFilter* filter, IBlockObject* owner, uint32_t value) const
{
    return IsOldData(filter) ? ConvertOld(filter, owner, value) : value;
}

QString TOldDataConverter::GetDescription(int kind) const
{
    // The range test guards the array index; a kind below 0 or above 3 gives a null string.
    return kind >= 0 && kind < 4 ? QString::fromUtf8(m_texts[size_t(kind)]) : QString();
}

// Default for converters that change the value alone: old data have the same width as current
// data.
quint8 TOldDataConverter::OldWidthCode(IBlockObject*) const
{
    return GetDefaultWidthCode();
}

// Default for converters that change the width alone.
quint32 TOldDataConverter::ConvertOld(TBlockFilter*, IBlockObject*, quint32 value) const
{
    return value;
}

// Stringizes the class name, so GetName, the key for Find and the key into the text table cannot
// drift apart. The width given is that of current data; what old files hold comes from
// OldWidthCode.
#define QUOR_CONVERTER_CTOR(Name, width) \
    Name::Name() : TOldDataConverter(width, #Name, TextsOf(#Name)) {}

// Current data do not store these two fields at all, hence the code for "not stored". Their old
// widths further down still count the one or two bytes that old files hold.
QUOR_CONVERTER_CTOR(V8_0_0_REMOVE_BYTE, W0)
QUOR_CONVERTER_CTOR(V8_0_0_REMOVE_WORD, W0)
QUOR_CONVERTER_CTOR(V8_0_0_DeviceIDToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_FaderChToWord, W2)
QUOR_CONVERTER_CTOR(V8_0_0_SelectorToWord, W2)
QUOR_CONVERTER_CTOR(V8_0_0_SubscriberToWord, W2)
QUOR_CONVERTER_CTOR(V8_0_0_ResourceToWord, W2)
QUOR_CONVERTER_CTOR(V8_0_0_TalkMemberToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_SelSrcListOffset, W1)
QUOR_CONVERTER_CTOR(V8_0_0_ViewToWord, W2)
QUOR_CONVERTER_CTOR(V8_0_0_LevelDetectToWord, W2)
QUOR_CONVERTER_CTOR(V8_0_0_TimerToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_MeterTypeToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_ConvertPotID, W4)
QUOR_CONVERTER_CTOR(V8_0_0_DefaultDimLevel, W1)
QUOR_CONVERTER_CTOR(V8_0_0_FontOptions, W1)
QUOR_CONVERTER_CTOR(V8_0_0_KeyFunctions, W2)
QUOR_CONVERTER_CTOR(V8_0_0_TFTViewGroupsToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_PFaderRange, W1)
QUOR_CONVERTER_CTOR(V8_0_0_LayerSelect, W1)
QUOR_CONVERTER_CTOR(V8_0_0_KbModeToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_BusNumberToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_DSPDeviceNr, W1)
QUOR_CONVERTER_CTOR(V8_0_0_MeterPointsToByte, W1)
QUOR_CONVERTER_CTOR(V8_0_0_ConvertFixedProc, W2)
QUOR_CONVERTER_CTOR(V8_0_0_ConvertVCAFaderNr, W1)
QUOR_CONVERTER_CTOR(V8_0_0_InitAutomixGroup, W1)
QUOR_CONVERTER_CTOR(V8_0_0_AnyOld2Word, W2)

#undef QUOR_CONVERTER_CTOR

V8_0_0_TFTRaster::V8_0_0_TFTRaster(char axis)
    : TOldDataConverter(W1, "V8_0_0_TFTRaster", TextsOf("V8_0_0_TFTRaster")), m_axis(axis)
{
}

// Converters whose value stays as stored.
#define QUOR_KEEPS_VALUE(Name) \
    quint32 Name::ConvertOld(TBlockFilter*, IBlockObject*, quint32 value) const { return value; }

// These differ from current data in width at most: the number read from one, two or four bytes is
// passed on as it is.
QUOR_KEEPS_VALUE(V8_0_0_REMOVE_BYTE)
QUOR_KEEPS_VALUE(V8_0_0_REMOVE_WORD)
QUOR_KEEPS_VALUE(V8_0_0_DeviceIDToByte)
QUOR_KEEPS_VALUE(V8_0_0_FaderChToWord)
QUOR_KEEPS_VALUE(V8_0_0_SelectorToWord)
QUOR_KEEPS_VALUE(V8_0_0_SubscriberToWord)
QUOR_KEEPS_VALUE(V8_0_0_ResourceToWord)
QUOR_KEEPS_VALUE(V8_0_0_TalkMemberToByte)
QUOR_KEEPS_VALUE(V8_0_0_ViewToWord)
QUOR_KEEPS_VALUE(V8_0_0_MeterTypeToByte)
QUOR_KEEPS_VALUE(V8_0_0_TFTViewGroupsToByte)
QUOR_KEEPS_VALUE(V8_0_0_LayerSelect)
QUOR_KEEPS_VALUE(V8_0_0_KbModeToByte)
QUOR_KEEPS_VALUE(V8_0_0_MeterPointsToByte)
QUOR_KEEPS_VALUE(V8_0_0_AnyOld2Word)

#undef QUOR_KEEPS_VALUE

// Converters whose old width is the default's.
#define QUOR_KEEPS_WIDTH(Name) \
    quint8 Name::OldWidthCode(IBlockObject*) const { return GetDefaultWidthCode(); }

QUOR_KEEPS_WIDTH(V8_0_0_SelSrcListOffset)
QUOR_KEEPS_WIDTH(V8_0_0_DefaultDimLevel)
QUOR_KEEPS_WIDTH(V8_0_0_FontOptions)
QUOR_KEEPS_WIDTH(V8_0_0_KeyFunctions)

#undef QUOR_KEEPS_WIDTH

quint8 V8_0_0_REMOVE_BYTE::OldWidthCode(IBlockObject*) const { return W1; }
// Old files hold two bytes here. With the default code they would be taken as absent, and whatever
// follows would be read from the wrong position.
quint8 V8_0_0_REMOVE_WORD::OldWidthCode(IBlockObject*) const { return W2; }

// A talkback system held the number in two bytes; other owners, and a null owner, already used
// one.
quint8 V8_0_0_DeviceIDToByte::OldWidthCode(IBlockObject* owner) const
{
    return As<ITalkbackSystem>(owner) ? W2 : W1;
}

quint8 V8_0_0_FaderChToWord::OldWidthCode(IBlockObject* owner) const
{
    // TFTKind gives -1 for an owner that is not a TFT control, so comparing with a kind number
    // needs no separate type test.
    if (TFTKind(owner) == 7)
        return W1;
    return IsKey(owner) ? W4 : W2;
}

// One byte for TFT kinds 7 and 14, four for a key and two for the rest, including kind 19 and
// encoders.
quint8 V8_0_0_SelectorToWord::OldWidthCode(IBlockObject* owner) const
{
    const qint64 kind = TFTKind(owner);
    if (kind == 7 || kind == 14)
        return W1;
    if (kind == 19 || As<IEncoder>(owner))
        return W2;
    return IsKey(owner) ? W4 : W2;
}

quint8 V8_0_0_SubscriberToWord::OldWidthCode(IBlockObject* owner) const
{
    // The key's function decides, not just its type: a key with another function falls through to
    // the last line and gets two bytes. The function must therefore already be set on the key when
    // the width is asked for.
    if (IsKeyWithFunction(owner, 0x0E00))
        return W4;
    return As<IGlobalResource>(owner) ? W1 : W2;
}

// Like the subscriber converter, four bytes depend on key function 0x0E00, but a global resource
// has no special case here and gets two.
quint8 V8_0_0_ResourceToWord::OldWidthCode(IBlockObject* owner) const
{
    return IsKeyWithFunction(owner, 0x0E00) ? W4 : W2;
}

// Current data use one byte, so each special case here is wider than the default: two bytes for
// TFT kind 14 and encoders, four for keys.
quint8 V8_0_0_TalkMemberToByte::OldWidthCode(IBlockObject* owner) const
{
    if (TFTKind(owner) == 14 || As<IEncoder>(owner))
        return W2;
    return IsKey(owner) ? W4 : W1;
}

// Moves the list numbers of a selector up by one to free 0 for the former 0xFF: 0xFF becomes 0, 0
// becomes 1 and 4 becomes 5. 0xFF is tested first, since adding one would give 0x100, which does
// not fit the one-byte field. Other owners keep their value.
quint32 V8_0_0_SelSrcListOffset::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    if (!As<ISelector>(owner))
        return value;
    return value == 0xFF ? 0 : value + 1;
}

// I/O units and fader channels held one byte and keys four; other owners already used the current
// two.
quint8 V8_0_0_ViewToWord::OldWidthCode(IBlockObject* owner) const
{
    if (As<IIOUnit>(owner) || As<IFaderCh>(owner))
        return W1;
    return IsKey(owner) ? W4 : W2;
}

// Overrides the base method because keys changed width twice: four bytes in the oldest files, one
// byte in files below KeyByteBelow, two bytes now. Other owners have just the one change.
uint8_t V8_0_0_LevelDetectToWord::GetWidthCode(TBlockFilter* filter, IBlockObject* owner) const
{
    // Must come before the KeyByteBelow test. A file old enough for this rule can also pass that
    // one, and its keys would then be read as one byte instead of four.
    if (IsOldData(filter))
        return OldWidthCode(owner);
    if (IsOldData(filter, KeyByteBelow) && IsKey(owner))
        return W1;
    return GetDefaultWidthCode();
}

// Covers the oldest files only; the one-byte keys of the later step are handled in GetWidthCode.
// TFT kinds 4, 7, 22 and 23 held one byte.
quint8 V8_0_0_LevelDetectToWord::OldWidthCode(IBlockObject* owner) const
{
    const qint64 kind = TFTKind(owner);
    if (kind == 4 || kind == 22 || kind == 23 || kind == 7)
        return W1;
    return IsKey(owner) ? W4 : W2;
}

quint8 V8_0_0_TimerToByte::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

// Keys counted from one, so a stored 5 becomes 4. Other owners already held the current number.
quint32 V8_0_0_TimerToByte::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    return IsKey(owner) ? value - 1 : value;
}

quint8 V8_0_0_MeterTypeToByte::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

quint8 V8_0_0_ConvertPotID::OldWidthCode(IBlockObject* owner) const
{
    return As<ITFTControl>(owner) || As<TPot>(owner) ? W2 : W4;
}

// The top byte of a reference is the device number and the lower three bytes identify the item.
// With an owner in device 3, 0xFF000012 becomes 0x00000012, 0x00000012 becomes 0x03000012, and
// 0x05000012 stays as it is.
quint32 V8_0_0_ConvertPotID::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    // Zero is kept before the device byte is looked at; otherwise an empty reference would get the
    // owner's device number and stop being 0.
    if (value == 0)
        return 0;
    const quint32 device = value >> 24;
    // Returns at once, so that the device number 0 produced here is not taken for a missing one
    // and filled in below.
    if (device == 0xFF)
        return value & 0x00FFFFFF;
    if (device != 0)
        return value;
    // A reference without device number points into the owner's own device.
    IKRObject* object = As<IKRObject>(owner);
    IBaseDevice* owningDevice = object ? object->GetDevice() : nullptr;
    // An owner that is no project object, or belongs to no device, gives nothing to fill in, so
    // the reference stays without a device number.
    if (!owningDevice)
        return value;
    // The OR relies on the top byte being 0, which the tests above ensure. The ID is cut to eight
    // bits first so that it fits that byte.
    return value | (quint32(quint8(owningDevice->AsKRO()->AsBO()->GetID())) << 24);
}

// A stored 0 is replaced by the default of schema 3; other levels pass unchanged.
quint32 V8_0_0_DefaultDimLevel::ConvertOld(TBlockFilter*, IBlockObject*, quint32 value) const
{
    return value == 0 ? SchemaDefault(3) : value;
}

quint32 V8_0_0_FontOptions::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    // For most key types the font follows from the hardware type and the stored value is dropped:
    // types 1 and 9 give 9, type 7 gives 11, unlisted types give 10. Type 8 keeps its choice,
    // moved up by one as for TFT controls, so 3 becomes 4.
    if (IKey* key = As<IKey>(owner)) {
        const quint32 type = key->GetHWKeyType();
        switch (type) {
        // With this type number the key gets no font derived from its type, and the stored value
        // survives. Without the case it would fall to the default and become 10.
        case 0x7FFFFFFF: return value;
        case 1:
        case 9: return 9;
        case 7: return 11;
        case 8: return value + 1;
        default: return 10;
        }
    }
    return As<ITFTControl>(owner) ? value + 1 : value;
}

// Renumbers single function codes. None of the new codes is also an old one, so a value is
// replaced at most once and the order of the tests does not affect the result.
quint32 V8_0_0_KeyFunctions::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    switch (value) {
    case 0x9700: return 0x9808;
    case 0x8F00: return 0x9806;
    case 0x9000: return 0x9817;
    case 0x8E00: return 0x9807;
    default: break;
    }
    // The first four codes are replaced for any owner, but these two only on a key that sits on a
    // fader. Elsewhere 0xA001 and 0xA200 keep their number.
    IKey* key = As<IKey>(owner);
    if (key && key->IsOnFader()) {
        if (value == 0xA001)
            return 0xA007;
        if (value == 0xA200)
            return 0xA201;
    }
    return value;
}

quint8 V8_0_0_TFTViewGroupsToByte::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

// Old files hold four bytes whatever the owner is, though the current field has one; the value
// step then works on the low byte.
quint8 V8_0_0_PFaderRange::OldWidthCode(IBlockObject*) const { return W4; }

quint32 V8_0_0_PFaderRange::ConvertOld(TBlockFilter*, IBlockObject*, quint32 value) const
{
    return LowByteLessOne(value);
}

quint8 V8_0_0_LayerSelect::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

quint8 V8_0_0_KbModeToByte::OldWidthCode(IBlockObject*) const { return W4; }

quint8 V8_0_0_BusNumberToByte::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

// Only keys counted buses from one: 1 becomes 0 and 8 becomes 7. The test must match the one in
// OldWidthCode, which gives the same owners four bytes.
quint32 V8_0_0_BusNumberToByte::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    return IsKey(owner) ? LowByteLessOne(value) : value;
}

quint8 V8_0_0_DSPDeviceNr::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

// Unlike the width, the shift applies to every owner: 1 becomes 0, 2 becomes 1, and the former 0
// becomes 0xFF so that it stays distinct from the first device.
quint32 V8_0_0_DSPDeviceNr::ConvertOld(TBlockFilter*, IBlockObject*, quint32 value) const
{
    return value == 0 ? 0xFF : LowByteLessOne(value);
}

quint8 V8_0_0_MeterPointsToByte::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W1;
}

quint8 V8_0_0_ConvertFixedProc::OldWidthCode(IBlockObject* owner) const
{
    if (As<ITFTControl>(owner))
        return W1;
    return IsKey(owner) ? W4 : W2;
}

// TFT controls, encoders and keys counted from one and used 0 for no choice: 5 becomes 4, and 0
// becomes the default of schema 102. Other owners keep the stored number, including 0.
quint32 V8_0_0_ConvertFixedProc::ConvertOld(TBlockFilter*, IBlockObject* owner, quint32 value) const
{
    if (!As<ITFTControl>(owner) && !As<IEncoder>(owner) && !IsKey(owner))
        return value;
    return value > 0 ? value - 1 : SchemaDefault(102);
}

quint8 V8_0_0_ConvertVCAFaderNr::OldWidthCode(IBlockObject*) const { return W4; }

// Independent of the owner: a stored 1 becomes 0, and 0 moves to 0xFF because 0 now stands for the
// former 1.
quint32 V8_0_0_ConvertVCAFaderNr::ConvertOld(TBlockFilter*, IBlockObject*, quint32 value) const
{
    return value == 0 ? 0xFF : LowByteLessOne(value);
}

// Overrides Convert rather than ConvertOld because the limit is ResetBelow, not the base class's
// default. The stored value is dropped, not translated: data below that limit get the default of
// schema 80.
uint32_t V8_0_0_InitAutomixGroup::Convert(TBlockFilter* filter, IBlockObject*, uint32_t value) const
{
    return IsOldData(filter, ResetBelow) ? SchemaDefault(80) : value;
}

quint8 V8_0_0_AnyOld2Word::OldWidthCode(IBlockObject* owner) const
{
    return IsKey(owner) ? W4 : W2;
}

void V8_0_0_TFTRaster::Upgrade(IDataUpgradeInfo* info, IQuorProperty* property) const
{
    // Kind 1 is the hardware-information move of a read project: stored version, then current.
    if (!info || !property || info->GetKind() != 1)
        return;
    // Acts only when the move crosses FinerGridFrom. A project already at or above it is left
    // alone, so its positions are not scaled a second time.
    if (!(info->GetVersion1() < FinerGridFrom && info->GetVersion2() >= FinerGridFrom))
        return;
    // The X axis keeps this factor. Y takes the wide one if the owner's device has a widescreen
    // unit; with no project object or no device it stays with the normal factor.
    quint32 factor = GridFactor;
    if (m_axis == 'Y') {
        IKRObject* object = dynamic_cast<IKRObject*>(property->GetOwner());
        IBaseDevice* device = object ? object->GetDevice() : nullptr;
        if (device && device->HasWidescreenUnit())
            factor = GridFactorWide;
    }
    TQuorPropertyData value;
    // A property that yields no value is left untouched, rather than being set from an empty one.
    if (!property->GetValue(value))
        return;
    // The product is brought back to one byte, the width of this converter's field.
    TQuorPropertyData scaled((unsigned char)((unsigned int)(value) * factor));
    scaled.SetFlag(0x4000, true);
    property->SetValue(scaled);
}

// Builds the converters on the first call; later calls return the same list. They are static, so
// the pointers stay valid after the lambda returns and callers must not delete them. A new
// converter needs both a static here and an entry in the list, or Find cannot reach it.
const std::vector<TOldDataConverter*>& TOldDataConverter::All()
{
    static const std::vector<TOldDataConverter*> all = [] {
        static V8_0_0_REMOVE_BYTE removeByte;
        static V8_0_0_REMOVE_WORD removeWord;
        static V8_0_0_DeviceIDToByte deviceID;
        static V8_0_0_FaderChToWord faderCh;
        static V8_0_0_SelectorToWord selector;
        static V8_0_0_SubscriberToWord subscriber;
        static V8_0_0_ResourceToWord resource;
        static V8_0_0_TalkMemberToByte talkMember;
        static V8_0_0_SelSrcListOffset selSrcList;
        static V8_0_0_ViewToWord view;
        static V8_0_0_LevelDetectToWord levelDetect;
        static V8_0_0_TimerToByte timer;
        static V8_0_0_MeterTypeToByte meterType;
        static V8_0_0_ConvertPotID potID;
        static V8_0_0_DefaultDimLevel dimLevel;
        static V8_0_0_FontOptions fontOptions;
        static V8_0_0_KeyFunctions keyFunctions;
        static V8_0_0_TFTViewGroupsToByte viewGroups;
        static V8_0_0_PFaderRange pfaderRange;
        static V8_0_0_LayerSelect layerSelect;
        // One class serves both axes, so two instances share a name and differ in the axis alone.
        static V8_0_0_TFTRaster rasterX('X');
        static V8_0_0_TFTRaster rasterY('Y');
        static V8_0_0_KbModeToByte kbMode;
        static V8_0_0_BusNumberToByte busNumber;
        static V8_0_0_DSPDeviceNr dspDevice;
        static V8_0_0_MeterPointsToByte meterPoints;
        static V8_0_0_ConvertFixedProc fixedProc;
        static V8_0_0_ConvertVCAFaderNr vcaFader;
        static V8_0_0_InitAutomixGroup automixGroup;
        static V8_0_0_AnyOld2Word anyOld2Word;
        return std::vector<TOldDataConverter*>{
            &removeByte,  &removeWord,   &deviceID,     &faderCh,     &selector,    &subscriber, &resource,
            &talkMember,  &selSrcList,   &view,         &levelDetect, &timer,       &meterType,  &potID,
            &dimLevel,    &fontOptions,  &keyFunctions, &viewGroups,  &pfaderRange, &layerSelect, &rasterX,
            &rasterY,     &kbMode,       &busNumber,    &dspDevice,   &meterPoints, &fixedProc,  &vcaFader,
            &automixGroup, &anyOld2Word};
    }();
    return all;
}

// The name must not be null, as it goes straight to strcmp. The axis counts for the raster
// converters alone: for other names it is ignored, while a raster name with an axis other than X
// or Y finds nothing and gives null.
TOldDataConverter* TOldDataConverter::Find(const char* name, char axis)
{
    for (TOldDataConverter* converter : All()) {
        if (std::strcmp(converter->GetName(), name) != 0)
            continue;
        auto* raster = dynamic_cast<V8_0_0_TFTRaster*>(converter);
        if (!raster || raster->GetAxis() == axis)
            return converter;
    }
    return nullptr;
}

} // namespace Krd_ns

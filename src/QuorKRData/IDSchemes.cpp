/*
 * Holds the table of number ranges for the project's item IDs and registers the data types built
 * on them with the class broker. The table is created once, on first use, and does not change
 * afterwards; it is searched by number and, where a number repeats, also by name.
 * RegisterIDSchemes gives each type name a schema with a filter, a plain value range, a string
 * rule or a special definition, and passes ownership to the broker where the broker accepts. The
 * number generators read the same records, so a changed range reaches them too.
 */
#include "IDSchemes.h"

#include "AudioID.h"
#include "ColorRef.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "GlobalData.h"
#include "IDGenerators.h"
#include "IKey.h"
#include "QuorLogicIDDef.h"
#include "QuorPotIDDef.h"
#include "QuorLogicProviderIDDef.h"
#include "ObjectFilters.h"
#include "OldDataConverter.h"
#include "QuorPotProviderIDDef.h"
#include "QuorStreamNameIDDef.h"
#include "QuorXMLObjectDef.h"

#include "CharFilter.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorItemIDBitsDef.h"
#include "QuorItemIDDef.h"
#include "QuorNativeTypeDef.h"
#include "QuorVarStringDef.h"

#include <memory>

namespace Krd_ns {

using namespace Bo_ns;

// Each call answers the address of the same record, so the pointer stays good after the call. Two
// of the XML object types registered below use this class; KR5_KEY brings KeyClassID instead.
const TQuorClassID* XMLObjectClassID()
{
    static const TQuorClassID id{0x9F31D6EC, 0xD784, 0x4F2B, 0xB1, 0x52, 0x8D, 0x1F, 0x76, 0x15, 0x85, 0x84};
    return &id;
}

namespace {

// The records, destroyed in reverse order of construction at the end of the process.
class TSchemaStore
{
public:
    // The order of the entries matters, because FindIDSchema stops at the first match. Numbers
    // from 1 up occur once each, while 0 stands on five entries that only the name tells apart. A
    // name is no key on its own either: "TFT View" belongs to 26 and 27, "RessourceFileType" to
    // 107 and 115.
    TSchemaStore()
    {
        // After the name come schema number, first and last number, default, text, invalid value,
        // allocation figure, generator and converter. Read this way, the Device entry has the
        // numbers 64 to 126, default 0 with the text (None), and 127 as invalid value. The type of
        // text is left open because one entry passes a text getter object instead of a literal.
        auto add = [this](const char16_t* name, quint32 number, quint32 first, quint32 last, quint32 dflt,
                          auto text, quint32 invalid, qint32 alloc, ICustomIDGenerator* generator,
                          TItemIDConverter* converter) {
            // The branch is chosen at compile time for each type of text and the other one is
            // discarded. With a plain if both would have to compile, and QString::fromUtf16 takes
            // no TGetViewText pointer.
            if constexpr (std::is_same_v<decltype(text), TGetViewText*>)
                m_records.push_back(std::make_unique<TObjectIDSchema>(QString::fromUtf16(name), number, first, last,
                                                                      dflt, text, invalid, alloc, generator,
                                                                      converter));
            else
                m_records.push_back(std::make_unique<TObjectIDSchema>(QString::fromUtf16(name), number, first, last,
                                                                      dflt, QString::fromUtf16(text), invalid, alloc,
                                                                      generator, converter));
            // The record lies on the heap, so this pointer holds even when m_records grows and
            // moves its unique_ptrs.
            m_view.push_back(m_records.back().get());
        };
        // The first five entries share number 0. A lookup of 0 without a name ends at BYTE, so a
        // type that wants one of the others must pass its name. The provider collection takes
        // number 0 as having no schema number and files such types under the number of the
        // database list.
        add(u"BYTE", 0, 0, 255, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::Byte());
        add(u"WORD", 0, 0, 65535, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::Word());
        add(u"UINT", 0, 0, 0xFFFFFFFF, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::DWord());
        add(u"BF8", 0, 0, 255, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::Byte());
        add(u"NONE", 0, 0, 0, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::Byte());
        // Here 0 is both the first number and the default, so an unset value already equals a real
        // choice; 255 is kept as the invalid value.
        add(u"ONOFF", 1, 0, 1, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Dim level", 2, 0, 3, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        // Starts at 1 where "Dim level" starts at 0, and its default 2 is itself one of the
        // choices.
        add(u"Dim level (Default)", 3, 1, 3, 2, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_DefaultDimLevel"));
        add(u"Dimming start delay", 4, 0, 250, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Dimming delay", 5, 0, 250, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Device", 6, 64, 126, 0, u"(None)", 127, 4, nullptr, TOldDataConverter::Find("V8_0_0_DeviceIDToByte"));
        add(u"Fader Channel", 7, 1, 250, 0, u"(None)", 255, 4, nullptr, TOldDataConverter::Find("V8_0_0_FaderChToWord"));
        // The range goes beyond 255, so the invalid value has to be 65535, where the fader
        // channels, ending at 250, manage with 255.
        add(u"Selector", 8, 1, 300, 0, u"(None)", 65535, 4, nullptr, TOldDataConverter::Find("V8_0_0_SelectorToWord"));
        add(u"Level Detect", 9, 1, 250, 0, u"(None)", 255, 3, nullptr, TOldDataConverter::Find("V8_0_0_LevelDetectToWord"));
        add(u"LV Mode", 10, 0, 3, 0, u"", 3, 0, nullptr, TItemIDConverter::Byte());
        add(u"Potentiometer Type", 11, 1, 255, 0, u"", 65535, 0, nullptr, TItemIDConverter::Byte());
        // Number 0 is a real choice here, so the default sits far above the range at 65535 and the
        // invalid value at 65534. In the Selector entry 65535 is the invalid value: what such a
        // number means depends on the schema, so it must not be compared across schemas.
        add(u"Fader encoder", 13, 0, 15, 65535, u"(Touch)", 65534, 0, nullptr, TItemIDConverter::Word());
        add(u"Main Encoder Fct", 14, 1, 254, 0, u"(None)", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Fader Encoder Fct", 15, 0, 255, 0, u"(None)", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Blend mode", 16, 0, 16, 0, u"", 254, 0, nullptr, TItemIDConverter::Byte());
        add(u"Audio Format", 17, 0, 3, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Access Group", 18, 0, 3, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Bus signal type", 19, 0, 10, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Bus type", 20, 0, 10, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Bus Number", 21, 0, 64, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_BusNumberToByte"));
        add(u"Talk Member", 22, 1, 254, 0, u"(None)", 255, 2, nullptr, TOldDataConverter::Find("V8_0_0_TalkMemberToByte"));
        add(u"TFT Preview Type", 23, 1, 4, 0, u"", 254, 0, nullptr, TItemIDConverter::Byte());
        add(u"TFT View Type", 24, 0, 3, 255, u"", 254, 0, nullptr, TItemIDConverter::Byte());
        add(u"TFT View Group", 25, 0, 255, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_TFTViewGroupsToByte"));
        // The one entry with a text getter, since the text for 0 depends on the key that holds the
        // value. Instance is called while the store is still under construction, so the getter is
        // finished before the store and, as statics are destroyed in reverse order, outlives the
        // records that were given its address. The same holds for the generators of 34 and 75.
        add(u"TFT View", 26, 1, 254, 0, TGetViewText::Instance(), 255, 4, nullptr, TOldDataConverter::Find("V8_0_0_ViewToWord"));
        add(u"TFT View", 27, 1, 254, 0, u"(None)", 255, 4, nullptr, TItemIDConverter::Word());
        add(u"TFT Element Type", 28, 0, 255, 0, u"(None)", 255, 0, nullptr, TItemIDConverter::Word());
        add(u"TFT Font Size", 29, 0, 5, 0, u"(Default)", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Timer", 30, 0, 5, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_TimerToByte"));
        // Logic numbers run from 0 to 7, so 0 cannot stand for none; 255 does, with 254 as the
        // invalid value.
        add(u"Mute Logic", 31, 0, 7, 255, u"(none)", 254, 2, nullptr, TItemIDConverter::Byte());
        add(u"Combined Logic", 32, 0, 7, 255, u"(None)", 254, 2, nullptr, TItemIDConverter::Byte());
        add(u"Combined Logic Number", 33, 0, 7, 255, u"(All)", 254, 0, nullptr, TItemIDConverter::Byte());
        // The generator asks the palette for a number with the bounds 32 and 63, a narrower span
        // than the 1 to 63 allowed here. Those bounds are its own, so widening the range in this
        // entry does not widen the search.
        add(u"Color Code", 34, 1, 63, 0, u"(Off)", 255, 5, TIDGenColors::Instance(), TItemIDConverter::Byte());
        add(u"Color Palette", 35, 0, 5, 255, u"(Don't Change)", 254, 4, nullptr, TItemIDConverter::Byte());
        add(u"Font Type", 36, 1, 250, 0, u"(Default)", 255, 4, nullptr, TOldDataConverter::Find("V8_0_0_FontOptions"));
        add(u"PPM Scale", 37, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"PPM LU Scale", 38, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"PPM Ch Select", 39, 0, 1, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"PPM LU Fct Main", 40, 0, 10, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"PPM LU Fct Triangle", 41, 0, 10, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Display Fct", 42, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Button List Mode", 43, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Button List Control", 44, 0, 255, 0, u"", 254, 0, nullptr, TItemIDConverter::Byte());
        add(u"TFT Elements", 45, 1, 65534, 0, u"(None)", 65535, 3, nullptr, TItemIDConverter::Word());
        add(u"DSP_MENU", 46, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Meter point", 47, 0, 255, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_MeterPointsToByte"));
        add(u"DSP_MENU_NONE", 48, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_EQ", 49, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_SUBS", 50, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_LIM", 51, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_NGATE", 52, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_COMP", 53, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_LCOMP", 54, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_EXP", 55, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_DEES", 56, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_DEES2", 57, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_AGC", 58, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_VARLPHP", 59, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_GAIN", 60, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_PANBAL", 61, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_DELAY", 62, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_SWC", 63, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_R128AGC", 64, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_AUTOMIX", 65, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_PANBAL51", 66, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        // This menu begins at 2 and the next one at 3, each with its first number as default. The
        // 0 that the other menus start with is out of range in these two.
        add(u"DSP_MENU_SURROUND51", 67, 2, 255, 2, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_MISC51", 68, 3, 255, 3, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_CFOUT", 69, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"DSP_MENU_AUX", 70, 0, 255, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Key type", 71, 0, 250, 0, u"(None)", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Key Function", 72, 0, 65535, 0, u"(None)", 65535, 0, nullptr, TOldDataConverter::Find("V8_0_0_KeyFunctions"));
        add(u"Key Function Group", 73, 0, 65535, 0, u"(None)", 65535, 0, nullptr, TItemIDConverter::Word());
        add(u"Resource", 74, 1, 200, 0, u"(None)", 255, 4, nullptr, TOldDataConverter::Find("V8_0_0_ResourceToWord"));
        // The generator reads its bounds from this entry, so a changed first or last number takes
        // effect on new subscribers at once. This entry and "Color Code" are the two with a
        // generator, and also the two with 5 as allocation figure.
        add(u"Subscriber", 75, 1, 250, 0, u"(None)", 255, 5, TSubscriberIDGen::Instance(), TOldDataConverter::Find("V8_0_0_SubscriberToWord"));
        add(u"Selector Source List", 76, 1, 20, 0, u"(None)", 255, 4, nullptr, TOldDataConverter::Find("V8_0_0_SelSrcListOffset"));
        add(u"Mixer", 77, 0, 3, 255, u"(none)", 254, 2, nullptr, TItemIDConverter::Byte());
        add(u"Pool", 78, 1, 15, 0, u"(No Pool)", 255, 2, nullptr, TItemIDConverter::Byte());
        add(u"PGMRouting", 79, 1, 20, 0, u"(None)", 255, 4, nullptr, TItemIDConverter::Byte());
        // Groups 0 to 2 are real and 3, the number right after them, is the default. A fourth
        // group would take that number, so the default would have to move, and with it the values
        // already stored.
        add(u"AutomixGrp", 80, 0, 2, 3, u"", 255, 4, nullptr, TOldDataConverter::Find("V8_0_0_InitAutomixGroup"));
        add(u"AutomixGrpDummy", 81, 0, 2, 3, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Ch Snapshot type", 82, 1, 20, 0, u"(none)", 255, 4, nullptr, TItemIDConverter::Byte());
        add(u"Key Toggle mode", 83, 0, 3, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"PFader", 84, 0, 250, 255, u"(None)", 253, 2, nullptr, TItemIDConverter::Byte());
        add(u"Protocol", 85, 0, 250, 0, u"", 255, 0, nullptr, TItemIDConverter::DWord());
        // Above the four layers 6 is the default and 7 the invalid value. "Mixer Timer Mode"
        // further down has the two the other way round, 7 as default and 6 as invalid value.
        add(u"Layer", 86, 0, 3, 6, u"(None)", 7, 0, nullptr, TItemIDConverter::Byte());
        // The range holds 256 numbers, all above 32767, so a signed 16-bit variable cannot carry
        // one of them.
        add(u"User", 87, 32769, 33024, 0, u"(none)", 65535, 4, nullptr, TItemIDConverter::Word());
        add(u"Auth group", 88, 0, 7, 255, u"Anyone", 254, 2, nullptr, TItemIDConverter::Byte());
        add(u"AutoLockTime", 89, 0, 6, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"TFT Keyboard Mode", 92, 0, 255, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_KbModeToByte"));
        add(u"DSP_MENU_BITFIELD", 93, 0, 0xFFFFFFFF, 0, u"", 0, 0, nullptr, TItemIDConverter::Byte());
        add(u"Layer Select", 94, 0, 4, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_LayerSelect"));
        add(u"Location", 95, 1, 65533, 0, u"(unassigned)", 65534, 4, nullptr, TItemIDConverter::Word());
        // First and last number are equal, so this range consists of the single number 15.
        add(u"AUTHGROUPANY", 96, 15, 15, 255, u"Anyone", 254, 0, nullptr, TItemIDConverter::Byte());
        add(u"PFADER_MODE", 97, 0, 3, 0, u"(AsFader)", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"PFaderRange", 98, 0, 63, 255, u"(None)", 254, 0, nullptr, TOldDataConverter::Find("V8_0_0_PFaderRange"));
        add(u"DSP_DEVICE_NR", 99, 0, 3, 255, u"All", 254, 0, nullptr, TOldDataConverter::Find("V8_0_0_DSPDeviceNr"));
        add(u"VCA Fader Number", 100, 0, 7, 0, u"", 255, 0, nullptr, TOldDataConverter::Find("V8_0_0_ConvertVCAFaderNr"));
        add(u"Switchable Inserts", 101, 0, 15, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Fixed Processing", 102, 0, 199, 65535, u"(None)", 65534, 4, nullptr, TOldDataConverter::Find("V8_0_0_ConvertFixedProc"));
        add(u"Global Label ID", 103, 0, 100, 0, u"(None)", 65535, 0, nullptr, TItemIDConverter::Word());
        add(u"Flexible Key Position", 104, 0, 254, 65535, u"None", 65535, 0, nullptr, TItemIDConverter::Word());
        add(u"FileItem", 106, 1, 65520, 0, u"(None)", 65534, 4, nullptr, TItemIDConverter::Word());
        add(u"RessourceFileType", 107, 1, 100, 0, u"(None)", 65535, 0, nullptr, TItemIDConverter::Word());
        add(u"Remote Routing List Addr", 108, 1, 100, 0, u"(None)", 65535, 0, nullptr, TItemIDConverter::Word());
        add(u"Wizard Part Types", 109, 0, 0xFFFFFFFF, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::DWord());
        add(u"Wizard Fader Numbers", 110, 0, 0xFFFFFFFF, 0, u"(None)", 0, 0, nullptr, TItemIDConverter::Byte());
        add(u"Picture vertical position", 112, 0, 3, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"Picture horizontal position", 113, 0, 3, 0, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"FaderTFTSplit", 114, 1, 10, 4, u"", 255, 0, nullptr, TItemIDConverter::Byte());
        add(u"RessourceFileType", 115, 1, 16, 0, u"(None)", 65535, 4, nullptr, TItemIDConverter::Word());
        add(u"ThirdPartyUnit", 116, 1, 65520, 0, u"(None)", 65534, 4, nullptr, TItemIDConverter::Word());
        add(u"Mixer Timer Mode", 117, 0, 5, 7, u"(none)", 6, 0, nullptr, TItemIDConverter::DWord());
        add(u"Wizard PLX CUMode", 118, 0, 65534, 0, u"", 65535, 0, nullptr, TItemIDConverter::Word());
    }

    // A vector does not promise the order in which it destroys its elements; popping from the back
    // fixes it. From the first pop on m_view holds stale pointers, so nothing that runs during
    // this destruction may read the list.
    ~TSchemaStore()
    {
        while (!m_records.empty())
            m_records.pop_back();
    }

    const std::vector<const TObjectIDSchema*>& View() const { return m_view; }

private:
    std::vector<std::unique_ptr<TObjectIDSchema>> m_records;
    // Runs parallel to m_records, entry by entry, so that callers get plain const pointers and
    // never the owners.
    std::vector<const TObjectIDSchema*> m_view;
};

// Built by the first call, whichever function makes it. The constructor must not look up a schema,
// not even indirectly through a generator or converter it fetches, since that would enter this
// initialisation again before it has finished.
const TSchemaStore& Store()
{
    static const TSchemaStore store;
    return store;
}

} // namespace

// The list does not change after construction, so callers may keep the reference and the pointers
// in it until the statics of the process are destroyed.
const std::vector<const TObjectIDSchema*>& GetIDSchemes()
{
    return Store().View();
}

// Walks the list from the front and compares the name exactly, case included. Without a name the
// first entry with the number wins: 75 alone gives "Subscriber" and 0 alone gives "BYTE", while 0
// with "BF8" gives the fourth entry. Null means that no entry fits, and callers have to expect it.
const TObjectIDSchema* FindIDSchema(quint32 number, const QString& name)
{
    for (const TObjectIDSchema* schema : GetIDSchemes())
        if (schema->SchemaKey == number && (name.isEmpty() || schema->Name == name))
            return schema;
    return nullptr;
}

// Empty until RegisterIDSchemes has run. The vector itself is not const, which is what makes the
// const_cast in that function legal.
const std::vector<QString>& GetIDSchemeTypeNames()
{
    static std::vector<QString> names;
    return names;
}

// A class broker has to exist before the call, because each entry goes straight to it. The names
// are cleared first, so a second run lists them once and not twice; the broker then refuses the
// names it already knows and keeps its earlier definitions.
void RegisterIDSchemes()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    auto& names = const_cast<std::vector<QString>&>(GetIDSchemeTypeNames());
    names.clear();
    auto enter = [&](const char16_t* name, TBaseQuorDataTypeDef* definition) {
        // Ownership stays here until the broker accepts, and a refused definition is deleted on
        // return. Its name is in the list all the same, so the list tells which names were
        // offered, not whose definition the broker holds.
        std::unique_ptr<TBaseQuorDataTypeDef> owned(definition);
        const QString typeName = QString::fromUtf16(name).trimmed();
        names.push_back(typeName);
        // The broker takes the definition only when the name is new.
        if (broker->RegisterDataTypeDef(typeName, owned.get()))
            owned.release();
    };
    // Number and name must both agree with the store. The compiler does not notice a misspelt
    // name: the type is then registered with the schema from TObjectIDSchema::Invalid. Whoever
    // renames an entry in the store must therefore rename it in each item line that uses it.
    auto schemaOf = [](quint32 number, const char16_t* name) {
        const TObjectIDSchema* schema = FindIDSchema(number, QString::fromUtf16(name));
        return schema ? schema : TObjectIDSchema::Invalid();
    };
    // The bounds can be tighter than code and converter suggest: KR5_ChSnapNr ends at 250 although
    // it shares both with UINT.
    auto native = [&](const char16_t* name, qint32 code, qint32 minimum, qint32 maximum, TItemIDConverter* converter) {
        enter(name, new TQuorNativeTypeDef(code, minimum, maximum, converter));
    };
    auto string = [&](const char16_t* name, quint32 length, quint32 options, const ICharFilter* filter) {
        enter(name, new TQuorVarStringDef(length, options, filter));
    };
    auto streamName = [&](const char16_t* name, quint32 length, quint32 options, const ICharFilter* filter) {
        enter(name, new TQuorStreamNameIDDef(length, options, filter));
    };
    // Several types can sit on one schema and differ only in their filter, so a changed range in
    // the store affects all of them. The flags are 0 for every type except KR5_AMX_GROUP.
    auto item = [&](const char16_t* name, quint32 number, const char16_t* schemaName, TObjectIDFilter* filter,
                    qint32 flags) { enter(name, new TQuorItemIDDef(schemaOf(number, schemaName), filter, flags)); };
    // Finds its schema as item does but creates another definition class, with the last two
    // arguments fixed at 0. Mixer, mute logic, combined logic and auth group are registered both
    // ways from one schema, so their ranges stay the same in both forms.
    auto itemBits = [&](const char16_t* name, quint32 number, const char16_t* schemaName, TObjectIDFilter* filter) {
        enter(name, new TQuorItemIDBitsDef(schemaOf(number, schemaName), filter, 0, 0));
    };
    // Turns a list of kinds into a mask with one bit per kind: 0, 20 and 23 give 0x900001. Repeats
    // do no harm, as the bits are or-ed together. A kind must lie between 0 and 31, because the
    // shift works on 32 bits.
    auto kinds = [](std::initializer_list<int> members) {
        quint32 set = 0;
        for (int m : members)
            set |= 1u << m;
        return set;
    };
    // Looked up once and passed to the five types below that are built with a kinds mask.
    TItemIDConverter* potConverter = TOldDataConverter::Find("V8_0_0_ConvertPotID");

    native(u"BYTE_DUMMY_V74X", 17, 0, 255, TOldDataConverter::Find("V8_0_0_REMOVE_BYTE"));
    native(u"WORD_DUMMY_V74X", 18, 0, 65535, TOldDataConverter::Find("V8_0_0_REMOVE_WORD"));
    native(u"BOOL", 17, 0, 1, TItemIDConverter::Byte());
    native(u"BYTE", 17, 0, 255, TItemIDConverter::Byte());
    native(u"WORD", 18, 0, 65535, TItemIDConverter::Word());
    // The bounds are signed parameters, so the largest unsigned value is passed as -1, which has
    // the same 32 bits.
    native(u"UINT", 19, 0, qint32(0xFFFFFFFF), TItemIDConverter::DWord());
    native(u"CHAR", 16, -128, 127, TItemIDConverter::Byte());
    native(u"SHORT", 2, -32768, 32767, TItemIDConverter::Word());
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and a minus sign in
    // front is applied only after the literal has got its type.
    native(u"INT", 3, qint32(-2147483647 - 1), 2147483647, TItemIDConverter::DWord());
    native(u"KR5_ChSnapNr", 19, 0, 250, TItemIDConverter::DWord());
    native(u"KR5_MxSnapNr", 19, 0, 20, TItemIDConverter::DWord());
    // Both axes use the same converter name; the extra argument, X or Y, is what tells the two
    // lookups apart.
    native(u"KR5_TFT_RASTER_X", 17, 0, 250, TOldDataConverter::Find("V8_0_0_TFTRaster", 'X'));
    native(u"KR5_TFT_RASTER_Y", 17, 0, 250, TOldDataConverter::Find("V8_0_0_TFTRaster", 'Y'));
    native(u"KR5_PPM_SCALE_LIMIT", 16, -20, 30, TItemIDConverter::Byte());
    native(u"KR5_CLOCK_HOUROFFSET", 16, -12, 12, TItemIDConverter::Byte());
    native(u"MBS_WORD", 18, 0, 65535, TOldDataConverter::Find("V8_0_0_AnyOld2Word"));
    string(u"KR5_FILENAME", 520, 16, CharsAllValid);
    // The name does not give the length: this type is registered with 127, not 255.
    string(u"VARSTRING255", 127, 0, CharsAllValid);
    string(u"KR5_VARSTRING16", 16, 0, CharsFWCompliant);
    // Two option bits are set together here. The other label types down to KR_GLABEL_TXT use the
    // same pair, whereas KR_GLABEL_NAME has none.
    string(u"KR5_OBJECT_LABEL", 16, 4 | 32, CharsFWCompliant);
    string(u"KR5_STRING3", 3, 0, CharsFWCompliant);
    string(u"KR5_XMLSTRING", 32767, 16, CharsAllValid);
    string(u"KR5_KEYLABEL", 30, 4 | 32, CharsFWCompliant);
    string(u"KR5_TFTLABEL", 30, 4 | 32, CharsFWCompliant);
    streamName(u"KR_STREAM_SUBSCRIPTION", 127, 64, CharsAllValid);
    streamName(u"KR_STRING_UTF8_32", 32, 64, CharsAllValid);
    string(u"KR5_VARSTRING30", 30, 4 | 32, CharsFWCompliant);
    string(u"KR5_POTLABEL", 16, 4 | 32, CharsFWCompliant);
    string(u"KR_GLABEL_TXT", 125, 4 | 32, CharsFWCompliant);
    string(u"KR_GLABEL_NAME", 16, 0, CharsFWCompliant);
    enter(u"KR5_LOGICID", new TQuorLogicIDDef(0));
    enter(u"KR5_LOGICIDPROVIDER_KEY", new TQuorLogicProviderIDDef(1, 1, 1, 0));
    enter(u"KR5_AUDIOID", new TQuorAudioIDDef());
    enter(u"KR5_POTPROVIDER_UPDOWN", new TQuorPotProviderIDDef(1, 23));
    // Kind 0 is in all five masks. The controllable and the blendable kinds are both subsets of
    // this list, so a kind added to one of them has to be added here too if that is to remain so.
    // The two encoder types use 20, 21 and 23, which this list leaves out.
    enter(u"KR5_POTENTIOMETER", new TQuorPotIDDef(kinds({0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 24, 25}), potConverter));
    enter(u"KR5_POT_CONTROLLABLE", new TQuorPotIDDef(kinds({0, 1, 2, 3, 6, 16, 17, 25}), potConverter));
    enter(u"KR5_POT_BLENDABLE", new TQuorPotIDDef(kinds({0, 3, 4, 5, 6, 24, 25}), potConverter));
    enter(u"KR5_ENCODER", new TQuorPotIDDef(kinds({0, 20, 23}), potConverter));
    enter(u"KR5_OB_ENCODER", new TQuorPotIDDef(kinds({0, 21}), potConverter));
    enter(u"KR5_COLOR", new TBaseQuorDataTypeDef(&TColorRef::ClassID, 29));
    enter(u"KR5_TFTBUTTONREFS_FLEXKEYS",
          new TQuorXMLObjectDef(QStringLiteral("KRFlexKeyPosButtonRefs"), XMLObjectClassID()));
    enter(u"KR5_KEY", new TQuorXMLObjectDef(QStringLiteral("KeyFunction.NoFct"), KeyClassID()));
    enter(u"KR5_ENCFCTNSET", new TQuorXMLObjectDef(QStringLiteral("CLASS_KR5_ENCFCTNSET"), XMLObjectClassID()));

    // Bus format and LV format draw on the same numbers, 0 to 3; only the filter separates them.
    item(u"KR5_BUS_FORMAT", 17, u"Audio Format", TFilterBusFormat::Instance(), 0);
    item(u"KR5_LV_FORMAT", 17, u"Audio Format", TFilterLVFormat::Instance(), 0);
    item(u"KR5_DSP_MENU", 46, u"DSP_MENU", TFilterDSPMenu::Instance(), 0);
    item(u"KR5_AUX_MENU", 46, u"DSP_MENU", TFilterAuxMenu::Instance(), 0);
    // Five types put a filter of their own on the Device schema, while KR5_DEVICES_ALL further
    // down takes it with TNoFilter. All six use the same numbers, 64 to 126, so a device keeps its
    // number from one type to the other.
    item(u"KR5_DEVICES_TALKBACK_CAPABLE", 6, u"Device", TDevicesTalkMatrixCapable::Instance(), 0);
    item(u"KR5_DEVICES_GLOBALRES_CAPABLE", 6, u"Device", TDevicesGlobalResMasterCapable::Instance(), 0);
    item(u"KR_DEVICES_GLABEL_EMBERSRC", 6, u"Device", TDevicesGlobalLabelEmberSrc::Instance(), 0);
    item(u"KR5_DEVICES_DRAFT", 6, u"Device", TDevicesCloneDraftCapable::Instance(), 0);
    item(u"KR5_DEVICES_GLOBALLABEL", 6, u"Device", TDevicesGlobalLabelCapable::Instance(), 0);
    item(u"KR5_MIXER", 77, u"Mixer", TDeviceObjFilter::Instance(), 0);
    itemBits(u"KR5_MIXERBITS", 77, u"Mixer", TDeviceObjFilter::Instance());
    item(u"KR5_GLOBALRESSUB", 75, u"Subscriber", TFilterSubscriberOwner::Instance(), 0);
    item(u"KR5_INPUTPOOL", 78, u"Pool", TDeviceObjFilter::Instance(), 0);
    item(u"KR5_PGMROUTING", 79, u"PGMRouting", TMixerObjFilter::Instance(), 0);
    // The one type registered with flags 1; a copy of this line for another type should go back to
    // 0 unless the flag is wanted there.
    item(u"KR5_AMX_GROUP", 80, u"AutomixGrp", TAMXGroupFilter::Instance(), 1);
    item(u"KR5_FADER", 84, u"PFader", TDeviceObjFilter::Instance(), 0);
    item(u"KR5_FADERCHS_ALL", 7, u"Fader Channel", TFaderChsOfDevice::Instance(), 0);
    item(u"KR5_FADERCHS_VM", 7, u"Fader Channel", TFaderChsOfMixer::Instance(), 0);
    item(u"KR5_FADERCHS_CF", 7, u"Fader Channel", TFaderChsCFCapable::Instance(), 0);
    item(u"KR5_SELECTORS_ALL", 8, u"Selector", TDeviceObjFilter::Instance(), 0);
    item(u"KR5_SOURCELIST", 76, u"Selector Source List", TDeviceObjFilter::Instance(), 0);
    item(u"KR5_BUS_SIGNALTYPE", 19, u"Bus signal type", TBusSignalTypesAllowed::Instance(), 0);
    item(u"KR5_BUS_TYPE", 20, u"Bus type", TFilterBusType::Instance(), 0);
    item(u"KR5_BUS_NUMBER", 21, u"Bus Number", TFilterBusNr::Instance(), 0);
    item(u"KR5_DSP_DELAY", 102, u"Fixed Processing", TFilterDSPDelay::Instance(), 0);
    item(u"KR5_PPM_SOURCE", 9, u"Level Detect", TLevelDetectFilter::Instance(), 0);
    item(u"KR5_PPMLU_SOURCE", 9, u"Level Detect", TLoudnessFilter::Instance(), 0);
    item(u"KR5_TFT_PREVIEW", 23, u"TFT Preview Type", TFilterTFTPreviews::Instance(), 0);
    item(u"KR5_TFT_VIEWGROUP", 25, u"TFT View Group", TFilterTFTViewGroups::Instance(), 0);
    // Types on schema 26 get the text for 0 that depends on the key, the project type on 27 the
    // fixed one. Both schemas run from 1 to 254, yet moving a type between them changes its text
    // and also the key under which LoadProviders files its entries.
    item(u"KR5_TFT_VIEW", 26, u"TFT View", TDeviceObjFilter::Instance(), 0);
    item(u"KR5_TFT_VIEW_FADER", 26, u"TFT View", TFilterFaderTFTViews::Instance(), 0);
    item(u"KR5_TFT_VIEW_MASTER", 26, u"TFT View", TFilterMasterTFTViews::Instance(), 0);
    item(u"KR5_TFT_VIEW_MASTER_DFLT", 26, u"TFT View", TFilterMasterDfltTFTViews::Instance(), 0);
    item(u"KR5_TFT_CONTROLTYPE", 28, u"TFT Element Type", TFilterTFTControlTypes::Instance(), 0);
    item(u"KR5_TFT_VIEWS_PROJECT", 27, u"TFT View", TFilterProjectTFTViews::Instance(), 0);
    item(u"KR5_TFT_VIEWS_FADER_SPLIT", 114, u"FaderTFTSplit", TFilterTFTViewStrips::Instance(), 0);
    item(u"KR5_FONT", 36, u"Font Type", TFilterFontTypes::Instance(), 0);
    item(u"KR5_COLORCODE", 34, u"Color Code", TColorCodeFilter::Instance(), 0);
    // One filter class in two instances serves this type and the next. KR5_TFT_CONTROL uses the
    // same schema with TNoFilter, so the three share one set of numbers.
    item(u"KR5_BUTTON_LIST_ADDR", 45, u"TFT Elements", TFilterTFTElemType::ButtonList(), 0);
    item(u"KR5_USERBUTTON_ADDR", 45, u"TFT Elements", TFilterTFTElemType::UserButton(), 0);
    // This type and the next two share the numbers 0 to 3 and the default 255 with the text All,
    // and differ only in the filter.
    item(u"KR5_DSP_DEVICE_NR", 99, u"DSP_DEVICE_NR", TFilterDSPDeviceNr::Instance(), 0);
    item(u"KR5_DSP_VAR_NR", 99, u"DSP_DEVICE_NR", TFilterDSPVarNr::Instance(), 0);
    item(u"KR5_DSP_EQ_NR", 99, u"DSP_DEVICE_NR", TFilterDSPEQNr::Instance(), 0);
    // "Combined Logic" has the same numbers 0 to 7 and the same default 255. The separate schema
    // 33 is what makes that default read (All) here instead of (None).
    item(u"KR5_COMBILOGIC_NR", 33, u"Combined Logic Number", TFilterCombinedLogicNr::Instance(), 0);
    item(u"KR5_PALETTE2", 35, u"Color Palette", TFilterNoDefault::Instance(), 0);
    item(u"KR_WIZ_FADER_PARTTYPE", 109, u"Wizard Part Types", TWizardModePartsFilter::FaderParts(), 0);
    item(u"KR_WIZ_DSP_CONTROLLER_TYPE", 109, u"Wizard Part Types", TWizardModePartsFilter::DSPControllerParts(), 0);
    item(u"KR_WIZ_MZ_CONSOLE_TYPE", 109, u"Wizard Part Types", TWizardModePartsFilter::ConsoleParts(), 0);
    // One type per module number, each with the filter for its own number on the shared schema; a
    // further module needs a line of its own.
    item(u"KR_WIZ_MULTIIO_1_PARTTYPE", 109, u"Wizard Part Types", TWizardMultiIOModFilter::Module(1), 0);
    item(u"KR_WIZ_MULTIIO_2_PARTTYPE", 109, u"Wizard Part Types", TWizardMultiIOModFilter::Module(2), 0);
    item(u"KR_WIZ_MULTIIO_3_PARTTYPE", 109, u"Wizard Part Types", TWizardMultiIOModFilter::Module(3), 0);
    item(u"KR_WIZ_MULTIIO_4_PARTTYPE", 109, u"Wizard Part Types", TWizardMultiIOModFilter::Module(4), 0);
    item(u"KR_WIZ_FADER_COUNT", 110, u"Wizard Fader Numbers", TWizardFaderNumberFilter::Instance(), 0);
    // With schema number 0 the name alone decides: "BF8", "BYTE" and "NONE" pick three different
    // entries. "NONE" runs from 0 to 0, so INVALID is left with a single number.
    item(u"BITFIELD8", 0, u"BF8", TNoFilter::Instance(), 0);
    item(u"KR5_DELAY", 0, u"BYTE", TNoFilter::Instance(), 0);
    item(u"INVALID", 0, u"NONE", TNoFilter::Instance(), 0);
    // Three type names stand on schema 1, and LoadProviders keys its vectors by schema number, so
    // their providers share one vector. Loading a list for one of them deletes the providers there
    // that the list does not name, whichever type they were loaded for. The same applies wherever
    // types share a schema number other than 0.
    item(u"ONOFF", 1, u"ONOFF", TNoFilter::Instance(), 0);
    item(u"KR5_FONT_BOLD", 1, u"ONOFF", TNoFilter::Instance(), 0);
    item(u"KR5_FONT_ITALIC", 1, u"ONOFF", TNoFilter::Instance(), 0);
    item(u"KR5_DIM_LEVEL", 2, u"Dim level", TNoFilter::Instance(), 0);
    item(u"KR5_DIM_LEVEL_ANY", 2, u"Dim level", TNoFilter::Instance(), 0);
    // Has to stay on schema 3: the plain dim level on schema 2 also admits 0 and has 0, not 2, as
    // its default.
    item(u"KR5_DIM_LEVEL_DEFAULT", 3, u"Dim level (Default)", TNoFilter::Instance(), 0);
    item(u"KR5_DIM_TIME_START", 4, u"Dimming start delay", TNoFilter::Instance(), 0);
    item(u"KR5_DIM_TIME_LEVEL", 5, u"Dimming delay", TNoFilter::Instance(), 0);
    item(u"KR5_DEVICES_ALL", 6, u"Device", TNoFilter::Instance(), 0);
    item(u"KR5_LV_MODE", 10, u"LV Mode", TNoFilter::Instance(), 0);
    item(u"KR5_POTTYPE", 11, u"Potentiometer Type", TNoFilter::Instance(), 0);
    item(u"KR5_FADERENCODER", 13, u"Fader encoder", TNoFilter::Instance(), 0);
    item(u"KR5_MAINENCODER_FUNCTION", 14, u"Main Encoder Fct", TNoFilter::Instance(), 0);
    item(u"KR5_FADERENCODER_FUNCTION", 15, u"Fader Encoder Fct", TNoFilter::Instance(), 0);
    item(u"KR5_POT_BLENDMODE", 16, u"Blend mode", TNoFilter::Instance(), 0);
    item(u"KR5_ACCESS_GROUP", 18, u"Access Group", TNoFilter::Instance(), 0);
    item(u"KR5_TALKMEMBER", 22, u"Talk Member", TNoFilter::Instance(), 0);
    item(u"KR5_TFT_VIEWTYPE", 24, u"TFT View Type", TNoFilter::Instance(), 0);
    item(u"KR5_FONT_SIZE", 29, u"TFT Font Size", TNoFilter::Instance(), 0);
    item(u"KR5_GENERIC_TIMER", 30, u"Timer", TNoFilter::Instance(), 0);
    item(u"KR5_MUTELOGIC", 31, u"Mute Logic", TNoFilter::Instance(), 0);
    itemBits(u"KR5_MUTELOGICBITS", 31, u"Mute Logic", TNoFilter::Instance());
    item(u"KR5_COMBILOGIC", 32, u"Combined Logic", TNoFilter::Instance(), 0);
    itemBits(u"KR5_COMBILOGICBITS", 32, u"Combined Logic", TNoFilter::Instance());
    item(u"KR5_PALETTE", 35, u"Color Palette", TNoFilter::Instance(), 0);
    item(u"KR5_PPM_SCALE_TYPE", 37, u"PPM Scale", TNoFilter::Instance(), 0);
    item(u"KR5_PPMLU_SCALE_TYPE", 38, u"PPM LU Scale", TNoFilter::Instance(), 0);
    item(u"KR5_PPM_CHANNEL_SELECT", 39, u"PPM Ch Select", TNoFilter::Instance(), 0);
    item(u"KR5_PPMLU_FCT_MAIN", 40, u"PPM LU Fct Main", TNoFilter::Instance(), 0);
    item(u"KR5_PPMLU_FCT_TRIANGLE", 41, u"PPM LU Fct Triangle", TNoFilter::Instance(), 0);
    item(u"KR5_AUTO_DISPLAY_TYPE", 42, u"Display Fct", TNoFilter::Instance(), 0);
    item(u"KR5_BUTTON_LIST_TYPE", 43, u"Button List Mode", TNoFilter::Instance(), 0);
    item(u"KR5_BUTTON_LIST_CONTROL", 44, u"Button List Control", TNoFilter::Instance(), 0);
    item(u"KR5_TFT_CONTROL", 45, u"TFT Elements", TNoFilter::Instance(), 0);
    item(u"KR5_METER_POINTS", 47, u"Meter point", TNoFilter::Instance(), 0);
    // The menus from here to KR5_MENU_AUX_ITEMS have a schema each, 48 to 70, so the same number
    // can stand for a different item in each menu and each gets its own vector of providers. On a
    // common schema, loading a second menu would delete the items of the first that it does not
    // list.
    item(u"KR5_MENU_NONE_ITEMS", 48, u"DSP_MENU_NONE", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_EQ_ITEMS", 49, u"DSP_MENU_EQ", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_SUBS_ITEMS", 50, u"DSP_MENU_SUBS", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_LIM_ITEMS", 51, u"DSP_MENU_LIM", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_NGATE_ITEMS", 52, u"DSP_MENU_NGATE", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_COMP_ITEMS", 53, u"DSP_MENU_COMP", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_LCOMP_ITEMS", 54, u"DSP_MENU_LCOMP", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_EXP_ITEMS", 55, u"DSP_MENU_EXP", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_DEES_ITEMS", 56, u"DSP_MENU_DEES", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_DEES2_ITEMS", 57, u"DSP_MENU_DEES2", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_AGC_ITEMS", 58, u"DSP_MENU_AGC", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_VARLPHP_ITEMS", 59, u"DSP_MENU_VARLPHP", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_GAIN_ITEMS", 60, u"DSP_MENU_GAIN", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_PANBAL_ITEMS", 61, u"DSP_MENU_PANBAL", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_DELAY_ITEMS", 62, u"DSP_MENU_DELAY", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_SWC_ITEMS", 63, u"DSP_MENU_SWC", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_R128AGC_ITEMS", 64, u"DSP_MENU_R128AGC", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_AUTOMIX_ITEMS", 65, u"DSP_MENU_AUTOMIX", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_PANBAL51_ITEMS", 66, u"DSP_MENU_PANBAL51", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_SURROUND51_ITEMS", 67, u"DSP_MENU_SURROUND51", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_MISC51_ITEMS", 68, u"DSP_MENU_MISC51", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_CFOUT_ITEMS", 69, u"DSP_MENU_CFOUT", TNoFilter::Instance(), 0);
    item(u"KR5_MENU_AUX_ITEMS", 70, u"DSP_MENU_AUX", TNoFilter::Instance(), 0);
    item(u"QUOR_HW_KEYTYPE", 71, u"Key type", TNoFilter::Instance(), 0);
    item(u"KR5_KEY_FUNCTION", 72, u"Key Function", TNoFilter::Instance(), 0);
    item(u"KR5_KEY_FUNCTION_GROUP", 73, u"Key Function Group", TNoFilter::Instance(), 0);
    item(u"KR5_GLOBALRES", 74, u"Resource", TNoFilter::Instance(), 0);
    item(u"KR5_AMX_GROUPDUMMY", 81, u"AutomixGrpDummy", TNoFilter::Instance(), 0);
    item(u"KR5_SNAPTYPE_CH", 82, u"Ch Snapshot type", TNoFilter::Instance(), 0);
    item(u"KR5_KEY_TOGGLEMODE", 83, u"Key Toggle mode", TNoFilter::Instance(), 0);
    item(u"KR5_SERIAL_PROTOCOL", 85, u"Protocol", TNoFilter::Instance(), 0);
    item(u"KR5_LAYER", 86, u"Layer", TNoFilter::Instance(), 0);
    item(u"KR5_USER", 87, u"User", TNoFilter::Instance(), 0);
    item(u"KR5_AUTH", 88, u"Auth group", TNoFilter::Instance(), 0);
    itemBits(u"KR5_AUTHBITS", 88, u"Auth group", TNoFilter::Instance());
    item(u"KR5_AUTOLOCK_TIME", 89, u"AutoLockTime", TNoFilter::Instance(), 0);
    item(u"KR5_TFT_KBD_TYPE", 92, u"TFT Keyboard Mode", TNoFilter::Instance(), 0);
    itemBits(u"KR5_DSP_MENU_BIT", 93, u"DSP_MENU_BITFIELD", TNoFilter::Instance());
    item(u"KR5_SET_LAYER_FCTN", 94, u"Layer Select", TNoFilter::Instance(), 0);
    item(u"KR5_LOCATION", 95, u"Location", TNoFilter::Instance(), 0);
    itemBits(u"KR5_AUTHBITS_ANY", 96, u"AUTHGROUPANY", TNoFilter::Instance());
    item(u"KR5_PFADER_MODE", 97, u"PFADER_MODE", TNoFilter::Instance(), 0);
    item(u"KR5_PFADER_RANGE", 98, u"PFaderRange", TNoFilter::Instance(), 0);
    item(u"KR5_VCA_FADER_NR", 100, u"VCA Fader Number", TNoFilter::Instance(), 0);
    item(u"KR5_SW_INSERT_NR", 101, u"Switchable Inserts", TNoFilter::Instance(), 0);
    item(u"KR_GLABEL_ID", 103, u"Global Label ID", TNoFilter::Instance(), 0);
    item(u"KR5_FLEXKEY_POS", 104, u"Flexible Key Position", TNoFilter::Instance(), 0);
    item(u"KR5_RES_PICTURE", 106, u"FileItem", TNoFilter::Instance(), 0);
    // Schemas 107 and 115 have the same name, so only the number separates this type from
    // KR5_CATEGORY below. Their ranges differ, 1 to 100 here and 1 to 16 there.
    item(u"KR5_RESFILETYPE", 107, u"RessourceFileType", TNoFilter::Instance(), 0);
    item(u"KR5_RMTROUTING_LISTADDR", 108, u"Remote Routing List Addr", TNoFilter::Instance(), 0);
    item(u"KR_WIZ_ALL_PARTTYPES", 109, u"Wizard Part Types", TNoFilter::Instance(), 0);
    item(u"KR5_PIC_POS_VERTICAL", 112, u"Picture vertical position", TNoFilter::Instance(), 0);
    item(u"KR5_PIC_POS_HORIZONTAL", 113, u"Picture horizontal position", TNoFilter::Instance(), 0);
    item(u"KR5_CATEGORY", 115, u"RessourceFileType", TNoFilter::Instance(), 0);
    item(u"KR5_MIXERTIMERMODES", 117, u"Mixer Timer Mode", TNoFilter::Instance(), 0);
    item(u"KR_WIZ_PLX_CUMODE", 118, u"Wizard PLX CUMode", TNoFilter::Instance(), 0);
}

} // namespace Krd_ns

#include "GlobalIDProvider.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 SchemaDefault = 0xFFFFFFFFu;

} // namespace

const std::array<TGlobalIDProvider::TReservedID, TGlobalIDProvider::ProviderCount> TGlobalIDProvider::ReservedIDs{{
    {u"NONE", 0, SchemaDefault},
    {u"Device", 6, SchemaDefault},
    {u"Fader Channel", 7, SchemaDefault},
    {u"TFT View", 26, SchemaDefault},
    {u"Level Detect", 9, SchemaDefault},
    {u"Selector", 8, SchemaDefault},
    {u"Talk Member", 22, SchemaDefault},
    {u"Resource", 74, SchemaDefault},
    {u"Subscriber", 75, SchemaDefault},
    {u"Selector Source List", 76, SchemaDefault},
    {u"Mixer", 77, SchemaDefault},
    {u"Pool", 78, SchemaDefault},
    {u"PGMRouting", 79, SchemaDefault},
    {u"Ch Snapshot type", 82, SchemaDefault},
    {u"Color Code", 34, SchemaDefault},
    // A fader asked for but not placed, and no fader.
    {u"PFader", 84, 254},
    {u"PFader", 84, 255},
    {u"Fixed Processing", 102, SchemaDefault},
    {u"Location", 95, SchemaDefault},
    {u"Font Type", 36, SchemaDefault},
    {u"TFT Elements", 45, SchemaDefault},
    {u"Combined Logic Number", 33, SchemaDefault},
    {u"AutomixGrp", 80, SchemaDefault},
    {u"Global Label ID", 103, SchemaDefault},
    {u"Color Palette", 35, SchemaDefault},
    {u"FileItem", 106, SchemaDefault},
    {u"RessourceFileType", 115, SchemaDefault},
}};

const std::vector<TGlobalIDProvider::TTypeList>& TGlobalIDProvider::TypeLists()
{
    static const std::vector<TTypeList> table{
        {u"ONOFF", u"ONOFF"},
        {u"KR5_ACCESS_GROUP", u"ACCESS_GROUPS"},
        {u"KR5_DIM_LEVEL_DEFAULT", u"ALL_LUMI_LEVELS"},
        {u"KR5_DIM_LEVEL", u"DIM_LUMI_LEVELS"},
        {u"KR5_DIM_LEVEL_ANY", u"ANY_LUMI_LEVELS"},
        {u"KR5_AUTOLOCK_TIME", u"AutoLockTimes"},
        {u"KR5_SERIAL_PROTOCOL", u"LIST_EXT_PROTO_SERIAL"},
        {u"KR5_DSP_MENU", u"DSP_MENUS"},
        {u"KR5_MENU_NONE_ITEMS", u"MENU_NONE_ITEMS"},
        {u"KR5_MENU_EQ_ITEMS", u"MENU_EQ_ITEMS"},
        {u"KR5_MENU_SUBS_ITEMS", u"MENU_SUBS_ITEMS"},
        {u"KR5_MENU_LIM_ITEMS", u"MENU_LIM_ITEMS"},
        {u"KR5_MENU_NGATE_ITEMS", u"MENU_NGATE_ITEMS"},
        {u"KR5_MENU_COMP_ITEMS", u"MENU_COMP_ITEMS"},
        {u"KR5_MENU_EXP_ITEMS", u"MENU_EXP_ITEMS"},
        {u"KR5_MENU_DEES_ITEMS", u"MENU_DEES_ITEMS"},
        {u"KR5_MENU_DEES2_ITEMS", u"MENU_DEES2_ITEMS"},
        {u"KR5_MENU_AGC_ITEMS", u"MENU_AGC_ITEMS"},
        {u"KR5_MENU_VARLPHP_ITEMS", u"MENU_VARLPHP_ITEMS"},
        {u"KR5_MENU_GAIN_ITEMS", u"MENU_GAIN_ITEMS"},
        {u"KR5_MENU_PANBAL_ITEMS", u"MENU_PANBAL_ITEMS"},
        {u"KR5_MENU_DELAY_ITEMS", u"MENU_DELAY_ITEMS"},
        {u"KR5_MENU_SWC_ITEMS", u"MENU_SWC_ITEMS"},
        {u"KR5_MENU_R128AGC_ITEMS", u"MENU_R128AGC_ITEMS"},
        {u"KR5_MENU_AUTOMIX_ITEMS", u"MENU_AMX_ITEMS"},
        {u"KR5_MENU_PANBAL51_ITEMS", u"MENU_PANBAL51_ITEMS"},
        {u"KR5_MENU_SURROUND51_ITEMS", u"MENU_SURROUND51_ITEMS"},
        {u"KR5_MENU_MISC51_ITEMS", u"MENU_MISC51_ITEMS"},
        {u"KR5_MENU_CFOUT_ITEMS", u"MENU_CFOUT_ITEMS"},
        {u"KR5_MENU_AUX_ITEMS", u"MENU_AUX_ITEMS"},
        {u"KR5_LAYER", u"LIST_LAYERS"},
        {u"KR5_BUS_FORMAT", u"AudioFormats"},
        {u"KR5_BUS_TYPE", u"BUS_TYPES"},
        {u"KR5_BUS_SIGNALTYPE", u"BUS_SIGNAL_TYPES"},
        {u"KR5_BUS_NUMBER", u"BUS_NUMBERS"},
        {u"KR5_LV_FORMAT", u"AudioFormats"},
        {u"KR5_METER_POINTS", u"METER_POINTS"},
        {u"KR5_POTTYPE", u"EncoderTypes"},
        {u"KR5_FADERENCODER", u"FADERENCODERS"},
        {u"KR5_MAINENCODER_FUNCTION", u"MAIN_ENCODER_FUNCTIONS"},
        {u"KR5_FADERENCODER_FUNCTION", u"FADER_ENCODER_FUNCTIONS"},
        {u"KR5_POT_BLENDMODE", u"POTCONTROL_BLENDMODES"},
        {u"KR5_TFT_PREVIEW", u"TFT_PREVIEW_TYPES"},
        {u"KR5_TFT_VIEWTYPE", u"TFT_VIEW_TYPES"},
        {u"KR5_TFT_VIEWGROUP", u"TFT_VIEW_GROUPS"},
        {u"KR5_FONT_SIZE", u"TFT_FONT_SIZES"},
        {u"KR5_TFT_CONTROLTYPE", u"TFT_ELEMENT_TYPES"},
        {u"KR5_TFT_VIEWS_FADER_SPLIT", u"TFT_VIEW_FADER_SPLITS"},
        {u"KR5_GENERIC_TIMER", u"TIMER_TEMPLATES"},
        {u"KR5_PIC_POS_VERTICAL", u"PIC_VERTICAL_POSITIONS"},
        {u"KR5_PIC_POS_HORIZONTAL", u"PIC_HORIZONTAL_POSITIONS"},
        {u"KR5_PPM_SCALE_TYPE", u"PPM_SCALE_TYPES"},
        {u"KR5_PPMLU_SCALE_TYPE", u"PPMLU_SCALE_TYPES"},
        {u"KR5_PPM_CHANNEL_SELECT", u"PPM_CHANNEL_SELCT_MODES"},
        {u"KR5_PPMLU_FCT_MAIN", u"PPMLU_FCT_MAIN_LIST"},
        {u"KR5_PPMLU_FCT_TRIANGLE", u"PPMLU_FCT_TRIANGLE_LIST"},
        {u"KR5_AUTO_DISPLAY_TYPE", u"AUTO_DISPLAY_TYPES"},
        {u"KR5_BUTTON_LIST_TYPE", u"BUTTON_LIST_TYPES"},
        {u"KR5_BUTTON_LIST_CONTROL", u"BTNLIST_CONTROL_TYPES"},
        {u"KR5_TFT_KBD_TYPE", u"TFT_KEYBOARD_FCTNS"},
        {u"KR5_DIM_TIME_START", u"DIM_START_TIMES"},
        {u"KR5_DIM_TIME_LEVEL", u"DIM_LEVEL_TIMES"},
        {u"KR5_LV_MODE", u"LEVEL_DETECT_MODES"},
        {u"KR5_KEY_FUNCTION", u"KeyFctsAll"},
        {u"KR5_KEY_TOGGLEMODE", u"KeyToggleModeAll"},
        {u"KR5_KEY_FUNCTION_GROUP", u"KeyFunctionGroupsAll"},
        {u"KR5_DSP_MENU_BIT", u"DSPMENUBITS"},
        {u"KR5_SET_LAYER_FCTN", u"SetLayerFctns"},
        {u"QUOR_HW_KEYTYPE", u"KeyTypes"},
        {u"KR5_FLEXKEY_POS", u"FlexKeyPositions"},
        {u"KR5_PFADER_MODE", u"PFADER_MODES"},
        {u"KR5_PFADER_RANGE", u"PFADER_RANGES"},
        {u"KR5_DSP_DEVICE_NR", u"DSP_DEVICE_NUMBERS"},
        {u"KR5_VCA_FADER_NR", u"VCA_FADER_NUMBERS"},
        {u"KR5_SW_INSERT_NR", u"SWITCH_INSERT_NUMBERS"},
        {u"KR5_COMBILOGIC_NR", u"COMBINED_LOGIC_NUMBERS"},
        {u"KR5_AMX_GROUPDUMMY", u"AMXGroups"},
        {u"KR5_RMTROUTING_LISTADDR", u"rrtListAddrs"},
        {u"KR5_RESFILETYPE", u"FILEITEM_TYPES"},
        {u"KR5_MIXERTIMERMODES", u"MXTIMER_MODES"},
        {u"KR_WIZ_ALL_PARTTYPES", u"WizPartTypes"},
        {u"KR_WIZ_FADER_COUNT", u"WizMode_KV_FaderNumberList"},
        {u"KR_WIZ_PLX_CUMODE", u"Plemora_Modes"},
    };
    return table;
}

TGlobalIDProvider::TGlobalIDProvider(IKRProject* project)
    : TIDProviderCollection(project ? project->AsKRO()->AsBO() : nullptr, 0)
{
    SetProject(project);
    IItemRegister* reg = project ? project->AsIR() : nullptr;
    for (int i = 0; i < ProviderCount; ++i) {
        const TReservedID& r = ReservedIDs[size_t(i)];
        const TObjectIDSchema* schema = FindIDSchema(r.Number, QString::fromUtf16(r.Schema));
        const quint32 id = r.ID != SchemaDefault ? r.ID : (schema ? schema->DefaultID : 0);
        m_reserved[size_t(i)] = std::make_unique<TItemIDProvider>(id, reg, schema);
    }
    LoadTypeLists();
}

TGlobalIDProvider::~TGlobalIDProvider()
{
    for (auto& provider : m_reserved)
        provider.reset();
}

TItemIDProvider* TGlobalIDProvider::GetReservedProvider(int index) const
{
    return index >= 0 && index < ProviderCount ? m_reserved[size_t(index)].get() : nullptr;
}

IItemIDProvider* TGlobalIDProvider::GetSchemaProvider(quint32 schema)
{
    int index = 0;
    switch (schema) {
    case 6: index = 1; break;
    case 7: index = 2; break;
    case 8: index = 5; break;
    case 9: index = 4; break;
    case 12:
    case 22: index = 6; break;
    case 26: index = 3; break;
    case 34: index = 14; break;
    case 36: index = 19; break;
    case 45: index = 20; break;
    case 74: index = 7; break;
    case 75: index = 8; break;
    case 76: index = 9; break;
    case 77: index = 10; break;
    case 78: index = 11; break;
    case 79: index = 12; break;
    case 80: index = 22; break;
    case 82: index = 13; break;
    case 84: index = 16; break; // no fader (255), not the unplaced one
    case 95: index = 18; break;
    case 102: index = 17; break;
    case 103: index = 23; break;
    case 106: index = 25; break;
    case 115: index = 26; break;
    default: index = 0; break; // "NONE", also for 33 and 35
    }
    return m_reserved[size_t(index)].get();
}

void TGlobalIDProvider::LoadTypeLists()
{
    for (const TTypeList& row : TypeLists())
        LoadProviders(QString::fromUtf16(row.List), QString::fromUtf16(row.Type), nullptr);
}

bool TGlobalIDProvider::CanUpdateHWData(quint32, quint32)
{
    ++m_reloads;
    LoadTypeLists();
    return true;
}

} // namespace Krd_ns

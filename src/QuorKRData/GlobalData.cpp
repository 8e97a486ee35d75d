/*
 * Owns the project's global lists, such as logics, pots, labels and fonts, together with the
 * talkback system, the palettes and the administration, and keeps them filled with defaults.
 * DoIOObject passes the blocks through the filter in a fixed order; after a load, AfterLoading
 * adds what is missing and registers the subscribers again, while InitDefaults does the filling
 * for a reset. The steps for fonts, automation logics and snapshot types skip what exists, so they
 * can run repeatedly. Logics, pots and labels are added by number and deleted only when unused,
 * with the list saved for undo first.
 */
#include "IDeviceItem.h"
#include "GlobalData.h"

#include "Administration.h"
#include "Category.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ITFTImportExportControl.h"
#include "TalkbackSystem.h"
#include "DeviceLinks.h"
#include "FontInfo.h"
#include "GlobalLabel.h"
#include "GlobalLogic.h"
#include "LogicID.h"
#include "GlobalPot.h"
#include "GlobalResource.h"
#include "IKRProject.h"
#include "KRDataHWInfo.h"
#include "SnapshotType.h"
#include "Subscriber.h"

#include "BlockFilter.h"
#include "BlockFilterRefSystem.h"
#include "Crc32.h"
#include "IHWInfoDB.h"
#include "IObjectTag.h"
#include "IUndoManager.h"
#include "InitFilter.h"
#include "ItemIDProvider.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The default fonts of a project: ID, size in pixels at the resolution, and
// what the font is for.
struct TDefaultFont
{
    quint32 ID;
    quint32 Size;
    quint32 Dpi;
    quint32 Flags;
    const char* Label;
};

// The IDs are fixed, since InitDefaultFonts looks for them one by one; a default font deleted from
// a project comes back at the next load. The last three entries use 72 dpi, so their sizes are
// already points.
constexpr TDefaultFont DefaultFonts[] = {
    {1, 10, 120, 1, "TFT 1"},   {2, 12, 120, 1, "TFT 2"},   {3, 18, 120, 1, "TFT 3"},
    {4, 24, 120, 1, "TFT 4"},   {5, 36, 120, 1, "TFT 5"},   {6, 50, 120, 1, "TFT 6"},
    {7, 100, 120, 1, "TFT 7"},  {8, 150, 120, 1, "TFT 8"},  {9, 7, 72, 3, "Cons. Small Key"},
    {10, 9, 72, 3, "Cons. Big Key"}, {11, 11, 72, 3, "Cons. Fader Key"},
};

// Reads the stored text. GetLabel can put a default in place of an empty label, as TFontInfo does,
// and would make an unnamed element look named in the deletion checks.
QString RawLabel(IKRObject* object)
{
    return object->GetLabelValue()->GetText();
}

// Whether the object has the property and it holds a number other than 0.
bool NumberSet(IKRObject* object, const QString& name)
{
    TQuorPropertyManager* properties = object->AsPropertyManager();
    return properties->FindProperty(name, false) && properties->GetPropUInt32(name) != 0;
}

bool TextSet(IKRObject* object, const QString& name)
{
    TQuorPropertyManager* properties = object->AsPropertyManager();
    return properties->FindProperty(name, false) && !properties->GetPropertyText(name, nullptr, QString()).isEmpty();
}

// The font's key for finding an equal one: size, typeface and options.
quint32 FontHash(IKRObject* font)
{
    TQuorPropertyManager* properties = font->AsPropertyManager();
    // Six points, Arial and options 0 give Pts(6)_Type(Arial)_Opt(0), 25 UTF-16 characters, so 50
    // bytes go into the CRC. Label and flags are left out: fonts that differ only in those count
    // as equal in a merge.
    const QString key = QStringLiteral("Pts(%1)_Type(%2)_Opt(%3)")
                            .arg(properties->GetPropUInt32(QStringLiteral("Points")))
                            .arg(properties->GetPropertyText(QStringLiteral("Type"), nullptr, QString()))
                            .arg(properties->GetPropUInt32(QStringLiteral("__fontoptions")));
    return Crc32Buffer(key.utf16(), std::size_t(key.size()) * 2);
}

// Destroys the element with the ID; the vector tells its owner.
void RemoveElement(TKRObjectVec* vector, quint32 id)
{
    if (IKRObject* element = vector->GetKRObjectByID(id))
        static_cast<TBOBaseVector*>(vector)->Delete(element->AsBO());
}

} // namespace

TGlobalData::TGlobalData(IBlockObject* parent) : TKRObject(parent, BlockID, false, boUniqueNames)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"Global");
    // The block IDs given to the lists here (2, 6, 11 and so on) come back in DoIOObject, which
    // must use the same ones.
    m_logics = std::make_unique<TKRObjectVec>(&TGlobalLogic::ClassID, this, 2, u"GlobalLogics", 0x80);
    m_resources = std::make_unique<TKRObjectVec>(&TGlobalResource::ClassID, this, 6, u"GlobalResource", 0x80);
    m_snapshotTypes = std::make_unique<TKRObjectVec>(&TSnapshotType::ClassID, this, 11, u"ChannelSnapshotType", 0x80);
    m_pots = std::make_unique<TKRObjectVec>(&TGlobalPot::ClassID, this, 12, u"GlobalPot", 0x80);
    m_fonts = std::make_unique<TKRObjectVec>(&TFontInfo::ClassID, this, TFontInfo::FontsID, u"Font", 0);
    m_categories = std::make_unique<TKRObjectVec>(&TCategory::ClassID, this, 19, u"Category", 0x80);
    m_labels = std::make_unique<TKRObjectVec>(&TGlobalLabel::ClassID, this, 17,
                                              u"GlobalLabel", 0x80);
    m_deviceLinks = std::make_unique<TDeviceLinks>(this);
    m_administration = std::make_unique<TAdministration>(this, TAdministration::BlockID);
    m_hwInfo = std::make_unique<TKRDataHWInfo>(this, 13, false, 0);
    m_palettes = std::make_unique<TColorPalettes>(this, TColorPalettes::PalettesID);
    // Not registered: the global pots bound to its base word are the providers pot references find.
    m_potProvider = std::make_unique<TPotProviderID>(this, GlobalPotType, GlobalPotCount, false, nullptr);
    m_logicProvider = std::make_unique<TLogicProviderID>(this, GlobalLogicType, GlobalLogicCount, false, nullptr);
    DeclareProperties();
}

TGlobalData::~TGlobalData()
{
    m_talkback.reset();
    m_administration.reset();
    m_deviceLinks.reset();
    m_hwInfo.reset();
    m_palettes.reset();
    // The elements refer to the providers' address words: they go first.
    m_labels.reset();
    m_categories.reset();
    m_fonts.reset();
    m_pots.reset();
    m_snapshotTypes.reset();
    m_resources.reset();
    m_logics.reset();
    m_potProvider.reset();
    m_logicProvider.reset();
}

void TGlobalData::DeclareProperties()
{
    // Eight bits hold the palette's ID; GetTFTPreviewPalette reads 255 as no palette.
    TQuorPropertyInfoTypesEx preview(QStringLiteral("TFTPreviewPalette"),
                                     ttyp(QStringLiteral("KR5_PALETTE2"), this, TQuorVarParam()),
                                     tstor(&m_previewPalette, 0, 8), taccDirect(), tpresDefault());
    CreateProperties(&preview, 1, FIXED_PROP_GROUP);
}

// One sequence serves reading, writing and the initialising of values, so a block moved here moves
// in the stored data too. In values-only mode it ends after the values block and the preview
// palette and returns the state of the values block; otherwise it returns the filter's state after
// the children.
qint16 TGlobalData::DoIOObject(TBlockFilter* filter)
{
    const quint32 mode = filter->GetMode();
    const bool reading = mode == bfmRead;
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // Older writers kept the pot range's address here; this one always writes 0.
    quint16 potAddress = 0;
    values->DoIOUInt16(u"PreDOIOPotProviderID", potAddress);
    EndIOBlock(values);
    if (reading && potAddress != 0)
        m_potProvider->SetValue(potAddress);
    if (IQuorProperty* preview = FindProperty(QStringLiteral("TFTPreviewPalette"), false))
        filter->DoIOProperty(preview);

    const auto child = [filter](const char16_t* name, IBlockObject* object, quint32 id) {
        if (!object || (filter->GetFlags() & bffValuesOnly))
            return;
        filter->DoIONamedBO(name, object, id);
    };
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    // The child helper skips a null object, so the talkback system has to exist before its block
    // is due. Writing does not create one.
    if (!m_talkback && (reading || mode == TInitFilter::ifmInitValues))
        CreateTalkbackSystem();
    child(u"TalkbackSystem", m_talkback.get(), 0);
    child(u"&GlobalLogics", m_logics.get(), 2);
    child(u"&GlobalResources", m_resources.get(), 6);
    child(u"DeviceLinks", m_deviceLinks.get(), 7);
    child(u"Administration", m_administration.get(), 0);
    child(u"&SnapshotTypes", m_snapshotTypes.get(), 11);
    child(u"&GlobalPots", m_pots.get(), 12);
    if (reading) {
        // Comes after the snapshot types are read, so that the default goes into an empty list and
        // not beside loaded ones. The preview palette is resolved after the whole load, because
        // the palettes' block is still to come further down.
        InitSnapshotTypes();
        if (IKRProject* project = GetProject())
            project->AddAfterLoadProcOnce(AfterLoadKey, {&ResolvePreviewPaletteProc, this});
    }
    // Files without the hardware-database link still load.
    if (mode == bfmWrite || mode == TInitFilter::ifmInitValues || (reading && filter->PeekBlockID() == 13))
        child(u"KRDataHWInfo", m_hwInfo.get(), 0);
    child(u"&Fonts", m_fonts.get(), TFontInfo::FontsID);
    child(u"ColorPalettes", m_palettes.get(), TColorPalettes::PalettesID);
    child(u"&GlobalLabels", m_labels.get(), 17);
    child(u"&Categories", m_categories.get(), 19);
    return filter->GetIOState();
}

// The stored lists have been read by now, so the steps can see which logics and fonts are missing
// and fill the gaps. The resources must be loaded before their subscribers can register.
void TGlobalData::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    InitAutomationLogics();
    ReregisterSubscribers();
    m_palettes->EnsureDefaultPalette();
    InitDefaultFonts();
}

void TGlobalData::BeforeDeleteChildren()
{
    TKRObject::BeforeDeleteChildren();
    InitDefaults();
}

IBlockObject* TGlobalData::GetTreeChild(int index)
{
    switch (index) {
    case 0:
        return m_administration.get();
    case 1:
        return m_deviceLinks.get();
    case 2:
        return m_talkback.get();
    default:
        return nullptr;
    }
}

IColorPalettes* TGlobalData::GetColorPalettes()
{
    return m_palettes.get();
}

IKRObject* TGlobalData::GetTalkbackSystem()
{
    return m_talkback.get();
}

void TGlobalData::CreateTalkbackSystem()
{
    auto talkback = std::make_unique<TTalkbackSystem>(this);
    // Naming TBlockObject makes the call go to that class's SetID even where a derived class
    // overrides it. m_talkback takes the object once the ID is set.
    talkback->TBlockObject::SetID(TTalkbackSystem::SystemID, sidQuiet);
    m_talkback = std::move(talkback);
}

IKRObject* TGlobalData::GetTFTPreviewPalette()
{
    return m_previewPalette == 255 ? nullptr : m_palettes->FindPaletteByID(m_previewPalette);
}

// The pointer must be the TGlobalData one given to AddAfterLoadProcOnce in DoIOObject; a cast from
// void* neither checks nor adjusts it.
void TGlobalData::ResolvePreviewPaletteProc(void* object)
{
    auto* global = static_cast<TGlobalData*>(object);
    global->m_previewPaletteObject = global->GetTFTPreviewPalette();
}

// Callers run this before they change the list, so that undo gets the state to go back to. Without
// a project or an undo manager nothing is saved, and the change still goes ahead.
void TGlobalData::SaveUndo(IBlockObject* object, const QString& caption)
{
    if (!GetProject())
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(object, caption, QString(), QString());
}

bool TGlobalData::IsTagged(IKRObject* object)
{
    IQuorTaggableObject* taggable = object->AsTaggable();
    return taggable && taggable->HasObjectTag();
}

void TGlobalData::InitDefaults()
{
    m_administration->InitDefaults();
    m_palettes->EnsureDefaultPalette();
    InitDefaultFonts();
    if (!m_talkback)
        CreateTalkbackSystem();
    InitAutomationLogics();
    InitSnapshotTypes();
}

void TGlobalData::InitDefaultFonts()
{
    for (const TDefaultFont& entry : DefaultFonts) {
        if (m_fonts->GetByID(entry.ID))
            continue;
        auto* font = dynamic_cast<TFontInfo*>(m_fonts->InsertNew(BO_END_POS));
        if (!font)
            continue;
        // The fixed ID replaces whatever ID the insertion gave, so that the check above finds this
        // font next time.
        font->GetItemIDProvider()->SetIDValue(entry.ID);
        // From pixels to points in whole numbers, cut off and not rounded: 10 at 120 dpi gives 6,
        // 18 gives 10 (from 10.8), 150 gives 90. Multiplying first matters, since 72 / 120 alone
        // would be 0.
        font->SetPropUInt32(QStringLiteral("Points"), entry.Size * 72 / entry.Dpi);
        font->SetPropText(QStringLiteral("Type"), QStringLiteral("Arial"));
        font->SetPropUInt32(QStringLiteral("fontbold"), 0);
        font->SetPropUInt32(QStringLiteral("fontitalic"), 0);
        font->SetPropUInt32(QStringLiteral("Flags"), entry.Flags);
        font->SetPropText(QStringLiteral("Label"), QString::fromLatin1(entry.Label));
    }
}

void TGlobalData::InitAutomationLogics()
{
    const quint32 count = GetConst(QStringLiteral("AUTOMATION_GLOBALLOGIC_RANGE"), nullptr, 0);
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    const QString key = QStringLiteral("STR_PLAYOUTSYSTEM");
    QString base = db ? db->Translate(key) : QString();
    if (base.isEmpty())
        base = key;
    // A logic keeps the label it has; an empty one gets the text and the number. A logic labelled
    // here counts as in use, so CanDeleteGlobalLogic refuses it while the label stands.
    for (quint32 i = 1; i <= count; ++i) {
        IKRObject* logic = AddGlobalLogic(i);
        auto* object = logic ? dynamic_cast<TKRObject*>(logic) : nullptr;
        if (!object || !RawLabel(object).isEmpty())
            continue;
        // Where the text and the number do not fit a label, the text gives way: the label's own
        // cut would take the number's last digits, and logics 10 to 19 would all read "... 1".
        const QString number = QString::number(i);
        // One character goes to the space: were the limit 16, logic 12 would leave 16 - 2 - 1 = 13
        // characters for the text. A negative room is raised to 0 below, because QString::left
        // takes a negative length as the whole string.
        const qsizetype room = qsizetype(TKRObject::LabelMaxLength) - number.size() - 1;
        object->SetLabel(QStringLiteral("%1 %2").arg(base.left(std::max<qsizetype>(room, 0))).arg(number));
    }
}

void TGlobalData::InitSnapshotTypes()
{
    if (m_snapshotTypes->Size() != 0)
        return;
    SaveUndo(m_snapshotTypes.get(), QStringLiteral("Init SnapshotTypes"));
    if (IKRObject* type = m_snapshotTypes->InsertNewKRObject(BO_END_POS))
        type->GetLabelValue()->SetText(QStringLiteral("(default)"));
}

// Returns the logic with this number and makes it if needed, so callers need not look first. Null
// means the insertion failed.
IKRObject* TGlobalData::AddGlobalLogic(quint32 number)
{
    if (IKRObject* existing = m_logics->GetKRObjectByID(number))
        return existing;
    SaveUndo(m_logics.get(), QStringLiteral("Add Global Logic"));
    IKRObject* logic = m_logics->InsertNewKRObject(BO_END_POS);
    if (!logic)
        return nullptr;
    logic->AsBO()->SetID(number, sidNormal);
    m_logics->Sort(1);
    return logic;
}

// Unused means no label, source 0 and no tag. A number that is not in the list gives false.
bool TGlobalData::CanDeleteGlobalLogic(quint32 number)
{
    auto* logic = dynamic_cast<TGlobalLogic*>(m_logics->GetByID(number));
    return logic && RawLabel(logic).isEmpty() && logic->GetSource() == 0 && !IsTagged(logic);
}

// Tests again by itself, so a caller that skipped the check cannot lose a logic in use. Undo is
// saved after the test, so a refused call leaves no undo entry.
bool TGlobalData::DeleteGlobalLogic(quint32 number)
{
    if (!CanDeleteGlobalLogic(number))
        return false;
    SaveUndo(m_logics.get(), QStringLiteral("Delete Global Logic"));
    RemoveElement(m_logics.get(), number);
    return true;
}

// Works like AddGlobalLogic, but without sorting: a new pot stays at the end of the list.
IKRObject* TGlobalData::AddGlobalPot(quint32 number)
{
    if (IKRObject* existing = m_pots->GetKRObjectByID(number))
        return existing;
    SaveUndo(m_pots.get(), QStringLiteral("Add Global Potentiometer"));
    IKRObject* pot = m_pots->InsertNewKRObject(BO_END_POS);
    if (pot)
        pot->AsBO()->SetID(number, sidNormal);
    return pot;
}

bool TGlobalData::CanDeleteGlobalPot(quint32 number)
{
    auto* pot = dynamic_cast<TGlobalPot*>(m_pots->GetByID(number));
    return pot && RawLabel(pot).isEmpty() && pot->GetSourcePot() == 0 && !IsTagged(pot);
}

bool TGlobalData::DeleteGlobalPot(quint32 number)
{
    if (!CanDeleteGlobalPot(number))
        return false;
    SaveUndo(m_pots.get(), QStringLiteral("Delete Global Pot"));
    RemoveElement(m_pots.get(), number);
    return true;
}

IKRObject* TGlobalData::AddGlobalLabel(quint32 number)
{
    if (IKRObject* existing = m_labels->GetKRObjectByID(number))
        return existing;
    SaveUndo(m_labels.get(), QStringLiteral("Add Global Label"));
    IKRObject* label = m_labels->InsertNewKRObject(BO_END_POS);
    if (label)
        label->AsBO()->SetID(number, sidNormal);
    return label;
}

bool TGlobalData::CanDeleteGlobalLabel(quint32 number)
{
    IKRObject* label = m_labels->GetKRObjectByID(number);
    if (!label || !RawLabel(label).isEmpty())
        return false;
    // A global label can hold data in three more properties; one that is set is enough to keep the
    // label from being deleted.
    if (NumberSet(label, QStringLiteral("MasterDevice")) || TextSet(label, QStringLiteral("Value")) ||
        TextSet(label, QStringLiteral("Name")))
        return false;
    return !IsTagged(label);
}

bool TGlobalData::DeleteGlobalLabel(quint32 number)
{
    if (!CanDeleteGlobalLabel(number))
        return false;
    SaveUndo(m_labels.get(), QStringLiteral("Delete Global Label"));
    RemoveElement(m_labels.get(), number);
    return true;
}

// Picks a subscriber number across the resources, preferring the one after the highest in use.
// With low 100 and high 200, the numbers 100 and 150 in use give 151, not the gap at 101; with 200
// in use as well, the search falls back to the first gap and gives 101. Without resources the
// result is 0, and 0xFFFFFFFF means that the range is full.
quint32 TGlobalData::FindFreeSubscriberNumber(quint32 low, quint32 high)
{
    if (m_resources->Size() == 0)
        return 0;
    std::set<quint32> used;
    quint32 highest = low;
    for (quint32 r = 0; r < m_resources->Size(); ++r) {
        auto* resource = dynamic_cast<TGlobalResource*>(m_resources->GetByIndex(r));
        if (!resource)
            continue;
        TKRObjectVec* subscribers = resource->GetSubscribers();
        for (quint32 s = 0; s < subscribers->Size(); ++s) {
            const quint32 number = subscribers->GetByIndex(s)->GetID();
            used.insert(number);
            if (number > highest)
                highest = number;
        }
    }
    if (highest > low && highest < high)
        return highest + 1;
    // The counter has 64 bits so that the loop ends even with high at 0xFFFFFFFF, where a 32-bit
    // one would wrap to 0.
    for (quint64 n = low; n <= high; ++n) {
        if (!used.count(quint32(n)))
            return quint32(n);
    }
    return 0xFFFFFFFF;
}

void TGlobalData::ReregisterSubscribers()
{
    for (quint32 r = 0; r < m_resources->Size(); ++r) {
        if (auto* resource = dynamic_cast<TGlobalResource*>(m_resources->GetByIndex(r)))
            resource->ReregisterSubscribers();
    }
}

// Adds the other project's logics under their own numbers. A number that exists here is not
// overwritten: if label or source differ, a message goes into the report and the own logic stays.
// The early return for a missing or identical list also skips the talkback matrix.
void TGlobalData::ImportGlobalLogics(IGlobalData* other, QString& report)
{
    TKRObjectVec* theirs = other ? other->GetGlobalLogics() : nullptr;
    if (!theirs || theirs == m_logics.get())
        return;
    for (quint32 i = 0; i < theirs->Size(); ++i) {
        auto* imported = dynamic_cast<TGlobalLogic*>(theirs->GetByIndex(i));
        if (!imported)
            continue;
        const quint32 number = imported->GetID();
        if (auto* own = dynamic_cast<TGlobalLogic*>(m_logics->GetByID(number))) {
            if (RawLabel(own) != RawLabel(imported) || own->GetSource() != imported->GetSource())
                report += QString::asprintf(MismatchFormat, int(number));
            continue;
        }
        IKRObject* added = m_logics->InsertNewKRObject(BO_END_POS);
        if (!added)
            continue;
        added->AsBO()->SetID(number, sidNormal);
        if (auto* logic = dynamic_cast<TGlobalLogic*>(added))
            logic->AssignFrom(imported);
    }
    m_logics->Sort(1);
    IKRObject* otherTalkback = other->GetTalkbackSystem();
    auto* own = dynamic_cast<ITalkbackSystem*>(m_talkback.get());
    auto* theirsTalkback = otherTalkback ? dynamic_cast<ITalkbackSystem*>(otherTalkback) : nullptr;
    if (own && theirsTalkback && own != theirsTalkback)
        own->ImportMatrix(theirsTalkback, report);
}

std::vector<IDeviceItem*> TGlobalData::GetEncoderItems()
{
    std::vector<IDeviceItem*> items;
    items.reserve(m_pots->Size());
    for (quint32 i = 0; i < m_pots->Size(); ++i) {
        if (auto* pot = dynamic_cast<TGlobalPot*>(m_pots->GetByIndex(i)))
            items.push_back(pot->AsDeviceItem());
    }
    return items;
}

// Turns the control's wish for a font (merge, keep, import) into what is possible and reports the
// outcome with the target font, or with null if there is none. Fonts the control does not list are
// passed over without a report.
void TGlobalData::ImportFonts(TKRObjectVec* source, ITFTImportExportControl* context)
{
    if (!source || !context)
        return;
    const quint32 maxFonts = GetConst(QStringLiteral("MAX_FONT_TYPES"), nullptr, DefaultMaxFonts);
    // Hashed once before the loop, so a merge matches fonts the project had before this import,
    // not ones added by it.
    std::vector<std::pair<quint32, IKRObject*>> existing;
    for (quint32 i = 0; i < m_fonts->Size(); ++i) {
        if (IKRObject* font = m_fonts->GetKRObject(i))
            existing.emplace_back(FontHash(font), font);
    }
    for (quint32 i = 0; i < source->Size(); ++i) {
        IKRObject* font = source->GetKRObject(i);
        if (!font)
            continue;
        const quint32 sourceID = font->AsBO()->GetID();
        // Only the fonts the control lists take part.
        quint32 decision = ITFTImportExportControl::StateImport;
        if (!context->GetElem(ITFTImportExportControl::KindFont, sourceID, decision))
            continue;
        IKRObject* target = nullptr;
        if (decision == ITFTImportExportControl::StateMerge) {
            // The first font with the same hash is taken. Without one, the merge turns into an
            // import while there is room, otherwise into StateNone.
            const quint32 hash = FontHash(font);
            for (const auto& [crc, candidate] : existing) {
                if (crc == hash) {
                    target = candidate;
                    break;
                }
            }
            if (!target)
                decision = m_fonts->Size() < maxFonts ? ITFTImportExportControl::StateImport : ITFTImportExportControl::StateNone;
        }
        if (decision == ITFTImportExportControl::StateImport && !target) {
            // Outside ModeImport the decision is reported without making a font, so the target
            // stays null. A new font gets its options here; its other values are not set in this
            // loop.
            if (context->GetMode() == ITFTImportExportControl::ModeImport) {
                target = m_fonts->InsertNewKRObject(BO_END_POS);
                if (target)
                    target->AsPropertyManager()->SetPropUInt32(
                        QStringLiteral("__fontoptions"),
                        font->AsPropertyManager()->GetPropUInt32(QStringLiteral("__fontoptions")));
                else
                    decision = ITFTImportExportControl::StateNone;
            }
        } else if (decision == ITFTImportExportControl::StateKeep) {
            // Keep relies on the same ID in both lists; if this list lacks it, StateImport is
            // reported with a null target.
            target = m_fonts->GetKRObjectByID(sourceID);
            if (!target)
                decision = ITFTImportExportControl::StateImport;
        }
        ReportImportResult(*context, ITFTImportExportControl::KindFont, sourceID, decision, target ? target->AsClass() : nullptr);
    }
    TBlockFilterRefSystem(16, 1).Write(u"Fonts", m_fonts.get());
}

// Gives ID value and description for the logics that have a number, in the list's order.
QList<QPair<quint32, QString>> TGlobalData::GetGlobalLogicIDs()
{
    QList<QPair<quint32, QString>> ids;
    for (quint32 i = 0; i < m_logics->Size(); ++i) {
        auto* logic = dynamic_cast<TGlobalLogic*>(m_logics->GetByIndex(i));
        if (!logic)
            continue;
        // One without a number has no ID to list: its value 0 would be written as the ID 0xffffffff.
        quint16 address = 0;
        if (!logic->GetAddress(address))
            continue;
        const TLogicID id = logic->GetLogicProviderID()->GetLogicID();
        ids.append({id.GetValue(), id.GetDescription(false, true)});
    }
    return ids;
}

} // namespace Krd_ns

/*
 * Keeps the colour codes of one palette complete: palette 0 fills itself from the built-in table,
 * another palette copies the IDs it lacks from palette 0. The constructor makes the ID provider,
 * then the colour vector, then completes the colours, and UpdateHWData repeats that last step.
 * Palette 0 is found through the parent list, so it is known only when the parent is a
 * TColorPalettes. Importing matches colours by hash and adds new ones through that list, which
 * gives them the same ID in its palettes. The export name, built from the palette ID when empty,
 * also feeds the palette hash.
 */
#include "ColorPalette.h"

#include "ColorCode.h"
#include "ColorPalettes.h"
#include "ITFTImportExportControl.h"
#include "IDSchemes.h"
#include "IKRProject.h"

#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "BlockFilterRefSystem.h"
#include "IQuorApp.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include "Crc32.h"
#include "WideFormat.h"

#include <map>
#include <vector>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 PaletteSchema = 35;

// CRC-32 over the UTF-16 code units, low byte first whatever the byte order of the machine: "A"
// goes in as 41 00. Hashes of equal text can therefore be compared between projects.
quint32 TextCRC(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return Crc32Buffer(bytes.constData(), size_t(bytes.size()));
}

} // namespace

const TObjectIDSchema* TColorPalette::Schema()
{
    // Looked up on the first call only; the answer, null included, is kept for the rest of the
    // run, so users of the schema test it for null.
    static const TObjectIDSchema* schema = FindIDSchema(PaletteSchema, QStringLiteral("Color Palette"));
    return schema;
}

TColorPalette::TColorPalette(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TColorPalette"), false, 0),
      m_exportID(static_cast<IBlockObject*>(this), LabelMaxLength, QString(), 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // Label and ExportID are exposed through their storage, QuorMode through a getter with an
    // empty setter slot.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(TKRObject::GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("ExportID"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_exportID)), taccDirect(), tpresDefault()},
        {QStringLiteral("QuorMode"), *ttypBool(), tstorLocal(),
         tacc(taccfct::Bind(this, &TColorPalette::GetQuorModeProp), taccfct()), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    // The ID space comes from the parent list, so that sibling palettes draw from one space.
    // Without a project or such a list the provider gets null for it.
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
    m_colors = std::make_unique<TKRObjectVec>(&TColorCode::ClassID, this, ColorsID, u"ColorCode", 0);
    // Needs the colour vector made just before. The new palette is usually not in its parent's
    // list yet: the first one finds no palette 0 there and takes the built-in table.
    CompleteColors();
}

TColorPalette::~TColorPalette()
{
    // The colour codes go first, while the provider and the export name of their palette still
    // exist.
    m_colors.reset();
    m_provider.reset();
}

IItemIDProvider* TColorPalette::GetItemIDProvider()
{
    return m_provider.get();
}

quint32 TColorPalette::GetPaletteID() const
{
    return GetID();
}

TColorCode* TColorPalette::GetColorCode(quint32 id) const
{
    return dynamic_cast<TColorCode*>(m_colors->GetByID(id));
}

IIDSpace* TColorPalette::GetColorCodeIDSpace()
{
    return m_colors->GetIDSpace();
}

TColorPalette* TColorPalette::FindDefaultPalette() const
{
    // Searches by ID, not by position. For palette 0 itself the answer is this object once it is
    // in the list, which is why callers compare the result with this.
    auto* palettes = dynamic_cast<TColorPalettes*>(GetParent());
    return palettes ? palettes->FindPaletteByID(0) : nullptr;
}

void TColorPalette::SetDefaultExportName()
{
    // A name that is already there stays. Palette 0 becomes "Color_Scheme_1", palette 4
    // "Color_Scheme_5".
    if (GetExportID().isEmpty())
        SetExportID(platform::WideFormat::sprintf(ExportNameFormat, GetPaletteID() + 1));
}

// Can run repeatedly: colour codes are added or refreshed here, never removed. An ID that a
// palette other than 0 already has keeps its value.
void TColorPalette::CompleteColors()
{
    TColorPalette* master = FindDefaultPalette();
    if (master && master != this && master->GetPaletteID() == 0) {
        for (quint32 i = 0; i < master->m_colors->Size(); ++i) {
            auto* code = dynamic_cast<TColorCode*>(master->m_colors->GetByIndex(i));
            // Only missing IDs are copied, so the palette's own values survive. The copy takes ID
            // and value alone, since label, export name and preferred mark are read from the
            // master.
            if (!code || GetColorCode(code->GetID()))
                continue;
            auto* added = new TColorCode(m_colors.get());
            m_colors->InsertElem(BO_END_POS, added, false);
            added->SetID(code->GetID(), sidNormal);
            // A given ID, unlike a drawn or a read one, does not make the provider findable.
            added->GetItemIDProvider()->Activate();
            added->SetRGBValue(code->GetRGBValue());
        }
        TBlockFilterRefSystem pass(16, 1);
        pass.Write(u"ColorScheme", this);
        return;
    }
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    for (const TColorCode::TBuiltIn& row : TColorCode::BuiltInColors()) {
        TColorCode* code = GetColorCode(row.ID);
        bool named = true;
        // An existing colour code of palette 0 is reset only where it is fixed: the value for a
        // fixed colour, label and export name for a fixed name. Other edits of the user remain. A
        // new one gets everything from the table.
        if (code) {
            if (code->IsFixColor())
                code->SetRGBValue(row.RGB);
            named = code->IsFixName();
        } else {
            code = new TColorCode(m_colors.get());
            m_colors->InsertElem(BO_END_POS, code, false);
            code->SetID(row.ID, sidNormal);
            // Keys and displays find their colour codes only among active providers.
            code->GetItemIDProvider()->Activate();
            code->SetPreferred(row.Preferred);
            code->SetRGBValue(row.RGB);
        }
        if (!named)
            continue;
        const QString label =
            database ? database->Translate(database->GetDefineName(QStringLiteral("KeyColorCode"), qint32(row.ID)))
                     : QString();
        code->SetLabel(label);
        code->SetExportID(QString::fromLatin1(row.ExportName));
    }
}

bool TColorPalette::IsBuiltInColor(quint32 id)
{
    return TColorCode::FindBuiltIn(id) != nullptr;
}

bool TColorPalette::HasUserColors()
{
    // Goes by the built-in table, not by the ID range: an ID below 32 that the table lacks counts
    // here but not in CountUserColors.
    for (quint32 i = 0; i < m_colors->Size(); ++i) {
        IBlockObject* code = m_colors->GetByIndex(i);
        if (code && !IsBuiltInColor(code->GetID()))
            return true;
    }
    return false;
}

quint32 TColorPalette::CountUserColors()
{
    quint32 count = 0;
    for (quint32 i = 0; i < m_colors->Size(); ++i) {
        IBlockObject* code = m_colors->GetByIndex(i);
        // A null element becomes ID 0, which lies outside 32 to 63 and is not counted.
        const quint32 id = code ? code->GetID() : 0;
        if (id >= TColorCode::FirstUserColor && id <= TColorCode::MaxColorCodes)
            ++count;
    }
    return count;
}

quint32 TColorPalette::FreeUserColors()
{
    const quint32 used = CountUserColors();
    // The comparison keeps the unsigned subtraction from wrapping: 5 user colours leave 26, 31 or
    // more leave 0.
    return used >= MaxUserColors ? 0 : MaxUserColors - used;
}

quint32 TColorPalette::GetPaletteHash()
{
    // With an export name the colours play no part, so two palettes of the same name match
    // whatever their values. Only without a name is the text built from the colours in list order;
    // ID 32 with value 255 adds "RGB20(255)", the ID being hexadecimal and the value decimal.
    QString text = GetExportID();
    if (text.isEmpty()) {
        // Over the real (ID, value) pairs: counting up to the number of colour
        // codes would miss IDs above that number and hash the gaps 11-14 instead.
        for (quint32 i = 0; i < m_colors->Size(); ++i) {
            IBlockObject* code = m_colors->GetByIndex(i);
            if (!code)
                continue;
            const quint32 id = code->GetID();
            text += platform::WideFormat::sprintf(u"RGB%x(%u)", id, GetColor(id));
        }
    }
    return TextCRC(text);
}

bool TColorPalette::SetColor(quint32 id, quint32 argb)
{
    TColorCode* code = GetColorCode(id);
    // False for a missing ID as well as for a value that SetRGBValue turns down; the trace is
    // written in either case.
    const bool result = code && code->SetRGBValue(argb);
    internal::Trace(TraceSetColor, platform::WideFormat::sprintf(u"SetColor Pal(%u) Idx(%u) Val(%x) Result(%d)",
                                                                 GetPaletteID(), id, argb, int(result)));
    return result;
}

quint32 TColorPalette::GetColor(quint32 id)
{
    TColorCode* code = GetColorCode(id);
    // A missing ID and a stored value of 0 give the same answer; use GetColorCode to tell them
    // apart.
    return code ? code->GetRGBValue() : 0;
}

// Runs in two modes: when importing it changes colours, otherwise it only works out and reports a
// decision per colour. The result is true in both, even with nothing to do; outcomes reach the
// caller through the importer.
bool TColorPalette::ImportColors(IColorPalette* source, ITFTImportExportControl* importer)
{
    auto* from = dynamic_cast<TColorPalette*>(source);
    if (!from || !importer)
        return true;
    const bool importing = importer->GetMode() == ITFTImportExportControl::ModeImport;
    std::map<quint32, TColorCode*> byHash;
    for (quint32 i = 0; i < m_colors->Size(); ++i) {
        if (auto* own = dynamic_cast<TColorCode*>(m_colors->GetByIndex(i)))
            byHash.emplace(own->GetColorHash(), own);
    }
    auto* palettes = dynamic_cast<TColorPalettes*>(GetParent());
    // A copy: adding colours to this palette must not disturb the walk over the source.
    std::vector<TColorCode*> sources;
    for (quint32 i = 0; i < from->m_colors->Size(); ++i) {
        if (auto* code = dynamic_cast<TColorCode*>(from->m_colors->GetByIndex(i)))
            sources.push_back(code);
    }
    for (TColorCode* code : sources) {
        const quint32 sourceID = code->GetID();
        quint32 decision = ITFTImportExportControl::StateMerge;
        // Merge is the decision going in. When the call answers false the colour is skipped
        // without a report.
        if (!GetImportState(*importer, ITFTImportExportControl::KindColor, sourceID, decision))
            continue;
        TColorCode* target = nullptr;
        if (decision == ITFTImportExportControl::StateMerge) {
            auto match = byHash.find(code->GetColorHash());
            if (match == byHash.end()) {
                decision = ITFTImportExportControl::StateImport;
            } else if (FreeUserColors() == 0) {
                decision = ITFTImportExportControl::StateNone;
            } else {
                target = match->second;
                if (importing)
                    target->SetRGBValue(code->GetRGBValue());
            }
        }
        // Keep looks for the same ID and leaves its value alone. If the ID is absent the colour
        // becomes an import, which the next block carries out, so this test has to come before it.
        if (decision == ITFTImportExportControl::StateKeep) {
            target = GetColorCode(sourceID);
            if (!target)
                decision = ITFTImportExportControl::StateImport;
        }
        if (decision == ITFTImportExportControl::StateImport && importing) {
            // Adding goes through the list, not this palette, because all palettes must share the
            // ID. The new ID may differ from sourceID. The answer is palette 0's colour code, or
            // null when no user colour is free, and then the colour is reported as not imported.
            target = palettes ? palettes->AddColor(code->GetRGBValue()) : nullptr;
            if (target) {
                target->SetLabel(code->GetLabel());
                // The source's tag is read from its own master and is missing without one; empty
                // text stands in.
                target->SetFunctionTag(code->GetFunctionTag().value_or(QString()));
            } else {
                decision = ITFTImportExportControl::StateNone;
            }
        }
        ReportImportResult(*importer, ITFTImportExportControl::KindColor, sourceID, decision, target ? target->AsClass() : nullptr);
    }
    return true;
}

qint16 TColorPalette::DoIOObject(TBlockFilter* filter)
{
    qint16 state = filter->GetIOState();
    const bool writing = filter->GetMode() == bfmWrite;
    // A reader that cannot tell the next block (the XML filter) skips the value group.
    if (writing || (filter->GetMode() == bfmRead && filter->PeekBlockID() == 1)) {
        TBlockFilter* values = filter;
        state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
        values->DoIOValue(u"ObjectLabel", TKRObject::GetLabelValue());
        values->DoIOValue(u"ExportID", &m_exportID);
        EndIOBlock(values);
    }
    // A values-only pass leaves out the colour codes; the state returned is then that of the value
    // group, or the filter's own when that was skipped too.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* colors = m_colors.get();
        state = filter->DoIONamedBO(u"&Colors", colors, ColorsID);
    }
    return state;
}

void TColorPalette::BeforeIO(TBlockFilter* filter)
{
    TKRXMLObject::BeforeIO(filter);
    // A name emptied since loading is filled in again before writing, except on palette 0.
    if (filter->GetMode() == bfmWrite && GetPaletteID() != 0)
        SetDefaultExportName();
}

void TColorPalette::InitNew()
{
    TKRXMLObject::InitNew();
    // The ID must be drawn before the name is built from it: ID 1 gives "Color_Scheme_2".
    m_provider->AssignNewID();
    SetDefaultExportName();
}

void TColorPalette::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    // A loaded palette brings its ID along, so the provider is activated instead of drawing a new
    // one as in InitNew.
    m_provider->Activate();
    SetDefaultExportName();
}

void TColorPalette::BeforeDelete()
{
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

bool TColorPalette::UpdateHWData(quint32 oldVersion, quint32 newVersion)
{
    TKRXMLObject::UpdateHWData(oldVersion, newVersion);
    // Adds colour codes that are missing and, on palette 0, sets fixed values and translated
    // labels again.
    CompleteColors();
    return true;
}

bool TColorPalette::GetQuorModeProp(TQuorPropertyData& value, const TQuorVarParam&)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // False when there is no application object.
    value = TQuorPropertyData(app && app->GetQuorMode() > 0);
    return true;
}

} // namespace Krd_ns

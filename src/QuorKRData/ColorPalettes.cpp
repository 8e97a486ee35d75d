/*
 * Manages the list of palettes and keeps their colour codes in step: a user colour is added to or
 * deleted from all of them in one call. One palette is active, and activating it points the
 * registered colour-code references at its provider. Importing matches whole palettes by hash,
 * hands their colours to TColorPalette::ImportColors, which may call back into AddColor here, and
 * finishes by activating palette 0. Palettes are reached either by list position or by palette ID,
 * and the two must not be mixed up.
 */
#include "ColorPalettes.h"

#include "ColorCode.h"
#include "ColorPalette.h"
#include "ITFTImportExportControl.h"
#include "IKRProject.h"

#include "BlockFilterRefSystem.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"

#include <map>
#include <vector>

namespace Krd_ns {

using namespace Bo_ns;

TColorPalettes::TColorPalettes(IBlockObject* parent, quint32 id)
    : TKRObjectVec(&TColorPalette::ClassID, parent, id, u"ColorPalette", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TColorPalettes::~TColorPalettes()
{
    // Not owned: the palettes belong to the base vector, which is destroyed after this, so the
    // pointer is dropped first.
    m_active = nullptr;
}

IBlockObject* TColorPalettes::NewElement()
{
    // The list as parent is what lets the constructor of the palette find palette 0 and the shared
    // ID space.
    return new TColorPalette(this);
}

TColorPalette* TColorPalettes::GetPalette(quint32 index)
{
    // The index is the position in the list, not the palette ID; past the end the answer is null.
    return index < Size() ? dynamic_cast<TColorPalette*>(GetByIndex(index)) : nullptr;
}

TColorPalette* TColorPalettes::FindPaletteByID(quint32 id)
{
    for (quint32 i = 0; i < Size(); ++i) {
        TColorPalette* palette = GetPalette(i);
        if (palette && palette->GetPaletteID() == id)
            return palette;
    }
    return nullptr;
}

TColorPalette* TColorPalettes::GetDefaultPalette()
{
    // Goes by position, unlike FindPaletteByID(0), which goes by ID.
    return GetPalette(0);
}

quint32 TColorPalettes::GetMaxPalettes()
{
    // Without a project the limit is DefaultMaxPalettes, 5, the same value that is handed to
    // GetConst as its default.
    auto* project = dynamic_cast<IKRObject*>(GetProject());
    return project ? project->GetConst(QStringLiteral("MAX_COLOR_PALETTES"), nullptr, DefaultMaxPalettes)
                   : DefaultMaxPalettes;
}

void TColorPalettes::EnsureDefaultPalette()
{
    if (Size() != 0)
        return;
    auto* palette = dynamic_cast<TColorPalette*>(InsertNew(BO_END_POS));
    if (!palette)
        return;
    palette->SetLabel(QStringLiteral("(Default)"));
    SetActivePalette(palette->GetItemIDProvider());
}

// Works in three steps: insert a colour code in each palette, check that all drew the same ID,
// then set the value. Only palette 0 is asked for free room, as the palettes hold the same IDs.
TColorCode* TColorPalettes::AddColor(quint32 argb)
{
    TColorPalette* master = GetDefaultPalette();
    if (!master || master->FreeUserColors() == 0)
        return nullptr;
    std::vector<std::pair<TColorPalette*, IBlockObject*>> added;
    bool sameID = true;
    quint32 id = 0;
    for (quint32 i = 0; i < Size(); ++i) {
        TColorPalette* palette = GetPalette(i);
        if (!palette)
            continue;
        IBlockObject* code = palette->GetColors()->InsertNew(BO_END_POS);
        if (!code)
            continue;
        // The first colour code sets the ID that the others are compared with, so this must run
        // before it is put into the list.
        if (added.empty())
            id = code->GetID();
        sameID = sameID && code->GetID() == id;
        added.emplace_back(palette, code);
    }
    // Every palette must hold the same set of IDs, all of them user colours.
    if (added.empty() || !sameID || id < TColorCode::FirstUserColor || id > TColorCode::MaxColorCodes) {
        // All or nothing: if three palettes drew 40, 40 and 41, all three new colour codes are
        // deleted again and the caller gets null.
        for (auto& [palette, code] : added)
            palette->GetColors()->Delete(code);
        return nullptr;
    }
    for (auto& [palette, code] : added)
        palette->SetColor(id, argb);
    return master->GetColorCode(id);
}

void TColorPalettes::DeleteColor(quint32 id)
{
    for (quint32 i = 0; i < Size(); ++i) {
        TColorPalette* palette = GetPalette(i);
        // A palette that lacks the ID is passed over.
        if (TColorCode* code = palette ? palette->GetColorCode(id) : nullptr)
            palette->GetColors()->Delete(code);
    }
}

void TColorPalettes::SetActivePalette(IItemIDProvider* provider)
{
    TColorPalette* palette = provider ? dynamic_cast<TColorPalette*>(provider->GetOwner()) : nullptr;
    const TObjectIDSchema* schema = TColorPalette::Schema();
    // Three cases fall back to palette 0: no provider, the schema's none value, and a provider
    // whose owner is not a palette. The provider is replaced along with the palette, because the
    // references below receive the provider.
    if (!provider || (schema && provider->GetID() == schema->DefaultID) || !palette) {
        palette = FindPaletteByID(0);
        provider = palette ? palette->GetItemIDProvider() : nullptr;
    }
    // Set before the register is consulted, so the active palette changes even when there is no
    // project or no reference to update. It is null if palette 0 does not exist.
    m_active = palette;
    IKRProject* project = GetProject();
    IItemRegister* reg = project ? project->AsIR() : nullptr;
    TRegisteredValues* references = reg ? reg->GetReferenceSet(TColorCode::Schema()) : nullptr;
    if (!references)
        return;
    // Walks a copy, so that a change to the registered set during SetScope cannot disturb the
    // loop.
    const std::vector<IRegisteredValue*> snapshot = references->Snapshot();
    for (IRegisteredValue* value : snapshot) {
        if (auto* reference = dynamic_cast<IItemIDRefBase*>(value))
            reference->SetScope(provider);
    }
}

bool TColorPalettes::ImportPalettes(IColorPalettes* source, ITFTImportExportControl* importer)
{
    auto* from = dynamic_cast<TColorPalettes*>(source);
    if (!from || !importer)
        return true;
    const bool importing = importer->GetMode() == ITFTImportExportControl::ModeImport;
    const quint32 limit = GetMaxPalettes();
    // Filled before anything is inserted: palettes made during this run are not merge targets for
    // later sources. Of two palettes with the same hash the first is kept.
    std::map<quint32, TColorPalette*> byHash;
    for (quint32 i = 0; i < Size(); ++i) {
        if (TColorPalette* own = GetPalette(i))
            byHash.emplace(own->GetPaletteHash(), own);
    }
    std::vector<TColorPalette*> sources;
    for (quint32 i = 0; i < from->Size(); ++i) {
        if (TColorPalette* palette = from->GetPalette(i))
            sources.push_back(palette);
    }
    for (TColorPalette* palette : sources) {
        const quint32 sourceID = palette->GetPaletteID();
        // Palettes go in as import, whereas ImportColors starts its colours as merge. A false
        // answer skips the palette without a report.
        quint32 decision = ITFTImportExportControl::StateImport;
        if (!GetImportState(*importer, ITFTImportExportControl::KindPalette, sourceID, decision))
            continue;
        TColorPalette* target = nullptr;
        bool create = decision == ITFTImportExportControl::StateImport;
        if (decision == ITFTImportExportControl::StateMerge) {
            auto match = byHash.find(palette->GetPaletteHash());
            if (match != byHash.end()) {
                target = match->second;
                if (importing)
                    target->ImportColors(palette, importer);
            } else {
                decision = Size() < limit ? ITFTImportExportControl::StateImport : ITFTImportExportControl::StateNone;
            }
        } else if (decision == ITFTImportExportControl::StateKeep) {
            target = FindPaletteByID(sourceID);
            if (!target)
                decision = ITFTImportExportControl::StateImport;
        }
        if (create && importing) {
            // The list never grows beyond its limit, and a palette that got no ID of its own is not kept.
            TColorPalette* made = Size() < limit ? dynamic_cast<TColorPalette*>(InsertNew(BO_END_POS)) : nullptr;
            const TObjectIDSchema* schema = TColorPalette::Schema();
            // A new palette is deleted again when its ID lies above the schema's last one or
            // occurs more than once in the list; the source is then reported as not imported, as
            // it is when the list is full.
            if (made && schema &&
                (made->GetPaletteID() > schema->LastID || Count(made->GetPaletteID(), false) != 1)) {
                Delete(made);
                made = nullptr;
            }
            target = made;
            if (target) {
                target->SetLabel(palette->GetLabel());
                // With the source's export name, unless that is empty, a later import finds this
                // palette by its hash.
                target->SetExportID(palette->GetExportID());
                // The constructor has already copied palette 0's colour codes, so colours known by
                // hash only take over their value here.
                target->ImportColors(palette, importer);
            } else {
                decision = ITFTImportExportControl::StateNone;
            }
        }
        // The analysis enters the palette's colours too: the import is refused when they do not fit
        // into the colour codes that all palettes share.
        if (!importing && decision != ITFTImportExportControl::StateNone) {
            // A palette found by merge or keep is examined itself; for one that would have to be
            // created palette 0 stands in. ImportColors changes no colour in this mode.
            if (TColorPalette* probe = target ? target : GetDefaultPalette())
                probe->ImportColors(palette, importer);
        }
        ReportImportResult(*importer, ITFTImportExportControl::KindPalette, sourceID, decision,
                           target ? target->AsClass() : nullptr);
    }
    if (IKRProject* project = GetProject()) {
        if (auto* root = dynamic_cast<IBlockObject*>(project)) {
            TBlockFilterRefSystem pass(16, 1);
            pass.Write(u"Palettes", root);
        }
    }
    // Palette 0 becomes the active one, whichever was active before, and the references are scoped
    // to it.
    TColorPalette* master = FindPaletteByID(0);
    SetActivePalette(master ? master->GetItemIDProvider() : nullptr);
    return true;
}

} // namespace Krd_ns

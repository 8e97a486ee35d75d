/*
 * Models one TFT screen: its controls on a cell grid, the keys those controls carry, and the
 * properties that choose its type, design and background. The view type drives the rest, since its
 * list entry supplies width, height, key limit and default design, and these are refreshed when
 * the type changes and after each load or save. Area tests, the grid map and scaling are all
 * computed from the control list. Changes to the view or its controls clear m_pictureValid. Views
 * from files older than ButtonsInControlsVersion are converted once the project has loaded.
 */
#include "TFTView.h"

#include "IBaseDevice.h"
#include "GlobalData.h"
#include "BulkUpdate.h"
#include "IDSchemes.h"
#include "IIOUnit.h"
#include "IKRProject.h"
#include "IKey.h"
#include "ITFTScheme.h"
#include "KRFlexKeyPosButtonRefs.h"
#include "KRObjectVec.h"
#include "TFTControl.h"
#include "TFTListEntry.h"

#include "Crc32.h"
#include "TQuorBitmap.h"

#include "BlockFilter.h"
#include "IItemRegister.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TBAutoLock.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

const QString ViewTypeName = QStringLiteral("viewtype");
const QString DesignTypeName = QStringLiteral("DesignType");
const QString GroupIDName = QStringLiteral("GroupID");
const QString BGImageName = QStringLiteral("BGImage");
const QString ViewTypeDef = QStringLiteral("KR5_TFT_VIEWTYPE");
const QString PreviewDef = QStringLiteral("KR5_TFT_PREVIEW");
constexpr int GridCells = ITFTView::GridSize * ITFTView::GridSize;

// Looked up on the first call and kept in a static, so later views share the same schema pointer.
const TObjectIDSchema* ViewSchema()
{
    static const TObjectIDSchema* schema = FindIDSchema(26, QStringLiteral("TFT View"));
    return schema;
}

// Callback for the project's after-load list. The cast is unchecked, so data must be the TTFTView
// pointer that DoIOObject registers.
void ConvertOldButtonsProc(void* data)
{
    static_cast<TTFTView*>(data)->ConvertOldButtons();
}

} // namespace

// The controls must exist before SetCarriers, and the flex key references before
// DeclareProperties, which stores a pointer to them in a property. The item ID comes from the
// parent list's ID space if the parent is such a list.
TTFTView::TTFTView(IBlockObject* parent) : TKeyCarrierCollector(parent, nullptr, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"TFTVIEW");
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, ViewSchema(),
                                                   list ? list->GetIDSpace() : nullptr);
    m_controls = std::make_unique<TKRObjectVec>(&TTFTControl::ClassID, this, ControlsID, u"TFTCONTROL", 0);
    // The view's keys are those of its controls, one each.
    SetCarriers(m_controls.get());
    m_flexKeyRefs = std::make_unique<TKRFlexKeyPosButtonRefs>(this, FlexKeyPosButtonRefsID);
    DeclareProperties();
}

TTFTView::~TTFTView()
{
    // Detached first so that the base class does not keep a pointer to the control list that is
    // freed next.
    SetCarriers(nullptr);
    m_controls.reset();
    m_flexKeyRefs.reset();
    m_provider.reset();
    // The background is a raw pointer inside an atomic, so it has to be deleted by hand.
    delete m_background.exchange(nullptr);
}

// Binds the properties to their storage. GroupID lives in m_options, so the Options value in
// DoIOObject carries it and it is not stored on its own.
void TTFTView::DeclareProperties()
{
    const tacc viewTypeAccess(TPropEventFn(), [this](IQuorProperty*, const TQuorPropertyData&,
                                                     const TQuorPropertyData&, int phase) {
        // The handler is called in several phases; only phase 2 refreshes what depends on the
        // type.
        if (phase == 2)
            OnViewTypeChanged();
    });
    // The preview palette belongs to the project's global data, not to the view, so setting it on
    // one view changes it for all views of the project. Without global data it reads 255 and
    // setting it fails.
    const tacc paletteAccess = tacc::GetterSetter(
        this,
        [this](TQuorPropertyData& value) {
            IKRProject* project = GetProject();
            auto* settings = project ? dynamic_cast<TQuorPropertyManager*>(project->GetGlobalData()) : nullptr;
            const unsigned int palette =
                settings ? settings->GetPropUInt32(QStringLiteral("TFTPreviewPalette")) : 255u;
            value = TQuorPropertyData(palette);
            return true;
        },
        [this](TQuorPropertyData& value) {
            IKRProject* project = GetProject();
            auto* settings = project ? dynamic_cast<TQuorPropertyManager*>(project->GetGlobalData()) : nullptr;
            return settings && settings->SetPropUInt32(QStringLiteral("TFTPreviewPalette"), static_cast<unsigned int>(value)) >= 0;
        });
    TQuorPropertyInfoTypesEx set[] = {
        {ViewTypeName, ttyp(ViewTypeDef, this, TQuorVarParam()), *tstorLocalStored(), viewTypeAccess,
         tpresDefault()},
        {GroupIDName, *ttypUInt8(), tstor(&m_options, 0, 8), taccDirect(), tpresDefault()},
        {DesignTypeName, ttyp(PreviewDef, this, TQuorVarParam()), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
        {QStringLiteral("__TFTPreviewPalette"), ttyp(QStringLiteral("KR5_PALETTE2"), this, TQuorVarParam()),
         *tstorLocal(), paletteAccess, tpresDefault()},
        {QStringLiteral("BGPosition"), *ttypUInt16(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {BGImageName, ttyp(QStringLiteral("KR5_RES_PICTURE"), this, TQuorVarParam()), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("FlexKeyPosButtons"), ttyp(TKRXMLObject::ClassID(), TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_flexKeyRefs.get())), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- stored layout --------------------------------------------------------------------------

qint16 TTFTView::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    if (IQuorProperty* property = FindProperty(ViewTypeName, false))
        values->DoIOProperty(property);
    // Kept under its old name because ConvertOldButtons hands this ID to the controls of older
    // files.
    values->DoIOUInt16(u"KeysProviderIDDummy", m_keysProviderID);
    values->DoIOUInt8(u"MaxKeys", m_maxKeys);
    values->DoIOUInt32(u"Options", m_options);
    for (const QString& name : {DesignTypeName, QStringLiteral("BGPosition"), BGImageName})
        if (IQuorProperty* property = FindProperty(name, false))
            values->DoIOProperty(property);
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* keys = GetKeys();
        filter->DoIONamedBO(u"&Keys", keys, 2);
        IBlockObject* controls = m_controls.get();
        filter->DoIONamedBO(u"&Controls", controls, ControlsID);
        IBlockObject* refs = m_flexKeyRefs.get();
        filter->DoIONamedBO(u"FlexKeyPosButtonRefs", refs, FlexKeyPosButtonRefsID);
    }
    // Runs after the values are in, since it needs the view type. It also replaces the MaxKeys
    // value just read with the one from the list entry, or with 0 if there is no entry.
    UpdateFromViewType();
    // The conversion is put off until the project has loaded, because it looks at the device's IO
    // units and the project's preview list, which may not be there while this view is being read.
    if (reading && filter->IsFileVersionBelow(ButtonsInControlsVersion))
        if (IKRProject* project = GetProject())
            project->AddAfterLoadProc(ButtonsInControlsVersion, {&ConvertOldButtonsProc, this});
    return state;
}

QString TTFTView::GetDefaultLabel() const
{
    return QStringLiteral("(%1 %2)").arg(GetTypeName()).arg(GetID());
}

IItemIDProvider* TTFTView::GetItemIDProvider()
{
    return m_provider.get();
}

// The ID is assigned here and not in the constructor, so a view that is constructed in order to be
// read does not use up a new ID.
void TTFTView::InitNew()
{
    TKeyCarrierCollector::InitNew();
    m_provider->AssignNewID();
}

// The controls go while the view is still complete, then the item ID is given back, and the base
// class finishes.
void TTFTView::BeforeDelete()
{
    m_controls->Clear();
    m_provider->Release();
    TKeyCarrierCollector::BeforeDelete();
}

bool TTFTView::CanUpdateHWData(quint32, quint32)
{
    return true;
}

// ---- view type ------------------------------------------------------------------------------

bool TTFTView::UpdateFromViewType()
{
    IKRObject* entry = FindTFTListEntry(this, ViewTypeDef, GetPropUInt32(ViewTypeName));
    const quint8 width = quint8(TFTEntryAttribute(entry, QStringLiteral("Width"), 0));
    const quint8 height = quint8(TFTEntryAttribute(entry, QStringLiteral("Height"), 0));
    m_maxKeys = quint8(TFTEntryAttribute(entry, QStringLiteral("MaxKeys"), 0));
    const bool changed = width != m_width || height != m_height;
    m_width = width;
    m_height = height;
    return changed;
}

// Setting the type also resets the design to the entry's default, or to 0 if the entry names none.
// An unknown type leaves the design alone but still clears the cached size.
bool TTFTView::OnViewTypeChanged()
{
    m_pictureValid.store(false);
    IKRObject* entry = FindTFTListEntry(this, ViewTypeDef, GetPropUInt32(ViewTypeName));
    if (entry)
        SetPropUInt32(DesignTypeName, quint32(TFTEntryAttribute(entry, QStringLiteral("Designtype"), 0)));
    return UpdateFromViewType();
}

// ---- controls -------------------------------------------------------------------------------

TTFTControl* TTFTView::ControlAt(quint32 index) const
{
    return index < m_controls->Size() ? dynamic_cast<TTFTControl*>(m_controls->GetByIndex(index)) : nullptr;
}

ITFTControl* TTFTView::GetControl(quint32 index)
{
    return ControlAt(index);
}

// The direct parent is the view list and the scheme is the list's parent. A view held anywhere
// else gets null.
ITFTScheme* TTFTView::GetScheme()
{
    IBlockObject* views = GetParent();
    return views ? dynamic_cast<ITFTScheme*>(views->GetParent()) : nullptr;
}

ITFTControl* TTFTView::AddControl(quint16 elemType, const TTFTRect& rect, ITFTControl*)
{
    m_pictureValid.store(false);
    // The undo state is taken before the insert, so undoing removes the new control.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_controls.get(), QStringLiteral("Add TFT Control"), QString(), QString());
    // Held until the function returns, so the control gets its type, position and size under the
    // same lock as its insertion.
    Quorutil_ns::TBAutoLock guard(m_controls.get(), true, "TTFTView::AddControl");
    auto* control = dynamic_cast<TTFTControl*>(m_controls->InsertNew(quint32(-1)));
    if (!control)
        return nullptr;
    control->SetElemType(elemType);
    control->SetPosition(rect.Left, rect.Top);
    control->SetSize(quint8(rect.Width()), quint8(rect.Height()));
    return control;
}

quint32 TTFTView::CountControlsOfType(quint16 elemType)
{
    quint32 count = 0;
    for (quint32 i = 0; i < m_controls->Size(); ++i)
        if (TTFTControl* control = ControlAt(i); control && control->GetElemType() == elemType)
            ++count;
    return count;
}

// Returns how many controls touch the rectangle, but hands one out only when the hit is unique:
// with two hits the count is 2 and found is null.
quint32 TTFTView::FindControlInRect(const TTFTRect& rect, ITFTControl** found)
{
    quint32 count = 0;
    ITFTControl* last = nullptr;
    for (quint32 i = 0; i < m_controls->Size(); ++i) {
        TTFTControl* control = ControlAt(i);
        if (control && control->Intersects(rect)) {
            ++count;
            last = control;
        }
    }
    if (found)
        *found = count == 1 ? last : nullptr;
    return count;
}

// Shrinks the rectangle around controls that span it and tells whether something usable is left.
// With a rectangle of 0 to 10 in both directions, a control over columns 6 to 12 and all rows
// moves Right to 6, and the answer is true with a width of 6. The caller's rectangle is changed
// even if the answer is false, so pass a copy if the original is still needed.
bool TTFTView::IsAreaFree(TTFTRect& rect, ITFTControl* ignore)
{
    bool free = true;
    for (quint32 i = 0; i < m_controls->Size() && free; ++i) {
        TTFTControl* control = ControlAt(i);
        if (!control || static_cast<ITFTControl*>(control) == ignore)
            continue;
        const TTFTRect other = control->GetRect(0);
        // A control that spans the tested rectangle in one direction cuts its part away.
        if (other.Top <= rect.Top && other.Bottom >= rect.Bottom) {
            if (other.Left <= rect.Left && other.Right > rect.Left)
                rect.Left = std::min(other.Right, rect.Right);
            else if (other.Right >= rect.Right && other.Left < rect.Right)
                rect.Right = std::max(other.Left, rect.Left);
        } else if (other.Left <= rect.Left && other.Right >= rect.Right) {
            if (other.Top <= rect.Top && other.Bottom > rect.Top)
                rect.Top = std::min(other.Bottom, rect.Bottom);
            else if (other.Bottom >= rect.Bottom && other.Top < rect.Bottom)
                rect.Bottom = std::max(other.Top, rect.Top);
        }
        // Tested against the rectangle after the cut, so a control that was just cut away no
        // longer counts. Right and bottom are exclusive, hence the minus 1 for the last cell.
        const bool corner = rect.Contains(other.Left, other.Top) || rect.Contains(other.Right - 1, other.Top) ||
                            rect.Contains(other.Left, other.Bottom - 1) ||
                            rect.Contains(other.Right - 1, other.Bottom - 1);
        free = !rect.IsEmpty() && !corner;
    }
    return free && rect.Width() > 0 && rect.Height() > 0;
}

// Maps between two different numberings and must be applied once only: 15 gives 4, but 4 itself
// gives 3. Codes not listed give 0.
quint8 TTFTView::TranslateKindCode(quint8 code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 5;
    case 15: return 4;
    default: return 0;
    }
}

// ---- grid map -------------------------------------------------------------------------------

void TTFTView::RebuildGridMap()
{
    // Row-major map with one control ID per cell. It starts out completely free, so cells of moved
    // or deleted controls do not linger.
    m_gridMap.assign(size_t(GridCells), FreeCell);
    for (quint32 i = 0; i < m_controls->Size(); ++i) {
        TTFTControl* control = ControlAt(i);
        if (!control)
            continue;
        const TTFTRect rect = control->GetRect(2);
        const qint32 left = rect.Left, top = rect.Top;
        qint32 width = rect.Width(), height = rect.Height();
        // A control whose top left cell is off the grid is left out as a whole; one that starts
        // inside is clipped. Starting at GridSize - 2 with a width of 5, it fills 2 columns.
        if (left < 0 || top < 0 || left >= GridSize || top >= GridSize)
            continue;
        if (left + width > GridSize)
            width = GridSize - left;
        if (top + height > GridSize)
            height = GridSize - top;
        const quint16 id = quint16(control->GetID());
        // Where controls overlap, the later one in the list owns the cell.
        for (qint32 y = top; y < top + height; ++y)
            std::fill_n(m_gridMap.begin() + y * GridSize + left, std::max(width, 0), id);
    }
}

// Without rebuild the map shows the controls as of the last rebuild, and before the first one all
// cells are free.
const quint16* TTFTView::GetGridMap(bool rebuild)
{
    if (m_gridMap.empty())
        m_gridMap.assign(size_t(GridCells), FreeCell);
    if (rebuild)
        RebuildGridMap();
    return m_gridMap.data();
}

ITFTControl* TTFTView::GetControlAt(qint32 x, qint32 y)
{
    if (x < 0 || y < 0 || x >= GridSize || y >= GridSize)
        return nullptr;
    // Rebuilt for each query, so the answer follows the current positions at the cost of a pass
    // over all controls.
    const quint16 id = GetGridMap(true)[y * GridSize + x];
    if (id == FreeCell)
        return nullptr;
    return dynamic_cast<ITFTControl*>(m_controls->GetByID(id));
}

// ---- scaling --------------------------------------------------------------------------------

bool TTFTView::CanScaleControls(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight,
                                bool& fits, bool& sizeOK)
{
    // The separators keep different sizes apart: 1 and 12 give 1_12, while 11 and 2 give 11_2.
    const QString key = QString::asprintf("%u_%u_%u_%u", oldWidth, newWidth, oldHeight, newHeight);
    const quint32 hash = Crc32Buffer(key.utf16(), size_t(key.size()) * 2);
    if (const auto it = m_scaleCache.find(hash); it != m_scaleCache.end())
        return it->second;
    bool answer = true;
    // CanScale stands left of the && so that every control is asked, even after one has refused. A
    // view without controls answers true.
    for (quint32 i = 0; i < m_controls->Size(); ++i)
        if (TTFTControl* control = ControlAt(i))
            answer = control->CanScale(oldWidth, newWidth, oldHeight, newHeight, fits, sizeOK) && answer;
    m_scaleCache[hash] = answer;
    return answer;
}

bool TTFTView::ScaleControls(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool force,
                             bool keep)
{
    m_pictureValid.store(false);
    bool changed = false;
    // Scale stands left of the || for the same reason: the other way round, scaling would stop
    // after the first control that changed.
    for (quint32 i = 0; i < m_controls->Size(); ++i)
        if (TTFTControl* control = ControlAt(i))
            changed = control->Scale(oldWidth, newWidth, oldHeight, newHeight, force, keep) || changed;
    return changed;
}

// ---- keys and the rest ----------------------------------------------------------------------

IKey* TTFTView::GetKey(quint32 number)
{
    auto* control = dynamic_cast<TTFTControl*>(m_controls->GetByID(number));
    return control ? control->GetKey() : nullptr;
}

Quorpaint_ns::TQuorBitmap* TTFTView::GetBackgroundBitmap()
{
    if (Quorpaint_ns::TQuorBitmap* held = m_background.load())
        return held;
    auto* made = new Quorpaint_ns::TQuorBitmap();
    Quorpaint_ns::TQuorBitmap* expected = nullptr;
    // Two threads may both get here. The one that loses deletes its own bitmap and returns the
    // winner's, which the failed exchange has put into expected. The strong form matters: a weak
    // one may fail without a winner and leave expected null.
    if (m_background.compare_exchange_strong(expected, made))
        return made;
    delete made;
    return expected;
}

// Created on first use and owned by the view; m_pictureValid is not consulted here.
Quorpaint_ns::TQuorBitmap* TTFTView::GetPicture()
{
    if (!m_picture)
        m_picture = std::make_unique<Quorpaint_ns::TQuorBitmap>();
    return m_picture.get();
}

bool TTFTView::NotifyChanged(IBlockObject* object)
{
    m_pictureValid.store(false);
    return TKeyCarrierCollector::NotifyChanged(object);
}

// Setting the type can reset the design through OnViewTypeChanged, so the design has to be copied
// after it or the source's choice would be lost.
void TTFTView::CopyViewValues(TTFTView* other)
{
    // The type first: it decides which design types and sizes are valid.
    for (const QString& name : {ViewTypeName, DesignTypeName, BGImageName}) {
        TQuorPropertyData value;
        if (other->GetPropertyValue(name, value))
            SetPropertyValue(name, value);
    }
    SetPropUInt8(GroupIDName, other->GetPropUInt8(GroupIDName));
    SetLabel(other->GetLabelValue()->GetText());
}

// Copies values, controls and flex key references; a source of another class or the view itself is
// ignored. The grid map is rebuilt last, when all controls are in place.
void TTFTView::AssignFrom(IQuorEditObject* source)
{
    m_pictureValid.store(false);
    auto* other = dynamic_cast<TTFTView*>(source);
    if (!other || other == this)
        return;
    CopyViewValues(other);
    for (quint32 i = 0; i < other->m_controls->Size(); ++i) {
        TTFTControl* from = other->ControlAt(i);
        if (!from)
            continue;
        if (auto* made = dynamic_cast<TTFTControl*>(AddControl(from->GetElemType(), from->GetRect(2), nullptr)))
            made->AssignFrom(from);
    }
    m_flexKeyRefs->CopyFrom(other->m_flexKeyRefs.get(), nullptr);
    RebuildGridMap();
}

// Brings a view from an older file up to date: picks the design that fits the device's screen,
// lets each control convert its button, then empties the old key list.
void TTFTView::ConvertOldButtons()
{
    TBulkUpdate bulk(GetProject());
    IBaseDevice* device = GetDevice();
    bool wide = false;
    if (device)
        for (IIOUnit* unit : device->GetIOUnits())
            if (auto* object = dynamic_cast<IKRObject*>(unit))
                wide = wide || object->GetConst(QStringLiteral("RESOURCE.WIDESCREEN"), object, 0) == 1;
    const bool fader = GetPropUInt32(ViewTypeName) == TVT_FADER;
    const quint32 design = wide ? (fader ? TPT_FADER3947 : TPT_MASTER3947) : (fader ? TPT_FADER3933 : TPT_MASTER3933);
    // The design changes only if the project's preview list knows it; otherwise the loaded one
    // stays.
    if (FindTFTListEntry(this, PreviewDef, design))
        SetPropUInt32(DesignTypeName, design);
    for (quint32 i = 0; i < m_controls->Size(); ++i)
        if (TTFTControl* control = ControlAt(i))
            control->ConvertOldButton(m_keysProviderID);
    if (IKRProject* project = GetProject())
        project->AddHistoryMessage(QStringLiteral("Converted TFT Buttons"), false);
    // Emptied only after every control has had its turn to convert.
    GetKeys()->Clear();
}

} // namespace Krd_ns

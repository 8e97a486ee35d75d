/*
 * Models one element of a TFT view, whose kind decides which properties, keys, logic addresses and
 * pots it has. The kind number in ElemType selects an XML definition, so much of the code asks
 * HasProperty first, and a change of kind must be followed by UpdateXMLDefinition. Property events
 * arrive in ExecuteXMLHandler, which clamps sizes, recounts button grids and labels pots.
 * DoIOObject sets m_readVersion for the length of a read, and the handlers use it to treat older
 * files differently. The view is found through the parent vector and may be absent.
 */
#include "TFTControl.h"

#include "IDSchemes.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IBaseDevice.h"
#include "ILogicProviderID.h"
#include "LogicProviderID.h"
#include "IEncoder.h"
#include "IPotProviderID.h"
#include "ITFTImportExportControl.h"
#include "ITFTScheme.h"
#include "KRObjectVec.h"
#include "Key.h"
#include "TFTListEntry.h"
#include "TFTView.h"

#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <cmath>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

const QString ElemTypeName = QStringLiteral("ElemType");
const QString ElemTypeDef = QStringLiteral("KR5_TFT_CONTROLTYPE");
const QString DefineNamespaceText = QString::fromLatin1(TTFTControl::DefineNamespace);
const QString GenericClassText = QString::fromLatin1(TTFTControl::GenericClassName);
const QString LeftName = QStringLiteral("Left");
const QString TopName = QStringLiteral("Top");
const QString WidthName = QStringLiteral("Width");
const QString HeightName = QStringLiteral("Height");
const QString FaderSelName = QStringLiteral("PFaderSel");
const QString LPIDName = QStringLiteral("LPID");
const QString PotProviderName = QStringLiteral("PotProviderID");
const QString KeyDataName = QStringLiteral("KeyData");
const QString Logic1Name = QStringLiteral("Logic1");

// The schema is looked up once, on first use, and that answer is kept for the rest of the run.
const TObjectIDSchema* ElementSchema()
{
    static const TObjectIDSchema* schema = FindIDSchema(45, QStringLiteral("TFT Elements"));
    return schema;
}

// A null object, or one that is not a TKRObject, gives an empty text.
QString LabelOf(IKRObject* object)
{
    auto* kro = object ? dynamic_cast<TKRObject*>(object->AsBO()) : nullptr;
    return kro ? kro->GetLabel() : QString();
}

// Matches anywhere in the text and ignores case, so one handler text can name several handlers at
// once.
bool HandlerNamed(const QString& text, const char* name)
{
    return text.contains(QLatin1String(name), Qt::CaseInsensitive);
}

} // namespace

// A missing link anywhere on the way from control to view to object ends in null.
Bo_ns::IBlockObject* TFTViewObjectOf(ITFTControl* control)
{
    ITFTView* view = control ? control->GetView() : nullptr;
    IKRObject* object = view ? view->AsKRO() : nullptr;
    return object ? object->AsBO() : nullptr;
}

TTFTControl::TTFTControl(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QString::fromLatin1(GenericClassName), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"TFTCONTROL");
    IKRProject* project = GetProject();
    // Only a parent that is a vector can supply an ID space; under any other parent the provider
    // is built with null, just as it is without a project.
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr,
                                                   ElementSchema(), list ? list->GetIDSpace() : nullptr);
    DeclareProperties();
}

TTFTControl::~TTFTControl()
{
    // Both go while the object is still a whole TTFTControl, as the ID provider was built with a
    // pointer to it.
    m_dragRect.reset();
    m_provider.reset();
}

void TTFTControl::DeclareProperties()
{
    // The three properties are computed by getters rather than stored, so no other method has to
    // update them when kind, ID or place change. A kind named Clock with ID 7 reads "Clock (ID7)".
    const tacc typeString = tacc::Getter(this, [this](TQuorPropertyData& value) {
        const QString name = TFTEntryText(GetKindEntry(), QStringLiteral("Name"));
        value = TQuorPropertyData(QStringLiteral("%1 (ID%2)").arg(name).arg(GetID()));
        return true;
    });
    const tacc sizeInfo = tacc::Getter(this, [this](TQuorPropertyData& value) {
        const QPoint position = GetPosition();
        const QPoint size = GetSize();
        QString text = QStringLiteral("Position: %1 x %2, Size: %3 x %4")
                           .arg(position.x())
                           .arg(position.y())
                           .arg(size.x())
                           .arg(size.y());
        if (GetElemType() == TET_PICTURE)
            text += QStringLiteral("(%1 x %2 px)").arg(size.x() * CellPixels).arg(size.y() * CellPixels);
        value = TQuorPropertyData(text);
        return true;
    });
    const tacc ppmSource = tacc::Getter(this, [this](TQuorPropertyData& value) {
        quint8 answer = 0;
        const quint16 kind = GetElemType();
        // The answer stays 0 for kinds that are not meters and for a meter whose detector is
        // missing or has no Mode. Otherwise a Mode of 2 gives 2 and every other Mode gives 1.
        if (kind == TET_PPM || kind == TET_LOUDNESSMETER || kind == TET_PPM51) {
            auto* detector = dynamic_cast<IKRObject*>(GetReferencedObject(QStringLiteral("leveldetect")));
            TQuorPropertyManager* properties = detector ? detector->AsPropertyManager() : nullptr;
            if (properties && properties->HasProperty(QStringLiteral("Mode"), true))
                answer = properties->GetPropUInt32(QStringLiteral("Mode")) == 2 ? 2 : 1;
        }
        value = TQuorPropertyData(answer);
        return true;
    });
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("TypeString"), ttypString32767(), *tstorLocal(), typeString, tpresDefault()},
        {QStringLiteral("SizeInfo"), ttypString32767(), *tstorLocal(), sizeInfo, tpresDefault()},
        {QStringLiteral("PPMSourcetype"), *ttypUInt8(), *tstorLocal(), ppmSource, tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- definition -----------------------------------------------------------------------------

void TTFTControl::UpdateXMLDefinition()
{
    FollowTypeDefine(ElemTypeName, DefineNamespaceText, GenericClassText);
}

// An element that does not follow a definition yet starts to do so here; one that does leaves the
// refresh to the base class.
void TTFTControl::RefreshXMLClass()
{
    if (IsFollowingTypeDefine()) {
        TKRXMLObject::RefreshXMLClass();
        return;
    }
    UpdateXMLDefinition();
}

// True only when the kind really changed. An element without ElemType cannot take a kind, and
// setting the present kind again leaves the definition and all values alone.
bool TTFTControl::SetElemType(quint16 value)
{
    if (!HasProperty(ElemTypeName, false))
        return false;
    if (GetPropUInt32(ElemTypeName) == value)
        return false;
    SetPropUInt32(ElemTypeName, value);
    // Must come after the new kind is stored, because the definition follows that property, and
    // before the fader check, because PFaderSel may exist only in the new definition.
    UpdateXMLDefinition();
    // A new kind's fader selection starts at "no fader, mode 1".
    if (HasProperty(FaderSelName, false) && GetPropUInt16(FaderSelName) == 0xFFFF)
        SetPropUInt16(FaderSelName, DefaultFaderSel);
    return true;
}

// Gives 0 while the element has no ElemType property.
quint16 TTFTControl::GetElemType()
{
    return HasProperty(ElemTypeName, false) ? quint16(GetPropUInt32(ElemTypeName)) : quint16(0);
}

IKRObject* TTFTControl::GetKindEntry()
{
    return FindTFTListEntry(this, ElemTypeDef, GetElemType());
}

qint32 TTFTControl::KindAttribute(const QString& name, qint32 fallback)
{
    return TFTEntryAttribute(GetKindEntry(), name, fallback);
}

// ---- stream ---------------------------------------------------------------------------------

bool TTFTControl::IsReadingBelow(quint32 version) const
{
    // An m_readVersion of 0 means that no read is under way, so the answer is then false for every
    // version. The 0x40 bit is masked out before the comparison.
    return m_readVersion != 0 && (m_readVersion & ~0x40u) < version;
}

qint16 TTFTControl::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    // The exact file version is not kept, only its place among two limits: 1 for files below
    // ButtonsInControlsVersion, SizeLimitsVersion - 1 for those between the limits,
    // SizeLimitsVersion for the rest. It is set before the base class reads, so that property
    // events raised during the read can ask for it.
    if (reading)
        m_readVersion = filter->IsFileVersionBelow(SizeLimitsVersion)
                            ? (filter->IsFileVersionBelow(TTFTView::ButtonsInControlsVersion) ? 1u : SizeLimitsVersion - 1)
                            : SizeLimitsVersion;
    const qint16 state = TKRXMLObject::DoIOObject(filter);
    if (reading) {
        // Older files keep the pot of an up/down element in PFaderSel, so the value moves to
        // PotProviderID and PFaderSel gets its default. This has to happen before m_readVersion
        // returns to 0, since IsReadingBelow would then answer false.
        if (GetElemType() == TET_UPDOWN && IsReadingBelow(TTFTView::ButtonsInControlsVersion) &&
            HasProperty(PotProviderName, false) && HasProperty(FaderSelName, false)) {
            SetPropUInt32(PotProviderName, GetPropUInt32(FaderSelName));
            SetPropUInt32(FaderSelName, DefaultFaderSel);
        }
        m_readVersion = 0;
    }
    return state;
}

void TTFTControl::InitNew()
{
    TKRXMLObject::InitNew();
    m_provider->AssignNewID();
}

// The button's entry in the view's key vector is deleted and the pot's address range set to 0
// first, then the ID is released. The base class comes last, because the earlier steps still need
// the properties and the parent chain up to the view.
void TTFTControl::BeforeDelete()
{
    if (GetElemType() == TET_BUTTON && HasProperty(QStringLiteral("ButtonID"), false)) {
        if (TTFTView* view = View()) {
            const quint32 id = GetPropUInt8(QStringLiteral("ButtonID"));
            if (IKRObject* key = view->GetKeys()->GetByID(id))
                view->GetKeys()->Delete(key->AsBO());
        }
    }
    if (GetElemType() == TET_UPDOWN)
        FixEncoders();
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

void TTFTControl::FixEncoders()
{
    if (IPotProviderID* provider = GetPotProvider())
        provider->SetAddrRange(0);
}

void TTFTControl::FixEncoderLinks()
{
    if (GetPotProvider())
        LabelPot(GetLabel());
}

// ---- labels ---------------------------------------------------------------------------------

QString TTFTControl::GetLabel() const
{
    // The cast is needed because the property access is not const. An absent or empty label falls
    // back to GetDefaultLabel.
    auto* self = const_cast<TTFTControl*>(this);
    const QString text = self->HasProperty(QStringLiteral("label"), false)
                             ? self->GetPropertyText(QStringLiteral("label"), nullptr, QString())
                             : QString();
    return text.isEmpty() ? GetDefaultLabel() : text;
}

// A button borrows the label of its key and, where that is empty or there is no key, uses its own
// ID, as in "Key 7". Other kinds take DefaultLabel from their entry in the type list.
QString TTFTControl::GetDefaultLabel() const
{
    auto* self = const_cast<TTFTControl*>(this);
    if (self->GetElemType() == TET_BUTTON) {
        if (IKey* key = self->GetKey()) {
            const QString keyLabel = key->AsKRO()->GetLabelValue()->GetText();
            if (!keyLabel.isEmpty())
                return keyLabel;
        }
        return QStringLiteral("Key %1").arg(GetID());
    }
    return TFTEntryText(self->GetKindEntry(), QStringLiteral("DefaultLabel"));
}

// An unlabelled button with ID 7 in a view labelled Main reads "Main.Key 7"; outside a view the
// text starts with the dot.
QString TTFTControl::GetDisplayName()
{
    ITFTView* view = GetView();
    const QString viewLabel = view ? LabelOf(view->AsKRO()) : QString();
    return viewLabel + QLatin1Char('.') + GetLabel();
}

QString TTFTControl::GetEncoderLabel()
{
    return GetLabel();
}

QString TTFTControl::GetEncoderLabel(bool)
{
    return GetLabel();
}

// ---- place and size -------------------------------------------------------------------------

TTFTRect TTFTControl::GetRect(int mode)
{
    // While a drag rectangle is set, modes 0 and 1 see it and any other mode sees the stored
    // place. Right and bottom are sums, one past the last cell: left 3, top 4, width 10 and height
    // 5 give 3, 4, 13, 9.
    if (m_dragRect && (mode == 0 || mode == 1))
        return *m_dragRect;
    const QPoint position = GetPosition();
    const QPoint size = GetSize();
    return {position.x(), position.y(), position.x() + size.x(), position.y() + size.y()};
}

QPoint TTFTControl::GetPosition()
{
    return QPoint(GetPropUInt8(LeftName), GetPropUInt8(TopName));
}

QPoint TTFTControl::GetSize()
{
    return QPoint(GetPropUInt8(WidthName), GetPropUInt8(HeightName));
}

// Each coordinate is stored in 8 bits. The result comes from reading the values back, so it tells
// whether the stored position differs, not whether a write took place.
bool TTFTControl::SetPosition(qint32 x, qint32 y)
{
    const QPoint before = GetPosition();
    SetPropUInt8(LeftName, quint8(x));
    SetPropUInt8(TopName, quint8(y));
    return GetPosition() != before;
}

// The size is read back after both writes, so a limit applied in between counts: a request that is
// clamped back to the old size gives false.
bool TTFTControl::SetSize(quint8 width, quint8 height)
{
    const QPoint before = GetSize();
    SetPropUInt8(WidthName, width);
    SetPropUInt8(HeightName, height);
    return GetSize() != before;
}

bool TTFTControl::SetRect(const TTFTRect& rect)
{
    // Each call has a statement of its own, because joining them with || would skip the size
    // whenever the position had changed.
    const bool moved = SetPosition(rect.Left, rect.Top);
    const bool sized = SetSize(quint8(rect.Width()), quint8(rect.Height()));
    return moved || sized;
}

bool TTFTControl::LiesWithin(const TTFTRect& rect)
{
    const TTFTRect own = GetRect(0);
    auto inside = [&rect](qint32 x, qint32 y) {
        return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
    };
    return inside(own.Left, own.Top) && inside(own.Right, own.Bottom);
}

// Touching edges do not count as overlap: for columns 0 to 10 and 10 to 20 the larger left and the
// smaller right are both 10, and 10 < 10 is false. During a drag the dragged rectangle is tested.
bool TTFTControl::Intersects(const TTFTRect& rect)
{
    const TTFTRect own = GetRect(0);
    return std::max(own.Left, rect.Left) < std::min(own.Right, rect.Right) &&
           std::max(own.Top, rect.Top) < std::min(own.Bottom, rect.Bottom);
}

// Resizing is possible when minimum and maximum differ in at least one direction. A kind that
// lists no limits compares 0 with 0 both times and counts as fixed.
bool TTFTControl::IsResizable()
{
    return KindAttribute(QStringLiteral("MinWidth"), 0) != KindAttribute(QStringLiteral("MaxWidth"), 0) ||
           KindAttribute(QStringLiteral("MinHeight"), 0) != KindAttribute(QStringLiteral("MaxHeight"), 0);
}

void TTFTControl::SetDragRect(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    m_dragRect = TTFTRect{left, top, right, bottom};
}

void TTFTControl::ClearDragRect()
{
    m_dragRect.reset();
}

// Moves and resizes the element in proportion to a changed grid. Without force, only elements at
// the left or top edge are handled. When the width goes from 80 to 40, columns 20 to 40 become 10
// to 20. The result is true only if the stored place or size changed.
bool TTFTControl::Scale(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool force,
                        bool scaleEdges)
{
    TTFTRect rect = GetRect(0);
    if (!force && rect.Left != 0 && rect.Top != 0)
        return false;
    if (oldWidth == 0 || oldHeight == 0)
        return false;
    // The 64-bit product keeps the multiplication from overflowing or turning unsigned before the
    // division, which truncates: 21 * 40 / 80 gives 10.
    rect.Left = qint32(qint64(rect.Left) * newWidth / oldWidth);
    rect.Top = qint32(qint64(rect.Top) * newHeight / oldHeight);
    // Without scaleEdges, an element at the left edge keeps its right edge as it was; the test
    // looks at the Left already scaled. Top and bottom work the same way.
    if (scaleEdges || rect.Left != 0)
        rect.Right = qint32(qint64(rect.Right) * newWidth / oldWidth);
    if (scaleEdges || rect.Top != 0)
        rect.Bottom = qint32(qint64(rect.Bottom) * newHeight / oldHeight);
    return SetRect(rect);
}

// fits and sizeOK go in and out, so their values can be carried from one element to the next.
// sizeOK can only fall from true to false, while fits ends up equal to the result. With no kind
// entry, no view or an old size of 0, both become false.
bool TTFTControl::CanScale(quint32 oldWidth, quint32 newWidth, quint32 oldHeight, quint32 newHeight, bool& fits,
                           bool& sizeOK)
{
    IKRObject* entry = GetKindEntry();
    ITFTView* view = GetView();
    if (!entry || !view || oldWidth == 0 || oldHeight == 0) {
        fits = false;
        sizeOK = false;
        return false;
    }
    // Mode 2 gives the stored place, so a drag under way has no influence here.
    const TTFTRect own = GetRect(2);
    TTFTRect scaled{qint32(qint64(own.Left) * newWidth / oldWidth), qint32(qint64(own.Top) * newHeight / oldHeight),
                    qint32(qint64(own.Right) * newWidth / oldWidth),
                    qint32(qint64(own.Bottom) * newHeight / oldHeight)};
    const bool rightIn = scaled.Right < view->GetWidth();
    const bool bottomIn = scaled.Bottom < view->GetHeight();
    const qint32 width = scaled.Width(), height = scaled.Height();
    sizeOK = sizeOK && (width != own.Width() || height != own.Height()) &&
             TFTEntryAttribute(entry, QStringLiteral("MinWidth"), 0) <= width &&
             width <= TFTEntryAttribute(entry, QStringLiteral("MaxWidth"), 0) &&
             TFTEntryAttribute(entry, QStringLiteral("MinHeight"), 0) <= height &&
             height <= TFTEntryAttribute(entry, QStringLiteral("MaxHeight"), 0);
    fits = fits && rightIn && bottomIn;
    // A grid that grows in neither direction needs both flags, which include a changed size within
    // the kind's limits and edges inside the view. One that shrinks in neither direction needs
    // only the edges inside. A mix, such as wider but lower, meets neither case and gives false.
    const bool answer = (fits && sizeOK && oldWidth >= newWidth && oldHeight >= newHeight) ||
                        (rightIn && newWidth >= oldWidth && bottomIn && newHeight >= oldHeight);
    fits = answer;
    return answer;
}

// ---- view, scheme, stacking -----------------------------------------------------------------

TTFTView* TTFTControl::View() const
{
    // The direct parent is the vector of controls, and the parent of that is the view. Null at
    // either step means that the element stands outside a view.
    IBlockObject* controls = GetParent();
    return controls ? dynamic_cast<TTFTView*>(controls->GetParent()) : nullptr;
}

ITFTView* TTFTControl::GetView()
{
    return View();
}

ITFTScheme* TTFTControl::GetScheme()
{
    ITFTView* view = GetView();
    return view ? view->GetScheme() : nullptr;
}

// The first control in the vector has the highest rank: of five, index 0 gives 5 and index 4 gives
// 1. That leaves 0 for an element without a view or not found in its vector.
quint32 TTFTControl::GetStackRank()
{
    TTFTView* view = View();
    if (!view)
        return 0;
    TKRObjectVec* controls = view->GetControls();
    for (quint32 i = 0; i < controls->Size(); ++i)
        if (controls->GetByIndex(i) == static_cast<IBlockObject*>(this))
            return controls->Size() - i;
    return 0;
}

// The index sits in a companion property, so a name like BackColor is looked up as
// "BackColor.__color_idx". Without one the answer is 1.
quint32 TTFTControl::GetColorIndex(const QString& propertyName)
{
    const QString name = propertyName + QStringLiteral(".__color_idx");
    return HasProperty(name, true) ? GetPropUInt32(name) : 1u;
}

// ---- keys, logic and pot addresses ----------------------------------------------------------

IKey* TTFTControl::GetKey()
{
    if (GetElemType() != TET_BUTTON || !HasProperty(KeyDataName, false))
        return nullptr;
    return dynamic_cast<IKey*>(GetPropObject(KeyDataName));
}

qint32 TTFTControl::IndexOfKey(IKey* key)
{
    return key && key == GetKey() ? 0 : -1;
}

qint32 TTFTControl::GetKeyCount()
{
    return GetKey() ? 1 : 0;
}

ILogicProviderID* TTFTControl::GetKeysProvider()
{
    return GetLogicProvider(1, false);
}

void TTFTControl::UpdateKeysProviderCount()
{
    // The key answers the button's logic address: its own number lands on the first address.
    if (auto* key = dynamic_cast<TKey*>(GetKey()))
        key->ApplyKeyLogicOffset(key->GetID());
}

// Position 0 is refused before anything else. Function 0 is then allowed even without a key, while
// any other function needs a key that accepts it.
bool TTFTControl::IsKeyFunctionAllowed(quint8 position, quint16 functionID)
{
    if (position == 0)
        return false;
    if (functionID == 0)
        return true;
    // The control carries one key, whatever the position: its key decides.
    IKey* key = GetKey();
    return key && key->IsFunctionAllowed(functionID);
}

// Gives 2 in a fader view and 1 everywhere else, also for an element without a view.
qint32 TTFTControl::GetKeyCarrierType()
{
    ITFTView* view = GetView();
    auto* properties = view ? view->AsKRO()->AsPropertyManager() : nullptr;
    return properties && properties->GetPropUInt32(QStringLiteral("viewtype")) == TVT_FADER ? 2 : 1;
}

QString TTFTControl::GetKeyPath(IKey*, quint8)
{
    ITFTView* view = GetView();
    const QString viewLabel = view ? LabelOf(view->AsKRO()) : QString();
    return QStringLiteral("%1.Key %2").arg(viewLabel).arg(GetID());
}

IItemIDProvider* TTFTControl::GetItemIDProvider()
{
    return m_provider.get();
}

quint32 TTFTControl::GetLogicProviderCount(bool)
{
    return GetElemType() == TET_BUTTON ? 1 : 0;
}

// Indexes count from 1, and 1 is the only one that can succeed. The LPID property decides here,
// whereas GetLogicProviderCount goes by the kind, so callers check for null.
ILogicProviderID* TTFTControl::GetLogicProvider(quint32 index, bool)
{
    if (index != 1 || !HasProperty(LPIDName, false))
        return nullptr;
    return dynamic_cast<ILogicProviderID*>(GetPropObject(LPIDName));
}

quint32 TTFTControl::GetPotProviderCount()
{
    return GetElemType() == TET_UPDOWN ? 1 : 0;
}

// Gives null unless base is true; the overload without arguments passes true.
IPotProviderID* TTFTControl::GetPotProvider(bool base)
{
    if (!base || !HasProperty(PotProviderName, false))
        return nullptr;
    return dynamic_cast<IPotProviderID*>(GetPropObject(PotProviderName));
}

IPotProviderID* TTFTControl::GetPotProvider()
{
    return GetPotProvider(true);
}

void TTFTControl::LabelPot(const QString& label)
{
    if (IPotProviderID* provider = GetPotProvider())
        provider->GetOrCreateEncoder(label, false);
}

quint32 TTFTControl::GetPotType()
{
    IPotProviderID* provider = GetPotProvider();
    return provider ? provider->GetKind() : 0;
}

// ---- value notifications --------------------------------------------------------------------

bool TTFTControl::ApplySizeLimits(const QString& property)
{
    // A moved edge is checked like a changed size: Top leads to the height limits and Left to the
    // width limits. Only the size is corrected, never the position. True means that a size was
    // rewritten.
    ITFTView* view = GetView();
    auto clamp = [this, view](const QString& sizeName, const char* minName, const char* maxName, bool horizontal) {
        const quint8 value = GetPropUInt8(sizeName);
        quint8 size = value;
        const quint8 minimum = quint8(KindAttribute(QString::fromLatin1(minName), 0));
        const quint8 maximum = quint8(KindAttribute(QString::fromLatin1(maxName), 0));
        if (size < minimum)
            size = minimum;
        // The maximum is applied after the minimum and so wins if the two clash. A maximum of 0
        // means that the kind gives none, and the size of the view takes its place: a width of 100
        // in a view 80 wide becomes 80.
        if (maximum != 0) {
            if (size > maximum)
                size = maximum;
        } else if (view) {
            const quint8 limit = horizontal ? view->GetWidth() : view->GetHeight();
            if (size > limit)
                size = limit;
        }
        if (size == value)
            return false;
        SetPropUInt8(sizeName, size);
        return true;
    };
    if (property.compare(HeightName, Qt::CaseInsensitive) == 0 || property.compare(TopName, Qt::CaseInsensitive) == 0)
        return clamp(HeightName, "MinHeight", "MaxHeight", false);
    if (property.compare(WidthName, Qt::CaseInsensitive) == 0 || property.compare(LeftName, Qt::CaseInsensitive) == 0)
        return clamp(WidthName, "MinWidth", "MaxWidth", true);
    return false;
}

// The result tells whether one of the branches took up the event. After a change the tests are
// independent, so a single change may clamp a size, rebuild the grid map and recount buttons in
// turn. After initialisation at most one branch is taken, chosen by kind and, for most kinds, by
// property name.
bool TTFTControl::ExecuteXMLHandler(IQuorProperty* property, int event, const QString& text,
                                    const TQuorPropertyData&, const TQuorPropertyData&)
{
    if (!property)
        return false;
    const QString name = property->GetName();
    const bool reading = m_readVersion != 0;
    const quint16 kind = GetElemType();
    bool handled = false;
    if (event == xheAfterChange) {
        // Sizes from files below SizeLimitsVersion stay as they were saved; those of later files
        // and of live changes are clamped.
        if (!IsReadingBelow(SizeLimitsVersion))
            handled = ApplySizeLimits(name) || handled;
        // Modes other than 0 and 2 leave the fader selection as it is.
        if (HandlerNamed(text, "HANDLEAFTERMODECHANGE")) {
            const quint32 mode = GetPropUInt32(QStringLiteral("Mode"));
            if (mode == 2)
                SetPropUInt16(FaderSelName, 0x8000);
            else if (mode == 0)
                SetPropUInt16(FaderSelName, 0xFF);
            handled = true;
        }
        if (HandlerNamed(text, "UPDTVIEWMAP") && !reading) {
            if (ITFTView* view = GetView())
                view->RebuildGridMap();
            handled = true;
        }
        if (HandlerNamed(text, "HANDLESHOWMONO")) {
            if (GetPropUInt32(QStringLiteral("ShowMono")) == 0 && HasProperty(QStringLiteral("ChannelSelect"), true))
                SetPropUInt32(QStringLiteral("ChannelSelect"), 0);
            handled = true;
        }
        // A button size of at least 1 is what lets the counting loop in UpdateButtonGrid end: with
        // size and spacing both 0 the used length would never grow. The correction therefore comes
        // before the recount below.
        if (kind == TET_BUTTONLIST2) {
            for (const char* sizeName : {"ButtonWidth", "ButtonHeight"})
                if (name.compare(QLatin1String(sizeName), Qt::CaseInsensitive) == 0 && GetPropUInt32(name) < 1) {
                    SetPropUInt32(name, 1);
                    handled = true;
                }
            if (HandlerNamed(text, "UPDATEBUTTONLISTINFO") && !reading) {
                UpdateButtonGrid();
                handled = true;
            }
        }
        if (kind == TET_UPDOWN && HandlerNamed(text, "UPDATEENCODER")) {
            LabelPot(GetLabel());
            handled = true;
        }
    } else if (event == xheAfterInit) {
        if (kind == TET_BUTTON && name.compare(LPIDName, Qt::CaseInsensitive) == 0) {
            ITFTView* view = GetView();
            auto* properties = view ? view->AsKRO()->AsPropertyManager() : nullptr;
            const bool master = properties && properties->GetPropUInt32(QStringLiteral("viewtype")) == TVT_MASTER;
            // A button gets a count of one logic address in a master view and of none in other
            // views or without a view.
            if (ILogicProviderID* provider = GetLogicProvider(1, false))
                provider->SetCount(master ? 1 : 0, true, false);
            handled = true;
        } else if (kind == TET_TRANSPARENT) {
            // Newer files bring the label's own logic along.
            if (!reading || IsReadingBelow(TTFTView::ButtonsInControlsVersion))
                SetDeviceRunningLogic();
            handled = true;
        } else if (kind == TET_BUTTON && name.compare(KeyDataName, Qt::CaseInsensitive) == 0) {
            UpdateKeysProviderCount();
            handled = true;
        } else if (kind == TET_BUTTONLIST2 && name.compare(QLatin1String("buttoncount_y"), Qt::CaseInsensitive) == 0) {
            UpdateButtonGrid();
            handled = true;
        } else if (kind == TET_UPDOWN && name.compare(PotProviderName, Qt::CaseInsensitive) == 0) {
            // Elements of newer files bring their pots' labels along.
            if (!reading || IsReadingBelow(TTFTView::ButtonsInControlsVersion))
                LabelPot(QString::fromLatin1(UpDownLabel));
            handled = true;
        }
    }
    return handled;
}

// Copies the number of the device's running logic into Logic1. Without a device or its provider,
// Logic1 keeps what it had.
void TTFTControl::SetDeviceRunningLogic()
{
    if (!HasProperty(Logic1Name, false))
        return;
    IBaseDevice* device = GetDevice();
    TLogicProviderID* running = device ? device->GetDeviceLogicProvider(DeviceRunningSource) : nullptr;
    if (running)
        SetPropUInt32(Logic1Name, running->GetLogicID().GetValue());
}

bool TTFTControl::UpdateButtonGrid()
{
    const QString countX = QStringLiteral("buttoncount_x"), countY = QStringLiteral("buttoncount_y");
    // The counts are worked out only once both properties exist; until then nothing is written.
    if (!HasProperty(countX, true) || !HasProperty(countY, true))
        return false;
    auto value = [this](const char* name, quint32 fallback) {
        const QString text = QString::fromLatin1(name);
        return HasProperty(text, true) ? GetPropUInt32(text) : fallback;
    };
    qint32 textHeight = 0;
    if (HasProperty(QStringLiteral("FontOptions"), true)) {
        auto* font = dynamic_cast<IKRObject*>(GetReferencedObject(QStringLiteral("FontOptions")));
        TQuorPropertyManager* properties = font ? font->AsPropertyManager() : nullptr;
        const double points = properties ? properties->GetPropUInt32(QStringLiteral("Points")) : 0;
        // Rounds to the nearest whole number: 12 points give 4.233, adding 0.5 makes 4.733, and
        // floor leaves 4.
        textHeight = qint32(std::floor(points * 0.35275 + 0.5));
    }
    const quint32 showPage = value("ShowPageNr", 0);
    const qint32 width = qint32(value("WIDTH", 0));
    const qint32 height = qint32(value("HEIGHT", 0));
    const qint32 spaceX = qint32(value("SpaceX", 0));
    const qint32 spaceY = qint32(value("SpaceY", 0));
    const qint32 buttonWidth = qint32(value("ButtonWidth", 15));
    const qint32 buttonHeight = qint32(value("ButtonHeight", 10));
    // Room for text is set aside for a page number or for a label set on the element itself. The
    // property is read directly, because GetLabel would put a default in place of an empty label.
    const bool textRow = showPage != 0 || !GetPropertyText(QStringLiteral("label"), nullptr, QString()).isEmpty();
    auto count = [](qint32 button, qint32 space, qint32 room) {
        qint32 used = 0, n = 0;
        // Each round asks whether one more button still ends before the room does; spacing is
        // added only behind a placed button. Button 15, spacing 1 and room 50 reach 15, 31 and 47,
        // and then 63 is too much, so three fit.
        while (button + used < room) {
            used += space + button;
            ++n;
        }
        return n;
    };
    const quint8 columns = quint8(count(buttonWidth, spaceX, width));
    const quint8 rows = quint8(count(buttonHeight, spaceY, textRow ? height - textHeight : height));
    // Compared before the writes below, which would hide the difference.
    const bool changed = GetPropUInt8(countX) != columns || GetPropUInt8(countY) != rows;
    SetPropUInt8(countX, columns);
    SetPropUInt8(countY, rows);
    return changed;
}

// ---- copies, conversion, import -------------------------------------------------------------

void TTFTControl::AssignFrom(IQuorEditObject* source)
{
    // Another class, a null source or the element itself is ignored. For the rest, the values are
    // taken over first, and then the things a copy should not share are settled: place, ID and
    // addresses.
    auto* other = dynamic_cast<TTFTControl*>(source);
    if (!other || other == this)
        return;
    TKRObject::CopyFrom(other, nullptr);
    // The copied values may bring another kind, so the definition is renewed before kind-specific
    // properties are used.
    UpdateXMLDefinition();
    TTFTView* view = View();
    TTFTView* otherView = other->View();
    // Within one view the copy shifts by 2 so that it does not cover its source exactly. In a view
    // 80 wide, an element at 10 with width 20 ends at 30 and goes to 12; one at 60 ends at 80,
    // which is not below 80, and goes to 58.
    if (view && view == otherView) {
        const QPoint position = GetPosition();
        const QPoint size = GetSize();
        const qint32 x = position.x() + size.x() < view->GetWidth() ? position.x() + 2 : position.x() - 2;
        const qint32 y = position.y() + size.y() < view->GetHeight() ? position.y() + 2 : position.y() - 2;
        SetPosition(x, y);
    } else if (view && otherView && !view->GetControls()->GetByID(other->GetID())) {
        // In another view the source's ID is taken over only if no control there has it; otherwise
        // the copy keeps its own, since IDs are looked up per view.
        m_provider->SetID(other->GetID());
    }
    if (GetElemType() == TET_BUTTON) {
        if (ILogicProviderID* provider = GetLogicProvider(1, false))
            provider->Deduplicate();
    } else if (GetElemType() == TET_UPDOWN) {
        if (IPotProviderID* provider = GetPotProvider(); provider && provider->Deduplicate())
            LabelPot(QString::fromLatin1(UpDownLabel));
    }
    FixData(nullptr);
}

// Moves a button whose key is kept in the view over to a key of its own. ButtonID is the number of
// the old key, and 0 is searched for when that property is absent. Elements of other kinds only
// get the default fader selection.
void TTFTControl::ConvertOldButton(quint16 firstKeyAddress)
{
    if (GetElemType() == TET_BUTTON) {
        TTFTView* view = View();
        const quint32 number = HasProperty(QStringLiteral("ButtonID"), false) ? GetPropUInt8(QStringLiteral("ButtonID")) : 0;
        auto* oldKey = view ? dynamic_cast<IKey*>(view->GetKeys()->GetByID(number)) : nullptr;
        ILogicProviderID* provider = GetLogicProvider(1, false);
        if (oldKey) {
            if (IKey* key = GetKey()) {
                // The copy brings the old key's number along; the key is the button's now.
                const quint32 ownNumber = key->AsKRO()->AsBO()->GetID();
                key->AsKRO()->AsBO()->CopyFrom(oldKey->AsKRO()->AsBO(), nullptr);
                key->AsKRO()->AsBO()->SetID(ownNumber, sidQuiet);
            }
            auto* viewProperties = view->AsKRO()->AsPropertyManager();
            if (viewProperties->GetPropUInt32(QStringLiteral("viewtype")) == TVT_MASTER) {
                // The old key is cleared from the view next: its address is the button's now.
                if (auto* own = dynamic_cast<TKey*>(oldKey))
                    own->HandOverLogicAddress();
                if (provider) {
                    // Key addresses run on from the first one: with 101 as the first, key 3 gets
                    // 101 + 3 - 1 = 103. The old key hands its address over before this, so that
                    // the two do not claim it together.
                    provider->SetBase(quint16(firstKeyAddress + number - 1), false, false);
                    provider->SetCount(1, false, false);
                }
            }
        } else if (provider) {
            provider->SetCount(0, true, false);
            provider->SetCount(1, true, false);
        }
        // Runs after the key's own number is restored, because the logic offset is worked out from
        // that number.
        UpdateKeysProviderCount();
    }
    if (HasProperty(FaderSelName, false))
        SetPropUInt16(FaderSelName, DefaultFaderSel);
}

void TTFTControl::ImportFrom(ITFTControl* source, ITFTImportExportControl* control)
{
    using C = ITFTImportExportControl;
    auto* other = dynamic_cast<TTFTControl*>(source);
    if (!other || !control)
        return;
    if (control->GetMode() == C::ModeAnalyse) {
        // Only records what the source uses; the target checks its limits with it.
        if (other->GetElemType() == TET_BUTTON) {
            if (ILogicProviderID* provider = other->GetLogicProvider(1, false)) {
                control->SetElem(C::KindLogic, provider->GetAddress(), C::StateImport);
                control->SetResult(C::KindLogic, provider->GetAddress(), C::StateImport, nullptr);
            }
        } else if (other->GetElemType() == TET_UPDOWN) {
            if (IPotProviderID* provider = other->GetPotProvider()) {
                control->SetElem(C::KindEncoder, provider->GetAddress(), C::StateImport);
                control->SetResult(C::KindEncoder, provider->GetAddress(), C::StateImport, nullptr);
            }
        }
        return;
    }
    // Unlike AssignFrom, the import adjusts neither position nor ID. It takes the values as they
    // are and then settles only the addresses.
    TKRObject::CopyFrom(other, nullptr);
    if (GetElemType() == TET_BUTTON) {
        if (ILogicProviderID* provider = GetLogicProvider(1, false)) {
            // The address has to be noted before Deduplicate, which can change it. The result is
            // filed under the old address, the same one the analysis recorded, so that the new
            // provider can be found from it.
            const quint16 old = provider->GetAddress();
            provider->Deduplicate();
            control->SetResult(C::KindLogic, old, C::StateImport, dynamic_cast<IQuorClass*>(provider));
        }
    } else if (GetElemType() == TET_UPDOWN) {
        if (IPotProviderID* provider = GetPotProvider()) {
            const quint16 old = provider->GetAddress();
            provider->Deduplicate();
            control->SetResult(C::KindEncoder, old, C::StateImport, dynamic_cast<IQuorClass*>(provider->GetEncoder()));
        }
    }
    UpdateXMLDefinition();
}

} // namespace Krd_ns

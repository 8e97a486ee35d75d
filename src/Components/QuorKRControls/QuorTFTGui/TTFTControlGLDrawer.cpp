/*
 * Mirrors a view in a tree of GL elements that an element manager keeps from one draw to the next,
 * each addressed by a major ID for the control or fixed part and a minor ID for the piece of it.
 * DrawView sets up root and area, then the background, then passes each control through
 * DrawControl, which picks a drawing method by kind and afterwards adds selection marks and
 * position guides. The drawing methods receive the mode flags by reference and may add to them, so
 * the steps that use the flags come last. Drag previews take the same path with a null control or
 * the dragged one. Without an off-screen there is no manager, and the drawing entry points return
 * at once.
 */
#include "TTFTControlGLDrawer.h"

#include "TQuorTFTCtrlDragObject.h"
#include "TTFTConfigCtrl.h"
#include "TTFTControlSignalDrawer.h"

#include "TGLElemInfo.h"

#include "ITFTElem.h"
#include "ITFTElemValues.h"
#include "ITFTOffScreen.h"
#include "TQuorBaseControlRenderGL.h"

#include "ColorCode.h"
#include "Colortools.h"
#include "ColorPalette.h"
#include "IKRObject.h"
#include "GlobalData.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "IEncoder.h"
#include "IEncoderQuery.h"
#include "IKey.h"
#include "IPotID.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "KRFileRessourceInfo.h"
#include "KRIDProvider.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "TFTListEntry.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IItemRegister.h"
#include "IQuorPropertyManager.h"
#include "BlockStream.h"
#include "ObjectIDSchema.h"
#include "QuorMemoryStream.h"
#include "QuorEditObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include "Exception.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "ThreadTrace.h"
#include "Windows1252.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

using Krd_ns::ITFTControl;
using Krd_ns::ITFTView;
using Krd_ns::TTFTRect;
using Quorkrgl::GLElemID;
using Quorkrgl::TGLElemInfo;

namespace {

constexpr uint32_t kTraceError = 0x402;
constexpr int kKindRect = Quorkrgl::kGLKindRect;
constexpr int kKindText = Quorkrgl::kGLKindText;
// The root's width and height, the same 250 that DrawView sets as the end of the coordinate range.
constexpr float kRootSize = 250.0f;
constexpr uint32_t kRootColor = 0xFF808080;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kListButtonGrey = 0xFF808080;
constexpr int kAuxPreviewLevel = -2300;
constexpr uint32_t kRestrictedColor = 0x40FF0000; // a quarter-opaque red
// In cells, not pixels. DrawPositionGuides subtracts it for the lower and right guides so that
// they end on the control's edge instead of lying beyond it.
constexpr float kGuideWidth = 0.3f;
constexpr int kMessageFontSize = 9;
constexpr int kDefaultFontSize = 9;
constexpr float kTextFactor = 1.2f;
// The ID schema of the project's fonts.
constexpr quint32 kFontSchemaType = 36;
// The schema type of the items that a drop turns into a button.
constexpr uint32_t kButtonItemSchemaType = 72;
// A dragged control carries both flags at once; testing a mode for one of them therefore also
// matches controls that only changed their place.
constexpr uint32_t kModeDragging = TTFTControlGLDrawer::kModeMoved | TTFTControlGLDrawer::kModeDragged;

// Elements that offer no colour set are passed over, so callers can colour an element of whatever
// kind without asking first.
void SetColor(ITFTElem* element, uint32_t argb, int role)
{
    if (ITFTColorSet* colors = element->GetColors())
        colors->SetColor(argb, role);
}

// The element takes its text as Windows-1252 bytes, so the conversion from Unicode happens here
// for labels and messages alike. Elements without a text value are passed over.
void SetText(ITFTElem* element, const QString& text)
{
    if (ITFTTextValue* value = element->GetText())
        value->SetText(platform::Windows1252::fromUnicode(text).constData());
}

// Folds a missing record and a record without an element into one null, so that the result of
// FindElem or CreateElem can be tested in a single step.
ITFTElem* ElemOf(TGLElemInfo* record)
{
    return record ? record->GetElem() : nullptr;
}

// The face labels and buttons share: font size, text, fill, text factor and colour mode. A label
// also gives its text a colour of its own, set right after the fill.
void SetTextFace(ITFTElem* element, int fontSize, const QString& text, uint32_t fill, bool colourMode,
                 std::optional<uint32_t> textColour = std::nullopt)
{
    element->SetFontSize(fontSize);
    SetText(element, text);
    SetColor(element, fill, ITFTColorSet::kRoleFill);
    // Without a colour of its own the text role is not touched: buttons leave it as the element
    // has it, while labels pass black.
    if (textColour)
        SetColor(element, *textColour, ITFTColorSet::kRoleText);
    if (ITFTFloatValue* factor = element->GetTextFactor())
        factor->Set(kTextFactor);
    if (ITFTSwitchValue* value = element->GetColorMode())
        value->Set(colourMode);
}

// Null for a null control. A drop preview has no control, and this is how its drawing methods end
// up with their default text and colours.
Bo_ns::TQuorPropertyManager* PropsOf(ITFTControl* control)
{
    Krd_ns::IKRObject* object = control ? control->AsKRO() : nullptr;
    return object ? object->AsPropertyManager() : nullptr;
}

// A true result also proves that the manager is there, and where it came from PropsOf, that the
// control is not null. Callers rely on this when they dereference the control right after the
// test.
bool HasProp(Bo_ns::TQuorPropertyManager* props, const char* name)
{
    return props && props->HasProperty(QString::fromLatin1(name), true);
}

// Has no null check of its own: call it only after HasProp has confirmed both the manager and the
// property.
uint8_t PropUInt8(Bo_ns::TQuorPropertyManager* props, const char* name)
{
    return props->GetPropUInt8(QString::fromLatin1(name));
}

// The view's preview entry ("DesignType"); none without one.
Krd_ns::IKRObject* DesignTypeOf(ITFTView* view)
{
    Krd_ns::IKRObject* object = view ? view->AsKRO() : nullptr;
    Bo_ns::TQuorPropertyManager* props = object ? object->AsPropertyManager() : nullptr;
    const QString name = QStringLiteral("DesignType");
    if (!props || !props->HasProperty(name, true))
        return nullptr;
    // The property holds only a number; the entry itself is looked up under that number in the
    // list KR5_TFT_PREVIEW.
    return Krd_ns::FindTFTListEntry(object, QStringLiteral("KR5_TFT_PREVIEW"), props->GetPropUInt32(name));
}

// The 8-bit "Width" and "Height" of the view's preview entry over the given size; an entry that
// does not give one keeps the given value rather than reading a missing value as 255.
void ApplyDesignTypeSize(ITFTView* view, int& width, int& height)
{
    // Both values are changed in place, and neither is touched when the view names no preview
    // entry. Callers must therefore fill them with their own defaults beforehand.
    if (Krd_ns::IKRObject* entry = DesignTypeOf(view)) {
        width = int(uint8_t(Krd_ns::TFTEntryAttribute(entry, QStringLiteral("Width"), width)));
        height = int(uint8_t(Krd_ns::TFTEntryAttribute(entry, QStringLiteral("Height"), height)));
    }
}

// The picture a property of an object names as a resource file of the project.
struct TResourceImage
{
    bool Named = false;           // the property names a resource file
    const void* Data = nullptr;   // its bytes, when its content is in memory
    uint32_t Size = 0;
};

// Gives three outcomes that callers tell apart: nothing named, a file named but without bytes at
// hand, and a file named with its bytes. Data points into the file's own stream and is not a copy,
// so it should be used at once and not kept.
TResourceImage ResourceImageOf(Krd_ns::IKRObject* object, const QString& property)
{
    TResourceImage image;
    Bo_ns::TQuorPropertyManager* props = object ? object->AsPropertyManager() : nullptr;
    if (!props || !props->HasProperty(property, true))
        return image;
    // A reference to another kind of object fails the cast and counts as no picture, just as an
    // empty reference does.
    auto* file = dynamic_cast<Krd_ns::IKRFileRessourceInfo*>(object->GetReferencedObject(property));
    if (!file)
        return image;
    image.Named = true;
    // Only content that is already in memory is shown: loading it from the resource folder would
    // change the project from the drawing.
    Bo_ns::TBlockStream* content = file->GetMemoryStream();
    const Bo_ns::TQuorMemoryStream* stream = content ? content->GetStream() : nullptr;
    if (stream && stream->Memory() && stream->DirectSize() > 0) {
        image.Data = stream->Memory();
        // The stream counts in 64 bits and the picture takes 32, so the size is capped at
        // UINT32_MAX instead of wrapping to a small number.
        image.Size = uint32_t(std::min<qint64>(stream->DirectSize(), qint64(UINT32_MAX)));
    }
    return image;
}

// The encoder colours as platform colours (0x00BBGGRR): blue, red, yellow, green, cyan, pink,
// grey, then white and black.
constexpr Quorpaint_ns::TColor kEncoderColours[16] = {0x00FF0000, 0x000000FF, 0x0000FFFF, 0x0000FF00,
                                                      0x00FFFF00, 0x00FF80FF, 0x00808080, 0x00FFFFFF,
                                                      0x00FFFFFF, 0x00FFFFFF, 0,          0,
                                                      0,          0x00FFFFFF, 0x00FFFFFF, 0};

// The colour of the encoder that the control's "encoder" pot reference resolves to; false when it
// names none, the encoder has no colour code, or the code lies outside the table.
bool EncoderColourOf(Bo_ns::TQuorPropertyManager* props, uint32_t& argb)
{
    const QString name = QStringLiteral("encoder");
    if (!props || !props->HasProperty(name, true))
        return false;
    // The path runs from the property to the pot, from there to its encoder, and on to the query
    // interface. A null at one step passes through the casts and is caught by the single test of
    // the query below.
    auto* pot = dynamic_cast<Krd_ns::IPotID*>(props->GetPropObject(name, true));
    Krd_ns::IEncoder* encoder = pot ? pot->GetEncoder() : nullptr;
    auto* query = dynamic_cast<Krd_ns::IEncoderQuery*>(encoder);
    quint32 code = 0;
    if (!query || !query->QueryValue(Krd_ns::IEncoderQuery::QueryColourCode, code))
        return false;
    // Only the low 16 bits choose the colour. A code of 0x00030002 gives index 2, which is yellow
    // in the table.
    const quint32 index = code & 0xFFFF;
    // The table has 16 entries, so an index of 16 or more is refused. The argument is then left as
    // it was, which lets the caller's earlier colour stand.
    if (index >= std::size(kEncoderColours))
        return false;
    argb = Quorpaint_ns::ColorToARGB(kEncoderColours[index]);
    return true;
}

// A null view or one without a control list counts as empty, so loops over the result need no test
// of their own.
quint32 ControlCount(ITFTView* view)
{
    Krd_ns::TKRObjectVec* controls = view ? view->GetControls() : nullptr;
    return controls ? controls->Size() : 0;
}

QString ViewName(ITFTView* view)
{
    Krd_ns::IKRObject* object = view ? view->AsKRO() : nullptr;
    return object ? object->GetDisplayName() : QStringLiteral("(none)");
}

Bo_ns::IQuorEditObject* EditObjectOf(ITFTControl* control)
{
    Krd_ns::IKRObject* object = control ? control->AsKRO() : nullptr;
    return object ? object->AsEditObject() : nullptr;
}

// The kind a dragged-in control type stands for: its item ID.
int ControlTypeKind(Krd_ns::IKRObject* type)
{
    // The ID sits behind three interfaces, and a type lacking one of them gives 0. DispatchControl
    // has no case for 0, so such a type is drawn as an unknown control.
    auto* provider = dynamic_cast<Krd_ns::IKRIDProvider*>(type);
    Bo_ns::IItemIDProviding* providing = provider ? provider->AsItemIDProviding() : nullptr;
    Bo_ns::IItemIDProvider* id = providing ? providing->GetItemIDProvider() : nullptr;
    return id ? int(id->GetID()) : 0;
}

// Whether the "Label" property holds a text.
bool HasLabelText(ITFTControl* control)
{
    // Tells a control with a text of its own from one that should show its default: a property
    // that exists but is empty counts as no label.
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString name = QStringLiteral("label");
    return props && props->HasProperty(name, true) && !props->GetPropertyText(name, nullptr, QString()).isEmpty();
}

// The points of the font the control's "FontOptions" names; 9 for the default font or none.
int FontSizeOf(ITFTControl* control)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    if (!HasProp(props, "FontOptions"))
        return kDefaultFontSize;
    const Bo_ns::TObjectIDSchema* schema = Krd_ns::FindIDSchema(kFontSchemaType);
    const uint32_t id = PropUInt8(props, "FontOptions");
    // The default font is recognised by its ID alone and is not looked up in the project. Without
    // a schema there is nothing to compare with, and the default size is used as well.
    if (!schema || id == schema->DefaultID)
        return kDefaultFontSize;
    // The control needs no null test here, since HasProp above has already returned true for its
    // properties.
    Krd_ns::IKRProject* project = control->AsKRO()->GetProject();
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    Krd_ns::TKRObjectVec* fonts = global ? global->GetFonts() : nullptr;
    Krd_ns::IKRObject* font = fonts ? fonts->GetKRObjectByID(id) : nullptr;
    Bo_ns::TQuorPropertyManager* fontProps = font ? font->AsPropertyManager() : nullptr;
    const QString points = QStringLiteral("Points");
    // A font that is not in the project's list, or that has no Points, falls back to 9 as well.
    return fontProps && fontProps->HasProperty(points, true) ? int(fontProps->GetPropUInt32(points))
                                                             : kDefaultFontSize;
}

QString DisplayText(ITFTControl* control)
{
    // A null control and an object that is not a TKRObject both give an empty text, which callers
    // take as the sign to show their placeholder.
    auto* object = control ? dynamic_cast<Krd_ns::TKRObject*>(control->AsKRO()) : nullptr;
    return object ? object->GetLabel() : QString();
}

} // namespace

// The major ID under which all elements of a control are filed. A null control, or one without a
// block object, gets the ID of the drop preview, so previews without a control share one set of
// elements and replace each other.
uint32_t TFTControlMajor(ITFTControl* control)
{
    Krd_ns::IKRObject* object = control ? control->AsKRO() : nullptr;
    Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
    return block ? block->GetID() : TTFTControlGLDrawer::kMajorDropPreview;
}

TTFTControlGLDrawer::TTFTControlGLDrawer(ITFTConfigCtrl* owner, Basecontrol::IQuorBaseControlRender* renderer,
                                         Quorkrgl::TQuorKRGLElemManager::TTickCount tickCount)
    : TTFTControlDrawerBase(owner, renderer), m_signals(std::make_unique<TTFTControlSignalDrawer>(*this))
{
    // Only the GL renderer offers an off-screen; with another renderer the cast gives null and the
    // manager stays empty. Because the manager is made only together with an off-screen, testing
    // the manager is enough before either is used.
    if (auto* gl = dynamic_cast<Basecontrol::TQuorBaseControlRenderGL*>(renderer)) {
        m_offScreen = gl->OffScreen();
        if (m_offScreen)
            m_manager = std::make_unique<Quorkrgl::TQuorKRGLElemManager>(m_offScreen, std::move(tickCount));
    }
}

// Defined here and not inline because unique_ptr needs the complete type of
// TTFTControlSignalDrawer to delete it.
TTFTControlGLDrawer::~TTFTControlGLDrawer() = default;

// Keeps two copies of the palette in step: the base class looks after the numbers used by
// GetPaletteColor, and the off-screen gets its own entries for what it draws.
void TTFTControlGLDrawer::SetColorPalette(Krd_ns::IKRObject* object, uint32_t number)
{
    TTFTControlDrawerBase::SetColorPalette(object, number);
    Krd_ns::IColorPalette* palette = m_offScreen ? FindColorPalette(object, number) : nullptr;
    Krd_ns::TKRObjectVec* colors = palette ? palette->GetColors() : nullptr;
    // When no palette is found the off-screen keeps what it has, and EndPalette is not called.
    if (!colors)
        return;
    for (quint32 i = 0; i < colors->Size(); ++i)
        if (auto* code = dynamic_cast<Krd_ns::TColorCode*>(colors->GetKRObject(i)))
            m_offScreen->SetPaletteColor(code->GetRGBValue(), int(code->GetID()));
    // Called once after the last colour, not once per entry, to mark the palette as complete.
    m_offScreen->EndPalette();
}

// Returns true when this pass changed nothing in the elements, and also when there is no manager
// to draw with; false means that something differs from the previous pass.
bool TTFTControlGLDrawer::DrawView(ITFTView* view)
{
    Quorinfo_ns::TFunctionProf profile(u"TTFTControlGLDrawer::DrawView", ControlsTrace::Engine());
    if (!m_manager)
        return true;
    // Has to come before the first drawing step, because IsChanged at the end is read as the
    // result of this pass alone.
    m_manager->ResetChanged();
    m_offScreen->SetScale(GetZoom(), GetZoom());
    m_offScreen->SetCoordinateRange(0, 250, 0, 250);
    try {
        Basecontrol::IQuorBaseControlRender* renderer = GetRenderer();
        if (renderer && renderer->HasOption(Basecontrol::kRenderOptionRebuild)) {
            // The rebuild request counts once: it is taken back here so that the next draw does
            // not discard the elements again. Clearing must precede GetViewArea, which otherwise
            // would set up a root and area that are then thrown away.
            renderer->SetOption(Basecontrol::kRenderOptionRebuild, false);
            m_manager->Clear();
        }
        GetViewArea(view);
        DrawBackground(view);
        DrawItems(view);
    } catch (const platform::Exception& e) {
        // An exception ends the rest of this pass, but elements already drawn stay and the return
        // value below still reports their changes.
        ControlsTrace::Print(kTraceError, u"Exception drawing view '%s': %s", ViewName(view), e.Message());
    }
    return !m_manager->IsChanged();
}

// Finds or makes the two elements that all others hang on. DrawView calls it with the view;
// MainElement and DrawPositionGuides call it with null just to reach the area.
ITFTElem* TTFTControlGLDrawer::GetViewArea(ITFTView* view)
{
    if (!m_manager)
        return nullptr;
    // The root gets its place, size and colour only when it is made; later calls use it as it
    // stands.
    TGLElemInfo* root = m_manager->FindElem(GLElemID(kMajorRoot, 0));
    if (!root) {
        root = m_manager->CreateElem(GLElemID(kMajorRoot, 0), nullptr, kKindRect);
        if (ITFTElem* element = ElemOf(root)) {
            element->SetPosition(0, 0);
            element->SetDepth(0);
            element->SetSize(kRootSize, kRootSize);
            SetColor(element, kRootColor, ITFTColorSet::kRoleFill);
        }
    }
    ITFTElem* rootElem = ElemOf(root);
    if (!rootElem)
        return nullptr;
    // The area is as large as the root, 250 x 250, unless the view's preview entry gives other
    // values. A preview width of 100 without a height gives 100 x 250.
    int width = int(rootElem->GetWidth());
    int height = int(rootElem->GetHeight());
    if (view)
        ApplyDesignTypeSize(view, width, height);
    // The size is set only on creation. Setting it on each call would let the calls with a null
    // view put the area back to the root's size in the middle of a draw.
    TGLElemInfo* area = m_manager->FindElem(GLElemID(kMajorArea, 0));
    if (!area) {
        area = m_manager->CreateElem(GLElemID(kMajorArea, 0), rootElem, kKindRect);
        if (ITFTElem* element = ElemOf(area)) {
            element->SetPosition(0, 0);
            element->SetDepth(1.0f);
            element->SetSize(float(width), float(height));
        }
    }
    ITFTElem* areaElem = ElemOf(area);
    // Unlike the size, the colour is set on each call, so an area that already exists follows a
    // change of the palette.
    if (areaElem)
        SetColor(areaElem, GetPaletteColor(16), ITFTColorSet::kRoleFill);
    return areaElem;
}

void TTFTControlGLDrawer::DrawBackground(ITFTView* view)
{
    if (!m_manager)
        return;
    // The message goes only when there are controls to show. For a null or empty view it is drawn
    // again further down, so deleting it first would report a change on every draw.
    const quint32 count = ControlCount(view);
    if (view && count > 0)
        m_manager->DeleteElem(GLElemID(kMajorMessage, 0));
    if (!view) {
        DrawViewMessage(QString::fromUtf16(kNoViewText), true);
        return;
    }
    int width = view->GetWidth();
    int height = view->GetHeight();
    // The view's own size is the starting value, and the preview entry replaces it where it gives
    // one.
    ApplyDesignTypeSize(view, width, height);
    const TResourceImage image = ResourceImageOf(view->AsKRO(), QStringLiteral("BGImage"));
    if (image.Data) {
        // Relies on GetViewArea having run earlier in the pass, as it has in DrawView; here the
        // area is only looked up.
        ITFTElem* area = ElemOf(m_manager->FindElem(GLElemID(kMajorArea, 0)));
        // 27 is the element kind that DrawCtrlPicture uses too.
        if (ITFTElem* picture = ElemOf(m_manager->CreateElem(GLElemID(kMajorBackground, 0), area, 27))) {
            picture->SetPosition(0, 0);
            if (ITFTPicture* value = picture->GetPicture())
                value->SetImage(image.Data, image.Size);
            picture->SetSize(float(width), float(height));
        }
    } else {
        // A file that is named but not in memory also ends here, so the background vanishes.
        // DrawCtrlPicture treats the same case differently and keeps the earlier image.
        m_manager->DeleteElem(GLElemID(kMajorBackground, 0));
    }
    if (count == 0)
        DrawViewMessage(QString::fromUtf16(kEmptyViewText));
}

// Both messages share one element, so a new text replaces the old one and the two are not shown
// together. With inPicture the text is kept within the painted part of the area.
void TTFTControlGLDrawer::DrawViewMessage(const QString& text, bool inPicture)
{
    ITFTElem* area = ElemOf(m_manager->FindElem(GLElemID(kMajorArea, 0)));
    ITFTElem* message = ElemOf(m_manager->CreateElem(GLElemID(kMajorMessage, 0), area, kKindText));
    if (!message)
        return;
    const float width = area ? area->GetWidth() : 0;
    const float height = area ? area->GetHeight() : 0;
    float x = width / 2, y = height / 2;
    if (inPicture) {
        // Unless the picture shows less of the area (a preview of 300 x 200 pixels shows a corner
        // of the 250 x 250 cells): then the middle of what it shows, so that the text is seen.
        const float pixelsPerCellX = float(GetGridWidth()) * GetZoom();
        const float pixelsPerCellY = float(GetGridHeight()) * GetZoom();
        // With the default grid of 4, zoom 1 and 300 x 200 pixels, x is the smaller of 125 and 300
        // / 4 / 2 = 37.5, and y the smaller of 125 and 200 / 4 / 2 = 25. The tests leave the
        // middle of the area in force while the paint size is still 0, and keep a zero grid or
        // zoom out of the division.
        if (GetPaintWidth() > 0 && pixelsPerCellX > 0)
            x = std::min(x, float(GetPaintWidth()) / pixelsPerCellX / 2);
        if (GetPaintHeight() > 0 && pixelsPerCellY > 0)
            y = std::min(y, float(GetPaintHeight()) / pixelsPerCellY / 2);
    }
    message->SetPosition(x, y);
    message->SetAlignment(ITFTElem::kAlignCentre);
    message->SetFontSize(kMessageFontSize);
    SetText(message, text);
    SetColor(message, kBlack, ITFTColorSet::kRoleText);
}

// First draws the view's controls with their selection and drag state, then at most one drop
// preview. Leaving early after the loop keeps a preview on screen; only reaching the end removes
// it.
void TTFTControlGLDrawer::DrawItems(ITFTView* view)
{
    if (!view || !m_manager)
        return;
    auto* designer = dynamic_cast<TTFTConfigCtrl*>(GetOwner());
    TQuorEditCtrlDragObject* drag = designer ? designer->GetCurrentDragObject() : nullptr;
    // Null when the drag comes from elsewhere, for example an item that is not a TFT control. Such
    // a drag changes none of the controls in the loop and is dealt with after it.
    auto* own = dynamic_cast<TQuorTFTCtrlDragObject*>(drag);
    const quint32 count = ControlCount(view);
    for (quint32 i = 0; i < count; ++i) {
        ITFTControl* control = view->GetControl(i);
        if (!control)
            continue;
        TTFTRect rect = control->GetRect(0);
        uint32_t mode = GetOwner() && GetOwner()->IsControlSelected(control) ? kModeSelected : 0;
        const bool carried = own && own->Objects().ContainsEditObject(EditObjectOf(control));
        // A control being moved is still drawn at its own rectangle; only its flags tell that it
        // is being dragged.
        if (carried && own->Mode == TQuorTFTCtrlDragObject::dmMove)
            mode |= kModeDragging;
        if (carried && own->Mode == TQuorTFTCtrlDragObject::dmResize) {
            // While resizing, the drop width and height are differences added to the far edges: a
            // Right of 40 with a drop width of 5 gives 45. For a new control further down the same
            // two values are the whole size.
            rect.Right += int32_t(own->GetDropW());
            rect.Bottom += int32_t(own->GetDropH());
            mode |= kModeDragging;
        }
        QuorGuardedCall(__FILE__, "TTFTControlGLDrawer::DrawItems", __LINE__,
                        "DrawControl(DrawRect, Ctrl->GetType(), Ctrl, DM)",
                        [&] { DrawControl(rect, control->GetElemType(), control, mode); });
    }
    if (own && own->Mode == TQuorTFTCtrlDragObject::dmNewControl) {
        // Without a type there is no kind to draw. The return also skips the clean-up at the end,
        // so an earlier preview stays.
        if (!own->ControlType)
            return;
        const TTFTRect rect{own->GetDropX(), own->GetDropY(), own->GetDropX() + int32_t(own->GetDropW()),
                            own->GetDropY() + int32_t(own->GetDropH())};
        QuorGuardedCall(__FILE__, "TTFTControlGLDrawer::DrawItems", __LINE__,
                        "DrawControl(DrawRect, tftdo->ElemType->AsBV().Get(), tftdo->DragElem, DM)", [&] {
                            // The kind from the type matters only while StartControl is null.
                            // DrawControl takes the kind of an existing control from the control
                            // itself, and its elements are then filed under that control's ID.
                            DrawControl(rect, ControlTypeKind(own->ControlType), own->StartControl, kModeDragging);
                        });
        return;
    }
    if (drag && drag->Objects().Size() == 1) {
        // An item of schema type 72 dragged over a place without a button is previewed as the
        // button it would make; otherwise an earlier preview stays until the drag ends.
        Bo_ns::IQuorEditObject* carried = drag->Objects()[0].GetEditObject();
        // The dragged object may be an ID provider itself or may only hand one out; the second way
        // is tried only when the first fails.
        auto* item = dynamic_cast<Bo_ns::IItemIDProvider*>(carried);
        if (auto* providing = item ? nullptr : dynamic_cast<Bo_ns::IItemIDProviding*>(carried))
            item = providing->GetItemIDProvider();
        const Bo_ns::TObjectIDSchema* schema = item ? item->GetSchema() : nullptr;
        if (!schema || schema->SchemaKey != kButtonItemSchemaType)
            return;
        // Looks up the control under the pointer. If that is already a button, the item is not
        // shown as a new one.
        ITFTControl* there = view->GetControlAt(drag->GetHitIndex(), drag->GetHitColumn());
        Krd_ns::IKRObject* viewObject = view->AsKRO();
        Krd_ns::IKRProject* project = viewObject ? viewObject->GetProject() : nullptr;
        Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
        // The preview also needs the project to know a button control type, as a drop would
        // otherwise have no type to make the button from.
        const bool buttonKind =
            items && items->FindProviderByType(QStringLiteral("KR5_TFT_CONTROLTYPE"), Krd_ns::TET_BUTTON);
        if ((there && there->GetElemType() == Krd_ns::TET_BUTTON) || !buttonKind)
            return;
        auto* params = dynamic_cast<TQuorTFTCtrlDragObject*>(drag);
        // The position comes from the drag object when it is the TFT one and otherwise from the
        // drag's named parameters. Width and height are read from the parameters in both cases.
        const int32_t x = params ? params->GetDropX() : GetActionParam<int32_t>(drag, QStringLiteral("DROPRECT_X"));
        const int32_t y = params ? params->GetDropY() : GetActionParam<int32_t>(drag, QStringLiteral("DROPRECT_Y"));
        const uint32_t w = GetActionParam<uint32_t>(drag, QStringLiteral("DROPRECT_W"));
        const uint32_t h = GetActionParam<uint32_t>(drag, QStringLiteral("DROPRECT_H"));
        const TTFTRect rect{x, y, x + int32_t(w), y + int32_t(h)};
        QuorGuardedCall(__FILE__, "TTFTControlGLDrawer::DrawItems", __LINE__,
                        "DrawControl(DropRect, Krd_ns::tetButton, NULL, DM)",
                        [&] { DrawControl(rect, Krd_ns::TET_BUTTON, nullptr, kModeDragging); });
        return;
    }
    // Minors 1 to 4 are the position guides. They hang on the area and not on the preview's own
    // element, so each has to be removed by its own ID.
    for (uint32_t minor = 0; minor <= 4; ++minor)
        m_manager->DeleteElem(GLElemID(kMajorDropPreview, minor));
}

TGLElemInfo* TTFTControlGLDrawer::DispatchControl(int kind, ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                  bool& drawn)
{
    drawn = true;
    const char* file = __FILE__;
    const char* function = "TTFTControlGLDrawer::DrawControl";
// Each use returns, which is why the cases below need no break. The line number is that of the
// case using the macro, and the text names the call for the guard.
#define QUOR_DRAW(text, call) return QuorGuardedCall(file, function, __LINE__, text, [&] { return call; })
    // Kinds drawn here have a method of their own, while the rest go to the signal drawer through
    // DrawSignalControl. The numbers select the drawing method and need not match the element kind
    // it creates: kinds 5 and 7 both end up as element kind 1.
    switch (kind) {
    case 1:
        QUOR_DRAW("NewElem = DrawCtrlLabel(Ctrl, aRect, aMode)", DrawCtrlLabel(control, rect, mode, QString()));
    case 2:
        QUOR_DRAW("NewElem = DrawCtrlButton(Ctrl, aRect, aMode, L\"Button\")",
                  DrawCtrlButton(control, rect, mode, QStringLiteral("Button")));
    // Kind 6 makes no element. The null record tells DrawControl to set neither flags nor depth.
    case 6:
        drawn = false;
        return nullptr;
    case 3:
        QUOR_DRAW("NewElem = DrawCtrlAnalogClock(Ctrl, aRect, aMode)", DrawSignalControl(3, control, rect, mode));
    case 4:
        QUOR_DRAW("NewElem = DrawCtrlPPM(Ctrl, aRect, aMode)", DrawSignalControl(4, control, rect, mode));
    case 5:
        QUOR_DRAW("NewElem = DrawCtrlTimer5710(Ctrl, aRect, aMode)", DrawCtrlTimer5710(control, rect, mode));
    case 7:
        QUOR_DRAW("NewElem = DrawCtrlDisplayAuto(Ctrl, aRect, aMode)", DrawCtrlDisplayAuto(control, rect, mode));
    case 8:
        QUOR_DRAW("NewElem = DrawCtrlFilterGraph(Ctrl, aRect, aMode)", DrawSignalControl(8, control, rect, mode));
    case 9:
        QUOR_DRAW("NewElem = DrawCtrlDynGraph(Ctrl, aRect, aMode)", DrawSignalControl(9, control, rect, mode));
    case 10:
        QUOR_DRAW("NewElem = DrawCtrlParamDisplay(Ctrl, aRect, aMode)", DrawCtrlParamDisplay(control, rect, mode));
    case 11:
        QUOR_DRAW("NewElem = DrawCtrlEncoder(Ctrl, aRect, aMode)", DrawCtrlEncoder(control, rect, mode));
    case 12:
        QUOR_DRAW("NewElem = DrawCtrlAux(Ctrl, aRect, aMode)", DrawCtrlAux(control, rect, mode));
    case 13:
        QUOR_DRAW("NewElem = DrawCtrlCompressor(Ctrl, aRect, aMode)", DrawSignalControl(13, control, rect, mode));
    case 14:
        QUOR_DRAW("NewElem = DrawCtrlUpDown(Ctrl, aRect, aMode)", DrawCtrlUpDown(control, rect, mode));
    case 16:
        QUOR_DRAW("NewElem = DrawCtrlParamDisplayTouch(Ctrl, aRect, aMode)",
                  DrawCtrlParamDisplayTouch(control, rect, mode));
    case 17:
        // Kinds 17 and 18 share the methods of 11 and 12, so a change to either method affects
        // both the plain and the touch form.
        QUOR_DRAW("NewElem = DrawCtrlEncoderTouch(Ctrl, aRect, aMode)", DrawCtrlEncoder(control, rect, mode));
    case 18:
        QUOR_DRAW("NewElem = DrawCtrlAuxTouch(Ctrl, aRect, aMode)", DrawCtrlAux(control, rect, mode));
    case 19:
        // The button list has no drawing of its own and appears as a white box with its label.
        QUOR_DRAW("NewElem = DrawCtrlBtnList(Ctrl, aRect, aMode)", DrawUnknownControl(control, rect, mode));
    case 20:
        QUOR_DRAW("NewElem = DrawCtrlBtnListBtn(Ctrl, aRect, aMode)", DrawCtrlBtnListBtn(control, rect, mode));
    case 21:
        QUOR_DRAW("NewElem = DrawCtrlDisplayBtn(Ctrl, aRect, aMode)", DrawSignalControl(21, control, rect, mode));
    case 22:
        QUOR_DRAW("NewElem = DrawCtrlPPMLU(Ctrl, aRect, aMode)", DrawSignalControl(22, control, rect, mode));
    case 23:
        QUOR_DRAW("NewElem = DrawCtrlPPM51(Ctrl, aRect, aMode)", DrawSignalControl(23, control, rect, mode));
    case 24:
        QUOR_DRAW("NewElem = DrawCtrlBtnList2(Ctrl, aRect, aMode)", DrawSignalControl(24, control, rect, mode));
    case 25:
        QUOR_DRAW("NewElem = DrawCtrlFader(Ctrl, aRect, aMode)", DrawSignalControl(25, control, rect, mode));
    case 26:
        QUOR_DRAW("NewElem = DrawCtrlSlider(Ctrl, aRect, aMode)", DrawSignalControl(26, control, rect, mode));
    case 27:
        QUOR_DRAW("NewElem = DrawCtrlPicture(Ctrl, aRect, aMode)", DrawCtrlPicture(control, rect, mode));
    // Takes the kinds without a case, among them 15 and the 0 that ControlTypeKind gives for a
    // type without an ID.
    default:
        QUOR_DRAW("NewElem = DrawUnknownControl(Ctrl, aRect, aMode)", DrawUnknownControl(control, rect, mode));
    }
#undef QUOR_DRAW
}

void TTFTControlGLDrawer::DrawControl(const TTFTRect& rect, int kind, ITFTControl* control, uint32_t mode)
{
    if (!m_manager)
        return;
    // The control's own kind overrides the argument, which therefore counts only for previews
    // without a control.
    if (control)
        kind = control->GetElemType();
    bool drawn = false;
    // The mode goes in by reference and may come back with the moved or restricted flag added. The
    // flags and marks below must therefore follow this call.
    TGLElemInfo* record = DispatchControl(kind, control, rect, mode, drawn);
    const uint32_t major = TFTControlMajor(control);
    // Earlier controls of the view lie in front.
    const float depth = control ? float(control->GetStackRank()) + 100.0f : 999.0f;
    // A control of rank 3 gets depth 103 and a preview without a control gets 999, just under the
    // 1000 used by the position guides.
    if (ITFTElem* element = ElemOf(record)) {
        // The flags are stored before DrawPositionGuides reads the fade values of the same record.
        record->SetFlags(mode);
        element->SetDepth(depth);
    }
    DrawSelectionMarks(major, mode);
    DrawPositionGuides(major, mode);
}

// Compares the place the element had in the previous draw with the new one, so it has to run
// before the new position and size are written; afterwards the two would be equal.
void TTFTControlGLDrawer::CheckGeometry(TGLElemInfo* record, const TTFTRect& rect, uint32_t& mode)
{
    ITFTElem* element = ElemOf(record);
    // An element without a positive size has no earlier place to compare with, so it does not
    // count as moved.
    if (!element || !(element->GetWidth() > 0 && element->GetHeight() > 0))
        return;
    // Exact comparison works here because MainElement writes the very same int-to-float
    // conversions: a rectangle that did not change gives identical values. A change of size sets
    // the flag just as a change of position does.
    if (element->GetX() != float(rect.Left) || element->GetY() != float(rect.Top) ||
        element->GetWidth() != float(rect.Width()) || element->GetHeight() != float(rect.Height()))
        mode |= kModeMoved;
}

// The common start of the drawing methods in this class: it files the control's main element under
// its major ID, hangs it on the area and places it. The record can lack an element, so callers
// test it before setting the contents.
TGLElemInfo* TTFTControlGLDrawer::MainElement(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                              int elemKind)
{
    ITFTElem* area = GetViewArea(nullptr);
    TGLElemInfo* record = m_manager->CreateElem(GLElemID(TFTControlMajor(control), kMinorMain), area, elemKind);
    if (ITFTElem* element = ElemOf(record)) {
        CheckGeometry(record, rect, mode);
        element->SetPosition(float(rect.Left), float(rect.Top));
        element->SetSize(float(rect.Width()), float(rect.Height()));
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawSignalControl(int kind, ITFTControl* control, const TTFTRect& rect,
                                                    uint32_t& mode)
{
    TGLElemInfo* record = nullptr;
    // The signal drawer hands its element back through the last argument. If it sets none, the
    // record stays null and DrawControl leaves flags and depth alone.
    m_signals->Draw(kind, control, rect, mode, record);
    return record;
}

// Also serves the timer and automatic display kinds, which differ only in the default text they
// pass. That text appears when the control has no label of its own.
TGLElemInfo* TTFTControlGLDrawer::DrawCtrlLabel(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                const QString& defaultText)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString text = HasLabelText(control) ? DisplayText(control) : defaultText;
    const uint32_t colour = HasProp(props, "__color") ? GetPaletteColor(int32_t(control->GetColorIndex(QStringLiteral("__color"))))
                                                       : kWhite;
    // Either property turns the mode on, and a ColorForText of 0 still lets ColorForBackground
    // decide. Kind 7 reverses the result: with neither property set, an automatic display has the
    // mode on where a label has it off.
    bool colourMode = false;
    if (HasProp(props, "ColorForText") && PropUInt8(props, "ColorForText") != 0)
        colourMode = true;
    else if (HasProp(props, "ColorForBackground") && PropUInt8(props, "ColorForBackground") != 0)
        colourMode = true;
    if (control && control->GetElemType() == 7)
        colourMode = !colourMode;
    const int fontSize = FontSizeOf(control);
    TGLElemInfo* record = MainElement(control, rect, mode, 1);
    if (ITFTElem* element = ElemOf(record))
        SetTextFace(element, fontSize, text, colour, colourMode, kBlack);
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlButton(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                 const QString& defaultText)
{
    // A button shows its key: its label, the colour of its first colour entry, its colour mode
    // from "ColorBG", and a restriction mark when the key has authorisation groups.
    Krd_ns::IKey* key = control ? control->GetKey() : nullptr;
    Krd_ns::IKRObject* keyObject = key ? key->AsKRO() : nullptr;
    Bo_ns::TQuorPropertyManager* keyProps = keyObject ? keyObject->AsPropertyManager() : nullptr;
    const QString labelName = QStringLiteral("Label");
    // Asks whether the key has a label before taking it, so that a key without one shows the
    // default text and not an empty face.
    const bool labelled = keyProps && keyProps->HasProperty(labelName, true) &&
                          !keyProps->GetPropertyText(labelName, nullptr, QString()).isEmpty();
    auto* keyData = dynamic_cast<Krd_ns::TKRObject*>(keyObject);
    const QString text = labelled && keyData ? keyData->GetLabel() : defaultText;
    // The key gives a colour number, which the palette turns into a colour. A button without a key
    // is white.
    const uint32_t colour = key ? GetPaletteColor(int32_t(key->GetColor(0))) : kWhite;
    const bool colourMode = HasProp(keyProps, "ColorBG") && PropUInt8(keyProps, "ColorBG") != 0;
    const bool restricted = HasProp(keyProps, "AuthGroups") && PropUInt8(keyProps, "AuthGroups") != 0;
    // The font comes from the control although the text and colours come from its key.
    const int fontSize = FontSizeOf(control);
    TGLElemInfo* record = MainElement(control, rect, mode, 2);
    if (ITFTElem* element = ElemOf(record)) {
        SetTextFace(element, fontSize, text, colour, colourMode);
        // Only the flag is set here; the red overlay itself is drawn by DrawSelectionMarks once
        // DrawControl has the flags back.
        if (restricted)
            mode |= kModeRestricted;
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlTimer5710(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    // The backslash separates two lines of the text, as in the texts of DrawCtrlDisplayAuto.
    return DrawCtrlLabel(control, rect, mode, QStringLiteral("KX5710 Timer\\(obsolete)"));
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlDisplayAuto(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    // Each value the display shows on a line of its own.
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    // Only a control without properties, such as a drop preview, shows "(none)".
    QString text = props ? props->GetPropertyText(QStringLiteral("functionid"), nullptr, QString())
                         : QStringLiteral("(none)");
    // The order of the names is the order of the lines. A functionid text of A and a timerid text
    // of B give A\B, shown as two lines.
    for (const char* name : {"timerid", "LastLdtChSnap", "selid", "FPDelayNr", "R128Momentary", "R128Short",
                             "R128Integrated", "R128LRA"})
        if (HasProp(props, name))
            text += QLatin1Char('\\') + props->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    // Passed as the default text, so a label set on the control replaces the whole list.
    return DrawCtrlLabel(control, rect, mode, text);
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlUpDown(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString shown = DisplayText(control);
    const QString text = control && !shown.isEmpty() ? shown : QStringLiteral("(Updown)");
    // The control can be dereferenced here because HasProp is false for a null one.
    const uint32_t colour = HasProp(props, "__color")
                                ? GetPaletteColor(int32_t(control->GetColorIndex(QStringLiteral("__color"))))
                                : kWhite;
    const bool colourMode = HasProp(props, "colorforbackground") && PropUInt8(props, "colorforbackground") != 0;
    TGLElemInfo* record = MainElement(control, rect, mode, 14);
    // Sets text, fill and colour mode only; the font options and the text factor used for labels
    // and buttons are not applied to this kind.
    if (ITFTElem* element = ElemOf(record)) {
        SetText(element, text);
        SetColor(element, colour, ITFTColorSet::kRoleFill);
        if (ITFTSwitchValue* value = element->GetColorMode())
            value->Set(colourMode);
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlBtnListBtn(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString shown = DisplayText(control);
    const QString text = control && !shown.isEmpty() ? shown : QStringLiteral("(ListCtrl)");
    // This kind takes its colour from "coloron" and not from "__color", and without it is grey
    // where the others are white.
    const uint32_t colour = HasProp(props, "coloron")
                                ? GetPaletteColor(int32_t(control->GetColorIndex(QStringLiteral("coloron"))))
                                : kListButtonGrey;
    const bool colourMode = HasProp(props, "colorforbackground") && PropUInt8(props, "colorforbackground") != 0;
    const int fontSize = FontSizeOf(control);
    // Uses element kind 2, the same as a button, and so the same face.
    TGLElemInfo* record = MainElement(control, rect, mode, 2);
    if (ITFTElem* element = ElemOf(record))
        SetTextFace(element, fontSize, text, colour, colourMode);
    return record;
}

// The fallback covers both a missing property and a null control, so the method can be called for
// previews as well.
uint32_t TTFTControlGLDrawer::ColorOf(ITFTControl* control, const char* property, uint32_t fallback) const
{
    return HasProp(PropsOf(control), property)
               ? GetPaletteColor(int32_t(control->GetColorIndex(QString::fromLatin1(property))))
               : fallback;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlAux(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString shown = DisplayText(control);
    const QString text = control && !shown.isEmpty() ? shown : QStringLiteral("Transparent");
    const uint32_t colour = ColorOf(control, "__color", kWhite);
    // The property counts buses from 0 and the element from 1: a stored 3 is shown as 4. Without
    // the property the first bus is shown.
    const int bus = HasProp(props, "AuxBusNr") ? props->GetPropInt32(QStringLiteral("AuxBusNr")) + 1 : 1;
    TGLElemInfo* record = MainElement(control, rect, mode, 12);
    if (ITFTElem* element = ElemOf(record)) {
        SetText(element, text);
        SetColor(element, colour, ITFTColorSet::kRoleFill);
        // The mode, level and value are fixed preview settings that do not depend on the control;
        // only the bus number does.
        if (ITFTAuxControl* aux = element->GetAuxControl()) {
            aux->SetMode(1);
            aux->SetBusNumber(bus);
            aux->SetPreviewLevel(kAuxPreviewLevel);
            aux->SetPreviewValue(0);
        }
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlEncoder(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    uint32_t colour = control ? ColorOf(control, "__color", GetPaletteColor(0)) : GetPaletteColor(0);
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    // The last of three sources, each overriding the one before: palette colour 0, the control's
    // "__color", then the colour of the referenced encoder. The result can be ignored because a
    // failure leaves the colour unchanged.
    EncoderColourOf(props, colour);
    TGLElemInfo* record = MainElement(control, rect, mode, 17);
    if (ITFTElem* element = ElemOf(record)) {
        SetColor(element, colour, ITFTColorSet::kRoleFill);
        // Without a control the function text is not written at all, whereas a control without
        // properties gets an empty one.
        ITFTEncoder* encoder = control ? element->GetEncoder() : nullptr;
        ITFTTextValue* function = encoder ? encoder->GetFunctionText() : nullptr;
        if (function)
            function->SetText(platform::Windows1252::fromUnicode(
                                  props ? props->GetPropertyText(QStringLiteral("function"), nullptr, QString())
                                        : QString())
                                  .constData());
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawParamDisplay(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                   int touch, uint32_t previewColour)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    // The preview colour does two jobs: it colours a drop preview and also a control that has no
    // "__color".
    const uint32_t colour = control ? ColorOf(control, "__color", previewColour) : previewColour;
    const int function = HasProp(props, "function") ? int(PropUInt8(props, "function")) : 0;
    TGLElemInfo* record = MainElement(control, rect, mode, 10);
    if (ITFTElem* element = ElemOf(record)) {
        SetColor(element, colour, ITFTColorSet::kRoleFill);
        if (ITFTParamDisplay* display = element->GetParamDisplay()) {
            display->SetTouch(touch);
            display->SetFunction(function, 0, "");
        }
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlParamDisplay(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    // The preview is nearly transparent white.
    return DrawParamDisplay(control, rect, mode, 0, 0x0FFFFFFF);
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlParamDisplayTouch(ITFTControl* control, const TTFTRect& rect,
                                                            uint32_t& mode)
{
    // Differs from the plain form in two points, the touch setting of 1 and a solid white preview.
    return DrawParamDisplay(control, rect, mode, 1, kWhite);
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlPicture(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const uint16_t position =
        HasProp(props, "position") ? props->GetPropUInt16(QStringLiteral("position")) : uint16_t(0);
    TGLElemInfo* record = MainElement(control, rect, mode, 27);
    ITFTElem* element = ElemOf(record);
    if (!element)
        return record;
    ITFTPicture* picture = element->GetPicture();
    // Set before the image is looked up, so the position also follows a change when the image
    // itself stays as it is.
    if (picture)
        picture->SetImagePosition(position);
    const TResourceImage image = ResourceImageOf(control ? control->AsKRO() : nullptr, QStringLiteral("Image"));
    const uint32_t major = TFTControlMajor(control);
    if (image.Data) {
        if (picture)
            picture->SetImage(image.Data, image.Size);
        // Removes the "(No image data)" box that an earlier draw may have left, which would
        // otherwise remain on the picture.
        m_manager->DeleteElem(GLElemID(major, kMinorNoImage));
        return record;
    }
    // A file whose content is not at hand changes nothing: an earlier image or box stays.
    if (image.Named)
        return record;
    // From here on no file is named at all, so the old image is taken away before the box is put
    // up.
    if (picture)
        picture->SetImage(nullptr, 0);
    if (ITFTElem* box = ElemOf(m_manager->CreateElem(GLElemID(major, kMinorNoImage), element, 1))) {
        box->SetPosition(1, 1);
        // Leaves a border of one cell on each side: a picture of 20 x 10 gets a box of 18 x 8 at
        // 1, 1. The size is read from the element, which MainElement has just set.
        box->SetSize(element->GetWidth() - 2, element->GetHeight() - 2);
        SetText(box, QStringLiteral("(No image data)"));
        SetColor(box, kWhite, ITFTColorSet::kRoleFill);
        SetColor(box, kBlack, ITFTColorSet::kRoleText);
    }
    return record;
}

TGLElemInfo* TTFTControlGLDrawer::DrawUnknownControl(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    const QString shown = DisplayText(control);
    // Both an empty label and a missing control give the placeholder, so the box has a text to be
    // recognised by.
    const QString text = control && !shown.isEmpty() ? shown : QStringLiteral("TFT Element");
    TGLElemInfo* record = MainElement(control, rect, mode, 1);
    if (ITFTElem* element = ElemOf(record)) {
        SetColor(element, kWhite, ITFTColorSet::kRoleFill);
        SetColor(element, kBlack, ITFTColorSet::kRoleText);
        SetText(element, text);
    }
    return record;
}

void TTFTControlGLDrawer::DrawSelectionMarks(uint32_t major, uint32_t mode)
{
    // Finds the element by its ID and not through a record, so nothing is drawn for kinds that
    // made none.
    ITFTElem* main = ElemOf(m_manager->FindElem(GLElemID(major, kMinorMain)));
    if (!main)
        return;
    if (mode & kModeSelected) {
        if (ITFTElem* frame = ElemOf(m_manager->CreateElem(GLElemID(major, kMinorSelection), main, kKindRect))) {
            // The frame reaches one cell beyond the control on each side: a control of 20 x 10
            // gets a filled rectangle of 22 x 12 starting at -1, -1.
            frame->SetPosition(-1, -1);
            frame->SetSize(main->GetWidth() + 2, main->GetHeight() + 2);
            SetColor(frame, Quorpaint_ns::ColorToARGB(GetDrawSettings().ColorSelect), ITFTColorSet::kRoleFill);
            frame->SetDepth(-1.0f);
        }
    } else {
        // The element outlives a single draw, so a mark that no longer applies has to be removed
        // expressly. The same holds for the restriction overlay.
        m_manager->DeleteElem(GLElemID(major, kMinorSelection));
    }
    if (mode & kModeRestricted) {
        if (ITFTElem* overlay = ElemOf(m_manager->CreateElem(GLElemID(major, kMinorRestricted), main, kKindRect))) {
            // The reverse of the frame, one cell inside each edge: a control of 20 x 10 gets an
            // overlay of 18 x 8.
            overlay->SetPosition(1, 1);
            overlay->SetSize(main->GetWidth() - 2, main->GetHeight() - 2);
            SetColor(overlay, kRestrictedColor, ITFTColorSet::kRoleFill);
            overlay->SetDepth(2.0f);
        }
    } else {
        m_manager->DeleteElem(GLElemID(major, kMinorRestricted));
    }
}

void TTFTControlGLDrawer::DrawPositionGuides(uint32_t major, uint32_t)
{
    TGLElemInfo* record = m_manager->FindElem(GLElemID(major, kMinorMain));
    ITFTElem* main = ElemOf(record);
    if (!main)
        return;
    // The time is read once so that the three fade values belong to the same moment.
    const uint32_t now = m_manager->GetTickCount();
    // The three values are used directly as ARGB colours: 0 for the guide lines, 1 for the text
    // and 2 for the highlight.
    const uint32_t a0 = record->GetFadeValue(0, now);
    const uint32_t a1 = record->GetFadeValue(1, now);
    const uint32_t a2 = record->GetFadeValue(2, now);
    const float x = main->GetX(), y = main->GetY(), w = main->GetWidth(), h = main->GetHeight();
    // The paint size is in pixels but serves as a length in cells. With one pixel or more per
    // cell, that is at least as long as the visible part, so the lines cross the whole picture.
    const float paintWidth = float(GetPaintWidth()), paintHeight = float(GetPaintHeight());
    ITFTElem* area = GetViewArea(nullptr);
    // For a control at 10, 20 of size 30 x 5 the lines lie at y 20 and 24.7 and at x 10 and 39.7.
    // The minors 1 to 4 must agree with the loop in DrawItems that removes the preview's guides.
    const struct
    {
        uint32_t minor;
        float x, y, w, h;
    } guides[] = {
        {1, 0, y, paintWidth, kGuideWidth},
        {2, 0, y + h - kGuideWidth, paintWidth, kGuideWidth},
        {3, x, 0, kGuideWidth, paintHeight},
        {4, x + w - kGuideWidth, 0, kGuideWidth, paintHeight},
    };
    for (const auto& guide : guides) {
        // The lines are made on each draw, whatever the fade; their colour alone decides whether
        // they can be seen. They hang on the area because they run past the control's edges.
        if (ITFTElem* line = ElemOf(m_manager->CreateElem(GLElemID(major, guide.minor), area, kKindRect))) {
            line->SetPosition(guide.x, guide.y);
            line->SetSize(guide.w, guide.h);
            SetColor(line, a0, ITFTColorSet::kRoleFill);
            line->SetDepth(1000.0f);
        }
    }
    ITFTElem* highlight = ElemOf(m_manager->CreateElem(GLElemID(major, kMinorHighlight), main, kKindRect));
    if (!highlight)
        return;
    // The highlight is a child of the control's element, so it starts at 0, 0 and not at the
    // control's position in the area.
    highlight->SetPosition(0, 0);
    highlight->SetSize(w, h);
    SetColor(highlight, a2, ITFTColorSet::kRoleFill);
    highlight->SetDepth(1000.0f);
    if (ITFTElem* text = ElemOf(m_manager->CreateElem(GLElemID(major, kMinorPositionText), highlight, kKindText))) {
        text->SetPosition(w / 2, h / 2);
        text->SetSize(w, h);
        SetColor(text, a1, ITFTColorSet::kRoleText);
        text->SetAlignment(ITFTElem::kAlignCentre);
        text->SetFontSize(kMessageFontSize);
        // Tests the alpha byte of the colour: 0x00FFFFFF hides the text and 0x01FFFFFF shows it.
        text->SetVisible((a1 >> 24) != 0);
        // The numbers are whole cells, with fractions cut off, and the backslash starts the second
        // line. A control at 10, 20 of size 30 x 5 reads "Pos.: 10 x 20" above "Size: 30 x 5".
        SetText(text, QStringLiteral("Pos.: %1 x %2\\Size: %3 x %4")
                          .arg(int(x))
                          .arg(int(y))
                          .arg(int(w))
                          .arg(int(h)));
    }
}

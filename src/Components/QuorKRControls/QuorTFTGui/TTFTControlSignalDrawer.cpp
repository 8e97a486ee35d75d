/*
 * Draws the meters, clock, graphs, faders, display button and button list of the designer's view
 * as elements of the TFT rendering library. Draw maps a control kind to its method, which reads
 * the control's properties, gets the main element through MainElement and then sets texts, colours
 * and kind-specific values on it. A null control is a valid input and stands for a preview: the
 * property readers then give defaults and the methods use their own sample texts and colours. The
 * levels and values set on the elements are constants, not signals. A method returns the element's
 * record, which can be null, and reports a change of geometry through the mode argument.
 */
#include "TTFTControlSignalDrawer.h"

#include "TTFTControlGLDrawer.h"

#include "TGLElemInfo.h"

#include "ITFTElem.h"
#include "ITFTElemSignals.h"
#include "ITFTElemValues.h"

#include "IBlockObject.h"
#include "IKRObject.h"
#include "ITFTControl.h"
#include "KRObject.h"
#include "QuorEditObject.h"
#include "QuorPropertyManager.h"

#include "Windows1252.h"

#include <array>

using Krd_ns::ITFTControl;
using Krd_ns::TTFTRect;
using Quorkrgl::GLElemID;
using Quorkrgl::TGLElemInfo;

namespace {

// Colours are ARGB words with the alpha in the top byte, so this one and the grey below are fully
// opaque.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;
// Nearly transparent white: a display button's preview lets the view show through.
constexpr uint32_t kFaintWhite = 0x0FFFFFFF;
constexpr int kDefaultFontSize = 9;

// The view area and the geometry check are the GL drawer's; reached through their inherited
// names so the drawer's interface stays as it is.
struct TGLDrawerAccess : TTFTControlGLDrawer
{
    using TTFTControlGLDrawer::CheckGeometry;
    using TTFTControlGLDrawer::GetViewArea;
};

// Null for a null control as well as for a control without an object, so callers can pass the
// result straight to the readers below.
Bo_ns::TQuorPropertyManager* PropsOf(ITFTControl* control)
{
    Krd_ns::IKRObject* object = control ? control->AsKRO() : nullptr;
    return object ? object->AsPropertyManager() : nullptr;
}

// Null properties count as not having the property. The readers below go through this check, which
// is what lets them work without a control.
bool HasProp(Bo_ns::TQuorPropertyManager* props, const char* name)
{
    return props && props->HasProperty(QString::fromLatin1(name), true);
}

// The control's 8-bit value, or the default when it does not have the property.
int PropUInt8(Bo_ns::TQuorPropertyManager* props, const char* name, int fallback = 0)
{
    return HasProp(props, name) ? int(props->GetPropUInt8(QString::fromLatin1(name))) : fallback;
}

// A missing property reads as 0 and therefore as not set, the same as one stored with 0.
bool PropSet(Bo_ns::TQuorPropertyManager* props, const char* name)
{
    return PropUInt8(props, name) != 0;
}

// A missing property gives an empty string, so a caller can't tell it from an empty text.
QString PropText(Bo_ns::TQuorPropertyManager* props, const char* name)
{
    return HasProp(props, name) ? props->GetPropertyText(QString::fromLatin1(name), nullptr, QString())
                                : QString();
}

// The library's text setters take 8-bit strings, so the Unicode text is converted to Windows-1252
// first.
QByteArray ToText(const QString& text)
{
    return platform::Windows1252::fromUnicode(text);
}

// A null record gives a null element, so the drawing methods need one check to cover both a failed
// creation and a record without an element.
ITFTElem* ElemOf(TGLElemInfo* record)
{
    return record ? record->GetElem() : nullptr;
}

// The element itself must not be null. One that offers no colour set is left as it is.
void SetColor(ITFTElem* element, uint32_t argb, int role)
{
    if (ITFTColorSet* colors = element->GetColors())
        colors->SetColor(argb, role);
}

// The element must not be null. The converted bytes are a temporary that lives until the end of
// the call, so the pointer handed over is valid only while SetText runs.
void SetText(ITFTElem* element, const QString& text)
{
    if (ITFTTextValue* value = element->GetText())
        value->SetText(ToText(text).constData());
}

// The control's display text, or the kind's own text without a control.
QString DisplayTextOr(ITFTControl* control, const QString& fallback)
{
    if (!control)
        return fallback;
    // The label belongs to the concrete object class, hence the cast. It gives null for a missing
    // object or one of another class, and such a control also shows the fallback text.
    auto* object = dynamic_cast<Krd_ns::TKRObject*>(control->AsKRO());
    return object ? object->GetLabel() : fallback;
}

// The points of the control's font ("FontOptions"); 9 without one, and for the schema's default
// id, which refers to no font item.
int FontSizeOf(ITFTControl* control)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    if (!HasProp(props, "FontOptions"))
        return kDefaultFontSize;
    // The control and its object can be used unchecked here: HasProp has just succeeded, which it
    // can't do when either is null. The cast gives null when the reference leads to no object of
    // this type.
    auto* font = dynamic_cast<Krd_ns::IKRObject*>(
        control->AsKRO()->GetReferencedObject(QStringLiteral("FontOptions")));
    Bo_ns::TQuorPropertyManager* fontProps = font ? font->AsPropertyManager() : nullptr;
    const QString points = QStringLiteral("Points");
    if (!fontProps || !fontProps->HasProperty(points, true))
        return kDefaultFontSize;
    return int(fontProps->GetPropUInt32(points));
}

// Ties a filter band's colour property to the word that is passed unchanged to the graph for that
// band.
struct TBand
{
    const char* ColorProperty;
    uint32_t Word;
};

// The position in the table is the band number given to the graph, so "EQ1color" is band 0 and
// "Subscolor" band 6. Reordering the entries would renumber the bands.
constexpr std::array<TBand, 7> kBands{{
    {"EQ1color", 0x11C500F4},
    {"EQ2color", 0x108501F4},
    {"EQ3color", 0x114503E8},
    {"EQ4color", 0x1F4509C4},
    {"VarFilt1color", 0x1011007D},
    {"VarFilt2color", 0x10011F40},
    {"Subscolor", 0x10000032},
}};

} // namespace

// Null means that the kind isn't drawn here. The numbers are the control kinds, and each method
// passes the same number on as its element kind, for example 22 for DrawCtrlPPMLU.
TTFTControlSignalDrawer::TMethod TTFTControlSignalDrawer::MethodOf(int kind)
{
    switch (kind) {
    case 3:
        return &TTFTControlSignalDrawer::DrawCtrlAnalogClock;
    case 4:
        return &TTFTControlSignalDrawer::DrawCtrlPPM;
    case 8:
        return &TTFTControlSignalDrawer::DrawCtrlFilterGraph;
    case 9:
        return &TTFTControlSignalDrawer::DrawCtrlDynGraph;
    case 13:
        return &TTFTControlSignalDrawer::DrawCtrlCompressor;
    case 21:
        return &TTFTControlSignalDrawer::DrawCtrlDisplayBtn;
    case 22:
        return &TTFTControlSignalDrawer::DrawCtrlPPMLU;
    case 23:
        return &TTFTControlSignalDrawer::DrawCtrlPPM51;
    case 24:
        return &TTFTControlSignalDrawer::DrawCtrlBtnList2;
    case 25:
        return &TTFTControlSignalDrawer::DrawCtrlFader;
    case 26:
        return &TTFTControlSignalDrawer::DrawCtrlSlider;
    default:
        return nullptr;
    }
}

TTFTControlSignalDrawer::TTFTControlSignalDrawer(TTFTControlGLDrawer& drawer, TNow now)
    : m_drawer(drawer), m_now(std::move(now))
{
    // An unset clock falls back to the system's local time. A caller that passes its own can fix
    // the time that the analog clock shows.
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTime(); };
}

bool TTFTControlSignalDrawer::Draw(int kind, ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                   TGLElemInfo*& record)
{
    // For a kind without a method the result is false and the caller's record stays untouched.
    // True says only that the kind was handled: the record can still be null, for example when
    // there is no element manager.
    const TMethod method = MethodOf(kind);
    if (!method)
        return false;
    record = (this->*method)(control, rect, mode);
    return true;
}

TGLElemInfo* TTFTControlSignalDrawer::MainElement(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                  int elemKind)
{
    Quorkrgl::TQuorKRGLElemManager* manager = m_drawer.GetElemManager();
    if (!manager)
        return nullptr;
    // The two methods are protected in the GL drawer, and naming them through the derived struct
    // passes the access check. The pointers still have the base class's type, so they can be
    // called on the drawer although it isn't a TGLDrawerAccess.
    ITFTElem* (TTFTControlGLDrawer::*viewArea)(Krd_ns::ITFTView*) = &TGLDrawerAccess::GetViewArea;
    void (TTFTControlGLDrawer::*checkGeometry)(TGLElemInfo*, const TTFTRect&, uint32_t&) =
        &TGLDrawerAccess::CheckGeometry;
    ITFTElem* area = (m_drawer.*viewArea)(nullptr);
    // The id is the control's major with minor 0. The same control therefore gets its existing
    // element back at the next drawing instead of a new one.
    TGLElemInfo* record = manager->CreateElem(GLElemID(TFTControlMajor(control), 0), area, elemKind);
    // The check has to run before the two setters: it compares the rectangle with the geometry the
    // element still has from the last drawing. After them the two would always agree and
    // kModeMoved would never be set.
    if (ITFTElem* element = ElemOf(record)) {
        (m_drawer.*checkGeometry)(record, rect, mode);
        element->SetPosition(float(rect.Left), float(rect.Top));
        element->SetSize(float(rect.Width()), float(rect.Height()));
    }
    return record;
}

// The fallback covers a null control as well as a missing property. Past the check the control
// can't be null, so its colour index is read directly and looked up in the drawer's palette.
uint32_t TTFTControlSignalDrawer::ColorOf(ITFTControl* control, const char* property, uint32_t fallback) const
{
    if (!HasProp(PropsOf(control), property))
        return fallback;
    return m_drawer.GetPaletteColor(int32_t(control->GetColorIndex(QString::fromLatin1(property))));
}

// Shared by the kinds whose only common setting is a fill colour from "__color". The caller adds
// anything more through the returned record, which can be null.
TGLElemInfo* TTFTControlSignalDrawer::DrawColoured(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                   int elemKind, uint32_t fallback)
{
    const uint32_t colour = ColorOf(control, "__color", fallback);
    TGLElemInfo* record = MainElement(control, rect, mode, elemKind);
    if (ITFTElem* element = ElemOf(record))
        SetColor(element, colour, ITFTColorSet::kRoleFill);
    return record;
}

// Text and three colours common to the meters. The role of the main colour differs between them:
// DrawCtrlPPM51 uses the fill role, the other two the text role. A range colour that the control
// lacks is set to 0.
TGLElemInfo* TTFTControlSignalDrawer::DrawMeterFace(ITFTControl* control, const TTFTRect& rect, uint32_t& mode,
                                                    int elemKind, int mainRole)
{
    const QString text = DisplayTextOr(control, QStringLiteral("Meter"));
    const uint32_t main = ColorOf(control, "__color", kWhite);
    const uint32_t bottom = ColorOf(control, "bottomrangecolor", 0);
    const uint32_t top = ColorOf(control, "toprangecolor", 0);
    TGLElemInfo* record = MainElement(control, rect, mode, elemKind);
    if (ITFTElem* element = ElemOf(record)) {
        SetText(element, text);
        SetColor(element, main, mainRole);
        SetColor(element, bottom, ITFTColorSet::kRoleRangeLow);
        SetColor(element, top, ITFTColorSet::kRoleRangeHigh);
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlPPM(ITFTControl* control, const TTFTRect& rect, uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    // Bits 0x10 and 0x1 are always on. The other three are on when their property is not set, so a
    // preview or a control without these properties gets 0x11 + 0x2 + 0x4 + 0x8 = 0x1F, and one
    // with all three set keeps 0x11.
    int options = 0x11;
    if (!PropSet(props, "showmono"))
        options |= 0x2;
    if (!PropSet(props, "nocorrelation"))
        options |= 0x4;
    if (!PropSet(props, "noscale"))
        options |= 0x8;
    TGLElemInfo* record = DrawMeterFace(control, rect, mode, 4, ITFTColorSet::kRoleText);
    if (ITFTElem* element = ElemOf(record)) {
        if (ITFTMeter* meter = element->GetMeter()) {
            // The levels and the correlation are fixed samples. Scale, top range and zero offset
            // come from the control and are 0 without it.
            meter->SetMode(0);
            meter->SetScale(PropUInt8(props, "scale"));
            meter->SetOptions(options);
            meter->SetPreviewLevels(500, -1000);
            meter->SetPreviewCorrelation(200);
            meter->SetTopRange(PropUInt8(props, "toprange"));
            meter->SetZeroOffset(PropUInt8(props, "zerooffset"));
        }
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlPPM51(ITFTControl* control, const TTFTRect& rect,
                                                    uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    TGLElemInfo* record = DrawMeterFace(control, rect, mode, 23, ITFTColorSet::kRoleFill);
    if (ITFTElem* element = ElemOf(record)) {
        if (ITFTMeter51* meter = element->GetMeter51()) {
            meter->SetMode(0);
            meter->SetScale(PropUInt8(props, "scale"));
            // Each of the indices 0 to 5 gets its own level, so the sample bars differ from one
            // another.
            meter->SetPreviewLevel(0, -900);
            meter->SetPreviewLevel(1, -1000);
            meter->SetPreviewLevel(4, -850);
            meter->SetPreviewLevel(5, -950);
            meter->SetPreviewLevel(2, 666);
            meter->SetPreviewLevel(3, -888);
            meter->SetTopRange(PropUInt8(props, "toprange"));
            meter->SetZeroOffset(PropUInt8(props, "zerooffset"));
        }
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlPPMLU(ITFTControl* control, const TTFTRect& rect,
                                                    uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    TGLElemInfo* record = DrawMeterFace(control, rect, mode, 22, ITFTColorSet::kRoleText);
    if (ITFTElem* element = ElemOf(record)) {
        if (ITFTLoudnessMeter* meter = element->GetLoudnessMeter()) {
            // This meter reads its scale from "scaleLU", not from "scale" as the other two do, and
            // has no top range or zero offset.
            meter->SetScaleLU(PropUInt8(props, "scaleLU"));
            meter->SetPreviewValue(666);
            meter->SetPreviewMaximum(888);
            meter->SetPreviewOffset(-128);
            meter->SetMainFunction(PropUInt8(props, "fct_main"));
            meter->SetTriangleFunction(PropUInt8(props, "fct_triangle"));
        }
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlAnalogClock(ITFTControl* control, const TTFTRect& rect,
                                                          uint32_t& mode)
{
    TGLElemInfo* record = DrawColoured(control, rect, mode, 3, kWhite);
    ITFTElem* element = ElemOf(record);
    ITFTClock* clock = element ? element->GetClock() : nullptr;
    // An element without a clock interface still has its colour and geometry, so its record is
    // returned rather than null.
    if (!clock)
        return record;
    // One reading for date and time: read apart, a drawing at midnight could pair the old time
    // with the new day.
    const QDateTime now = m_now();
    const QDate date = now.date();
    const QTime time = now.time();
    // Qt counts Monday 1 to Sunday 7; the clock counts from Sunday 0.
    clock->SetDate(uint16_t(date.year()), uint8_t(date.month()), uint8_t(date.day()),
                   uint8_t(date.dayOfWeek() % 7));
    clock->SetTime(uint8_t(time.hour()), uint8_t(time.minute()), uint8_t(time.second()));
    if (control) {
        Bo_ns::TQuorPropertyManager* props = PropsOf(control);
        const std::array<const char*, 7> names{"__mon", "__tue", "__wed", "__thu", "__fri", "__sat", "__sun"};
        // The names are listed from Monday but stored from Sunday 0: i = 0 puts "__mon" at 1, and
        // i = 6 puts "__sun" at 7 % 7 = 0. This matches the weekday number given to SetDate. A
        // name the control lacks is set as an empty text.
        for (int i = 0; i < 7; ++i)
            clock->SetWeekdayName((i + 1) % 7, ToText(PropText(props, names[std::size_t(i)])).constData());
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlFilterGraph(ITFTControl* control, const TTFTRect& rect,
                                                          uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    TGLElemInfo* record = DrawColoured(control, rect, mode, 8, kWhite);
    ITFTElem* element = ElemOf(record);
    ITFTFilterGraph* graph = element ? element->GetFilterGraph() : nullptr;
    if (!graph)
        return record;
    for (int band = 0; band < int(kBands.size()); ++band) {
        // Colour index 0 hides the band.
        const quint32 index =
            control ? control->GetColorIndex(QString::fromLatin1(kBands[std::size_t(band)].ColorProperty))
                    : 0;
        // Index 0 is replaced by colour 0 without asking the palette for its entry 0. Without a
        // control the index is 0 for each band, so the preview shows none of them.
        graph->SetBandColor(band, index != 0 ? m_drawer.GetPaletteColor(int32_t(index)) : 0);
        graph->SetBand(band, kBands[std::size_t(band)].Word);
    }
    // The two defaults differ: a preview is display-only, while a control without the property is
    // not.
    graph->SetDisplayOnly(control ? PropSet(props, "displayonly") : true);
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlDynGraph(ITFTControl* control, const TTFTRect& rect,
                                                       uint32_t& mode)
{
    // The graph gets no values of its own here, only its geometry and fill colour.
    return DrawColoured(control, rect, mode, 9, kWhite);
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlCompressor(ITFTControl* control, const TTFTRect& rect,
                                                         uint32_t& mode)
{
    TGLElemInfo* record = DrawColoured(control, rect, mode, 13, kWhite);
    ITFTElem* element = ElemOf(record);
    // The interface is asked for only when there is an element, and either one missing skips the
    // sample value.
    if (ITFTCompressor* compressor = element ? element->GetCompressor() : nullptr)
        compressor->SetPreviewValue(-666);
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlFader(ITFTControl* control, const TTFTRect& rect,
                                                    uint32_t& mode)
{
    return DrawColoured(control, rect, mode, 25, kWhite);
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlSlider(ITFTControl* control, const TTFTRect& rect,
                                                     uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString text = DisplayTextOr(control, QStringLiteral("Slider"));
    const uint32_t colour = ColorOf(control, "__color", kWhite);
    TGLElemInfo* record = MainElement(control, rect, mode, 26);
    if (ITFTElem* element = ElemOf(record)) {
        SetText(element, text);
        SetColor(element, colour, ITFTColorSet::kRoleFill);
        if (ITFTSlider* slider = element->GetSlider()) {
            // The sample value -666 lies inside the sample range of -8000 to 1000. The three
            // switches below come from the control and are off without it.
            slider->SetPreviewRange(-8000, 1000);
            slider->SetPreviewValue(-666);
            slider->SetHideLabel(PropSet(props, "hidelabel"));
            slider->SetHideValue(PropSet(props, "hidevalue"));
            slider->SetFine(PropSet(props, "fine"));
        }
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlDisplayBtn(ITFTControl* control, const TTFTRect& rect,
                                                         uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    const QString text = DisplayTextOr(control, QStringLiteral("Meter"));
    // The faint white applies to a control without "__color" too, not just to the preview.
    const uint32_t colour = ColorOf(control, "__color", kFaintWhite);
    TGLElemInfo* record = MainElement(control, rect, mode, 21);
    if (ITFTElem* element = ElemOf(record)) {
        SetText(element, text);
        SetColor(element, colour, ITFTColorSet::kRoleFill);
        if (ITFTDisplayButton* button = element->GetDisplayButton()) {
            button->SetPart(0, 1);
            button->SetPart(1, 1);
            button->SetPart(2, 1);
            button->SetPreviewRange(-2300, 600);
        }
        // The colour mode is an interface of its own, so it is set even when the element offers no
        // display button part.
        if (ITFTSwitchValue* colourMode = element->GetColorMode())
            colourMode->Set(PropSet(props, "colorforbackground"));
    }
    return record;
}

TGLElemInfo* TTFTControlSignalDrawer::DrawCtrlBtnList2(ITFTControl* control, const TTFTRect& rect,
                                                       uint32_t& mode)
{
    Bo_ns::TQuorPropertyManager* props = PropsOf(control);
    Krd_ns::IKRObject* object = control ? control->AsKRO() : nullptr;
    Bo_ns::IQuorEditObject* edit = object ? object->AsEditObject() : nullptr;
    // The heading is the edit object's name, unlike the display text the other kinds use, and it
    // is empty for a control without an edit object.
    const QString text = control ? (edit ? edit->GetName() : QString()) : QStringLiteral("ButtonList");
    // The main colour is the control's own, present or not.
    const uint32_t main =
        control ? m_drawer.GetPaletteColor(int32_t(control->GetColorIndex(QStringLiteral("__color"))))
                : kWhite;
    const uint32_t background = ColorOf(control, "colorbg", kGrey);
    const uint32_t on = ColorOf(control, "coloron", kGrey);
    const uint32_t off = ColorOf(control, "coloroff", kGrey);
    const uint32_t inUse = ColorOf(control, "colorinuse", kGrey);
    // Without a control the preview's layout; a control's missing value is 0.
    const auto layout = [&](const char* name, int preview) {
        // The preview numbers serve only a null control. A control without "buttonwidth" gets 0,
        // not 20.
        return control ? PropUInt8(props, name) : preview;
    };
    const int buttonWidth = layout("buttonwidth", 20);
    const int buttonHeight = layout("buttonheight", 10);
    const int spaceX = layout("SpaceX", 1);
    const int spaceY = layout("SpaceY", 1);
    const int columns = layout("buttoncount_x", 3);
    const int rows = layout("buttoncount_Y", 2);
    const bool colourForBackground = layout("colorforbackground", 0) != 0;
    const int fontSize = FontSizeOf(control);
    const QString pageName = QStringLiteral("ShowPageNr");
    // HasProp comes first because it is also the null check: without a control the properties are
    // null and must not be read.
    const bool pageNumber = HasProp(props, "ShowPageNr") && props->GetPropUInt32(pageName) != 0;

    TGLElemInfo* record = MainElement(control, rect, mode, 24);
    ITFTElem* element = ElemOf(record);
    if (!element)
        return record;
    // This size is for the element's own text. The buttons get theirs one by one in the loop
    // below.
    element->SetFontSize(fontSize);
    SetText(element, text);
    SetColor(element, main, ITFTColorSet::kRoleText);
    SetColor(element, background, ITFTColorSet::kRoleSecondBackground);
    ITFTButtonList* list = element->GetButtonList();
    if (!list)
        return record;
    list->SetButtonSize(float(buttonWidth), float(buttonHeight));
    list->SetSpacing(float(spaceX), float(spaceY));
    list->SetGrid(columns, rows);
    // The page shown is a fixed sample, 1 and 2, not a state of the control.
    if (pageNumber)
        list->SetPageNumber(1, 2);
    // The preview shows the three states twice: enabled on buttons 1 to 3, disabled on 4 to 6.
    const std::array<uint32_t, 6> colours{on, off, inUse, on, off, inUse};
    const std::array<const char*, 6> texts{
        "ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled", " IN USE disabled"};
    // The preview's 3 × 2 grid gives exactly the six buttons that have samples. A control without
    // the two counts gives 0, and the loop doesn't run.
    const int count = columns * rows;
    // Buttons are numbered from 1 and the sample arrays from 0, hence n - 1. Button 4 takes
    // colours[3], the "on" colour again, with the fourth text, and is disabled because 4 <= 3 is
    // false. In a 4 × 2 grid buttons 7 and 8 are past the samples: they are enabled but get no
    // colour or text here, and the n <= 6 check keeps the arrays from being read beyond their end.
    for (int n = 1; n <= count; ++n) {
        list->SetButtonColorMode(n, colourForBackground);
        list->SetButtonFontSize(n, fontSize);
        list->SetButtonEnabled(n, true);
        if (n <= 6) {
            list->SetButtonColor(n, colours[std::size_t(n - 1)]);
            list->SetButtonEnabled(n, n <= 3);
            list->SetButtonText(n, texts[std::size_t(n - 1)]);
        }
    }
    return record;
}

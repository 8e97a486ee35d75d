// The drawings of meters, the clock, the graphs, the compressor, slider and fader, the display
// button and the button list, checked as element-tree dumps (id, kind, parent, geometry, colours
// by role, text) and as the calls their kind objects receive, against lists written by hand.
#include "TFTDesignerFixture.h"

#include "TTFTControlSignalDrawer.h"

#include "IBlockObject.h"
#include "PropertyDescShared.h"
#include "QuorEditObject.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "ttyp.h"

#include <ostream>

// Failures show the dump lines as text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace tfttest;
using Krd_ns::TTFTRect;
using Quorkrgl::GLElemID;

namespace {

// Colours of the seed project's palette: 1 "TFT Yellow" and 16 the TFT background; 120 has no
// entry.
constexpr uint32_t kPalette1 = 0xFFFFD900;
constexpr uint32_t kPalette16 = 0xFFC9D0D4;
// What the drawings use for a palette index that has no entry; the tests reach it with index 120.
constexpr uint32_t kNoEntry = 0xFFFFCCCC;

// Runs the drawing methods against the designer's element manager with a clock the test controls.
// A test changes a control's properties, draws, and then reads the element's dump line through
// MainLine and the logged calls through Calls. An element keeps its call list between drawings, so
// a test that draws again either clears the list or deletes the element first.
class TFTSignalDrawer : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        designer->SetView(view);
        Draw(); // the view's root and area, and the project's palette
        // The drawer works on the designer's own drawer by reference and gets the time through a
        // callback, so nothing depends on the real clock.
        signalDrawer =
            std::make_unique<TTFTControlSignalDrawer>(*designer->GetDrawer(), [this] { return Clock(); });
    }
    void TearDown() override
    {
        // Goes first, because it refers to the designer's drawer, which belongs to the base
        // fixture.
        signalDrawer.reset();
        DesignerTest::TearDown();
    }

    // Counts each reading, so that a test can tell one reading shared by date and time from two
    // separate ones.
    QDateTime Clock()
    {
        ++clockReads;
        return clock;
    }
    // The element with minor number 0 under the given major number, or null if it was not made.
    // The plain cast relies on the fixture's elements being recording ones.
    RecordingElem* Main(uint32_t major)
    {
        Quorkrgl::TGLElemInfo* info = Manager().FindElem(GLElemID(major, 0));
        return info ? static_cast<RecordingElem*>(info->GetElem()) : nullptr;
    }
    // The placeholder line keeps a missing element apart from one that received no calls; an empty
    // list would look the same for both.
    QStringList Calls(uint32_t major)
    {
        RecordingElem* element = Main(major);
        return element ? element->Signals.Calls : QStringList{QStringLiteral("(no element)")};
    }
    // The first line of the dump is the element itself; lines for its children would follow it.
    QString MainLine(uint32_t major)
    {
        const QStringList lines = TreeOf(major);
        return lines.isEmpty() ? QStringLiteral("(no element)") : lines.front();
    }
    // A property the seed's control type does not have: a colour (with its ".__color_idx") or a
    // byte.
    static void AddProperty(Krd_ns::ITFTControl* control, const char* name, bool colour)
    {
        using namespace Bo_ns;
        TQuorPropertyManager* props = control->AsKRO()->AsPropertyManager();
        const QString text = QString::fromLatin1(name);
        if (colour) {
            // The colour type is looked up by name in the context of the control's own block
            // object. It brings the sub-property ".__color_idx" that SetColourIndex writes to.
            const ttyp type(QStringLiteral("KR5_COLOR"), dynamic_cast<IBlockObject*>(control->AsKRO()),
                            TQuorVarParam());
            TQuorPropertyInfoTypesEx description(text, type, *tstorLocalStored(), *taccDirect(),
                                                 tpresDefault());
            ASSERT_NE(props->CreateProperty(description, FIXED_PROP_GROUP), nullptr) << name;
        } else {
            TQuorPropertyInfoTypesEx description(text, ttypUInt8(), *tstorLocalStored(), *taccDirect(),
                                                 tpresDefault());
            ASSERT_NE(props->CreateProperty(description, FIXED_PROP_GROUP), nullptr) << name;
        }
        // Confirms that the property can be found by name afterwards; a drawing that did not find
        // it would take its default and the test would compare the wrong thing.
        ASSERT_TRUE(props->HasProperty(text, true)) << name;
    }
    // Pass "add" only the first time for a property that the control's type lacks; later calls
    // write to the one already created. The value is cut to a byte, so it has to lie in 0 to 255,
    // and a negative result of the write means failure.
    static void SetByte(Krd_ns::ITFTControl* control, const char* name, unsigned value, bool add = false)
    {
        if (add)
            AddProperty(control, name, false);
        ASSERT_GE(
            control->AsKRO()->AsPropertyManager()->SetPropUInt8(QString::fromLatin1(name), quint8(value)), 0)
            << name;
    }
    static void SetColourIndex(Krd_ns::ITFTControl* control, const char* name, unsigned index,
                               bool add = false)
    {
        if (add)
            AddProperty(control, name, true);
        const QString sub = QString::fromLatin1(name) + QStringLiteral(".__color_idx");
        ASSERT_GE(control->AsKRO()->AsPropertyManager()->SetPropUInt8(sub, quint8(index)), 0) << name;
        // Reads the index back by the colour's own name, without the suffix, to make sure that the
        // value written to the sub-property is the one the control reports.
        ASSERT_EQ(control->GetColorIndex(QString::fromLatin1(name)), index) << name;
    }
    static void SetText(Krd_ns::ITFTControl* control, const char* name, const QString& text)
    {
        ASSERT_GE(control->AsKRO()->AsPropertyManager()->SetPropText(QString::fromLatin1(name), text), 0)
            << name;
    }

    std::unique_ptr<TTFTControlSignalDrawer> signalDrawer;
    // Sunday, 20 December 2026, a second before midnight.
    QDateTime clock{QDate(2026, 12, 20), QTime(23, 59, 59)};
    int clockReads = 0;
};

// The expected calls for the seven bands, colour before word for each. Only the colours vary
// between tests: Bands({"FFC9D0D4", ...}) starts with "SetBandColor(0,FFC9D0D4)" and
// "SetBand(0,11C500F4)".
QStringList Bands(const std::array<const char*, 7>& colours)
{
    const char* words[] = {"11C500F4", "108501F4", "114503E8", "1F4509C4",
                           "1011007D", "10011F40", "10000032"};
    QStringList calls;
    for (int band = 0; band < 7; ++band)
        calls << QStringLiteral("SetBandColor(%1,%2)")
                     .arg(band)
                     .arg(QString::fromLatin1(colours[std::size_t(band)]))
              << QStringLiteral("SetBand(%1,%2)").arg(band).arg(QString::fromLatin1(words[band]));
    return calls;
}

// The calls a button list makes for its buttons 1 to count: colour mode, font size and enabled for
// each, and for the first six their preview colour, state and text.
QStringList ButtonCalls(int count, bool colourMode, const std::array<QString, 3>& colours)
{
    const char* texts[] = {"ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled", " IN USE disabled"};
    const QString mode = colourMode ? QStringLiteral("true") : QStringLiteral("false");
    QStringList calls;
    // Buttons count from 1, the arrays from 0. Three states repeat over the first six buttons,
    // first enabled and then disabled: button 5 takes colours[1] and the text "  OFF   disabled".
    // These six log SetButtonEnabled twice, once with the general true and then with their preview
    // state. A list of 12 buttons thus gives 6 x 6 + 6 x 3 = 54 lines.
    for (int n = 1; n <= count; ++n) {
        calls << QStringLiteral("SetButtonColorMode(%1,%2)").arg(n).arg(mode)
              << QStringLiteral("SetButtonFontSize(%1,9)").arg(n)
              << QStringLiteral("SetButtonEnabled(%1,true)").arg(n);
        if (n <= 6)
            calls << QStringLiteral("SetButtonColor(%1,%2)").arg(n).arg(colours[std::size_t((n - 1) % 3)])
                  << QStringLiteral("SetButtonEnabled(%1,%2)").arg(n).arg(n <= 3 ? "true" : "false")
                  << QStringLiteral("SetButtonText(%1,\"%2\")").arg(n).arg(QString::fromLatin1(texts[n - 1]));
    }
    return calls;
}

} // namespace

// A drop preview of every kind drawn here: the element of its kind at the drop rectangle with the
// preview's defaults and fixed values.
TEST_F(TFTSignalDrawer, DropPreviewsOfEveryKindTakeTheirDefaultsAndPreviewValues)
{
    // The rectangle is given by its edges, left, top, right and bottom, so the dump shows 10x5 at
    // (2,3).
    const TTFTRect rect{2, 3, 12, 8};
    // Filled in two steps, first the kind and then the colours with the text, because arg()
    // replaces the lowest placeholder left.
    const QString at = QStringLiteral("4102/0 k%1 in 4097/0 (2,3) 10x5 %2 d0");
    const QStringList noCalls;
    // The last two calls of both the stereo and the 5.1 meter.
    const QStringList meterTail{QStringLiteral("SetTopRange(0)"), QStringLiteral("SetZeroOffset(0)")};
    QStringList buttonList{QStringLiteral("SetButtonSize(20,10)"), QStringLiteral("SetSpacing(1,1)"),
                           QStringLiteral("SetGrid(3,2)")};
    buttonList += ButtonCalls(
        6, false, {QStringLiteral("FF808080"), QStringLiteral("FF808080"), QStringLiteral("FF808080")});
    // For each kind, the dump line and the full list of calls in their exact order. Kinds 9 and 25
    // have no kind object and therefore no calls.
    const struct
    {
        int kind;
        QString main;
        QStringList calls;
    } rows[] = {
        {3, at.arg(3).arg("c2=FFFFFFFF"), {"SetDate(2026,12,20,0)", "SetTime(23,59,59)"}},
        {4, at.arg(4).arg("c4=FFFFFFFF c101=00000000 c102=00000000 \"Meter\""),
         QStringList{"SetMode(0)", "SetScale(0)", "SetOptions(0x1f)", "SetPreviewLevels(500,-1000)",
                     "SetPreviewCorrelation(200)"} +
             meterTail},
        {8, at.arg(8).arg("c2=FFFFFFFF"),
         Bands({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"}) +
             QStringList{"SetDisplayOnly(true)"}},
        {9, at.arg(9).arg("c2=FFFFFFFF"), noCalls},
        {13, at.arg(13).arg("c2=FFFFFFFF"), {"SetPreviewValue(-666)"}},
        {21,
         at.arg(21).arg("c2=0FFFFFFF \"Meter\""),
         {"SetPart(0,1)", "SetPart(1,1)", "SetPart(2,1)", "SetPreviewRange(-2300,600)"}},
        {22,
         at.arg(22).arg("c4=FFFFFFFF c101=00000000 c102=00000000 \"Meter\""),
         {"SetScaleLU(0)", "SetPreviewValue(666)", "SetPreviewMaximum(888)", "SetPreviewOffset(-128)",
          "SetMainFunction(0)", "SetTriangleFunction(0)"}},
        {23, at.arg(23).arg("c2=FFFFFFFF c101=00000000 c102=00000000 \"Meter\""),
         QStringList{"SetMode(0)", "SetScale(0)", "SetPreviewLevel(0,-900)", "SetPreviewLevel(1,-1000)",
                     "SetPreviewLevel(4,-850)", "SetPreviewLevel(5,-950)", "SetPreviewLevel(2,666)",
                     "SetPreviewLevel(3,-888)"} +
             meterTail},
        {24, at.arg(24).arg("c0=FF808080 c4=FFFFFFFF \"ButtonList\""), buttonList},
        {25, at.arg(25).arg("c2=FFFFFFFF"), noCalls},
        {26,
         at.arg(26).arg("c2=FFFFFFFF \"Slider\""),
         {"SetPreviewRange(-8000,1000)", "SetPreviewValue(-666)", "SetHideLabel(false)",
          "SetHideValue(false)", "SetFine(false)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Manager().DeleteElem(GLElemID(4102, 0)); // each kind makes its own element
        uint32_t mode = 0;
        Quorkrgl::TGLElemInfo* record = nullptr;
        // A null control makes this a drop preview: there are no properties to read, so defaults
        // are used, and the element gets the fixed number 4102/0.
        ASSERT_TRUE(signalDrawer->Draw(row.kind, nullptr, rect, mode, record));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetID(), GLElemID(4102, 0));
        EXPECT_EQ(MainLine(4102), row.main);
        EXPECT_EQ(Calls(4102), row.calls);
        // The element is new in each round, so no move is reported.
        EXPECT_EQ(mode, 0u);
    }
}

TEST_F(TFTSignalDrawer, KindsDrawnElsewhereHaveNoMethodHere)
{
    // The numbers from 0 to 27 that are absent from the table of the test above, and 40 as one far
    // outside. A kind that gets a drawing method here has to move from this list to that table.
    for (int kind : {0, 1, 2, 5, 6, 7, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 27, 40}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(TTFTControlSignalDrawer::MethodOf(kind), nullptr);
        uint32_t mode = 0;
        Quorkrgl::TGLElemInfo* record = nullptr;
        EXPECT_FALSE(signalDrawer->Draw(kind, nullptr, {0, 0, 4, 4}, mode, record));
    }
    // A refused kind must not leave an element behind either.
    EXPECT_EQ(Manager().FindElem(GLElemID(4102, 0)), nullptr);
}

TEST_F(TFTSignalDrawer, StereoMeterOptionsDropTheMonoCorrelationAndScaleBitsTheControlTurnsOff)
{
    // The options start at 0x1f; showmono takes away 0x2, nocorrelation 0x4 and noscale 0x8. Mono
    // without a scale is 0x1f - 0x2 - 0x8 = 0x15, and all three together leave 0x11.
    const struct
    {
        unsigned showMono, noCorrelation, noScale;
        const char* options;
    } rows[] = {
        {0, 0, 0, "0x1f"}, {1, 0, 0, "0x1d"}, {1, 0, 1, "0x15"}, {0, 1, 0, "0x1b"}, {1, 1, 1, "0x11"},
    };
    Krd_ns::TTFTControl* meter = NewControl(view, 4, {10, 5, 20, 45});
    ASSERT_NE(meter, nullptr);
    // Created once before the loop, since the seed's meter lacks these two; the rows then just
    // write values.
    SetByte(meter, "nocorrelation", 0, true);
    SetByte(meter, "noscale", 0, true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.options);
        SetByte(meter, "showmono", row.showMono);
        SetByte(meter, "nocorrelation", row.noCorrelation);
        SetByte(meter, "noscale", row.noScale);
        // A new element starts with an empty call list, so the index below counts from this row's
        // own drawing.
        Manager().DeleteElem(GLElemID(Major(meter), 0));
        uint32_t mode = 0;
        signalDrawer->DrawCtrlPPM(meter, meter->GetRect(2), mode);
        const QStringList calls = Calls(Major(meter));
        ASSERT_GE(calls.size(), 3);
        // SetOptions is the third call, after SetMode and SetScale.
        EXPECT_EQ(calls[2], QStringLiteral("SetOptions(%1)").arg(QString::fromLatin1(row.options)));
    }
}

TEST_F(TFTSignalDrawer, MetersTakeTheirColoursTextAndRangesFromTheControl)
{
    Krd_ns::TTFTControl* meter = NewControl(view, 4, {10, 5, 20, 45});
    ASSERT_NE(meter, nullptr);
    SetColourIndex(meter, "__color", 16);
    SetColourIndex(meter, "bottomrangecolor", 1, true);
    // Index 120 has no palette entry, so the fallback colour is expected for role 101's neighbour
    // 102, while 101 gets palette entry 1.
    SetColourIndex(meter, "toprangecolor", 120, true);
    SetByte(meter, "toprange", 6);
    SetByte(meter, "zerooffset", 3, true);
    SetByte(meter, "scale", 2, true);
    // Windows-1252: "ä" is one byte, 0xE4.
    SetText(meter, "label", QStringLiteral("Pegel ä"));
    uint32_t mode = 0;
    signalDrawer->DrawCtrlPPM(meter, meter->GetRect(2), mode);
    const uint32_t m = Major(meter);
    EXPECT_EQ(MainLine(m),
              QStringLiteral("%1/0 k4 in 4097/0 (10,5) 10x40 c4=%2 c101=%3 c102=%4 \"Pegel \u00e4\" d0")
                  .arg(m)
                  .arg(Hex(kPalette16), Hex(kPalette1), Hex(kNoEntry)));
    // Compares the raw bytes the element received; the dump line above shows them already decoded.
    EXPECT_EQ(Main(m)->Text, std::string("Pegel \xE4"));
    EXPECT_EQ(Calls(m),
              (QStringList{"SetMode(0)", "SetScale(2)", "SetOptions(0x1f)", "SetPreviewLevels(500,-1000)",
                           "SetPreviewCorrelation(200)", "SetTopRange(6)", "SetZeroOffset(3)"}));
}

TEST_F(TFTSignalDrawer, AMovedMeterSetsTheMovedBitAndANewOneDoesNot)
{
    Krd_ns::TTFTControl* meter = NewControl(view, 23, {10, 5, 30, 45});
    ASSERT_NE(meter, nullptr);
    uint32_t mode = 0;
    signalDrawer->DrawCtrlPPM51(meter, meter->GetRect(2), mode);
    EXPECT_EQ(mode, 0u) << "a new element has no size yet";
    signalDrawer->DrawCtrlPPM51(meter, meter->GetRect(2), mode);
    EXPECT_EQ(mode, 0u) << "unchanged";
    // Shifted by two to the right with its size still 20x40, so the change of position alone sets
    // the bit.
    signalDrawer->DrawCtrlPPM51(meter, {12, 5, 32, 45}, mode);
    EXPECT_EQ(mode, 0x80u);
    EXPECT_EQ(MainLine(Major(meter)).section(QLatin1Char(' '), 0, 5),
              QStringLiteral("%1/0 k23 in 4097/0 (12,5) 20x40").arg(Major(meter)));
}

TEST_F(TFTSignalDrawer, TheClockShowsOneReadingOfTheTimeWithSundayAsDayZeroAndTheControlsDayNames)
{
    Krd_ns::TTFTControl* clockControl = NewControl(view, 3, {0, 0, 40, 40});
    ASSERT_NE(clockControl, nullptr);
    // Only Monday and Thursday are renamed; the other days show the names the control already has.
    SetText(clockControl, "__mon", QStringLiteral("Mo"));
    SetText(clockControl, "__thu", QStringLiteral("Dö")); // Windows-1252 0xF6
    uint32_t mode = 0;
    signalDrawer->DrawCtrlAnalogClock(clockControl, clockControl->GetRect(2), mode);
    const uint32_t m = Major(clockControl);
    EXPECT_EQ(MainLine(m),
              QStringLiteral("%1/0 k3 in 4097/0 (0,0) 40x40 c2=%2 d0").arg(m).arg(Hex(kPalette1)));
    // The names are sent from Monday, index 1, to Saturday, with Sunday as index 0 at the end. Qt
    // numbers Sunday 7, so the date's last argument shows the conversion to 0.
    EXPECT_EQ(Calls(m), (QStringList{"SetDate(2026,12,20,0)", "SetTime(23,59,59)", "SetWeekdayName(1,\"Mo\")",
                                     "SetWeekdayName(2,\"Tue\")", "SetWeekdayName(3,\"Wed\")",
                                     "SetWeekdayName(4,\"D\u00f6\")", "SetWeekdayName(5,\"Fri\")",
                                     "SetWeekdayName(6,\"Sat\")", "SetWeekdayName(0,\"Sun\")"}));
    EXPECT_EQ(clockReads, 1);

    // A drawing across midnight: a later reading would be Monday's; the date and the time stay a
    // pair from the one reading.
    clock = QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59, 999));
    // Emptied so that the indices below refer to the second drawing.
    Main(m)->Signals.Calls.clear();
    signalDrawer->DrawCtrlAnalogClock(clockControl, clockControl->GetRect(2), mode);
    const QStringList calls = Calls(m);
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[0], QStringLiteral("SetDate(2026,12,19,6)")) << "Saturday";
    EXPECT_EQ(calls[1], QStringLiteral("SetTime(23,59,59)"));
    // One more reading for one more drawing.
    EXPECT_EQ(clockReads, 2);
}

TEST_F(TFTSignalDrawer, FilterBandsWithColourIndexZeroAreTransparentAndTheWordsAreFixed)
{
    Krd_ns::TTFTControl* filter = NewControl(view, 8, {0, 0, 60, 40});
    ASSERT_NE(filter, nullptr);
    // EQ1color belongs to band 0, EQ3color to band 2 and Subscolor to band 6. They cover the three
    // outcomes: a palette colour, transparent for index 0, and the fallback for an index without
    // an entry.
    SetColourIndex(filter, "EQ1color", 16, true);
    SetColourIndex(filter, "EQ3color", 0, true);
    SetColourIndex(filter, "Subscolor", 120, true);
    SetByte(filter, "displayonly", 0, true);
    uint32_t mode = 0;
    signalDrawer->DrawCtrlFilterGraph(filter, filter->GetRect(2), mode);
    // Bands without their colour property take index 1.
    EXPECT_EQ(Calls(Major(filter)),
              Bands({"FFC9D0D4", "FFFFD900", "00000000", "FFFFD900", "FFFFD900", "FFFFD900", "FFFFCCCC"}) +
                  QStringList{"SetDisplayOnly(false)"});
    // No "add" this time, as the property exists from the first drawing on.
    SetByte(filter, "displayonly", 1);
    Main(Major(filter))->Signals.Calls.clear();
    signalDrawer->DrawCtrlFilterGraph(filter, filter->GetRect(2), mode);
    EXPECT_EQ(Calls(Major(filter)).constLast(), QStringLiteral("SetDisplayOnly(true)"));
}

TEST_F(TFTSignalDrawer, AButtonListOfFourByThreeSetsEveryButtonAndPreviewsTheStatesOnTheFirstSix)
{
    Krd_ns::TTFTControl* list = NewControl(view, 24, {0, 0, 60, 40});
    ASSERT_NE(list, nullptr);
    // The sizes, spacings and counts differ between the two directions, so swapped arguments would
    // show up in the calls.
    SetByte(list, "buttonwidth", 12);
    SetByte(list, "buttonheight", 6);
    SetByte(list, "SpaceX", 2);
    SetByte(list, "SpaceY", 1);
    SetByte(list, "buttoncount_x", 4);
    SetByte(list, "buttoncount_Y", 3);
    SetByte(list, "colorforbackground", 1, true);
    SetColourIndex(list, "colorbg", 16, true);
    SetColourIndex(list, "coloron", 1, true);
    SetColourIndex(list, "coloroff", 120, true);
    SetColourIndex(list, "colorinuse", 16, true);
    SetText(list, "label", QStringLiteral("Seiten €")); // its name
    uint32_t mode = 0;
    signalDrawer->DrawCtrlBtnList2(list, list->GetRect(2), mode);
    const uint32_t m = Major(list);
    // "€" is 0x80 in Windows-1252.
    EXPECT_EQ(MainLine(m), QStringLiteral("%1/0 k24 in 4097/0 (0,0) 60x40 c0=%2 c4=%3 \"Seiten \u0080\" d0")
                               .arg(m)
                               .arg(Hex(kPalette16), Hex(kPalette1)))
        << MainLine(m).toStdString();
    EXPECT_EQ(Main(m)->FontSize, 9);
    // The layout calls come first, then the buttons: 4 x 3 makes 12, of which the last six get
    // only colour mode, font size and enabled.
    QStringList expected{"SetButtonSize(12,6)", "SetSpacing(2,1)", "SetGrid(4,3)"};
    // The colours in the order on, off and in use, from the indices 1, 120 and 16 set above.
    expected += ButtonCalls(12, true, {Hex(kPalette1), Hex(kNoEntry), Hex(kPalette16)});
    EXPECT_EQ(Calls(m), expected) << "no page number without ShowPageNr";

    SetByte(list, "ShowPageNr", 1);
    Main(m)->Signals.Calls.clear();
    signalDrawer->DrawCtrlBtnList2(list, list->GetRect(2), mode);
    const QStringList paged = Calls(m);
    ASSERT_GE(paged.size(), 4);
    // The page number follows the three layout calls and comes before the first button.
    EXPECT_EQ(paged[3], QStringLiteral("SetPageNumber(1,2)"));
}

TEST_F(TFTSignalDrawer, SliderDisplayButtonAndFaderTakeTheirSwitchesAndOnlyWhatTheyShow)
{
    Krd_ns::TTFTControl* slider = NewControl(view, 26, {0, 0, 20, 40});
    ASSERT_NE(slider, nullptr);
    // hidevalue is left alone, so the false in the expected calls shows that each switch is read
    // from its own property.
    SetByte(slider, "hidelabel", 1);
    SetByte(slider, "fine", 1);
    uint32_t mode = 0;
    signalDrawer->DrawCtrlSlider(slider, slider->GetRect(2), mode);
    EXPECT_EQ(Calls(Major(slider)),
              (QStringList{"SetPreviewRange(-8000,1000)", "SetPreviewValue(-666)", "SetHideLabel(true)",
                           "SetHideValue(false)", "SetFine(true)"}));

    Krd_ns::TTFTControl* display = NewControl(view, 21, {20, 0, 40, 20});
    ASSERT_NE(display, nullptr);
    SetByte(display, "colorforbackground", 1, true);
    signalDrawer->DrawCtrlDisplayBtn(display, display->GetRect(2), mode);
    EXPECT_TRUE(Main(Major(display))->ColorMode);
    // The blank after the colour ends the match at the full value.
    EXPECT_TRUE(MainLine(Major(display)).contains(QStringLiteral("c2=%1 ").arg(Hex(kPalette1))));

    Krd_ns::TTFTControl* fader = NewControl(view, 25, {40, 0, 60, 40});
    ASSERT_NE(fader, nullptr);
    SetText(fader, "label", QStringLiteral("Not shown"));
    signalDrawer->DrawCtrlFader(fader, fader->GetRect(2), mode);
    const uint32_t f = Major(fader);
    // The dump line has no quoted text: the fader's label is set on the control but not passed to
    // the element.
    EXPECT_EQ(MainLine(f),
              QStringLiteral("%1/0 k25 in 4097/0 (40,0) 20x40 c2=%2 d0").arg(f).arg(Hex(kPalette1)));
    EXPECT_TRUE(Calls(f).isEmpty());
}

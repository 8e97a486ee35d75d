// The GL drawer through the designer, checked as dumps of its element tree against trees written
// by hand: the view's own elements and messages, a control's main element with its guides, the
// selection frame, the kinds without a drawing, the drop preview and a failing control.
#include "TFTDesignerFixture.h"

#include "TFTViewDouble.h"
#include "TestSupport.h"

#include "Debugger.h"
#include "Exception.h"
#include "ExtraData.h"
#include "IEncoder.h"
#include "IEncoderQuery.h"
#include "IPotProviderID.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "PotID.h"
#include "QuorFileDBManager.h"
#include "tstor.h"
#include "ttyp.h"
#include "IKey.h"
#include "IDSchemes.h"
#include "KRIDProvider.h"
#include "KRObject.h"
#include "IQuorPropertyManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace tfttest;
using Krd_ns::TTFTRect;

namespace {

using TFTGLDrawer = DesignerTest;

// Draws a frame and compares the resulting elements, a text line for each, with lines written by
// hand. A line gives the element's major and minor number, its kind after k, its parent, place and
// size, then colours, text and, after d, its order value. Majors 4096 to 4099 are the root, area,
// background and message, 4102 is the drop preview, and a control brings a major of its own.
// Elements live on from frame to frame, so cases delete preview elements or clear recorded calls
// before they look at the next result.
const QString kNoView = QStringLiteral("4099/0 k1001 in 4097/0 (125,125) 0x0 c4=FF000000 \"No TFT View selected. "
                                       "Please add or select one using the list control on the left side.\" d0");
const QString kEmptyView = QStringLiteral("4099/0 k1001 in 4097/0 (125,125) 0x0 c4=FF000000 \"This TFT View is "
                                          "empty. Drag elements from the List on the right side and place them "
                                          "here.\" d0");

// The lines of a control's main element and its guides, as a control at (x, y) of w × h with
// the given fades' colours has them in a paint buffer of 384 × 216.
QStringList Guides(uint32_t major, int x, int y, int w, int h, const QString& blue, const QString& white,
                   bool textShown)
{
    // Six significant digits hide the rounding of float arithmetic: for y = 5 and h = 10 the lower
    // guide lies at 15 - 0.3, which prints as 14.7.
    const auto n = [](double v) { return QString::number(float(v), 'g', 6); };
    const QString m = QString::number(major);
    // Minors 1 to 4 are lines across the whole paint buffer along the control's four edges, 8 is
    // the highlight over the control and 9 the text centred in it. For (10, 5) and 20 x 10 the
    // lines lie at y 5 and 14.7 and at x 10 and 29.7, and the text at (10, 5) within the
    // highlight. Single arg calls fill the lowest marker still open, so the order x, y, w, h and
    // then the hidden mark has to stay.
    return {
        QStringLiteral("%1/1 k1000 in 4097/0 (0,%2) 384x0.3 c2=%3 d1000").arg(m, n(y), blue),
        QStringLiteral("%1/2 k1000 in 4097/0 (0,%2) 384x0.3 c2=%3 d1000").arg(m, n(float(y + h) - 0.3f), blue),
        QStringLiteral("%1/3 k1000 in 4097/0 (%2,0) 0.3x216 c2=%3 d1000").arg(m, n(x), blue),
        QStringLiteral("%1/4 k1000 in 4097/0 (%2,0) 0.3x216 c2=%3 d1000").arg(m, n(float(x + w) - 0.3f), blue),
        QStringLiteral("%1/8 k1000 in %1/0 (0,0) %2x%3 c2=%4 d1000").arg(m, n(w), n(h), blue),
        QStringLiteral("%1/9 k1001 in %1/8 (%2,%3) %4x%5 c4=%6 \"Pos.: %7 x %8\\Size: %9 x %10\" d0%11")
            .arg(m, n(w / 2.0), n(h / 2.0), n(w), n(h), white)
            .arg(x)
            .arg(y)
            .arg(w)
            .arg(h)
            .arg(textShown ? QString() : QStringLiteral(" hidden")),
    };
}

} // namespace

TEST_F(TFTGLDrawer, WithoutAViewDrawsTheRootTheAreaAndTheMissingViewMessageOnce)
{
    Draw();
    const QStringList first = Tree();
    EXPECT_EQ(first, (QStringList{QStringLiteral("4096/0 k1000 in root (0,0) 250x250 c2=FF808080 d0"),
                                  QStringLiteral("4097/0 k1000 in 4096/0 (0,0) 250x250 c2=FF808080 d1"), kNoView}));
    EXPECT_EQ(renderer->Range, (std::vector<int>{0, 250, 0, 250}));
    EXPECT_EQ(renderer->Scale, 1.0f);
    // Comparing the tree alone would miss elements made again in the same shape and never freed;
    // the count of live ones shows them.
    const int live = renderer->Live;
    Draw();
    EXPECT_EQ(Tree(), first);
    EXPECT_EQ(renderer->Live, live) << "an unchanged view makes no element";
}

TEST_F(TFTGLDrawer, AnEmptyViewShowsItsMessageUntilAControlIsAddedAndTheAreaTakesThePalettesBackground)
{
    designer->SetView(view);
    Draw();
    // The seed project's palette gives colour 16 ("TFT Background") to the area; the preview type
    // of the view gives no size, so the area keeps the root's 250 × 250.
    EXPECT_EQ(Tree(), (QStringList{QStringLiteral("4096/0 k1000 in root (0,0) 250x250 c2=FF808080 d0"),
                                   QStringLiteral("4097/0 k1000 in 4096/0 (0,0) 250x250 c2=FFC9D0D4 d1"),
                                   kEmptyView}));
    // The rectangle is left, top, right, bottom with the last two exclusive, so it stands in the
    // tree as (10,5) 20x10.
    Krd_ns::TTFTControl* label = NewControl(view, 1, {10, 5, 30, 15});
    ASSERT_NE(label, nullptr);
    Draw();
    const uint32_t m = Major(label);
    QStringList expected{
        QStringLiteral("%1/0 k1 in 4097/0 (10,5) 20x10 c2=FFFFD900 c4=FF000000 tf1.2 d101").arg(m),
    };
    // The guides exist from the first frame, though nothing is selected: their colours are fully
    // transparent and the text is hidden.
    expected += Guides(m, 10, 5, 20, 10, QStringLiteral("00000000"), QStringLiteral("00000000"), false);
    expected << QStringLiteral("4096/0 k1000 in root (0,0) 250x250 c2=FF808080 d0")
             << QStringLiteral("4097/0 k1000 in 4096/0 (0,0) 250x250 c2=FFC9D0D4 d1");
    EXPECT_EQ(Tree(), expected) << "the message is gone";
}

TEST_F(TFTGLDrawer, ASelectedControlGetsAFrameBehindItAndItsGuidesFadeIn)
{
    designer->SetColorSelect(0x0000FF); // red as a platform colour
    designer->SetView(view);
    Krd_ns::TTFTControl* label = NewControl(view, 1, {10, 5, 30, 15});
    ASSERT_NE(label, nullptr);
    Draw();
    designer->Select(label, false, true);
    // The frame element is made at once, while the guides and the text need time to fade in, so
    // this frame and the one after the clock has moved are checked apart.
    Draw();
    const uint32_t m = Major(label);
    // The frame reaches one cell past the control on all sides: from (-1, -1), 20 + 2 wide and 10
    // + 2 high. Its order value -1 puts it behind the control, so just the rim shows.
    const QString frame = QStringLiteral("%1/6 k1000 in %1/0 (-1,-1) 22x12 c2=FFFF0000 d-1").arg(m);
    // The fades start at this tick: the guides are still transparent blue.
    QStringList marks = TreeOf(m);
    // The eight are the control, four guides, the frame, the highlight and the position text. They
    // come in order of their minors 0 to 4, 6, 8 and 9, which puts the frame at index 5.
    ASSERT_EQ(marks.size(), 8) << marks.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(marks[5], frame);
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(m, 0))->GetFlags(), 0x82u);
    // The fades run on the fixture's clock, not on real time. After 150 ticks the guides are at
    // half alpha and the text is opaque white.
    now += 150;
    Draw();
    QStringList expected{QStringLiteral("%1/0 k1 in 4097/0 (10,5) 20x10 c2=FFFFD900 c4=FF000000 tf1.2 d101").arg(m)};
    const QStringList guides = Guides(m, 10, 5, 20, 10, QStringLiteral("800000FF"), QStringLiteral("FFFFFFFF"), true);
    // The frame has minor 6 and belongs between the fourth guide and the highlight, so the
    // helper's list is taken apart here.
    expected << guides[0] << guides[1] << guides[2] << guides[3] << frame << guides[4] << guides[5];
    EXPECT_EQ(TreeOf(m), expected);

    // With true as its second argument Select toggles: the label is selected already, so this call
    // takes it out again.
    designer->Select(label, true, true);
    Draw();
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(m, 6)), nullptr) << "deselecting deletes the frame";
}

TEST_F(TFTGLDrawer, KindsWithoutADrawingOfTheirOwnAreDrawnAsTFTElementsAndKindSixNotAtAll)
{
    designer->SetView(view);
    // The preview hangs in the area 4097/0, which this frame makes, so it has to come before the
    // direct calls of DrawControl.
    Draw();
    TTFTControlGLDrawer& drawer = *designer->GetDrawer();
    // Cells (2, 3) to (12, 8), which the lines below show as (2,3) 10x5.
    const TTFTRect rect{2, 3, 12, 8};
    const struct
    {
        int kind;
        const char* main; // the drop preview's main element, or none
    } rows[] = {
        {6, nullptr},
        {15, "4102/0 k1 in 4097/0 (2,3) 10x5 c2=FFFFFFFF c4=FF000000 \"TFT Element\" d999"},
        {40, "4102/0 k1 in 4097/0 (2,3) 10x5 c2=FFFFFFFF c4=FF000000 \"TFT Element\" d999"},
        {0, "4102/0 k1 in 4097/0 (2,3) 10x5 c2=FFFFFFFF c4=FF000000 \"TFT Element\" d999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // A null control makes this a drop preview: the element goes under the major 4102 and its
        // text and colours are the defaults of the kind, as there is no control to ask.
        drawer.DrawControl(rect, row.kind, nullptr, 0);
        const QStringList lines = TreeOf(TTFTControlGLDrawer::kMajorDropPreview);
        if (!row.main) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].toStdString(), std::string(row.main));
        // Removes whatever minors the preview may have used, so that the next row finds none of
        // them and its element is made from nothing.
        for (uint32_t minor = 0; minor < 16; ++minor)
            Manager().DeleteElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, minor));
    }
}

// The meters, clock, graphs, compressor, display button, button list, fader and slider are drawn
// by the signal drawer: their own element kinds with their defaults, not a plain element.
TEST_F(TFTGLDrawer, SignalKindsAreDrawnWithTheirOwnElementsAndDefaults)
{
    designer->SetView(view);
    Draw();
    TTFTControlGLDrawer& drawer = *designer->GetDrawer();
    // Place, parent and order are the same for all rows. The kind stands in the line as the
    // element's own kind, which is what sets these apart from the plain k1 element of the kinds
    // without a drawing.
    const QString at = QStringLiteral("4102/0 k%1 in 4097/0 (2,3) 10x5 %2 d999");
    // The second field holds everything between the size and the order value, so for some rows it
    // carries the default text as well as the colours.
    const struct
    {
        int kind;
        const char* colours;
    } rows[] = {
        {3, "c2=FFFFFFFF"},
        {4, "c4=FFFFFFFF c101=00000000 c102=00000000 \"Meter\""},
        {8, "c2=FFFFFFFF"},
        {9, "c2=FFFFFFFF"},
        {13, "c2=FFFFFFFF"},
        {21, "c2=0FFFFFFF \"Meter\""},
        {22, "c4=FFFFFFFF c101=00000000 c102=00000000 \"Meter\""},
        {23, "c2=FFFFFFFF c101=00000000 c102=00000000 \"Meter\""},
        {24, "c0=FF808080 c4=FFFFFFFF \"ButtonList\""},
        {25, "c2=FFFFFFFF"},
        {26, "c2=FFFFFFFF \"Slider\""},
    };
    // The same rectangle is used for all kinds, and the preview's minors are deleted at the end of
    // a row, so a line that differs can come from the kind alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        drawer.DrawControl({2, 3, 12, 8}, row.kind, nullptr, 0);
        const QStringList lines = TreeOf(TTFTControlGLDrawer::kMajorDropPreview);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].toStdString(), at.arg(row.kind).arg(QString::fromLatin1(row.colours)).toStdString());
        for (uint32_t minor = 0; minor < 16; ++minor)
            Manager().DeleteElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, minor));
    }
}

TEST_F(TFTGLDrawer, ADraggedInControlTypeIsPreviewedInFrontOfAllAndGoesWithTheDrag)
{
    designer->SetView(view);
    ASSERT_NE(NewControl(view, 1, {0, 0, 10, 10}), nullptr);
    Krd_ns::IKRObject* buttonType = Entry("KR5_TFT_CONTROLTYPE", 2);
    ASSERT_NE(buttonType, nullptr);
    TQuorTFTCtrlDragObject* drag = designer->GetDragObject();
    // The drag carries the entry of the button type, not a control. The size of the preview and
    // its text come from that entry, while the label already on the view plays no part.
    drag->AddObject(buttonType->AsEditObject(), nullptr);
    // The element list marks its drag objects with the schema type of its items.
    Bo_ns::TQuorPropertyInfoTypesEx schemaType(QStringLiteral("IDSchemaType"), *Bo_ns::ttypUInt32(),
                                               *Bo_ns::tstorLocalStored(), Bo_ns::taccDirect(), Bo_ns::tpresDefault());
    // The property has to exist before its value is set, and both have to be there before
    // DragOver, after which the mode is expected to be dmNewControl.
    ASSERT_NE(drag->GetParams()->CreateProperty(schemaType, Bo_ns::FIXED_PROP_GROUP), nullptr);
    ASSERT_GE(drag->GetParams()->SetPropUInt32(QStringLiteral("IDSchemaType"), 28u), 0);
    bool accept = false;
    // The handler decides whether the place is accepted; accept starts as false and becomes true
    // through it.
    designer->Events().OnDragOver = [](TQuorEditCtrlDragObject*, int, int, bool& ok) { ok = true; };
    designer->DragOver(drag, 100, 60, Basecontrol::dsDragEnter, accept);
    EXPECT_TRUE(accept);
    ASSERT_EQ(drag->Mode, TQuorTFTCtrlDragObject::dmNewControl);
    // The seed's button type is 20 × 10 cells by default.
    EXPECT_EQ(drag->DefaultSize, QPoint(20, 10));
    // The rectangle is set after DragOver, so the frame shows these numbers and not a place worked
    // out from the mouse. The -3 lies left of the view and must come through as it is, neither cut
    // to 0 nor taken as unsigned.
    drag->SetDropX(-3);
    drag->SetDropY(4);
    drag->SetDropW(20);
    drag->SetDropH(10);
    Draw();
    const QStringList preview = TreeOf(TTFTControlGLDrawer::kMajorDropPreview);
    ASSERT_FALSE(preview.isEmpty());
    EXPECT_EQ(preview[0], QStringLiteral("4102/0 k2 in 4097/0 (-3,4) 20x10 c2=FFFFFFFF \"Button\" tf1.2 d999"));
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, 0))->GetFlags(), 0x280u);

    // Ends the drag with no target. The preview goes in the next frame, so a draw is needed before
    // the tree is read.
    designer->EndDrag(nullptr, 0, 0);
    Draw();
    EXPECT_TRUE(TreeOf(TTFTControlGLDrawer::kMajorDropPreview).filter(QRegularExpression("^4102/[0-4] ")).isEmpty())
        << "minors 0 to 4 go when the drag ends";
}

namespace {

// A control of the view whose colour lookup fails with a class-library exception.
class FailingControl final : public Krd_ns::ITFTControl
{
public:
    // Holds the real control without owning it, so that control has to outlive the wrapper. Nearly
    // all calls go straight through, which keeps place, kind and major those of the real control.
    explicit FailingControl(Krd_ns::ITFTControl* real) : m_real(real) {}
    Krd_ns::ILogicIDProviding* AsLogicIDProviding() override { return m_real->AsLogicIDProviding(); }
    Bo_ns::IQuorXMLDefined* AsXMLDefined() override { return m_real->AsXMLDefined(); }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return m_real->AsItemIDProviding(); }
    Krd_ns::IKRObject* AsKRO() override { return m_real->AsKRO(); }
    Krd_ns::IKeyCarrier* AsKeyCarrier() override { return m_real->AsKeyCarrier(); }
    Krd_ns::IPotIDProviding* AsPotIDProviding() override { return m_real->AsPotIDProviding(); }
    bool SetElemType(quint16 value) override { return m_real->SetElemType(value); }
    quint16 GetElemType() override { return m_real->GetElemType(); }
    TTFTRect GetRect(int mode) override { return m_real->GetRect(mode); }
    Krd_ns::IKey* GetKey() override { return m_real->GetKey(); }
    bool LiesWithin(const TTFTRect& r) override { return m_real->LiesWithin(r); }
    bool Intersects(const TTFTRect& r) override { return m_real->Intersects(r); }
    QPoint GetPosition() override { return m_real->GetPosition(); }
    bool SetPosition(qint32 x, qint32 y) override { return m_real->SetPosition(x, y); }
    QPoint GetSize() override { return m_real->GetSize(); }
    bool SetSize(quint8 w, quint8 h) override { return m_real->SetSize(w, h); }
    bool IsResizable() override { return m_real->IsResizable(); }
    // Scaling, conversion and import are not passed on: drawing has no need of them, and the real
    // control stays as it was made.
    bool Scale(quint32, quint32, quint32, quint32, bool, bool) override { return false; }
    bool CanScale(quint32, quint32, quint32, quint32, bool&, bool&) override { return false; }
    QString GetEncoderLabel() override { return m_real->GetEncoderLabel(); }
    Krd_ns::ITFTScheme* GetScheme() override { return m_real->GetScheme(); }
    bool SetRect(const TTFTRect& r) override { return m_real->SetRect(r); }
    Krd_ns::IKRObject* GetKindEntry() override { return m_real->GetKindEntry(); }
    // The drawer asks for a colour while it draws a label, so the exception starts in the middle
    // of a control's drawing. Its text is looked for in the log line later.
    quint32 GetColorIndex(const QString&) override { throw platform::Exception(QStringLiteral("colour table gone")); }
    Krd_ns::ITFTView* GetView() override { return m_real->GetView(); }
    void ConvertOldButton(quint16) override {}
    void ImportFrom(Krd_ns::ITFTControl*, Krd_ns::ITFTImportExportControl*) override {}
    quint32 GetStackRank() override { return m_real->GetStackRank(); }
    void SetDragRect(qint32 l, qint32 t, qint32 r, qint32 b) override { m_real->SetDragRect(l, t, r, b); }
    void ClearDragRect() override { m_real->ClearDragRect(); }

private:
    Krd_ns::ITFTControl* m_real;
};

// The view with its second control failing.
class ViewWithFailingControl final : public krtest::TTFTViewDouble
{
public:
    // The second control is fetched here, once, so the real view must already have at least two
    // controls when the wrapper is made.
    explicit ViewWithFailingControl(Krd_ns::TTFTView* real) : m_real(real), m_failing(real->GetControl(1)) {}
    Krd_ns::ITFTControl* GetControl(quint32 index) override
    {
        // Index 1 is the second control, counted from 0. The others are returned unwrapped.
        return index == 1 ? &m_failing : m_real->GetControl(index);
    }
    // This list still holds the real second control; the failing one is met by asking for a
    // control by index.
    Krd_ns::TKRObjectVec* GetControls() override { return m_real->GetControls(); }
    Krd_ns::IKRObject* AsKRO() override { return m_real->AsKRO(); }
    quint8 GetWidth() override { return m_real->GetWidth(); }
    quint8 GetHeight() override { return m_real->GetHeight(); }

private:
    Krd_ns::TTFTView* m_real;
    FailingControl m_failing;
};

// What the process writes to its standard error while it lives.
class CapturedStderr
{
public:
    // Works on file descriptor 2 and not on a stream object, so it catches whatever the process
    // writes there. One instance serves one stretch of output: Text ends the capture.
    CapturedStderr()
    {
        m_file.open();
        // Text already buffered belongs to the old destination and is written out before the
        // switch; without this it would end up in the capture.
        std::fflush(stderr);
        m_saved = dup(2);
        // From here descriptor 2 names the temporary file, while the copy in m_saved keeps the old
        // destination open for the way back.
        dup2(m_file.handle(), 2);
    }
    ~CapturedStderr() { Restore(); }
    QString Text()
    {
        // Ends the capture before reading, so that buffered text has reached the file. A second
        // call finds the descriptor already restored and returns the same text.
        Restore();
        // The duplicated descriptor shares its file position with the file object, so after the
        // writes it stands at the end and has to go back to the start.
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void Restore()
    {
        // Text and the destructor both come here. The first call sets m_saved to -1, so the later
        // one neither redirects nor closes anything; the same holds when dup failed and returned
        // -1.
        if (m_saved < 0)
            return;
        // What is still in the buffer was written during the capture, so it has to go out while
        // descriptor 2 still names the file.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

TEST_F(TFTGLDrawer, AFailingControlIsReportedByBothGuardsAndEndsTheDrawingKeepingWhatWasDrawn)
{
    // The label is what the log line names the view by, so the message expected below is built
    // from it.
    view->SetLabel(QStringLiteral("Main"));
    Krd_ns::TTFTControl* first = NewControl(view, 1, {0, 0, 10, 10});
    ASSERT_NE(NewControl(view, 1, {20, 0, 30, 10}), nullptr);
    Krd_ns::TTFTControl* third = NewControl(view, 1, {40, 0, 50, 10});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    // Made after the three controls, as its constructor takes hold of the second one.
    ViewWithFailingControl failing(view);
    designer->SetView(&failing);
    CapturedLog log;
    QString reports;
    {
        // The guards' reports go to the debugger output, shown here on standard error.
        platform::ShowDebugOutput(true);
        // The inner scope limits the redirection to one frame, so the messages of failed
        // expectations below reach the real standard error again.
        CapturedStderr err;
        Draw();
        reports = err.Text();
        platform::ShowDebugOutput(false);
    }
    // One exception gives two reports: the guard around the single control reports it and lets it
    // go on to the guard around the loop, which reports it again. The log for users gets one line.
    EXPECT_EQ(reports.count(QStringLiteral("An exception occured: ")), 2) << reports.toStdString();
    EXPECT_TRUE(reports.contains(QStringLiteral("Function: TTFTControlGLDrawer::DrawControl")));
    EXPECT_TRUE(reports.contains(QStringLiteral("Function: TTFTControlGLDrawer::DrawItems")));
    EXPECT_TRUE(reports.contains(QStringLiteral("Condition:NewElem = DrawCtrlLabel(Ctrl, aRect, aMode)")));
    EXPECT_EQ(log.matching(QStringLiteral("Exception drawing view 'Main': colour table gone")).size(), 1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    // The first control comes before the failing one and keeps its element. The third, which has
    // nothing wrong with it, gets none, because the outer guard encloses the whole loop and not a
    // single turn of it.
    EXPECT_NE(Manager().FindElem(Quorkrgl::GLElemID(Major(first), 0)), nullptr) << "drawn before the failure";
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(Major(third), 0)), nullptr) << "the drawing ended there";
    // The wrapper is a local and dies before the fixture's designer, so the designer has to let go
    // of it here.
    designer->SetView(nullptr);
}

TEST_F(TFTGLDrawer, AButtonShowsItsKeysLabelAndARestrictionMarkWhenTheKeyHasAuthorisationGroups)
{
    designer->SetView(view);
    Krd_ns::TTFTControl* button = NewControl(view, 2, {40, 0, 60, 10});
    ASSERT_NE(button, nullptr);
    Krd_ns::IKey* key = button->GetKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->AsKRO()->AsPropertyManager()->HasProperty(QStringLiteral("AuthGroups"), true));
    // In the C++ source the double backslash is a single character of the label, and the tree
    // shows it unchanged.
    dynamic_cast<Krd_ns::TKRObject*>(key->AsKRO())->SetLabel(QStringLiteral("Talk\\Back"));
    // The seed's keys come with every group (0xFF); this one has none.
    ASSERT_GE(key->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("AuthGroups"), 0), 0);
    Draw();
    const uint32_t m = Major(button);
    ASSERT_FALSE(TreeOf(m).isEmpty());
    // The line is checked at both ends and the fill colour between them is left open, as it is not
    // what this case is about.
    EXPECT_TRUE(TreeOf(m)[0].startsWith(QStringLiteral("%1/0 k2 in 4097/0 (40,0) 20x10 c2=").arg(m)));
    EXPECT_TRUE(TreeOf(m)[0].endsWith(QStringLiteral(" \"Talk\\Back\" tf1.2 d101"))) << TreeOf(m)[0].toStdString();
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(m, 5)), nullptr) << "no groups, no mark";

    ASSERT_GE(key->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("AuthGroups"), 1), 0);
    Draw();
    // The mark lies one cell inside the button: from (1, 1), 20 - 2 wide and 10 - 2 high, in red
    // with alpha 0x40, so the label can still be read through it.
    EXPECT_TRUE(TreeOf(m).contains(QStringLiteral("%1/5 k1000 in %1/0 (1,1) 18x8 c2=40FF0000 d2").arg(m)))
        << TreeOf(m).join(QLatin1Char('\n')).toStdString();
    // Masked to the one bit, so other flags of the button may change without breaking this check.
    EXPECT_EQ(Manager().FindElem(Quorkrgl::GLElemID(m, 0))->GetFlags() & 0x20u, 0x20u);
}

TEST_F(TFTGLDrawer, TheTextLikeKindsPreviewWithTheirDefaultTextsAndColours)
{
    designer->SetView(view);
    Draw();
    TTFTControlGLDrawer& drawer = *designer->GetDrawer();
    // The kinds here borrow elements: 5, 7 and 19 are drawn as kind 1, and 20 as kind 2 like a
    // button, while 14 has its own. The text in brackets stands in for the content a control would
    // supply.
    const struct
    {
        int kind;
        const char* main;
    } rows[] = {
        {5, "4102/0 k1 in 4097/0 (2,3) 10x5 c2=FFFFFFFF c4=FF000000 \"KX5710 Timer\\(obsolete)\" tf1.2 d999"},
        // Only a control of its kind inverts the colour mode: a preview has none.
        {7, "4102/0 k1 in 4097/0 (2,3) 10x5 c2=FFFFFFFF c4=FF000000 \"(none)\" tf1.2 d999"},
        {14, "4102/0 k14 in 4097/0 (2,3) 10x5 c2=FFFFFFFF \"(Updown)\" d999"},
        {20, "4102/0 k2 in 4097/0 (2,3) 10x5 c2=FF808080 \"(ListCtrl)\" tf1.2 d999"},
        {19, "4102/0 k1 in 4097/0 (2,3) 10x5 c2=FFFFFFFF c4=FF000000 \"TFT Element\" d999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        drawer.DrawControl({2, 3, 12, 8}, row.kind, nullptr, 0);
        const QStringList lines = TreeOf(TTFTControlGLDrawer::kMajorDropPreview);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].toStdString(), std::string(row.main));
        for (uint32_t minor = 0; minor < 16; ++minor)
            Manager().DeleteElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, minor));
    }
}

TEST_F(TFTGLDrawer, AnAutomaticDisplayWithoutLabelShowsItsValuesOnLinesOfTheirOwn)
{
    designer->SetView(view);
    Krd_ns::TTFTControl* display = NewControl(view, 7, {0, 0, 20, 10});
    ASSERT_NE(display, nullptr);
    ASSERT_GE(display->SetPropUInt32(QStringLiteral("functionid"), 12), 0);
    // The two numbers are set apart from each other and no label is given, so the text has to be
    // put together from them: 12 on the first line, 3 on the second.
    ASSERT_GE(display->SetPropUInt32(QStringLiteral("timerid"), 3), 0);
    Draw();
    const QStringList lines = TreeOf(Major(display));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("%1/0 k1 in 4097/0 (0,0) 20x10 c2=FFFFD900 c4=FF000000 \"12\\3\" tf1.2 cm d101")
                            .arg(Major(display)));
    // A label of its own takes the place of the composed text in the next frame, without the view
    // being set again.
    display->SetPropText(QStringLiteral("label"), QStringLiteral("Clock"));
    Draw();
    EXPECT_TRUE(TreeOf(Major(display))[0].contains(QStringLiteral("\"Clock\"")));
}

TEST_F(TFTGLDrawer, AKeyFunctionDraggedOverAPlaceWithoutAButtonIsPreviewedAsAButton)
{
    designer->SetView(view);
    Krd_ns::TTFTControl* button = NewControl(view, 2, {40, 0, 60, 10});
    ASSERT_NE(button, nullptr);
    const Bo_ns::TObjectIDSchema* keyFunctions = Krd_ns::FindIDSchema(72);
    ASSERT_NE(keyFunctions, nullptr);
    // The drag object refers to this local, so the drag is ended at the bottom of the case while
    // it still exists.
    Krd_ns::TKRIDProvider function(view, QStringLiteral("Talk"), 5, project->AsIR(), keyFunctions, nullptr);
    TQuorTFTCtrlDragObject* drag = designer->GetDragObject();
    drag->AddObject(function.AsEditObject(), nullptr);
    // The drop rectangle and the cell under the mouse are separate values: the preview is placed
    // by the rectangle at (2, 20), while the cell set in the loop decides whether there is a
    // preview at all.
    drag->SetDropX(2);
    drag->SetDropY(20);
    drag->SetDropW(20);
    drag->SetDropH(10);
    designer->Events().OnDragOver = [](TQuorEditCtrlDragObject*, int, int, bool& ok) { ok = true; };
    bool accept = false;
    designer->DragOver(drag, 10, 100, Basecontrol::dsDragMove, accept);
    // The button covers the cells from (40, 0) up to but not including (60, 10). Cell (2, 25) lies
    // outside it and cell (45, 5) within it.
    const struct
    {
        int x, y;       // the drag's cell
        bool preview;   // a preview at the drop rectangle
    } rows[] = {{2, 25, true}, {45, 5, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        // Clears before the frame and not after it, so DragOver or the row before can't leave an
        // element that would be taken for this row's preview.
        for (uint32_t minor = 0; minor < 16; ++minor)
            Manager().DeleteElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, minor));
        // The cell's x is kept as the hit index and its y as the hit column. Swapping the two
        // would turn (45, 5) into (5, 45), which is outside the button.
        drag->SetHitIndex(row.x);
        drag->SetHitColumn(row.y);
        Draw();
        const QStringList lines = TreeOf(TTFTControlGLDrawer::kMajorDropPreview);
        if (!row.preview) {
            EXPECT_TRUE(lines.isEmpty()) << "over a button nothing is previewed";
            continue;
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].toStdString(), "4102/0 k2 in 4097/0 (2,20) 20x10 c2=FFFFFFFF \"Button\" tf1.2 d999");
    }
    designer->EndDrag(nullptr, 0, 0);
}

TEST_F(TFTGLDrawer, AuxParameterEncoderAndPicturePreviewsSetTheirKindsObjects)
{
    designer->SetView(view);
    Draw();
    TTFTControlGLDrawer& drawer = *designer->GetDrawer();
    using Calls = std::vector<std::string>;
    // The calls are compared as a whole list, so their order and arguments count, and an
    // additional call makes the row fail as well.
    const struct
    {
        int kind;
        const char* main;
        Calls calls;
    } rows[] = {
        {12, "4102/0 k12 in 4097/0 (2,3) 10x5 c2=FFFFFFFF \"Transparent\" d999",
         {"SetMode(1)", "SetBusNumber(1)", "SetPreviewLevel(-2300)", "SetPreviewValue(0)"}},
        {18, "4102/0 k12 in 4097/0 (2,3) 10x5 c2=FFFFFFFF \"Transparent\" d999",
         {"SetMode(1)", "SetBusNumber(1)", "SetPreviewLevel(-2300)", "SetPreviewValue(0)"}},
        // Nearly transparent white, and opaque white for the touch variant.
        {10, "4102/0 k10 in 4097/0 (2,3) 10x5 c2=0FFFFFFF d999", {"SetTouch(0)", "SetFunction(0,0,\"\")"}},
        {16, "4102/0 k10 in 4097/0 (2,3) 10x5 c2=FFFFFFFF d999", {"SetTouch(1)", "SetFunction(0,0,\"\")"}},
        // The palette's colour 0, which the seed palette leaves at silver.
        {11, "4102/0 k17 in 4097/0 (2,3) 10x5 c2=FFC0C0C0 d999", {}},
        {27, "4102/0 k27 in 4097/0 (2,3) 10x5 d999", {"SetImagePosition(0)", "SetImage(null)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        drawer.DrawControl({2, 3, 12, 8}, row.kind, nullptr, 0);
        const QStringList lines = TreeOf(TTFTControlGLDrawer::kMajorDropPreview);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].toStdString(), std::string(row.main));
        // The cast is unchecked and rests on the fixture's renderer making elements of the
        // recording type.
        auto* element = static_cast<RecordingElem*>(
            Manager().FindElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, 0))->GetElem());
        EXPECT_EQ(element->Calls, row.calls);
        if (row.kind == 27) {
            // The box lies one cell inside the element, 10 - 2 by 5 - 2, as a child of its own
            // under minor 7. It is expected because a preview has no control that could name an
            // image.
            EXPECT_TRUE(lines.contains(QStringLiteral(
                "4102/7 k1 in 4102/0 (1,1) 8x3 c2=FFFFFFFF c4=FF000000 \"(No image data)\" d0")))
                << lines.join(QLatin1Char('\n')).toStdString();
        }
        for (uint32_t minor = 0; minor < 16; ++minor)
            Manager().DeleteElem(Quorkrgl::GLElemID(TTFTControlGLDrawer::kMajorDropPreview, minor));
    }
}

TEST_F(TFTGLDrawer, ATextTakesThePointsOfTheProjectFontItsControlNamesAndNineForTheDefault)
{
    // The fonts' sizes are properties of their database class: the project is made after it.
    designer->SetView(nullptr);
    // The scheme and the view belong to the project that is replaced here, so the designer has
    // dropped its view first and both pointers are fetched anew below.
    RemakeProjectAfterDatabase();
    project->GetGlobalIDProvider()->ReloadProviders();
    scheme = dynamic_cast<Krd_ns::TTFTScheme*>(device->GetTFTScheme());
    ASSERT_NE(scheme, nullptr);
    view = NewView(1);
    ASSERT_NE(view, nullptr);
    designer->SetView(view);
    Krd_ns::TTFTControl* display = NewControl(view, 7, {0, 0, 20, 10});
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->HasProperty(QStringLiteral("FontOptions"), true));
    // Draws before it reads, so a call returns the size that follows from the property as it was
    // set just before.
    const auto fontSize = [&] {
        Draw();
        return static_cast<RecordingElem*>(Manager().FindElem(Quorkrgl::GLElemID(Major(display), 0))->GetElem())
            ->FontSize;
    };
    // Points are size x 72 / dpi, rounded down: 18 x 72 / 120 = 10.8 gives 10, 10 x 72 / 120 gives
    // 6, and 9 at 72 dpi stays 9.
    const struct
    {
        quint8 font;
        int points;
    } rows[] = {
        {0, 9},  // the default font
        {3, 10}, // "TFT 3": 18 at 120 dpi, in points
        {10, 9}, // "Cons. Big Key": 9 at 72 dpi
        {1, 6},  // "TFT 1": 10 at 120 dpi
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.font);
        ASSERT_GE(display->SetPropUInt8(QStringLiteral("FontOptions"), row.font), 0);
        EXPECT_EQ(fontSize(), row.points);
    }
}

namespace {

// A small PNG made here: 4 × 2 pixels of orange.
QByteArray SmallPng()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(QColor(255, 128, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer, unlike a file, has no extension from which Qt could
    // tell it.
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds files to the project's file store, so that the drawer can turn a file number held in a
// property into the bytes of a picture. A case makes the file first, then writes its ID to BGImage
// or Image, then draws.
class TFTResourcePictures : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        files = dynamic_cast<Krd_ns::TKRFileManager*>(project->GetExtraData()->GetFileManager());
        ASSERT_NE(files, nullptr);
    }
    Krd_ns::TKRFileRessourceInfo* AddFile(const QString& name, const QByteArray& content)
    {
        QBuffer stream;
        stream.setData(content);
        stream.open(QIODevice::ReadOnly);
        // Stays null when the file can't be added. The expectation below records that, and the
        // callers assert on the pointer before they use its ID.
        Krd_ns::TKRFileRessourceInfo* item = nullptr;
        EXPECT_TRUE(files->AddFileFromStream(&stream, name, &item));
        return item;
    }
    // A file item that holds no content (its bytes are neither in memory nor on disk).
    Krd_ns::TKRFileRessourceInfo* AddEmptyFile()
    {
        // Goes past the manager to its file database, so an entry with a valid ID comes into being
        // and no bytes are stored for it.
        return dynamic_cast<Krd_ns::TKRFileRessourceInfo*>(files->GetFileDB()->AddFile(QString()));
    }
    RecordingElem* Elem(uint32_t major, uint32_t minor)
    {
        Quorkrgl::TGLElemInfo* record = Manager().FindElem(Quorkrgl::GLElemID(major, minor));
        // Null stands for an element that is not in the tree, so the cases can ask for absence and
        // presence with the same call.
        return record ? static_cast<RecordingElem*>(record->GetElem()) : nullptr;
    }

    Krd_ns::TKRFileManager* files = nullptr;
};

} // namespace

TEST_F(TFTResourcePictures, TheViewsBackgroundShowsTheResourceFileItsBGImageNamesAndGoesWithIt)
{
    const QByteArray png = SmallPng();
    Krd_ns::TKRFileRessourceInfo* picture = AddFile(QStringLiteral("studio.png"), png);
    ASSERT_NE(picture, nullptr);
    ASSERT_GE(view->SetPropUInt32(QStringLiteral("BGImage"), picture->GetID()), 0);
    designer->SetView(view);
    Draw();
    // The picture lies under the area at the view's size, behind the controls and the message.
    EXPECT_EQ(Tree(), (QStringList{QStringLiteral("4096/0 k1000 in root (0,0) 250x250 c2=FF808080 d0"),
                                   QStringLiteral("4097/0 k1000 in 4096/0 (0,0) 250x250 c2=FFC9D0D4 d1"),
                                   QStringLiteral("4098/0 k27 in 4097/0 (0,0) 96x54 image%1 d0").arg(png.size()),
                                   kEmptyView}));
    RecordingElem* background = Elem(TTFTControlGLDrawer::kMajorBackground, 0);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Image, png) << "the file's own bytes";

    const struct
    {
        const char* what;
        // A function and not a number, so the empty file is made when its row runs and not while
        // the table is built.
        std::function<quint32()> value;
    } gone[] = {
        {"no file named", [] { return 0u; }},
        {"a file without content", [this] { return AddEmptyFile()->GetID(); }},
        {"a file that no longer exists", [] { return 0x7777u; }},
    };
    for (const auto& row : gone) {
        SCOPED_TRACE(row.what);
        // The picture is named and drawn again at the start of a row, so there is a background to
        // lose; after the first row it would otherwise be missing already.
        ASSERT_GE(view->SetPropUInt32(QStringLiteral("BGImage"), picture->GetID()), 0);
        Draw();
        ASSERT_NE(Elem(TTFTControlGLDrawer::kMajorBackground, 0), nullptr);
        view->SetPropUInt32(QStringLiteral("BGImage"), row.value());
        Draw();
        EXPECT_EQ(Elem(TTFTControlGLDrawer::kMajorBackground, 0), nullptr);
        EXPECT_TRUE(Tree().contains(kEmptyView));
    }
}

TEST_F(TFTResourcePictures, ABackgroundTakesThePreviewSizeAndBytesThatDoNotDecodeStillReachTheLibrary)
{
    Krd_ns::TKRFileRessourceInfo* broken = AddFile(QStringLiteral("broken.png"), QByteArray("not a picture"));
    ASSERT_NE(broken, nullptr);
    ASSERT_GE(view->SetPropUInt32(QStringLiteral("BGImage"), broken->GetID()), 0);
    Krd_ns::TTFTControl* label = NewControl(view, 1, {10, 5, 30, 15});
    ASSERT_NE(label, nullptr);
    designer->SetView(view);
    Draw();
    // What the library makes of the bytes is its own matter: it shows nothing for them.
    RecordingElem* background = Elem(TTFTControlGLDrawer::kMajorBackground, 0);
    ASSERT_NE(background, nullptr);
    // The bytes go on undecoded, so a broken file can't be told from a good one at this point and
    // still gets its background element.
    EXPECT_EQ(background->Image, QByteArray("not a picture"));
    EXPECT_EQ(background->Parent, Elem(TTFTControlGLDrawer::kMajorArea, 0));
    EXPECT_EQ(Elem(TTFTControlGLDrawer::kMajorMessage, 0), nullptr) << "a view with a control has no message";
    EXPECT_NE(Elem(Major(label), 0), nullptr);
}

TEST_F(TFTResourcePictures, APictureControlShowsItsImageFileAndTheBoxOnlyWhenItNamesNone)
{
    const QByteArray png = SmallPng();
    Krd_ns::TKRFileRessourceInfo* file = AddFile(QStringLiteral("logo.png"), png);
    Krd_ns::TKRFileRessourceInfo* empty = AddEmptyFile();
    ASSERT_TRUE(file && empty);
    Krd_ns::TTFTControl* picture = NewControl(view, 27, {10, 10, 30, 20});
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->HasProperty(QStringLiteral("Image"), true));
    designer->SetView(view);
    const uint32_t m = Major(picture);
    // The box lies one cell inside the picture control of 20 x 10 cells: from (1, 1), 18 x 8.
    const QString box = QStringLiteral("%1/7 k1 in %1/0 (1,1) 18x8 c2=FFFFFFFF c4=FF000000 \"(No image data)\" d0").arg(m);

    Draw();
    EXPECT_TRUE(TreeOf(m).contains(box)) << "no file named: the box";
    // Looks at the last call alone, as the image position is set before it. Passing null clears an
    // image the element may still hold.
    EXPECT_EQ(Elem(m, 0)->Calls.back(), "SetImage(null)");

    ASSERT_GE(picture->SetPropUInt32(QStringLiteral("Image"), file->GetID()), 0);
    Draw();
    EXPECT_FALSE(TreeOf(m).contains(box)) << "an image deletes the box";
    EXPECT_EQ(Elem(m, 7), nullptr);
    EXPECT_EQ(Elem(m, 0)->Image, png);
    EXPECT_TRUE(TreeOf(m)[0].contains(QStringLiteral(" image%1 ").arg(png.size()))) << TreeOf(m)[0].toStdString();

    // A file whose content is not at hand changes nothing: the earlier image stays.
    ASSERT_GE(picture->SetPropUInt32(QStringLiteral("Image"), empty->GetID()), 0);
    // Forgets the calls of the earlier frames, so the list below holds those of the next frame and
    // nothing else. That SetImage is missing from it is what leaves the old picture in place.
    Elem(m, 0)->Calls.clear();
    Draw();
    EXPECT_EQ(Elem(m, 0)->Calls, (std::vector<std::string>{"SetImagePosition(0)"}));
    EXPECT_EQ(Elem(m, 0)->Image, png);
    EXPECT_EQ(Elem(m, 7), nullptr);

    // Naming none again brings the box back and clears the image.
    ASSERT_GE(picture->SetPropUInt32(QStringLiteral("Image"), 0), 0);
    Draw();
    EXPECT_TRUE(TreeOf(m).contains(box));
    EXPECT_TRUE(Elem(m, 0)->Image.isEmpty());
}

TEST_F(TFTResourcePictures, APictureNamingAFileWithoutContentFromTheStartShowsNeitherImageNorBox)
{
    Krd_ns::TTFTControl* picture = NewControl(view, 27, {10, 10, 30, 20});
    ASSERT_NE(picture, nullptr);
    // The control names a file from its first frame on, so the box for a control without a file
    // doesn't appear, and there is no earlier picture that could stay.
    ASSERT_GE(picture->SetPropUInt32(QStringLiteral("Image"), AddEmptyFile()->GetID()), 0);
    designer->SetView(view);
    Draw();
    const uint32_t m = Major(picture);
    ASSERT_NE(Elem(m, 0), nullptr);
    EXPECT_EQ(Elem(m, 7), nullptr);
    EXPECT_EQ(Elem(m, 0)->Calls, (std::vector<std::string>{"SetImagePosition(0)"}));
}

namespace {

// An encoder that answers its colour code, or no numbered value at all.
class ColouredEncoder final : public Krd_ns::IEncoder, public Krd_ns::IEncoderQuery
{
public:
    QString GetEncoderLabel(bool) override { return QString(); }
    Krd_ns::IKRObject* AsKRO() override { return nullptr; }
    quint32 GetAddrOffset() override { return 0; }
    Krd_ns::IPotProviderID* GetPotProvider() override { return nullptr; }
    quint32 GetLocalNumber(quint32) override { return 0; }
    Krd_ns::IIOUnit* GetIOUnit(bool) override { return nullptr; }
    quint32 GetPotType() override { return 0; }
    bool QueryValue(quint32 query, quint32& value) override
    {
        // On false the caller's value is left untouched, so a caller has to look at the result
        // before it uses the number.
        if (!Answers || query != QueryColourCode)
            return false;
        value = Code;
        return true;
    }

    // False stands for an encoder that can be reached but has no colour, which has to end the same
    // way as a reference without an encoder.
    bool Answers = true;
    quint32 Code = 0;
};

// A pot reference resolved to a given encoder (or none), as a project's providers would resolve it.
class ResolvedPotID final : public Krd_ns::TPotID
{
public:
    ResolvedPotID() : TPotID(0x01000001u) {}
    // Answers with the pointer set by the case and ignores the number given to the constructor, so
    // no provider is searched. Null means that nothing was found.
    Krd_ns::IEncoder* GetEncoder() const override { return Encoder; }
    Krd_ns::IEncoder* Encoder = nullptr;
};

// The reference and its encoder outlive the project, whose control holds the reference.
class TFTEncoderColours : public DesignerTest
{
protected:
    ResolvedPotID pot;
    ColouredEncoder encoder;
};

} // namespace

TEST_F(TFTEncoderColours, AnEncoderTakesTheColourOfTheEncoderItsPotReferenceResolvesTo)
{
    designer->SetView(view);
    Krd_ns::TTFTControl* control = NewControl(view, 17, {10, 10, 50, 20});
    ASSERT_NE(control, nullptr);
    // The property must be missing at first: the control's own colour is read without it, and it
    // is then created with a storage of the case's choosing.
    ASSERT_FALSE(control->HasProperty(QStringLiteral("encoder"), true));
    const auto fill = [&] {
        Draw();
        return static_cast<RecordingElem*>(Manager().FindElem(Quorkrgl::GLElemID(Major(control), 0))->GetElem())
            ->Colors.at(ITFTColorSet::kRoleFill);
    };
    const uint32_t own = fill(); // "__color" of the control

    // The storage is the reference object itself, so the property hands out pot and not a copy.
    // That lets the loop change what it resolves to between frames without touching the property.
    Bo_ns::TQuorPropertyInfoTypesEx description(QStringLiteral("encoder"),
                                                Bo_ns::ttyp(&Krd_ns::TPotID::ClassID, Bo_ns::TQuorVarParam()),
                                                Bo_ns::tstor(static_cast<Bo_ns::IQuorClass*>(&pot)),
                                                *Bo_ns::taccDirect(), Bo_ns::tpresDefault());
    ASSERT_NE(control->CreateProperty(description, Bo_ns::FIXED_PROP_GROUP), nullptr);
    ASSERT_EQ(dynamic_cast<Krd_ns::IPotID*>(control->GetPropObject(QStringLiteral("encoder"), true)), &pot);

    const struct
    {
        const char* what;
        bool resolves;
        bool answers;
        quint32 code;
        // 0 can serve as the mark because the expected colours are all opaque and so never 0.
        uint32_t expected; // 0: the control's own colour
    } rows[] = {
        {"green", true, true, 3, 0xFF00FF00},
        {"only the low 16 bits count", true, true, 0x50003, 0xFF00FF00},
        {"blue", true, true, 0, 0xFF0000FF},
        {"red", true, true, 1, 0xFFFF0000},
        {"pink", true, true, 5, 0xFFFF80FF},
        {"black, the last entry", true, true, 15, 0xFF000000},
        {"outside the table", true, true, 16, 0},
        {"an encoder without a colour code", true, false, 3, 0},
        {"a reference that resolves to no encoder", false, true, 3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Nothing tells the drawer of these changes; it has to follow the reference and ask the
        // encoder again in the next frame.
        pot.Encoder = row.resolves ? &encoder : nullptr;
        encoder.Answers = row.answers;
        encoder.Code = row.code;
        EXPECT_EQ(fill(), row.expected ? row.expected : own);
    }
}

TEST_F(TFTEncoderColours, AnEncoderWhoseEncoderPropertyIsAPlainNumberKeepsItsOwnColour)
{
    // The seed's encoder element holds "encoder" as a byte: no pot reference to follow.
    designer->SetView(view);
    Krd_ns::TTFTControl* control = NewControl(view, 11, {10, 10, 50, 20});
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->HasProperty(QStringLiteral("encoder"), true));
    // Taken as a colour code 3 would mean green, so the value shows whether the byte is mistaken
    // for one.
    ASSERT_GE(control->SetPropUInt8(QStringLiteral("encoder"), 3), 0);
    Draw();
    auto* element =
        static_cast<RecordingElem*>(Manager().FindElem(Quorkrgl::GLElemID(Major(control), 0))->GetElem());
    // The expected colour is found as for any other control: the number under "__color" is looked
    // up in the drawer's palette map.
    EXPECT_EQ(element->Colors.at(ITFTColorSet::kRoleFill),
              designer->GetDrawer()->GetPaletteColor(int32_t(control->GetColorIndex(QStringLiteral("__color")))));
}

TEST_F(TFTEncoderColours, AProjectsPotReferenceIsFollowedToItsEncoderWhichWithoutAColourCodeLeavesTheOwnColour)
{
    designer->SetView(view);
    Krd_ns::TTFTControl* updown = NewControl(view, 14, {60, 10, 80, 30});
    Krd_ns::TTFTControl* control = NewControl(view, 17, {10, 10, 50, 20});
    ASSERT_TRUE(updown && control);
    // The up/down control has a pot of its own, whose ID serves below as a real reference target
    // within the same project.
    Krd_ns::IPotProviderID* provider = updown->GetPotProvider();
    ASSERT_NE(provider, nullptr);
    const auto fill = [&] {
        Draw();
        return static_cast<RecordingElem*>(Manager().FindElem(Quorkrgl::GLElemID(Major(control), 0))->GetElem())
            ->Colors.at(ITFTColorSet::kRoleFill);
    };
    // Read before the encoder property exists, so it can't be coloured by it.
    const uint32_t own = fill();
    // An encoder reference as the project stores one, to the up/down element's pot.
    Bo_ns::TQuorPropertyInfoTypesEx description(QStringLiteral("encoder"),
                                                Bo_ns::ttyp(QStringLiteral("KR5_ENCODER"), control, Bo_ns::TQuorVarParam()),
                                                *Bo_ns::tstorLocalStored(), *Bo_ns::taccDirect(), Bo_ns::tpresDefault());
    ASSERT_NE(control->CreateProperty(description, Bo_ns::FIXED_PROP_GROUP), nullptr);
    // The reference is written as a plain number, the provider's pot ID, and read back as an
    // object that can find the encoder.
    ASSERT_GE(control->SetPropUInt32(QStringLiteral("encoder"), provider->GetPotID().GetValue()), 0);
    auto* reference = dynamic_cast<Krd_ns::IPotID*>(control->GetPropObject(QStringLiteral("encoder"), true));
    ASSERT_NE(reference, nullptr);
    // Shows first that the reference does lead to the up/down control. Without this the unchanged
    // colour below could as well come from a reference that finds nothing.
    EXPECT_EQ(reference->GetEncoder(), static_cast<Krd_ns::IEncoder*>(updown));
    EXPECT_EQ(fill(), own);
}

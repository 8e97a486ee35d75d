// The potentiometer: its range and scale, dragging, the wheel, keys, the value field and when it
// tells of a change.
#include "TQuorPotCtrl.h"

#include <QAccessible>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Gives each test a fresh, visible pot and a count of its OnChange calls. The tests rely on the
// pot's defaults: range 0 to 100, a scale of 270 degrees starting at 45, the normal style and no
// immediate reporting.
class PotCtrl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pot.OnChange = [this](TQuorPotCtrl*) { ++changes; };
        pot.show();
    }
    // Sends one wheel event at the knob's centre. It is built by hand because the pot treats a
    // turn differently while the left button is held, and the event has to carry that state. A
    // delta of 120 is one notch.
    void Wheel(int delta, Qt::MouseButtons buttons)
    {
        const QPointF at(pot.PotX(), pot.PotY());
        QWheelEvent e(at, pot.mapToGlobal(at), QPoint(), QPoint(0, delta), buttons, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&pot, &e);
    }
    // Presses and releases the key the given number of times, so each repetition is a separate
    // step of the pot.
    void Key(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&pot, key);
    }
    TQuorPotCtrl pot;
    int changes = 0;
};

} // namespace

TEST_F(PotCtrl, TheRangeSetsSpanStartAndScale)
{
    // Each step takes 30 degrees until the span reaches its cap of 270, and the start is 180 minus
    // half the span, which keeps the scale symmetric about the top. For 0..3 that is 90 and 180 -
    // 45 = 135; for -5..5 the 300 degrees are cut to 270 and the start is 45. An empty range such
    // as 7..7 counts as 1.
    const struct
    {
        int min, max;
        int64_t range;
        int span, start;
        std::vector<float> ticks;
    } cases[] = {
        {0, 3, 3, 90, 135, {135, 165, 195, 225}},
        {7, 7, 1, 30, 165, {165, 195}}, // a step of span / range degrees
        {0, 2, 2, 60, 150, {150, 180, 210}},
        {0, 4, 4, 120, 120, {120, 150, 180, 210, 240}},
        {-5, 5, 10, 270, 45, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        TQuorPotCtrl p;
        p.SetMin(c.min);
        p.SetMax(c.max);
        EXPECT_EQ(p.Range(), c.range);
        EXPECT_EQ(p.Span(), c.span);
        EXPECT_EQ(p.StartAngle(), c.start);
        // An empty list means that the ticks of this case are not compared, not that the pot has
        // none.
        if (!c.ticks.empty()) {
            EXPECT_EQ(p.TickAngles(), c.ticks);
        }
    }
    // The full 32-bit range does not overflow.
    TQuorPotCtrl wide;
    // Max - Min is 2147483647 + 2147483648 here, which no 32-bit int holds; Range therefore has to
    // be computed and returned in 64 bits.
    wide.SetMin(std::numeric_limits<int>::min());
    wide.SetMax(std::numeric_limits<int>::max());
    EXPECT_EQ(wide.Range(), 4294967295LL);
    EXPECT_EQ(wide.Span(), 270);
}

// Angles run clockwise from straight down. With radius 10 at 45 degrees both offsets are about
// 7.07, so Min lies 7 left of and 7 below the centre. Value 50 adds half of 270 degrees and
// arrives at 180, the top.
TEST_F(PotCtrl, MinSitsAtTheStartAngleAndValuesGrowOverTheTop)
{
    // 45 degrees clockwise from straight down: bottom left of the centre (50, 15).
    EXPECT_EQ(pot.ValueToPoint(0, 10), QPoint(43, 22));
    // Half way is straight up.
    EXPECT_EQ(pot.ValueToPoint(50, 10), QPoint(50, 5));
}

TEST_F(PotCtrl, DragAngles)
{
    // Inside the knob the value stays.
    pot.SetPosition(30);
    EXPECT_EQ(pot.PointToValue({}, pot.PotX() + 3, pot.PotY() + 3), 30);
    // Offsets are from the knob's centre, with y growing downwards. Straight right is (270 - 45) ×
    // 100 / 270 + 0.5 = 83.8, cut to 83. With Shift the angle picks one of three values: (-12, 3)
    // lies at about 76 degrees, (-12, -1) at about 95 and (12, 3) at about 284.
    const struct
    {
        const char* name;
        int dx, dy;
        Qt::KeyboardModifiers shift;
        int value;
    } cases[] = {
        // 90 degrees: (90 - 45) × 100 / 270 + 0.5 = 17.1
        {"straight left is 90 degrees", -12, 0, {}, 17},
        {"straight up is 180", 0, -12, {}, 50},
        {"straight right is 270", 12, 0, {}, 83},
        {"below the start is held at Min", -1, 12, {}, 0},
        {"Shift below 90 snaps to Min", -12, 3, Qt::ShiftModifier, 0},
        {"Shift up to 270 snaps to the middle", -12, -1, Qt::ShiftModifier, 50},
        {"Shift above 270 snaps to Max", 12, 3, Qt::ShiftModifier, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pot.PointToValue(c.shift, pot.PotX() + c.dx, pot.PotY() + c.dy), c.value);
        // PointToValue is more than a conversion: it also turns the pot to the value it returns.
        EXPECT_EQ(pot.Position(), c.value);
    }
}

TEST_F(PotCtrl, ADragTellsOfTheChangeOnlyAtItsEndUnlessImmediate)
{
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        pot.SetChangeImmediate(immediate);
        pot.SetPosition(0);
        // Reset after SetPosition, so that the count covers the drag alone whatever the setter
        // reports.
        changes = 0;
        const QPoint centre(pot.PotX(), pot.PotY());
        // The press is inside the knob, so it starts the drag without changing the value.
        QTest::mousePress(&pot, Qt::LeftButton, {}, centre + QPoint(2, 2));
        EXPECT_TRUE(pot.Sliding());
        // A move has no button of its own but must carry the held left button. The global position
        // is left at the centre: the jump to 50 shows that the pot reads the local one.
        QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(0, -12)),
                         pot.mapToGlobal(QPointF(centre)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&pot, &move);
        EXPECT_EQ(pot.Position(), 50);
        EXPECT_EQ(changes, immediate ? 1 : 0);
        QTest::mouseRelease(&pot, Qt::LeftButton, {}, centre + QPoint(0, -12));
        EXPECT_FALSE(pot.Sliding());
        // In immediate mode the release reports once more on top of the move's own report, so a
        // handler has to cope with the same value twice.
        EXPECT_EQ(changes, immediate ? 2 : 1);
    }
}

TEST_F(PotCtrl, APressOutsideTheDragSquareStartsNoDrag)
{
    // One pixel further out than ScalaSize. The release that follows must not report either, as
    // there was no interaction to end.
    QTest::mousePress(&pot, Qt::LeftButton, {}, QPoint(pot.PotX() + pot.ScalaSize() + 1, pot.PotY()));
    EXPECT_FALSE(pot.Sliding());
    QTest::mouseRelease(&pot, Qt::LeftButton, {}, QPoint(pot.PotX() + pot.ScalaSize() + 1, pot.PotY()));
    EXPECT_EQ(changes, 0);
}

TEST_F(PotCtrl, TheWheelStepsOrWithTheLeftButtonJumps)
{
    // With the left button held the direction alone counts and the pot jumps; without it each 120
    // is one step, so 240 takes 40 to 42. Steps stop at the ends: 100 stays 100.
    const struct
    {
        int from;
        int delta;
        Qt::MouseButtons buttons;
        int to;
    } cases[] = {
        {0, -120, Qt::LeftButton, 0},   {0, 120, Qt::LeftButton, 100}, {40, -120, Qt::LeftButton, 0},
        {40, 240, Qt::LeftButton, 100}, {40, 240, Qt::NoButton, 42},   {40, -120, Qt::NoButton, 39},
        {100, 120, Qt::NoButton, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.delta);
        pot.SetPosition(c.from);
        Wheel(c.delta, c.buttons);
        EXPECT_EQ(pot.Position(), c.to);
        // The normal pot leaves Difference at 0; it belongs to the pulse style.
        EXPECT_EQ(pot.Difference(), 0);
    }
    // From a negative position with Min below 0.
    pot.SetMin(-50);
    pot.SetPosition(-20);
    Wheel(-120, Qt::LeftButton);
    EXPECT_EQ(pot.Position(), -50);
    pot.SetPosition(-20);
    Wheel(120, Qt::LeftButton);
    // From a negative position the upward jump stops at 0 instead of going through to Max at 100.
    EXPECT_EQ(pot.Position(), 0);
}

TEST_F(PotCtrl, KeysOfTheNormalPotAreHeldInRange)
{
    pot.setFocus();
    pot.SetPosition(10);
    changes = 0;
    Key(Qt::Key_PageUp);
    EXPECT_EQ(pot.Position(), 15); // 5 % of the range
    Key(Qt::Key_Right, 2);
    EXPECT_EQ(pot.Position(), 17);
    Key(Qt::Key_End);
    EXPECT_EQ(pot.Position(), 100);
    Key(Qt::Key_Up);
    EXPECT_EQ(pot.Position(), 100);
    Key(Qt::Key_Home);
    EXPECT_EQ(pot.Position(), 0);
    // Six key presses have moved the pot without a report. In this mode the keys gather up the
    // change and Return hands it on as one.
    EXPECT_EQ(changes, 0);
    Key(Qt::Key_Return);
    EXPECT_EQ(changes, 1);
    // The step of a wide range is computed in 64 bits.
    pot.SetMin(std::numeric_limits<int>::min());
    // A twentieth of 4294967295 is 214748364.75, cut to 214748364. Multiplying the range by 5 in
    // 32 bits would overflow before the division.
    pot.SetMax(std::numeric_limits<int>::max());
    pot.SetPosition(0);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(pot.Position(), 214748364);
    // Three below the largest int, a page step cannot be added in 32 bits; the sum must be held at
    // Max before it is stored.
    pot.SetPosition(std::numeric_limits<int>::max() - 3);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(pot.Position(), std::numeric_limits<int>::max());
}

TEST_F(PotCtrl, ThePulseEncoderIsNotHeldAndReportsItsStep)
{
    pot.SetStyle(qpsPulse);
    pot.SetMax(30);
    pot.setFocus();
    // The pulse style has a page step of 10 here, not a share of the range, and Max does not stop
    // it: five presses reach 50 although Max is 30. Difference holds the last step alone, 10 and
    // not 50.
    Key(Qt::Key_PageUp, 5);
    EXPECT_EQ(pot.Position(), 50);
    EXPECT_EQ(pot.Difference(), 10);
    Key(Qt::Key_Left);
    EXPECT_EQ(pot.Position(), 49);
    EXPECT_EQ(pot.Difference(), -1);
    // At the end of the 32-bit range it stops rather than wrapping.
    pot.SetPosition(std::numeric_limits<int>::max() - 3);
    // Range limits do not apply in this style, but the position is still an int, so the step is
    // cut at the type's own limit.
    Key(Qt::Key_PageUp);
    EXPECT_EQ(pot.Position(), std::numeric_limits<int>::max());
}

TEST_F(PotCtrl, APulseDragWithScalingZeroCountsAsOne)
{
    pot.SetStyle(qpsPulse);
    pot.SetScaling(0);
    const QPoint centre(pot.PotX(), pot.PotY());
    QTest::mousePress(&pot, Qt::LeftButton, {}, centre + QPoint(-12, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(-6, -11)), pot.mapToGlobal(QPointF(centre)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pot, &move);
    // From (-12, 0) at 90 degrees to (-6, -11) at about 151 is a turn of some 61 degrees, which
    // gives 6 steps.
    EXPECT_EQ(pot.Difference(), 6);
    pot.SetScaling(2);
    QMouseEvent back(QEvent::MouseMove, QPointF(centre + QPoint(-12, -1)), pot.mapToGlobal(QPointF(centre)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pot, &back);
    // The way back is about 57 degrees, measured from the previous move and not from the press.
    // Scaling 2 yields roughly half as many steps as 1, and the sign tells the direction.
    EXPECT_EQ(pot.Difference(), -3);
}

TEST_F(PotCtrl, TheValueField)
{
    pot.SetUnits(QStringLiteral("dB"));
    pot.SetPosition(12);
    EXPECT_EQ(pot.ValueText(), QStringLiteral("12 dB"));
    int asked = 0;
    pot.OnGetValueStr = [&](TQuorPotCtrl*, QString& text) {
        ++asked;
        text = QStringLiteral("twelve");
    };
    EXPECT_EQ(pot.ValueText(), QStringLiteral("twelve"));
    pot.SetMinStr(QStringLiteral("Off"));
    pot.SetPosition(0);
    // Cleared after the setters, so that just the next ValueText call is counted. At Min the text
    // from SetMinStr wins and the handler is not asked at all.
    asked = 0;
    EXPECT_EQ(pot.ValueText(), QStringLiteral("Off"));
    EXPECT_EQ(asked, 0);
    // Disabled: a "-" unless the value stays visible; no input is taken.
    pot.SetEnabled(false);
    // The dash replaces the shown text alone; the value underneath is kept and comes back with
    // SetDisableHideValue.
    EXPECT_EQ(pot.ShownValueText(), QStringLiteral("-"));
    pot.SetDisableHideValue(true);
    EXPECT_EQ(pot.ShownValueText(), QStringLiteral("Off"));
    pot.setFocus();
    Key(Qt::Key_PageUp);
    Wheel(120, Qt::NoButton);
    EXPECT_EQ(pot.Position(), 0);
}

TEST(PotCtrlFocus, FocusSelectsTheMarkerAndLeavingEndsTheInteraction)
{
    QWidget form;
    form.resize(200, 60);
    auto* first = new TQuorPotCtrl(&form);
    auto* second = new TQuorPotCtrl(&form);
    second->move(100, 0);
    int entered = 0, exited = 0, changed = 0;
    first->OnEnter = [&](TQuorPotCtrl*) { ++entered; };
    first->OnExit = [&](TQuorPotCtrl*) { ++exited; };
    first->OnChange = [&](TQuorPotCtrl*) { ++changed; };
    form.show();
    // Keyboard focus exists in the active window only, so without this call setFocus would deliver
    // no focus event.
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(first->HasFocusFlag());
    // Activation and setFocus may both bring an entry, so the first count is a lower bound. After
    // the reset below the counts are exact.
    EXPECT_GE(entered, 1);
    entered = exited = changed = 0;
    second->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(first->HasFocusFlag());
    EXPECT_EQ(exited, 1);
    // The position has not changed here, yet leaving reports it: OnChange marks the end of an
    // interaction, not a different value.
    EXPECT_EQ(changed, 1); // leaving ends the interaction
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(first->HasFocusFlag());
}

TEST_F(PotCtrl, EveryStyleDrawsSomething)
{
    for (TQuorPotCtrlStyle style : {qpsNormal, qpsPulse}) {
        SCOPED_TRACE(int(style));
        pot.SetStyle(style);
        pot.SetCaption(QStringLiteral("Gain"));
        // grab() renders the widget into a pixmap, so the check needs no screen contents. A point
        // 6 up and 6 left of the centre lies on the knob, (2, 2) in the corner outside it.
        const QImage shot = pot.grab().toImage();
        // The knob's centre differs from the background.
        EXPECT_NE(shot.pixelColor(pot.PotX() - 6, pot.PotY() - 6), shot.pixelColor(2, 2));
    }
}

// What a screen reader learns of the pot: a dial named by its caption, its position as the value
// within its range and the value field's text; a value set through it turns the pot as its keys
// do (and is reported while the pot reports each step), held in range, and not while the pot is
// disabled.
TEST_F(PotCtrl, AScreenReaderReadsAndTurnsThePotAsItsKeysDo)
{
    pot.SetMin(-101);
    pot.SetMax(0);
    pot.SetCaption(QStringLiteral("Talk Attenuation:"));
    pot.SetUnits(QStringLiteral("dB"));
    pot.SetChangeImmediate(true);
    // Qt owns the interface and keeps it with the widget; the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&pot);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Dial);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Talk Attenuation:"));
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), -101);
    EXPECT_EQ(value->maximumValue().toInt(), 0);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);

    Key(Qt::Key_End);
    // The range is 101, whose twentieth is cut to 5, so two page steps down from Max 0 end at -10.
    Key(Qt::Key_PageDown, 2);
    ASSERT_EQ(pot.Position(), -10);
    EXPECT_EQ(value->currentValue().toInt(), -10);
    EXPECT_EQ(accessible->text(QAccessible::Value), pot.ShownValueText());
    EXPECT_TRUE(accessible->text(QAccessible::Value).contains(QStringLiteral("-10"))) << qPrintable(pot.ShownValueText());

    // Setting -40 a second time changes nothing and is not reported. 500 and -500 are held at Max
    // 0 and Min -101, and each counts as one change.
    const struct
    {
        int set;
        int position;
        int changes;
    } cases[] = {{-40, -40, 1}, {-40, -40, 0}, {500, 0, 1}, {-500, -101, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        changes = 0;
        value->setCurrentValue(c.set);
        EXPECT_EQ(pot.Position(), c.position);
        EXPECT_EQ(value->currentValue().toInt(), c.position);
        EXPECT_EQ(changes, c.changes);
    }

    pot.SetEnabled(false);
    EXPECT_TRUE(accessible->state().disabled);
    changes = 0;
    value->setCurrentValue(-20);
    // Still the -101 left by the last case: the disabled pot ignores the -20.
    EXPECT_EQ(pot.Position(), -101);
    EXPECT_EQ(changes, 0);
}

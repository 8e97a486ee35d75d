// For a person to look at: a bit-field edit whose bits are the authorisation groups of a project
// made on the seed database, beside a normal and a pulse pot, drawn under a real X server.
#include "TQuorBitFieldEdit.h"
#include "TQuorPotCtrl.h"

#include "Administration.h"
#include "SeedDatabaseFixture.h"

#include "TestSupport.h"

#include <QTest>

#include <QGuiApplication>
#include <QLabel>

namespace {

class DrawnControlsScreenshot : public krtest::SeedProjectTest
{
};

// True when the area holds more than one colour.
bool HasContent(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return false;
    const QRgb first = image.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

TEST_F(DrawnControlsScreenshot, AuthorisationGroupsBesideANormalAndAPulsePot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    krtest::TKRProject project(nullptr, 2, nullptr);
    Krd_ns::TAdministration* admin = project.GetGlobalData()->GetAdministration();
    admin->InitAuthGroupLabels();
    const quint32 groups = admin->GetAuthGroups()->Size();
    ASSERT_GE(groups, 2u);
    ASSERT_EQ(admin->GetAuthGroupName(1), QStringLiteral("Access group 1"));

    QWidget form;
    form.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    form.resize(520, 160);
    form.setAutoFillBackground(true);

    auto* caption = new QLabel(QStringLiteral("Authorisation groups"), &form);
    caption->move(10, 6);
    auto* edit = new TQuorBitFieldEdit(&form);
    edit->move(10, 28);
    edit->BeginUpdate();
    edit->ClearBitTexts();
    edit->SetDataBits(0b10100110);
    for (quint32 i = 0; i < groups && i < 64; ++i)
        edit->SetBitText(i, admin->GetAuthGroupName(i));
    edit->SetUsedBits(groups);
    edit->SetColumns(2);
    edit->EndUpdate();

    auto* gain = new TQuorPotCtrl(&form);
    gain->setGeometry(330, 30, 170, 36);
    gain->SetCaption(QStringLiteral("Gain"));
    gain->SetUnits(QStringLiteral("dB"));
    gain->SetMin(-20);
    gain->SetMax(20);
    gain->SetPosition(6);
    gain->SetPotX(70);
    gain->SetPotY(18);
    gain->SetPotSize(13);
    gain->SetScalaSize(17);
    gain->SetValueFieldLength(60);
    gain->SetCtrlColor(0xC0A080);

    auto* encoder = new TQuorPotCtrl(&form);
    encoder->setGeometry(330, 80, 170, 36);
    encoder->SetStyle(qpsPulse);
    encoder->SetCaption(QStringLiteral("Encoder"));
    encoder->SetPotX(70);
    encoder->SetPotY(18);
    encoder->SetPotSize(13);
    encoder->SetValueFieldLength(60);
    encoder->setFocus();
    QTest::keyClick(encoder, Qt::Key_PageUp);
    QTest::keyClick(encoder, Qt::Key_PageUp);

    form.show();
    // The edit draws on its render thread and its frame reaches the screen some paints later; a
    // loaded machine takes longer than any fixed pause, so the shot is taken again until every
    // cell and both pots show, and the checks below then say which one did not.
    const QPoint origin = edit->pos();
    QImage shot;
    std::vector<TQuorActionDef> cells;
    // The label part of a cell alone, right of its box.
    auto labelOf = [&](const TQuorActionDef& cell) {
        QRect label = cell.Area.translated(origin);
        label.setLeft(label.left() + edit->BoxSize() + edit->TextGap());
        return label;
    };
    auto cellsShown = [&] {
        for (const TQuorActionDef& cell : cells)
            if (!HasContent(shot, cell.Area.translated(origin)) || !HasContent(shot, labelOf(cell)))
                return false;
        return true;
    };
    const bool drawn = pumpUntil([&] {
        cells = edit->ActionMgr().Actions();
        if (cells.size() != groups)
            return false;
        shot = form.grab().toImage();
        return cellsShown() && HasContent(shot, gain->geometry()) && HasContent(shot, encoder->geometry());
    });
    EXPECT_TRUE(drawn);
    ASSERT_EQ(cells.size(), groups);
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral("plemora-drawn-controls.png"));

    // Every cell of the edit shows its box and its group's name.
    for (const TQuorActionDef& cell : cells) {
        SCOPED_TRACE(cell.Id);
        EXPECT_TRUE(HasContent(shot, cell.Area.translated(origin)));
        EXPECT_TRUE(HasContent(shot, labelOf(cell)));
    }
    EXPECT_TRUE(HasContent(shot, gain->geometry()));
    EXPECT_TRUE(HasContent(shot, encoder->geometry()));
    EXPECT_EQ(encoder->Position(), 20);
}

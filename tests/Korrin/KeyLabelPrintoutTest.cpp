// The key label and talkback matrix printouts on a recording printer: cap rows per key type,
// wrapping at the right limit and the bottom, the units whose keys are left out, and the
// matrix grid with its cells, against positions worked out by hand.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "RecordedPage.h"

#include "GlobalData.h"
#include "Key.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorRecordingPrintTarget.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace krtest;

namespace {

using TCommand = TQuorRecordingPrintTarget::TCommand;
using TPage = TQuorRecordingPrintTarget::TPage;

// Physical 4200 x 5940 pixels: e = 2. Printable 4000 x 5740 at offsets 100 (landscape 5740 x 4000).
IQuorPrintTarget::TPageValues Sheet()
{
    return {4200, 5940, 100, 100, 4000, 5740, 190, 273};
}

const TPrintoutDef* Definition(const TPrintoutDef& from, int32_t kind)
{
    if (!from.IsGroup())
        return from.Kind == kind ? &from : nullptr;
    for (const TPrintoutDef& child : from.ChildList())
        if (const TPrintoutDef* found = Definition(child, kind))
            return found;
    return nullptr;
}

std::vector<QRectF> Rects(const TPage& page)
{
    std::vector<QRectF> rects;
    for (const TCommand& c : page.Commands)
        if (c.Kind == TCommand::ckRect)
            rects.push_back(c.Rect);
    return rects;
}

std::vector<const TCommand*> Texts(const TPage& page, const std::function<bool(const TCommand&)>& which)
{
    std::vector<const TCommand*> texts;
    for (const TCommand& c : page.Commands)
        if (c.Kind == TCommand::ckText && which(c))
            texts.push_back(&c);
    return texts;
}

class KeyLabelPrintout : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        RemakeProjectAfterDatabase();
        mixer = AddMixer(device, 1);
        ASSERT_NE(mixer, nullptr);
        desk = Unit(2, "PT_SEED_CONS_CTRLR", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        ASSERT_TRUE(desk->SetMixerKey(1));
        // Positions 1 to 3 of the desk controller: a plain key (no hardware key type of its own,
        // the default 190 cap), a lit key (pkt61Fader, 170) and a display key (pktLCD, 190).
        talk = LabelledKey(desk, 1, "TALK");
        cut = LabelledKey(desk, 2, "CUT");
        sel = LabelledKey(desk, 3, "SEL");
        ASSERT_TRUE(talk && cut && sel);
    }
    static TKey* LabelledKey(TIOUnit* unit, quint32 number, const char* label)
    {
        auto* key = dynamic_cast<TKey*>(unit->GetOrAddKey(number, 0));
        if (key)
            key->SetLabel(QLatin1String(label));
        return key;
    }
    // Prints the key labels of the device as a run of the printout would.
    void PrintRun()
    {
        TPrintout printout(&printer, project.get(), {device}, {Definition(TPrintoutDef::Root(), TPrintoutDef::pkKeyLabels)});
        printout.Print();
    }

    TQuorRecordingPrintTarget printer{Sheet()};
    TVirtualMixer* mixer = nullptr;
    TIOUnit* desk = nullptr;
    TKey* talk = nullptr;
    TKey* cut = nullptr;
    TKey* sel = nullptr;
};

// Caps in layout units from (100, 200), e = 2: the plain type 1 first, then type 5, then type 7,
// each type on a row of its own under the tallest cap of the row before.
TEST_F(KeyLabelPrintout, EachKeyTypeStartsARowInTypeOrder)
{
    EXPECT_EQ(TPrintout::HardwareKeyType(talk), 1u);
    EXPECT_EQ(TPrintout::HardwareKeyType(cut), 7u);
    EXPECT_EQ(TPrintout::HardwareKeyType(sel), 5u);
    PrintRun();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    EXPECT_EQ(job.Orientation, 0);
    const QString name = TPrintout::ObjectName(device);
    EXPECT_TRUE(job.Title.endsWith(" - " + name + " - " + name)) << job.Title.toStdString();
    ASSERT_EQ(job.Pages.size(), 1u);
    const TPage& page = job.Pages[0];
    const std::vector<QRectF> expected = {
        {200, 400, 380, 380},  // TALK at (100, 200), 190 x 190
        {200, 780, 380, 380},  // SEL at (100, 390)
        {200, 1160, 340, 340}, // CUT at (100, 580), 170 x 170
    };
    EXPECT_EQ(Rects(page), expected);
    // Every page starts with the heading at (100, 30); there is no frame.
    const TCommand* heading = printtest::FindText(page, job.Title);
    ASSERT_TRUE(heading);
    EXPECT_NEAR(heading->TopLeft.x(), 200, 1.5);
    EXPECT_NEAR(heading->TopLeft.y(), 60, 1.5);
    const struct
    {
        const char* label;
        QRectF cap;
    } labels[] = {{"TALK", expected[0]}, {"SEL", expected[1]}, {"CUT", expected[2]}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label);
        const TCommand* text = printtest::FindText(page, QLatin1String(l.label));
        ASSERT_TRUE(text);
        EXPECT_TRUE(l.cap.contains(text->TopLeft));
    }
}

// Type 1 caps are 190 wide: (x + 190)·2 > 4000 − 300 from x = 1810 on, so nine fit a row and the
// tenth starts the next one at x = 100.
TEST_F(KeyLabelPrintout, AKeyPastTheRightLimitWrapsToTheRowStart)
{
    TPrintout printout(&printer, project.get(), {device}, {});
    printout.DrawKeyLabels(std::vector<Krd_ns::IKey*>(10, talk), QStringLiteral("Desk"));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const std::vector<QRectF> rects = Rects(printer.Jobs()[0].Pages.at(0));
    ASSERT_EQ(rects.size(), 10u);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(rects[k], QRectF(200 + 380 * k, 400, 380, 380)) << k;
    EXPECT_EQ(rects[9], QRectF(200, 780, 380, 380));
}

// Alternating types give a row per key; rows grow by 190 and 170 from y = 200. After the row at
// y = 2360 the next one (2550) passes 5740/2 − 500 = 2370: a new page with its heading, y = 200.
TEST_F(KeyLabelPrintout, ARowPastTheBottomStartsANewPage)
{
    std::vector<Krd_ns::IKey*> keys;
    for (int i = 0; i < 14; ++i)
        keys.push_back(i % 2 ? static_cast<Krd_ns::IKey*>(cut) : talk);
    TPrintout printout(&printer, project.get(), {device}, {});
    printout.DrawKeyLabels(keys, QStringLiteral("Desk"));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    ASSERT_EQ(job.Pages.size(), 2u);
    const std::vector<QRectF> first = Rects(job.Pages[0]);
    ASSERT_EQ(first.size(), 13u);
    EXPECT_EQ(first.back(), QRectF(200, 4720, 380, 380));
    EXPECT_EQ(Rects(job.Pages[1]), (std::vector<QRectF>{{200, 400, 340, 340}}));
    const TCommand* heading = printtest::FindText(job.Pages[1], job.Title);
    ASSERT_TRUE(heading);
    EXPECT_NEAR(heading->TopLeft.y(), 60, 1.5);
}

// Keys of a blacklisted type print not; a device left without keys opens no job.
TEST_F(KeyLabelPrintout, LeftOutUnitsGiveNoKeys)
{
    TIOUnit* strip = Unit(3, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->SetMixerKey(1));
    ASSERT_TRUE(LabelledKey(strip, 1, "STRIP"));
    PrintRun();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const TPage& page = printer.Jobs()[0].Pages.at(0);
    EXPECT_EQ(Rects(page).size(), 3u);
    EXPECT_FALSE(printtest::FindText(page, QStringLiteral("STRIP")));

    // Another device with only the strip.
    device = AddDevice<TNetDevice>(10);
    ASSERT_NE(AddMixer(device, 1), nullptr);
    TIOUnit* alone = Unit(3, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(alone, nullptr);
    ASSERT_TRUE(alone->SetMixerKey(1));
    ASSERT_TRUE(LabelledKey(alone, 1, "STRIP"));
    TQuorRecordingPrintTarget other(Sheet());
    TPrintout printout(&other, project.get(), {device}, {Definition(TPrintoutDef::Root(), TPrintoutDef::pkKeyLabels)});
    printout.Print();
    EXPECT_TRUE(other.Jobs().empty());
}

class TalkbackPrintout : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        RemakeProjectAfterDatabase();
        auto* global = dynamic_cast<TGlobalData*>(project->GetGlobalData());
        ASSERT_NE(global, nullptr);
        system = dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem());
        ASSERT_NE(system, nullptr);
        matrix = system->GetTalkbackMatrix();
        ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
        // The seed device's "RESOURCE.MAX_TALKBACK_SIZE".
        ASSERT_EQ(system->GetMaxTalkbackSize(), 11u);
    }
    void AddMembers(const std::vector<const char*>& labels)
    {
        for (const char* label : labels) {
            TTalkbackMember* member = matrix->AddMember();
            ASSERT_NE(member, nullptr);
            member->GetLabelValue()->SetText(QLatin1String(label));
        }
    }
    void SetEntry(quint32 row, quint32 column, quint8 value) { (*(*matrix->GetEntries())[row])[column] = value; }
    const TQuorRecordingPrintTarget::TJob& PrintMatrix()
    {
        TPrintout printout(&printer, project.get(), {device},
                           {Definition(TPrintoutDef::Root(), TPrintoutDef::pkTalkbackMatrix)});
        printout.Print();
        EXPECT_EQ(printer.Jobs().size(), 1u);
        return printer.Jobs().at(0);
    }

    TQuorRecordingPrintTarget printer{Sheet()};
    TTalkbackSystem* system = nullptr;
    TTalkbackMatrix* matrix = nullptr;
};

// Landscape, e = 2: N = 11 gives 12 lines each way; rows 60 apart from y = 400 between x = 100
// and 5640, columns (5740 − 200) / 12 apart from x = 100 between y = 400 and 400 + 12·60.
TEST_F(TalkbackPrintout, EveryFifthGridLineIsThreePixelsWide)
{
    AddMembers({"Studio"});
    const auto& job = PrintMatrix();
    EXPECT_EQ(job.Orientation, 1);
    EXPECT_TRUE(job.Title.endsWith(" - Talkback Matrix")) << job.Title.toStdString();
    ASSERT_EQ(job.Pages.size(), 1u);
    const double column = 5540.0 / 12;
    std::vector<std::pair<QLineF, double>> rows, columns;
    for (const TCommand& c : job.Pages[0].Commands) {
        if (c.Kind != TCommand::ckLine || std::min(c.Line.y1(), c.Line.y2()) < 400 ||
            std::max(c.Line.y1(), c.Line.y2()) > 1120)
            continue;
        (c.Line.y1() == c.Line.y2() ? rows : columns).emplace_back(c.Line, c.PenWidth);
    }
    ASSERT_EQ(rows.size(), 12u);
    ASSERT_EQ(columns.size(), 12u);
    for (int k = 0; k <= 11; ++k) {
        SCOPED_TRACE(k);
        const double width = k % 5 == 0 ? 3 : 1;
        EXPECT_EQ(rows[k].first, QLineF(100, 400 + 60 * k, 5640, 400 + 60 * k));
        EXPECT_EQ(rows[k].second, width);
        EXPECT_NEAR(columns[k].first.x1(), 100 + k * column, 1e-6);
        EXPECT_EQ(columns[k].first.x1(), columns[k].first.x2());
        EXPECT_EQ(columns[k].first.y1(), 400);
        EXPECT_EQ(columns[k].first.y2(), 1120);
        EXPECT_EQ(columns[k].second, width);
    }
}

// The cell of row t and column i shows the byte of members t − 1 and i − 1: mode 0 nothing, mode
// 1 "ALLOW (!)", other modes "ALLOW" in bold; a line lower "PRIO" for bit 7 and, half a column
// on, "LIST" while bit 6 is clear. Names stand in row 0 and column 0 for the members only.
TEST_F(TalkbackPrintout, CellsShowTheEntryOfTheirRowAndColumnMembers)
{
    AddMembers({"Studio", "Booth", "Desk"});
    const struct
    {
        quint32 row, column;
        quint8 entry;
        std::vector<QString> shown; // the state, then "PRIO" and "LIST" where shown
    } cells[] = {
        {0, 1, 0x01, {"ALLOW (!)", "", "LIST"}},
        {1, 0, 0xC2, {"ALLOW", "PRIO", ""}},
        {0, 2, 0x43, {"ALLOW", "", ""}},
        {2, 0, 0x81, {"ALLOW (!)", "PRIO", "LIST"}},
        {2, 2, 0x80, {}},
        {1, 2, 0x00, {}},
        {2, 1, 0x3F, {"ALLOW", "", "LIST"}},
    };
    for (const auto& c : cells)
        SetEntry(c.row, c.column, c.entry);
    const auto& job = PrintMatrix();
    const TPage& page = job.Pages.at(0);
    const double width = 5540.0 / 12;
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        const QRectF cell(100 + (c.column + 1) * width, 400 + (c.row + 1) * 60, width, 60);
        const auto inCell = Texts(page, [&](const TCommand& t) { return cell.contains(t.TopLeft); });
        std::vector<QString> shown;
        for (const TCommand* t : inCell)
            shown.push_back(t->Text);
        std::vector<QString> expected;
        for (const QString& s : c.shown)
            if (!s.isEmpty())
                expected.push_back(s);
        EXPECT_EQ(shown, expected);
        for (const TCommand* t : inCell) {
            SCOPED_TRACE(t->Text.toStdString());
            const bool state = t->Text.startsWith(u"ALLOW");
            EXPECT_EQ(t->Bold, state);
            EXPECT_EQ(t->FontPixelSize, 28);
            const double x = cell.left() + 4 + (t->Text == u"LIST" ? width / 2 : 0);
            EXPECT_NEAR(t->TopLeft.x(), x, 1.5);
            EXPECT_NEAR(t->TopLeft.y(), cell.top() + 4 + (state ? 0 : 28), 1.5);
        }
    }
    // Names: row t at (52, 202 + 30t), column i at (52 + i·width/2, 202) in layout units.
    const char* names[] = {"Studio", "Booth", "Desk"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const QString name = matrix->GetMember(quint32(k - 1))->GetDisplayName();
        EXPECT_TRUE(name.contains(QLatin1String(names[k - 1])));
        const auto placed = Texts(page, [&](const TCommand& t) { return t.Text == name; });
        ASSERT_EQ(placed.size(), 2u);
        // The column's name comes with row 0, the row's name with its own row.
        EXPECT_NEAR(placed[0]->TopLeft.x(), 104 + k * width, 1.5);
        EXPECT_NEAR(placed[0]->TopLeft.y(), 404, 1.5);
        EXPECT_NEAR(placed[1]->TopLeft.x(), 104, 1.5);
        EXPECT_NEAR(placed[1]->TopLeft.y(), 404 + 60 * k, 1.5);
    }
    // Nothing is written in the grid beyond the members' rows and columns.
    const QRectF members(100, 400, 4 * width, 4 * 60);
    const QRectF grid(100, 400, 12 * width, 12 * 60);
    EXPECT_TRUE(Texts(page, [&](const TCommand& t) {
                    return grid.contains(t.TopLeft) && !members.contains(t.TopLeft);
                }).empty());
}

// Once per run and only with the matrix's device; without members no job.
TEST_F(TalkbackPrintout, PrintsOnceWithTheMatrixDeviceAndNotWithoutMembers)
{
    const TPrintoutDef* talkback = Definition(TPrintoutDef::Root(), TPrintoutDef::pkTalkbackMatrix);
    {
        TPrintout printout(&printer, project.get(), {device}, {talkback});
        printout.Print();
        EXPECT_TRUE(printer.Jobs().empty());
    }
    AddMembers({"Studio"});
    TNetDevice* other = AddDevice<TNetDevice>(10);
    ASSERT_NE(other, nullptr);
    const struct
    {
        const char* what;
        std::vector<Bo_ns::IBlockObject*> devices;
        size_t jobs;
    } runs[] = {
        {"another device", {other}, 0},
        {"the matrix device twice", {device, other, device}, 1},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        TQuorRecordingPrintTarget target(Sheet());
        TPrintout printout(&target, project.get(), r.devices, {talkback, talkback});
        printout.Print();
        EXPECT_EQ(target.Jobs().size(), r.jobs);
    }
}

} // namespace

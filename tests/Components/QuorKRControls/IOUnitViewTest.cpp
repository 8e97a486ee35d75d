// An IO unit of a project in the unit painter: the seed console with its two fader modules as
// sub-units, embedded at the console's ports with the second module's controls numbered after
// the first's; the port filter; a rebuild after a sub-unit went away; and what is no IO unit.
#include "TQuorUnitPainter.h"

#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "PainterTestSupport.h"
#include "TestSupport.h"

#include "IHWPartInfo.h"
#include "IKey.h"
#include "Key.h"
#include "TUPCellAction.h"

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

class PainterIOUnitView : public krtest::IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        console = Built(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
        ASSERT_NE(console, nullptr);
        ASSERT_EQ(console->GetSubUnits()->Size(), 2u);
        painter = std::make_unique<TQuorUnitPainter>();
        painter->SetDataBase(db.get());
    }
    void TearDown() override
    {
        painter.reset();
        IOUnitTest::TearDown();
    }
    quint16 SubUnitNumber(quint32 child)
    {
        IIOUnit* sub = console->FindChildUnit(child);
        return sub ? quint16(sub->AsKRO()->AsBO()->GetID()) : 0;
    }

    // Worked out by hand from xml/part_console.xml and xml/part_fadermodule.xml: the console's
    // frame and caption, then per module (at its Sens command's corner (40 + 1240 m, 180)) the
    // module's frame, three strip rules, caption, fader mark and (second module only) the mark
    // its condition "$ChildId EQ 2" keeps, under the sub-unit's number, its
    // eight keys (at (150 + 300 s, 170) and (150 + 300 s, 400)), four displays (y 620) and four
    // encoders (y 860) numbered after the offsets the database gives the module's definition
    // (0 for the left; for the right what one strip of the left counts: keys 2, displays and
    // encoders 1) under the console's number, then the Sens.
    // How many commands the console's own drawing has before its first module.
    static constexpr int kBody = 10;
    QStringList Expected(quint16 left, quint16 right)
    {
        // The console's body in pieces around its two places (top, bottom and the three bars
        // between and beside them), its outline as four lines, its caption.
        QStringList out{QStringLiteral("Rect@1(0,0) 2.0"),      QStringLiteral("Rect@2(0,1240) 2.0"),
                        QStringLiteral("Rect@3(0,180) 2.0"),    QStringLiteral("Rect@4(1240,180) 2.0"),
                        QStringLiteral("Rect@5(2480,180) 2.0"), QStringLiteral("Line@6(0,0) 2.0"),
                        QStringLiteral("Line@7(2520,0) 2.0"),   QStringLiteral("Line@8(2520,1300) 2.0"),
                        QStringLiteral("Line@9(0,1300) 2.0"),   QStringLiteral("Text@10(40,40) 2.0")};
        int count = kBody;
        const auto add = [&](const char* kind, int order, int x, int y, int unit, int item) {
            out << QStringLiteral("%1@%2(%3,%4) %5.%6")
                       .arg(QString::fromLatin1(kind))
                       .arg(order)
                       .arg(x)
                       .arg(y)
                       .arg(unit)
                       .arg(item);
        };
        const struct
        {
            quint16 unit;
            int keyOffset;
            int otherOffset;
        } modules[] = {{left, 0, 0}, {right, 2, 1}};
        for (int m = 0; m < 2; ++m) {
            const int ox = 40 + 1240 * m, oy = 180, port = m + 1;
            const quint16 sub = modules[m].unit;
            add("Rect", ++count, ox, oy, sub, port);
            for (int rule = 1; rule <= 3; ++rule)
                add("Line", ++count, ox + 300 * rule, oy + 20, sub, port);
            add("Text", ++count, ox + 20, oy + 975, sub, port);
            add("Fader", ++count, ox + 240, oy + 10, sub, port);
            // The mark under the condition on the sub-unit's child number.
            if (port == 2 && sub != 0)
                add("Elipse", ++count, ox + 1160, oy + 40, sub, port);
            for (int strip = 0; strip < 4; ++strip) {
                add("Key", 1000 + ++count, ox + 150 + 300 * strip, oy + 170, 2,
                    modules[m].keyOffset + 2 * strip + 1);
                add("Key", 1000 + ++count, ox + 150 + 300 * strip, oy + 400, 2,
                    modules[m].keyOffset + 2 * strip + 2);
            }
            for (int strip = 0; strip < 4; ++strip)
                add("Display", 1000 + ++count, ox + 150 + 300 * strip, oy + 620, 2,
                    modules[m].otherOffset + 1 + strip);
            for (int strip = 0; strip < 4; ++strip)
                add("Encoder", 1000 + ++count, ox + 150 + 300 * strip, oy + 860, 2,
                    modules[m].otherOffset + 1 + strip);
            add("Sens", ++count, ox, oy, 2, port);
        }
        return out;
    }

    TIOUnit* console = nullptr;
    std::unique_ptr<TQuorUnitPainter> painter;
};

TEST_F(PainterIOUnitView, ShowsTheConsoleWithItsModulesEmbeddedAtItsPorts)
{
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_EQ(painter->GetViewSource(), TQuorUnitPainter::vsIOUnit);
    EXPECT_EQ(painter->GetDrawUnit(), static_cast<Bo_ns::IBlockObject*>(console));
    EXPECT_EQ(painter->GetDrawPartInfo(), db->GetPartInfo(PartType("PT_SEED_CONSOLE")));
    EXPECT_EQ(painter->GetExtent(), QRectF(0, 0, 2520, 1300));
    const quint16 left = SubUnitNumber(1), right = SubUnitNumber(2);
    ASSERT_NE(left, 0);
    ASSERT_NE(right, 0);
    EXPECT_EQ(StoredCommands(*painter).join(u'\n').toStdString(),
              Expected(left, right).join(u'\n').toStdString());
    for (const TPaintCmd& command : painter->MainStorage().Cmds) {
        SCOPED_TRACE(TPaintCmd::KindName(command.Type).toStdString());
        // Every command is of the device and drawn in the console's group.
        EXPECT_EQ(command.PortIdent.Device, 9);
        EXPECT_EQ(command.ParentIdent, TUnitItemIdent(2, 0));
    }
    // The Sens commands name the sub-unit they embed; the embedded commands their Sens.
    const TPaintCmd& sens = painter->MainStorage().Cmds[kBody + 22];
    ASSERT_EQ(sens.Type, TPaintCmd::pcSens);
    EXPECT_EQ(sens.ElemIdent, TUnitItemIdent(9, left, 1));
    EXPECT_EQ(painter->MainStorage().Cmds[kBody].OwnerIdent, TUnitItemIdent(9, 2, 1));
}

TEST_F(PainterIOUnitView, KeysTakeTheCapOfTheirKeyTypeAndTheirDefaultText)
{
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
    // Lit keys are of the type with a cap of its own (170 outer, 140 face); plain keys have
    // no hardware key type and keep the standard cap.
    const struct
    {
        quint16 item;
        float outer;
        float face;
        const char* text;
    } cases[] = {{1, 170, 140, "ON"}, {2, 190, 161, "PFL"}, {9, 170, 140, "ON"}, {10, 190, 161, "PFL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const TPaintCmd* key = nullptr;
        for (const TPaintCmd& command : painter->MainStorage().Cmds)
            if (command.Type == TPaintCmd::pcKey && command.PortIdent.Item == c.item)
                key = &command;
        ASSERT_TRUE(key && key->KeyDrawInfo);
        EXPECT_EQ(key->KeyDrawInfo->OuterWidth, c.outer);
        EXPECT_EQ(key->KeyDrawInfo->OuterHeight, c.outer);
        EXPECT_EQ(key->KeyDrawInfo->InnerWidth, c.face);
        EXPECT_EQ(key->KeyDrawInfo->Border, 8.0f);
        ASSERT_EQ(key->KeyDrawInfo->Label.Count(), 1);
        EXPECT_EQ(key->KeyDrawInfo->Label.Line(0), QString::fromLatin1(c.text));
    }
}

TEST_F(PainterIOUnitView, ThePortFilterKeepsOnlyPortsThatTakeItsType)
{
    const struct
    {
        const char* filter;
        int commands;
    } cases[] = {{"", kBody + 47}, {"SEEDMOUNT", kBody + 47}, {"NOSUCHTYPE", kBody}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        painter->SetIFTypeFilter(QString::fromLatin1(c.filter));
        ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
        EXPECT_EQ(int(painter->MainStorage().Cmds.size()), c.commands);
    }
}

TEST_F(PainterIOUnitView, UpdateViewBuildsTheSameViewAgainFromTheUnitsPresentState)
{
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(-30, -40), 0.5f, 1));
    ASSERT_EQ(painter->MainStorage().Cmds.size(), size_t(kBody + 47));
    // Centred on the way in; the rebuild keeps where the view stands.
    const QPoint origin = painter->GetOrigin();
    // The right module goes: its place is only a Sens, nothing is embedded there.
    ASSERT_TRUE(device->DeleteIOUnit(SubUnitNumber(2)));
    EXPECT_EQ(painter->UpdateView(), 0);
    EXPECT_EQ(painter->GetViewSource(), TQuorUnitPainter::vsIOUnit);
    EXPECT_EQ(painter->GetViewTypeID(), 1u);
    EXPECT_EQ(painter->GetZoom(), 0.5f);
    EXPECT_EQ(painter->GetOrigin(), origin);
    QStringList expected = Expected(SubUnitNumber(1), 0).mid(0, kBody + 23);
    expected << QStringLiteral("Sens@%1(1280,180) 2.2").arg(kBody + 24);
    EXPECT_EQ(StoredCommands(*painter).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(PainterIOUnitView, AnObjectThatIsNoIOUnitCountsAsNone)
{
    Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(PartType("PT_SEED_CONSOLE"));
    // The device is a live block object but no IO unit: the part alone is shown.
    ASSERT_TRUE(painter->SetPartView(device, part, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_EQ(painter->GetViewSource(), TQuorUnitPainter::vsPart);
    EXPECT_EQ(painter->GetDrawUnit(), nullptr);
    ASSERT_FALSE(painter->MainStorage().Cmds.empty());
    EXPECT_EQ(painter->MainStorage().Cmds.front().PortIdent.Unit, 0);
    EXPECT_FALSE(painter->SetPartView(device, nullptr, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_EQ(painter->GetViewSource(), TQuorUnitPainter::vsNone);
    // UpdateView leaves a view that is no unit's as it is.
    ASSERT_TRUE(painter->SetPartView(part, false, QPoint(0, 0), 1.0f, 1));
    const size_t before = painter->MainStorage().Cmds.size();
    painter->MainStorage().Clear();
    painter->UpdateView();
    EXPECT_TRUE(painter->MainStorage().Cmds.empty());
    EXPECT_NE(before, 0u);
}

// TFT screens: drawn only with an IO unit and a module to look up; a module the device does
// not know shows as a navy rectangle with its hit area.
TEST_F(PainterIOUnitView, TFTScreensNeedAnIOUnitAndTheModulesNumber)
{
    const struct
    {
        const char* name;
        bool withUnit;
        quint16 module;
        const char* message;
        bool hit;
        QRgb colour;
    } cases[] = {
        {"no IO unit", false, 77, "DrawTFT - failed to draw TFT paintcmd, got NO iounit context.", false,
         0xFFFFFFFF},
        {"no module number", true, 0, "DrawTFT - failed to draw TFT paintcmd, got NO embedd context.", false,
         0xFFFFFFFF},
        {"a module the device does not know", true, 77, nullptr, true, 0xFF000080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorUnitPainter tft;
        PlainPainter(tft, c.withUnit ? static_cast<Bo_ns::IBlockObject*>(console) : nullptr, 0x00FFFFFF);
        tft.MainStorage().AddCmd(0, MakeCmd(TPaintCmd::pcTFT, TUnitItemIdent(c.module, 4), 20, 30, 100, 50),
                                 true);
        tft.SetRegisterAction(true);
        CapturedLog log;
        CanvasRenderer renderer;
        renderer.image.fill(Qt::white);
        tft.Render(&renderer);
        const QString lines = log.lines().join(u'\n');
        if (c.message)
            EXPECT_TRUE(lines.contains(QString::fromLatin1(c.message))) << lines.toStdString();
        else
            EXPECT_FALSE(lines.contains(QStringLiteral("DrawTFT"))) << lines.toStdString();
        bool hit = false;
        for (const TUPCellAction& action : tft.CellActions())
            hit = hit || action.Rect == QRect(20, 30, 100, 50);
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(renderer.image.pixel(70, 55), c.colour);
    }
}

// A click goes to the first hit area drawn under the mouse: the consoles' bodies lie around their
// places, so a click on a place finds the module mounted there, or the free place itself.
TEST_F(PainterIOUnitView, AClickOnAPlaceFindsItsModuleOrTheFreePlaceNotTheConsolesBody)
{
    TIOUnit* bay = Built(12, "PT_SEED_CONSOLE_BAY", QStringLiteral("Bay"));
    ASSERT_NE(bay, nullptr);
    const auto number = [](IIOUnit* unit) { return quint16(unit ? unit->AsKRO()->AsBO()->GetID() : 0); };
    const struct
    {
        const char* name;
        TIOUnit* unit;
        QPointF at; // diagram point in the place's middle
        quint16 hitUnit;
        quint16 hitItem; // checked for a free place only
    } cases[] = {
        {"left module of the console", console, {640, 710}, SubUnitNumber(1), 0},
        {"right module of the console", console, {1880, 710}, SubUnitNumber(2), 0},
        {"own module of the bay", bay, {640, 710}, number(bay->FindChildUnit(1)), 0},
        {"free bay 2", bay, {1880, 710}, number(bay), 2},
        {"free bay 3", bay, {3120, 710}, number(bay), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.hitUnit, 0);
        TQuorUnitPainter view;
        PlainPainter(view, nullptr, 0x00FFFFFF);
        view.SetDataBase(db.get());
        view.SetFitToView(false);
        ASSERT_TRUE(view.SetPartView(c.unit, nullptr, false, QPoint(0, 0), 0.1f, 1));
        view.SetRegisterAction(true);
        CanvasRenderer renderer;
        view.Render(&renderer);
        const float scale = view.GetScreenScale() * view.GetZoom();
        const QPoint origin = view.GetOrigin();
        const int x = int((c.at.x() + origin.x()) * scale), y = int((c.at.y() + origin.y()) * scale);
        TUPCellAction* hit = view.FindBestAction(x, y, Basecontrol::caClick);
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(hit->Cmd, nullptr);
        EXPECT_EQ(hit->Cmd->PortIdent.Unit, c.hitUnit);
        if (c.hitItem != 0) {
            EXPECT_EQ(hit->Cmd->PortIdent.Item, c.hitItem);
        }
    }
}

TEST_F(PainterIOUnitView, ASubUnitTheViewHidesIsNotEmbedded)
{
    // The painter module as a unit: its five sub-units are there, the fourth place is hidden in
    // its top view. Built as an IO unit it is drawn as the part alone, place for place.
    TIOUnit* module = Built(20, "PT_SEED_PAINTER_MODULE", QStringLiteral("Painter"));
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->FindChildUnit(4), nullptr);
    TQuorUnitPainter partOnly;
    partOnly.SetDataBase(db.get());
    ASSERT_TRUE(partOnly.SetPartView(db->GetPartInfo(PartType("PT_SEED_PAINTER_MODULE")), false, QPoint(0, 0),
                                     1.0f, 1));
    ASSERT_TRUE(painter->SetPartView(module, nullptr, false, QPoint(0, 0), 1.0f, 1));
    const auto places = [](TQuorUnitPainter& p) {
        QStringList out;
        for (const QString& line : StoredCommands(p))
            out << line.section(u' ', 0, 0);
        return out;
    };
    EXPECT_EQ(places(*painter).join(u'\n').toStdString(), places(partOnly).join(u'\n').toStdString());
    // The hidden place (x 1250 to 1650) holds only its Sens, of the module's own number.
    for (const TPaintCmd& command : painter->MainStorage().Cmds)
        if (command.X1 >= 1250 && command.X1 < 1650) {
            EXPECT_EQ(command.Type, TPaintCmd::pcSens);
            EXPECT_EQ(command.PortIdent, TUnitItemIdent(9, 20, 4));
        }
}

TEST_F(PainterIOUnitView, AKeyOfTheProjectGivesItsLabel)
{
    // Keys live with a unit of a mixer. The console's key 1 is the left module's first key (its
    // port counts from the console's key offset 0, under the console's number).
    ASSERT_NE(krtest::AddMixer(device, 1), nullptr);
    ASSERT_TRUE(console->SetMixerKey(1));
    auto* key = dynamic_cast<TKey*>(console->GetOrAddKey(1, 1));
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->SetLabel(QStringLiteral("TALK\\BACK")));
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
    const auto keyAt = [this](quint16 item) -> const TKeyDrawInfo* {
        for (const TPaintCmd& command : painter->MainStorage().Cmds)
            if (command.Type == TPaintCmd::pcKey && command.PortIdent == TUnitItemIdent(9, 2, item))
                return command.KeyDrawInfo.get();
        return nullptr;
    };
    const TKeyDrawInfo* first = keyAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Label.Count(), 2);
    EXPECT_EQ(first->Label.Line(0), QStringLiteral("TALK"));
    EXPECT_EQ(first->Label.Line(1), QStringLiteral("BACK"));
    // No colour code of its own: the command's fill colour.
    EXPECT_EQ(first->FaceColor, 0xFF656565u);
    // A key the project does not hold keeps the definition's text.
    const TKeyDrawInfo* second = keyAt(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Label.Line(0), QStringLiteral("PFL"));
}

TEST_F(PainterIOUnitView, AKeyOfTheProjectGivesItsColourFontAndAuthorisedState)
{
    // The project's fonts take their sizes from the database's class: a project made after it.
    RemakeProjectAfterDatabase();
    console = Built(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(console, nullptr);
    ASSERT_NE(krtest::AddMixer(device, 1), nullptr);
    ASSERT_TRUE(console->SetMixerKey(1));
    auto* key = dynamic_cast<TKey*>(console->GetOrAddKey(1, 1));
    ASSERT_NE(key, nullptr);
    // A user-defined key has a colour entry; colour code 4 is green.
    ASSERT_TRUE(key->SetFunction(0x8001));
    quint8 code = 4, flash = 0;
    ASSERT_TRUE(key->SetColor(0, code, flash));
    ASSERT_GE(key->SetPropUInt32(QStringLiteral("FontOptions"), 10), 0);
    auto* font = dynamic_cast<IKRObject*>(key->GetReferencedObject(QStringLiteral("FontOptions")));
    ASSERT_NE(font, nullptr);
    ASSERT_GE(font->AsPropertyManager()->SetPropUInt32(QStringLiteral("Points"), 14), 0);
    ASSERT_GE(font->AsPropertyManager()->SetPropUInt32(QStringLiteral("fontitalic"), 1), 0);
    ASSERT_GE(key->SetPropUInt8(QStringLiteral("AuthGroups"), 0x01), 0);
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
    const auto keyAt = [this](quint16 item) -> const TPaintCmd* {
        for (const TPaintCmd& command : painter->MainStorage().Cmds)
            if (command.Type == TPaintCmd::pcKey && command.PortIdent == TUnitItemIdent(9, 2, item))
                return &command;
        return nullptr;
    };
    const TPaintCmd* coloured = keyAt(1);
    const TPaintCmd* plain = keyAt(2);
    ASSERT_TRUE(coloured && plain);
    // The key's own colour wins over the fill colour, which the key without a project key keeps.
    EXPECT_EQ(coloured->BColor, 0xFF00FF00u);
    EXPECT_EQ(coloured->KeyDrawInfo->FaceColor, 0xFF00FF00u);
    EXPECT_EQ(plain->KeyDrawInfo->FaceColor, 0xFF656565u);
    EXPECT_EQ(coloured->KeyDrawInfo->FontSize, 14);
    EXPECT_EQ(coloured->KeyDrawInfo->FontStyle, 2);
    EXPECT_EQ(plain->KeyDrawInfo->FontSize, 8);
    // The authorised state shows only in the AuthorizedKey mode, and only the restricted key has it.
    const quint8 both = TKeyDrawOptions::kdoShowAuthorised | TKeyDrawOptions::kdoAuthorised;
    TPaintCmdListContext& context = painter->ActiveContext();
    context.ActiveModes = 0;
    EXPECT_EQ(painter->KeyDrawOptions(context, *coloured).Bits & both, 0);
    context.ActiveModes = upeAuthorizedKey;
    EXPECT_EQ(painter->KeyDrawOptions(context, *coloured).Bits & both, both);
    EXPECT_EQ(painter->KeyDrawOptions(context, *plain).Bits & both, TKeyDrawOptions::kdoShowAuthorised);
}

TEST_F(PainterIOUnitView, TextsAreExpandedAgainstTheirEmbeddedUnit)
{
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
    // The modules' caption "Faders $Label" takes each module's label; without a unit it stays.
    QStringList texts;
    for (const TPaintCmd& command : painter->MainStorage().Cmds)
        if (command.Type == TPaintCmd::pcText)
            texts << TQuorUnitPainter::ExpandedText(painter->ActiveContext(), command);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Seed Console"), QStringLiteral("Faders Left"),
                                  QStringLiteral("Faders Right")}));
    ASSERT_TRUE(painter->SetPartView(db->GetPartInfo(PartType("PT_SEED_FADER_MODULE")), false, QPoint(0, 0),
                                     1.0f, 1));
    for (const TPaintCmd& command : painter->MainStorage().Cmds) {
        if (command.Type == TPaintCmd::pcText) {
            EXPECT_EQ(TQuorUnitPainter::ExpandedText(painter->ActiveContext(), command),
                      QStringLiteral("Faders $Label"));
        }
    }
}

TEST_F(PainterIOUnitView, UnitsThatHoldEachOtherAreEmbeddedOnce)
{
    // Two desks each holding the other as its child 1 (the left module taken away).
    TIOUnit* other = Unit(10, "PT_SEED_CONSOLE", QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(device->DeleteIOUnit(SubUnitNumber(1)));
    console->GetSubUnits()->Insert(console->GetSubUnits()->Size(), 10);
    other->GetSubUnits()->Insert(other->GetSubUnits()->Size(), 2);
    other->SetPropUInt16(QStringLiteral("ChildId"), 1);
    console->SetPropUInt16(QStringLiteral("ChildId"), 1);
    ASSERT_EQ(console->FindChildUnit(1), static_cast<IIOUnit*>(other));
    ASSERT_EQ(other->FindChildUnit(1), static_cast<IIOUnit*>(console));
    CapturedLog log;
    ASSERT_TRUE(painter->SetPartView(console, nullptr, false, QPoint(0, 0), 1.0f, 1));
    EXPECT_TRUE(log.lines().join(u'\n').contains(
        QStringLiteral("EmbedView - unit(2) is embedded already, port(1) not embedded")));
    // The other desk once inside the first, with a bare Sens where it would hold the first again.
    int sens = 0;
    for (const TPaintCmd& command : painter->MainStorage().Cmds)
        sens += command.Type == TPaintCmd::pcSens ? 1 : 0;
    EXPECT_EQ(sens, 4);
}

} // namespace

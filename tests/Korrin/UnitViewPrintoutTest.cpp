// The drawings of the unit painter as printouts: console layouts on the started project's device
// with consoles of the seed database, the bracket messages to the main window, and the bitmap area.
#include "IHWInfoDB.h"
#include "IOUnit.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "Korrin5.h"
#include "MsgTarget.h"
#include "NetDevice.h"
#include "PropertyText.h"
#include "RecordedPage.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorMessagePresenter.h"
#include "TQuorRecordingPrintTarget.h"
#include "TempRegistry.h"

#include "ConsoleNets.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const TPrintoutDef& Leaf(const char16_t* caption)
{
    for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            if (QString::fromUtf16(leaf.Caption) == QString::fromUtf16(caption))
                return leaf;
    throw std::logic_error("no such printout");
}

class UnitViewPrintout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldPresenter = Quorinfo_ns::MessagePresenter();
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [](int, const QString&, uint32_t, const QString&) { return 1; };
        Quorinfo_ns::SetMessagePresenter(presenter);
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        project = app->GetProjManager()->GetActive();
        ASSERT_TRUE(project);
        device = dynamic_cast<Krd_ns::TNetDevice*>(app->GetSelectedDevice());
        ASSERT_TRUE(device);
        // The start's placeholder console has no drawing: the tests bring their own consoles.
        Krd_ns::IConsoleNets* nets = device->GetConsoleNets();
        std::vector<Krd_ns::IIOUnit*> consoleUnits;
        for (Krd_ns::IIOUnit* unit : device->GetIOUnits())
            if (nets->FindConsoleByUnit(unit))
                consoleUnits.push_back(unit);
        for (Krd_ns::IIOUnit* unit : consoleUnits)
            nets->RemoveConsoleOfUnit(unit);
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter(oldPresenter);
    }

    // A console unit of the part under the number, labelled, with its console made.
    Krd_ns::TIOUnit* AddConsole(quint32 number, const char* type, const QString& label)
    {
        Krd_ns::TIOUnit* unit = device->AddUnit(number);
        if (!unit)
            return nullptr;
        unit->GetLabelValue()->SetText(label);
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        unit->SetTypeAndMode(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(type)).Value), 0);
        device->GetConsoleNets()->CreateDeviceConsoles(unit);
        return device->GetConsoleNets()->FindConsoleByUnit(unit) ? unit : nullptr;
    }

    // Prints the one printout for the device; the main window's messages are recorded, the image
    // cache answering cleared.
    void Run(const TPrintoutDef& definition)
    {
        TPrintout printout(&printer, project, {device->AsBO()}, {&definition});
        printout.SetMainWindow(&window);
        printout.Print();
    }

    TempRegistry registry;
    Quorinfo_ns::TQuorMessagePresenter oldPresenter;
    std::unique_ptr<TKRMainForm> form;
    TKR5App* app = nullptr;
    Krd_ns::TKRProject* project = nullptr;
    Krd_ns::TNetDevice* device = nullptr;
    TQuorRecordingPrintTarget printer;
    std::vector<quintptr> told;
    platform::MsgTarget window{[this](uint32_t msg, quintptr wParam, intptr_t) -> intptr_t {
        if (msg != 0x400 + 111)
            return 0;
        told.push_back(wParam);
        return 100;
    }};
};

} // namespace

// Three consoles: one landscape job, one page each, titled "Layout " and the console's name, the
// drawing stretched inside the frame; the run is bracketed by begin and end, the cleared cache
// cleared again.
TEST_F(UnitViewPrintout, ThreeConsolesPrintOneLandscapeJobOfThreePages)
{
    const QStringList names = {"Desk A", "Desk B", "Desk C"};
    ASSERT_TRUE(AddConsole(300, "PT_SEED_CONSOLE", names[0]));
    ASSERT_TRUE(AddConsole(400, "PT_SEED_CONSOLE", names[1]));
    ASSERT_TRUE(AddConsole(500, "PT_SEED_CONSOLE", names[2]));
    Run(Leaf(u"Consoles Layout Overview"));

    EXPECT_EQ(told, (std::vector<quintptr>{1, 2, 2, 3}));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    EXPECT_EQ(job.Orientation, 1);
    EXPECT_TRUE(job.Ended);
    EXPECT_EQ(job.Title, GetPropertyText(project->AsKRO()->AsPropertyManager(), "Title", false) + " - " +
                             device->GetDisplayName() + " - Consoles Layout Overview");
    ASSERT_EQ(job.Pages.size(), 3u);
    const IQuorPrintTarget::TPageValues v = printer.PageValues();
    const double e = std::min(v.PhysicalWidth, v.PhysicalHeight) / 2100.0;
    const int w = int(v.PrintableWidth - 150 * e);
    const int h = int(v.PrintableHeight - 500 * e);
    const QRect area(QPoint(v.PrintableWidth / 2 - w / 2, v.PrintableHeight / 2 - h / 2), QSize(w, h));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& page = job.Pages[size_t(i)];
        EXPECT_TRUE(printtest::FindText(page, "Layout " + names[i]));
        const TQuorRecordingPrintTarget::TCommand* image = nullptr;
        for (const auto& c : page.Commands)
            if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckImage)
                image = &c;
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->Rect.isEmpty());
        // Centred in the area and inside it.
        EXPECT_TRUE(QRectF(area).adjusted(-1, -1, 1, 1).contains(image->Rect));
        EXPECT_NEAR(image->Rect.center().x(), QRectF(area).center().x(), 1.5);
        EXPECT_NEAR(image->Rect.center().y(), QRectF(area).center().y(), 1.5);
    }
}

// A console whose part has no layout view ends the run with an error, and still the painter goes
// and the main window hears the end: the views take their pictures back.
TEST_F(UnitViewPrintout, AFailingViewStillEndsTheBracket)
{
    ASSERT_TRUE(AddConsole(300, "PT_SEED_CONSOLE", "Desk A"));
    ASSERT_TRUE(AddConsole(400, "PT_CONSOLE_DUMMY", "Empty"));
    EXPECT_THROW(Run(Leaf(u"Consoles Layout Overview")), std::runtime_error);
    EXPECT_EQ(told, (std::vector<quintptr>{1, 2, 2, 3}));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_TRUE(printer.Jobs()[0].Aborted);
    EXPECT_FALSE(printer.Printing());
}

// A cache that cannot be cleared is not cleared again; a device without consoles prints nothing
// but is bracketed all the same.
TEST_F(UnitViewPrintout, WithoutConsolesNothingPrints)
{
    platform::MsgTarget refusing([this](uint32_t, quintptr wParam, intptr_t) -> intptr_t {
        told.push_back(wParam);
        return 101;
    });
    TPrintout printout(&printer, project, {device->AsBO()}, {&Leaf(u"Consoles Layout Overview")});
    printout.SetMainWindow(&refusing);
    printout.Print();
    EXPECT_EQ(told, (std::vector<quintptr>{1, 2, 3}));
    EXPECT_TRUE(printer.Jobs().empty());
}

// The bitmap area: the printable millimetres less 7.5 mm left and right and 25 mm top and bottom,
// at the resolution, truncated.
TEST(UnitViewBitmap, AreaOfThePrintableMillimetres)
{
    const struct
    {
        int widthMM, heightMM;
        float dpi;
        int maxW, maxH;
    } cases[] = {
        {200, 287, 300.f, 2185, 2799}, // 185 / 25.4 × 300 = 2185.03; 237 / 25.4 × 300 = 2799.2
        {277, 190, 300.f, 3094, 1653}, // 262 / 25.4 × 300 = 3094.5; 140 / 25.4 × 300 = 1653.5
        {200, 287, 150.f, 1092, 1399},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthMM);
        EXPECT_EQ(TPrintout::DIBArea(c.widthMM, c.heightMM, c.dpi), QSize(c.maxW, c.maxH));
    }
}

// For people to look at: the pages of a "Consoles Layout Overview" run of two seed consoles.
TEST_F(UnitViewPrintout, ScreenshotOfTheConsoleLayoutPages)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(AddConsole(300, "PT_SEED_CONSOLE", "Desk A"));
    ASSERT_TRUE(AddConsole(400, "PT_SEED_CONSOLE", "Desk B"));
    Run(Leaf(u"Consoles Layout Overview"));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    int n = 0;
    for (const auto& page : printer.Jobs()[0].Pages)
        EXPECT_TRUE(page.Image.save(QDir::current().filePath(QStringLiteral("printout-console-layout-%1.png").arg(++n))));
    EXPECT_EQ(n, 2);
}

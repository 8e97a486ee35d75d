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
#include "ProjectViewsFixture.h"
#include "RecordedPage.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorMessagePresenter.h"
#include "TQuorRecordingPrintTarget.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"

#include "ConsoleNets.h"
#include "ListObject.h"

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

class UnitViewPrintout : public ProjectViewsFixture
{
protected:
    void SetUp() override
    {
        ProjectViewsFixture::SetUp();
        project = Project();
        ASSERT_TRUE(project);
        device = dynamic_cast<Krd_ns::TNetDevice*>(app->GetSelectedDevice());
        ASSERT_TRUE(device);
        // The tests bring their own consoles: the start's is set aside.
        Krd_ns::IConsoleNets* nets = device->GetConsoleNets();
        std::vector<Krd_ns::IIOUnit*> consoleUnits;
        for (Krd_ns::IIOUnit* unit : device->GetIOUnits())
            if (nets->FindConsoleByUnit(unit))
                consoleUnits.push_back(unit);
        for (Krd_ns::IIOUnit* unit : consoleUnits)
            nets->RemoveConsoleOfUnit(unit);
    }

    // A console unit of the part under the number, labelled, with its console made.
    Krd_ns::TIOUnit* AddConsole(quint32 number, const char* type, const QString& label)
    {
        Krd_ns::TIOUnit* unit = AddUnit(number, type, label);
        if (!unit)
            return nullptr;
        device->GetConsoleNets()->CreateDeviceConsoles(unit);
        return device->GetConsoleNets()->FindConsoleByUnit(unit) ? unit : nullptr;
    }

    // A unit of the part under the number, labelled; null when the device refuses the number.
    Krd_ns::TIOUnit* AddUnit(quint32 number, const char* type, const QString& label)
    {
        Krd_ns::TIOUnit* unit = device->AddUnit(number);
        if (!unit)
            return nullptr;
        unit->GetLabelValue()->SetText(label);
        // A full type change, so that the part's sub-units are made as well.
        quint32 mode = 0;
        unit->SetPartType(PartType(type), &mode, nullptr, nullptr);
        return unit;
    }
    static quint32 PartType(const char* type)
    {
        return quint32(
            Hwinfo_ns::GetHWInfoDB()->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(type)).Value);
    }
    // A module on the desk's mount place, through its own first mount port.
    Krd_ns::TIOUnit* Mount(quint32 number, const char* type, const QString& label, Krd_ns::TIOUnit* desk,
                           quint32 place)
    {
        Krd_ns::TIOUnit* module = AddUnit(number, type, label);
        if (!module || !desk)
            return nullptr;
        Bo_ns::TObjectsList ports;
        device->GetUnitPorts(module, 0, QString(), QStringLiteral("RESOURCE.MOUNT"), &ports);
        const quint32 port = ports.Size() ? quint32(ports[0].GetValue()) : 0;
        return port && module->ConnectPart(port, desk, place, false) ? module : nullptr;
    }
    QString JobTitle(const QString& title) const
    {
        return GetPropertyText(project->AsKRO()->AsPropertyManager(), "Title", false) + " - " +
               TPrintout::ObjectName(device) + " - " + title;
    }

    // Prints the one printout for the device; the main window's messages are recorded, the image
    // cache answering cleared.
    void Run(const TPrintoutDef& definition)
    {
        TPrintout printout(&printer, project, {device->AsBO()}, {&definition});
        printout.SetMainWindow(&window);
        printout.Print();
    }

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
                             TPrintout::ObjectName(device) + " - Consoles Layout Overview");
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

// The bitmap follows the printer's printable millimetres: on a landscape page 200 mm wide the
// drawing of a desk much wider than high spans the 2185 pixels of the area at 300 dots per inch.
TEST_F(UnitViewPrintout, TheBitmapSpansThePrintableWidthAt300Dpi)
{
    // Portrait values; the landscape job swaps them, so its printable width is 200 mm.
    TQuorRecordingPrintTarget narrow({2480, 3508, 59, 59, 2362, 3390, 190, 200});
    ASSERT_TRUE(AddConsole(300, "PT_SEED_CONSOLE", "Desk A"));
    TraceRecorder trace;
    TPrintout printout(&narrow, project, {device->AsBO()}, {&Leaf(u"Consoles Layout Overview")});
    printout.SetMainWindow(&window);
    printout.Print();
    ASSERT_EQ(narrow.Jobs().size(), 1u);
    QStringList painted;
    for (const auto& line : trace.lines)
        if (line.second.startsWith("TPrintout::PrintPainterPartViewAsDIB painted"))
            painted << line.second;
    EXPECT_EQ(painted.join('|').toStdString(), "TPrintout::PrintPainterPartViewAsDIB painted w/h = 2185/1127");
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

namespace {

// The drawings of a page: the images the bitmap chapters stretched onto it.
std::vector<QRectF> Images(const TQuorRecordingPrintTarget::TPage& page)
{
    std::vector<QRectF> images;
    for (const auto& c : page.Commands)
        if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckImage)
            images.push_back(c.Rect);
    return images;
}

// The page titles of a job that begin with the prefix, page by page.
std::vector<QString> PageTitles(const TQuorRecordingPrintTarget::TJob& job, const QString& prefix)
{
    std::vector<QString> titles;
    for (const auto& page : job.Pages)
        for (const auto& c : page.Commands)
            if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckText && c.Text.startsWith(prefix))
                titles.push_back(c.Text);
    return titles;
}

} // namespace

// Pin-outs: one portrait job whatever the printout's landscape flag, a page per listed unit in the
// print order (the multi-IO before the IO box it follows in the device), headed "Pinout " and the
// unit's name, the painter's drawing of the pin view on the page itself; unlisted units print
// nothing.
TEST_F(UnitViewPrintout, PinDescriptionPrintsAPortraitPagePerListedUnit)
{
    device->DeleteAllIOUnits();
    ASSERT_TRUE(AddUnit(320, "PT_SEED_IO_BOX", "Box A"));
    ASSERT_TRUE(AddUnit(321, "PT_SEED_GPIO_BOX", "Contacts"));
    ASSERT_TRUE(AddUnit(322, "PT_WIZ_MIO8", "Rack"));
    const TPrintoutDef& pins = Leaf(u"I/O Module Pin Description");
    ASSERT_EQ(pins.Landscape, 1u);
    Run(pins);

    ASSERT_EQ(printer.Jobs().size(), 1u);
    const auto& job = printer.Jobs()[0];
    EXPECT_EQ(job.Orientation, 0);
    EXPECT_TRUE(job.Ended);
    EXPECT_EQ(job.Title, JobTitle("I/O Module Pin Description"));
    EXPECT_EQ(PageTitles(job, "Pinout "), (std::vector<QString>{"Pinout Rack", "Pinout Box A"}));
    ASSERT_EQ(job.Pages.size(), 2u);
    EXPECT_TRUE(printtest::FindText(job.Pages[0], "Multi-IO 8 pin description"));
    EXPECT_TRUE(printtest::FindText(job.Pages[1], "Seed IO Box rear panel"));
    EXPECT_FALSE(printtest::FindText(job.Pages[0], "Seed IO Box rear panel"));
    // Drawn straight onto the canvas, not as a bitmap.
    EXPECT_TRUE(Images(job.Pages[1]).empty());
    EXPECT_TRUE(told.empty());
}

// Without listed units the chapter opens no job.
TEST_F(UnitViewPrintout, PinDescriptionWithoutListedUnitsOpensNoJob)
{
    device->DeleteAllIOUnits();
    ASSERT_TRUE(AddUnit(321, "PT_SEED_GPIO_BOX", "Contacts"));
    Run(Leaf(u"I/O Module Pin Description"));
    EXPECT_TRUE(printer.Jobs().empty());
}

// Module layouts of a wide desk: the modules higher than wide print in a portrait job "Modules
// Layout 1", the wider ones in a landscape job "Modules Layout 2", portrait first; a second
// module of a type already taken adds no page. Each page is headed "Modul " and the module's name
// and carries the module's drawing inside the area below the frame's top.
TEST_F(UnitViewPrintout, ModuleLayoutsPrintAJobPerOrientation)
{
    struct TModule
    {
        const char* Type;
        QString Label;
        quint32 Place;
    };
    struct TJobWant
    {
        QString Title;
        int Orientation;
        std::vector<QString> Pages;
    };
    const struct
    {
        const char* Name;
        std::vector<TModule> Modules;
        std::vector<TJobWant> Jobs;
    } cases[] = {
        {"both orientations",
         {{"PT_SEED_FADER_MODULE", "A", 1}, {"PT_SEED_SINGLE_STRIP", "S", 2}, {"PT_SEED_FADER_MODULE", "B", 3}},
         {{"Modules Layout 1", 0, {"Modul S"}}, {"Modules Layout 2", 1, {"Modul A"}}}},
        {"wider only", {{"PT_SEED_FADER_MODULE", "A", 1}}, {{"Modules Layout 2", 1, {"Modul A"}}}},
        {"higher only, one type twice",
         {{"PT_SEED_SINGLE_STRIP", "S1", 1}, {"PT_SEED_SINGLE_STRIP", "S2", 3}},
         {{"Modules Layout 1", 0, {"Modul S1"}}}},
        {"no modules", {}, {}},
    };
    quint32 deskNumber = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case on a desk of its own; the last one's went with its modules.
        deskNumber += 100;
        Krd_ns::TIOUnit* desk = AddConsole(deskNumber, "PT_SEED_CONSOLE_WIDE", "Desk");
        ASSERT_TRUE(desk);
        quint32 number = deskNumber + 10;
        for (const TModule& m : c.Modules)
            ASSERT_TRUE(Mount(number++, m.Type, m.Label, desk, m.Place)) << m.Label.toStdString();
        TQuorRecordingPrintTarget target;
        TPrintout printout(&target, project, {device->AsBO()}, {&Leaf(u"Modules Layout")});
        printout.SetMainWindow(&window);
        printout.Print();

        ASSERT_EQ(target.Jobs().size(), c.Jobs.size());
        for (size_t j = 0; j < c.Jobs.size(); ++j) {
            const auto& job = target.Jobs()[j];
            SCOPED_TRACE(job.Title.toStdString());
            EXPECT_EQ(job.Title, JobTitle(c.Jobs[j].Title));
            EXPECT_EQ(job.Orientation, c.Jobs[j].Orientation);
            EXPECT_TRUE(job.Ended);
            EXPECT_EQ(PageTitles(job, "Modul "), c.Jobs[j].Pages);
            ASSERT_EQ(job.Pages.size(), c.Jobs[j].Pages.size());
            target.SetOrientation(job.Orientation);
            const IQuorPrintTarget::TPageValues v = target.PageValues();
            const double e = std::min(v.PhysicalWidth, v.PhysicalHeight) / 2100.0;
            const double w = v.PrintableWidth - 150 * e;
            const double h = v.PrintableHeight - 500 * e;
            const QRectF area(v.PrintableWidth / 2 - w / 2, v.PrintableHeight / 2 - h / 2, w, h);
            for (const auto& page : job.Pages) {
                const std::vector<QRectF> images = Images(page);
                ASSERT_EQ(images.size(), 1u);
                EXPECT_FALSE(images[0].isEmpty());
                EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(images[0]));
                EXPECT_NEAR(images[0].center().x(), area.center().x(), 1.5);
                EXPECT_NEAR(images[0].center().y(), area.center().y(), 1.5);
            }
        }
        EXPECT_TRUE(told.empty());
        device->GetConsoleNets()->RemoveConsoleOfUnit(desk);
    }
}

// The collected modules keep the bounding box of their part; the orientation follows from it.
TEST_F(UnitViewPrintout, ModuleLayoutsReadTheBoundingBoxOfThePart)
{
    Krd_ns::TIOUnit* desk = AddConsole(300, "PT_SEED_CONSOLE_WIDE", "Desk");
    ASSERT_TRUE(desk);
    ASSERT_TRUE(Mount(310, "PT_SEED_FADER_MODULE", "A", desk, 1));
    ASSERT_TRUE(Mount(311, "PT_SEED_SINGLE_STRIP", "S", desk, 2));
    TPrintout printout(&printer, project, {device->AsBO()}, {&Leaf(u"Modules Layout")});
    printout.Print();
    const std::vector<TPrintout::TPrintInfo>& infos = printout.ModuleInfos();
    ASSERT_EQ(infos.size(), 2u);
    const struct
    {
        QString Name;
        float Width, Height;
        bool Landscape;
    } want[] = {{"A", 1200, 1060, true}, {"S", 300, 1060, false}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(infos[i].Unit->GetUnitName(), want[i].Name);
        EXPECT_EQ(infos[i].BBoxWidth, want[i].Width);
        EXPECT_EQ(infos[i].BBoxHeight, want[i].Height);
        EXPECT_EQ(infos[i].Landscape, want[i].Landscape);
    }
}

// For people to look at: the pages of a "Modules Layout" run of a desk with a fader module and a
// single strip.
TEST_F(UnitViewPrintout, ScreenshotOfTheModuleLayoutPages)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    Krd_ns::TIOUnit* desk = AddConsole(300, "PT_SEED_CONSOLE_WIDE", "Desk");
    ASSERT_TRUE(desk);
    ASSERT_TRUE(Mount(310, "PT_SEED_FADER_MODULE", "Main", desk, 1));
    ASSERT_TRUE(Mount(311, "PT_SEED_SINGLE_STRIP", "Talk", desk, 2));
    Run(Leaf(u"Modules Layout"));
    ASSERT_EQ(printer.Jobs().size(), 2u);
    int n = 0;
    for (const auto& job : printer.Jobs())
        for (const auto& page : job.Pages)
            EXPECT_TRUE(
                page.Image.save(QDir::current().filePath(QStringLiteral("printout-module-layout-%1.png").arg(++n))));
    EXPECT_EQ(n, 2);
}

// The console the start project's device is made with prints its layout: one page with the
// drawing, no error.
TEST_F(UnitViewPrintout, TheStartProjectsOwnConsolePrintsItsLayout)
{
    Krd_ns::IIOUnit* desk = nullptr;
    for (Krd_ns::IIOUnit* unit : device->GetIOUnits())
        if (unit->GetPartType() == 3650)
            desk = unit;
    ASSERT_NE(desk, nullptr) << "the start project has its wizard console";
    device->GetConsoleNets()->CreateDeviceConsoles(desk);
    ASSERT_TRUE(device->GetConsoleNets()->FindConsoleByUnit(desk));
    Run(Leaf(u"Consoles Layout Overview"));
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown.front().text.toStdString());
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_TRUE(printer.Jobs()[0].Ended);
    ASSERT_EQ(printer.Jobs()[0].Pages.size(), 1u);
    bool drawn = false;
    for (const auto& c : printer.Jobs()[0].Pages[0].Commands)
        drawn = drawn || c.Kind == TQuorRecordingPrintTarget::TCommand::ckImage;
    EXPECT_TRUE(drawn);
}

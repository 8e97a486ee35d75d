// What the fitter offers around a fitting: its result texts, the database's
// fitters and fitting handler, the program's switches and the debug chart.
#include "FitTestObjects.h"

#include "HWStringList.h"

#include "BVarString2.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <signal.h>
#include <sys/types.h>

namespace {

using namespace hwtest;

// The fixture adds port numbers and a result builder to the seeded database, units and fitters of
// its base class. FitChart builds on it in turn.
class FitServices : public TSeedFitTest
{
protected:
    // Port IDs count within one unit, so NetA and CardEdge can both be 1: NetA is used on the core
    // and the IO box, CardEdge on the digital IO card.
    enum : qint32 { NetA = 1, NetB = 2, Slot1 = 3, CardEdge = 1 };
    // Results are filled by hand, so a text can be checked without a fitting that really ends in
    // that error. The second reference comes last because only results about a connection need it.
    static TIOUnitFitResult Record(qint32 kind, quint32 first, quint32 resource, qint32 value,
                                   const QString& text = QString(), quint32 second = 0)
    {
        TIOUnitFitResult result;
        result.Kind = kind;
        result.FirstRef = first;
        result.SecondRef = second;
        result.ResourceID = resource;
        result.Value = value;
        result.Text = text;
        return result;
    }
};

// Each row pairs a hand-made result with its complete text. The strings set here have to be in the
// database before the first text is asked for, as the texts are put together from them.
TEST_F(FitServices, ResultTextsFollowTheirKind)
{
    TFitUnit* core = Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    // The port needs a name of its own, because the connection text shows both ends as unit and
    // port, here "Core.Slot 1".
    core->ports = {{Slot1, QStringLiteral("Slot 1")}};
    THWFitter* fitter = Fitter({});
    THWStringList* english = EnglishStrings(*db);
    ASSERT_NE(english, nullptr);
    // Format and factor work together: the value -35 loses its sign, is divided by the factor 10
    // and is printed with one decimal as "3.5 dB".
    english->SetText(QStringLiteral("RESOURCE.POWER48V_FORMAT"), QStringLiteral("%.1f dB"));
    english->SetText(QStringLiteral("RESOURCE.POWER48V_FORMAT_FACTOR"), QStringLiteral("10"));
    // A %s would take a number for a text, so this format must not be used. The expected text
    // falls back to the amount and the units string, "(2 kg)".
    english->SetText(QStringLiteral("RESOURCE.WEIGHT_FORMAT"), QStringLiteral("%s kg"));
    english->SetText(QStringLiteral("RESOURCE.WEIGHT_UNITS"), QStringLiteral("kg"));
    // Results carry the ID of a resource and not its name, so the names are turned into IDs first.
    const quint32 power = ID(QStringLiteral("RESOURCE.POWER48V"));
    const quint32 slot = ID(QStringLiteral("RESOURCE.SLOT"));
    const quint32 weight = ID(QStringLiteral("RESOURCE.WEIGHT"));
    struct TCase
    {
        TIOUnitFitResult result;
        const char* withCode;
    };
    // The first letter and the hexadecimal kind form the code: kind 12 gives E000C, kind 1 gives
    // W0001. A connection reference holds the unit in its upper 16 bits and the port in the lower
    // ones, so (1 << 16) | 3 is port 3 of unit 1. Unit 9 does not exist, and both its names turn
    // into "(unknown)". Kinds 14 and the default one have no wording of their own and list their
    // raw fields.
    const TCase cases[] = {
        {Record(0, 1, 0, 0), "OK"},
        {Record(1, 0, 0, 0, QStringLiteral("100%s kept as text")), "W0001 100%s kept as text"},
        {Record(10, 1, 0, 0, QStringLiteral("Too much redundancy ports")),
         "E000A Module Core : Too much redundancy ports"},
        {Record(12, 1, power, -35), "E000C Module Core : 3.5 dB"},
        {Record(12, 1, slot, -3), "E000C Module Core : shortage in Card slot (3 slots)"},
        {Record(12, 77, slot, -3), "E000C Module (unknown) : shortage in Card slot (3 slots)"},
        // A format that wants a text is not applied.
        {Record(12, 1, weight, -2), "E000C Module Core : shortage in  (2 kg)"},
        {Record(13, 1, ID(QStringLiteral("DSP_OVERLOAD")), 0), "E000D Module Core : DSP_OVERLOAD"},
        {Record(15, (1u << 16) | Slot1, slot, -2, QString(), (9u << 16) | 1),
         "E000F Connection Core.Slot 1 <-> (unknown).(unknown) does not provide enough Card slot"},
        {Record(14, 3, slot, 0), "E000E Reference 3 Resource RESOURCE.SLOT Value 0 (Text: )"},
        {TIOUnitFitResult(), "WFFFFFFFF Reference 0 Resource Unknown String Hash: 00000000 Value 0 (Text: )"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(fitter->GetResultText(c.result, true).toStdString(), std::string(c.withCode));
        if (c.result.Kind == 12) {
            // Without the code the text starts six characters later: the letter, four hexadecimal
            // digits and a blank. That holds for kind 12, but not for the default result, whose
            // code has eight digits.
            EXPECT_EQ(fitter->GetResultText(c.result, false).toStdString(), std::string(c.withCode + 6));
        }
    }
}

TEST_F(FitServices, WithoutADatabaseEveryTextAsksForARestart)
{
    // The fitter is made without a database and the fixture's own one is dropped before the first
    // call, so no strings can come from either.
    auto fitter = std::make_unique<THWFitter>(nullptr);
    db.reset();
    EXPECT_EQ(fitter->GetResultText(Record(12, 1, 2, -3), true),
              QStringLiteral("Error in database. Please restart application!"));
    // No fitting has run, so there is no first result, and the answer is empty instead of the
    // database error.
    EXPECT_EQ(fitter->GetFirstResultText(), QString());
}

// The record is the data pointer behind the callback. The database keeps that pointer and still
// calls it while it is being destroyed, so a record has to outlive the database or be replaced
// before it goes.
struct TCallRecord
{
    QStringList calls;
    // A callback is a plain function with a data pointer, so this is static and gets its record
    // back from data.
    static void Record(void* data, void* sender, int state, int position)
    {
        // A null sender marks a call by the database itself. State 1 without a position becomes
        // "db 1 -1".
        static_cast<TCallRecord*>(data)->calls << QStringLiteral("%1 %2 %3").arg(sender ? "fitter" : "db").arg(state).arg(position);
    }
};

TEST_F(FitServices, TheDatabaseHandsItsFittingHandlerToEveryFitter)
{
    TCallRecord first;
    TCallRecord second;
    IHWFittingProvider* provider = db->AsFittingProvider();
    ASSERT_NE(provider, nullptr);
    provider->SetFittingProgressCallback({&TCallRecord::Record, &first});
    // Setting the same function and data again must not report a second time, so the list still
    // holds one entry.
    provider->SetFittingProgressCallback({&TCallRecord::Record, &first});
    EXPECT_EQ(first.calls, QStringList({"db 1 -1"}));
    // On a change the old handler hears state 2 and the new one state 1, so each side learns that
    // it was released or attached.
    provider->SetFittingProgressCallback({&TCallRecord::Record, &second});
    EXPECT_EQ(first.calls, QStringList({"db 1 -1", "db 2 -1"}));
    EXPECT_EQ(second.calls, QStringList({"db 1 -1"}));
    EXPECT_EQ(provider->GetFittingProgressCallback().Data, &second);

    // The card has no link to any other unit, which makes the fitting below fail.
    Unit(11, "PT_SEED_DIGITAL_IO", QStringLiteral("Digital IO"), 1);
    THWFitter* fitter = Fitter({});
    EXPECT_EQ(fitter->GetName(), QStringLiteral("HWFtr_Test"));
    // The fitter already got this very handler from the database when it was made, so setting it
    // again is expected to return false.
    EXPECT_FALSE(fitter->SetOnFitState({&TCallRecord::Record, &second}));
    EXPECT_EQ(fitter->DoFit(false), IHWFitter::frFailed);
    // The fitter's two calls follow the database's own entry in the same record, which proves that
    // the handler was passed on.
    EXPECT_EQ(second.calls, QStringList({"db 1 -1", "fitter 3 -1", "fitter 4 3"}));

    // Any data set that goes takes every fitter with it.
    Fitter({});
    EXPECT_EQ(db->Fitters().Size(), 2u);
    // An ID that no fitter has is refused, and the other fitters stay.
    EXPECT_FALSE(db->DeleteFitter(0xFFFF));
    IHWInfoRoot* spare = db->AddDataSet();
    ASSERT_NE(spare, nullptr);
    spare->GetRootInfo();
    // Data sets are deleted by ID, which only the block object interface offers, hence the cast
    // from the info interface.
    EXPECT_TRUE(db->DeleteDataSet(dynamic_cast<IBlockObject*>(spare->AsHWInfo())->GetID()));
    // Fitter pointers fetched before this point must not be used any more.
    EXPECT_EQ(db->Fitters().Size(), 0u);
    // The reset is done here, while both records still exist, because the database reports its end
    // as state 5 to the handler set last.
    db.reset();
    EXPECT_EQ(second.calls.last(), QStringLiteral("db 5 -1"));
}

TEST_F(FitServices, FittersTakeTheNextFreeItemIDOfTheDatabasesRegister)
{
    IItemRegister* reg = db->GetItemRegister();
    ASSERT_NE(reg, nullptr);
    // The lookup goes by type name and ID and ends at the owner, so a null answer means that no
    // provider is registered under that ID.
    auto found = [reg](quint32 id) -> IBlockObject* {
        IItemIDProvider* provider = reg->FindProviderByType(QStringLiteral("HWI_HWFITTER"), id);
        return provider ? provider->GetOwner() : nullptr;
    };
    THWFitter* first = Fitter({});
    THWFitter* second = Fitter({});
    THWFitter* third = Fitter({});
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->GetID(), 1u);
    EXPECT_EQ(second->GetID(), 2u);
    EXPECT_EQ(third->GetID(), 3u);
    // The ID is kept by the provider, and the fitter's own GetID has to agree with it.
    EXPECT_EQ(second->GetItemIDProvider()->GetID(), 2u);
    EXPECT_EQ(second->GetItemIDProvider()->GetSchema(), &THWFitter::Schema());
    EXPECT_EQ(found(2), static_cast<IBlockObject*>(second));

    // A deleted fitter gives its ID back; the next one continues after the highest.
    ASSERT_TRUE(db->DeleteFitter(2));
    EXPECT_EQ(found(2), nullptr);
    EXPECT_EQ(found(3), static_cast<IBlockObject*>(third));
    // IDs 1 and 3 are in use here, so the next one is 4 and the gap at 2 stays open.
    EXPECT_EQ(Fitter({})->GetID(), 4u);

    // Removing a data set takes every fitter out of the register as well.
    IHWInfoRoot* spare = db->AddDataSet();
    ASSERT_NE(spare, nullptr);
    spare->GetRootInfo();
    db->DeleteDataSet(dynamic_cast<IBlockObject*>(spare->AsHWInfo())->GetID());
    EXPECT_EQ(db->Fitters().Size(), 0u);
    // The first and the last ID given out stand for the whole range; 2 was already gone before.
    EXPECT_EQ(found(1), nullptr);
    EXPECT_EQ(found(4), nullptr);
}

TEST_F(FitServices, TheFittersEditObjectShowsItsNameAndRefusesARename)
{
    THWFitter* fitter = Fitter({});
    ASSERT_NE(fitter, nullptr);
    TQuorEditObject* edit = fitter->GetEditObject();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetName(), QStringLiteral("HWFtr_Test"));
    EXPECT_FALSE(edit->SetName(QStringLiteral("Other")));
    // The edit object is used again below, so releasing it must not destroy it.
    edit->ReleaseEditObject(nullptr);
    EXPECT_EQ(fitter->GetName(), QStringLiteral("HWFtr_Test"));
    // The cast is unchecked: the edit data has to be a TBVarString2, or the read below is
    // undefined.
    auto* name = static_cast<TBVarString2*>(edit->GetEditData());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), QStringLiteral("HWFtr_Test"));
    // The name can be changed at the fitter only. The edit object has to show the new name without
    // being fetched again.
    fitter->SetName(QStringLiteral("HWFtr_Core"));
    EXPECT_EQ(edit->GetName(), QStringLiteral("HWFtr_Core"));
}

TEST_F(FitServices, TheProgramsSwitchesSetTheLogFiltersAndTheChartRounds)
{
    // The switches are set before the fitter is made. The first entry takes the place of the
    // program's name. Switch names and resource names match in either case, and when a switch is
    // repeated the last one counts: units 1 and 2 give way to 7.
    THWFitter::SetArgumentsForTest(QStringList({QStringLiteral("plemora"), QStringLiteral("-unitfilter=1,2"),
                                                QStringLiteral("-resfilter=resource.slot"),
                                                QStringLiteral("-UNITFILTER=7")}));
    THWFitter* fitter = Fitter({});
    EXPECT_TRUE(fitter->IsUnitLogged(7));
    EXPECT_FALSE(fitter->IsUnitLogged(1));
    EXPECT_TRUE(fitter->IsResourceLogged(ID(QStringLiteral("RESOURCE.SLOT"))));
    EXPECT_FALSE(fitter->IsResourceLogged(ID(QStringLiteral("RESOURCE.DSP"))));
    // An error without a rank gives -1.
    EXPECT_EQ(fitter->GetErrorRank(12345), -1);

    // Without switches every unit and resource is logged.
    THWFitter::SetArgumentsForTest(QStringList({QStringLiteral("plemora")}));
    THWFitter* plain = Fitter({});
    EXPECT_TRUE(plain->IsUnitLogged(1));
    EXPECT_TRUE(plain->IsResourceLogged(ID(QStringLiteral("RESOURCE.DSP"))));
    // A null unit list keeps the units; a null resource list empties the resources.
    plain->SetLogFilters(nullptr, nullptr);
    // An empty resource list filters nothing, so even an arbitrary ID such as 1 counts as logged.
    EXPECT_TRUE(plain->IsResourceLogged(1));
}

TEST_F(FitServices, TheLoggedUnitsTellTheirStepsToTheTrace)
{
    THWFitter::SetArgumentsForTest(
        QStringList({QStringLiteral("plemora"), QStringLiteral("-UNITFILTER=11")}));
    QStringList steps;
    // The sink holds a reference to the local list, so it must be removed before the list goes. It
    // keeps only the part and complexity texts, since other messages would upset the strict
    // alternation checked below.
    Bo_ns::internal::SetTraceSink([&steps](quint32 id, const QString& text) {
        if (id == 0x08000005 &&
            (text.contains(QStringLiteral("Part:")) || text.contains(QStringLiteral("PartComplexity"))))
            steps << text;
    });
    Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    Unit(11, "PT_SEED_DIGITAL_IO", QStringLiteral("Digital IO"), 1);
    // Both ends come from the order of the Unit calls: units[0] is the core and units[1] the card.
    // Without this link the card would have no slot.
    const THWConfigConnect slot(units[0].get(), Slot1, units[1].get(), CardEdge);
    THWFitter* fitter = Fitter({slot});
    const qint32 result = fitter->DoFit(false);
    // The sink is removed before the first ASSERT, which could leave the test early and let a
    // later message write into a dead list.
    Bo_ns::internal::SetTraceSink({});
    ASSERT_EQ(result, IHWFitter::frSucceeded);
    // One reset and one round of two messages are the least a fitting can give.
    ASSERT_GE(steps.size(), 3);
    EXPECT_TRUE(
        steps.first().startsWith(QStringLiteral("THWFitPart::Reset PartComplexity Part Digital IO = ")))
        << steps.first().toStdString();
    // Every round evaluates the unit and says what it learnt; the core, not logged, says nothing.
    for (qsizetype i = 1; i < steps.size(); ++i) {
        SCOPED_TRACE(steps.at(i).toStdString());
        EXPECT_TRUE(steps.at(i) == QStringLiteral("Evaluating Part: Digital IO (ID=11)") ||
                    steps.at(i).startsWith(QStringLiteral("Done Part: Digital IO (")));
        // Odd entries start an evaluation and even ones end it. For i = 1 the text starts with
        // "Evaluating" while i % 2 == 0 is false, so the two sides differ as they should.
        EXPECT_NE(steps.at(i).startsWith(QStringLiteral("Evaluating")), (i % 2) == 0);
    }
    EXPECT_TRUE(steps.filter(QStringLiteral("Core")).isEmpty());
}

// Charts go to a temporary folder, and a recording renderer stands in for the external program, so
// these tests need no installed "dot". Each test gets a new fixture and with it an empty folder
// and list.
class FitChart : public FitServices
{
protected:
    void SetUp() override
    {
        FitServices::SetUp();
        ASSERT_TRUE(folder.isValid());
        THWFitter::SetChartFolder(folder.path());
        // The renderer captures this fixture, so TearDown has to remove it. An entry such as "1 2"
        // says that the folder was the right one and the round was 2.
        THWFitter::SetChartRenderer([this](const QString& where, qint32 round) {
            rendered << QStringLiteral("%1 %2").arg(where == folder.path()).arg(round);
            return true;
        });
    }
    // Folder and renderer are static in THWFitter and would otherwise reach into the next test
    // with a deleted folder and a dead fixture.
    void TearDown() override
    {
        THWFitter::SetChartRenderer(nullptr);
        THWFitter::SetChartFolder(QString());
        FitServices::TearDown();
    }
    QString Chart()
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("DeviceTree.txt")));
        // A missing chart gives "(none)", which no expected chart equals, so a comparison fails
        // instead of passing on two empty texts.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("(none)");
    }
    QTemporaryDir folder;
    QStringList rendered;
};

TEST_F(FitChart, ShowsTheUnitsAndLinksWithoutResources)
{
    Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    Unit(20, "PT_SEED_IO_BOX", QStringLiteral("IO Box"), 1);
    const THWConfigConnect a(units[0].get(), NetA, units[1].get(), NetA);
    // A second link between the same two units shows that parallel links stay separate edges: the
    // first is drawn solid, the second dotted.
    const THWConfigConnect b(units[0].get(), NetB, units[1].get(), NetB);
    THWFitter* fitter = Fitter({a, b});
    ASSERT_EQ(fitter->DoFit(false), IHWFitter::frSucceeded);
    // False leaves out the resources, so the edge labels stay empty. The round number only goes on
    // to the renderer.
    fitter->WriteDebugChart(false, 2);
    EXPECT_EQ(Chart().toStdString(),
              "digraph { headlabel=\"Connection and resource distribution chart\"\n"
              "remincross=\"true\"\n"
              "ranksep=\"2.5\"\n"
              "1 [label=\"\\nUnit1\\n1 Core (D=0)\\n\" shape=\"box\"]\n"
              "20 [label=\"\\nUnit20\\n20 IO Box (D=1)\\n\" shape=\"box\"]\n"
              "\n"
              "  1 -> 20 [taillabel=\"Network A\" headlabel=\"Network A\" label=\"\" color=\"#000000\" dir=\"none\" "
              "style=\"solid\"]\n"
              "  1 -> 20 [taillabel=\"Network B\" headlabel=\"Network B\" label=\"\" color=\"#000000\" dir=\"none\" "
              "style=\"dotted\"]\n"
              "}\n");
    EXPECT_EQ(rendered, QStringList({"1 2"}));
}

TEST_F(FitChart, ShowsTheResourcesOfTheLoggedUnitsInEveryRound)
{
    // ANIMATEFIT asks for a chart in each round. The filters cut it down to unit 11 and one
    // resource, which keeps the expected text short.
    THWFitter::SetArgumentsForTest(QStringList({QStringLiteral("plemora"), QStringLiteral("-ANIMATEFIT"),
                                                QStringLiteral("-UNITFILTER=11"),
                                                QStringLiteral("-RESFILTER=RESOURCE.SLOT")}));
    Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    Unit(11, "PT_SEED_DIGITAL_IO", QStringLiteral("Digital IO"), 1);
    const THWConfigConnect slot(units[0].get(), Slot1, units[1].get(), CardEdge);
    THWFitter* fitter = Fitter({slot});
    ASSERT_EQ(fitter->DoFit(false), IHWFitter::frSucceeded);
    // One chart per round and one after the last; all of them rendered.
    ASSERT_GE(rendered.size(), 2);
    // Rounds count from 0 without a gap, so entry i has to read "1 i".
    for (qsizetype i = 0; i < rendered.size(); ++i)
        EXPECT_EQ(rendered.at(i), QStringLiteral("1 %1").arg(i));
    // Only the card's node and its link. The core, with this one link only, put its
    // slot on it; the unit's list counts what came in on top of its resolved value.
    EXPECT_EQ(Chart().toStdString(),
              "digraph { headlabel=\"Connection and resource distribution chart\"\n"
              "remincross=\"true\"\n"
              "ranksep=\"2.5\"\n"
              "11 [label=\"\\nUnit11\\n11 Digital IO (D=1)\\n------\\nRESOURCE.SLOT=1\\n\" shape=\"box\"]\n"
              "\n"
              "  1 -> 11 [taillabel=\"Slot 1\" headlabel=\"Card edge\" label=\"RESOURCE.SLOT=1/1\\n\" "
              "color=\"#000000\" dir=\"none\" style=\"solid\"]\n"
              "}\n");
}

// A "dot" that never ends is stopped once its time is up, so no process is left behind.
TEST_F(FitChart, AHangingDotIsStoppedAfterItsTimeLimit)
{
    int argc = 1;
    char name[] = "HWDBTests";
    char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so one is made only if none exists. It keeps
    // references to argc and argv, which are therefore declared before it and destroyed after it.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile dot(QDir(bin.path()).filePath(QStringLiteral("dot")));
    ASSERT_TRUE(dot.open(QIODevice::WriteOnly));
    // The script leaves its process ID in its working directory, expected to be the chart folder.
    // Because exec replaces the shell with sleep, that ID stays the one of the process to be
    // stopped.
    dot.write("#!/bin/sh\necho $$ > \"$PWD/dot.pid\"\nexec sleep 30\n");
    dot.close();
    dot.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old path, so this "dot" is found before an installed one.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    // A null renderer replaces the recording one from SetUp, so the fitter really starts the
    // program.
    THWFitter::SetChartRenderer(nullptr);
    THWFitter::SetChartTimeLimit(200);

    Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    Fitter({})->WriteDebugChart(false, 0);
    QFile pidFile(QDir(folder.path()).filePath(QStringLiteral("dot.pid")));
    pid_t pid = 0;
    bool running = true;
    QElapsedTimer clock;
    clock.start();
    // Five seconds are far less than the script's 30, so a "dot" that simply ends by itself cannot
    // pass the test.
    while (running && clock.elapsed() < 5000) {
        // The event loop has to turn here, as the test otherwise never returns to Qt while it
        // waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The file may be missing or still empty. An empty one converts to 0, so it is read again
        // on the next turn.
        if (!pid && pidFile.open(QIODevice::ReadOnly)) {
            pid = pid_t(pidFile.readAll().trimmed().toInt());
            pidFile.close();
        }
        // Signal 0 sends nothing and only asks whether the process exists. Until the ID is known
        // the process counts as running.
        running = !pid || ::kill(pid, 0) == 0;
    }
    // Limit and path hold for the whole process, so both are put back for the tests that follow.
    THWFitter::SetChartTimeLimit(60000);
    qputenv("PATH", path);
    EXPECT_NE(pid, 0);
    EXPECT_FALSE(running);
    // The check for a nonzero ID matters: kill with process 0 would hit the whole process group,
    // this test included.
    if (running && pid)
        ::kill(pid, SIGKILL);
}

TEST_F(FitChart, ReportsWhenItCannotRender)
{
    // A renderer that returns false plays the failing program.
    THWFitter::SetChartRenderer([](const QString&, qint32) { return false; });
    Unit(1, "PT_SEED_CORE", QStringLiteral("Core"));
    THWFitter* fitter = Fitter({});
    testing::internal::CaptureStdout();
    fitter->WriteDebugChart(true, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "could not create dot file for image!\n");
    // The chart itself is written all the same.
    EXPECT_TRUE(Chart().startsWith(QStringLiteral("digraph {")));
}

} // namespace

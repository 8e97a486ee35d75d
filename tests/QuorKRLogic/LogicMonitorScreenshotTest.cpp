// The logic monitor's source list of a seed-database project in a real tree: four logic sources
// of a network device, their states reported by the device and their "History" strips; under an
// X server saved as a picture for a person to look at.
#include "LogicControllersFixture.h"

#include "ClientFixture.h"

#include "KRVisualizerFactory.h"
#include "TEditControllerClockLogic.h"
#include "TEditControllerLogicMonitorSet.h"

#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "ClockLogic.h"
#include "IKRProject.h"
#include "ILogicProviderID.h"
#include "KRLogicMonitor.h"
#include "KRLogicMonitorSet.h"
#include "LogicID.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Real tree, real controllers and a scripted server: the samples are fed by hand, so the model can
// be checked on any platform and the picture comes from the same rows.
class LogicMonitorView : public LogicControllersTest
{
protected:
    void SetUp() override
    {
        LogicControllersTest::SetUp();
        SetVisualizerFactory(&CreateKRVisualizer);
        // The maker is static and copies this pointer and the folder path, so it holds no
        // reference to the fixture itself.
        auto state = server;
        const QString folder = lockDir.path();
        TEditControllerLogicMonitorSet::SetClientMaker([state, folder] {
            auto client = std::make_unique<TQuorCommunicationClient>(
                nullptr, Quorcc_test::ScriptedServerAccess(state, std::make_shared<bool>(true), folder));
            client->UseInternalTimer = false;
            return client;
        });
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        tree.setFont(font);
        tree.resize(640, 150);
        // The widths add up to 630 of the tree's 640 pixels. The cursor position further down is
        // worked out from them.
        const TVSTHeaderInfo columns[] = {{"#", 30, 1}, {"Logic Source", 230, 1}, {"State", 50, 1}, {"History", 320, 1}};
        TVSTVisualizer::SetupColumns(&tree, columns, 4);
    }
    void TearDown() override
    {
        // The controllers go while the tree, the client maker and the visualizer factory are still
        // in place.
        owned.clear();
        TEditControllerLogicMonitorSet::SetClientMaker({});
        SetVisualizerFactory({});
        LogicControllersTest::TearDown();
    }

    std::shared_ptr<Quorcc_test::FakeState> server = std::make_shared<Quorcc_test::FakeState>();
    QTemporaryDir lockDir;
    TVTFilterableStringTree tree;
};

TEST_F(LogicMonitorView, ScreenshotOfLiveHistoryStrips)
{
    auto* clocks = Make<TEditControllerClockLogic>(0x01120029, logic->GetClockLogics());
    ASSERT_NE(clocks, nullptr);
    const char* names[] = {"Morning Show", "Night Service", "News Jingle", "Studio Clock"};
    for (int i = 0; i < 4; ++i)
        clocks->OnAdd(nullptr);
    Bo_ns::IBOBaseVector* clockList = Elements(logic->GetClockLogics());
    ASSERT_EQ(clockList->Size(), 4u);
    auto* set = dynamic_cast<TKRLogicMonitorSet*>(
        active->GetLogicMonitor()->GetMonitorSets()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(set, nullptr);
    std::vector<quint32> ids;
    for (quint32 i = 0; i < 4; ++i) {
        auto* clock = dynamic_cast<TClockLogic*>(clockList->GetByIndex(i));
        clock->SetName(QString::fromLatin1(names[i]));
        // The index 0xFFFFFFFF appends: the next line reads the new entry back at position i.
        set->GetLogicIDs()->Insert(0xFFFFFFFF, clock->AsLogicIDProviding()->GetLogicProvider(0, false)->GetLogicID());
        ids.push_back((*set->GetLogicIDs())[i].GetValue());
    }

    TQuorEditCtrlBaseInit init;
    init.Control = &tree;
    auto* sources = Make<TEditControllerLogicMonitorSet>(0x01120060, nullptr, &init);
    ASSERT_NE(sources, nullptr);
    sources->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(set->GetLogicIDs()), true, nullptr);
    QAbstractItemModel* model = tree.model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("?"));

    // The device reports: every source's state changes now and then; one never answers.
    const uint8_t device = uint8_t(ids[0] >> 24);
    TQuorCommunicationClient* client = sources->GetClient(device);
    ASSERT_NE(client, nullptr);
    // The block carries only the logic number, high byte first, and the state. The device part of
    // the id comes from the client, so this one client can report for all four sources only while
    // they share the top byte of ids[0].
    const auto report = [&](quint32 id, uint8_t state) {
        bool handled = false;
        sources->OnStateBlockReceived(client, Quorcc_test::Block(0x110E0000, {uint8_t(id >> 8), uint8_t(id), state}),
                                      handled);
    };
    const double pixel = TEditControllerLogicMonitorSet::kPixelTimeDays;
    // 400 samples one pixel time apart are more than the 320 pixels of the History column. The
    // first source toggles every 40 samples, the second is on for 70 of 100, the third starts at
    // sample 150 and is then on for 15 of every 45. The fourth is left out and must keep its
    // question mark.
    for (int t = 0; t < 400; ++t) {
        report(ids[0], (t / 40) % 2);
        report(ids[1], (t % 100) < 70 ? 1 : 0);
        if (t >= 150)
            report(ids[2], (t / 15) % 3 == 0);
        sources->RecordSample(45000.0 + t * pixel);
    }
    // A new fill would restart monitoring with empty histories: the samples' refreshes update the view.
    sources->SetCursorX(30 + 230 + 50 + 200);
    // The last pass has t = 399: 399 / 40 is 9, an odd number, so the first source ends on.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(model->index(3, 2).data().toString(), QStringLiteral("?"));
    EXPECT_NE(model->index(1, 2).data().toString(), QStringLiteral("?"));

    // The checks on the model have run by now, so a run without an X server still tests them and
    // skips only the picture.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the picture needs an X server (registered as logicMonitorScreenshot)";
    tree.show();
    // Lets the tree handle its show and layout events before it is grabbed.
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("logic_monitor.png"));
    ASSERT_TRUE(tree.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace

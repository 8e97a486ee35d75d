// The column widths of the IO configuration's signal list and units browser kept by the program's
// settings: what the user sized survives the columns being dropped and built again, also in the
// next run of the program.
#include "ControllerViewFixture.h"

#include "TBaseFrame.h"
#include "TKRConfig.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TempRegistry.h"

#include "IOUnit.h"
#include "NetDevice.h"

#include "IHWInfoDB.h"

#include <QHeaderView>
#include <QWidget>

#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using TSignals = TQuorEditCtrlIOUnitSignals;
using TBrowse = TQuorEditCtrlIOUnitBrowse;

class IOColumnLayoutsTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        // The tree inside a frame, as the settings name it: the frame's layout and the tree's name.
        view.setParent(&frame);
        view.setObjectName(QStringLiteral("SignalTree"));
        config = std::make_unique<TKRConfig>();
        ASSERT_TRUE(config->HasStore());
        app.config = config.get();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override
    {
        ControllerViewFixture::TearDown();
        app.config = nullptr;
        config.reset();
        view.setParent(nullptr);
    }
    TIOUnit* Unit(quint32 number, const char* type)
    {
        TIOUnit* unit = device->AddUnit(number);
        const quint32 mode = 0;
        if (!unit)
            return nullptr;
        unit->SetPartType(
            quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(type)).Value), &mode,
            nullptr, nullptr);
        // A unit that brings units of its own would take the numbers of the test's next units.
        unit->RemoveSubUnits();
        return unit;
    }
    // The settings as the next run of the program reads them from the store.
    void RestartSettings()
    {
        app.config = nullptr;
        config = std::make_unique<TKRConfig>();
        app.config = config.get();
    }

    TempRegistry registry;
    TBaseFrame frame;
    std::unique_ptr<TKRConfig> config;
    TNetDevice* device = nullptr;
};

TEST_F(IOColumnLayoutsTest, SignalListWidthsSurviveARebuildAndTheNextRun)
{
    TIOUnit* unit = Unit(2, "PT_SEED_SIGNAL_UNIT");
    ASSERT_NE(unit, nullptr);
    auto* ctrl = Open<TSignals>(unit->AsBO());
    QHeaderView* header = view.header();
    ASSERT_EQ(view.model()->columnCount(), 7);
    ASSERT_EQ(header->sectionSize(TSignals::colLabel), 100);
    // The user widens "Label" and narrows "Source"; the others keep their widths.
    header->resizeSection(TSignals::colLabel, 160);
    header->resizeSection(TSignals::colSource, 70);
    const auto expectUserWidths = [&] {
        EXPECT_EQ(header->sectionSize(TSignals::colOriginalLabel), 100);
        EXPECT_EQ(header->sectionSize(TSignals::colLabel), 160);
        EXPECT_EQ(header->sectionSize(TSignals::colStereo), 50);
        EXPECT_EQ(header->sectionSize(TSignals::colInfo), 30);
        EXPECT_EQ(header->sectionSize(TSignals::colSource), 70);
        EXPECT_TRUE(view.isColumnHidden(TSignals::colTag));
    };

    // The columns go with the context and come back with the next one, in their own widths.
    ctrl->SetContext(nullptr, true, nullptr);
    EXPECT_TRUE(view.isHeaderHidden());
    ctrl->SetContext(unit->AsBO(), true, nullptr);
    ASSERT_EQ(view.model()->columnCount(), 7);
    expectUserWidths();

    // What the settings wrote is read again by the next run's settings.
    ctrl->SetContext(nullptr, true, nullptr);
    RestartSettings();
    Open<TSignals>(unit->AsBO());
    expectUserWidths();
}

TEST_F(IOColumnLayoutsTest, PortsPageWidthsSurviveOtherPagesAndTheNextRun)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT");
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT");
    ASSERT_TRUE(a && b);
    const auto openPorts = [&] {
        auto* ctrl = Open<TBrowse>(nullptr);
        ctrl->SetBrowseMode(TBrowse::bmUnitPorts);
        ctrl->SetContext(a->AsBO(), true, nullptr);
        return ctrl;
    };
    auto* ctrl = openPorts();
    QHeaderView* header = view.header();
    ASSERT_EQ(view.model()->columnCount(), 2);
    ASSERT_EQ(header->sectionSize(0), 100);
    header->resizeSection(0, 140);

    // The unit page drops the columns; the ports page brings them back as the user left them.
    ctrl->SetBrowseMode(TBrowse::bmUnit);
    ctrl->SetContext(b->AsBO(), true, nullptr);
    EXPECT_TRUE(view.isHeaderHidden());
    ctrl->SetBrowseMode(TBrowse::bmUnitPorts);
    ctrl->SetContext(a->AsBO(), true, nullptr);
    ASSERT_EQ(view.model()->columnCount(), 2);
    EXPECT_EQ(header->sectionSize(0), 140);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Connected to"));

    ctrl->SetBrowseMode(TBrowse::bmUnit);
    ctrl->SetContext(b->AsBO(), true, nullptr);
    RestartSettings();
    openPorts();
    EXPECT_EQ(header->sectionSize(0), 140);
}

} // namespace

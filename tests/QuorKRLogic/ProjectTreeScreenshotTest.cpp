// The project tree of a project made on the seed database, with two 61/NH devices added through
// the tree's own action, shown in a real tree view; under an X server it is saved as a picture
// for a person to look at.
#include "SeedKRProjectTest.h"

#include "KRVisualizerFactory.h"
#include "TCtrlKRProjectTree.h"

#include "ControlTypes.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "SeedDatabaseFixture.h"

#include "IBaseDevice.h"
#include "IUndoManager.h"
#include "KRProjectManager.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace krtest;
using namespace Krd_ns;

namespace {

class ProjectTreeView : public krlogictest::SeedKRProjectTest
{
protected:
    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        SetVisualizerFactory(&CreateKRVisualizer);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        view.setFont(font);
        view.resize(360, 640);
        TQuorEditCtrlBaseInit init;
        init.Control = &view;
        tree = std::make_unique<TCtrlKRProjectTree>(nullptr, &init);
        tree->Initialize();
        tree->SetEditMode(cmEdit);
        tree->SetContext(active->AsKRO()->AsBO(), true, nullptr);
        tree->AttachUndoManager();
    }
    void TearDown() override
    {
        tree.reset();
        SetVisualizerFactory({});
        SeedKRProjectTest::TearDown();
    }
    // The texts of a row's children in the view.
    QStringList Children(const QModelIndex& parent)
    {
        QStringList texts;
        QAbstractItemModel* model = view.model();
        for (int row = 0; row < model->rowCount(parent); ++row)
            texts << model->index(row, 0, parent).data().toString();
        return texts;
    }

    TVTFilterableStringTree view;
    std::unique_ptr<TCtrlKRProjectTree> tree;
};

TEST_F(ProjectTreeView, TwoDevicesAddedThroughTheTreeWithTheirStates)
{
    ASSERT_TRUE(tree->ExecuteAction(TCtrlKRProjectTree::kActionAddNet, nullptr));
    ASSERT_TRUE(tree->ExecuteAction(TCtrlKRProjectTree::kActionAddNet, nullptr));
    QString steps;
    active->GetUndoManager()->DumpSteps(steps, 0);
    EXPECT_TRUE(steps.contains(QStringLiteral("Add 61/NH"))) << steps.toStdString();
    Bo_ns::IBOBaseVector* devices = active->GetAllDevices();
    ASSERT_EQ(devices->Size(), 2u);
    auto* first = dynamic_cast<IBaseDevice*>(devices->GetByIndex(0));
    auto* second = dynamic_cast<IBaseDevice*>(devices->GetByIndex(1));
    ASSERT_TRUE(first && second);
    // The device list of this project gives new devices no IDs of their own: give them theirs.
    first->AsKRO()->AsBO()->SetID(64, 1);
    second->AsKRO()->AsBO()->SetID(65, 1);
    // The first reports the configuration it has, the second none.
    first->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("LastChange"), 0x5E1001);
    const uint32_t stamp = first->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("LastChange"));
    const auto firstID = uint8_t(first->AsKRO()->AsBO()->GetID());
    tree->SetDeviceStateLookup([=](uint32_t, uint8_t device) { return device == firstID ? stamp : 0xFFFFFFFFu; });
    tree->RefreshDeviceRows();
    view.expandAll();

    QAbstractItemModel* model = view.model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex project = model->index(0, 0);
    EXPECT_EQ(project.data().toString(), active->AsKRO()->GetDisplayName());
    const QStringList below = Children(project);
    EXPECT_TRUE(below.contains(first->AsKRO()->GetDisplayName() + ", Online")) << below.join('|').toStdString();
    EXPECT_TRUE(below.contains(second->AsKRO()->GetDisplayName() + ", No config")) << below.join('|').toStdString();
    // Below a device its TFT views come last, after its logic.
    for (int row = 0; row < model->rowCount(project); ++row) {
        const QModelIndex device = model->index(row, 0, project);
        if (!device.data().toString().startsWith(first->AsKRO()->GetDisplayName()))
            continue;
        const QStringList parts = Children(device);
        ASSERT_FALSE(parts.isEmpty());
        EXPECT_EQ(parts.last(), QStringLiteral("TFT Views")) << parts.join('|').toStdString();
    }

    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the picture needs an X server (registered as projectTreeScreenshot)";
    view.show();
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("project_tree.png"));
    ASSERT_TRUE(view.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace

// The devices controller on a tree view, over a project made on the seed database: two devices
// added through its actions show in the view, and the add is one undo step with its caption.
#include "FakeKR5App.h"

#include "TCtrlKRProjectBase.h"

#include "ControlTypes.h"
#include "StandardVisualizers.h"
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

using namespace krtest;
using namespace krlogictest;

namespace {

// The rows show the devices' display names, as the project tree does.
class TDeviceRows : public TCtrlKRProjectBase
{
public:
    using TCtrlKRProjectBase::TCtrlKRProjectBase;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int) override
    {
        // The cast crosses from the edit interface to IKRObject. It gives null both for a null
        // object and for one without that face, so such a row gets empty text instead of a call
        // through a null pointer.
        auto* device = dynamic_cast<IKRObject*>(object);
        return device ? device->GetDisplayName() : QString();
    }
};

class ProjectDevicesSeed : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        RegisterControlTypes();
        // Set before the controller is built and initialized on the tree. The factory is not a
        // member of the fixture, so TearDown has to clear it again.
        SetVisualizerFactory(&CreateStandardVisualizer);
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(0x08012500);
        manager->NewProject(0);
        active = manager->GetActive();
        app.manager = manager.get();
        app.project = active;
        app.root = active;
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        tree.setFont(font);
        tree.resize(320, 160);
        TQuorEditCtrlBaseInit init;
        init.Control = &tree;
        controller = std::make_unique<TDeviceRows>(nullptr, &init);
        controller->Initialize();
        controller->SetEditMode(cmEdit);
        controller->SetContext(active, true, nullptr);
        controller->AttachUndoManager();
    }
    void TearDown() override
    {
        // The controller works on the manager's project, so it goes first, then the manager, and
        // both before the base fixture takes its own things down.
        controller.reset();
        manager.reset();
        SetVisualizerFactory({});
        UnregisterControlTypes();
        SeedProjectTest::TearDown();
    }
    QStringList Rows()
    {
        QStringList rows;
        QAbstractItemModel* model = tree.model();
        // The model is tested in the loop condition, so a view without a model gives an empty
        // list.
        for (int row = 0; model && row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }

    TFakeKR5App app;
    std::unique_ptr<TKRProjectManager> manager;
    TKRProject* active = nullptr;
    TVTFilterableStringTree tree;
    std::unique_ptr<TDeviceRows> controller;
};

TEST_F(ProjectDevicesSeed, ScreenshotShowsTwoDevicesAddedThroughTheActions)
{
    // GTEST_SKIP returns from the test here, before a device is added: on another platform none of
    // the checks below run.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(controller->ExecuteAction(TCtrlKRProjectBase::kActionAddNet, nullptr));
    ASSERT_TRUE(controller->ExecuteAction(TCtrlKRProjectBase::kActionAddNet, nullptr));
    ASSERT_EQ(active->GetAllDevices()->Size(), 2u);

    QStringList names;
    for (quint32 i = 0; i < 2; ++i)
        names << dynamic_cast<IKRObject*>(active->GetAllDevices()->GetByIndex(i))->GetDisplayName();
    // The names were read from the project's list by index, so this compares the order of the rows
    // as well as their texts.
    EXPECT_EQ(Rows(), names);
    QString steps;
    active->GetUndoManager()->DumpSteps(steps, 0);
    EXPECT_TRUE(steps.contains(QStringLiteral("Add 61/NH Device"))) << steps.toStdString();
    // Two adds must leave the caption twice; a count of 1 would mean that they had been merged
    // into one step.
    EXPECT_EQ(steps.count(QStringLiteral("Add 61/NH Device")), 2) << steps.toStdString();

    tree.show();
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("project_devices.png"));
    ASSERT_TRUE(tree.grab().save(path));
    // The temporary byte arrays behind qPrintable live until the end of this statement, long
    // enough for printf.
    std::printf("screenshot: %s\nrows: %s\n", qPrintable(path), qPrintable(Rows().join(QStringLiteral(" | "))));
}

} // namespace

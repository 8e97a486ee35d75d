// A screenshot of the options of a mic/line module of the started program's seed device, as a
// unit browser shows them when the unit is selected.
#include "WizardHostFixture.h"
#include "MicLineUnit.h"

#include "TQuorECContainerKR5.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TUnitOptionsFrm.h"

#include "IOUnit.h"

#include <QDir>
#include <QGuiApplication>
#include <QTreeView>

namespace {
// Adds nothing to its base; it gives the test a suite name of its own.
class UnitOptionsScreenshot : public WizardHostFixture
{
};
} // namespace

TEST_F(UnitOptionsScreenshot, OptionsOfAMicLineModule)
{
    // Under another platform plugin the test is skipped before it adds a unit or writes a picture.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_NE(AddMicLineUnit(device, 40, QStringLiteral("Stage Mic")), nullptr);

    QWidget parent;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    parent.setFont(font);
    parent.resize(780, 660);
    QTreeView view(&parent);
    // The browser needs a view to work on, but the picture is to show the options alone.
    view.hide();
    {
        // The inner scope makes the browser and its container go before the view and the parent
        // widget they were built on.
        TQuorECContainerKR5 container(&parent);
        TQuorEditCtrlInitIOUnitBrowse init;
        init.Control = &view;
        auto browser = std::make_unique<TQuorEditCtrlIOUnitBrowse>(&container, &init);
        browser->Initialize();
        browser->SetEditMode(cmEdit);
        browser->SetBrowseMode(TQuorEditCtrlIOUnitBrowse::bmUnitList);
        browser->SetContext(device->AsKRO()->AsBO(), true, nullptr);
        bool selected = false;
        for (uint32_t i = 0; i < uint32_t(browser->GetRootObjectList()->Size()) && !selected; ++i)
            if (browser->GetCellText(browser->GetObject(nullptr, i), 0) == QStringLiteral("Stage Mic"))
                selected = browser->SelectByIndex(i);
        // The loop stops at the first row that could be selected; without one the picture would
        // show no unit's options.
        ASSERT_TRUE(selected);

        // Owned by `parent`, which deletes it if an assertion leaves the test early.
        auto* frame = new TUnitOptionsFrm(&parent);
        frame->setGeometry(parent.rect());
        frame->SetBrowseController(browser.get());
        frame->EnableFrame();
        parent.show();
        QCoreApplication::processEvents();
        const QImage image = parent.grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("unit_options.png"))));
        // The frame lets go of the browser and is deleted while the browser still lives; then edit
        // mode is switched off.
        frame->SetBrowseController(nullptr);
        delete frame;
        browser->SetEditMode(cmOff);
    }
}

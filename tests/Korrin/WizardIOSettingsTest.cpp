// The set-up wizard's "I/O Settings" page on a seed network device: the IO configuration frame it
// embeds, made afresh each time the tab is shown and gone with the page, and left disabled when
// the page is left.
#include "WizardHostFixture.h"
#include "MicLineUnit.h"

#include "IKRWizardFrame.h"
#include "TIOConfigFrm.h"
#include "TIOOptionsFrm.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TWizKRIOConfigFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPointer>

namespace {

class WizardIOSettings : public WizardHostFixture
{
protected:
    static constexpr int kIOTab = 2;

    void SetUp() override
    {
        WizardHostFixture::SetUp();
        TFrameRegistry::Register<TWizKRIOConfigFrm>();
        host = ShowHost();
        ASSERT_TRUE(host);
    }
    void TearDown() override
    {
        TFrameRegistry::Unregister(TWizKRIOConfigFrm::staticMetaObject);
        WizardHostFixture::TearDown();
    }
    TWizKRIOConfigFrm* ShowPage()
    {
        ShowTab(host, kMonitoringTab);
        return qobject_cast<TWizKRIOConfigFrm*>(ShowTab(host, kIOTab));
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    TWizardFrm* host = nullptr;
};

} // namespace

TEST_F(WizardIOSettings, EachShowingEmbedsAnIOConfigurationFrameThatFillsThePage)
{
    form->resize(1280, 800);
    form->show();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        TWizKRIOConfigFrm* page = ShowPage();
        ASSERT_NE(page, nullptr);
        Pump();
        const QList<TIOConfigFrm*> frames = page->findChildren<TIOConfigFrm*>();
        ASSERT_EQ(frames.size(), 1);
        TIOConfigFrm* frame = frames.front();
        EXPECT_EQ(frame, page->IOConfig);
        EXPECT_EQ(frame->GetLayoutName(), QStringLiteral("TWizKRIOIOCfg"));
        EXPECT_EQ(frame->parentWidget(), page);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->geometry(), page->rect());
        // The page takes no wizard controller from the host.
        EXPECT_EQ(dynamic_cast<IKRWizardFrame*>(page), nullptr);

        QPointer<TWizKRIOConfigFrm> shown(page);
        QPointer<TIOConfigFrm> embedded(frame);
        ShowTab(host, kMonitoringTab);
        EXPECT_TRUE(shown.isNull());
        EXPECT_TRUE(embedded.isNull());
    }
}

TEST_F(WizardIOSettings, LeavingThePageDisablesTheEmbeddedFrame)
{
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    page->IOConfig->EnableFrame();
    ASSERT_TRUE(page->IOConfig->IsInitialized());
    page->DisableFrame();
    EXPECT_FALSE(page->IOConfig->IsInitialized());
    EXPECT_FALSE(page->IsInitialized());
}

// For people to look at: the I/O Settings page of the seed device with a mic/line module, its
// signals listed beside nothing else (the wizard's tree holds the device alone) and the first
// microphone input selected with its options shown.
TEST_F(WizardIOSettings, ScreenshotOfThePageWithASignalSelected)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_NE(AddMicLineUnit(device, 40, QStringLiteral("Stage Mic")), nullptr);
    form->resize(1280, 800);
    form->show();
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    TIOConfigFrm* frame = page->IOConfig;
    EXPECT_EQ(frame->GetViewMode(), 4);
    TQuorEditCtrlIOUnitSignals* signalList = frame->GetSignalsController();
    bool selected = false;
    for (quint32 i = 0; i < quint32(signalList->GetRootObjectList()->Size()) && !selected; ++i)
        if (signalList->GetCellText(signalList->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colOriginalLabel)
                .endsWith(QStringLiteral("Mic 1"))) {
            signalList->ClearSelection(true);
            selected = signalList->SelectByIndex(i);
        }
    ASSERT_TRUE(selected);
    Pump();
    EXPECT_EQ(frame->GetOptionsPanelKind(), TIOConfigFrm::opSignals);
    EXPECT_TRUE(frame->IOOptionsFrame()->isVisibleTo(frame));
    SaveScreenshot("wizard-io-settings.png");
}

// The core's microphone inputs list the level steps of their part: from -6 dB up to the unit's
// "MaxLevelIn" + 24 when the part sets no lower maximum.
TEST_F(WizardIOSettings, TheCoresMicrophoneListsItsLevelSteps)
{
    form->resize(1280, 800);
    form->show();
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    TIOConfigFrm* frame = page->IOConfig;
    TQuorEditCtrlIOUnitSignals* signalList = frame->GetSignalsController();
    bool selected = false;
    for (quint32 i = 0; i < quint32(signalList->GetRootObjectList()->Size()) && !selected; ++i)
        if (signalList->GetCellText(signalList->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colOriginalLabel) ==
            QStringLiteral("Core.Mic 1")) {
            signalList->ClearSelection(true);
            selected = signalList->SelectByIndex(i);
        }
    ASSERT_TRUE(selected);
    Pump();
    QComboBox* levels = frame->IOOptionsFrame()->cbHeadroom250;
    ASSERT_TRUE(levels->isVisibleTo(frame));
    ASSERT_GT(levels->count(), 0);
    EXPECT_EQ(levels->itemData(0).toInt(), -6);
    EXPECT_EQ(levels->itemData(levels->count() - 1).toInt(), 15);
    EXPECT_FALSE(levels->itemText(0).isEmpty());
}

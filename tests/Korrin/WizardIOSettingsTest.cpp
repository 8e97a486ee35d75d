// The set-up wizard's "I/O Settings" page on a seed network device: the IO configuration frame it
// embeds, made afresh each time the tab is shown and gone with the page, and left disabled when
// the page is left.
#include "WizardHostFixture.h"

#include "IKRWizardFrame.h"
#include "TIOConfigFrm.h"
#include "TWizKRIOConfigFrm.h"

#include <QApplication>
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

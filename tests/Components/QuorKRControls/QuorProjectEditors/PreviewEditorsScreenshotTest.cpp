// A person's look at the key preview and the TFT preview as a key's property page shows them: a
// labelled key of a seed fader module drawn as its cap, and under it the TFT designer for the
// key's label property, which holds no TFT view. Saved as a PNG in the working folder; never
// compared with a stored image.
#include "KeyEditorsFixture.h"

#include "TQuorEdit_KeyPreview.h"
#include "TQuorEdit_TFTPreview.h"
#include "TQuorKeyDrawCtrl.h"
#include "TTFTConfigCtrl.h"

#include "TFTDrawingService.h"
#include "TestSupport.h"

#include "TQuorPanel.h"

#include "IKRObject.h"

#include "QuorPropertyManager.h"

#include "TQuorAppBase.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>

using namespace editorstest;

namespace {

using PreviewEditorsScreenshot = KeyEditorsTest;

TEST_F(PreviewEditorsScreenshot, ShowsALabelledSeedKeyAsItsCapAboveTheTFTPreviewWithoutAView)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TEditControllerKeys* keys = Keys();
    Krd_ns::IKey* key = SelectedKey(keys);
    ASSERT_NE(key, nullptr);
    key->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("Label"), QStringLiteral("Talk\\Studio"));

    // The designer draws through the rendering service of the process's application.
    Quorapp::TQuorAppBase drawingApp;
    krtest::TFTDrawingService drawing(drawingApp);
    ASSERT_TRUE(drawing.registered);
    Quorapp::SetProcessQuorApp(&drawingApp);
    {
        host.resize(320, 320);
        host.setAutoFillBackground(true);
        auto* cap = Make<TQuorEdit_KeyPreview>(keys);
        auto* tft = Make<TQuorEdit_TFTPreview>(keys, QStringLiteral("Label"));
        ASSERT_TRUE(cap->SetShown(true));
        ASSERT_TRUE(tft->SetShown(true));
        cap->GetPanel()->setGeometry(10, 10, 300, 88);
        tft->GetPanel()->setGeometry(10, 108, 300, 204);
        cap->GetPanel()->show();
        tft->GetPanel()->show();
        host.show();
        pumpFor(300);
        tft->GetPreview()->Repaint();
        pumpFor(300);
        const QImage shot = host.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString path =
            QDir::current().absoluteFilePath(QStringLiteral("key-and-tft-preview-editors.png"));
        EXPECT_TRUE(shot.save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
        EXPECT_EQ(cap->GetPreview()->GetKeyText(), QStringLiteral("Talk\\Studio"));
        EXPECT_EQ(tft->GetPreview()->GetView(), nullptr);
        editors.clear();
    }
    Quorapp::SetProcessQuorApp(&app);
}

} // namespace

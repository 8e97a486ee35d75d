// The property page of a fader channel of a created project as a person sees it: the seed's frame
// with the audio link (phase box and stereo display) and the audio link list of the channel's
// sources. The picture is looked at, not compared.
#include "ProjectEditorsFixture.h"

#include "TQuorEdit_AudioLink.h"
#include "TQuorEdit_AudioLinkMulti.h"
#include "TQuorAudioLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace editortest;

namespace {

class LinkEditorsScreenshot : public ProjectEditorsFixture
{
};

TEST_F(LinkEditorsScreenshot, TheFaderChannelsPropertyPageWithItsSourceLinks)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    Krd_ns::TFaderCh* channel = OpenFaderChannel(0);
    ASSERT_NE(channel, nullptr);
    // A stereo master source with its phase turned, and a second source for the list.
    channel->Source().SetFromAudioID(MasterSource(2, 0));
    channel->Source().SetPhase(true);
    AudioOf(channel, "AltSource")->SetFromAudioID(MasterSource(3, 0));
    window->setWindowTitle(QStringLiteral("Fader channel"));
    window->show();
    container->SetActive(false);
    container->SetActive(true);
    auto* list = Editor<TQuorEdit_AudioLinkMulti>();
    ASSERT_NE(list, nullptr);
    list->SelectRow(1);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    auto* audio = Editor<TQuorEdit_AudioLink>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->GetPhaseBox()->isVisible());
    EXPECT_TRUE(audio->GetPhaseBox()->isChecked());
    const QImage picture = window->grab().toImage();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("linkEditorsScreenshot.png"));
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    std::printf("saved %s\n", qPrintable(path));
}

} // namespace

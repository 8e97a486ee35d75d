// The snapshot channels of a device on a seed-database project with their mapping to the fader
// channels of two mixers, shown in a real tree view through the controller; under an X server
// the window is saved as a picture for a person to look at, and it must differ from the same
// view without channels.
#include "ControllerViewFixture.h"

#include "TEditControllerChMapping.h"

#include "FaderCh.h"
#include "IMixerSnapshotChannel.h"

#include "BOBaseVector.h"
#include "BVVector.h"

#include <QImage>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using ChannelMappingView = ControllerViewFixture<>;

TEST_F(ChannelMappingView, ScreenshotOfMappedChannels)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as channelMappingScreenshot)";
    TNetDevice* device = AddNetDevice(QStringLiteral("Studio"));
    ASSERT_NE(device, nullptr);
    std::vector<TVirtualMixer*> mixers{AddVirtualMixer(device), AddVirtualMixer(device)};
    ASSERT_NE(mixers[0], nullptr);
    ASSERT_NE(mixers[1], nullptr);
    SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Mixer 1"), QStringLiteral("Mixer 2")});
    view.resize(520, 240);
    Open<TEditControllerChMapping>(device->GetMixerSnapshotChannelList()->GetBlockObject());
    view.show();
    const QImage empty = view.grab().toImage();

    std::vector<quint16> faderChannels;
    const char* labels[] = {"Mic 1", "Mic 2", "Guest"};
    for (const char* label : labels) {
        auto* channel = dynamic_cast<TFaderCh*>(mixers[0]->AddFaderChannel(Bo_ns::BO_END_POS));
        ASSERT_NE(channel, nullptr) << label;
        ASSERT_EQ(channel->SetPropText(QStringLiteral("Label"), QString::fromLatin1(label)), 1);
        faderChannels.push_back(quint16(channel->GetID()));
    }
    Bo_ns::IBOBaseVector* channels = device->GetMixerSnapshotChannelList();
    channels->Resize(4);
    device->UpdateMixerSnapshotChannels();
    const char* names[] = {"Host", "Co-host", "Caller", "Spare"};
    for (quint32 i = 0; i < 4; ++i) {
        auto* channel = dynamic_cast<IMixerSnapshotChannel*>(channels->GetByIndex(i));
        ASSERT_NE(channel, nullptr);
        channel->AsKRO()->AsEditObject()->SetName(QString::fromLatin1(names[i]));
        if (i < faderChannels.size())
            (*channel->GetChannelIDs())[0] = faderChannels[i];
    }
    (*dynamic_cast<IMixerSnapshotChannel*>(channels->GetByIndex(3))->GetChannelIDs())[1] = 999;
    controller->UpdateObjectsList();
    EXPECT_EQ(Column(2), (QStringList{QStringLiteral("Mic 1"), QStringLiteral("Mic 2"), QStringLiteral("Guest"),
                                      QStringLiteral("(none)")}));
    EXPECT_EQ(Cell(3, 3), QStringLiteral("(unknown)"));

    const QString path = SavePicture(QStringLiteral("channel_mapping.png"));
    ASSERT_FALSE(path.isEmpty());
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_NE(shot.convertToFormat(empty.format()), empty);
    std::printf("rows: %s\n", qPrintable(Column(1).join(QStringLiteral(" | "))));
}

} // namespace

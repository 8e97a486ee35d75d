// The fader channels of a mixer on a device of a seed-database project, shown in a real tree
// view through the controller; under an X server the window is saved as a picture for a person
// to look at, and it must differ from the same view without channels.
#include "ControllerViewFixture.h"

#include "TEditControllerFaderChs.h"

#include "FaderCh.h"
#include "KRRedirector.h"

#include <QImage>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using FaderChannelsView = ControllerViewFixture<>;

TEST_F(FaderChannelsView, ScreenshotOfLabelledChannels)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as faderChannelsScreenshot)";
    TNetDevice* device = AddNetDevice(QStringLiteral("Studio"));
    ASSERT_NE(device, nullptr);
    TVirtualMixer* mixer = AddVirtualMixer(device);
    ASSERT_NE(mixer, nullptr);
    SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Source"), QStringLiteral("Pool")});
    view.resize(520, 300);
    Open<TEditControllerFaderChs>(mixer->GetFaderChannels()->AsBlockObject());
    controller->SetFilter(2, QString());
    view.show();
    const QImage empty = view.grab().toImage();

    const char* labels[] = {"Mic 1", "Mic 2", "Guest", "Phone", "CD 1", "Playout"};
    for (const char* label : labels) {
        ASSERT_TRUE(Trigger(1)) << label;
        auto* channel = dynamic_cast<TFaderCh*>(controller->GetSelectedObject());
        ASSERT_NE(channel, nullptr) << label;
        ASSERT_EQ(channel->SetPropText(QStringLiteral("Label"), QString::fromLatin1(label)), 1);
    }
    auto* guest = dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(2));
    ASSERT_NE(guest, nullptr);
    ASSERT_EQ(guest->SetPropBool(QStringLiteral("Pagebreak"), true), 1);
    controller->UpdateObjectsList();
    EXPECT_EQ(Cell(3, 1), dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(3))->AsEditObject()->GetName());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Fader Channel"));

    const QString path = SavePicture(QStringLiteral("fader_channels.png"));
    ASSERT_FALSE(path.isEmpty());
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_NE(shot.convertToFormat(empty.format()), empty);
    std::printf("rows: %s\n", qPrintable(Column(1).join(QStringLiteral(" | "))));
}

} // namespace

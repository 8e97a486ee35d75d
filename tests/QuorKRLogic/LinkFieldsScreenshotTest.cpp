// Under an X server: the audio, logic and pot link fields of an output-function condition of a
// seed-database device, bound to a source each; one logic field shows a source of another device.
#include "ControllerViewFixture.h"

#include "AudioIDFixture.h"

#include "TQuorAudioLink.h"
#include "TQuorLogicLink.h"
#include "TQuorPotLink.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IBaseDevice.h"
#include "ILogicProviderID.h"
#include "IPotProviderID.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "PotID.h"
#include "VirtualMixer.h"

#include "BOBaseVector.h"

#include <QDir>
#include <QFont>
#include <QLabel>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Fills audio, logic and pot IDs inside output-function conditions and checks that link fields
// bound to them show the matching text. The helpers add the conditions, fetch their ID properties
// by name and find a usable logic source on a device. The IDs get their values before the fields
// receive them, so each field reads a finished source. The panel is grabbed into a PNG after the
// text checks.
class LinkFieldsView : public ControllerViewFixture<>
{
protected:
    // Each call appends a new output function, so two calls give two separate conditions. A failed
    // cast on the way ends in null.
    static TOFCondition* MakeCondition(TNetDevice* device)
    {
        auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
        auto* fct = audio ? dynamic_cast<TOutputFct*>(
                                audio->GetVector(TAudio::OutputFcts)->InsertNew(Bo_ns::BO_END_POS))
                          : nullptr;
        auto* conditions = fct ? dynamic_cast<TKRObjectVec*>(fct->GetConditions()) : nullptr;
        if (!conditions)
            return nullptr;
        // Index 0 must exist for the return below, whether or not the new output function came
        // with a condition.
        if (conditions->Size() == 0)
            conditions->InsertNew(Bo_ns::BO_END_POS);
        return dynamic_cast<TOFCondition*>(conditions->GetByIndex(0));
    }
    template <class T> static T* ValueOf(IKRObject* object, const char* name)
    {
        // A property of another type, or none, comes back as null, which the test asserts on.
        return dynamic_cast<T*>(object->AsPropertyManager()->GetPropObject(QString::fromLatin1(name)));
    }
    // The first source of the device's first logic provider that has one.
    static quint32 LogicSource(IBaseDevice* device)
    {
        // Probes provider numbers 0 to 29 and passes over gaps and unassigned IDs. Zero means that
        // nothing was found.
        for (quint32 n = 0; n < 30; ++n)
            if (TLogicProviderID* provider = device->GetDeviceLogicProvider(n))
                if (provider->GetLogicID().IsAssigned())
                    return provider->GetLogicID().GetValue();
        return 0;
    }
};

TEST_F(LinkFieldsView, ScreenshotOfAConditionsSources)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as linkFieldsScreenshot)";
    TNetDevice* studio = AddNetDevice(QStringLiteral("Studio"));
    TNetDevice* remote = AddNetDevice(QStringLiteral("Remote"));
    ASSERT_NE(studio, nullptr);
    ASSERT_NE(remote, nullptr);
    TVirtualMixer* mixer = AddVirtualMixer(studio);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    auto* channel = dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(0));
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic 1")), 1);
    TOFCondition* condition = MakeCondition(studio);
    ASSERT_NE(condition, nullptr);
    auto* audioSource = ValueOf<TAudioID>(condition, "Source1");
    auto* logicSource = ValueOf<TLogicID>(condition, "Condition");
    auto* potSource = ValueOf<TPotID>(condition, "Pot1");
    ASSERT_NE(audioSource, nullptr);
    ASSERT_NE(logicSource, nullptr);
    ASSERT_NE(potSource, nullptr);

    // The sources, as the owners write what the fields took.
    // A stereo source of the device (the seed device itself has no IO units yet).
    krtest::TAudioSource stereo(studio, {TAudioIDCreationInfo(AT_OUTPUTFCT, AF_STEREO, 1, false)}, 41);
    audioSource->SetFromAudioID(*stereo.GetAudioID(0, 0));
    ASSERT_TRUE(audioSource->IsAssigned());
    const quint32 local = LogicSource(studio);
    const quint32 foreign = LogicSource(remote);
    ASSERT_NE(local, 0u);
    ASSERT_NE(foreign, 0u);
    logicSource->SetValue(local);
    // A second condition keeps this ID apart from logicSource, so storing the foreign value leaves
    // the local one in place.
    TLogicID* far = ValueOf<TLogicID>(MakeCondition(studio), "Condition");
    ASSERT_NE(far, nullptr);
    far->SetValue(foreign);
    IPotProviderID* channelPot = channel->GetPotProvider(false);
    ASSERT_NE(channelPot, nullptr);
    // The device ID goes in the top 8 bits above a 24-bit address: device 3 with address 0x101
    // gives 0x03000101. The cast keeps the shift unsigned.
    potSource->SetValue((quint32(studio->GetID()) << 24) | channelPot->GetAddress());
    ASSERT_TRUE(potSource->IsAssigned());

    // Declared before the fields, so they are destroyed first and leave their parent. In the other
    // order the panel would delete objects that live on the stack. The labels are on the heap and
    // go with the panel.
    QWidget panel;
    panel.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    panel.resize(420, 150);
    const char* captions[] = {"Audio source", "Logic source", "Logic source elsewhere", "Pot"};
    TQuorAudioLink audio(&panel);
    TQuorLogicLink logic(&panel);
    TQuorLogicLink farLogic(&panel);
    TQuorPotLink pot(&panel);
    QWidget* fields[] = {&audio, &logic, &farLogic, &pot};
    // Rows are 32 pixels apart; the last starts at 10 + 3 * 32 = 106 and ends at 128, inside the
    // panel's 150.
    for (int row = 0; row < 4; ++row) {
        auto* label = new QLabel(QString::fromLatin1(captions[row]), &panel);
        label->setGeometry(8, 10 + row * 32, 150, 22);
        fields[row]->setGeometry(160, 10 + row * 32, 250, 22);
    }
    audio.SetAudioID(audioSource);
    audio.SetShowStereo(true);
    logic.SetLogicID(logicSource);
    farLogic.SetLogicID(far);
    pot.SetPotID(potSource);
    // The expected text comes from the ID itself, so a change in its wording does not break the
    // check.
    EXPECT_EQ(audio.text(), audioSource->GetFullDisplayName(false, false, false));
    // The device name is put in front for the foreign source alone.
    EXPECT_FALSE(logic.text().startsWith(QStringLiteral("Remote.")));
    EXPECT_TRUE(farLogic.text().startsWith(QStringLiteral("Remote.")));
    EXPECT_EQ(pot.text(), potSource->GetDescription(0, false));

    panel.show();
    // Lets pending show and layout events run before the grab.
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("link_fields.png"));
    ASSERT_TRUE(panel.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    // The cast is unchecked, so an entry added to fields has to be a QLineEdit.
    for (QWidget* field : fields)
        std::printf("%s\n", qPrintable(static_cast<QLineEdit*>(field)->text()));
}

} // namespace

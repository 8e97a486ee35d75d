// The catalogue of the mixer-side controllers: each kind makes its class through the factory,
// the class reports that kind back (the clipboard re-creates controllers by it) and names its
// elements as the undo captions and placeholders show them.
#include "ControllerViewFixture.h"

#include "KRControllerKinds.h"
#include "TKRCtrlFactory.h"

#include <cstdio>

using namespace krlogictest;

namespace {

using MixerCatalogue = ControllerViewFixture<>;

TEST_F(MixerCatalogue, EachKindMakesItsClassWithItsElementName)
{
    const struct
    {
        uint32_t kind;
        const char* className;
        const char* elementName;
    } cases[] = {
        {kCtrlKindFaderChs, "TEditControllerFaderChs", "Fader Channel"},
        {kCtrlKindInputPool, "TEditControllerInputPool", "Input Pool"},
        {kCtrlKindVMixers, "TEditControllerVMixers", "Virtual Mixer"},
        {kCtrlKindMixing, "TEditControllerMixing", "Bus"},
        {kCtrlKindTalkback, "TEditControllerTalkback", "Talkback"},
        {kCtrlKindChAssFCh, "TEditControllerChAssFCh", "Ch Assignment Source"},
        {kCtrlKindChAssFader, "TEditControllerChAssFader", "Ch Assignment Dest"},
    };
    for (const auto& c : cases) {
        char kindText[16];
        std::snprintf(kindText, sizeof kindText, "0x%08X", c.kind);
        SCOPED_TRACE(kindText);
        TQuorEditCtrlBaseInit init;
        init.Control = &view;
        IQuorEditController* made = factory.CreateController(&container, c.kind, &init);
        ASSERT_NE(made, nullptr);
        TQuorEditControllerBase* controller = made->GetSelf();
        EXPECT_EQ(controller->GetClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(controller->GetControllerTypeID(), c.kind);
        EXPECT_EQ(controller->GetElementName(), QString::fromLatin1(c.elementName));
        EXPECT_TRUE(factory.ReleaseController(&container, made));
    }
}

TEST_F(MixerCatalogue, KindsOutsideTheRangeMakeNothing)
{
    for (uint32_t kind : {0x01120002u, 0x01120083u}) {
        TQuorEditCtrlBaseInit init;
        EXPECT_EQ(factory.CreateController(&container, kind, &init), nullptr) << std::hex << kind;
    }
}

} // namespace

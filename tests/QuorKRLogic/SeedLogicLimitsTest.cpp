// The seed's controller gives a device the limits of its pot controls, control links and bus
// objects, so a user can add them on a device made from the seed database.
#include "SeedLogicDeviceTest.h"

#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"
#include "TKRCtrlFactory.h"

#include "Logic.h"

namespace {

using namespace krlogictest;
using namespace Krd_ns;

class SeedLogicLimits : public SeedLogicDeviceTest
{
};

TEST_F(SeedLogicLimits, TheSeedsControllerLetsAUserAddPotControlsAndControlLinks)
{
    const struct
    {
        const char* key;
        quint32 expected;
    } cases[] = {{"RESOURCE.MAX_POTCONTROLS_ENH", 20},
                 {"RESOURCE.MAX_CONTROL_LINKS", 32},
                 {"RESOURCE.MAX_CONTROL_LINK_CONDITIONS", 8},
                 {"RESOURCE.MAX_BUS_OBJECTS", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(logic->GetConst(QString::fromLatin1(c.key), nullptr, 0), c.expected);
    }

    TKRCtrlFactory factory;
    for (const uint32_t kind : {kCtrlKindPotCtrl, kCtrlKindControlLink}) {
        SCOPED_TRACE(kind);
        TQuorEditCtrlBaseInit init;
        IQuorEditController* made = factory.CreateController(nullptr, kind, &init);
        auto* controller = dynamic_cast<TEditControllerKRBOBase*>(made);
        ASSERT_NE(controller, nullptr);
        controller->SetEditMode(cmEdit);
        IKRObjectVec* list = kind == kCtrlKindPotCtrl ? logic->GetPotControls() : logic->GetControlLinks();
        controller->SetContext(list->AsBaseObjectVector()->GetBlockObject(), true, nullptr);
        EXPECT_TRUE(controller->IsActionEnabled(1, nullptr));
        EXPECT_TRUE(factory.ReleaseController(nullptr, made));
    }
}

} // namespace

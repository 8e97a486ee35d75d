// The hosts of editor containers in a started program on the seed database: the container's own
// controller is the property-manager controller, which lists the container's information object,
// so a frame without editors says so in words (the set-up page's test shows them).
#include "WizardHostFixture.h"

#include "TEditControllerPropMan.h"
#include "TIOOptionsFrm.h"
#include "TQuorEditorContainer.h"
#include "TWizKRSysSettingsFrm.h"

#include <memory>

namespace {

using EditorContainerHosts = WizardHostFixture;

void ExpectInformationInWords(TQuorEditorContainer* editors)
{
    ASSERT_NE(editors, nullptr);
    ASSERT_NE(editors->GetController(), nullptr);
    // The one-object list of the property-manager controller is the information object whose
    // texts the container shows.
    EXPECT_EQ(editors->GetController()->GetControllerTypeID(), TEditControllerPropMan::kControllerTypeID);
}

} // namespace

TEST_F(EditorContainerHosts, TheIOOptionsFramesFaderChannelEditorsSpeakInWords)
{
    auto frame = std::make_unique<TIOOptionsFrm>();
    ExpectInformationInWords(frame->GetEditorContainer());
}

TEST_F(EditorContainerHosts, TheGuidedSetUpsCategoryEditorsSpeakInWords)
{
    auto page = std::make_unique<TWizKRSysSettingsFrm>();
    ExpectInformationInWords(page->GetCategoryEditor());
}

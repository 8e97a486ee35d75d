// The hosts of editor containers in a started program on the seed database: the container's own
// controller is the property-manager controller, which holds the container's information texts,
// so a frame without editors says so in words.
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
    EXPECT_EQ(editors->GetController()->GetControllerTypeID(), TEditControllerPropMan::kControllerTypeID);
    const struct
    {
        const char* property;
        const char* text;
    } texts[] = {
        {"LabelNoSel", "Please select an element"},
        {"LabelNoProps", "This element has no options"},
        {"LabelNoPropsEd", "No element property to show"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(editors->GetController()->GetSelectedPropText(QLatin1StringView(t.property)),
                  QLatin1StringView(t.text))
            << t.property;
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

// The set-up wizard's host of a network device in the started main window: its five tabs, the
// caption of the selected device, the pages made and freed by the tab changes, and the page
// base's element handling (cue add and split kept exclusive, a talkback condition that clears its
// dim boxes, the colours of the source fields) on the monitoring page of a seed device.
#include "WizardHostFixture.h"

#include "IKRWizardFrame.h"
#include "ISubFrameContainer.h"
#include "KRClasses.h"
#include "TEditControllerWizard.h"
#include "TQuorEdit_Label.h"

#include "BVarString2.h"
#include "Colortools.h"

#include <QLabel>
#include <QPointer>

namespace {

using WizardHost = WizardHostFixture;

} // namespace

TEST_F(WizardHost, ListsItsFivePagesAndLeavesThePageAreaOfAnUnbuiltPageEmpty)
{
    // Interface identities as other modules know them.
    EXPECT_EQ(IKRWizardFrame::IID, QUuid(QStringLiteral("{1FEEF9DC-70A3-4CD4-9BBE-3F7491439E3C}")));
    EXPECT_EQ(ISubFrameContainer::IID, QUuid(QStringLiteral("{44314FB4-44FC-497C-96DD-B8482707C26B}")));

    TWizardFrm* host = ShowHost();
    ASSERT_TRUE(host);
    const char* captions[] = {"Hardware", "System Settings", "I/O Settings", "Monitoring", "Buses"};
    ASSERT_EQ(host->WizardTabs->count(), int(std::size(captions)));
    for (int i = 0; i < host->WizardTabs->count(); ++i)
        EXPECT_EQ(host->WizardTabs->tabText(i), captions[i]) << i;
    EXPECT_TRUE(host->PanelHelp->isHidden());
    EXPECT_EQ(host->GetHintControl(), host->HelperTextEditor);

    // A page whose class is not registered (the fixture registers the monitoring page only)
    // leaves the area empty, while the monitoring page is made.
    EXPECT_EQ(host->WizardTabs->currentIndex(), 0);
    EXPECT_EQ(host->GetSubFrameManager()->CurrentPage(), nullptr);
    for (int tab : {1, 2, 4})
        EXPECT_EQ(ShowTab(host, tab), nullptr) << tab;
    TBaseFrame* page = ShowTab(host, kMonitoringTab);
    ASSERT_TRUE(qobject_cast<TWizKRMonitoringFrm*>(page));
    EXPECT_EQ(page->parentWidget(), host->WMainPanel);
    EXPECT_TRUE(page->objectName().startsWith(QStringLiteral("Wizard_TWizKRMonitoringFrm_")));
}

// The caption names the selected device on every enable, also after a rename.
TEST_F(WizardHost, TheCaptionFollowsTheDeviceOnEveryEnable)
{
    TWizardFrm* host = ShowHost();
    ASSERT_TRUE(host);
    const QString name = device->AsKRO()->GetDisplayName();
    EXPECT_EQ(host->GetCaption(), QStringLiteral("Plemora \"") + name + u'"');
    EXPECT_EQ(host->GetDevice(), static_cast<Krd_ns::IBaseDevice*>(device));

    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio 2"));
    ASSERT_NE(device->AsKRO()->GetDisplayName(), name);
    ASSERT_TRUE(form->ShowFrame(nullptr));
    ASSERT_EQ(ShowHost(), host) << "the cached host is shown again";
    EXPECT_EQ(host->GetCaption(), QStringLiteral("Plemora \"") + device->AsKRO()->GetDisplayName() + u'"');
    EXPECT_TRUE(host->GetCaption().contains(QStringLiteral("Studio 2")));
}

// Each tab change frees the shown page; the next one is new and reads what the device holds now.
TEST_F(WizardHost, ATabChangeFreesThePageAndTheNextOneReadsTheDeviceAfresh)
{
    MakeMonitoringElements();
    TWizardFrm* host = ShowHost();
    ASSERT_TRUE(host);
    QPointer<TWizKRMonitoringFrm> first = ShowMonitoring(host);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWizardController(), &host->WizardController());
    EXPECT_EQ(first->GetDevice(), static_cast<Krd_ns::IBaseDevice*>(device));
    auto* cue = Child<QCheckBox>(first, "SPK1_CUETO");
    ASSERT_TRUE(cue);
    EXPECT_FALSE(cue->isChecked());

    // Behind the page's back.
    ASSERT_TRUE(Data()->BindKey(QStringLiteral("WIZARD_MON_SPK1_CUETO"), true));
    ShowTab(host, 0);
    EXPECT_TRUE(first.isNull()) << "the page goes with its tab";
    TWizKRMonitoringFrm* second = ShowMonitoring(host);
    ASSERT_TRUE(second);
    auto* again = Child<QCheckBox>(second, "SPK1_CUETO");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isChecked());

    // Leaving the device's host keeps the page, disabled; the host's controller is let go with it.
    ASSERT_TRUE(form->ShowFrame(nullptr));
    EXPECT_FALSE(second->IsInitialized());
}

// Cue add and cue split of a monitor exclude each other: what the boxes show and the device holds
// after one click.
TEST_F(WizardHost, CueAddAndCueSplitOfAMonitorExcludeEachOther)
{
    MakeMonitoringElements();
    const QString addKey = QStringLiteral("WIZARD_MON_SPK1_CUETO");
    const QString splitKey = QStringLiteral("WIZARD_MON_SPK1_CUESPLIT");
    struct TCase
    {
        const char* What;
        bool Add, Split;
        const char* Clicked;
        bool AddAfter, SplitAfter;
    } cases[] = {
        {"split checked while add is checked unchecks add", true, false, "SPK1_CUESPLIT", false, true},
        {"split checked while add is unchecked", false, false, "SPK1_CUESPLIT", false, true},
        {"split unchecked while add is checked keeps add", true, true, "SPK1_CUESPLIT", true, false},
        {"add checked while split is checked unchecks split", false, true, "SPK1_CUETO", true, false},
        {"a dim box leaves the cue boxes alone", true, false, "SPK1_TALK1_DIM1", true, false},
    };
    TWizardFrm* host = ShowHost();
    ASSERT_TRUE(host);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Data()->BindKey(addKey, c.Add));
        ASSERT_TRUE(Data()->BindKey(splitKey, c.Split));
        ShowTab(host, 0);
        TWizKRMonitoringFrm* page = ShowMonitoring(host);
        ASSERT_TRUE(page);
        auto* add = Child<QCheckBox>(page, "SPK1_CUETO");
        auto* split = Child<QCheckBox>(page, "SPK1_CUESPLIT");
        auto* clicked = Child<QCheckBox>(page, c.Clicked);
        ASSERT_TRUE(add && split && clicked);
        ASSERT_EQ(add->isChecked(), c.Add);
        ASSERT_EQ(split->isChecked(), c.Split);
        clicked->setEnabled(true);
        clicked->click();
        EXPECT_EQ(Data()->IsKeyBound(addKey), c.AddAfter);
        EXPECT_EQ(Data()->IsKeyBound(splitKey), c.SplitAfter);
        EXPECT_EQ(add->isChecked(), c.AddAfter);
        EXPECT_EQ(split->isChecked(), c.SplitAfter);
    }
    // The talkback speaker's cue add has no partner.
    TWizKRMonitoringFrm* page = ShowMonitoring(host);
    auto* talkback = Child<QCheckBox>(page, "TBSPK_CUETO");
    ASSERT_TRUE(talkback);
    talkback->setVisible(true);
    ASSERT_TRUE(Data()->BindKey(addKey, true));
    talkback->click();
    EXPECT_TRUE(Data()->IsKeyBound(QStringLiteral("WIZARD_MON_TBSPK_CUETO")));
    EXPECT_TRUE(Data()->IsKeyBound(addKey));
}

// A talkback condition chosen, changed or removed is written, and both dim boxes of its row are
// cleared, each writing false; the boxes are enabled exactly while the row has a condition.
TEST_F(WizardHost, ATalkbackConditionChangeWritesItAndClearsTheRowsDimBoxes)
{
    MakeMonitoringElements();
    const QString dim1 = QStringLiteral("WIZARD_MON_SPK1_TALK1_DIM1");
    const QString dim2 = QStringLiteral("WIZARD_MON_SPK1_TALK1_DIM2");
    TWizardFrm* host = ShowHost();
    ASSERT_TRUE(host);
    const Krd_ns::TLogicID first(SwitchValue(40), 0u);
    const Krd_ns::TLogicID second(SwitchValue(41), 0u);
    struct TCase
    {
        const char* What;
        Krd_ns::ILogicID* Chosen;
        quint32 Written;
    } cases[] = {
        {"chosen", const_cast<Krd_ns::TLogicID*>(&first), first.GetValue()},
        {"changed", const_cast<Krd_ns::TLogicID*>(&second), second.GetValue()},
        {"removed", Krd_ns::EmptyLogicID(), 0u},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Data()->BindKey(dim1, true));
        ASSERT_TRUE(Data()->BindKey(dim2, true));
        ShowTab(host, 0);
        TWizKRMonitoringFrm* page = ShowMonitoring(host);
        ASSERT_TRUE(page);
        auto* condition = Child<TQuorLogicLink>(page, "SPK1_COND1");
        auto* box1 = Child<QCheckBox>(page, "SPK1_TALK1_DIM1");
        auto* box2 = Child<QCheckBox>(page, "SPK1_TALK1_DIM2");
        ASSERT_TRUE(condition && box1 && box2);
        ASSERT_TRUE(box1->isChecked() && box2->isChecked());
        // As the logic-source pop-up assigns a choice.
        condition->AssignLogicID(c.Chosen, true);
        EXPECT_EQ(Data()->GetLogicIDByKey(QStringLiteral("WIZARD_MON_SPK1_COND1")).GetValue(), c.Written);
        EXPECT_FALSE(Data()->IsKeyBound(dim1));
        EXPECT_FALSE(Data()->IsKeyBound(dim2));
        EXPECT_FALSE(box1->isChecked());
        EXPECT_FALSE(box2->isChecked());
        EXPECT_EQ(box1->isEnabled(), c.Written != 0);
        EXPECT_EQ(box2->isEnabled(), c.Written != 0);
        EXPECT_EQ(condition->GetLogicID()->GetValue(), c.Written) << "the field shows the device's value";
    }
}

// Source fields that still want a value are drawn in the info colour, the others in the button
// face: as the page shows the row, and after a choice in the row.
TEST_F(WizardHost, SourceFieldsThatWantAValueAreDrawnInTheInfoColour)
{
    MakeMonitoringElements();
    const QString conditionKey = QStringLiteral("WIZARD_MON_SPK1_COND1");
    const QString sourceKey = QStringLiteral("WIZARD_MON_SPK1_SOURCE1");
    const Krd_ns::TLogicID logic(SwitchValue(40), 0u);
    const Krd_ns::TAudioID audio(0x09000007u, 0u);
    const Krd_ns::TLogicID noLogic(0u, 0u);
    const Krd_ns::TAudioID noAudio(0u, 0u);
    struct TCase
    {
        const char* What;
        bool Condition, Source;
        Quorpaint_ns::TColor ConditionColor, SourceColor;
    } cases[] = {
        {"neither", false, false, Quorpaint_ns::clBtnFace, Quorpaint_ns::clBtnFace},
        {"a source without a condition", false, true, Quorpaint_ns::clInfoBk, Quorpaint_ns::clBtnFace},
        {"a condition without a source", true, false, Quorpaint_ns::clBtnFace, Quorpaint_ns::clInfoBk},
        {"both", true, true, Quorpaint_ns::clBtnFace, Quorpaint_ns::clBtnFace},
    };
    TWizardFrm* host = ShowHost();
    ASSERT_TRUE(host);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Data()->SetLogicIDByKey(conditionKey, c.Condition ? logic : noLogic));
        ASSERT_TRUE(Data()->SetAudioIDByKey(sourceKey, c.Source ? audio : noAudio));
        ShowTab(host, 0);
        TWizKRMonitoringFrm* page = ShowMonitoring(host);
        ASSERT_TRUE(page);
        EXPECT_EQ(EditBackground(Child<TQuorLogicLink>(page, "SPK1_COND1")), c.ConditionColor);
        EXPECT_EQ(EditBackground(Child<TQuorAudioLink>(page, "SPK1_SOURCE1")), c.SourceColor);
    }

    // The row shows a source without a condition; choosing one makes both fields plain.
    ASSERT_TRUE(Data()->SetLogicIDByKey(conditionKey, noLogic));
    ShowTab(host, 0);
    TWizKRMonitoringFrm* page = ShowMonitoring(host);
    auto* condition = Child<TQuorLogicLink>(page, "SPK1_COND1");
    ASSERT_EQ(EditBackground(condition), Quorpaint_ns::clInfoBk);
    condition->AssignLogicID(const_cast<Krd_ns::TLogicID*>(&logic), true);
    EXPECT_EQ(EditBackground(condition), Quorpaint_ns::clBtnFace);
    EXPECT_EQ(EditBackground(Child<TQuorAudioLink>(page, "SPK1_SOURCE1")), Quorpaint_ns::clBtnFace);
    // Removing the source leaves the condition waiting for one.
    auto* source = Child<TQuorAudioLink>(page, "SPK1_SOURCE1");
    Krd_ns::TAudioID empty(0u, 0u);
    source->AssignAudioID(&empty, true);
    EXPECT_EQ(Data()->GetAudioIDByKey(sourceKey).GetValue(), 0u);
    EXPECT_EQ(EditBackground(source), Quorpaint_ns::clInfoBk);
    EXPECT_EQ(EditBackground(condition), Quorpaint_ns::clBtnFace);
}

// Configuration-control actions driving a form control: linking, events,
// conditions, statements over the edited object and the control, and the
// items a data source offers.
#include "HWTestObjects.h"
#include "TestConfigControl.h"

#include "HWConfigControlAction.h"
#include "XMLImport.h"

#include "ListObject.h"

namespace {

using namespace hwtest;

// Each test imports its own rules, then links a control or sets the context, fires events by
// number and reads the effect from Gain or from the calls the control recorded.
class HWConfigActions : public THWImportTest
{
protected:
    void SetUp() override
    {
        THWImportTest::SetUp();
        contextObject = std::make_unique<TTestUnit>(nullptr, 3, u"Ctx");
        context = contextObject.get();
        // The expected values in the tests start from this 2, for example 2 + 5 = 7 after a change
        // event.
        context->SetPropInt32(QStringLiteral("Gain"), 2);
    }
    // Imports the rules with the event names and a few parts and key terms; the data set becomes active.
    void Import(const QString& actions)
    {
        // The rules of the test take the place of %1. Events are fired by the values defined here:
        // 1 click, 2 change, 4 initialisation. PARTTYPE.NONE is a term without a DEFINE, which is
        // why it later shows up with an undefined value.
        WriteFile(QStringLiteral("master.xml"),
                  QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>"
                                 "<DEFINE type=\"ConfigActionEvent\" Name=\"caClick\" Value=\"1\"/>"
                                 "<DEFINE type=\"ConfigActionEvent\" Name=\"caChange\" Value=\"2\"/>"
                                 "<DEFINE type=\"ConfigActionEvent\" Name=\"caInit\" Value=\"4\"/>"
                                 "<DEFINE type=\"PartType\" Name=\"Strip\" Value=\"20\"/>"
                                 "<DEFINE type=\"Mode\" Name=\"Wide\" Value=\"7\"/>"
                                 "<PART typeid=\"20\" name=\"Fader Strip\"/>"
                                 "<RELATIONS><RELATION key=\"MODES\" terms=\"MODE.WIDE,PARTTYPE.STRIP,PARTTYPE.NONE\"/>"
                                 "</RELATIONS>%1</XML>")
                      .arg(actions));
        TXMLImport import(root, dir.path());
        ASSERT_EQ(import.Import(), hisOk) << Messages().join(u'\n').toStdString();
        db->SetActiveDataSet(root->GetID());
    }
    THWConfigControlAction* Action(const char* link)
    {
        return root->ConfigControlActions().GetAction(QString::fromLatin1(link));
    }
    qint32 Gain() { return context->GetPropInt32(QStringLiteral("Gain")); }

    void TearDown() override
    {
        // The edited object goes before the base fixture's teardown, the reverse of SetUp().
        contextObject.reset();
        THWImportTest::TearDown();
    }

    std::unique_ptr<TTestUnit> contextObject;
    // Points into contextObject without owning it, so it is valid only until TearDown().
    TTestUnit* context = nullptr;
};

TEST_F(HWConfigActions, LinkingReleasesThePreviousControlAndSetsTheContext)
{
    Import(QStringLiteral("<CONFIGACTION link=\"Mode\" event=\"caClick\" condition=\"1\" action=\"1\"/>"));
    // The rule says "Mode", the controls "mode" and "MODE": links are matched without regard to
    // case.
    hwtest::TTestControl first(QStringLiteral("mode"));
    hwtest::TTestControl second(QStringLiteral("MODE"));
    hwtest::TTestControl unknown(QStringLiteral("Other"));
    EXPECT_TRUE(db->FindConfigControlAction(&first));
    EXPECT_FALSE(db->FindConfigControlAction(&unknown));
    EXPECT_FALSE(db->LinkConfigControl(&unknown, context));
    EXPECT_EQ(unknown.action, nullptr);

    ASSERT_TRUE(db->LinkConfigControl(&first, context));
    THWConfigControlAction* action = Action("MODE");
    EXPECT_EQ(first.action, action);
    EXPECT_EQ(action->GetControl(), &first);
    EXPECT_EQ(action->GetContext(), static_cast<IQuorClass*>(context));

    // An action holds one control at a time, so linking the second releases the first. A null
    // context is accepted.
    ASSERT_TRUE(db->LinkConfigControl(&second, nullptr));
    EXPECT_EQ(first.action, nullptr);
    // The exact list also shows that the earlier FindConfigControlAction() call only looked and
    // did not touch the control.
    EXPECT_EQ(first.calls, (QStringList{"SetConfigurator", "ReleaseConfigurator"}));
    EXPECT_EQ(action->GetControl(), &second);

    // Releasing from the control's side leaves both unlinked; releasing again does nothing.
    second.ReleaseConfigurator();
    EXPECT_EQ(action->GetControl(), nullptr);
    EXPECT_EQ(second.action, nullptr);
    // The recorded calls are copied here so that a second release can be seen to add none.
    const QStringList released = second.calls;
    action->ReleaseControl();
    EXPECT_EQ(second.calls, released);

    // Id 0 leaves no data set active, and a name that was found before is then no longer found.
    db->SetActiveDataSet(0);
    EXPECT_FALSE(db->FindConfigControlAction(&first));
    EXPECT_FALSE(db->LinkConfigControl(&first, context));
}

TEST_F(HWConfigActions, AnEventRunsOnlyTheFirstHoldingBehaviourOfItsType)
{
    // The first condition is itself an assignment, so merely evaluating it would show as Gain 40.
    Import(QStringLiteral(
        "<CONFIGACTION link=\"Gain\" event=\"caInit\" condition=\"$CONTEXT.Gain : 40\" action=\"$CONTEXT.Gain : 41\"/>"
        "<CONFIGACTION link=\"Gain\" event=\"caInit\" condition=\"1\" action=\"$CONTEXT.Gain : 42\"/>"
        "<CONFIGACTION link=\"Gain\" event=\"caChange\" condition=\"$CONTEXT.Gain EQ 9\" action=\"$CONTEXT.Gain : 10\"/>"
        "<CONFIGACTION link=\"Gain\" event=\"caChange\" condition=\"1\" action=\"$CONTEXT.Gain : $CONTEXT.Gain + 5\"/>"));
    THWConfigControlAction* action = Action("Gain");
    ASSERT_NE(action, nullptr);
    // Events need only a context here; no control is linked in this test.
    action->SetContext(context);

    int index = -1;
    EXPECT_TRUE(action->FindBehavior(2, index));
    // The index counts all rules of the link, not just those of the event. The change rules are 2
    // and 3, and with Gain at 2 the test for 9 fails, so rule 3 is found.
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(action->FireEvent(2));
    EXPECT_EQ(Gain(), 7);
    // The link has no click rule, so the event reports false and runs nothing.
    EXPECT_FALSE(action->FireEvent(1));
    EXPECT_FALSE(action->FindBehavior(3, index));
    // The initialisation rules' conditions were never evaluated (nor assigned).
    EXPECT_EQ(Gain(), 7);
    // With 9 both change rules hold. Only the first may run: 10 is expected, and a run of the
    // second as well would give 15.
    context->SetPropInt32(QStringLiteral("Gain"), 9);
    EXPECT_TRUE(action->FireEvent(2));
    EXPECT_EQ(Gain(), 10);
}

TEST_F(HWConfigActions, StatementsWriteTheControlAndTheEditedObject)
{
    Import(QStringLiteral(
        "<CONFIGACTION link=\"Ctl\" event=\"caClick\" condition=\"1\" action=\"$CONTROL.VALUE : 0\"/>"
        "<CONFIGACTION link=\"Ctl\" event=\"caChange\" condition=\"1\" action=\"$CONTEXT.Gain : $CONTROL.SELECTION\"/>"
        "<CONFIGACTION link=\"Ctl\" event=\"caInit\" condition=\"1\" action=\"$CONTROL.STATE : 0\"/>"));
    hwtest::TTestControl control(QStringLiteral("Ctl"));
    ASSERT_TRUE(db->LinkConfigControl(&control, context));
    THWConfigControlAction* action = Action("Ctl");

    action->FireEvent(1);
    EXPECT_EQ(control.value, 0);
    action->FireEvent(2);
    // The test control's selection is 3, which the statement copies to the edited object.
    EXPECT_EQ(Gain(), 3);
    action->FireEvent(4);
    EXPECT_EQ(control.state, hwtest::TTestControl::False);

    // Reading the control: integers as they are, unknown or other kinds as -1.
    const struct
    {
        const char* name;
        qint32 value;
    } reads[] = {{"$CONTROL.Selection", 3}, {"$CONTROL.Missing", -1}, {"$CONTROL.Caption", -1}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        const QString text = QString::fromLatin1(read.name);
        // Properties are read by the hash of their full name, so the text goes through the
        // database first.
        EXPECT_EQ(action->GetValueByID(db->GetStringHash(text), 0).Value, read.value);
    }
    // A missing property is not written, and the evaluators never see an error.
    const qint32 one = 1;
    // The result is 1 for a missing property too, so it does not tell whether anything was
    // written.
    EXPECT_EQ(action->SetControlProperty(QStringLiteral("$CONTROL.Missing"), &one), 1);
    // The name works without the "$CONTROL." prefix as well.
    EXPECT_EQ(action->SetControlProperty(QStringLiteral("STATE"), &one), 1);
    EXPECT_EQ(control.state, hwtest::TTestControl::True);
}

TEST_F(HWConfigActions, TheDataSourceIsTheFirstHoldingInitialisationRuleWithOne)
{
    // The first rule holds but names no data source, so it is passed over. The second holds while
    // Gain is below 5, and the third takes over once it is not.
    Import(QStringLiteral(
        "<CONFIGACTION link=\"Src\" event=\"caInit\" condition=\"1\" action=\"$CONTEXT.Gain : 8\"/>"
        "<CONFIGACTION link=\"Src\" event=\"caInit\" condition=\"$CONTEXT.Gain LT 5\" datasource=\"Modes\"/>"
        "<CONFIGACTION link=\"Src\" event=\"caInit\" condition=\"1\" datasource=\"Other\"/>"
        "<CONFIGACTION link=\"None\" event=\"caInit\" condition=\"1\" datasource=\"NoSuchKey\"/>"));
    hwtest::TTestControl control(QStringLiteral("Src"));
    ASSERT_TRUE(db->LinkConfigControl(&control, context));
    THWConfigControlAction* action = Action("Src");
    EXPECT_EQ(action->GetDataSource(), QStringLiteral("MODES"));

    // The list is made before the initialisation event runs its statement.
    control.RequestInit();
    EXPECT_EQ(Gain(), 8);
    // Gain is now 8, so 8 LT 5 fails and the third rule supplies the source. The items checked
    // below still come from MODES, as they were listed while Gain was 2.
    EXPECT_EQ(action->GetDataSource(), QStringLiteral("OTHER"));
    // A part type shows the part's name; a term without a value keeps its text.
    EXPECT_EQ(control.items,
              (QStringList{"MODE.WIDE=7", "Fader Strip=20", QStringLiteral("PARTTYPE.NONE=%1").arg(HWUndefined)}));
    EXPECT_EQ(control.calls.last(), QStringLiteral("InitItems(3) value=5"));

    // Neither a key term nor a registered vector: the control still gets its (empty) list.
    hwtest::TTestControl other(QStringLiteral("None"));
    ASSERT_TRUE(db->LinkConfigControl(&other, context));
    other.RequestInit();
    EXPECT_EQ(other.calls.last(), QStringLiteral("InitItems(0) value=5"));

    // The list starts with a stale entry to show that it is emptied even when the source has no
    // items.
    TObjectsList list;
    list.Add(TListObject(1, QStringLiteral("stale")));
    EXPECT_EQ(action->ListDataSource(QString(), &list), 0);
    EXPECT_EQ(list.Size(), 0);
    // Without a list to fill the count is 0, although MODES has three terms.
    EXPECT_EQ(action->ListDataSource(QStringLiteral("MODES"), nullptr), 0);
}

} // namespace

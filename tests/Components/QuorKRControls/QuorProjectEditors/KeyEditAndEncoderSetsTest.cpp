// The key-edit editor and the encoder-function-set editor over the keys of a seed project's fader
// module: the keys controller shared when the data source has one and left alone, or made,
// registered, aimed and switched off by the editor and gone with it; the encoder sets' own
// controller bound to the list only while the editor is shown, the same controller again after
// hiding, and the list and host panel placed under each other.
#include "KeyEditorsFixture.h"

#include "TQuorEdit_EncoderFunctions.h"
#include "TQuorEdit_Keys.h"

#include "TEditControllerFEFunctionSet.h"

#include "IVisualizer.h"
#include "TQuorEditorContainer.h"
#include "TQuorPanel.h"
#include "TVTFilterableStringTree.h"

#include "ListObject.h"
#include "StringParser.h"

#include <QAbstractItemModel>

#include <gtest/gtest.h>

using namespace editorstest;

namespace {

using KeyEditEditor = KeyEditorsTest;

TEST_F(KeyEditEditor, ALinkedKeysControllerIsSharedAndUpdateAndClearLeaveItAlone)
{
    TEditControllerKeys* keys = Keys();
    TQuorEditControllerBase* modules = keys->GetContextController();
    ASSERT_NE(modules, nullptr);
    // Linked as a related controller of the modules list, beside its context link.
    keys->SetMasterLink(modules, true, keys->GetMasterLinkFlags(modules, 0) | surExecActions,
                        TQuorECActionSet());
    const uint32_t controllers = container.GetControllerCount();

    // Through the data source's links, and the data source itself when it is the keys list.
    for (TQuorEditControllerBase* source : {modules, static_cast<TQuorEditControllerBase*>(keys)}) {
        SCOPED_TRACE(source == keys ? "keys list" : "modules list");
        auto* editor = Make<TQuorEdit_Keys>(source);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetFactoryInfo()->TypeName, QStringLiteral("ED_Keys"));
        EXPECT_EQ(editor->GetKeysController(), keys);
        EXPECT_FALSE(editor->OwnsKeysController());
        EXPECT_EQ(container.GetControllerCount(), controllers);
        ASSERT_NE(editor->GetNestedContainer(), nullptr);
        EXPECT_EQ(editor->GetNestedContainer()->GetDataSource(), keys);
        EXPECT_EQ(editor->GetPanel()->height(), 800);

        ASSERT_TRUE(editor->SetShown(true));
        ASSERT_TRUE(editor->SetShown(false));
        EXPECT_EQ(keys->GetEditMode(), cmEdit);
        EXPECT_EQ(keys->GetContextController(), modules);
        editors.clear();
        EXPECT_TRUE(container.Contains(keys));
        EXPECT_EQ(keys->GetEditMode(), cmEdit);
    }
}

TEST_F(KeyEditEditor, WithoutALinkedOneItMakesItsOwnAimsItAtTheDataSourceAndSwitchesItOffOnClear)
{
    krlogictest::TFakeKeyRemote* modules = Remote();
    modules->SelectAll();
    const uint32_t controllers = container.GetControllerCount();
    auto* editor = Make<TQuorEdit_Keys>(modules);
    TEditControllerKeys* keys = editor->GetKeysController();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(editor->OwnsKeysController());
    EXPECT_EQ(keys->GetControllerTypeID(), 0x0112006Au);
    EXPECT_EQ(keys->GetContainer(), &container);
    EXPECT_TRUE(container.Contains(keys));
    EXPECT_EQ(container.GetControllerCount(), controllers + 1);
    EXPECT_EQ(editor->GetNestedContainer()->GetDataSource(), keys);

    ASSERT_TRUE(editor->SetShown(true));
    EXPECT_EQ(keys->GetContextController(), modules);
    keys->SetEditMode(cmEdit);
    // Hiding clears the editor.
    ASSERT_TRUE(editor->SetShown(false));
    EXPECT_EQ(keys->GetContextController(), nullptr);
    EXPECT_EQ(keys->GetEditMode(), cmOff);

    editors.clear();
    EXPECT_FALSE(container.Contains(keys));
    EXPECT_EQ(container.GetControllerCount(), controllers);
}

TEST_F(KeyEditEditor, WithoutAProviderTheOwnedControllerIsNotAimed)
{
    krlogictest::TFakeKeyRemote* modules = Remote();
    TProviderFrame bare;
    auto* editor = Make<TQuorEdit_Keys>(modules, QString(), &bare);
    ASSERT_TRUE(editor->OwnsKeysController());
    ASSERT_TRUE(editor->SetShown(true));
    EXPECT_EQ(editor->GetKeysController()->GetContextController(), nullptr);
}

using EncoderSetsEditor = KeyEditorsTest;

TEST_F(EncoderSetsEditor, ShowingBindsItsOwnControllerToTheListAndHidingUnbindsIt)
{
    TEditControllerKeys* keys = Keys();
    auto* editor = Make<TQuorEdit_EncoderFunctions>(keys);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFactoryInfo()->TypeName, QStringLiteral("ED_EncoderFunctions"));
    EXPECT_TRUE(editor->IsNameInList(QStringLiteral("AnyName"), Bo_ns::TObjectsList()));
    EXPECT_EQ(editor->GetList(), nullptr);

    ASSERT_TRUE(editor->SetShown(true));
    TQuorEditControllerBase* sets = editor->GetLinkedController();
    ASSERT_NE(sets, nullptr);
    EXPECT_NE(dynamic_cast<TEditControllerFEFunctionSet*>(sets), nullptr);
    // Aimed at the keys list, whose kind is the data source's.
    EXPECT_EQ(sets->GetContextController(), keys);
    ASSERT_NE(editor->GetList(), nullptr);
    ASSERT_NE(sets->GetVisualizer(), nullptr);
    EXPECT_EQ(sets->GetVisualizer()->GetControl(), editor->GetList());
    EXPECT_EQ(editor->GetNestedContainer()->GetDataSource(), sets);

    ASSERT_TRUE(editor->SetShown(false));
    EXPECT_EQ(sets->GetVisualizer(), nullptr);
    EXPECT_FALSE(editor->GetNestedContainer()->IsActive());

    ASSERT_TRUE(editor->SetShown(true));
    EXPECT_EQ(editor->GetLinkedController(), sets);
    ASSERT_NE(sets->GetVisualizer(), nullptr);
    EXPECT_EQ(sets->GetVisualizer()->GetControl(), editor->GetList());
}

TEST_F(EncoderSetsEditor, TheListShowsTheEncoderBusesOfTheSelectedEncoderSetKey)
{
    // The program evaluates the database's expressions as the application does.
    app.evaluate = [](const QString& text, Bo_ns::IQuorClass* object) {
        return Hwinfo_ns::TStringParser::Evaluate(object, text, QString(), 0);
    };
    TEditControllerKeys* keys = Keys();
    Krd_ns::IKey* key = SelectedKey(keys);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->SetFunction(0x8250)); // an encoder function set
    keys->ClearSelection(true);
    ASSERT_TRUE(keys->SelectByIndex(0));
    auto* editor = Make<TQuorEdit_EncoderFunctions>(keys);
    ASSERT_TRUE(editor->SetShown(true));
    TQuorEditControllerBase* sets = editor->GetLinkedController();
    ASSERT_NE(sets, nullptr);
    sets->UpdateContext(keys);
    EXPECT_EQ(sets->GetContext(), key->AsKRO()->AsBO());
    QAbstractItemModel* rows = editor->GetList()->model();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rowCount(), TEditControllerFEFunctionSet::kBusCount);
    // Ten rows of 20 pixels fill the list's height exactly.
    for (int row = 0; row < rows->rowCount(); ++row)
        EXPECT_EQ(editor->GetList()->visualRect(rows->index(row, 0)).height(), 20) << row;
}

TEST_F(EncoderSetsEditor, TheListTakesTenRowsAndTheHostPanelLiesBelowIt)
{
    auto* editor = Make<TQuorEdit_EncoderFunctions>(Keys());
    ASSERT_TRUE(editor->SetShown(true));
    ASSERT_NE(editor->GetList(), nullptr);
    ASSERT_NE(editor->GetHostPanel(), nullptr);
    EXPECT_EQ(editor->GetList()->parentWidget(), editor->GetPanel());
    EXPECT_EQ(editor->GetList()->geometry(), QRect(0, 0, 400, 200));
    EXPECT_EQ(editor->GetHostPanel()->parentWidget(), editor->GetPanel());
    EXPECT_EQ(editor->GetHostPanel()->y(), 202);
    EXPECT_EQ(editor->GetHostPanel()->width(), 400);
}

TEST_F(EncoderSetsEditor, WithoutAControllerTheListStaysEmptyAndNoEditorsFollow)
{
    app.controllerFactory = nullptr;
    auto* editor = Make<TQuorEdit_EncoderFunctions>(Keys());
    ASSERT_TRUE(editor->SetShown(true));
    EXPECT_EQ(editor->GetLinkedController(), nullptr);
    ASSERT_NE(editor->GetList(), nullptr);
    EXPECT_EQ(editor->GetList()->model() ? editor->GetList()->model()->rowCount() : 0, 0);
    EXPECT_EQ(editor->GetNestedContainer()->GetDataSource(), nullptr);
    ASSERT_TRUE(editor->SetShown(false));
}

} // namespace

// The key preview and the TFT preview over the keys of a seed project's fader module: the cap of
// the selected key with its label, another key of the same carrier, a selection that is no key,
// clearing; the TFT designer that shows no view for a bound property that holds none and loses
// its view when the selection lacks the property.
#include "KeyEditorsFixture.h"

#include "TQuorEdit_KeyPreview.h"
#include "TQuorEdit_TFTPreview.h"
#include "TQuorKeyDrawCtrl.h"
#include "TTFTConfigCtrl.h"

#include "TQuorPanel.h"

#include "IKRObject.h"
#include "IKeyCarrier.h"
#include "ITFTScheme.h"
#include "ITFTView.h"

#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <gtest/gtest.h>

using namespace editorstest;

namespace {

quint32 NumberOf(Krd_ns::IKey* key)
{
    return key->AsKRO()->AsBO()->GetID();
}

void SetLabel(Krd_ns::IKey* key, const QString& text)
{
    key->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("Label"), text);
}

using KeyPreviewEditor = KeyEditorsTest;

TEST_F(KeyPreviewEditor, ShowsTheSelectedKeyAsAnEightyFourPixelCapWithItsLabel)
{
    TEditControllerKeys* keys = Keys();
    Krd_ns::IKey* key = SelectedKey(keys);
    ASSERT_NE(key, nullptr);
    SetLabel(key, QStringLiteral("Talk"));
    auto* editor = Make<TQuorEdit_KeyPreview>(keys);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFactoryInfo()->TypeName, QStringLiteral("ED_KeyPreview"));
    // Before the first begin of update there is no cap to fill.
    editor->DoUpdate();
    EXPECT_EQ(editor->GetPreview(), nullptr);

    ASSERT_TRUE(editor->SetShown(true));
    Krd_ns::TQuorKeyDrawCtrl* cap = editor->GetPreview();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->parentWidget(), editor->GetPanel());
    EXPECT_EQ(cap->size(), QSize(84, 84));
    EXPECT_EQ(cap->y(), 0);
    EXPECT_EQ(cap->GetKeyCarrier(), key->GetKeyCarrier());
    EXPECT_EQ(cap->GetKeyIndex(), NumberOf(key));
    EXPECT_EQ(cap->GetKey(), key);
    EXPECT_EQ(cap->GetKeyText(), QStringLiteral("Talk"));
    editor->SetDefaultSize();
    EXPECT_EQ(editor->GetContentHeight(), 84 + 4);
}

TEST_F(KeyPreviewEditor, AnotherKeyOfTheSameCarrierChangesOnlyTheKeyNumber)
{
    TEditControllerKeys* keys = Keys();
    Krd_ns::IKey* first = SelectedKey(keys);
    auto* editor = Make<TQuorEdit_KeyPreview>(keys);
    ASSERT_TRUE(editor->SetShown(true));
    Krd_ns::IKeyCarrier* carrier = editor->GetPreview()->GetKeyCarrier();
    ASSERT_NE(carrier, nullptr);

    keys->ClearSelection(true);
    ASSERT_TRUE(keys->SelectByIndex(1));
    Krd_ns::IKey* second = SelectedKey(keys);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    SetLabel(second, QStringLiteral("Cough"));
    editor->Update();
    EXPECT_EQ(editor->GetPreview()->GetKeyCarrier(), carrier);
    EXPECT_EQ(editor->GetPreview()->GetKeyIndex(), NumberOf(second));
    EXPECT_EQ(editor->GetPreview()->GetKey(), second);
    EXPECT_EQ(editor->GetPreview()->GetKeyText(), QStringLiteral("Cough"));
}

TEST_F(KeyPreviewEditor, ASelectionThatIsNoKeyShowsTheDefaultCapWithTheNoKeyText)
{
    krlogictest::TFakeKeyRemote* modules = Remote();
    modules->SelectAll();
    ASSERT_NE(modules->GetSelectedObject(), nullptr);
    ASSERT_EQ(SelectedKey(modules), nullptr);
    auto* editor = Make<TQuorEdit_KeyPreview>(modules);
    ASSERT_TRUE(editor->SetShown(true));
    EXPECT_EQ(editor->GetPreview()->GetKeyCarrier(), nullptr);
    EXPECT_EQ(editor->GetPreview()->GetKeyIndex(), 0u);
    EXPECT_EQ(editor->GetPreview()->GetKey(), nullptr);
    EXPECT_EQ(editor->GetPreview()->GetKeyText(), QStringLiteral("NO Key provided!"));
}

TEST_F(KeyPreviewEditor, ClearingLetsTheCapGoOfTheKey)
{
    TEditControllerKeys* keys = Keys();
    auto* editor = Make<TQuorEdit_KeyPreview>(keys);
    ASSERT_TRUE(editor->SetShown(true));
    ASSERT_NE(editor->GetPreview()->GetKey(), nullptr);
    editor->DoClear();
    EXPECT_EQ(editor->GetPreview()->GetKeyCarrier(), nullptr);
    EXPECT_EQ(editor->GetPreview()->GetKeyIndex(), 0u);
    EXPECT_EQ(editor->GetPreview()->GetKey(), nullptr);
}

using TFTPreviewEditor = KeyEditorsTest;

TEST_F(TFTPreviewEditor, ABoundPropertyThatHoldsNoTFTViewLeavesTheDesignerWithoutAView)
{
    TEditControllerKeys* keys = Keys();
    auto* editor = Make<TQuorEdit_TFTPreview>(keys, QStringLiteral("Label"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFactoryInfo()->TypeName, QStringLiteral("ED_TFTPreview"));
    ASSERT_TRUE(editor->SetShown(true));
    TTFTConfigCtrl* designer = editor->GetPreview();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->parentWidget(), editor->GetPanel());
    EXPECT_EQ(designer->size(), QSize(300, 200));
    EXPECT_EQ(designer->y(), 0);
    EXPECT_EQ(designer->GetView(), nullptr);
    editor->SetDefaultSize();
    EXPECT_EQ(editor->GetContentHeight(), 200 + 4);
}

TEST_F(TFTPreviewEditor, ASelectionWithoutThePropertyOrClearingEmptiesThePreview)
{
    Krd_ns::ITFTView* view = device->GetTFTScheme()->AddView();
    ASSERT_NE(view, nullptr);
    TEditControllerKeys* keys = Keys();
    auto* editor = Make<TQuorEdit_TFTPreview>(keys, QStringLiteral("NoSuchProperty"));
    ASSERT_TRUE(editor->SetShown(true));
    editor->GetPreview()->SetView(view);
    ASSERT_EQ(editor->GetPreview()->GetView(), view);
    editor->Update();
    EXPECT_EQ(editor->GetPreview()->GetView(), nullptr);

    editor->GetPreview()->SetView(view);
    editor->DoClear();
    EXPECT_EQ(editor->GetPreview()->GetView(), nullptr);
}

} // namespace

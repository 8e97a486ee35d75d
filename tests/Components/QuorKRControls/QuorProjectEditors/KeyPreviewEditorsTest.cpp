// The key preview and the TFT preview over the keys of a seed project's fader module: the cap of
// the selected key with its label, another key of the same carrier, a selection that is no key,
// clearing; the TFT designer that shows no view for a bound property that holds none and loses
// its view when the selection lacks the property, and its message inside the picture it shows.
#include "KeyEditorsFixture.h"

#include "TQuorEdit_KeyPreview.h"
#include "TQuorEdit_TFTPreview.h"
#include "TQuorKeyDrawCtrl.h"
#include "TTFTConfigCtrl.h"

#include "TFTDrawingService.h"
#include "TestSupport.h"

#include "TQuorAppBase.h"
#include "TQuorPanel.h"

#include "IKRObject.h"
#include "IKeyCarrier.h"
#include "ITFTScheme.h"
#include "ITFTView.h"

#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <QImage>
#include <QPainter>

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

// The "No TFT View selected" text as the real renderer draws it: whole inside the picture and
// centred in it, whether the picture is the preview's 300 x 200 pixels or larger; once the
// picture shows all of the 250 x 250 cells the text stands in their middle, as the designer
// always drew it.
TEST_F(TFTPreviewEditor, TheNoViewMessageStandsWholeInTheMiddleOfThePictureTheUserSees)
{
    Quorapp::TQuorAppBase drawingApp;
    krtest::TFTDrawingService drawing(drawingApp);
    ASSERT_TRUE(drawing.registered);
    Quorapp::SetProcessQuorApp(&drawingApp);
    struct Case
    {
        QSize picture;
        QPoint centre;
    };
    const Case cases[] = {
        {{300, 200}, {150, 100}}, // the preview as the editor makes it
        {{640, 360}, {320, 180}},
        {{1020, 1020}, {500, 500}}, // the designer's own size: the middle of the cells
    };
    {
        TEditControllerKeys* keys = Keys();
        auto* editor = Make<TQuorEdit_TFTPreview>(keys, QStringLiteral("Label"));
        ASSERT_TRUE(editor->SetShown(true));
        TTFTConfigCtrl* designer = editor->GetPreview();
        ASSERT_NE(designer, nullptr);
        ASSERT_EQ(designer->GetView(), nullptr);
        // Shown, as a property page shows it: the designer draws at the size it is shown at.
        host.show();
        editor->GetPanel()->show();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.picture.width());
            designer->resize(c.picture);
            pumpFor(50);
            QImage picture(c.picture, QImage::Format_ARGB32);
            picture.fill(Qt::white);
            {
                QPainter canvas(&picture);
                designer->PaintTo(0, 0, 1.0, &canvas);
            }
            // The text is black on the grey area: the box of the dark pixels.
            QRect text;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qGray(picture.pixel(x, y)) < 64)
                        text |= QRect(x, y, 1, 1);
            ASSERT_FALSE(text.isEmpty()) << "no text in the picture";
            EXPECT_GT(text.left(), 0);
            EXPECT_LT(text.right(), c.picture.width() - 1);
            EXPECT_GT(text.top(), 0);
            EXPECT_LT(text.bottom(), c.picture.height() - 1);
            EXPECT_NEAR(text.center().x(), c.centre.x(), 4);
            EXPECT_NEAR(text.center().y(), c.centre.y(), 12);
        }
        editors.clear();
    }
    Quorapp::SetProcessQuorApp(&app);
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

// Seen by a person: the "EDITOR" frame of a seed font with its label field typed into and
// entered, under an X server.
#include "EditorContainerTestSupport.h"

#include "TQuorEdit_Label.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace ectest;

// Its actions work on the listed fonts themselves, as the project's controllers do.
class TWritingFontsController : public TFontsListController
{
public:
    // Hands back the listed entry's own object for every action, so an edit lands in the very font
    // that the test later reads through its property manager.
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry, TQuorEditControllerAction) override
    {
        return GetBlockObject(entry);
    }
};

// Sets up a controller in edit mode over the seed fonts with nothing selected; the test itself
// chooses the font once the container is active.
class TextEditorsScreenshot : public EditorContainerSeedTest
{
protected:
    void SetUp() override
    {
        // Must run first: the fonts list handed to SetContext below comes from the base fixture.
        EditorContainerSeedTest::SetUp();
        fontsController = std::make_unique<TWritingFontsController>();
        fontsController->Initialize();
        fontsController->SetEditMode(cmEdit);
        fontsController->SetContext(fonts->GetBlockObject(), true, nullptr);
        fontsController->ClearSelection(true);
    }
};

TEST_F(TextEditorsScreenshot, TheFontFrameWithItsLabelTypedAndEntered)
{
    // Any platform but xcb skips, including the offscreen one that main sets when QT_QPA_PLATFORM
    // is empty.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as textEditorsScreenshot)";
    // A named font with a size in pixels keeps the text in the pictures from growing or shrinking
    // with the screen's resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    window->setFont(font);
    window->setWindowTitle(QStringLiteral("Font properties"));
    window->resize(520, 240);
    auto* layout = new QVBoxLayout(window.get());
    auto* caption = new QLabel;
    auto* host = new QWidget;
    layout->addWidget(caption);
    layout->addWidget(host, 1);
    TQuorEditorContainer container(kCtrlKindPropMan, host, fontsController.get(), &provider);
    container.SetGUIFrameType(QStringLiteral("EDITOR"));
    window->show();
    ASSERT_TRUE(container.SetActive(true));
    // Entry 0 serves twice: its "Fixed" flag is cleared here, and its label is read back at the
    // end.
    auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(fontsController->GetObject(nullptr, 0));
    ASSERT_NE(manager, nullptr);
    // The seed's fonts are fixed; a fixed font keeps its label.
    manager->SetPropBool(QStringLiteral("Fixed"), false);
    // Selected only after "Fixed" is cleared, so the frame is filled from a font whose label may
    // change.
    SelectFonts(*fontsController, {0});
    QCoreApplication::processEvents();
    TQuorEditorGUIFrame* frame = container.GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    TQuorEdit_Label* label = nullptr;
    // Looks the field up by editor class and property name, since the frame may show other text
    // editors too; without a match label stays null and the test stops below.
    for (const auto& [id, editor] : frame->GetShownEditors())
        if (auto* text = dynamic_cast<TQuorEdit_Label*>(editor); text && text->GetPropertyName() == "Label")
            label = text;
    ASSERT_NE(label, nullptr);
    QLineEdit* edit = label->GetTextEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    edit->setFocus();
    // With the old label selected, the first typed character replaces it; otherwise "Studio" would
    // be added to the old text.
    edit->selectAll();
    QTest::keyClicks(edit, "Studio");
    caption->setText(QStringLiteral("A font's \"EDITOR\" frame while \"Studio\" is typed into \"Label:\""));
    // Lets the new caption be laid out and painted before the window is grabbed.
    QCoreApplication::processEvents();
    const QString typing = QDir::current().absoluteFilePath(QStringLiteral("text-editor-typing.png"));
    ASSERT_TRUE(window->grab().save(typing));
    std::printf("screenshot: %s\n", qPrintable(typing));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Read from the font, not from the field, so it proves that Enter has stored the text.
    EXPECT_EQ(manager->GetPropertyText(QStringLiteral("Label"), nullptr, QString()), "Studio");
    caption->setText(QStringLiteral("After Enter: the label written"));
    QCoreApplication::processEvents();
    const QString entered = QDir::current().absoluteFilePath(QStringLiteral("text-editor-entered.png"));
    ASSERT_TRUE(window->grab().save(entered));
    std::printf("screenshot: %s\n", qPrintable(entered));
}

} // namespace

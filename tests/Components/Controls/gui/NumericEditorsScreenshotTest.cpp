// For a person to look at: the "EDITOR" frame of a font added to a project made from the seed
// database, in an editor container under a real X server, before and after typing 12 into its
// "Font Size" up-down and pressing Enter.
#include "EditorContainerTestSupport.h"

#include "TQuorEditorContainer.h"

#include "IQuorPropertyManager.h"
#include "KRObjectVec.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace ectest;

class NumericEditorsScreenshot : public WritingEditorContainerSeedTest
{
};

// The number field the up-down buttons stand beside.
QLineEdit* UpDownField(QWidget* host)
{
    // Looks among each spin box's siblings for the line edit that touches its left side. Searching
    // direct children only keeps out the line edit inside the spin box itself. QRect::right() is
    // the last pixel within the field, hence the + 1: a field at 90 that is 50 wide ends at 139,
    // and its buttons start at 140. The result is null when no pair touches.
    const auto spins = host->findChildren<QSpinBox*>();
    for (QSpinBox* spin : spins)
        for (QLineEdit* edit : spin->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (edit->geometry().right() + 1 == spin->x())
                return edit;
    return nullptr;
}

TEST_F(NumericEditorsScreenshot, TheFontSizeBeforeAndAfterTypingTwelve)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as numericEditorsScreenshot)";
    uint32_t count = 0;
    // GetKRObject() returns null past the last font, so `count` ends as the number of fonts and
    // the new one is inserted behind them.
    while (fonts->GetKRObject(count))
        ++count;
    Krd_ns::IKRObject* added = fonts->InsertNewKRObject(count);
    ASSERT_NE(added, nullptr);
    fontsController->UpdateObjectsList();
    uint32_t index = 0;
    // The controller's index need not equal the project's, so the new font is found by identity.
    // The loop also stops at the end of the list, which the assertion below tells apart from a
    // hit.
    while (fontsController->GetObject(nullptr, index) &&
           dynamic_cast<Krd_ns::IKRObject*>(fontsController->GetObject(nullptr, index)) != added)
        ++index;
    ASSERT_NE(fontsController->GetObject(nullptr, index), nullptr);
    auto* font = dynamic_cast<Bo_ns::IQuorPropertyManager*>(fontsController->GetObject(nullptr, index));
    ASSERT_NE(font, nullptr);

    auto [caption, host] = LayOutFontProperties(240);
    TQuorEditorContainer container(kCtrlKindPropMan, host, fontsController.get(), &provider);
    container.SetGUIFrameType(QStringLiteral("EDITOR"));
    window->show();
    ASSERT_TRUE(container.SetActive(true));
    caption->setText(QStringLiteral("A font added to the project: its class's \"EDITOR\" frame"));
    SelectFonts(*fontsController, {index});
    QCoreApplication::processEvents();
    // The pictures land in the working directory of the test run; the full path is printed so that
    // they can be found.
    const QString before = QDir::current().absoluteFilePath(QStringLiteral("numeric-editors-font-size-before.png"));
    ASSERT_TRUE(window->grab().save(before));
    std::printf("screenshot: %s\n", qPrintable(before));

    QLineEdit* field = UpDownField(host);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // With everything selected, "12" replaces the old size instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(font->GetPropUInt32(QStringLiteral("Points")), 12u);
    caption->setText(QStringLiteral("After typing 12 into \"Font Size\" and Enter"));
    QCoreApplication::processEvents();
    const QString after = QDir::current().absoluteFilePath(QStringLiteral("numeric-editors-font-size-after.png"));
    ASSERT_TRUE(window->grab().save(after));
    std::printf("screenshot: %s\n", qPrintable(after));
    // The field is looked up again, so the check reads what the frame shows now and not a pointer
    // kept from before the change.
    EXPECT_EQ(UpDownField(host)->text(), "12");
}

} // namespace

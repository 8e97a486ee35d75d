// For a person to look at: the property page of a key of a seed project, with its colour entries
// and conditional labels. Needs an X server; skipped without one.
#include "KeyPagesFixture.h"

#include "TVTFilterableStringTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace edkeys;

namespace {

class KeyEditorsScreenshot : public KeyEditorsFixture
{
};

TEST_F(KeyEditorsScreenshot, AKeysPageWithItsColourAndLabelLists)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "no X server";
    // Shown first, so that the page lies in a laid-out window.
    window->show();
    QCoreApplication::processEvents();
    GiveKey(3, 2);
    auto* labels = key->AsKRO()->AsPropertyManager();
    ASSERT_GE(labels->SetPropText(QStringLiteral("KeyLabel0"), QStringLiteral("ON AIR")), 0);
    ASSERT_GE(labels->SetPropText(QStringLiteral("KeyLabel1"), QStringLiteral("REHEARSAL")), 0);
    TQuorEdit_KeyColors* colors = Colors();
    TQuorEdit_KeyColors* conditional = Labels();
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(conditional, nullptr);
    ASSERT_EQ(colors->GetTree()->model()->rowCount(), 3);
    ASSERT_EQ(conditional->GetTree()->model()->rowCount(), 2);
    // Each row another of the offered colours, the second one flashing.
    const int last = colors->GetLastColorColumn();
    ASSERT_GE(last, 3);
    colors->CellPressed(0, last);
    colors->CellPressed(1, last - 1);
    colors->CellPressed(2, last - 2);
    colors->CellPressed(1, colors->GetFlashColumn());
    colors->SelectRow(1);
    conditional->SelectRow(0);
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("key_property_page.png"));
    ASSERT_TRUE(picture.save(path));
    std::printf("saved %s\n", qPrintable(path));
}

} // namespace

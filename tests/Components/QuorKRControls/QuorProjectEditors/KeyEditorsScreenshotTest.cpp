// For a person to look at: the property page of a key of a seed project, with its colour entries
// and conditional labels. Needs an X server; skipped without one.
#include "KeyPagesFixture.h"

#include "TQuorLogicFrame.h"
#include "TQuorLogicTreeBuilder.h"
#include "TVTFilterableStringTree.h"

#include "ILogicID.h"
#include "LogicID.h"
#include "LogicSourceAcceptance.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

// A key colour's "Source..." brings up the logic sources of the key's own device; Assign puts the
// chosen one into the row. The page on the left, the sources on the right.
TEST_F(KeyEditorsScreenshot, SourceShowsTheKeysDeviceSources)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "no X server";
    window->resize(900, 560);
    TQuorLogicFrame* sources = new TQuorLogicFrame(window.get());
    sources->setGeometry(570, 10, 320, 540);
    window->show();
    QCoreApplication::processEvents();
    GiveKey(2, 0);
    TQuorEdit_KeyColors* colors = Colors();
    ASSERT_NE(colors, nullptr);
    // As the main window does with the request the button sends.
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t l) {
        if (msg != TQuorEdit_KeyColors::kMsgLogicLinkSelect)
            return;
        auto* id = reinterpret_cast<Krd_ns::ILogicID*>(l);
        sources->AssignTargetForObject(Krd_ns::TLogicSourceAcceptance::OwnerObject(*id->AsLogicID()),
                                       reinterpret_cast<QObject*>(w), id);
    };
    colors->SelectRow(1);
    QTest::mouseClick(colors->GetSourceButton(), Qt::LeftButton);
    app.onReceived = {};
    ASSERT_EQ(sources->GetDeviceNumber(), quint32(device->AsKRO()->AsBO()->GetID()));
    sources->Builder()->Start(true);
    QAbstractItemModel* model = sources->VST->model();
    QModelIndex open;
    for (int row = 0; row < model->rowCount() && !open.isValid(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString() == QStringLiteral("System Functions")) {
            sources->VST->expand(index);
            open = index;
        }
    }
    ASSERT_TRUE(open.isValid()) << "the device's system functions are listed";
    ASSERT_GT(model->rowCount(open), 0);
    sources->VST->setCurrentIndex(model->index(0, 0, open));
    // Assign puts the chosen source into the row's lamp source.
    quint32 chosen = 0;
    ASSERT_NE(sources->SelectedSource(&chosen), nullptr);
    ASSERT_TRUE(sources->Assign->isEnabled());
    QTest::mouseClick(sources->Assign, Qt::LeftButton);
    quint32 logic = 0;
    ASSERT_TRUE(key->GetKeyLogic(1, logic));
    EXPECT_EQ(logic, chosen);
    // The page's container came later and lies above it.
    sources->raise();
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("key_colour_sources.png"));
    ASSERT_TRUE(picture.save(path));
    std::printf("saved %s\n", qPrintable(path));
}

} // namespace

// For a person to look at: a font of a project made from the seed database with a reference to
// another font in a combo box and a colour in the colour editor, before and after typing 00FF00
// into the colour field, then with the drop-down open, drawn under a real X server.
#include "ValueEditorTestSupport.h"

#include "TQuorEdit_ColorDialog.h"
#include "TQuorEdit_ComboBox.h"
#include "TQuorPanel.h"

#include "TestSupport.h"

#include "ItemRegister.h"
#include "KRProject.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

using namespace edtest;

namespace {

class ComboColorEditorsScreenshot : public ValueEditorTest
{
};

} // namespace

TEST_F(ComboColorEditorsScreenshot, AFontReferenceAndAColourBeforeAndAfterTyping)
{
    // On another platform the test skips instead of failing, because the pictures are meant to
    // show real X windows, the drop-down among them.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as comboColorEditorsScreenshot)";
    // The project itself serves as the item register here, so the combo box finds its candidates
    // among the project's own items.
    provider.itemRegister = static_cast<Bo_ns::TItemRegister*>(project.get());
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    host.resize(420, 260);
    host.setAutoFillBackground(true);
    AddFontReference("Other", {0});
    // The stored value keeps red in bits 16 to 23, so 0x00FF0000 reads as FF0000 in the field. The
    // top byte starts as 00, which lets the check after typing see that it became FF.
    AddProperty<qint32>("RGBValue", Bo_ns::TQuorPropertyData::VT_I4, INT32_MIN, INT32_MAX, {0}, 0x00FF0000);
    SelectOnly({0});

    TRecordingEditor root(&frame, &host, controller.get(), QStringLiteral("Label"));
    root.width = 0;
    // The order counts: the rows become the children of the root in this order, and the casts
    // below take the combo box from index 1 and the colour editor from index 2.
    const struct
    {
        const char* kind;
        const char* property;
        const char* caption;
    } rows[] = {
        {"StringRO", "Label", "Font:"},
        {"ComboBox", "Other", "Other font:"},
        {"ColorDialog", "RGBValue", "Colour:"},
    };
    Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
    for (const auto& row : rows)
        ASSERT_NE(AddRow(root, offered, row.kind, row.property, row.caption), nullptr) << row.kind;
    ASSERT_TRUE(root.ActivateIfAllowed(offered));
    root.ResetLayout();
    root.Update();
    root.EndUpdate();
    host.show();
    // Events have to run for a while so that the windows are mapped and painted before the grab.
    pumpFor(300);

    auto* combo = dynamic_cast<TQuorEdit_ComboBox*>(root.GetChildren()[1]);
    auto* colour = dynamic_cast<TQuorEdit_ColorDialog*>(root.GetChildren()[2]);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(colour, nullptr);
    ASSERT_GE(combo->GetComboBox()->count(), 2);
    EXPECT_EQ(colour->GetColorEdit()->text(), "FF0000");
    // The pictures land in the current working directory, and a later run overwrites them.
    const QString before = QDir::current().absoluteFilePath(QStringLiteral("combo-colour-editors-before.png"));
    ASSERT_TRUE(host.grab().save(before));
    std::printf("screenshot: %s\n", qPrintable(before));

    QLineEdit* edit = colour->GetColorEdit();
    edit->setFocus();
    pumpFor(50);
    // The six old digits must be selected so that the first key replaces them. The field holds six
    // characters at most and would refuse further ones.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("00FF00"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(uint32_t(Font(0)->GetPropInt32(QStringLiteral("RGBValue"))), 0xFF00FF00u);
    // The editor reads the stored colour back, so the text checked further down comes from the
    // font and not just from the keys.
    root.Update();
    pumpFor(100);
    const QString after = QDir::current().absoluteFilePath(QStringLiteral("combo-colour-editors-after.png"));
    ASSERT_TRUE(host.grab().save(after));
    std::printf("screenshot: %s\n", qPrintable(after));
    EXPECT_EQ(edit->text(), "00FF00");

    combo->GetComboBox()->showPopup();
    pumpFor(300);
    // The open drop-down is a window of its own: the host and the list are put together.
    QImage shot = host.grab().toImage();
    // The view's top-level window is the pop-up itself, which a grab of the host does not contain.
    QWidget* popup = combo->GetComboBox()->view()->window();
    if (popup && popup->isVisible()) {
        const QImage list = popup->grab().toImage();
        const QPoint at = host.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
        // The canvas covers both pictures: with a host of 420 by 260 and a list of 150 by 100 at
        // (150, 200) it is 420 by 300.
        QImage joined(std::max(shot.width(), at.x() + list.width()), std::max(shot.height(), at.y() + list.height()),
                      QImage::Format_ARGB32);
        joined.fill(Qt::white);
        QPainter painter(&joined);
        painter.drawImage(0, 0, shot);
        painter.drawImage(at, list);
        painter.end();
        shot = joined;
    }
    const QString open = QDir::current().absoluteFilePath(QStringLiteral("combo-colour-editors-open.png"));
    ASSERT_TRUE(shot.save(open));
    std::printf("screenshot: %s\n", qPrintable(open));
    combo->GetComboBox()->hidePopup();
}

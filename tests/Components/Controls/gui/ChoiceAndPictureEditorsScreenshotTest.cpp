// For a person to look at: radio buttons, a radio group, a label drop, a picture select and a
// picture view over a font of a project made from the seed database, with pictures added to the
// project's files, under a real X server; before and after clicking "Large" and the group's
// second picture.
#include "PictureEditorTestSupport.h"

#include "TQuorEdit_LabelDrop.h"
#include "TQuorEdit_PictureView.h"
#include "TQuorEdit_RadioButton.h"
#include "TQuorEdit_RadioGroup.h"
#include "TQuorPanel.h"
#include "TQuorRadioGroup.h"

#include <QDir>
#include <QGuiApplication>
#include <QAbstractItemView>
#include <QRadioButton>

using namespace edtest;

namespace {

class ChoiceAndPictureEditorsScreenshot : public PictureEditorTest
{
protected:
    // A picture of circles on a gradient.
    static QImage Drawing(int width, int height, QColor from, QColor to)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width, height);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.setBrush(gradient);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 4, 4);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(width / 3.0, height / 2.0), height / 4.0, height / 4.0);
        return image;
    }
    // The editors one below the other.
    void Stack()
    {
        int y = 0;
        for (const auto& editor : editors) {
            Relayout(editor.get());
            editor->GetPanel()->setGeometry(0, y, host.width(), editor->GetContentHeight() + 4);
            y += editor->GetContentHeight() + 6;
        }
    }
    void Save(const char* name)
    {
        QCoreApplication::processEvents();
        const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(name));
        ASSERT_TRUE(host.grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

TEST_F(ChoiceAndPictureEditorsScreenshot, TheEditorsOfAFontBeforeAndAfterTwoClicks)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as choiceAndPictureEditorsScreenshot)";
    QFont text(QStringLiteral("DejaVu Sans"));
    text.setPixelSize(12);
    host.setFont(text);
    host.setWindowTitle(QStringLiteral("Choice and picture editors"));
    host.resize(460, 520);
    host.setAutoFillBackground(true);

    AddPictureProperty({0});
    Krd_ns::TKRFileRessourceInfo* sunrise =
        AddFile(QStringLiteral("Sunrise.png"), PNGFile(Drawing(64, 32, QColor(255, 160, 0), QColor(200, 30, 60))));
    AddFile(QStringLiteral("Lake.png"), PNGFile(Drawing(48, 32, QColor(40, 120, 220), QColor(20, 200, 160))));
    AddFile(QStringLiteral("Button.png"), PNGFile(Drawing(16, 16, QColor(90, 200, 60), QColor(20, 90, 20))));
    ASSERT_NE(sunrise, nullptr);
    ASSERT_TRUE(Picture(0)->SetID(sunrise->GetItemIDProvider()->GetID()));
    SetImage(0, PNGFile(Drawing(300, 200, QColor(120, 60, 200), QColor(250, 220, 90))));
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 10), 1);
    SelectOnly({0});

    Show<TQuorEdit_RadioButton>("RadioButton", "Points,10", "Small");
    auto* large = Show<TQuorEdit_RadioButton>("RadioButton", "Points,24", "Large");
    auto* group = Show<TQuorEdit_RadioGroup>("RadioGroup", "Picture", "Picture");
    // The label drop shows a caption only where its label was made for it.
    Show<TQuorEdit_LabelDrop>("LabelDrop", "Label", "Drop a font here")->GetLabel();
    auto* pictures = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture", "$PreviewWidth:16");
    Show<TQuorEdit_PictureView>("PictureView", "Image", "Image");
    host.show();
    Stack();
    ASSERT_GE(group->GetGroup()->count(), 3);
    Save("choice-picture-editors-before.png");

    large->GetButton()->click();
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 24u);
    int lake = 0;
    while (lake < group->GetGroup()->count() && group->GetGroup()->itemText(lake) != "Lake.png")
        ++lake;
    ASSERT_LT(lake, group->GetGroup()->count());
    group->GetGroup()->button(lake)->click();
    EXPECT_EQ(Picture(0)->GetID(), uint32_t(group->GetGroup()->itemData(lake).toInt()));
    Stack();
    Save("choice-picture-editors-after.png");

    // The picture list opened: every entry with its name above its preview.
    pictures->GetCombo()->showPopup();
    QCoreApplication::processEvents();
    QWidget* popup = pictures->GetCombo()->view()->window();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("choice-picture-editors-list.png"));
    ASSERT_TRUE(popup->grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    pictures->GetCombo()->hidePopup();
}

} // namespace

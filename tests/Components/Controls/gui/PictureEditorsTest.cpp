// The picture-select and picture-view editors over the seed project's fonts and pictures added to
// its files: the entries' height by text, preview and margins, where a preview goes and what an
// entry draws, the background buttons, the choice written through Change Property, the view's
// fitting and its size and depth line, pictures that do not decode, and the documentation trees.
#include "PictureEditorTestSupport.h"

#include "QuorColorConverter.h"
#include "QuorProjectPicture.h"
#include "TQuorEdit_PictureSelect.h"
#include "TQuorEdit_PictureView.h"
#include "TQuorImage.h"
#include "TQuorPanel.h"


#include "BlockStream.h"
#include "IItemIDProvider.h"
#include "ItemIDRefBase.h"

#include <QFontMetrics>

#include <zlib.h>
#include <QPainter>

using namespace edtest;

namespace {

// Drives the picture-select and picture-view editors over fonts of the seed project and checks
// them by geometry, by the pixels they draw and by the property values they write. A test first
// gives the font its property, an item reference for the select or a block stream for the view,
// and then shows an editor bound to that property's name. When the data or the name changes later,
// Update makes the editor read it again. The class adds nothing to its base and only gives these
// tests a suite of their own.
class PictureEditors : public PictureEditorTest
{
};

} // namespace

// The picture select.

TEST_F(PictureEditors, EntriesAreAsHighAsTextPreviewAndThreeMargins)
{
    SelectOnly({0});
    AddPictureProperty({0});
    const struct
    {
        const char* options;
        bool text;
        int preview;
        int margin;
        uint32_t previewWidth;
        bool buttons;
        Quorpaint_ns::TColor background;
    } cases[] = {
        // No options text: no background buttons.
        {"", true, 16, 2, 16, false, Quorpaint_ns::clWindow},
        {"$ShowText:0", false, 16, 2, 16, true, Quorpaint_ns::clWindow},
        {"$PreviewWidth:32", true, 16, 2, 32, true, Quorpaint_ns::clWindow},
        {"$PreviewHeight:20, $Margins:4", true, 20, 4, 16, true, Quorpaint_ns::clWindow},
        // A background of the definition's own: no buttons, white text on black.
        {"$ImgBGColor:0", true, 16, 2, 16, false, Quorpaint_ns::clBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto* editor =
            Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture", QString::fromLatin1(c.options));
        ASSERT_NE(editor, nullptr);
        // Measured from the list's own font, since the text height depends on the fonts of the
        // machine.
        const int x = QFontMetrics(editor->GetCombo()->font()).height();
        EXPECT_EQ(editor->GetTextHeight(), c.text ? x : 0);
        // The three margins lie above the text, between text and preview, and below the preview.
        // With a 13-pixel font, the case of preview 20 and margin 4 gives 13 + 20 + 12 = 45.
        // Without text its height drops out, but all three margins stay.
        EXPECT_EQ(editor->GetItemHeight(), (c.text ? x : 0) + c.preview + 3 * c.margin);
        EXPECT_EQ(editor->GetPreviewWidth(), c.previewWidth);
        EXPECT_EQ(editor->IsShowColorButtons(), c.buttons);
        for (QPushButton* button : editor->GetColorButtons())
            EXPECT_EQ(button->isHidden(), !c.buttons);
        EXPECT_EQ(editor->GetImgBGColor(), c.background);
        EXPECT_EQ(editor->GetTextColor(), c.background == Quorpaint_ns::clBlack ? QColor(Qt::white) : QColor(Qt::black));
        EXPECT_GE(editor->GetCombo()->height(), editor->GetItemHeight());
        // bottom() is the last row inside the list, so + 1 gives the first row below it; 3 and 4
        // more pixels follow.
        EXPECT_EQ(editor->GetContentHeight(), editor->GetCombo()->geometry().bottom() + 1 + 3 + 4);
    }
    // The 13-pixel "X" of the defaults: 35; without text 22.
    auto* editor = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture", "$ShowText:0");
    EXPECT_EQ(editor->GetItemHeight(), 22);
}

TEST_F(PictureEditors, APreviewKeepsThePicturesProportionAtThePreviewHeight)
{
    SelectOnly({0});
    AddPictureProperty({0});
    auto* editor = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture");
    const int text = editor->GetTextHeight();
    const QRect shrunk(10, 20, 100, 40);
    const struct
    {
        QSize picture;
        QSize preview;
    } cases[] = {
        {{64, 32}, {32, 16}},
        {{16, 16}, {16, 16}},
        {{10, 40}, {4, 16}},
        // No height: taken as square.
        {{30, 0}, {16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        // The height is fixed at 16 and the width follows from it: 64 x 32 gives 16 * 64 / 32 =
        // 32, and 10 x 40 gives 4. A height of 0 can't be divided by, which is why that case has a
        // rule of its own.
        const QRect preview = editor->PreviewRect(shrunk, c.picture);
        // The rectangle passed in already lacks the outer margin, so only the text and one margin
        // of 2 are added to its top, and nothing to its left.
        EXPECT_EQ(preview.topLeft(), QPoint(10, 20 + text + 2));
        EXPECT_EQ(preview.size(), c.preview);
    }
}

TEST_F(PictureEditors, EntriesListTheProjectsPicturesAndDrawTheirPreviews)
{
    AddPictureProperty({0});
    Krd_ns::TKRFileRessourceInfo* red = AddFile(QStringLiteral("red.png"), PNGFile(64, 32, Qt::red));
    // The file manager takes bytes that are no picture, so a broken file gets an entry in the list
    // like any other and only shows itself when the entry is drawn.
    Krd_ns::TKRFileRessourceInfo* broken = AddFile(QStringLiteral("broken.png"), QByteArray("not a picture at all"));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(broken, nullptr);
    const uint32_t redID = red->GetItemIDProvider()->GetID();
    ASSERT_TRUE(Picture(0)->SetID(redID));
    SelectOnly({0});
    // A fixed white background keeps the pixel checks below independent of the palette, and it
    // makes the text black, which the search for text relies on.
    auto* editor = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture", "$ImgBGColor:0xFFFFFF");
    QComboBox* combo = editor->GetCombo();
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    EXPECT_TRUE(texts.contains("red.png")) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains("broken.png"));
    ASSERT_GE(combo->currentIndex(), 0);
    // The entry's data holds the picture's item ID as an int, so it is cast back before the
    // comparison.
    EXPECT_EQ(uint32_t(combo->itemData(combo->currentIndex()).toInt()), redID);

    // The entry less its margin of 2 on every side. PreviewRect needs this shrunk rectangle, not
    // the whole entry, to give the place where the drawing puts the preview.
    const QRect shrunk = QRect(0, 0, 150, editor->GetItemHeight()).adjusted(2, 2, -2, -2);
    const QRect preview = editor->PreviewRect(shrunk, {64, 32});
    const QImage drawn = Drawn(editor, combo->findText("red.png"));
    EXPECT_EQ(drawn.pixelColor(preview.center()), QColor(Qt::red));
    // Three pixels right of the preview, on its middle row: the 32-pixel preview must not spread
    // into the rest of the entry.
    EXPECT_EQ(drawn.pixelColor(preview.right() + 3, preview.center().y()), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    // Some text in black above the preview.
    bool text = false;
    // Where the glyphs fall depends on the font, so the rows above the preview are searched until
    // one fully black pixel is found.
    for (int y = shrunk.top(); y < preview.top() && !text; ++y)
        for (int x = shrunk.left(); x < shrunk.right() && !text; ++x)
            text = drawn.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_TRUE(text);
    // A file that does not decode draws its background and text only.
    const QImage plain = Drawn(editor, combo->findText("broken.png"));
    EXPECT_EQ(plain.pixelColor(preview.center()), QColor(Qt::white));
    // The selected entry takes the highlight colour.
    const QImage selected = Drawn(editor, combo->findText("broken.png"), true);
    // The corner lies outside both text and preview, so it shows the entry's background alone.
    EXPECT_EQ(selected.pixelColor(0, 0), Quorpaint_ns::ToQColor(Quorpaint_ns::clSystemColor | 13));
}

TEST_F(PictureEditors, ChoosingAnEntryWritesItsPictureToEverySelectedFontInOneStep)
{
    AddPictureProperty({0, 1});
    Krd_ns::TKRFileRessourceInfo* first = AddFile(QStringLiteral("one.png"), PNGFile(8, 8, Qt::blue));
    Krd_ns::TKRFileRessourceInfo* second = AddFile(QStringLiteral("two.png"), PNGFile(8, 8, Qt::green));
    // Both fonts start with the same picture, so the choice of the other one has to change both of
    // them.
    ASSERT_TRUE(Picture(0)->SetID(first->GetItemIDProvider()->GetID()));
    ASSERT_TRUE(Picture(1)->SetID(first->GetItemIDProvider()->GetID()));
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture");
    QComboBox* combo = editor->GetCombo();
    const int index = combo->findText("two.png");
    ASSERT_GE(index, 0);
    const QStringList before = Steps();
    combo->setCurrentIndex(index);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // emits it by hand to stand for the user's choice.
    emit combo->activated(index);
    const uint32_t id = second->GetItemIDProvider()->GetID();
    EXPECT_EQ(Picture(0)->GetID(), id);
    EXPECT_EQ(Picture(1)->GetID(), id);
    // Two fonts are written, yet the list of steps grows by one, so a single undo step covers the
    // whole selection.
    EXPECT_EQ(Steps().size(), before.size() + 1);
    EXPECT_EQ(controller->valueObjects.back(), second->GetItemIDProvider()->AsQuorClass());
    // The chosen picture travels as an object, and the text that goes with it stays empty.
    EXPECT_EQ(controller->valueTexts.back(), QString());
    // Showing again selects the written picture and writes nothing.
    editor->Update();
    EXPECT_EQ(combo->currentIndex(), combo->findText("two.png"));
    // Update sets the list's current entry again. If that counted as a choice, each refresh would
    // add another step.
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

TEST_F(PictureEditors, TheBackgroundButtonsSetTheEntriesBackground)
{
    SelectOnly({0});
    AddPictureProperty({0});
    auto* editor = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture", "$PreviewWidth:16");
    const auto& buttons = editor->GetColorButtons();
    // The buttons run from right to left, 25 pixels wide and edge to edge: 120, 95, 70. Only white
    // takes black text; gray and black both take white.
    const struct
    {
        int left;
        Quorpaint_ns::TColor color;
        QColor text;
    } expected[] = {
        {120, Quorpaint_ns::clWhite, Qt::black}, {95, Quorpaint_ns::clGray, Qt::white}, {70, Quorpaint_ns::clBlack, Qt::white}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->geometry(), QRect(expected[i].left, editor->GetCombo()->y(), 25, 25));
        EXPECT_EQ(Quor_ctrls::BackgroundButtonColor(buttons[i]), expected[i].color);
        EXPECT_EQ(buttons[i]->iconSize(), QSize(16, 16));
        buttons[i]->click();
        EXPECT_EQ(editor->GetImgBGColor(), expected[i].color);
        EXPECT_EQ(editor->GetTextColor(), expected[i].text);
        // Index -1 names no entry, so the canvas shows just the background that the click has set.
        EXPECT_EQ(Drawn(editor, -1).pixelColor(0, 0), Quorpaint_ns::ToQColor(expected[i].color));
    }
}

TEST_F(PictureEditors, TheListSitsBesideItsLabel)
{
    SelectOnly({0});
    AddPictureProperty({0});
    // The label's size also sets where the list begins: 90 moves the list's left edge to 90, while
    // its width stays 150.
    auto* editor = Show<TQuorEdit_PictureSelect>("PictureSelect", "Picture", "Picture", "$LabelSize:90");
    EXPECT_EQ(editor->GetLabelSize(), 90);
    EXPECT_EQ(editor->GetLabel()->width(), 90);
    EXPECT_EQ(editor->GetLabel()->y(), 8);
    EXPECT_EQ(editor->GetCombo()->geometry().topLeft(), QPoint(90, 5));
    EXPECT_EQ(editor->GetCombo()->width(), 150);
    EXPECT_TRUE(editor->GetInfoText().endsWith(", GUI-Init(YES) Visible(YES) Enabled(YES/Panel(YES))"))
        << editor->GetInfoText().toStdString();
    // Clearing empties the list as well as the label, so no entry of the former project picture
    // can still be chosen.
    editor->DoClear();
    EXPECT_EQ(editor->GetLabel()->text(), "<empty>");
    EXPECT_EQ(editor->GetCombo()->count(), 0);
}

// The picture view.

TEST_F(PictureEditors, TheViewFitsThePictureAndNamesItsSizeAndDepth)
{
    SelectOnly({0});
    const struct
    {
        QSize size;
        const char* info;
        bool stretch;
        bool center;
        QSize panel;
        QRect dest;
    } cases[] = {
        {{300, 200}, "300 x 200 Pixels, 32 bit Depth", true, false, {150, 100}, {0, 0, 150, 100}},
        {{16, 16}, "16 x 16 Pixels, 32 bit Depth", false, true, {150, 50}, {67, 17, 16, 16}},
        {{100, 80}, "100 x 80 Pixels, 32 bit Depth", false, false, {150, 80}, {0, 0, 100, 80}},
        // Not centred: from the top-left corner.
        {{120, 300}, "120 x 300 Pixels, 32 bit Depth", true, false, {150, 100}, {0, 0, 40, 100}},
    };
    // The width is limited to 150 and the height to 100, and a picture is only ever made smaller:
    // 300 x 200 becomes 150 x 100, and 120 x 300 becomes 40 x 100. The panel keeps its full width
    // of 150 and takes the height of the fitted picture, but at least 50, as the 16 x 16 case
    // shows. That small picture is centred in the panel; 100 x 80 is neither stretched nor
    // centred.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        // The first round creates the property; later rounds find it and only replace the bytes in
        // its stream, so the loop can use one font throughout.
        SetImage(0, PNGFile(c.size.width(), c.size.height(), Qt::yellow));
        auto* editor = Show<TQuorEdit_PictureView>("PictureView", "Image", "Picture");
        ASSERT_NE(editor, nullptr);
        TQuorImage* image = editor->GetImage();
        EXPECT_EQ(editor->GetInfoLabel()->text(), QString::fromLatin1(c.info));
        EXPECT_EQ(editor->GetInfoLabel()->pos(), QPoint(150, 5));
        EXPECT_EQ(image->Picture().size(), c.size);
        EXPECT_TRUE(image->Proportional());
        EXPECT_EQ(image->Stretch(), c.stretch);
        EXPECT_EQ(image->Center(), c.center);
        EXPECT_EQ(editor->GetImagePanel()->geometry(), QRect(QPoint(150, 40), c.panel));
        EXPECT_EQ(image->geometry(), QRect(QPoint(0, 0), c.panel));
        // For the centred picture only the centre and the size are compared. The table's 67 and 17
        // are (150 - 16) / 2 and (50 - 16) / 2.
        if (c.center)
            EXPECT_EQ(image->DestRect().center(), image->rect().center());
        else
            EXPECT_EQ(image->DestRect(), c.dest);
        EXPECT_EQ(image->DestRect().size(), c.dest.size());
        // The panel starts at 40, below the info line, and nothing is added under it: the first
        // case gives 40 + 100 = 140.
        EXPECT_EQ(editor->GetContentHeight(), 40 + c.panel.height());
    }
}

TEST_F(PictureEditors, AValueThatIsNoPictureLeavesTheViewAndOneThatDoesNotDecodeClearsIt)
{
    SelectOnly({0});
    SetImage(0, PNGFile(20, 10, Qt::blue));
    auto* editor = Show<TQuorEdit_PictureView>("PictureView", "Image", "Picture");
    EXPECT_EQ(editor->GetInfoLabel()->text(), "20 x 10 Pixels, 32 bit Depth");
    // Not a block stream: the picture stays.
    editor->SetPropertyName(QStringLiteral("Label"));
    editor->Update();
    EXPECT_EQ(editor->GetImage()->Picture().size(), QSize(20, 10));
    // Bytes that are no picture: no preview.
    SetImage(0, QByteArray("GIF89a but not really"));
    editor->SetPropertyName(QStringLiteral("Image"));
    editor->Update();
    EXPECT_TRUE(editor->GetImage()->Picture().isNull());
    EXPECT_EQ(editor->GetInfoLabel()->text(), "");
    // A header that asks for more memory than the reader allows decodes to nothing.
    SetImage(0, PNGFile(6, 6, Qt::red));
    editor->Update();
    // Makes sure a picture is shown again. Without this, the isNull check for the large header
    // would pass on what the broken bytes left behind.
    ASSERT_EQ(editor->GetImage()->Picture().size(), QSize(6, 6));
    QByteArray large = PNGFile(1, 1, Qt::red);
    // The width and height of the IHDR record, then its check sum made again.
    const int ihdr = large.indexOf("IHDR");
    ASSERT_GT(ihdr, 0);
    // In a PNG the width and the height follow the four letters IHDR, each as four bytes with the
    // highest first. 40000 is 0x9C40, so each field becomes 00 00 9C 40. At four bytes a pixel,
    // 40000 x 40000 would need 6.4 GB.
    for (int field : {ihdr + 4, ihdr + 8})
        for (int i = 0; i < 4; ++i)
            large[field + i] = char((40000 >> (8 * (3 - i))) & 0xFF);
    // A PNG check sum covers the record's type and data but not its length: 4 + 13 = 17 bytes,
    // starting at the letters. It is stored right behind them, again highest byte first. With the
    // old sum the file could be refused for its damage, and the test would say nothing about the
    // memory limit.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(large.constData() + ihdr), 17));
    for (int i = 0; i < 4; ++i)
        large[ihdr + 17 + i] = char((crc >> (8 * (3 - i))) & 0xFF);
    SetImage(0, large);
    editor->Update();
    EXPECT_TRUE(editor->GetImage()->Picture().isNull());
    // The decoder leaves the stream where it was.
    auto* stream = dynamic_cast<Bo_ns::TBlockStream*>(Font(0)->GetPropObject(QStringLiteral("Image"), true));
    SetImage(0, PNGFile(4, 4, Qt::blue));
    // A position in the middle of the data shows both halves of the rule: the decoder must read
    // the picture from its beginning, and must then set the position back to 5.
    stream->GetStream()->seek(5);
    EXPECT_EQ(Quor_ctrls::DecodeProjectPicture(stream).size(), QSize(4, 4));
    EXPECT_EQ(stream->GetStream()->pos(), 5);
    // A null stream gives a null image, so a caller may pass on the result of a failed cast.
    EXPECT_TRUE(Quor_ctrls::DecodeProjectPicture(nullptr).isNull());
}

TEST_F(PictureEditors, TheViewsButtonsColourThePanelBehindThePicture)
{
    SelectOnly({0});
    SetImage(0, PNGFile(20, 10, Qt::blue));
    auto* editor = Show<TQuorEdit_PictureView>("PictureView", "Image", "Picture");
    QFrame* panel = editor->GetImagePanel();
    // The panel is gray before any button is pressed.
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    const int lefts[] = {120, 95, 70};
    const QColor colors[] = {Qt::white, QColor(0x80, 0x80, 0x80), Qt::black};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QPushButton* button = editor->GetColorButtons()[i];
        // The buttons stand level with the top of the panel, in the same places and the same
        // colour order as those of the picture select.
        EXPECT_EQ(button->geometry(), QRect(lefts[i], panel->y(), 25, 25));
        button->click();
        EXPECT_EQ(panel->palette().color(QPalette::Window), colors[i]);
    }
}

// The code of a format is the index of its name in the list further down. RGB32 and ARGB32 share
// code 7, as the depth counts the bits of a pixel whether or not they hold alpha. RGBA64 has no
// depth name of its own and falls to the custom entry, 8.
TEST(PictureFormats, CodesAndNamesOfThePixelFormats)
{
    const struct
    {
        QImage::Format format;
        int code;
        const char* name;
    } cases[] = {
        {QImage::Format_Mono, 1, "Monochrome"},
        {QImage::Format_Indexed8, 3, "8 bit Depth"},
        {QImage::Format_RGB555, 4, "15 bit Depth"},
        {QImage::Format_RGB16, 5, "16 bit Depth"},
        {QImage::Format_RGB888, 6, "24 bit Depth"},
        {QImage::Format_RGB32, 7, "32 bit Depth"},
        {QImage::Format_ARGB32, 7, "32 bit Depth"},
        {QImage::Format_RGBA64, 8, "(custom pixel format)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = TQuorEdit_PictureView::PixelFormatCode(QImage(2, 2, c.format));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(TQuorEdit_PictureView::PixelFormatName(code), QString::fromLatin1(c.name));
    }
    // A null image has no format and gets code 0, whose name is the device dependent one.
    EXPECT_EQ(TQuorEdit_PictureView::PixelFormatCode(QImage()), 0);
    const char* const names[] = {"(Device dependent)", "Monochrome",   "4 bit Depth",  "8 bit Depth",
                                 "15 bit Depth",       "16 bit Depth", "24 bit Depth", "32 bit Depth",
                                 "(custom pixel format)"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(TQuorEdit_PictureView::PixelFormatName(i), QString::fromLatin1(names[i]));
    // 9 is one past the last code and -1 one before the first, so both ends of the range are
    // covered.
    EXPECT_EQ(TQuorEdit_PictureView::PixelFormatName(9), "Unknown");
    EXPECT_EQ(TQuorEdit_PictureView::PixelFormatName(-1), "Unknown");
}

TEST_F(PictureEditors, TheDocumentationTreesNameTheTypesAndOptions)
{
    {
        SCOPED_TRACE("PictureSelect");
        ExpectDocTree(EditorKinds::PictureSelect, "ED_PictureSelect",
                      {"PictureSelect", "Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt "
                                        "oder verändert werden kann."},
                      {ItemIDDocLine()}, "Unterstüte Options",
                      {{"PickProperty", "Siehe ..."},
                       {"LabelSize", "Definiert die Größe in Pixeln des Textes vor dem ComboBox control."}});
    }
    {
        SCOPED_TRACE("PictureView");
        // Unlike the select, the view takes the numeric lines instead of the item ID line, and
        // PickProperty is the one option it lists.
        ExpectDocTree(EditorKinds::PictureView, "ED_PictureView", {"PictureView", "(TODO)"},
                      NumericDocLines(),
                      "Unterstüte Options", {{"PickProperty", "Siehe ..."}});
    }
}

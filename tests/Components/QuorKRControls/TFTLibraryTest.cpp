// The TFT rendering library as the program's service binds it: its exports, its renderer's picture
// and its element tree with the destroy signals.
#include "TFTLibrarySupport.h"

#include "ITFTElemValues.h"
#include "QuorTestPaths.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <cstring>

TEST(TFTLibrary, IsBuiltBesideTheProgramWithItsShaderCompilerPlaceholder)
{
    // Both paths come from macros fixed when the test is built, so the check is on where the build
    // put the library and not on where a loader would find one.
    const QFileInfo library(QStringLiteral(QUOR_TFT_LIBRARY));
    EXPECT_EQ(library.fileName(), QStringLiteral("QuorTFT.dll"));
    EXPECT_EQ(library.absolutePath(), QStringLiteral(QUOR_TFT_PROGRAM_FOLDER));
    // The macro must expand to a plain string literal, because the file name is joined to it by
    // literal concatenation. The placeholder is only looked for on disk here.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QUOR_TFT_PROGRAM_FOLDER "/D3DCompiler_43.dll")));
    TFTLibrary tft;
    EXPECT_NE(tft.Create, nullptr);
    EXPECT_NE(tft.Destroy, nullptr);
    EXPECT_NE(tft.SetCompiler, nullptr);
}

TEST(TFTLibrary, RendersThePictureFirstAndCopiesItOnlyAtTheBuffersSize)
{
    TFTLibrary tft;
    ASSERT_NE(tft.Create, nullptr);
    ITFTOffScreen* renderer = tft.Create(1, 1, 4);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(QString::fromUtf16(renderer->GetDescription()).isEmpty());
    renderer->SetSize(4, 3);
    // The fill value differs from the 0 of a transparent pixel, so an untouched buffer can be told
    // from one that received an empty picture.
    std::vector<uint32_t> buffer(12, 0xDEADBEEF);
    uint32_t value = 0;
    // Nothing drawn yet at this size: nothing copied.
    EXPECT_NE(renderer->RenderTo(buffer.data(), value), 0);
    EXPECT_EQ(buffer[0], 0xDEADBEEFu);

    // A null buffer makes the renderer draw and report the bytes a copy needs: 4 x 3 pixels of 4
    // bytes are 48. The next call, with a buffer, copies that picture.
    EXPECT_EQ(renderer->RenderTo(nullptr, value), 0);
    EXPECT_EQ(value, 4u * 3u * 4u);
    EXPECT_EQ(renderer->RenderTo(buffer.data(), value), 0);
    // An empty tree is a transparent picture.
    for (uint32_t pixel : buffer)
        EXPECT_EQ(pixel, 0u);

    // The new size comes without a new drawing, so the kept picture is still the 4 x 3 one and the
    // copy has to fail.
    renderer->SetSize(5, 5);
    std::vector<uint32_t> larger(25, 0xDEADBEEF);
    EXPECT_NE(renderer->RenderTo(larger.data(), value), 0) << "a 4 x 3 picture is never copied into 5 x 5";
    EXPECT_EQ(larger[24], 0xDEADBEEFu);
    tft.Destroy(renderer);
}

TEST(TFTLibrary, ReleasingAnElementDestroysItsChildrenAndFiresEachDestroySignalOnce)
{
    TFTLibrary tft;
    ASSERT_NE(tft.Create, nullptr);
    ITFTOffScreen* renderer = tft.Create(10, 10, 0);
    ASSERT_NE(renderer, nullptr);
    ITFTElemFactory* factory = renderer->GetElemFactory();
    ASSERT_NE(factory, nullptr);
    ITFTElem* root = renderer->GetRootElem();
    ASSERT_NE(root, nullptr);
    // The tree is root > area > text > button, with other beside area under the root. Releasing
    // area must therefore take three elements and leave other alone.
    ITFTElem* area = factory->CreateRect(root);
    ITFTElem* text = factory->CreateText(area);
    ITFTElem* button = factory->CreateButton(text);
    ITFTElem* other = factory->CreateLabel(root);
    ASSERT_TRUE(area && text && button && other);
    {
        // The recorder has to outlive the renderer's end below, or the signal of "other" would
        // have no listener left to note it.
        DestroyRecorder recorder;
        recorder.Listen(area, "area");
        recorder.Listen(text, "text");
        recorder.Listen(button, "button");
        recorder.Listen(other, "other");

        area->Release();
        // The order matters too: a parent's signal fires before those of its children.
        EXPECT_EQ(recorder.fired, (std::vector<std::string>{"area", "text", "button"}));
        EXPECT_EQ(recorder.Disconnected(), 3) << "a destroyed signal lets its slots go";

        // The renderer's end takes the rest of the tree.
        tft.Destroy(renderer);
        // Only "other" is added, so the three elements that went earlier did not fire a second
        // time.
        EXPECT_EQ(recorder.fired, (std::vector<std::string>{"area", "text", "button", "other"}));
        EXPECT_EQ(recorder.Disconnected(), 4);
    }
}

TEST(TFTLibrary, AReleasedSlotIsNotCalledAndOnlyItsOwnElementsCanBeParents)
{
    TFTLibrary tft;
    ASSERT_NE(tft.Create, nullptr);
    ITFTOffScreen* renderer = tft.Create(10, 10, 0);
    ASSERT_NE(renderer, nullptr);
    ITFTElem* element = renderer->GetElemFactory()->CreateRect(renderer->GetRootElem());
    {
        DestroyRecorder recorder;
        recorder.Listen(element, "element");
    } // the recorder's slots are released here
    // A slot still held by the signal would now be called after its recorder is gone.
    element->Release();
    EXPECT_EQ(renderer->GetElemFactory()->CreateRect(nullptr), nullptr);
    tft.Destroy(renderer);
}

namespace {

// The colour of the picture's pixel after a drawing of the renderer's tree.
QRgb PixelAt(ITFTOffScreen* renderer, int width, int height, int x, int y)
{
    // The buffer holds width x height pixels, row after row with no padding, so (4, 4) in a
    // picture 8 wide is index 36.
    std::vector<uint32_t> buffer(size_t(width * height), 0);
    uint32_t value = 0;
    // The null pass has to come first: it draws the tree as it is now, and the second pass just
    // copies. Without it, a change made since the last drawing would not show.
    EXPECT_EQ(renderer->RenderTo(nullptr, value), 0);
    EXPECT_EQ(renderer->RenderTo(buffer.data(), value), 0);
    return QRgb(buffer[size_t(y * width + x)]);
}

} // namespace

TEST(TFTLibrary, ElementsPaintTheirFillByDepthAndOnlyPicturesTakeImagesOfABoundedSize)
{
    TFTLibrary tft;
    ASSERT_NE(tft.Create, nullptr);
    ITFTOffScreen* renderer = tft.Create(8, 8, 0);
    ASSERT_NE(renderer, nullptr);
    renderer->SetSize(8, 8);
    ITFTElemFactory* factory = renderer->GetElemFactory();
    ITFTElem* root = renderer->GetRootElem();
    // Two view units (eight pixels) square: red in front of green by depth, made in the other order.
    ITFTElem* front = factory->CreateRect(root);
    ITFTElem* back = factory->CreateRect(root);
    for (ITFTElem* element : {front, back}) {
        element->SetPosition(0, 0);
        element->SetSize(2, 2);
    }
    front->GetColors()->SetColor(0xFFFF0000, ITFTColorSet::kRoleFill);
    // The front element was created first, so red at (4, 4) shows that the greater depth wins over
    // the order of creation.
    front->SetDepth(2);
    back->GetColors()->SetColor(0xFF00FF00, ITFTColorSet::kRoleFill);
    back->SetDepth(1);
    EXPECT_EQ(PixelAt(renderer, 8, 8, 4, 4), 0xFFFF0000u);
    front->SetVisible(false);
    EXPECT_EQ(PixelAt(renderer, 8, 8, 4, 4), 0xFF00FF00u) << "an invisible element shows nothing";

    EXPECT_EQ(front->GetPicture(), nullptr) << "a rectangle has no picture";
    ITFTElem* picture = factory->CreatePicture(root);
    ASSERT_NE(picture->GetPicture(), nullptr);
    picture->SetPosition(0, 0);
    picture->SetSize(2, 2);
    // Depth 5 puts the picture above both rectangles. Red is hidden by now, so an emptied picture
    // lets the green one show through.
    picture->SetDepth(5);
    QImage blue(2, 2, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    QByteArray png;
    QBuffer stream(&png);
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    ASSERT_TRUE(blue.save(&stream, "PNG"));
    picture->GetPicture()->SetImage(png.constData(), uint32_t(png.size()));
    EXPECT_EQ(PixelAt(renderer, 8, 8, 4, 4), 0xFF0000FFu);
    // A count above the limit is not read at all: the picture is emptied.
    picture->GetPicture()->SetImage(png.constData(), 16u * 1024 * 1024 + 1);
    // The count passed was 16777217, far more than png holds, so it must be refused before a byte
    // is read. Green also shows that the earlier blue image was dropped.
    EXPECT_EQ(PixelAt(renderer, 8, 8, 4, 4), 0xFF00FF00u);
    // The good image goes in again first; otherwise the picture would still be empty and the next
    // check would prove nothing about bytes that cannot be decoded.
    picture->GetPicture()->SetImage(png.constData(), uint32_t(png.size()));
    picture->GetPicture()->SetImage("not an image", 12);
    EXPECT_EQ(PixelAt(renderer, 8, 8, 4, 4), 0xFF00FF00u);
    tft.Destroy(renderer);
}

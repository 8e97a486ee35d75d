// The QR-code service: the picture drawn by the built-in library (geometry
// from the QR symbol's finder patterns and one golden image), and what the
// service hands to and takes from a library (a fake one).
#include "FormTestSupport.h"
#include "TQuorQRGenerator.h"
#include "TQuorServiceQRCodeGen.h"
#include "QuorTestPaths.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace Quorsvc_qrcode;

namespace {

QByteArray PngOf(int width)
{
    QImage image(width, width, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A library that records what it is handed and answers with prepared bytes.
struct FakeLibrary
{
    QByteArray Text;
    int32_t Length = -1;
    TQuorQROptions Options{};
    int32_t Capacity = 0;
    bool EncodeFails = false;
    QByteArray File;       // written into the buffer
    int32_t Reported = 0;  // the count GetData answers
    int ImagesReleased = 0;
    bool GeneratorReleased = false;

    struct Image final : IQuorQRImage
    {
        explicit Image(FakeLibrary* lib) : Lib(lib) {}
        FakeLibrary* Lib;
        void Release() override { ++Lib->ImagesReleased; }
        int32_t GetWidth() override { return 0; }
        int32_t GetData(uint8_t* buffer, int32_t capacity) override
        {
            Lib->Capacity = capacity;
            std::memcpy(buffer, Lib->File.constData(), size_t(std::min<qsizetype>(Lib->File.size(), capacity)));
            return Lib->Reported;
        }
    } TheImage{this};

    struct Generator final : IQuorQRGenerator
    {
        explicit Generator(FakeLibrary* lib) : Lib(lib) {}
        FakeLibrary* Lib;
        void Release() override { Lib->GeneratorReleased = true; }
        IQuorQRImage* Encode(const char* text, int32_t length, const TQuorQROptions& options) override
        {
            Lib->Text = QByteArray(text, length);
            Lib->Length = length;
            Lib->Options = options;
            return Lib->EncodeFails ? nullptr : &Lib->TheImage;
        }
    } TheGenerator{this};

    TQuorServiceQRCodeGen::TEntry Entry()
    {
        return [this]() -> IQuorQRGenerator* { return &TheGenerator; };
    }
};

} // namespace

TEST(QRCodeService, IsAnOnDemandServiceThatStartsOnlyWithAGenerator)
{
    ServerTestApp();
    TQuorServiceQRCodeGen service;
    EXPECT_EQ(service.GetState() & 1u, 1u);
    EXPECT_TRUE(service.Init(nullptr, QRCodeServiceID));
    EXPECT_TRUE(service.SupportsInterface(QRCodeServiceID));
    EXPECT_TRUE(service.Exit(nullptr, QRCodeServiceID));

    TQuorServiceQRCodeGen without([]() -> IQuorQRGenerator* { return nullptr; });
    EXPECT_FALSE(without.Init(nullptr, QRCodeServiceID));
    QLabel label;
    EXPECT_FALSE(without.Generate(QStringLiteral("text"), &label));
    EXPECT_TRUE(label.pixmap().isNull());
}

// Version 1 (21 modules) for a short text, a quiet zone of 3 modules and 9
// pixels a module: 243 pixels; the three finder patterns' dark rings sit in
// the corners, one module inside them light.
TEST(QRCodeService, DrawsTheSymbolWithItsQuietZoneAndModuleSize)
{
    ServerTestApp();
    TQuorServiceQRCodeGen service;
    ASSERT_TRUE(service.Init(nullptr, QRCodeServiceID));
    QLabel label;
    ASSERT_TRUE(service.Generate(QStringLiteral("Kestra"), &label));
    const QImage image = label.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), 243);
    ASSERT_EQ(image.height(), 243);
    auto dark = [&](int moduleX, int moduleY) {
        return qGray(image.pixel((moduleX + 3) * 9 + 4, (moduleY + 3) * 9 + 4)) < 128;
    };
    EXPECT_FALSE(qGray(image.pixel(4, 4)) < 128); // quiet zone
    for (auto [x0, y0] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{0, 14}}) {
        SCOPED_TRACE(testing::Message() << "finder at " << x0 << "," << y0);
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(dark(x0 + i, y0));
            EXPECT_TRUE(dark(x0 + i, y0 + 6));
            EXPECT_TRUE(dark(x0, y0 + i));
            EXPECT_TRUE(dark(x0 + 6, y0 + i));
        }
        EXPECT_FALSE(dark(x0 + 1, y0 + 1));
        EXPECT_TRUE(dark(x0 + 3, y0 + 3));
    }
    // The whole picture, pinned once.
    const QImage golden(QStringLiteral(QUOR_FIXTURES_DIR "/server/qr-kestra.png"));
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(golden.convertToFormat(QImage::Format_RGB32), image);
}

TEST(QRCodeService, HandsTheLibraryTheTextOptionsAndRoomAndDecodesOnlyTheReportedBytes)
{
    ServerTestApp();
    FakeLibrary lib;
    const QByteArray png = PngOf(5);
    lib.File = png + QByteArray(200, 'x'); // more bytes in the buffer than reported
    lib.Reported = int32_t(png.size());
    {
        TQuorServiceQRCodeGen service(lib.Entry());
        ASSERT_TRUE(service.Init(nullptr, QRCodeServiceID));
        QLabel label;
        EXPECT_TRUE(service.Generate(QString(), &label)); // an empty text still goes to the library
        EXPECT_EQ(lib.Length, 0);
        EXPECT_EQ(lib.Capacity, 4096);
        EXPECT_EQ(label.pixmap().width(), 5);
        EXPECT_EQ(lib.ImagesReleased, 1);
        const int32_t words[11] = {2, 0, 1, 0, 0, 3, -1, 72, 0, 0, 9};
        EXPECT_EQ(std::memcmp(&lib.Options, words, sizeof words), 0);

        EXPECT_TRUE(service.Generate(QStringLiteral("A1"), &label));
        EXPECT_EQ(lib.Text, "A1");

        lib.Reported = 0; // nothing written
        EXPECT_FALSE(service.Generate(QStringLiteral("A1"), &label));
        EXPECT_EQ(lib.ImagesReleased, 3);

        lib.EncodeFails = true;
        EXPECT_FALSE(service.Generate(QStringLiteral("A1"), &label));
        EXPECT_EQ(lib.ImagesReleased, 3);

        lib.EncodeFails = false; // bytes that are no picture raise, and the image is still released
        lib.File = QByteArray(64, 'z');
        lib.Reported = 64;
        EXPECT_THROW(service.Generate(QStringLiteral("A1"), &label), std::runtime_error);
        EXPECT_EQ(lib.ImagesReleased, 4);
    }
    EXPECT_TRUE(lib.GeneratorReleased);
}

TEST(QRCodeService, TheLibraryRefusesAPictureLargerThanTheRoomOffered)
{
    std::unique_ptr<IQuorQRGenerator, void (*)(IQuorQRGenerator*)> generator(CreateQuorQRGenerator(),
                                                                             [](IQuorQRGenerator* g) { g->Release(); });
    ASSERT_NE(generator, nullptr);
    IQuorQRImage* image = generator->Encode("Kestra", 6, TQuorServiceQRCodeGen::Options);
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> buffer(4096);
    const int32_t size = image->GetData(buffer.data(), 4096);
    EXPECT_GT(size, 0);
    EXPECT_EQ(image->GetData(buffer.data(), size - 1), 0);
    EXPECT_EQ(std::memcmp(buffer.data(), "\x89PNG", 4), 0);
    image->Release();
}

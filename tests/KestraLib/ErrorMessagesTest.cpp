/*
 * Checks that error blocks become readable text by way of a message file. ErrorMessages takes the
 * code out of a block, looks up its line in the file and fills in the block's two parameters; a
 * code without a line gets a generic text. The tests work on a temporary copy of the fixture file,
 * since two of them rewrite or extend it.
 */
#include "ErrorMessages.h"
#include "QuorTestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestralib_ns;

namespace {

// The three numbers are stored high byte first, the code in bytes 0 and 1 and the parameters in
// bytes 4 to 7, so code 0x110 becomes 01 10. The default id belongs to the error family.
QuorCANBlock ErrorBlock(uint16_t code, uint16_t p1, uint16_t p2, uint32_t id = 0x0F100001)
{
    QuorCANBlock b;
    b.Id = id;
    b.Length = 8;
    b.Data[0] = uint8_t(code >> 8);
    b.Data[1] = uint8_t(code);
    b.Data[4] = uint8_t(p1 >> 8);
    b.Data[5] = uint8_t(p1);
    b.Data[6] = uint8_t(p2 >> 8);
    b.Data[7] = uint8_t(p2);
    return b;
}

class ErrorMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Err.Err"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_FIXTURES_DIR "/err/Err.Err"), m_path));
        // The copy can inherit read-only permissions from the fixture, and some tests open it for
        // writing.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace

TEST_F(ErrorMessagesTest, TranslatesErrorBlocks)
{
    ErrorMessages table(m_path);
    struct Case { const char *name; QuorCANBlock block; const char *text; };
    // A text from the file keeps the file's own prefix, while the fallback prints the code in
    // lower-case hex, as in 01a2. For 0x200 the first parameter appears as decimal 5, the second
    // as hex ff, and the remaining %d stays since there is no third value. A first parameter of
    // 0xFFFF for 0x311 selects the wording without an address.
    const Case cases[] = {
        {"module fault, key 101 translated", ErrorBlock(0x110, 3, 101), "0110: Module fault in slot 3, module type 100"},
        {"module fault, key outside the table", ErrorBlock(0x110, 3, 7), "0110: Module fault in slot 3, module type 0"},
        {"parameter memory loaded", ErrorBlock(0x311, 0xFFFF, 9), "0311: Message: Parameter memory loaded"},
        {"parameter memory, other parameter", ErrorBlock(0x311, 0xAB, 9), "0311: Message: Parameter memory at 00AB"},
        {"code missing from the file", ErrorBlock(0x1A2, 3, 4), "01a2: Parameter1 3 Parameter2 4"},
        {"continuation line replaced the text", ErrorBlock(0x1A3, 1, 2), "second line of 1A3 replaces it"},
        {"only two integer placeholders are filled", ErrorBlock(0x200, 5, 255),
         "0200: Placeholders %s %n %p 5 ff %d"},
        {"last line without line end loses a character", ErrorBlock(0x201, 0, 0), "0201: Without line en"},
        {"block of another kind has code 0", ErrorBlock(0x110, 1, 2, 0x12345678), "0000: Parameter1 1 Parameter2 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.CB2ErrorString(c.block), QString::fromLatin1(c.text));
    }
    // The raw line keeps its placeholders and its line end; CB2ErrorString fills the former and
    // drops the latter.
    EXPECT_EQ(table.GetErrorString(0x110), QStringLiteral("0110: Module fault in slot %d, module type %d\n"));
}

TEST_F(ErrorMessagesTest, CodesOfBlocks)
{
    QuorCANBlock message;
    message.Id = 0x9A000002;
    message.Data[2] = 0xA0;
    message.Data[5] = 0x07;
    // Message blocks hold a 32-bit code in bytes 2 to 5, here A0 00 00 07.
    EXPECT_EQ(ErrorMessages::GetErrorCode(message), 0xA0000007u);
    EXPECT_EQ(ErrorMessages::GetErrorCode(ErrorBlock(0x1234, 0, 0)), 0x1234u);
    EXPECT_EQ(ErrorMessages::GetErrorCode(ErrorBlock(0x1234, 0, 0, 0x0F200000)), 0u);
}

TEST_F(ErrorMessagesTest, LongLinesAreReadInPieces)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 78 characters and a line end make one piece; a longer line continues
    // as a piece of its own, stored under the code read last.
    file.write("0001: " + QByteArray(72, 'a') + "\n");
    // This line has 6 + 80 characters: the first piece takes the prefix and 73 of the q, and the
    // remaining 7 form the next piece, which replaces the first under code 2.
    file.write("0002: " + QByteArray(80, 'q') + "\r\n");
    file.close();
    ErrorMessages table(m_path);
    EXPECT_EQ(table.GetErrorString(1), QStringLiteral("0001: ") + QString(72, u'a') + QStringLiteral("\n"));
    EXPECT_EQ(table.GetErrorString(2), QString(7, u'q') + QStringLiteral("\n"));
}

TEST_F(ErrorMessagesTest, RereadsAChangedFileAndCopesWithoutOne)
{
    ErrorMessages table(m_path);
    EXPECT_EQ(table.CB2ErrorString(ErrorBlock(0x1A2, 3, 4)), QStringLiteral("01a2: Parameter1 3 Parameter2 4"));
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The leading line end closes the fixture's last line, which has none; without it the new
        // entry would be glued to that line.
        file.write("\n01A2: Fan %d stopped\n");
    }
    QFile touched(m_path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // Moving the time a minute ahead makes the change visible even if both writes fall within one
    // tick of the file clock.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(table.CB2ErrorString(ErrorBlock(0x1A2, 3, 4)), QStringLiteral("01A2: Fan 3 stopped"));

    // The folder doesn't exist either, so reading must leave the table empty and the text falls
    // back to code and parameters.
    ErrorMessages missing(m_dir.filePath(QStringLiteral("none/Err.Err")));
    missing.ReadMessageFile();
    EXPECT_EQ(missing.GetErrorString(0x110), QString());
    EXPECT_EQ(missing.CB2ErrorString(ErrorBlock(0x110, 1, 0)), QStringLiteral("0110: Parameter1 1 Parameter2 0"));
}

/*
 * Runs the client's SendFile, ReadFile and StoreWaitSteps against two scripted devices that speak
 * the start, data and end blocks of a file transfer. A test makes a client on a FakeState,
 * attaches a WritingDevice or ReadingDevice to that state's hooks, runs the transfer, then
 * compares the recorded blocks, the stream, the result code and ErrorMsg. The hooks push their
 * answers into the state's block queue while the transfer call is still running. Waits are
 * measured on the state's clock. Table tests put a new FakeState into m_s for each case, before
 * Make, so nothing carries over.
 */
#include "ClientFixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtEndian>

#include <optional>

#include <zlib.h>

namespace Quorcc_test {
namespace {

// The ids tell the three phases apart, not the direction: a kEnd block is the client's request and
// the device's answer in a send, and the device's closing block and the client's verdict in a
// read.
constexpr std::uint32_t kStart = 0x99000000, kData = 0x98000000, kEnd = 0x99000001;

// Spaces are dropped before decoding, so expected bytes can be written in the same spaced form
// that toHex(' ') gives when a comparison fails.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The record's length byte and data as hex, the way the tables lay them out.
QByteArray Wire(const QuorCANBlock &b)
{
    // Copies only the Length bytes in use, raw and without the length byte itself; callers add
    // toHex(' ') where they want readable failures.
    return QByteArray(reinterpret_cast<const char *>(b.Data), b.Length);
}

QuorCANBlock Reply(std::uint32_t id, std::uint8_t handleByte, const QByteArray &data)
{
    QuorCANBlock b{};
    b.Id = id;
    b.Handle = handleByte;
    // Length is one byte, so data may hold at most 255 bytes. The largest data block here, 5
    // header bytes and 250 of content, just fits.
    b.Length = std::uint8_t(data.size());
    std::memcpy(b.Data, data.constData(), std::size_t(data.size()));
    return b;
}

QByteArray Be32(std::uint32_t v)
{
    QByteArray out(4, '\0');
    // Offsets, sizes, status codes and checksums travel most significant byte first: 0x82010001
    // becomes 82 01 00 01 on any host.
    qToBigEndian<quint32>(v, out.data());
    return out;
}

QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    // The i / 251 term breaks the 256-byte repeat that i * 7 alone would have: byte 0 is 0, while
    // byte 256 is 1792 + 1 cut to 8 bits, which is 1. Content written at a wrong offset can then
    // be seen in a comparison.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::uint32_t ZlibCrc(const QByteArray &bytes)
{
    // The CRC starts at 0 and runs over the whole content, so empty content gives 0 and the
    // empty-file cases need no special value.
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// A device that takes files: answers the start with handle 7, collects the data blocks, answers
// the end with `endStatus`; while "storing" it sends the final status after `storeReads` idle reads.
struct WritingDevice
{
    std::uint32_t startStatus = 0;
    QByteArray startText;
    bool answerStart = true;
    bool answerEnd = true;
    std::uint32_t endStatus = 0;
    std::uint32_t finalStatus = 0;
    QByteArray endText;
    int storeReads = -1; // -1: never
    std::vector<QuorCANBlock> starts, data, ends;
    QByteArray file;

    // Installs both hooks. They hold this and a reference to s, so the device must stay alive
    // while the client uses the state. Each answer is built when its request arrives, so fields
    // changed after Attach still take effect.
    void Attach(FakeState &s)
    {
        s.device = [this, &s](const QuorCANBlock &b) {
            if (b.Id == kStart) {
                starts.push_back(b);
                // The answer is the 4-byte status, the handle 7, the byte 0x77, 4 zero bytes, then
                // the text's length and the text. The client has to put that 7 into byte 4 of its
                // data and end blocks.
                if (answerStart)
                    s.blocks.push_back(Reply(kStart, b.Handle,
                                             Be32(startStatus) + QByteArray("\x07\x77", 2) + Be32(0) +
                                                 char(startText.size()) + startText));
            } else if (b.Id == kData) {
                data.push_back(b);
                // A data block starts with a 4-byte offset and the handle, so its content begins
                // at byte 5 and a Length of 255 carries 250 bytes.
                const auto offset = qFromBigEndian<quint32>(b.Data);
                // Taking the larger size means a block that comes again for an earlier offset
                // overwrites its part without cutting off what follows it.
                file.resize(std::max<qsizetype>(file.size(), offset + b.Length - 5));
                std::memcpy(file.data() + offset, b.Data + 5, b.Length - 5);
            } else if (b.Id == kEnd) {
                ends.push_back(b);
                if (answerEnd)
                    s.blocks.push_back(Reply(kEnd, b.Handle,
                                             Be32(endStatus) + QByteArray("\x07\0\0\0\0", 5) + char(endText.size()) +
                                                 endText));
            }
        };
        s.idle = [this, &s] {
            // Counts down on each idle call and answers once, when the count reaches 0: with 3,
            // the third call queues the final status. At -1 or 0 the first condition fails and
            // nothing is sent.
            if (storeReads > 0 && --storeReads == 0)
                s.blocks.push_back(Reply(kEnd, 0, Be32(finalStatus) + QByteArray("\x07\0\0\0\0\0", 6)));
        };
    }
};

using FileTransfer = ClientFixture;

// Follows a large send from the start block to the stored file, with a device that first answers
// that it is storing and gives the real result later.
TEST_F(FileTransfer, SendsAConfigurationOfOneMebibyte)
{
    auto c = Make();
    c->Random = [] { return 0.5; }; // handle 127: any draw from 0 to 254 is valid, this one is checked
    ASSERT_TRUE(Open(*c));
    WritingDevice device;
    device.endStatus = 0x82010001; // storing: the final status follows
    // 120 lies far below the 3900 steps that StoreWaitSteps allows for 1 MiB, so the answer comes
    // before the client gives up.
    device.storeReads = 120;
    device.Attach(*m_s);
    const QByteArray content = Pattern(1 << 20);
    QBuffer stream;
    stream.setData(content);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    std::vector<std::tuple<int, int, int>> progress;
    c->OnProgress = [&](TQuorCommunicationClient *, int a, int b, int t) { progress.emplace_back(a, b, t); };
    bool activeDuring = false;
    // Must come after Attach: it wraps the idle hook installed there, and the copy in inner keeps
    // the store countdown running. Replacing the hook outright would leave the final status
    // unsent.
    m_s->idle = [&, inner = m_s->idle] {
        activeDuring = c->TransferActive();
        inner();
    };

    const auto clockBefore = m_s->clock;
    EXPECT_EQ(c->SendFile(stream, "#Config"), 0u) << qPrintable(c->ErrorMsg);
    EXPECT_TRUE(c->ErrorMsg.isEmpty());

    ASSERT_EQ(device.starts.size(), 1u);
    // Read as 4 zero bytes, 00, 77, the size 00 10 00 00 (1,048,576), the name's length 7 and the
    // 7 characters of #Config.
    EXPECT_EQ(Wire(device.starts[0]).toHex(' '),
              Hex("00 00 00 00 00 77 00 10 00 00 07 23 43 6F 6E 66 69 67").toHex(' '));
    ASSERT_EQ(device.data.size(), 4195u); // 4194 blocks of 250 bytes and one of 76
    EXPECT_EQ(Wire(device.data[0]).left(5).toHex(' '), Hex("00 00 00 00 07").toHex(' '));
    EXPECT_EQ(device.data[0].Length, 255);
    // 0x000FFFB4 is 1,048,500, which is 4194 * 250. The 76 bytes left plus the 5 header bytes give
    // the length 81 checked next.
    EXPECT_EQ(Wire(device.data.back()).left(5).toHex(' '), Hex("00 0F FF B4 07").toHex(' '));
    EXPECT_EQ(device.data.back().Length, 81);
    EXPECT_EQ(device.file, content);
    ASSERT_EQ(device.ends.size(), 1u);
    // The end request has the device's handle 7 in byte 4 and the content's CRC after it. The 127
    // checked below is the client's own handle and sits in the block's Handle field.
    EXPECT_EQ(Wire(device.ends[0]).toHex(' '), (Hex("00 00 00 00 07") + Be32(ZlibCrc(content))).toHex(' '));
    // Every request carries the transfer's handle in byte 1.
    EXPECT_EQ(device.starts[0].Handle, 127);
    EXPECT_EQ(device.data[0].Handle, device.starts[0].Handle);
    EXPECT_EQ(device.ends[0].Handle, device.starts[0].Handle);
    // The final status came with the 120th read of the store wait, after 119 empty steps of 10 ms.
    EXPECT_GE(m_s->clock - clockBefore, 1190);
    EXPECT_TRUE(activeDuring);
    // Searches for one report whose first and third numbers are both 1,048,576, because the number
    // and order of the reports are left open.
    EXPECT_NE(std::find_if(progress.begin(), progress.end(),
                           [](const auto &p) { return std::get<0>(p) == (1 << 20) && std::get<2>(p) == (1 << 20); }),
              progress.end());
    // The client must be ready for another transfer: the handle is cleared, TicksSend is at the 0
    // the fixture gave it and no block is left unread.
    EXPECT_FALSE(c->TransferActive());
    EXPECT_EQ(c->FileTransferID, 0);
    EXPECT_EQ(c->TicksSend, 0u);
    EXPECT_EQ(c->ReadBufferSize(), 0u);
}

// Sizes on both sides of the 250-byte cut. One byte more than a full block gives a further block
// of length 6, the 5 header bytes plus 1. An empty file gives no data blocks but still a start and
// an end.
TEST_F(FileTransfer, BlockCutsAtTwoHundredFiftyBytes)
{
    struct Case
    {
        int size;
        std::vector<std::pair<std::uint32_t, int>> blocks; // offset, length byte
    } cases[] = {
        {0, {}},
        {250, {{0, 255}}},
        {251, {{0, 255}, {250, 6}}},
        {501, {{0, 255}, {250, 255}, {500, 6}}},
    };
    for (const auto &k : cases) {
        // The new state has to be in place before Make, which binds the client to the m_s of that
        // moment.
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        WritingDevice device;
        device.Attach(*m_s);
        const QByteArray content = Pattern(k.size);
        QBuffer stream;
        stream.setData(content);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        EXPECT_EQ(c->SendFile(stream, "/tmp/lua/script.lua"), 0u) << k.size;
        std::vector<std::pair<std::uint32_t, int>> got;
        for (const auto &b : device.data)
            got.emplace_back(qFromBigEndian<quint32>(b.Data), b.Length);
        EXPECT_EQ(got, k.blocks) << k.size;
        ASSERT_EQ(device.ends.size(), 1u);
        EXPECT_EQ(qFromBigEndian<quint32>(device.ends[0].Data + 5), ZlibCrc(content)) << k.size;
        // Bytes 6 to 9 of the start block hold the file size, between the 0x77 byte and the name's
        // length.
        EXPECT_EQ(Wire(device.starts[0]).mid(6, 4), Be32(std::uint32_t(k.size)));
    }
}

// Each case breaks one phase, and the code tells which: no start answer ends in 0B, unsent data in
// 0C, no end answer in 0D and no final status in 0F. A status from the device is returned
// unchanged, with the device's text in ErrorMsg, or an empty message when it sends none.
TEST_F(FileTransfer, SendFailuresGiveTheirCodeAndText)
{
    struct Case
    {
        const char *name;
        std::function<void(WritingDevice &, FakeState &)> setup;
        std::uint32_t result;
        QString errorMsg;
    } cases[] = {
        {"silent device", [](WritingDevice &d, FakeState &) { d.answerStart = false; }, 0xA101000B,
         TQuorCommunicationClient::MessageText(0xA101000B)},
        {"start refused", [](WritingDevice &d, FakeState &) { d.startStatus = 5; d.startText = "No space"; }, 5,
         QStringLiteral("No space")},
        {"data not sent", [](WritingDevice &, FakeState &s) { s.sendResults = {0, 4, 4, 4, 4, 4}; }, 0xA101000C,
         TQuorCommunicationClient::MessageText(0xA101000C)},
        {"no end answer", [](WritingDevice &d, FakeState &) { d.answerEnd = false; }, 0xA101000D,
         TQuorCommunicationClient::MessageText(0xA101000D)},
        {"storing, then silent", [](WritingDevice &d, FakeState &) { d.endStatus = 0x82010001; }, 0xA101000F,
         TQuorCommunicationClient::MessageText(0xA101000F)},
        {"store failed", [](WritingDevice &d, FakeState &) {
             d.endStatus = 0x82010001;
             // The final status comes on the third idle call. Its block carries a text length of
             // 0, hence the empty message expected with 0x42.
             d.storeReads = 3;
             d.finalStatus = 0x00000042;
         }, 0x42, QString()},
        {"end refused", [](WritingDevice &d, FakeState &) { d.endStatus = 0x1234; d.endText = "Flash error"; },
         0x1234, QStringLiteral("Flash error")},
    };
    for (const auto &k : cases) {
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        // Lowered from the default of 5. In the case of unsent data, the leading 0 in sendResults
        // lets the start block out and the 4s after it make the data block fail.
        c->SetRetries(2);
        WritingDevice device;
        device.Attach(*m_s);
        k.setup(device, *m_s);
        QBuffer stream;
        stream.setData(Pattern(600));
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        const auto before = m_s->clock;
        EXPECT_EQ(c->SendFile(stream, "#Config"), k.result) << k.name;
        EXPECT_EQ(c->ErrorMsg, k.errorMsg) << k.name;
        EXPECT_FALSE(c->TransferActive()) << k.name;
        EXPECT_EQ(c->FileTransferID, 0) << k.name;
        // 600 bytes lie below the size at which StoreWaitSteps first grows, so the wait is 700
        // steps of 10 ms, 7000 ms on the scripted clock.
        if (k.result == 0xA101000F) {
            EXPECT_GE(m_s->clock - before, 700 * 10) << "the full store wait";
        }
    }
    // No send case above gives this code. ReadFile returns it for a CRC that does not match, so
    // only its text is checked here.
    EXPECT_TRUE(TQuorCommunicationClient::MessageText(0xA101000E).startsWith(QStringLiteral("Checksum not correct.")));
}

// The start block holds at most 244 name bytes; a longer name is refused before anything is sent.
TEST_F(FileTransfer, NamesTooLongForTheStartBlockAreRefused)
{
    // 11 bytes stand before the name in the start block, so 244 fills the 255 bytes exactly and
    // 245 is the first length refused.
    for (const int length : {244, 245, 400}) {
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        WritingDevice device;
        device.Attach(*m_s);
        QBuffer stream;
        stream.setData(Pattern(10));
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        const QByteArray name(length, 'n');
        if (length == 244) {
            EXPECT_EQ(c->SendFile(stream, name), 0u);
            ASSERT_EQ(device.starts.size(), 1u);
            EXPECT_EQ(device.starts[0].Length, 255);
            EXPECT_EQ(Wire(device.starts[0]).mid(11), name);
        } else {
            EXPECT_EQ(c->SendFile(stream, name), 0xA1010011u) << length;
            // A read names its file in a start block too, so ReadFile must refuse the same
            // lengths; starts is checked after both calls.
            QBuffer target;
            ASSERT_TRUE(target.open(QIODevice::WriteOnly));
            EXPECT_EQ(c->ReadFile(target, name), 0xA1010011u) << length;
            EXPECT_TRUE(device.starts.empty()) << length;
            EXPECT_EQ(c->ErrorMsg, TQuorCommunicationClient::MessageText(0xA1010011));
        }
    }
}

// The table follows 700 + 200 * (size / 65535) in whole numbers, with the quotient held at 256: 1
// MiB gives 16 and so 3900 steps. 257 * 65535 - 1 still has the quotient 256 and is not limited;
// one byte more gives the same 51900 steps but reports the cap.
TEST_F(FileTransfer, StoreWaitStepsGrowWithTheFileAndAreCapped)
{
    struct Case
    {
        std::int64_t size;
        unsigned steps;
        bool limited;
    } cases[] = {
        {0, 700, false},         {65534, 700, false},          {65535, 900, false},
        {1 << 20, 3900, false},  {257LL * 65535 - 1, 51900, false}, {257LL * 65535, 51900, true},
        {1LL << 31, 51900, true},
    };
    for (const auto &k : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails.
        bool limited = !k.limited;
        EXPECT_EQ(TQuorCommunicationClient::StoreWaitSteps(k.size, limited), k.steps) << k.size;
        EXPECT_EQ(limited, k.limited) << k.size;
    }
}

// A device that serves one file: answers the start with its size and handle 9, then sends the data
// blocks (with `extra` blocks first) and the end block with the file's CRC (or `crc` when set).
struct ReadingDevice
{
    QByteArray file;
    std::vector<QuorCANBlock> extra;
    bool dropLastData = false;
    bool sendEnd = true;
    std::optional<std::uint32_t> crc;
    std::optional<std::uint32_t> claimedSize; // the size the start answer gives, when not the file's
    std::vector<QuorCANBlock> replies;

    // The device queues all it has to say as soon as the start arrives: the answer, the extra
    // blocks, the data and the end. As with WritingDevice, the hook refers to this object and to
    // s, so both must outlive the transfer.
    void Attach(FakeState &s)
    {
        s.device = [this, &s](const QuorCANBlock &b) {
            // In a read the client's kEnd block is its verdict on the file. It is kept for the
            // test and gets no answer.
            if (b.Id == kEnd) {
                replies.push_back(b);
                return;
            }
            if (b.Id != kStart)
                return;
            // The 4 bytes after the handle 9 and 0x72 carry the file size, and the last 0 is the
            // length of an empty text. claimedSize changes only this number, not the data that
            // follow.
            s.blocks.push_back(Reply(kStart, b.Handle, Be32(0) + QByteArray("\x09\x72", 2) +
                                                           Be32(claimedSize.value_or(std::uint32_t(file.size()))) +
                                                           QByteArray(1, '\0')));
            for (const auto &e : extra)
                s.blocks.push_back(e);
            std::vector<QuorCANBlock> data;
            // mid stops at the end of the file, so 600 bytes give blocks of 250, 250 and 100, and
            // an empty file gives none.
            for (int offset = 0; offset < file.size(); offset += 250)
                data.push_back(Reply(kData, 0, Be32(std::uint32_t(offset)) + '\x09' + file.mid(offset, 250)));
            // Only the tail block is lost. The end block still comes, with the CRC of the whole
            // file, so the client has to notice the gap itself.
            if (dropLastData && !data.empty())
                data.pop_back();
            for (const auto &d : data)
                s.blocks.push_back(d);
            if (sendEnd)
                s.blocks.push_back(Reply(kEnd, 0, Be32(0) + '\x09' + Be32(crc.value_or(ZlibCrc(file)))));
        };
    }
};

// A read that gets as far as the CRC check sends the device its result, good or bad. One that ends
// for lack of data or of an end block sends no verdict.
TEST_F(FileTransfer, ReadsAFileAndChecksItsCrc)
{
    struct Case
    {
        const char *name;
        int size;
        std::function<void(ReadingDevice &)> setup;
        std::uint32_t result;
        QByteArray verdict; // the reply's first four data bytes; empty: no reply
    } cases[] = {
        {"600 bytes", 600, [](ReadingDevice &) {}, 0, Hex("00 00 00 00")},
        {"empty", 0, [](ReadingDevice &) {}, 0, Hex("00 00 00 00")},
        {"wrong crc", 600, [](ReadingDevice &d) { d.crc = 0x12345678; }, 0xA101000E, Hex("A1 01 00 0E")},
        {"data lost", 600, [](ReadingDevice &d) { d.dropLastData = true; }, 0xA101000C, {}},
        {"no end", 600, [](ReadingDevice &d) { d.sendEnd = false; }, 0xA101000D, {}},
        {"another transfer's block first", 600,
         [](ReadingDevice &d) { d.extra.push_back(Reply(kData, 0, Be32(0) + '\x05' + QByteArray(250, 'X'))); }, 0,
         Hex("00 00 00 00")},
    };
    // In the last case the foreign block has offset 0 but handle 5 instead of 9. If the client
    // took it, 250 X bytes would replace the start of the file or spoil the CRC.
    for (const auto &k : cases) {
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        ReadingDevice device;
        device.file = Pattern(k.size);
        k.setup(device);
        device.Attach(*m_s);
        QBuffer stream;
        ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
        EXPECT_EQ(c->ReadFile(stream, "#Config"), k.result) << k.name;
        EXPECT_EQ(c->ErrorMsg, TQuorCommunicationClient::MessageText(k.result)) << k.name;
        // After a CRC mismatch the stream still holds the received bytes, so a caller has to go by
        // the result code and not by the content.
        if (k.result == 0 || k.result == 0xA101000E) {
            EXPECT_EQ(stream.data(), device.file) << k.name;
        }
        if (k.verdict.isEmpty()) {
            EXPECT_TRUE(device.replies.empty()) << k.name;
        } else {
            ASSERT_EQ(device.replies.size(), 1u) << k.name;
            // The verdict is the 4-byte result, the handle 9 and five zero bytes, 10 bytes in all.
            EXPECT_EQ(Wire(device.replies[0]).toHex(' '), (k.verdict + Hex("09 00 00 00 00 00")).toHex(' '))
                << k.name;
        }
        EXPECT_FALSE(c->TransferActive());
        EXPECT_EQ(c->FileTransferID, 0);
        EXPECT_EQ(c->ReadBufferSize(), 0u);
    }
}

// The start answer's size is the device's word: a size far beyond what arrives costs no memory, and
// a caller's limit refuses a larger file before any data are read.
TEST_F(FileTransfer, AFileSizeFromTheDeviceIsBoundedBeforeAnythingIsAllocated)
{
    constexpr qint64 kLimit = 196608; // a device configuration's limit
    struct Case
    {
        const char *name;
        int size;
        std::optional<std::uint32_t> claimed;
        // -1 sets no bound, so the 4 GiB claim is accepted and the read fails only when the data
        // stop after 600 bytes. A limit is inclusive: 196608 bytes are read, 196609 are refused.
        qint64 limit;
        std::uint32_t result;
        // Upper bound on the stream's size afterwards: 600 shows that the 1000 old bytes are gone,
        // 1000 allows for a refusal that leaves them.
        qint64 streamAtMost;
    } cases[] = {
        {"claims 4 GiB, sends 600 bytes", 600, 0xFFFFFFF0u, -1, 0xA101000C, 600},
        {"claims more than the limit", 600, std::uint32_t(kLimit + 1), kLimit, 0xA1010011, 1000},
        {"exactly the limit", int(kLimit), std::nullopt, kLimit, 0, kLimit},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        ReadingDevice device;
        device.file = Pattern(k.size);
        device.claimedSize = k.claimed;
        device.Attach(*m_s);
        QBuffer stream;
        stream.setData(QByteArray(1000, 'o')); // a used stream: what the device sends replaces it
        ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
        EXPECT_EQ(c->ReadFile(stream, "#Config", k.limit), k.result);
        EXPECT_LE(stream.data().size(), k.streamAtMost);
        if (k.result == 0) {
            EXPECT_EQ(stream.data(), device.file);
        } else if (k.result == 0xA1010011) {
            EXPECT_EQ(stream.data(), QByteArray(1000, 'o')) << "left as it was";
            EXPECT_EQ(c->ErrorMsg, QStringLiteral("The device's file \"#Config\" has 196609 bytes, more than the "
                                                  "196608 bytes it may have.\n\nThe file is not read. Check the "
                                                  "device, then try again."));
            EXPECT_TRUE(device.replies.empty());
        }
        EXPECT_FALSE(c->TransferActive());
        EXPECT_EQ(c->ReadBufferSize(), 0u);
    }
}

// Shown with Cancel, a transfer serves the message queue while it waits (a queued event gets to
// run) and ends at the next short wait once cancelled, instead of going through every start try.
TEST_F(FileTransfer, ATransferShownWithCancelServesTheQueueAndEndsWhenCancelled)
{
    struct Case
    {
        const char *name;
        bool send;
        bool silent;        // the device never answers the start
        bool cancel;        // the queued event cancels
        // Cancelling during the start wait gives the same code as a start that is never answered,
        // so TransferWasCancelled is needed to tell the two apart.
        std::uint32_t result;
    } cases[] = {
        {"send, silent device", true, true, true, 0xA101000B},
        {"read, silent device", false, true, true, 0xA101000B},
        {"send, not cancelled", true, false, false, 0},
        {"read, not cancelled", false, false, false, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        m_s = std::make_shared<FakeState>();
        auto c = Make();
        ASSERT_TRUE(Open(*c));
        WritingDevice writer;
        ReadingDevice reader;
        reader.file = Pattern(600);
        if (k.send)
            writer.Attach(*m_s);
        else
            reader.Attach(*m_s);
        // Replaces the hook that Attach has just set, so it has to come after it; the start then
        // stays unanswered.
        if (k.silent)
            m_s->device = [](const QuorCANBlock &) {};
        bool served = false;
        int asked = 0;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&served] { served = true; }, Qt::QueuedConnection);
        // Cancels only once the queued event has run, so a cancelled transfer also shows that the
        // queue was served during the wait.
        c->TransferCancelled = [&] {
            ++asked;
            return k.cancel && served;
        };
        QBuffer stream;
        if (k.send)
            stream.setData(Pattern(600));
        ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
        const auto before = m_s->clock;
        const std::uint32_t result = k.send ? c->SendFile(stream, "#Config") : c->ReadFile(stream, "#Config");
        EXPECT_EQ(result, k.result);
        // Checked only for the silent device, since an answered transfer may finish before the
        // queue gets its turn.
        if (k.silent) {
            EXPECT_TRUE(served) << "the queue was served while the start was waited for";
        }
        EXPECT_GT(asked, 0);
        EXPECT_EQ(c->TransferWasCancelled(), k.cancel);
        if (k.cancel) {
            EXPECT_LT(m_s->clock - before, 60000) << "ended before a single start wait ran out";
        } else if (!k.send) {
            EXPECT_EQ(stream.data(), reader.file);
        }
        // The callback refers to locals of this pass, so it is removed before they go out of
        // scope.
        c->TransferCancelled = nullptr;
        QCoreApplication::processEvents(); // the event must not outlive `served`
    }
}

} // namespace
} // namespace Quorcc_test

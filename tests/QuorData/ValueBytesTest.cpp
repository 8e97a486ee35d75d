// Values written and read by the real binary filter, against bytes written by
// hand: block header (ID, options, 16-bit size) then the values' layouts.
#include "FilterTestObjects.h"
#include "HexBytes.h"
#include "BVarString.h"
#include "IBString.h"
#include "Password.h"

using namespace filtertest;

namespace {

// One value of every family, in a fixed order.
class TValueHolder : public TBlockObject
{
public:
    explicit TValueHolder(IBlockObject *parent, quint32 id = 0) : TBlockObject(parent, id) {}

    THexNum<unsigned short> word;
    TBString<4> fixed;
    TIBString<unsigned short, 3> indexed;
    TBVarString<16> shortText;
    TBVarString2 label{this, 255, QString()};
    TBVarString2 big{this, 1000, QString(), vsoBigSize};
    TBVarString2 utf8{this, 255, QString(), vsoUTF8};
    TPassword password;

    qint16 DoIOObject(TBlockFilter *f) override
    {
        f->DoIOValue(u"Word", &word);
        f->DoIOValue(u"Fixed", &fixed);
        f->DoIOValue(u"Indexed", &indexed);
        f->DoIOValue(u"Short", &shortText);
        f->DoIOValue(u"Label", &label);
        f->DoIOValue(u"Big", &big);
        f->DoIOValue(u"Utf8", &utf8);
        return f->DoIOValue(u"Password", &password);
    }
};

void Fill(TValueHolder &h)
{
    h.word.SetValue(0x1234);
    h.fixed.SetText("AB");
    h.indexed.SetText("7 Mi");
    h.shortText.SetText("Ok");
    h.label.SetText(QString::fromUtf16(u"\u20AC!"));
    h.big.SetText("xyz");
    h.utf8.SetText(QString::fromUtf16(u"\u00E9"));
    h.password.SetValue(0x0102030405060708);
}

struct Case
{
    const char *name;
    quint16 flags;
    QByteArray bytes;
};

std::vector<Case> Cases()
{
    // 8-bit: word | "AB" padded to 4 | index 7, "Mi" padded to 3 | 2 "Ok" | 2 0x80 "!" |
    // 0003 "xyz" | 2 C3 A9 | password.
    const QByteArray narrow = Hex("1234 41420000 0007 4d6900 02 4f6b 02 8021 0003 78797a 02 c3a9"
                                  " 0102030405060708");
    // Wide: the same numbers; strings in UTF-16 little-endian with byte counts.
    const QByteArray wide = Hex("1234 4100 4200 0000 0000 0007 4d00 6900 0000 04 4f00 6b00 04 ac20 2100"
                                " 0006 7800 7900 7a00 02 e900 0102030405060708");
    return {
        {"8-bit", bffNoStreamHeader, Hex("05 00 0021") + narrow},
        {"wide", quint16(bffNoStreamHeader | bffWideText), Hex("05 00 002f") + wide},
    };
}

class ValueBytes : public DataCoreTest
{
};

} // namespace

TEST_F(ValueBytes, WriterProducesTheHandMadeBytes)
{
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.name);
        TValueHolder holder(nullptr, 5);
        Fill(holder);
        const TWriteResult w = WriteWith(0, c.flags, &holder);
        EXPECT_EQ(w.state, iosOk);
        EXPECT_EQ(w.bytes.toHex().toStdString(), c.bytes.toHex().toStdString());
    }
}

TEST_F(ValueBytes, ReaderTakesTheHandMadeBytes)
{
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.name);
        TValueHolder holder(nullptr);
        ASSERT_EQ(ReadWith(0, c.flags, c.bytes, &holder), iosOk);
        EXPECT_EQ(holder.word.GetValue(), 0x1234);
        EXPECT_EQ(holder.fixed.CopyText(), "AB");
        EXPECT_EQ(holder.indexed.GetText(), "0x0007 Mi");
        EXPECT_EQ(holder.shortText.CopyText(), "Ok");
        EXPECT_EQ(holder.label.CopyText(), QString::fromUtf16(u"\u20AC!"));
        EXPECT_EQ(holder.big.CopyText(), "xyz");
        EXPECT_EQ(holder.utf8.CopyText(), QString::fromUtf16(u"\u00E9"));
        EXPECT_EQ(holder.password.GetValue(), 0x0102030405060708);
    }
}

namespace {

class TBigStringHolder : public TBlockObject
{
public:
    TBigStringHolder(IBlockObject *parent, quint16 maxLength)
        : TBlockObject(parent, 1), text(this, maxLength, QString(), vsoBigSize)
    {
    }
    TBVarString2 text;
    qint16 DoIOObject(TBlockFilter *f) override { return f->DoIOValue(u"Text", &text); }
};

} // namespace

// A two-byte count may put 65535 bytes behind the prefix, whatever the value's
// maximum length: the whole form travels and the value keeps what it may hold.
TEST_F(ValueBytes, BigStringsOfTheFullCountTravel)
{
    TBigStringHolder full(nullptr, 0xFFFF);
    full.text.SetText(QString(0xFFFF, u'q'));
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &full);
    ASSERT_EQ(w.state, iosOk);
    ASSERT_EQ(w.bytes.size(), 12 + 2 + 0xFFFF);
    EXPECT_EQ(w.bytes.mid(12, 3).toHex(), QByteArray("ffff71"));

    TBigStringHolder back(nullptr, 0xFFFF);
    ASSERT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &back), iosOk);
    EXPECT_EQ(back.text.GetText(), QString(0xFFFF, u'q'));

    TBigStringHolder narrow(nullptr, 255);
    ASSERT_EQ(ReadWith(2, bffNoStreamHeader, w.bytes, &narrow), iosOk);
    EXPECT_EQ(narrow.text.GetText(), QString(255, u'q'));
}

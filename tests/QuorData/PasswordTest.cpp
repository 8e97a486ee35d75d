#include "Password.h"
#include "PropertyDescShared.h"
#include "QuorData.h"
#include "QuorPropertyData.h"
#include "tpres.h"
#include "ValueTransfer.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

// Expected numbers: MD5 digests of the Windows-1252 bytes (RFC 1321 test input
// "abc" and others) folded by hand as low = w0^w2, high = w1^w3 of the
// little-endian words.
TEST(Password, NumberIsTheFoldOfTheMd5OfTheWindows1252Bytes)
{
    struct Case
    {
        const char16_t *text;
        quint64 number;
    } cases[] = {
        {u"", 0x7AF0F86341859D3Dull},      // d41d8cd98f00b204e9800998ecf8427e
        {u"abc", 0xC2303314E56F9746ull},   // 900150983cd24fb0d6963f7d28e17f72
        {u"\u00E9t\u00E9", 0x7F752DF30E9F733Full}, // bytes E9 74 E9
        {u"\u20AC", 0xB9CB93AF919B6D1Aull}, // byte 80
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(quint64(TPassword::PasswordNumber(text)), c.number);
    }
}

TEST(Password, CheckPasswordMatchesOnlyTheSameText)
{
    TPassword password;
    EXPECT_EQ(password.GetValue(), 0);
    EXPECT_FALSE(password.CheckPassword(""));
    password.SetPassword("Secret");
    EXPECT_TRUE(password.CheckPassword("Secret"));
    EXPECT_FALSE(password.CheckPassword("secret"));
    EXPECT_FALSE(password.CheckPassword(""));
}

TEST(Password, NumberSurvivesBinaryAndTextForms)
{
    TPassword password;
    password.SetPassword("Secret");
    const QByteArray bytes = ValueTransfer::Write(password, false);
    ASSERT_EQ(bytes.size(), 8);
    TPassword fromBytes;
    ASSERT_TRUE(ValueTransfer::Read(fromBytes, bytes, false));
    EXPECT_TRUE(fromBytes.CheckPassword("Secret"));

    TPassword fromText;
    EXPECT_TRUE(fromText.SetText(password.GetText()));
    EXPECT_TRUE(fromText.CheckPassword("Secret"));
    EXPECT_EQ(password.GetTypeName(), "__int64");
    EXPECT_EQ(password.GetValueKind(), 7);
}

// The hash text is the stored number, never the text; a new password's is all zeros.
TEST(Password, HashTextIsTheStoredNumber)
{
    TPassword password;
    EXPECT_EQ(password.GetHashText(), "0x0000000000000000");
    password.SetPassword("Secret");
    const QString hash = password.GetHashText();
    // The fold of MD5("Secret") worked out with Python's hashlib.
    EXPECT_EQ(hash, "0x97259F164761FE84");
    EXPECT_EQ(hash, password.GetText());
}

TEST(Password, AssignAndClone)
{
    InitQuorData();
    TPassword a, b;
    a.SetPassword("x");
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_FALSE(b.Assign(&a));
    std::unique_ptr<IQuorClass> clone(a.Clone());
    auto *copy = dynamic_cast<TPassword *>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->CheckPassword("x"));
    EXPECT_EQ(*copy->GetClassInfo()->GetClassID(), TPassword::ClassID);
}

TEST(Password, PresentationShowsTheMaskNotTheDigest)
{
    TPassword password;
    password.SetPassword("Secret");
    TQuorPropertyData value(static_cast<IQuorClass *>(&password));
    QString text;
    ASSERT_TRUE(tpresDefault()->Format(nullptr, value, text));
    EXPECT_EQ(text, "********");
}

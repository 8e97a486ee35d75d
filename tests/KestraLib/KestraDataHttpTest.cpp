/*
 * Checks that the HTTP request and result records keep their named text and number fields when
 * they are packed into a byte-array variant and read back. A record is filled by field name,
 * written with ToVariant and read into a second record with FromVariant, which empties the variant
 * whether or not it succeeds.
 */
#include "KestraDataHttp.h"

#include "QuorData.h"

#include "../QuorData/HexBytes.h"

#include <gtest/gtest.h>

using namespace Kestralib_ns;

namespace {

class KestraDataHttpTest : public ::testing::Test
{
protected:
    void SetUp() override { Bo_ns::InitQuorData(); }
    void TearDown() override { Bo_ns::DeinitQuorData(); }
};

} // namespace

TEST_F(KestraDataHttpTest, RequestRoundTripsEveryText)
{
    TKestraDataHttpReq request;
    // A field that was not set reads as an empty string and not as the caller's default.
    EXPECT_EQ(request.GetText(QStringLiteral("HttpUri"), QStringLiteral("x")), QString());
    // These are 32767 characters but 32769 bytes in UTF-8, where the euro sign takes three, so the
    // text crosses the signed 16-bit limit when counted in bytes.
    const QString body = QString(32766, u'b') + QStringLiteral("€");
    const QString uri = QStringLiteral("http://127.0.0.1/päge?q=ß");
    ASSERT_TRUE(request.SetText(QStringLiteral("HttpUri"), uri));
    ASSERT_TRUE(request.SetText(QStringLiteral("HttpBody"), body));
    QVariant v;
    ASSERT_TRUE(request.ToVariant(v));
    ASSERT_EQ(v.metaType().id(), QMetaType::QByteArray);
    TKestraDataHttpReq back;
    ASSERT_TRUE(back.FromVariant(v));
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(back.GetText(QStringLiteral("HttpUri")), uri);
    EXPECT_EQ(back.GetText(QStringLiteral("HttpBody")), body);
    EXPECT_EQ(back.GetText(QStringLiteral("HttpCmd"), QStringLiteral("fallback")), QString());
}

TEST_F(KestraDataHttpTest, ResultCarriesTheCodeAsANumber)
{
    TKestraDataHttpRes result;
    ASSERT_TRUE(result.SetText(QStringLiteral("HttpReqUri"), QStringLiteral("/status")));
    ASSERT_TRUE(result.SetText(QStringLiteral("HttpReqCmd"), QStringLiteral("GET")));
    ASSERT_TRUE(result.SetNumber(QStringLiteral("HttpResCode"), 404));
    ASSERT_TRUE(result.SetText(QStringLiteral("HttpResData"), QStringLiteral("Not found")));
    QVariant v;
    ASSERT_TRUE(result.ToVariant(v));
    TKestraDataHttpRes back;
    ASSERT_TRUE(back.FromVariant(v));
    EXPECT_EQ(back.GetNumber(QStringLiteral("HttpResCode")), 404u);
    EXPECT_EQ(back.GetText(QStringLiteral("HttpReqCmd")), QStringLiteral("GET"));
    EXPECT_EQ(back.GetText(QStringLiteral("HttpResData")), QStringLiteral("Not found"));
}

TEST_F(KestraDataHttpTest, UnreadableDataFails)
{
    TKestraDataHttpReq request;
    // The loop copies each variant, as FromVariant changes its argument: no value, the wrong type,
    // and bytes that don't form a record.
    for (QVariant v : {QVariant(), QVariant(QStringLiteral("text")), QVariant(Hex("FFFF"))}) {
        EXPECT_FALSE(request.FromVariant(v));
        EXPECT_FALSE(v.isValid());
    }
}

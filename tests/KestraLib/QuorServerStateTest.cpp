#include "QuorServerState.h"

#include <gtest/gtest.h>

TEST(QuorServerState, NamesEveryCodeAndRejectsOthers)
{
    // The log names of the codes, indexed by value, as the server writes them.
    const char *const names[] = {
        "qssOK", "qssBufferOverrun", "qssReserved", "qssPortNotOpen", "qssGeneralFailure", "qssInActive",
        "qssInitializationFailed", "qssNoNewMessages", "qssCOMInitializationFailed", "qssReconnectionFailed",
        "qssSendFailedTryReconnection", "qssRecipientNotConnected", "qssRecipientAlreadyConnected",
        "qssRecipientUnknown", "qssOpenTCPConnectionFailed", "qssCreatePoolFailed",
        "qssOpenSerialConnectionFailed", "qssDeviceNotBroadcasted", "qssTCPSendFailed", "qssConvertFailure",
        "qssInvalidCANBlock", "qssNotSupported", "qssInvalidCommand", "qssReadVariantDataFailed",
        "qssAnyExeptionOccurred", "qssUDPSendFailed", "qssRpcReadDataFailed", "qssRpcWriteDataFailed"};
    static_assert(std::size(names) == kQuorServerStateCount);
    for (int code = 0; code < kQuorServerStateCount; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(QuorServerStateText(code), QString::fromLatin1(names[code]));
    }
    for (int64_t code : {int64_t(28), int64_t(-1), int64_t(0x100), int64_t(-0x80000000LL)})
        EXPECT_EQ(QuorServerStateText(code), QStringLiteral("!! NO Clientstate available !!")) << code;
}

TEST(QuorServerState, ValuesMatchTheirNames)
{
    EXPECT_EQ(qssOK, 0);
    EXPECT_EQ(qssNoNewMessages, 7);
    EXPECT_EQ(qssConvertFailure, 19);
    EXPECT_EQ(qssAnyExeptionOccurred, 24);
    EXPECT_EQ(qssRpcWriteDataFailed, 27);
    EXPECT_EQ(sizeof(TQuorServerState), 4u);
}

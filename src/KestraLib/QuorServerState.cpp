#include "QuorServerState.h"

#include <array>

namespace {

constexpr std::array<const char *, kQuorServerStateCount> kNames = {
    "qssOK",
    "qssBufferOverrun",
    "qssReserved",
    "qssPortNotOpen",
    "qssGeneralFailure",
    "qssInActive",
    "qssInitializationFailed",
    "qssNoNewMessages",
    "qssCOMInitializationFailed",
    "qssReconnectionFailed",
    "qssSendFailedTryReconnection",
    "qssRecipientNotConnected",
    "qssRecipientAlreadyConnected",
    "qssRecipientUnknown",
    "qssOpenTCPConnectionFailed",
    "qssCreatePoolFailed",
    "qssOpenSerialConnectionFailed",
    "qssDeviceNotBroadcasted",
    "qssTCPSendFailed",
    "qssConvertFailure",
    "qssInvalidCANBlock",
    "qssNotSupported",
    "qssInvalidCommand",
    "qssReadVariantDataFailed",
    "qssAnyExeptionOccurred",
    "qssUDPSendFailed",
    "qssRpcReadDataFailed",
    "qssRpcWriteDataFailed",
};

} // namespace

QString QuorServerStateText(int64_t code)
{
    if (code < 0 || code >= kQuorServerStateCount)
        return QString::fromLatin1(kNoClientStateText);
    return QString::fromLatin1(kNames[size_t(code)]);
}

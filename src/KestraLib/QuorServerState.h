#pragma once
// The one result code of the communication server: the server core, pools,
// connections, UDP ring buffer, automation methods and the RPC channel report
// it; connections and pools also use it as their state.

#include <QString>

#include <cstdint>

enum TQuorServerState : int32_t {
    qssOK = 0,
    qssBufferOverrun = 1,
    qssReserved = 2,
    qssPortNotOpen = 3,
    qssGeneralFailure = 4,
    qssInActive = 5,
    qssInitializationFailed = 6,
    qssNoNewMessages = 7,
    qssCOMInitializationFailed = 8,
    qssReconnectionFailed = 9,
    qssSendFailedTryReconnection = 10,
    qssRecipientNotConnected = 11,
    qssRecipientAlreadyConnected = 12,
    qssRecipientUnknown = 13,
    qssOpenTCPConnectionFailed = 14,
    qssCreatePoolFailed = 15,
    qssOpenSerialConnectionFailed = 16,
    qssDeviceNotBroadcasted = 17,
    qssTCPSendFailed = 18,
    qssConvertFailure = 19,
    qssInvalidCANBlock = 20,
    qssNotSupported = 21,
    qssInvalidCommand = 22,
    qssReadVariantDataFailed = 23,
    qssAnyExeptionOccurred = 24, // the log text keeps this spelling
    qssUDPSendFailed = 25,
    qssRpcReadDataFailed = 26,
    qssRpcWriteDataFailed = 27,
};

inline constexpr int kQuorServerStateCount = 28;

// Log text of a code outside 0 to 27.
inline constexpr const char *kNoClientStateText = "!! NO Clientstate available !!";

// The enumerator name of a code as the logs print it ("qssOK"), or
// kNoClientStateText for any other value, negative ones included.
QString QuorServerStateText(int64_t code);

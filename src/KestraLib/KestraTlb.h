#pragma once
// The automation contract between the server and its clients: the identities of
// the library, interfaces and creatable classes, the dispatch ids of every method
// and the commands of the version-5 command entry. The server serves the classes
// on the local RPC endpoint kEndpoint.

#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <span>
#include <vector>

namespace Kestra_tlb {

inline constexpr const char *kEndpoint = "kestra";

inline constexpr QUuid LIBID_Kestra{0x316DC4DC, 0x30ED, 0x4318, 0x90, 0x26, 0x45, 0x9B, 0x9A, 0xEA, 0x8C, 0x42};
inline constexpr QUuid IID_IKestraIntfV3{0x7D397188, 0xC980, 0x4F91, 0x87, 0x71, 0xD3, 0xF0, 0x1C, 0xE3, 0xAD, 0x71};
inline constexpr QUuid IID_IKestraIntfV4{0x7D397188, 0xC980, 0x4F91, 0x87, 0x71, 0xD3, 0xF0, 0x1C, 0xE3, 0xAD, 0x04};
inline constexpr QUuid IID_IKestraIntfV5{0x7E2BC17A, 0x970C, 0x4CEA, 0x90, 0xAC, 0x76, 0x94, 0x95, 0xFD, 0x0B, 0x5A};
inline constexpr QUuid CLSID_KestraIntfV3{0xFB9C7125, 0x4993, 0x40B9, 0xA0, 0x3F, 0x23, 0x7D, 0x78, 0x56, 0xDE, 0x07};
inline constexpr QUuid CLSID_KestraIntfV4{0xC6B7D95B, 0x7002, 0x4A7A, 0x94, 0xD1, 0x64, 0x78, 0xA7, 0xCC, 0xD2, 0x04};
inline constexpr QUuid CLSID_KestraIntfV5{0x82977848, 0x57CA, 0x42D1, 0xB6, 0x86, 0x64, 0x0C, 0x2A, 0x64, 0x92, 0x33};

// Dispatch ids of IKestraIntfV4 and IKestraIntfV5 (26 is not used; 28 is version 5 only).
enum class DispV4 : std::int32_t {
    CloseConnection = 1,
    GetUDPStatus = 2,
    GetVersion = 3,
    OpenSerialConnection = 4,
    OpenTCPConnection = 5,
    ReadBlock = 6,
    ReadUDPBlock = 7,
    SendBlock = 8,
    SendUDPBlock = 9,
    ReadBlockEx = 10,
    SetFilter = 11,
    ReadUDPBroadCasts = 12,
    OpenConnection = 13,
    Ping = 14,
    SetLogging = 15,
    LogText = 16,
    AddKnownDevice = 17,
    RemoveKnownDevice = 18,
    ReadBlock2 = 19,
    ReadBlockEx2 = 20,
    GetUDPStatusV6 = 21,
    ReadUDPBlockV6 = 22,
    SendUDPBlockV6 = 23,
    ReadUDPBroadCastsV6 = 24,
    ReadOSBroadCasts = 25,
    SendOSBroadCast = 27,
    KestraCommand = 28,
};

// Dispatch ids of IKestraIntfV3.
enum class DispV3 : std::int32_t {
    CloseConnection = 0x60020000,
    GetUDPStatus = 0x60020001,
    GetVersion = 0x60020002,
    OpenSerialConnection = 0x60020003,
    OpenTCPConnection = 0x60020004,
    ReadBlock = 6,
    ReadUDPBlock = 7,
    SendBlock = 8,
    SendUDPBlock = 9,
    ReadBlockEx = 10,
    SetFilter = 11,
    ReadUDPBroadCasts = 12,
    OpenConnection = 13,
    Ping = 14,
};

// Commands of KestraCommand (the HTTP request is kKestraCommandHttp of KestraDataHttp.h).
inline constexpr std::uint32_t kCmdSetClientName = 1;
inline constexpr std::uint32_t kCmdServerPath = 0x80000001u;
inline constexpr std::uint32_t kCmdLogfileName = 0x80000002u;

// One method of an interface: its name, dispatch id and parameter names in order. The names are
// part of the contract: a late-bound client may pass arguments by name.
struct TMethodInfo
{
    const char *Name;
    std::int32_t DispId;
    std::vector<const char *> Params;
};

// The own methods of each interface in virtual-table order (from slot 7).
std::span<const TMethodInfo> MethodsV3();
std::span<const TMethodInfo> MethodsV4();
std::span<const TMethodInfo> MethodsV5();

// What a late-bound client asks by names: names[0] a method of the interface, the rest its
// parameters; ids gets the method's dispatch id, then each parameter's position. Names are compared
// without regard to case. False (ids empty) for an unknown interface, method or parameter.
bool GetIDsOfNames(const QUuid &iid, const QStringList &names, std::vector<std::int32_t> &ids);

} // namespace Kestra_tlb

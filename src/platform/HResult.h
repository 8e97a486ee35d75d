#pragma once

#include <cstdint>

namespace platform {

// Result codes of calls across the local RPC layer, with the values the automation contract uses.
// Success codes are 0 and positive; a transport or activation failure is always negative.
namespace hresult {
inline constexpr std::int32_t S_OK = 0;
inline constexpr std::int32_t S_FALSE = 1;
inline constexpr std::int32_t E_ABORT = static_cast<std::int32_t>(0x80004004u);
inline constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t E_ACCESSDENIED = static_cast<std::int32_t>(0x80070005u);
inline constexpr std::int32_t E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t DISP_E_MEMBERNOTFOUND = static_cast<std::int32_t>(0x80020003u);
inline constexpr std::int32_t DISP_E_UNKNOWNNAME = static_cast<std::int32_t>(0x80020006u);
inline constexpr std::int32_t DISP_E_TYPEMISMATCH = static_cast<std::int32_t>(0x80020005u);
inline constexpr std::int32_t DISP_E_BADPARAMCOUNT = static_cast<std::int32_t>(0x8002000Eu);
inline constexpr std::int32_t REGDB_E_CLASSNOTREG = static_cast<std::int32_t>(0x80040154u);
inline constexpr std::int32_t CO_E_SERVER_EXEC_FAILURE = static_cast<std::int32_t>(0x80080005u);
inline constexpr std::int32_t RPC_E_DISCONNECTED = static_cast<std::int32_t>(0x80010108u);
inline constexpr std::int32_t RPC_E_INVALID_OBJECT = static_cast<std::int32_t>(0x80010114u);
inline constexpr std::int32_t RPC_E_TIMEOUT = static_cast<std::int32_t>(0x8001011Fu);
inline constexpr std::int32_t RPC_S_SERVER_UNAVAILABLE = static_cast<std::int32_t>(0x800706BAu);
// No endpoint can be had: its name or its path does not fit a socket address.
inline constexpr std::int32_t EPT_S_NOT_REGISTERED = static_cast<std::int32_t>(0x800706D9u);

constexpr bool failed(std::int32_t hr) { return hr < 0; }
} // namespace hresult

} // namespace platform

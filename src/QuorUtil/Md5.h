#pragma once

#include <cstddef>
#include <cstdint>

// MD5 message digest (RFC 1321), our own code. Passwords are stored as digests of their
// Windows-1252 bytes. All state lives in the caller's context, so any thread may digest at once.
struct MD5_CTX
{
    std::uint32_t state[4];
    std::uint32_t count[2]; // bits processed, low word first
    std::uint8_t buffer[64];
};

void MD5Init(MD5_CTX *context);
void MD5Update(MD5_CTX *context, const void *input, std::size_t length);
// Writes the digest and then clears the whole context.
void MD5Final(std::uint8_t digest[16], MD5_CTX *context);
// Digest of the bytes of a zero-terminated 8-bit text (the caller chooses their code page).
void MD5String(const char *text, std::uint8_t digest[16]);

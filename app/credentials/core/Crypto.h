// The cryptographic library behind PasswordHash, one for each platform: libsodium on Linux,
// libgcrypt on Windows. Only the primitives are asked of it; the hash string, its limits and
// every comparison are this program's own (PasswordHash.cpp), so that both platforms write and
// accept exactly the same strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace credentials::crypto {

// Initialises the library once; false when it cannot be used.
[[nodiscard]] bool Ready();

// The library, as messages name it.
[[nodiscard]] std::string Name();

// Bytes from the system's cryptographic random source.
[[nodiscard]] bool Random(std::span<std::uint8_t> bytes);

// Whether Argon2id() takes an empty password. libgcrypt refuses one outright, so on Windows an
// empty password can be neither set nor checked (a check then fails, as any refusal does).
[[nodiscard]] bool TakesEmptyPassword();

// Argon2id, version 0x13, one lane, no secret and no associated data.
[[nodiscard]] bool Argon2id(std::string_view password, std::span<const std::uint8_t> salt,
                            std::uint32_t passes, std::uint32_t memoryKib,
                            std::span<std::uint8_t> digest);

inline constexpr std::size_t kSha256Bytes = 32;

[[nodiscard]] bool Sha256(std::string_view text, std::span<std::uint8_t, kSha256Bytes> digest);

} // namespace credentials::crypto

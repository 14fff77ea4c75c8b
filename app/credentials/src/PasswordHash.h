// The few libsodium calls behind OperatorCredentials, kept apart so that the settings code never
// handles raw buffers and the hash-string checks can be tested without hashing anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace credentials::detail {

enum class HashShape { Usable, Malformed, TooCostly };

// Parses an Argon2id hash string without computing anything. Malformed includes hashes with more
// than one lane, which libsodium cannot verify, and limits below Argon2's least. TooCostly: more
// memory than HashPassword uses (64 MiB), or more than twice its work (memory x passes), which
// would make every sign-in that much slower.
[[nodiscard]] HashShape CheckHash(std::string_view hash);

[[nodiscard]] bool CryptoReady();

// The library behind these calls, as messages name it.
[[nodiscard]] std::string CryptoName();

// Argon2id with the interactive limits and a fresh salt; nothing when libsodium fails.
[[nodiscard]] std::optional<std::string> HashPassword(std::string_view password);

// Constant-time comparison inside libsodium; the hash must be Usable.
[[nodiscard]] bool VerifyPassword(std::string_view hash, std::string_view password);

// Equal texts, compared through fixed-size digests so the time taken does not depend on where
// the texts differ.
[[nodiscard]] bool SameText(std::string_view a, std::string_view b);

} // namespace credentials::detail

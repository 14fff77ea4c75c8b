// Writing OperatorCredentials, for viderur-operator and for tests; the program itself only reads
// them. Errors come back as a message that says what failed and where; nothing is printed here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace credentials {

// Why a text cannot be a user name or a password of the sign-in fields (invalid UTF-8, a NUL or
// a line break, which a one-line field cannot hold), or nothing when it can.
[[nodiscard]] std::optional<std::string> WhyNotTypeable(std::string_view text);

// Hashes the password (Argon2id, interactive limits, fresh salt) and stores it with the user name.
// Returns the error, or nothing on success.
[[nodiscard]] std::optional<std::string>
StoreCredentials(QSettings& settings, std::string_view user, std::string_view password);

// Removes the setting, so that the program accepts the empty pair again.
[[nodiscard]] std::optional<std::string> RemoveCredentials(QSettings& settings);

} // namespace credentials

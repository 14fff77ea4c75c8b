// Where OperatorCredentials are kept, and reading, writing and removing them there: on Linux the
// settings file QSettings uses for this program, on Windows the registry key it uses, laid out as
// QSettings lays them out. The program only reads; viderur-operator and tests also write. Errors
// come back as values that say what failed and where; nothing is printed here.
#pragma once

#include "credentials/OperatorCredentials.h"

#include <optional>
#include <string>
#include <string_view>

namespace credentials {

class CredentialsStore {
public:
    // The settings of the user running the program.
    [[nodiscard]] static CredentialsStore UsersOwn();

    // Another place of the same kind, for tests: a settings file on Linux, a key under
    // HKEY_CURRENT_USER on Windows.
    explicit CredentialsStore(std::string place);

    // As messages name it: the file, or the registry key.
    [[nodiscard]] std::string location() const;

    [[nodiscard]] LoadedCredentials Read() const;

    // Hashes the password (Argon2id, interactive limits, fresh salt) and stores it with the user
    // name, replacing whatever was there. Returns the error, or nothing on success.
    [[nodiscard]] std::optional<std::string> Store(std::string_view user,
                                                   std::string_view password) const;

    // Removes the setting, so that the program accepts the empty pair again.
    [[nodiscard]] std::optional<std::string> Remove() const;

private:
    std::string place_;
};

// Why a text cannot be a user name or a password of the sign-in fields (invalid UTF-8, a NUL or
// a line break, which a one-line field cannot hold), or nothing when it can.
[[nodiscard]] std::optional<std::string> WhyNotTypeable(std::string_view text);

} // namespace credentials

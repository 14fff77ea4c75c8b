// What a store of OperatorCredentials must provide, one implementation for each platform: the
// settings file on Linux, the registry on Windows. A store reports what it holds as it found it;
// the rules of what makes a usable pair, and every message about it, are the same everywhere and
// live in CredentialsStore.cpp.
#pragma once

#include "Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace credentials::backend {

// What a store found: the damage that makes it untrustworthy as a whole, or its two values.
struct RawEntry {
    // Set when the store cannot be read, is not where or what it should be, or holds anything
    // that is not a well-formed OperatorCredentials entry. Says what is wrong without quoting
    // what was found there, which may be anything.
    std::optional<std::string> damage;
    bool groupPresent = false; // the OperatorCredentials group exists, with or without values
    std::optional<StoredValue> user;
    std::optional<StoredValue> passwordHash;
};

// The place of the user's own settings (a path, or a key under HKEY_CURRENT_USER).
[[nodiscard]] std::string UsersOwnPlace();

// The place as messages name it.
[[nodiscard]] std::string Location(const std::string& place);

[[nodiscard]] RawEntry ReadEntry(const std::string& place);

// Replaces whatever is stored with exactly these two values. Returns why not, or nothing.
[[nodiscard]] std::optional<std::string> WriteEntry(const std::string& place, std::string_view user,
                                                    std::string_view passwordHash);

// Leaves the place holding nothing. Returns why not, or nothing.
[[nodiscard]] std::optional<std::string> RemoveEntry(const std::string& place);

} // namespace credentials::backend

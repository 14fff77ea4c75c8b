// OperatorCredentials as this program keeps them: the operator's user name as text and the
// password only as a salted Argon2id hash, in the user's own settings (QSettings, native format:
// a configuration file on Linux, the registry on Windows). It answers the sign-in's question and
// nothing more; writing the setting is viderur-operator's job (CredentialsStore.h).
#pragma once

#include "exam/Credentials.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace credentials {

inline constexpr char kOrganization[] = "viderur";
inline constexpr char kApplication[] = "viderur";
inline constexpr char kGroup[] = "OperatorCredentials";
inline constexpr char kUserKey[] = "OperatorCredentials/User";
inline constexpr char kPasswordHashKey[] = "OperatorCredentials/PasswordHash";

// The user's own settings of the program. The organisation-wide and system-wide fallbacks are
// off, so what the program reads is exactly what viderur-operator writes and removes.
[[nodiscard]] std::unique_ptr<QSettings> OpenSettings();

enum class SettingFault {
    Unreadable, // the settings as a whole cannot be read or parsed
    NotText,    // a value is stored, but not as text
    Missing,    // one of the two values is stored without the other
    BrokenHash, // the stored password hash is not an Argon2id hash this program can check
    TooCostly,  // an Argon2id hash whose limits would stall every sign-in
    NoCrypto,   // libsodium cannot be initialised
};

struct SettingProblem {
    SettingFault fault;
    std::string key;      // the setting at fault, e.g. "OperatorCredentials/PasswordHash"
    std::string location; // the settings file, or the registry key on Windows
};

// One line, without a program-name prefix: what is wrong, where, and how to put it right.
[[nodiscard]] std::string Describe(const SettingProblem& problem);

struct StoredCredentials {
    std::string user; // UTF-8
    std::string passwordHash;
};

// What the settings hold: nothing at all (this edition's empty pair), a usable pair, or a problem.
struct LoadedCredentials {
    std::optional<StoredCredentials> stored;
    std::optional<SettingProblem> problem;
};

[[nodiscard]] LoadedCredentials ReadCredentials(QSettings& settings);

// The program's Credentials. Reads the setting once, at construction; a broken setting is told
// once on `complaints` and then refuses every sign-in, never falling back to the empty pair.
// Accepts() with a stored pair costs one Argon2id verification (about 0.1 s), made whatever the
// typed user name, so the time taken does not tell which of the two texts was wrong.
class OperatorCredentials final : public exam::Credentials {
public:
    explicit OperatorCredentials(std::ostream& complaints = std::cerr);
    OperatorCredentials(QSettings& settings, std::ostream& complaints);

    [[nodiscard]] bool Accepts(std::string_view user, std::string_view password) const override;

    [[nodiscard]] const std::optional<SettingProblem>& problem() const { return loaded_.problem; }
    [[nodiscard]] bool isSet() const { return loaded_.stored.has_value(); }

private:
    void Settle(std::ostream& complaints);

    LoadedCredentials loaded_;
};

} // namespace credentials

#include "credentials/OperatorCredentials.h"

#include "PasswordHash.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace credentials {

namespace {

std::string Location(const QSettings& settings) {
    return settings.fileName().toStdString();
}

SettingProblem Problem(SettingFault fault, std::string key, const QSettings& settings) {
    return {fault, std::move(key), Location(settings)};
}

// A value counts as text only when it was stored as one; on Linux a comma-separated value comes
// back as a string list and @ByteArray(...) as bytes, in the registry a DWORD as a number.
bool IsText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

} // namespace

std::unique_ptr<QSettings> OpenSettings() {
    auto settings = std::make_unique<QSettings>(QString::fromLatin1(kOrganization),
                                                QString::fromLatin1(kApplication));
    settings->setFallbacksEnabled(false);
    return settings;
}

std::string Describe(const SettingProblem& problem) {
    const std::string where = " in " + problem.location;
    const std::string refused = ", so every operator sign-in is refused; ";
    const std::string reset =
        "remove it with \"viderur-operator --reset\" (the sign-in then accepts "
        "an empty user name and password) or set new credentials with "
        "\"viderur-operator --set\"";
    switch (problem.fault) {
    case SettingFault::Unreadable:
        return "the settings" + where + " cannot be read or parsed, so setting " + problem.key +
               " is unknown and every operator sign-in is refused; make the file readable, or " +
               reset;
    case SettingFault::NotText:
        return "setting " + problem.key + where + " is not stored as text" + refused + reset;
    case SettingFault::Missing:
        return "setting " + problem.key + where + " is missing while the rest of " + kGroup +
               " is stored" + refused + reset;
    case SettingFault::BrokenHash:
        return "setting " + problem.key + where + " is not a valid Argon2id password hash" +
               refused + reset;
    case SettingFault::TooCostly:
        return "setting " + problem.key + where +
               " is an Argon2id hash with limits too high to check at sign-in" + refused + reset;
    case SettingFault::NoCrypto:
        return "libsodium cannot be initialised, so setting " + problem.key + where +
               " cannot be checked and every operator sign-in is refused";
    }
    return "setting " + problem.key + where + " is unusable" + refused + reset;
}

LoadedCredentials ReadCredentials(QSettings& settings) {
    const QFileInfo file(settings.fileName());
    if (settings.status() != QSettings::NoError || (file.exists() && !file.isReadable())) {
        return {std::nullopt, Problem(SettingFault::Unreadable, kGroup, settings)};
    }
    const QString userKey = QString::fromLatin1(kUserKey);
    const QString hashKey = QString::fromLatin1(kPasswordHashKey);
    const bool hasUser = settings.contains(userKey);
    const bool hasHash = settings.contains(hashKey);
    if (!hasUser && !hasHash) {
        return {};
    }
    if (!hasUser || !hasHash) {
        return {std::nullopt,
                Problem(SettingFault::Missing, hasUser ? kPasswordHashKey : kUserKey, settings)};
    }
    const QVariant user = settings.value(userKey);
    const QVariant hash = settings.value(hashKey);
    if (!IsText(user)) {
        return {std::nullopt, Problem(SettingFault::NotText, kUserKey, settings)};
    }
    if (!IsText(hash)) {
        return {std::nullopt, Problem(SettingFault::NotText, kPasswordHashKey, settings)};
    }
    StoredCredentials stored{user.toString().toStdString(), hash.toString().toStdString()};
    switch (detail::CheckHash(stored.passwordHash)) {
    case detail::HashShape::Usable:
        break;
    case detail::HashShape::Malformed:
        return {std::nullopt, Problem(SettingFault::BrokenHash, kPasswordHashKey, settings)};
    case detail::HashShape::TooCostly:
        return {std::nullopt, Problem(SettingFault::TooCostly, kPasswordHashKey, settings)};
    }
    if (!detail::SodiumReady()) {
        return {std::nullopt, Problem(SettingFault::NoCrypto, kPasswordHashKey, settings)};
    }
    return {std::move(stored), std::nullopt};
}

OperatorCredentials::OperatorCredentials(std::ostream& complaints) {
    const auto settings = OpenSettings();
    loaded_ = ReadCredentials(*settings);
    Settle(complaints);
}

OperatorCredentials::OperatorCredentials(QSettings& settings, std::ostream& complaints)
    : loaded_(ReadCredentials(settings)) {
    Settle(complaints);
}

void OperatorCredentials::Settle(std::ostream& complaints) {
    if (loaded_.problem) {
        complaints << "viderur: " << Describe(*loaded_.problem) << '\n' << std::flush;
    }
}

bool OperatorCredentials::Accepts(std::string_view user, std::string_view password) const {
    if (loaded_.problem) {
        return false;
    }
    if (!loaded_.stored) {
        return user.empty() && password.empty();
    }
    const bool sameUser = detail::SameText(user, loaded_.stored->user);
    const bool rightPassword = detail::VerifyPassword(loaded_.stored->passwordHash, password);
    return sameUser && rightPassword;
}

} // namespace credentials

#include "credentials/CredentialsStore.h"

#include "PasswordHash.h"
#include "credentials/OperatorCredentials.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace credentials {

namespace {

// QSettings keeps the first error it met, also one from reading a broken file that this write
// is about to replace, so success is judged by reading the result back.
template <typename Check>
std::optional<std::string> Committed(QSettings& settings, const std::string& doing, Check holds) {
    settings.sync();
    QSettings written(settings.fileName(), settings.format());
    if (written.status() != QSettings::NoError || !holds(written)) {
        return "cannot " + doing + " in " + settings.fileName().toStdString();
    }
    // The hash can be attacked offline, so only its owner may read the file (no-op for the
    // registry, which has no file).
    const QString file = settings.fileName();
    if (QFileInfo(file).isFile()) {
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> WhyNotTypeable(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return "it contains a NUL character";
    }
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        return "it contains a line break";
    }
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (decoded.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size()))) {
        return "it is not valid UTF-8 text";
    }
    return std::nullopt;
}

std::optional<std::string> StoreCredentials(QSettings& settings, std::string_view user,
                                            std::string_view password) {
    if (const auto why = WhyNotTypeable(user)) {
        return "the user name cannot be used: " + *why;
    }
    if (const auto why = WhyNotTypeable(password)) {
        return "the password cannot be used: " + *why;
    }
    const auto hash = detail::HashPassword(password);
    if (!hash) {
        return std::string("libsodium could not hash the password");
    }
    const QString userKey = QString::fromLatin1(kUserKey);
    const QString hashKey = QString::fromLatin1(kPasswordHashKey);
    const QString userText = QString::fromUtf8(user.data(), static_cast<qsizetype>(user.size()));
    const QString hashText = QString::fromLatin1(*hash);
    settings.setValue(userKey, userText);
    settings.setValue(hashKey, hashText);
    return Committed(settings, "write the operator credentials", [&](const QSettings& written) {
        return written.value(userKey) == QVariant(userText) &&
               written.value(hashKey) == QVariant(hashText);
    });
}

std::optional<std::string> RemoveCredentials(QSettings& settings) {
    settings.remove(QString::fromLatin1(kGroup));
    return Committed(settings, "remove the operator credentials", [](const QSettings& written) {
        return !written.contains(QString::fromLatin1(kUserKey)) &&
               !written.contains(QString::fromLatin1(kPasswordHashKey));
    });
}

} // namespace credentials

// Settings files for the Linux tests, made the ways an installation gets them: by the store this
// program writes with, by QSettings (which existing installations and hand-made entries use), or
// byte for byte.
#pragma once

#include "credentials/CredentialsStore.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>

namespace settingsfixture {

inline const std::string kUser = "Оператор";
inline const std::string kPassword = "пароль Ёё №5 ;#=\"[x]\\ ";

inline const char* kWellFormedHash = "$argon2id$v=19$m=65536,t=2,p=1$AAAAAAAAAAAAAAAAAAAAAA$"
                                     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

inline void Store(const QString& file, const std::string& user, const std::string& password) {
    const auto error = credentials::CredentialsStore(file.toStdString()).Store(user, password);
    ASSERT_FALSE(error.has_value()) << *error;
}

inline void Put(const QString& file, const char* key, const QVariant& value) {
    QSettings settings(file, QSettings::NativeFormat);
    settings.setValue(QString::fromLatin1(key), value);
}

inline void WriteRaw(const QString& file, const QByteArray& content) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

inline QByteArray ReadRaw(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

inline std::string StoredHash(const QString& file) {
    const auto loaded = credentials::CredentialsStore(file.toStdString()).Read();
    return loaded.stored ? loaded.stored->passwordHash : std::string();
}

} // namespace settingsfixture

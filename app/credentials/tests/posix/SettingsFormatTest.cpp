// The settings file stays the one QSettings writes and reads, so existing installations keep
// working and a file can still be made with QSettings: the same place, the same bytes for the
// same pair, and the same values read back.
#include "SettingsFixture.h"
#include "SettingsText.h"
#include "credentials/CredentialsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using credentials::CredentialsStore;
using namespace settingsfixture;

namespace {

class SameFileAsQSettings : public testing::TestWithParam<std::string> {};

TEST_P(SameFileAsQSettings, ByteForByteAndReadBack) {
    const std::string& user = GetParam();
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("viderur.conf"));
    {
        QSettings settings(file, QSettings::NativeFormat);
        settings.setValue(QString::fromLatin1(credentials::kUserKey), Q(user));
        settings.setValue(QString::fromLatin1(credentials::kPasswordHashKey),
                          QString::fromLatin1(kWellFormedHash));
    }
    EXPECT_EQ(ReadRaw(file).toStdString(),
              credentials::settingstext::Format(user, kWellFormedHash));

    const auto loaded = CredentialsStore(file.toStdString()).Read();
    ASSERT_FALSE(loaded.problem.has_value()) << credentials::Describe(*loaded.problem);
    ASSERT_TRUE(loaded.stored.has_value());
    EXPECT_EQ(loaded.stored->user, user);
    EXPECT_EQ(loaded.stored->passwordHash, kWellFormedHash);
}

INSTANTIATE_TEST_SUITE_P(UserNames, SameFileAsQSettings,
                         testing::Values("", "op", "Оператор", "Иванов, И.И.", "a;b", "a=b",
                                         " leading", "trailing ", "in \"quotes\"", "back\\slash",
                                         "tab\there", "bell\a", "\x1b[31m",
                                         "\x01"
                                         "1f",
                                         "\x7f", "@ByteArray(op)", "@@x", "@", "\\x41",
                                         "ünï ©ødé 🙂"));

// Where QSettings keeps the settings of organisation "viderur", application "viderur".
class SamePlaceAsQSettings : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SamePlaceAsQSettings, ForTheseEnvironmentSettings) {
    const auto [home, configHome] = GetParam();
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", home, 1);
    if (configHome != nullptr) {
        setenv("XDG_CONFIG_HOME", configHome, 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    const QSettings settings(QStringLiteral("viderur"), QStringLiteral("viderur"));
    EXPECT_EQ(CredentialsStore::UsersOwn().location(), settings.fileName().toStdString());
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SamePlaceAsQSettings,
    testing::Values(std::pair<const char*, const char*>{"/home/op", nullptr},
                    std::pair<const char*, const char*>{"/home/op/", nullptr},
                    std::pair<const char*, const char*>{"/home//op/../op", nullptr},
                    std::pair<const char*, const char*>{"/home/op", ""},
                    std::pair<const char*, const char*>{"/home/op", "/etc/xdg-op"},
                    std::pair<const char*, const char*>{"/home/op", "/etc/xdg-op/"},
                    std::pair<const char*, const char*>{"/home/op", "relative/config"}));

} // namespace

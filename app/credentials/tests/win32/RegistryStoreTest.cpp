// What the sign-in accepts for each state of the registry key, in a key of the test's own laid
// out as HKEY_CURRENT_USER\Software\viderur\viderur is: nothing stored is this edition's empty
// pair; a pair stored by the library, by QSettings' layout or by hand accepts exactly itself; a
// wrong value type, one value without the other, anything else in the key, a value that is not
// one string, or a key that cannot be read refuses everything and says so once, naming the key.
#include "Registry.h"
#include "credentials/CredentialsStore.h"
#include "credentials/OperatorCredentials.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using credentials::CredentialsStore;
using credentials::SettingFault;
using regtest::W;

namespace {

const std::string kUser = "Оператор";
const std::string kPassword = "пароль Ёё №5 ;#=\"[x]\\ ";
// Made by libsodium on Linux, for kPassword.
const wchar_t kLinuxHash[] = L"$argon2id$v=19$m=65536,t=2,p=1$CIWKz10ih/js12ML9gnfTg$"
                             L"Yy9rZv/nD5bn4kwYtDSrWeelTsNKXH2XN5sU29Uk/OE";

struct Attempt {
    std::string user;
    std::string password;
    bool accepted;
};

// Builds the state under `place` (the key that stands for Software\viderur\viderur).
using Setup = void (*)(const std::string& place);

struct Row {
    const char* name;
    Setup setup;
    std::optional<SettingFault> fault;
    const char* key;  // the setting named, with a fault
    const char* says; // part of the reason, with a fault
    std::vector<Attempt> attempts;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

std::string Group(const std::string& place) {
    return place + "\\OperatorCredentials";
}

void Good(const std::string& place) {
    ASSERT_TRUE(regtest::SetText(Group(place), L"User", W(kUser)));
    ASSERT_TRUE(regtest::SetText(Group(place), L"PasswordHash", kLinuxHash));
}

const std::vector<Attempt> kAllRefused = {
    {"", "", false}, {kUser, kPassword, false}, {kUser, "", false}, {"", kPassword, false}};

class RegistryStates : public testing::TestWithParam<Row> {};

TEST_P(RegistryStates, AcceptExactlyWhatIsStored) {
    const Row& row = GetParam();
    const regtest::PrivateKey key;
    row.setup(key.place());
    const CredentialsStore store(key.place());

    std::ostringstream complaints;
    const credentials::OperatorCredentials credentials(store, complaints);
    for (const Attempt& attempt : row.attempts) {
        EXPECT_EQ(credentials.Accepts(attempt.user, attempt.password), attempt.accepted)
            << "user \"" << attempt.user << "\", password \"" << attempt.password << "\"";
    }
    const std::string said = complaints.str();
    if (!row.fault) {
        EXPECT_EQ(said, "");
        EXPECT_FALSE(credentials.problem().has_value());
        return;
    }
    ASSERT_TRUE(credentials.problem().has_value()) << row.name;
    EXPECT_EQ(credentials.problem()->fault, *row.fault);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(row.key), std::string::npos) << said;
    EXPECT_NE(said.find(row.says), std::string::npos) << said;
    EXPECT_NE(said.find("HKEY_CURRENT_USER\\" + key.place()), std::string::npos) << said;
    EXPECT_NE(said.find("viderur-operator --reset"), std::string::npos) << said;
}

constexpr auto kDamaged = SettingFault::Damaged;
constexpr auto kNotText = SettingFault::NotText;
constexpr auto kMissing = SettingFault::Missing;
const char* const kUserKey = credentials::kUserKey;
const char* const kHashKey = credentials::kPasswordHashKey;
const char* const kGroup = credentials::kGroup;

INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryStates,
    testing::Values(
        Row{"nothing_stored",
            [](const std::string&) {},
            std::nullopt,
            "",
            "",
            {{"", "", true}, {" ", "", false}, {"admin", "admin", false}}},
        Row{"key_without_anything",
            [](const std::string& place) { ASSERT_TRUE(regtest::CreateKey(place)); },
            std::nullopt,
            "",
            "",
            {{"", "", true}, {"a", "", false}}},
        Row{"stored_by_the_library",
            [](const std::string& place) {
                ASSERT_FALSE(CredentialsStore(place).Store(kUser, kPassword).has_value());
            },
            std::nullopt,
            "",
            "",
            {{kUser, kPassword, true},
             {kUser, kPassword.substr(0, kPassword.size() - 1), false},
             {"оператор", kPassword, false},
             {"", "", false}}},
        Row{"user_name_like_a_typed_value",
            [](const std::string& place) {
                ASSERT_FALSE(CredentialsStore(place).Store("@ByteArray(op)", "x").has_value());
            },
            std::nullopt,
            "",
            "",
            {{"@ByteArray(op)", "x", true}, {"@@ByteArray(op)", "x", false}}},
        // As QSettings lays it out, with a hash made on Linux.
        Row{"laid_out_as_qsettings_with_a_linux_hash",
            Good,
            std::nullopt,
            "",
            "",
            {{kUser, kPassword, true}, {kUser, "", false}}},
        Row{"names_in_other_case",
            [](const std::string& place) {
                ASSERT_TRUE(regtest::SetText(Group(place), L"user", W(kUser)));
                ASSERT_TRUE(regtest::SetText(Group(place), L"PASSWORDHASH", kLinuxHash));
            },
            std::nullopt,
            "",
            "",
            {{kUser, kPassword, true}}},
        Row{"string_without_its_terminating_nul",
            [](const std::string& place) {
                Good(place);
                const std::wstring user = W(kUser);
                ASSERT_TRUE(regtest::SetValue(Group(place), L"User", REG_SZ, user.data(),
                                              static_cast<DWORD>(user.size() * 2)));
            },
            std::nullopt,
            "",
            "",
            {{kUser, kPassword, true}}},
        Row{"user_as_a_number",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetDword(Group(place), L"User", 1));
            },
            kNotText, kUserKey, "not stored as text", kAllRefused},
        Row{"hash_as_an_expandable_string",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetValue(Group(place), L"PasswordHash", REG_EXPAND_SZ,
                                              kLinuxHash, sizeof kLinuxHash));
            },
            kNotText, kHashKey, "not stored as text", kAllRefused},
        Row{"hash_as_bytes",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetValue(Group(place), L"PasswordHash", REG_BINARY, kLinuxHash,
                                              sizeof kLinuxHash));
            },
            kNotText, kHashKey, "not stored as text", kAllRefused},
        Row{"user_as_a_list",
            [](const std::string& place) {
                Good(place);
                const wchar_t list[] = L"a\0b\0";
                ASSERT_TRUE(
                    regtest::SetValue(Group(place), L"User", REG_MULTI_SZ, list, sizeof list));
            },
            kNotText, kUserKey, "not stored as text", kAllRefused},
        Row{"user_as_a_typed_value",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetText(Group(place), L"User", L"@ByteArray(op)"));
            },
            kNotText, kUserKey, "not stored as text", kAllRefused},
        Row{"user_without_hash",
            [](const std::string& place) {
                ASSERT_TRUE(regtest::SetText(Group(place), L"User", W(kUser)));
            },
            kMissing, kHashKey, "is missing", kAllRefused},
        Row{"hash_without_user",
            [](const std::string& place) {
                ASSERT_TRUE(regtest::SetText(Group(place), L"PasswordHash", kLinuxHash));
            },
            kMissing, kUserKey, "is missing", kAllRefused},
        Row{"group_without_values",
            [](const std::string& place) { ASSERT_TRUE(regtest::CreateKey(Group(place))); },
            kMissing, kUserKey, "is missing", kAllRefused},
        Row{"another_value_in_the_group",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetText(Group(place), L"Extra", L"1"));
            },
            kDamaged, kGroup, "value Extra in OperatorCredentials is not one this program keeps",
            kAllRefused},
        Row{"default_value_in_the_group",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetText(Group(place), L"", L"1"));
            },
            kDamaged, kGroup, "has a default value", kAllRefused},
        Row{"subkey_in_the_group",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::CreateKey(Group(place) + "\\More"));
            },
            kDamaged, kGroup, "holds subkeys of its own", kAllRefused},
        Row{"value_in_the_key",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetText(place, L"User", W(kUser)));
            },
            kDamaged, kGroup, "the key holds values of its own", kAllRefused},
        Row{"group_name_one_letter_changed",
            [](const std::string& place) {
                ASSERT_TRUE(regtest::SetText(place + "\\OperatorCredentialz", L"User", W(kUser)));
                ASSERT_TRUE(
                    regtest::SetText(place + "\\OperatorCredentialz", L"PasswordHash", kLinuxHash));
            },
            kDamaged, kGroup, "subkey OperatorCredentialz is not one this program keeps",
            kAllRefused},
        // QSettings would read these strings only up to the NUL, or with replacement characters.
        Row{"nul_inside_a_string",
            [](const std::string& place) {
                Good(place);
                const wchar_t user[] = L"op\0erator";
                ASSERT_TRUE(regtest::SetValue(Group(place), L"User", REG_SZ, user, sizeof user));
            },
            kDamaged, kGroup, "value User is cut short by a NUL character", kAllRefused},
        Row{"string_of_an_odd_length",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetValue(Group(place), L"User", REG_SZ, "abc", 3));
            },
            kDamaged, kGroup, "value User is of an odd length", kAllRefused},
        Row{"half_a_utf16_pair",
            [](const std::string& place) {
                Good(place);
                const wchar_t user[] = {L'o', 0xD800, L'p', 0};
                ASSERT_TRUE(regtest::SetValue(Group(place), L"User", REG_SZ, user, sizeof user));
            },
            kDamaged, kGroup, "value User is not valid UTF-16 text", kAllRefused},
        Row{"user_name_with_a_line_break",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetText(Group(place), L"User", L"op\r\nerator"));
            },
            SettingFault::Untypeable, kUserKey, "line break", kAllRefused},
        Row{"broken_hash",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetText(Group(place), L"PasswordHash", L"$argon2id$broken"));
            },
            SettingFault::BrokenHash, kHashKey, "not a valid Argon2id", kAllRefused},
        Row{"hash_of_1_gib_and_4_passes",
            [](const std::string& place) {
                Good(place);
                std::wstring hash = kLinuxHash;
                hash.replace(hash.find(L"m=65536,t=2"), 11, L"m=1048576,t=4");
                ASSERT_TRUE(regtest::SetText(Group(place), L"PasswordHash", hash));
            },
            SettingFault::TooCostly, kHashKey, "too costly", kAllRefused},
        Row{"key_that_cannot_be_read",
            [](const std::string& place) {
                Good(place);
                ASSERT_TRUE(regtest::SetAccess(place, L"D:(D;;KR;;;WD)(A;;KA;;;WD)"));
            },
            kDamaged, kGroup, "the key cannot be opened", kAllRefused}),
    [](const testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

TEST(RegistryStore, WritesTheLayoutQSettingsReads) {
    const regtest::PrivateKey key;
    ASSERT_TRUE(regtest::SetText(key.place(), L"Stray", L"1"));
    ASSERT_FALSE(CredentialsStore(key.place()).Store("@x", kPassword).has_value());
    EXPECT_EQ(regtest::ValueNames(key.place()), std::vector<std::wstring>{});
    EXPECT_EQ(regtest::ReadText(Group(key.place()), L"User"), L"@@x");
    const auto hash = regtest::ReadText(Group(key.place()), L"PasswordHash");
    ASSERT_TRUE(hash.has_value());
    EXPECT_EQ(hash->rfind(L"$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u);

    ASSERT_FALSE(CredentialsStore(key.place()).Remove().has_value());
    EXPECT_FALSE(regtest::Read(Group(key.place()), L"User").has_value());
    const auto left = CredentialsStore(key.place()).Read();
    EXPECT_FALSE(left.stored || left.problem);
}

TEST(RegistryStore, UsersOwnIsTheProgramsKey) {
    EXPECT_EQ(CredentialsStore::UsersOwn().location(),
              "HKEY_CURRENT_USER\\Software\\viderur\\viderur");
}

} // namespace

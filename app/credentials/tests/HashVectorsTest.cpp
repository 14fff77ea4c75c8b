// Hashes made once by each platform's library and kept here as text: libsodium's
// crypto_pwhash_argon2id_str on Linux, and viderur-operator.exe (libgcrypt) under Wine. Both
// platforms build this test, so a hash set on either verifies on the other, for the right
// password only (an empty one only where the library takes it).
#include "Crypto.h"
#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

using credentials::detail::FormatHash;
using credentials::detail::ParseHash;
using credentials::detail::VerifyPassword;

namespace {

const std::string kPassword = "пароль Ёё №5 ;#=\"[x]\\ ";

struct Vector {
    const char* name;
    const char* hash;
    std::string password;
};

void PrintTo(const Vector& row, std::ostream* out) {
    *out << row.name;
}

class HashVectors : public testing::TestWithParam<Vector> {};

TEST_P(HashVectors, VerifyForTheirPasswordOnly) {
    const Vector& row = GetParam();
    // libgcrypt takes no empty password: on Windows its check fails, as a refusal does.
    const bool checkable = !row.password.empty() || credentials::crypto::TakesEmptyPassword();
    EXPECT_EQ(VerifyPassword(row.hash, row.password), checkable);
    EXPECT_FALSE(VerifyPassword(row.hash, row.password + " "));
    EXPECT_FALSE(VerifyPassword(row.hash, row.password.empty() ? " " : row.password.substr(1)));
}

TEST_P(HashVectors, ReadAndWrittenAlike) {
    const auto parsed = ParseHash(GetParam().hash);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(FormatHash(*parsed), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    MadeOnce, HashVectors,
    testing::Values(Vector{"libsodium",
                           "$argon2id$v=19$m=65536,t=2,p=1$CIWKz10ih/js12ML9gnfTg$"
                           "Yy9rZv/nD5bn4kwYtDSrWeelTsNKXH2XN5sU29Uk/OE",
                           kPassword},
                    Vector{"libgcrypt",
                           "$argon2id$v=19$m=65536,t=2,p=1$HJaoc2o3RkXlNDgteho/XA$"
                           "0a2JlnGJr0AWva0zpBjyPwpM8d+uK48vn4cZdhLhJhQ",
                           kPassword},
                    Vector{"libsodium_empty_password",
                           "$argon2id$v=19$m=65536,t=2,p=1$68lYbupttEw/O+VhwUKs5w$"
                           "f/hmG9qM7PZ5ht20ut2nkaAXX082koLI5/kydwhwJHo",
                           ""}),
    [](const testing::TestParamInfo<Vector>& row) { return std::string(row.param.name); });

TEST(FreshHash, VerifiesAndIsSaltedAnew) {
    const auto first = credentials::detail::HashPassword(kPassword);
    const auto second = credentials::detail::HashPassword(kPassword);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->starts_with("$argon2id$v=19$m=65536,t=2,p=1$")) << *first;
    EXPECT_TRUE(VerifyPassword(*first, kPassword));
    EXPECT_FALSE(VerifyPassword(*first, ""));
}

} // namespace

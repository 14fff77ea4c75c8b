// libsodium's own string functions agree with this program's hash strings, both ways: what the
// credentials library writes (on either platform) libsodium verifies, and what libsodium writes
// the library verifies.
#include "PasswordHash.h"

#include <sodium.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kPassword = "пароль Ёё №5 ;#=\"[x]\\ ";

bool SodiumVerifies(const std::string& hash, const std::string& password) {
    return crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

TEST(SodiumAgrees, VerifiesWhatTheLibraryWrites) {
    ASSERT_GE(sodium_init(), 0);
    const auto hash = credentials::detail::HashPassword(kPassword);
    ASSERT_TRUE(hash.has_value());
    EXPECT_TRUE(SodiumVerifies(*hash, kPassword));
    EXPECT_FALSE(SodiumVerifies(*hash, kPassword + "x"));
    EXPECT_EQ(crypto_pwhash_argon2id_str_needs_rehash(hash->c_str(),
                                                      crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                      crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
              0);
}

// Made by viderur-operator.exe under Wine, with libgcrypt.
TEST(SodiumAgrees, VerifiesWhatTheWindowsToolWrote) {
    ASSERT_GE(sodium_init(), 0);
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$HJaoc2o3RkXlNDgteho/XA$"
                             "0a2JlnGJr0AWva0zpBjyPwpM8d+uK48vn4cZdhLhJhQ";
    EXPECT_TRUE(SodiumVerifies(hash, kPassword));
    EXPECT_FALSE(SodiumVerifies(hash, kPassword.substr(1)));
}

TEST(SodiumAgrees, WritesWhatTheLibraryVerifies) {
    ASSERT_GE(sodium_init(), 0);
    char hash[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_argon2id_str(hash, kPassword.data(), kPassword.size(),
                                         crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
              0);
    EXPECT_EQ(credentials::detail::CheckHash(hash), credentials::detail::HashShape::Usable);
    EXPECT_TRUE(credentials::detail::VerifyPassword(hash, kPassword));
    EXPECT_FALSE(credentials::detail::VerifyPassword(hash, ""));
}

} // namespace

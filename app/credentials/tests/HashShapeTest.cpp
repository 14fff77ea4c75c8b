// Which stored hash strings are taken as checkable, before any hashing is done, on every platform
// alike: a broken string must refuse every sign-in, and a well-formed one with limits beyond what
// the tool writes (with a margin of twice its work) must not stall them.
#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

using credentials::detail::CheckHash;
using credentials::detail::HashShape;

namespace {

const std::string kSalt = "AAAAAAAAAAAAAAAAAAAAAA";
const std::string kDigest = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

std::string Hash(const std::string& algorithm, const std::string& limits) {
    return "$" + algorithm + "$v=19$" + limits + "$" + kSalt + "$" + kDigest;
}

struct Row {
    const char* name;
    std::string hash;
    HashShape shape;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class HashShapeTable : public testing::TestWithParam<Row> {};

TEST_P(HashShapeTable, IsJudgedWithoutHashing) {
    EXPECT_EQ(CheckHash(GetParam().hash), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(
    Hashes, HashShapeTable,
    testing::Values(
        Row{"interactive", Hash("argon2id", "m=65536,t=2,p=1"), HashShape::Usable},
        Row{"twice_the_work", Hash("argon2id", "m=65536,t=4,p=1"), HashShape::Usable},
        Row{"less_memory_more_passes", Hash("argon2id", "m=16384,t=16,p=1"), HashShape::Usable},
        Row{"least_limits", Hash("argon2id", "m=8,t=1,p=1"), HashShape::Usable},
        Row{"one_pass_more_than_twice_the_work", Hash("argon2id", "m=65536,t=5,p=1"),
            HashShape::TooCostly},
        Row{"little_memory_too_many_passes", Hash("argon2id", "m=16384,t=17,p=1"),
            HashShape::TooCostly},
        Row{"one_kib_more_memory", Hash("argon2id", "m=65537,t=1,p=1"), HashShape::TooCostly},
        Row{"moderate", Hash("argon2id", "m=262144,t=3,p=1"), HashShape::TooCostly},
        Row{"one_gib_four_passes", Hash("argon2id", "m=1048576,t=4,p=1"), HashShape::TooCostly},
        Row{"below_least_memory", Hash("argon2id", "m=7,t=1,p=1"), HashShape::Malformed},
        Row{"no_passes", Hash("argon2id", "m=65536,t=0,p=1"), HashShape::Malformed},
        Row{"four_billion_passes", Hash("argon2id", "m=8,t=4000000000,p=1"), HashShape::TooCostly},
        Row{"four_terabytes", Hash("argon2id", "m=4294967295,t=2,p=1"), HashShape::TooCostly},
        Row{"two_lanes", Hash("argon2id", "m=65536,t=2,p=2"), HashShape::Malformed},
        Row{"argon2i", Hash("argon2i", "m=65536,t=2,p=1"), HashShape::Malformed},
        Row{"digest_cut", Hash("argon2id", "m=65536,t=2,p=1").substr(0, 80), HashShape::Malformed},
        Row{"no_salt", "$argon2id$v=19$m=65536,t=2,p=1$broken", HashShape::Malformed},
        Row{"empty", "", HashShape::Malformed},
        Row{"plain_password", "секрет", HashShape::Malformed},
        Row{"nul_inside", Hash("argon2id", "m=65536,t=2,p=1").insert(20, 1, '\0'),
            HashShape::Malformed},
        Row{"longer_than_libsodium_takes",
            Hash("argon2id", "m=65536,t=2,p=1") + std::string(64, 'A'), HashShape::Malformed},
        Row{"leading_zero", Hash("argon2id", "m=065536,t=2,p=1"), HashShape::Malformed},
        Row{"limits_in_another_order", Hash("argon2id", "t=2,m=65536,p=1"), HashShape::Malformed},
        Row{"memory_beyond_32_bits", Hash("argon2id", "m=4294967296,t=2,p=1"),
            HashShape::Malformed},
        Row{"other_version", "$argon2id$v=16$m=65536,t=2,p=1$" + kSalt + "$" + kDigest,
            HashShape::Malformed},
        Row{"salt_not_canonical_base64",
            "$argon2id$v=19$m=65536,t=2,p=1$AAAAAAAAAAAAAAAAAAAAAB$" + kDigest,
            HashShape::Malformed},
        Row{"digest_not_canonical_base64",
            "$argon2id$v=19$m=65536,t=2,p=1$" + kSalt + "$" + kDigest.substr(1) + "B",
            HashShape::Malformed},
        Row{"base64_with_padding", Hash("argon2id", "m=65536,t=2,p=1") + "=", HashShape::Malformed},
        Row{"url_safe_base64", "$argon2id$v=19$m=65536,t=2,p=1$" + kSalt + "$-" + kDigest.substr(1),
            HashShape::Malformed}),
    [](const testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

} // namespace

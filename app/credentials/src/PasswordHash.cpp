#include "PasswordHash.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace credentials::detail {

namespace {

using HashBuffer = std::array<char, crypto_pwhash_STRBYTES>;

// libsodium wants the hash as a NUL-terminated string in a buffer of crypto_pwhash_STRBYTES.
std::optional<HashBuffer> Terminated(std::string_view hash) {
    if (hash.size() >= crypto_pwhash_STRBYTES || hash.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    HashBuffer buffer{};
    std::memcpy(buffer.data(), hash.data(), hash.size());
    return buffer;
}

// Reads "<name>=<digits>" at the front of `text` and moves past it and one following separator.
std::optional<std::uint64_t> Parameter(std::string_view& text, std::string_view name) {
    if (text.substr(0, name.size()) != name || text.substr(name.size(), 1) != "=") {
        return std::nullopt;
    }
    text.remove_prefix(name.size() + 1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data() || end == text.data() + text.size()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return value;
}

// The digest length crypto_pwhash_str writes; libsodium keeps it internal (STR_HASHBYTES).
constexpr std::size_t kStrDigestBytes = 32;

// Unpadded base64, as in hash strings.
constexpr std::size_t Base64Length(std::size_t bytes) {
    return (bytes * 4 + 2) / 3;
}

// What HashPassword writes, in the units of the hash string (KiB and passes).
constexpr std::uint64_t kWrittenMemoryKib = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024U;
constexpr std::uint64_t kWrittenPasses = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;

// A stored hash costs every sign-in what its limits say, so only limits this program could have
// written are taken: no more memory than it uses, and at most twice its work (memory x passes).
constexpr std::uint64_t kMaxMemoryKib = kWrittenMemoryKib;
constexpr std::uint64_t kMaxWork = 2 * kWrittenMemoryKib * kWrittenPasses;
constexpr std::uint64_t kMinMemoryKib = 8; // Argon2's least, for one lane

} // namespace

HashShape CheckHash(std::string_view hash) {
    const auto buffer = Terminated(hash);
    if (!buffer || crypto_pwhash_argon2id_str_needs_rehash(
                       buffer->data(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) < 0) {
        return HashShape::Malformed;
    }
    // Well formed; now the limits, which decide how long each sign-in takes.
    std::string_view rest = hash.substr(std::strlen(crypto_pwhash_argon2id_STRPREFIX));
    const std::size_t versionEnd = rest.find('$');
    if (versionEnd == std::string_view::npos) {
        return HashShape::Malformed;
    }
    rest.remove_prefix(versionEnd + 1);
    const auto memoryKib = Parameter(rest, "m");
    const auto passes = Parameter(rest, "t");
    const auto lanes = Parameter(rest, "p");
    if (!memoryKib || !passes || !lanes) {
        return HashShape::Malformed;
    }
    if (*lanes != 1) {
        return HashShape::Malformed; // libsodium verifies single-lane hashes only
    }
    // Salt and digest as crypto_pwhash_str writes them; a shorter digest would decode and then
    // quietly refuse every password.
    const std::size_t saltEnd = rest.find('$');
    if (saltEnd != Base64Length(crypto_pwhash_argon2id_SALTBYTES) ||
        rest.size() - saltEnd - 1 != Base64Length(kStrDigestBytes)) {
        return HashShape::Malformed;
    }
    if (*memoryKib < kMinMemoryKib || *passes < 1) {
        return HashShape::Malformed; // below what Argon2 allows; libsodium refuses to compute it
    }
    if (*memoryKib > kMaxMemoryKib || *passes > kMaxWork / *memoryKib) {
        return HashShape::TooCostly;
    }
    return HashShape::Usable;
}

bool CryptoReady() {
    return sodium_init() >= 0;
}

std::string CryptoName() {
    return "libsodium";
}

std::optional<std::string> HashPassword(std::string_view password) {
    if (!CryptoReady()) {
        return std::nullopt;
    }
    HashBuffer buffer{};
    if (crypto_pwhash_argon2id_str(buffer.data(), password.data(), password.size(),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    const auto buffer = Terminated(hash);
    return buffer &&
           crypto_pwhash_argon2id_str_verify(buffer->data(), password.data(), password.size()) == 0;
}

bool SameText(std::string_view a, std::string_view b) {
    std::array<unsigned char, crypto_generichash_BYTES> digestA{};
    std::array<unsigned char, crypto_generichash_BYTES> digestB{};
    crypto_generichash(digestA.data(), digestA.size(),
                       reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(digestB.data(), digestB.size(),
                       reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    return sodium_memcmp(digestA.data(), digestB.data(), digestA.size()) == 0;
}

} // namespace credentials::detail

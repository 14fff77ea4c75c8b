/*
 * Turns the text of a settings file into a RawEntry and writes such text back from a user and a
 * password hash. Parse takes the content line by line, passes the part after the first equals sign
 * to ParseValue, which hands backslash sequences to Unescape, and gives the result to
 * FromSettingsString. Format runs the other way, through ToSettingsString and Escaped. The first
 * problem found ends the reading and is returned as a message, with none of the values read so
 * far. What Escaped emits must stay within what ParseValue accepts.
 */
#include "SettingsText.h"

#include <cstdint>
#include <utility>

namespace credentials::settingstext {

namespace {

using backend::RawEntry;

constexpr std::string_view kSection = "OperatorCredentials";
constexpr std::string_view kUser = "User";
constexpr std::string_view kPasswordHash = "PasswordHash";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative there
// and count as controls.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20;
}

// The result is a view into the caller's buffer; a text of blanks alone comes back empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether a name found in the file may be quoted in a message: only a plain settings name, since
// the file may hold anything, terminal controls included.
bool Plain(std::string_view name) {
    // The length limit keeps a long name from filling the message; callers use a general wording
    // instead.
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '%' ||
                           c == '\\' || c == '/' || c == ' ';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Three bytes are the most needed, because Unescape, the only caller, lets nothing above 0xFFFF
// through and no surrogates. For example, 0xE9 takes the middle branch and becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0U | (point >> 6U));
        out += static_cast<char>(0x80U | (point & 0x3FU));
    } else {
        out += static_cast<char>(0xE0U | (point >> 12U));
        out += static_cast<char>(0x80U | ((point >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (point & 0x3FU));
    }
}

// Letters get values from 10 up whatever the base, and the last line rejects what does not fit:
// 'a' is 10 in base 16 but -1 in base 8, as is '8'.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// One escape, `text[i]` being the character after the backslash. The forms and their greedy
// digits are those QSettings reads; where it would drop something silently, this refuses.
std::optional<std::string> Unescape(std::string_view text, std::size_t& i, std::string& out) {
    // Returns nothing on success and the reason on failure; by then `out` may hold part of a
    // value, so callers drop it.
    if (i >= text.size()) {
        return "a \\ at the end of a line, which would join the next line to it";
    }
    const char c = text[i++];
    switch (c) {
    case 'a':
        out += '\a';
        return std::nullopt;
    case 'b':
        out += '\b';
        return std::nullopt;
    case 'f':
        out += '\f';
        return std::nullopt;
    case 'n':
        out += '\n';
        return std::nullopt;
    case 'r':
        out += '\r';
        return std::nullopt;
    case 't':
        out += '\t';
        return std::nullopt;
    case 'v':
        out += '\v';
        return std::nullopt;
    case '"':
    case '\'':
    case '?':
    case '\\':
        out += c;
        return std::nullopt;
    default:
        break;
    }
    // An octal escape has its first digit in `c` already, while for \x the first digit is still at
    // text[i], so it is only checked here and read by the loop below.
    const int base = c == 'x' ? 16 : 8;
    std::uint32_t unit = 0;
    if (base == 8) {
        if (DigitValue(c, 8) < 0) {
            return "an unknown escape, which would be dropped";
        }
        unit = static_cast<std::uint32_t>(DigitValue(c, 8));
    } else if (i >= text.size() || DigitValue(text[i], 16) < 0) {
        return "a \\x without hex digits";
    }
    // Takes digits as long as they fit the base, with no limit on their number: \101 gives 1*64 +
    // 0*8 + 1 = 65, an 'A'. Checking after each digit also keeps `unit` from overflowing, since at
    // most 0xFFFF is multiplied by 16. \x1f600 is refused at its fifth digit.
    for (int digit = 0; i < text.size() && (digit = DigitValue(text[i], base)) >= 0; ++i) {
        unit = unit * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        if (unit > 0xFFFF) {
            return "an escaped character beyond 16 bits";
        }
    }
    // Surrogates have no UTF-8 form of their own. Two escapes that together make a pair are
    // refused as well, at the first one.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return "an escape for half of a UTF-16 pair";
    }
    AppendUtf8(out, unit);
    return std::nullopt;
}

// Once `list` is set, Parse ignores `text` and stores an entry that is not text.
struct Value {
    bool list = false;
    std::string text; // the first item
};

// A value as QSettings reads it, in the forms it writes: one text, bare or in double quotes, or
// a comma-separated list of them (which is not text). `text` has its blanks trimmed.
std::optional<std::string> ParseValue(std::string_view text, Value& value) {
    std::size_t i = 0;
    for (bool first = true;; first = false) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        std::string item;
        if (i < text.size() && text[i] == '"') {
            for (++i;;) {
                if (i >= text.size()) {
                    return "a quoted value without its closing quote";
                }
                const char c = text[i++];
                if (c == '"') {
                    break;
                }
                if (c == '\\') {
                    if (auto why = Unescape(text, i, item)) {
                        return why;
                    }
                } else if (IsControl(c)) {
                    return "a control character inside a value";
                } else {
                    item += c;
                }
            }
            // Only blanks may stand between the closing quote and a comma or the end, so that
            // nothing after the quote is lost unnoticed.
            while (i < text.size() && IsBlank(text[i])) {
                ++i;
            }
            if (i < text.size() && text[i] != ',') {
                return "text after the closing quote of a value";
            }
        } else {
            // A bare item runs to the next comma or to the end; min turns npos into the size.
            // Trimming it drops the blanks before the comma.
            const std::size_t end = std::min(text.find(',', i), text.size());
            const std::string_view raw = Trimmed(text.substr(i, end - i));
            i = end;
            for (std::size_t k = 0; k < raw.size();) {
                const char c = raw[k++];
                if (c == '\\') {
                    if (auto why = Unescape(raw, k, item)) {
                        return why;
                    }
                } else if (c == '"') {
                    return "a quote inside a value that does not begin with one";
                } else if (c == ';') {
                    return "a ; outside quotes, which would cut the value short";
                } else if (IsControl(c)) {
                    return "a control character inside a value";
                } else {
                    item += c;
                }
            }
        }
        if (first) {
            value.text = std::move(item);
        }
        if (i >= text.size()) {
            return std::nullopt;
        }
        // A trailing comma is enough to make a list: "a," goes round once more, finds an empty
        // item and ends there.
        value.list = true; // text[i] is the comma
        ++i;
    }
}

// No leading zero is written: 7 gives "7" and 31 gives "1f".
std::string Hex(unsigned char c) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    if (c >= 16) {
        hex += kDigits[c >> 4U];
    }
    hex += kDigits[c & 0xFU];
    return hex;
}

// A text as QSettings writes it into a value, byte for byte.
std::string Escaped(std::string_view text) {
    std::string out;
    bool quotes = false;
    bool escapeHexDigit = false; // after \0 or \xN, so that a following digit is not read into it
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == ';' || ch == ',' || ch == '=') {
            quotes = true;
        }
        // Unescape reads digits greedily, so byte 1 followed by the character 2 must be written
        // \x1\x32; as \x12 it would come back as one character. The flag stays set after this,
        // because the new escape is open to a following digit too.
        if (escapeHexDigit && DigitValue(ch, 16) >= 0) {
            out += "\\x" + Hex(c);
            continue;
        }
        escapeHexDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += ch;
            break;
        default:
            if (c < 0x20) {
                out += "\\x" + Hex(c);
                escapeHexDigit = true;
            } else {
                out += ch;
            }
        }
    }
    // Bare, a comma would split the text into a list, a semicolon would be refused and outer
    // spaces would be trimmed. Tabs need no quotes, being written as \t by now.
    if (quotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
        out = '"' + out + '"';
    }
    return out;
}

} // namespace

// Empty content, or comments alone, is not damage: the entry comes back with groupPresent false. A
// missing key is not reported here either; its slot just stays empty.
RawEntry Parse(std::string_view content) {
    RawEntry entry;
    const auto damaged = [](std::size_t line, const std::string& what) {
        return RawEntry{"line " + std::to_string(line) + ": " + what, false, {}, {}};
    };
    if (content.find('\0') != std::string_view::npos) {
        return {"it holds NUL bytes, as a file does whose writing was cut short", false, {}, {}};
    }
    bool inSection = false;
    std::size_t number = 0;
    for (std::size_t pos = 0; pos < content.size();) {
        ++number;
        const std::size_t end = std::min(content.find('\n', pos), content.size());
        std::string_view line = content.substr(pos, end - pos);
        // May pass the end by one when the last line has no newline, which the loop condition
        // allows for.
        pos = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Comes before the comment check, so bad bytes are reported even inside a comment.
        if (!IsUtf8(line)) {
            return damaged(number, "not UTF-8 text");
        }
        for (const char c : line) {
            if (IsControl(c) && c != '\t') {
                return damaged(number, "a control character");
            }
        }
        line = Trimmed(line);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // QSettings takes "[name]junk" as [name] and "[name" as a section to its line's end.
            if (line.size() < 2 || line.back() != ']') {
                return damaged(number, "a section header that does not end in ]");
            }
            const std::string_view name = line.substr(1, line.size() - 2);
            if (name != kSection) {
                return damaged(number, Plain(name) ? "section [" + std::string(name) +
                                                         "] is not one this program keeps"
                                                   : "a section this program does not keep");
            }
            if (entry.groupPresent) {
                return damaged(number, "a second [OperatorCredentials] section");
            }
            entry.groupPresent = inSection = true;
            continue;
        }
        // The first equals sign divides the line, so later ones, such as those in an Argon2 hash
        // string, stay in the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return damaged(number, "neither a section, a setting nor a comment");
        }
        if (!inSection) {
            return damaged(number, "a setting outside the [OperatorCredentials] section");
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        // Points into `entry`, so one path below serves both keys. The comparison is exact, case
        // included.
        std::optional<StoredValue>* slot = key == kUser           ? &entry.user
                                           : key == kPasswordHash ? &entry.passwordHash
                                                                  : nullptr;
        if (slot == nullptr) {
            return damaged(number, Plain(key) ? "setting " + std::string(key) +
                                                    " is not one this program keeps"
                                              : "a setting this program does not keep");
        }
        // A list fills the slot as well, so a repeated key is caught whatever form its first value
        // had.
        if (slot->has_value()) {
            return damaged(number, std::string(key) + " a second time");
        }
        Value value;
        if (auto why = ParseValue(Trimmed(line.substr(equals + 1)), value)) {
            return damaged(number, *why);
        }
        *slot = value.list ? StoredValue{false, {}} : FromSettingsString(std::move(value.text));
    }
    return entry;
}

// A libsodium hash string has commas between its parameters, so Escaped puts it in quotes; without
// them Parse would see a list.
std::string Format(std::string_view user, std::string_view passwordHash) {
    return "[OperatorCredentials]\nPasswordHash=" + Escaped(ToSettingsString(passwordHash)) +
           "\nUser=" + Escaped(ToSettingsString(user)) + "\n";
}

} // namespace credentials::settingstext

// Text rules shared by every store of OperatorCredentials: what a user name or a password may be,
// and how a settings value tells plain text from the typed values a settings file can also hold.
#pragma once

#include <string>
#include <string_view>

namespace credentials {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsUtf8(std::string_view text);

// A stored value as read, before the rules of OperatorCredentials are applied to it.
struct StoredValue {
    bool isText = false;
    std::string text; // UTF-8; meaningful only when isText
};

// A settings value marks a typed value with a leading "@" ("@ByteArray(...)", "@Variant(...)",
// "@Invalid()", ...) and writes a text that begins with "@" as "@@...". Decodes one value read as
// a string under that rule; "@String(...)" is text too.
[[nodiscard]] StoredValue FromSettingsString(std::string value);

// The inverse for plain text: what to store so that FromSettingsString gives `text` back.
[[nodiscard]] std::string ToSettingsString(std::string_view text);

// Shows a text from a store on a terminal: control characters come out as \xHH, so a hostile
// value cannot move the cursor or change the terminal.
[[nodiscard]] std::string Printable(std::string_view text);

} // namespace credentials

// The one place where text crosses between this program's UTF-8 and Windows' UTF-16: the registry,
// the command line and the console. Neither direction ever guesses: text that is not valid in
// its own encoding is reported, not replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace credentials::win32 {

[[nodiscard]] std::optional<std::wstring> Utf16(std::string_view utf8);
[[nodiscard]] std::optional<std::string> Utf8(std::wstring_view utf16);

// For text that must go on even so (a line typed at the console, an argument): a text that is
// not UTF-16 becomes one byte that is never UTF-8, so the checks that follow refuse it as they
// refuse invalid bytes on Linux.
[[nodiscard]] std::string Utf8OrInvalid(std::wstring_view utf16);

// A Win32 error code as the system words it, on one line.
[[nodiscard]] std::string ErrorText(unsigned long code);

} // namespace credentials::win32

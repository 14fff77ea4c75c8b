// The text of the Linux settings file, in the format QSettings reads and writes, held to what a
// well-formed file of this program is: one [OperatorCredentials] section with User and
// PasswordHash, blank lines and ";" comments, nothing else. QSettings itself reads many a damaged
// file in part and quietly (a lost section header, a ";" inside a value, an unknown escape, a run
// of NUL bytes), so everything short of that shape is reported as damage here, by line.
#pragma once

#include "StoreBackend.h"

#include <string>
#include <string_view>

namespace credentials::settingstext {

[[nodiscard]] backend::RawEntry Parse(std::string_view content);

// The whole file for one pair, as QSettings writes it.
[[nodiscard]] std::string Format(std::string_view user, std::string_view passwordHash);

} // namespace credentials::settingstext

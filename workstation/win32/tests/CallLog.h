// How the Windows tests write down a call that a recorder received, so that every recorded log
// reads alike: Name(argument,argument,...), numbers in decimal, flags in hexadecimal, texts in
// quotes as UTF-8 ("null" for none), handles by the names the test gives them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace win32test {

[[nodiscard]] std::string Call(std::string_view name, std::initializer_list<std::string> arguments);
[[nodiscard]] std::string Number(long long value);
[[nodiscard]] std::string Flags(unsigned long long value);
[[nodiscard]] std::string Text(const wchar_t* text);

} // namespace win32test

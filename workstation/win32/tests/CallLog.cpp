#include "CallLog.h"

#include <windows.h>

#include <cstdio>

namespace win32test {

std::string Call(std::string_view name, std::initializer_list<std::string> arguments) {
    std::string call(name);
    call += '(';
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first)
            call += ',';
        call += argument;
        first = false;
    }
    call += ')';
    return call;
}

std::string Number(long long value) {
    return std::to_string(value);
}

std::string Flags(unsigned long long value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

std::string Text(const wchar_t* text) {
    if (text == nullptr)
        return "null";
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    if (length > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    return '"' + utf8 + '"';
}

} // namespace win32test

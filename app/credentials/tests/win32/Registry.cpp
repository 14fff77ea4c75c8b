#include "Registry.h"

#include "Utf16.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <cstring>

namespace regtest {

std::wstring W(std::string_view utf8) {
    return credentials::win32::Utf16(utf8).value_or(L"");
}

PrivateKey::PrivateKey() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/' || c == '\\') {
            c = '.';
        }
    }
    place_ = "Software\\viderur-tests\\" + name + "." + std::to_string(GetCurrentProcessId());
    DeleteTree(place_);
}

PrivateKey::~PrivateKey() {
    SetAccess(place_, L"D:(A;;KA;;;WD)");
    DeleteTree(place_);
}

void DeleteTree(const std::string& path) {
    RegDeleteTreeW(HKEY_CURRENT_USER, W(path).c_str());
}

bool CreateKey(const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, W(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

bool SetValue(const std::string& path, const std::wstring& name, DWORD type, const void* data,
              DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, W(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool set = RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                    size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

bool SetText(const std::string& path, const std::wstring& name, const std::wstring& text) {
    return SetValue(path, name, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool SetDword(const std::string& path, const std::wstring& name, DWORD value) {
    return SetValue(path, name, REG_DWORD, &value, sizeof value);
}

std::optional<Value> Read(const std::string& path, const std::wstring& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    Value value;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status =
            RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::wstring> ReadText(const std::string& path, const std::wstring& name) {
    const auto value = Read(path, name);
    if (!value || value->type != REG_SZ || value->data.size() < sizeof(wchar_t)) {
        return std::nullopt;
    }
    std::wstring text(value->data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value->data.data(), text.size() * sizeof(wchar_t));
    if (text.back() != L'\0') {
        return std::nullopt;
    }
    text.pop_back();
    return text;
}

std::vector<std::wstring> ValueNames(const std::string& path) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

bool SetAccess(const std::string& path, const wchar_t* descriptor) {
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                              &security, nullptr)) {
        return false;
    }
    HKEY key = nullptr;
    bool set = false;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(path).c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
        set = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    LocalFree(security);
    return set;
}

} // namespace regtest

// Registry states for the Windows tests, made with the plain W functions the way QSettings, a
// hand in regedit or damage would leave them, and keys of the tests' own under
// HKEY_CURRENT_USER\Software\viderur-tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regtest {

std::wstring W(std::string_view utf8);

// A key of this test's own (named after it and the process), removed by its destructor.
class PrivateKey {
public:
    PrivateKey();
    ~PrivateKey();
    PrivateKey(const PrivateKey&) = delete;
    PrivateKey& operator=(const PrivateKey&) = delete;

    const std::string& place() const { return place_; } // under HKEY_CURRENT_USER

private:
    std::string place_;
};

void DeleteTree(const std::string& path);
bool CreateKey(const std::string& path);
bool SetValue(const std::string& path, const std::wstring& name, DWORD type, const void* data,
              DWORD size);
// REG_SZ, with its terminating NUL.
bool SetText(const std::string& path, const std::wstring& name, const std::wstring& text);
bool SetDword(const std::string& path, const std::wstring& name, DWORD value);

struct Value {
    DWORD type = 0;
    std::vector<BYTE> data;
};
std::optional<Value> Read(const std::string& path, const std::wstring& name);
std::optional<std::wstring> ReadText(const std::string& path, const std::wstring& name);
std::vector<std::wstring> ValueNames(const std::string& path);

// Sets the key's access list from a security descriptor string ("D:(D;;KR;;;WD)(A;;KA;;;WD)"
// denies reading to everyone); false when the registry would not take it.
bool SetAccess(const std::string& path, const wchar_t* descriptor);

} // namespace regtest

// The manifest and the version of the built viderur.exe (named by VIDERUR_PROGRAM), read back the
// way Windows reads them: the manifest through an activation context made from the program's own
// resource, so that a setting the system would not find (a wrong namespace, a misspelt value)
// fails here; the version through the version API that Explorer's properties use.
#include "content/FormTexts.h"
#include "win32/Controls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::win32::Wide;

// The program's path as the build gives it, with Windows' separators.
std::wstring ProgramPath() {
    const char* path = std::getenv("VIDERUR_PROGRAM");
    std::wstring wide = Wide(path == nullptr ? "" : path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

class Manifest : public testing::Test {
protected:
    void SetUp() override {
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = program_.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        context_ = ::CreateActCtxW(&request);
        ASSERT_NE(context_, INVALID_HANDLE_VALUE)
            << "no usable manifest in the program, error " << ::GetLastError();
    }
    void TearDown() override {
        if (context_ != INVALID_HANDLE_VALUE)
            ::ReleaseActCtx(context_);
    }

    std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
        std::vector<wchar_t> value(256);
        SIZE_T written = 0;
        if (!::QueryActCtxSettingsW(0, context_, space, name, value.data(), value.size(), &written))
            return L"(not set)";
        return value.data();
    }

    const std::wstring program_ = ProgramPath();
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

TEST_F(Manifest, IsTheProgramsLanguageNeutralResource) {
    const HMODULE module = ::LoadLibraryExW(
        program_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << "cannot open the program, error " << ::GetLastError();
    const HRSRC found = ::FindResourceExW(module, RT_MANIFEST, MAKEINTRESOURCEW(1),
                                          MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    const std::string_view text(bytes, ::SizeofResource(module, found));
    EXPECT_NE(text.find("name=\"viderur\" version=\"" VIDERUR_VERSION ".0\""),
              std::string_view::npos)
        << "the manifest names the program with the project's version";
    ::FreeLibrary(module);
}

TEST_F(Manifest, RunsAsTheUserWhoStartedIt) {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    ASSERT_TRUE(::QueryActCtxW(0, context_, nullptr, RunlevelInformationInActivationContext, &level,
                               sizeof level, nullptr));
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level.UiAccess, 0u);
}

TEST_F(Manifest, IsMadeForWindows10And11) {
    std::vector<unsigned char> buffer(1024);
    ASSERT_TRUE(::QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                               buffer.data(), buffer.size(), nullptr));
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    ASSERT_EQ(count, 1u);
    // {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}: Windows 10, which Windows 11 also answers to. The
    // element follows the count 4-aligned where it is a GUID and a type (Wine, older Windows),
    // 8-aligned where a 64-bit MaxVersionTested follows (newer headers and systems).
    constexpr GUID windows10{
        0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    bool found = false;
    for (const std::size_t at : {std::size_t{4}, std::size_t{8}}) {
        GUID id{};
        DWORD type = 0;
        std::memcpy(&id, buffer.data() + at, sizeof id);
        std::memcpy(&type, buffer.data() + at + sizeof id, sizeof type);
        found =
            found || (::IsEqualGUID(id, windows10) && type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS);
    }
    EXPECT_TRUE(found) << "no Windows 10 element among the supported systems";
}

TEST_F(Manifest, IsAwareOfEachMonitorsDpi) {
    // Windows 10 1607 and later read dpiAwareness; older systems only dpiAware.
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(Setting(nullptr, L"dpiAware"), L"true/pm");
}

TEST_F(Manifest, LeavesTheClassicCommonControls) {
    // The controls come from the system folder's version 5, which draws them the classic way,
    // not from a side-by-side assembly of version 6. (Wine's DllGetVersion says 5.81 for both,
    // so the file tells.)
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(::ActivateActCtx(context_, &cookie));
    const HMODULE controls = ::LoadLibraryW(L"comctl32.dll");
    ASSERT_TRUE(::DeactivateActCtx(0, cookie));
    ASSERT_NE(controls, nullptr);
    std::wstring path(MAX_PATH * 2, L'\0');
    path.resize(::GetModuleFileNameW(controls, path.data(), static_cast<DWORD>(path.size())));
    ::FreeLibrary(controls);
    ::CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    EXPECT_EQ(path.find(L"\\winsxs\\"), std::wstring::npos) << path;
    EXPECT_NE(path.find(L"\\system32\\comctl32.dll"), std::wstring::npos) << path;
}

class Version : public testing::Test {
protected:
    void SetUp() override {
        const std::wstring program = ProgramPath();
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
        ASSERT_NE(size, 0u) << "no version resource, error " << ::GetLastError();
        data_.resize(size);
        ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, size, data_.data()));
    }

    std::wstring Text(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
        if (!::VerQueryValueW(data_.data(), path.c_str(), &value, &length) || length == 0)
            return L"(not set)";
        return static_cast<const wchar_t*>(value);
    }

    std::vector<unsigned char> data_;
};

TEST_F(Version, NumbersAreTheProjectsVersion) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(data_.data(), L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, MAKELONG(VIDERUR_VERSION_MINOR, VIDERUR_VERSION_MAJOR));
    EXPECT_EQ(fixed.dwFileVersionLS, MAKELONG(0, VIDERUR_VERSION_PATCH));
    EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);
    EXPECT_EQ(fixed.dwProductVersionLS, fixed.dwFileVersionLS);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
}

TEST_F(Version, TextsAreRussianInUtf16) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(translation[0], MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA));
    EXPECT_EQ(translation[1], 1200) << "the code page of UTF-16";
}

TEST_F(Version, TextsNameTheProgramAndItsMaker) {
    EXPECT_EQ(Text(L"ProductName"), L"viderur");
    EXPECT_EQ(Text(L"ProductVersion"), Wide(VIDERUR_VERSION));
    EXPECT_EQ(Text(L"FileVersion"), Wide(VIDERUR_VERSION));
    EXPECT_EQ(Text(L"OriginalFilename"), L"viderur.exe");
    EXPECT_EQ(Text(L"FileDescription"), Wide(FormTexts::Form1::Caption));
    // The about window's maker line, "© NAME, YEARS", and the NAME in it.
    const std::wstring maker = Wide(FormTexts::AboutBox::Label2Text);
    EXPECT_EQ(Text(L"LegalCopyright"), maker);
    EXPECT_EQ(Text(L"CompanyName"), maker.substr(2, maker.find(L',') - 2));
}

} // namespace

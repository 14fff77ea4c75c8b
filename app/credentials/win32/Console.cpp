#include "ByteLine.h"
#include "Console.h"

#include <windows.h>

#include <cstdio>

namespace console {

namespace {

HANDLE Input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

DWORD savedMode = 0;
volatile LONG modeChanged = 0;

// Ctrl+C during a hidden read must not leave the console without echo.
BOOL WINAPI RestoreOnBreak(DWORD) {
    if (modeChanged != 0) {
        SetConsoleMode(Input(), savedMode);
    }
    return FALSE;
}

// The console hands out UTF-16 whatever its code page; anything else is read as bytes.
Line ReadConsoleLine() {
    Line line{LineStatus::End, {}};
    std::wstring wide;
    bool anything = false;
    bool tooLong = false;
    for (;;) {
        wchar_t c = 0;
        DWORD got = 0;
        if (!ReadConsoleW(Input(), &c, 1, &got, nullptr) || got == 0) {
            break;
        }
        anything = true;
        if (c == L'\n') {
            break;
        }
        if (c == L'\r') {
            continue;
        }
        if (wide.size() < kMaxLine) {
            wide.push_back(c);
        } else {
            tooLong = true;
        }
    }
    if (tooLong) {
        line.status = LineStatus::TooLong;
        return line;
    }
    if (anything) {
        line.status = LineStatus::Read;
    }
    if (!wide.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
        line.text.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                            line.text.data(), size, nullptr, nullptr);
    }
    return line;
}

Line ReadByteLine() {
    return GatherLine([](char& c) {
        DWORD got = 0;
        return ReadFile(Input(), &c, 1, &got, nullptr) && got == 1;
    });
}

void Prompt(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
}

} // namespace

bool InputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(Input(), &mode) != 0;
}

Line ReadLine(const char* prompt, bool hidden) {
    DWORD mode = 0;
    if (!GetConsoleMode(Input(), &mode)) {
        return ReadByteLine();
    }
    if (!hidden) {
        Prompt(prompt);
        return ReadConsoleLine();
    }
    savedMode = mode;
    modeChanged = 1;
    SetConsoleCtrlHandler(RestoreOnBreak, TRUE);
    SetConsoleMode(Input(), mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    Prompt(prompt);
    Line line = ReadConsoleLine();
    SetConsoleMode(Input(), mode);
    modeChanged = 0;
    SetConsoleCtrlHandler(RestoreOnBreak, FALSE);
    std::fputs("\n", stderr); // the hidden Enter did not move the cursor
    return line;
}

} // namespace console

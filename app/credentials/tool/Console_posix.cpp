#include "ByteLine.h"
#include "Console.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace console {

namespace {

termios savedTerminal{};
volatile std::sig_atomic_t terminalChanged = 0;

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

extern "C" void RestoreAndRaise(int signal) {
    if (terminalChanged != 0) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off for one line; the newline is still shown so the next prompt starts on its own line.
class HiddenInput {
public:
    HiddenInput() {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
            return;
        }
        for (const int signal : kRestoringSignals) {
            std::signal(signal, RestoreAndRaise);
        }
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        terminalChanged = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~HiddenInput() {
        if (terminalChanged != 0) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
            terminalChanged = 0;
        }
        for (const int signal : kRestoringSignals) {
            std::signal(signal, SIG_DFL);
        }
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
};

void Prompt(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
}

Line ReadRaw() {
    return GatherLine([](char& c) {
        for (;;) {
            const ssize_t got = read(STDIN_FILENO, &c, 1);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return got > 0;
        }
    });
}

} // namespace

bool InputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

Line ReadLine(const char* prompt, bool hidden) {
    if (!InputIsTerminal()) {
        return ReadRaw();
    }
    if (hidden) {
        const HiddenInput quiet;
        Prompt(prompt);
        return ReadRaw();
    }
    Prompt(prompt);
    return ReadRaw();
}

} // namespace console

#include "workstation/Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace workstation {

namespace {

// The handler may only write to a pipe; the event loop reads the other end.
int wakeFd = -1;

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = write(wakeFd, &byte, 1);
    errno = saved;
}

std::function<void()>& CloseAction() {
    static std::function<void()> action;
    return action;
}

} // namespace

bool CloseOnTerminationSignals(std::function<void()> close) {
    CloseAction() = std::move(close);
    if (wakeFd >= 0)
        return true;
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    wakeFd = fds[1];

    auto* notifier =
        new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [readFd = fds[0]] {
        char buffer[64];
        while (read(readFd, buffer, sizeof buffer) > 0) {
        }
        if (CloseAction())
            CloseAction()();
    });

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace workstation

#include "Process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace xdrive {

Process::Process(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                 const std::string& outFile, const std::string& errFile) {
    Launch(std::move(argv), env, outFile, errFile, false);
}

Process::Process(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                 const std::string& errFile, Talk) {
    Launch(std::move(argv), env, "", errFile, true);
}

void Process::Launch(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                     const std::string& outFile, const std::string& errFile, bool talk) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos)
            vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) {
        if (v.empty())
            vars.erase(k);
        else
            vars[k] = v;
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : vars)
        envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);

    int input[2] = {-1, -1}, output[2] = {-1, -1};
    if (talk && (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const auto redirect = [](const std::string& path, int fd) {
            if (path.empty())
                return;
            const int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (f >= 0) {
                dup2(f, fd);
                close(f);
            }
        };
        redirect(outFile, 1);
        redirect(errFile, 2);
        // A shell starts background jobs with SIGINT ignored; the program gets the dispositions
        // a terminal would give it.
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGHUP})
            std::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (talk) {
            dup2(input[0], 0);
            dup2(output[1], 1);
        } else {
            const int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) {
                dup2(devnull, 0);
                close(devnull);
            }
        }
        execve(args[0], args.data(), envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    if (talk) {
        // A helper that has gone must not take the driver with it on the next write.
        std::signal(SIGPIPE, SIG_IGN);
        close(input[0]);
        close(output[1]);
        toChild_ = input[1];
        fromChild_ = output[0];
    }
}

bool Process::Send(const std::string& line) {
    if (toChild_ < 0)
        return false;
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(toChild_, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> Process::ReadLine(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto eol = pending_.find('\n'); eol != std::string::npos) {
            std::string line = pending_.substr(0, eol);
            pending_.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        if (fromChild_ < 0)
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) {
            close(fromChild_);
            fromChild_ = -1;
            continue;
        }
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

Process::~Process() {
    if (toChild_ >= 0)
        close(toChild_);
    if (Running())
        Stop(500);
    if (fromChild_ >= 0)
        close(fromChild_);
}

bool Process::Running() {
    if (status_ || pid_ <= 0)
        return false;
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        bySignal_ = WIFSIGNALED(st);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return false;
    }
    return true;
}

std::optional<int> Process::Wait(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running()) {
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void Process::Signal(int sig) {
    if (Running())
        kill(pid_, sig);
}

void Process::Stop(int graceMs) {
    Signal(SIGTERM);
    if (!Wait(graceMs)) {
        Signal(SIGKILL);
        Wait(2000);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out.push_back(line);
    return out;
}

namespace {

long StatusField(const std::string& path, const char* key) {
    std::ifstream in(path);
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}

std::vector<std::string> Tasks(int pid) {
    std::vector<std::string> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                out.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return out;
}

} // namespace

long ContextSwitches(int pid) {
    long sum = 0;
    for (const auto& t : Tasks(pid))
        sum += StatusField(t + "/status", "voluntary_ctxt_switches:") +
               StatusField(t + "/status", "nonvoluntary_ctxt_switches:");
    return sum;
}

std::vector<std::pair<std::string, long>> ThreadSwitches(int pid) {
    std::vector<std::pair<std::string, long>> out;
    for (const auto& t : Tasks(pid)) {
        std::string name = ReadFile(t + "/comm");
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        out.emplace_back(name + " (" + t.substr(t.rfind('/') + 1) + ")",
                         StatusField(t + "/status", "voluntary_ctxt_switches:") +
                             StatusField(t + "/status", "nonvoluntary_ctxt_switches:"));
    }
    return out;
}

long PeakRssKiB(int pid) {
    return StatusField("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
}

} // namespace xdrive

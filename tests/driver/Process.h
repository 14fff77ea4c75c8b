// Child processes of a run: the program under test and helpers such as the audio recorder,
// started with a chosen environment and stopped by their own process id only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xdrive {

class Process {
public:
    // Starts argv[0] (a path) with the current environment changed by `env` (an empty value
    // removes the variable); standard output and error go to the given files ("" keeps them).
    Process(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
            const std::string& outFile, const std::string& errFile);
    // The same with standard input and output connected to this process, for a helper that
    // answers requests: Send writes a line to it, ReadLine reads one of its lines back.
    struct Talk {};
    Process(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
            const std::string& errFile, Talk);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    [[nodiscard]] int pid() const { return pid_; }
    bool Running();
    // Waits for the end; the exit status, or 128 + signal for a death by signal, or nothing on
    // timeout.
    std::optional<int> Wait(int timeoutMs);
    void Signal(int sig);
    // SIGTERM, then SIGKILL after a grace time; used only for our own leftovers.
    void Stop(int graceMs = 2000);
    [[nodiscard]] bool diedBySignal() const { return bySignal_; }

    // For a process started to talk: false once it cannot be written to.
    bool Send(const std::string& line);
    // The next line without its end, or nothing when none came within the timeout or the
    // process closed its output.
    std::optional<std::string> ReadLine(int timeoutMs);

private:
    void Launch(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                const std::string& outFile, const std::string& errFile, bool talk);
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_; // read from the child, not yet returned as a line
    std::optional<int> status_;
    bool bySignal_ = false;
};

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);
// Lines of a text, without their line ends, empty lines dropped.
std::vector<std::string> Lines(const std::string& text);
// The sum of voluntary and involuntary context switches of every thread of a process, and its
// peak resident memory in KiB, from /proc.
long ContextSwitches(int pid);
long PeakRssKiB(int pid);
// Per-thread switches, "name: count" lines, for a report.
std::vector<std::pair<std::string, long>> ThreadSwitches(int pid);

} // namespace xdrive

// Plays the program's sound cues (WAVE resources under ":/WAVE", found by name without regard to
// case) on the default output of the desktop's sound server, without ever making its caller
// wait. Linux/Qt only; the Windows build plays the same cues with the system's own sound call.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace workstation {

struct DecodedCue {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved, exactly as many frames as the file holds
};

class CuePlayer final : public QObject {
public:
    // `fallback` sounds when a cue cannot be found or played; by default the platform's beep.
    // It is always called on the thread that owns the player.
    explicit CuePlayer(std::function<void()> fallback = {}, QObject* parent = nullptr);
    ~CuePlayer() override;
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Starts the named cue and returns at once; a cue still playing is cut off first.
    void Play(std::string_view name);
    // True from Play() until the sound server has played the cue out (or it failed).
    [[nodiscard]] bool IsPlaying() const;

    // The resource path of a cue, empty when there is none.
    static QString FindCue(std::string_view name);
    // The cue's samples as 16-bit integers, trimmed to the file's `fact` count.
    static std::optional<DecodedCue> DecodeCue(std::string_view name);

private:
    struct Server;
    void Fail();

    std::function<void()> fallback_;
    std::unique_ptr<Server> server_; // made at the first cue that can be played
};

} // namespace workstation

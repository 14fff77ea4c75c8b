// Synthesises the program's two sound cues into a folder: ID_start.wav (Microsoft ADPCM) and
// ID_Finish.wav (unsigned 8-bit PCM), both mono at 22050 Hz with exact sample counts. Runs at
// build time; the files it writes are embedded as resources and never committed.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Note {
    double startSeconds;
    double frequency;
    double gain;
};

// A struck bell-like tone: a few harmonic partials, the upper ones dying away faster, so the cue
// sounds soft rather than electronic. Each note fades in over a few milliseconds and the whole cue
// fades out at its end, so neither the starts nor the end click.
std::vector<float> Chime(const std::vector<Note>& notes, std::size_t frames, double decaySeconds,
                         double peak) {
    struct Partial {
        double multiple, gain, decayFactor;
    };
    constexpr Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.5}, {3.0, 0.12, 0.33}};
    constexpr double attackSeconds = 0.004;
    constexpr double releaseSeconds = 0.09;

    std::vector<double> mix(frames, 0.0);
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.startSeconds * kRate);
        for (std::size_t i = first; i < frames; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            const double attack =
                t < attackSeconds ? std::sin(0.5 * std::numbers::pi * t / attackSeconds) : 1.0;
            double v = 0.0;
            for (const Partial& p : partials)
                v += p.gain * std::exp(-t / (decaySeconds * p.decayFactor)) *
                     std::sin(2.0 * std::numbers::pi * note.frequency * p.multiple * t);
            mix[i] += note.gain * attack * v;
        }
    }

    const auto releaseFrames = static_cast<std::size_t>(releaseSeconds * kRate);
    for (std::size_t k = 0; k < releaseFrames && k < frames; ++k) {
        const double x = static_cast<double>(k) / static_cast<double>(releaseFrames);
        mix[frames - 1 - k] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }

    double largest = 0.0;
    for (double v : mix)
        largest = std::max(largest, std::abs(v));
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(mix[i] * peak / largest);
    return out;
}

bool Write(const std::string& path, int format, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "cuegen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        std::fprintf(stderr, "cuegen: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cuegen OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    // Start: a rising E major arpeggio, bright and welcoming. Its first note (E5) rings to the end,
    // and no partial of the finish cue comes near it, which lets a capture tell the cues apart.
    const std::vector<Note> start = {
        {0.00, 659.26, 1.0}, {0.16, 830.61, 0.9}, {0.32, 987.77, 0.85}};
    // Finish: a falling fifth, G5 to C5, a calm "done".
    const std::vector<Note> finish = {{0.00, 783.99, 1.0}, {0.34, 523.25, 1.0}};

    // About -8 dBFS at the loudest moment: clearly heard, never harsh.
    constexpr double peak = 0.4;
    const bool ok =
        Write(folder + "/ID_start.wav", SF_FORMAT_MS_ADPCM, Chime(start, 46806, 0.75, peak)) &&
        Write(folder + "/ID_Finish.wav", SF_FORMAT_PCM_U8, Chime(finish, 41057, 0.6, peak));
    return ok ? 0 : 1;
}

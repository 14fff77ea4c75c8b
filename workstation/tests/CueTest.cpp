// The cue player: finding and decoding the embedded cues, what happens without a sound server,
// and, with a private one (tools/xdesktop.sh --audio), what a capture of its null sink holds.
#include "Desktop.h"
#include "workstation/CuePlayer.h"
#include "workstation/X11Workstation.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>

namespace {

using desktop::WaitUntil;
using workstation::CuePlayer;

constexpr double kRate = 22050.0;
constexpr double kStartSeconds = 46806 / kRate;
constexpr double kFinishSeconds = 41057 / kRate;

struct LookupCase {
    const char* name;
    const char* asked;
    const char* found; // resource path, or "" for none
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class CueLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(CueLookup, MatchesNamesWithoutRegardToCase) {
    EXPECT_EQ(CuePlayer::FindCue(GetParam().asked), QString::fromLatin1(GetParam().found));
}

INSTANTIATE_TEST_SUITE_P(
    Cues, CueLookup,
    testing::Values(LookupCase{"start_as_called", "ID_start", ":/WAVE/ID_START"},
                    LookupCase{"start_upper", "ID_START", ":/WAVE/ID_START"},
                    LookupCase{"start_lower", "id_start", ":/WAVE/ID_START"},
                    LookupCase{"finish_as_called", "ID_Finish", ":/WAVE/ID_FINISH"},
                    LookupCase{"finish_mixed", "iD_fInIsH", ":/WAVE/ID_FINISH"},
                    LookupCase{"unknown", "ID_nothing", ""},
                    LookupCase{"file_name_is_not_a_name", "ID_start.wav", ""},
                    LookupCase{"empty", "", ""}),
    [](const testing::TestParamInfo<LookupCase>& row) { return std::string(row.param.name); });

TEST(Cues, DecodeToTheirExactLength) {
    const auto start = CuePlayer::DecodeCue("ID_start");
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->samples.size(), 46806U); // not the 47 whole blocks of 1012
    EXPECT_EQ(start->sampleRate, 22050);
    EXPECT_EQ(start->channels, 1);
    const auto finish = CuePlayer::DecodeCue("id_finish");
    ASSERT_TRUE(finish.has_value());
    EXPECT_EQ(finish->samples.size(), 41057U);
    EXPECT_FALSE(CuePlayer::DecodeCue("ID_nothing").has_value());
}

TEST(Cues, UnknownCueSoundsTheFallbackAtOnce) {
    int fallbacks = 0;
    CuePlayer player([&] { ++fallbacks; });
    player.Play("ID_nothing");
    EXPECT_EQ(fallbacks, 1);
    EXPECT_FALSE(player.IsPlaying());
}

double Milliseconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Run where the sound server named in PULSE_SERVER does not exist.
TEST(NoAudio, PlayCueReturnsAtOnceAndFallsBack) {
    int fallbacks = 0;
    CuePlayer player([&] { ++fallbacks; });
    // Each cue tries the server again, and each gives the fallback once.
    for (const char* cue : {"ID_start", "ID_Finish"}) {
        const int before = fallbacks;
        QElapsedTimer t;
        t.start();
        player.Play(cue);
        const double ms = Milliseconds(t);
        std::printf("no sound server: Play(%s) returned after %.2f ms\n", cue, ms);
        // Generous: this catches a wait for a server, not a slow machine.
        EXPECT_LT(ms, 500.0);
        EXPECT_TRUE(WaitUntil([&] { return fallbacks > before && !player.IsPlaying(); }))
            << cue << ": " << fallbacks - before << " fallbacks";
    }
    QTest::qWait(100);
    EXPECT_EQ(fallbacks, 2);

    // The backend, with the real beep, does the same.
    workstation::X11Workstation ws;
    QElapsedTimer t;
    t.start();
    ws.PlayCue("ID_start");
    std::printf("no sound server: X11Workstation::PlayCue returned after %.2f ms\n",
                Milliseconds(t));
    EXPECT_LT(Milliseconds(t), 500.0);
    QTest::qWait(200);
}

// A capture of the null sink's monitor, at the sink's own rate, so no sample is resampled.
class Capture {
public:
    Capture() : path_(qEnvironmentVariable("XDESKTOP_DIR") + "/capture.wav") {
        const QString sink = qEnvironmentVariable("XDESKTOP_PULSE_SINK");
        const int listening = RecordingStreams();
        recorder_.start("parecord",
                        {"--latency-msec=10", "--device=" + sink + ".monitor", "--rate=22050",
                         "--channels=1", "--format=s16le", "--file-format=wav", path_});
        started_ = recorder_.waitForStarted(3000) &&
                   desktop::WaitUntil([&] { return RecordingStreams() > listening; });
        startedAt_ = QDateTime::currentMSecsSinceEpoch();
    }
    ~Capture() {
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.kill();
            recorder_.waitForFinished(2000);
        }
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] qint64 StartedAt() const { return startedAt_; }

    std::vector<float> Stop() {
        recorder_.terminate(); // parecord closes the file properly on SIGTERM
        recorder_.waitForFinished(3000);
        SF_INFO info{};
        SNDFILE* f = sf_open(path_.toLocal8Bit().constData(), SFM_READ, &info);
        if (f == nullptr)
            return {};
        std::vector<float> s(static_cast<std::size_t>(info.frames));
        sf_readf_float(f, s.data(), info.frames);
        sf_close(f);
        return s;
    }

private:
    static int RecordingStreams() {
        QProcess pactl;
        pactl.start("pactl", {"list", "short", "source-outputs"});
        pactl.waitForFinished(2000);
        return static_cast<int>(pactl.readAllStandardOutput().count('\n'));
    }

    QString path_;
    QProcess recorder_;
    bool started_ = false;
    qint64 startedAt_ = 0;
};

struct Heard {
    std::size_t first = 0, last = 0; // first and last sample above the silence threshold
    [[nodiscard]] double Seconds() const { return static_cast<double>(last - first) / kRate; }
};

Heard NonSilent(const std::vector<float>& s) {
    constexpr float threshold = 0.002F; // -54 dBFS; the null sink adds no noise
    Heard h;
    bool any = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > threshold) {
            if (!any)
                h.first = i;
            any = true;
            h.last = i;
        }
    }
    return h;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The share of a stretch's energy that lies at one frequency (1 for a pure tone there).
double ShareAt(const std::vector<float>& s, double seconds0, double seconds1, double frequency) {
    const auto from = static_cast<std::size_t>(seconds0 * kRate);
    const auto to = std::min(s.size(), static_cast<std::size_t>(seconds1 * kRate));
    const double w = 2.0 * std::numbers::pi * frequency / kRate;
    double re = 0, im = 0, energy = 0;
    for (std::size_t i = from; i < to; ++i) {
        re += s[i] * std::cos(w * static_cast<double>(i));
        im += s[i] * std::sin(w * static_cast<double>(i));
        energy += static_cast<double>(s[i]) * s[i];
    }
    const double n = static_cast<double>(to - from);
    return energy > 0 ? (re * re + im * im) / (n / 2.0 * energy) : 0.0;
}

struct HeardCase {
    const char* cue;
    double seconds;
};

void PrintTo(const HeardCase& c, std::ostream* os) {
    *os << c.cue;
}

class Audio : public testing::TestWithParam<HeardCase> {};

TEST_P(Audio, EachCueIsHeardWhole) {
    const HeardCase& c = GetParam();
    Capture capture;
    ASSERT_TRUE(capture.Started());
    CuePlayer player;

    const qint64 playedAt = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer t;
    t.start();
    player.Play(c.cue);
    const double returnedMs = Milliseconds(t);
    ASSERT_TRUE(WaitUntil([&] { return !player.IsPlaying(); }, 6000));
    QTest::qWait(100);
    const auto s = capture.Stop();

    const Heard h = NonSilent(s);
    // The same threshold on the cue itself: its fade-out ends a few milliseconds early.
    const auto cue = CuePlayer::DecodeCue(c.cue);
    ASSERT_TRUE(cue.has_value());
    std::vector<float> reference;
    for (const std::int16_t v : cue->samples)
        reference.push_back(static_cast<float>(v) / 32768.0F);
    const double expected = NonSilent(reference).Seconds();
    const double onsetMs =
        static_cast<double>(capture.StartedAt() - playedAt) + 1000.0 * h.first / kRate;
    std::printf("%s: heard for %.3f s (the file's sound lasts %.3f s of its %.3f s), rms %.3f, "
                "Play returned after %.2f ms, sound began about %.0f ms after Play\n",
                c.cue, h.Seconds(), expected, c.seconds, Rms(s, h.first, h.last), returnedMs,
                onsetMs);
    EXPECT_NEAR(h.Seconds(), expected, 0.02);
    EXPECT_GT(Rms(s, h.first, h.last), 0.02);
    EXPECT_LT(returnedMs, 500.0);
}

INSTANTIATE_TEST_SUITE_P(Heard, Audio,
                         testing::Values(HeardCase{"ID_start", kStartSeconds},
                                         HeardCase{"ID_Finish", kFinishSeconds}),
                         [](const testing::TestParamInfo<HeardCase>& row) {
                             return std::string(row.param.cue);
                         });

TEST(AudioCut, ASecondCueCutsTheFirstOff) {
    // E5 rings through the whole start cue and is no partial of the finish cue.
    constexpr double startNote = 659.26;
    Capture capture;
    ASSERT_TRUE(capture.Started());
    CuePlayer player;

    QElapsedTimer t;
    t.start();
    player.Play("ID_start");
    QTest::qWait(700);
    const double gap = Milliseconds(t) / 1000.0;
    player.Play("ID_Finish");
    ASSERT_TRUE(WaitUntil([&] { return !player.IsPlaying(); }, 6000));
    QTest::qWait(100);
    const auto s = capture.Stop();

    const Heard h = NonSilent(s);
    const double onset = static_cast<double>(h.first) / kRate;
    const double before = ShareAt(s, onset + 0.1, onset + gap - 0.1, startNote);
    const double after = ShareAt(s, onset + gap + 0.15, onset + gap + 1.5, startNote);
    std::printf("cut: second cue after %.3f s, heard for %.3f s; share of E5 before %.3f, "
                "after %.5f\n",
                gap, h.Seconds(), before, after);
    EXPECT_GT(before, 0.05);
    EXPECT_LT(after, before / 20);
    // The finish cue plays whole after the cut: neither cue overlaps the other's end.
    EXPECT_NEAR(h.Seconds(), gap + kFinishSeconds, 0.12);
}

TEST(AudioCut, AMissingCueSilencesOneStillWaitingForTheServer) {
    Capture capture;
    ASSERT_TRUE(capture.Started());
    int fallbacks = 0;
    CuePlayer player([&] { ++fallbacks; });
    player.Play("ID_start"); // a new player is still connecting here
    player.Play("ID_nothing");
    EXPECT_EQ(fallbacks, 1);
    EXPECT_FALSE(player.IsPlaying());
    QTest::qWait(600);
    const auto s = capture.Stop();
    const Heard h = NonSilent(s);
    EXPECT_EQ(h.last, 0U) << "heard for " << h.Seconds() << " s";
    EXPECT_EQ(fallbacks, 1);
}

// A player let go of at any moment of its cue (connecting, playing, draining) takes its
// connection down cleanly; the program's own end is such a moment.
TEST(AudioTeardown, APlayerEndsCleanlyAtAnyMomentOfItsCue) {
    for (int i = 0; i < 40; ++i) {
        int fallbacks = 0;
        {
            CuePlayer player([&] { ++fallbacks; });
            player.Play(i % 2 == 0 ? "ID_start" : "ID_Finish");
            if (i % 3 == 0)
                player.Play("ID_start"); // cut off while still connecting
            QTest::qWait((i * 37) % 120);
            EXPECT_TRUE(player.IsPlaying()) << "round " << i;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(fallbacks, 0) << "round " << i;
    }
}

} // namespace

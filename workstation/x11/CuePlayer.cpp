#include "workstation/CuePlayer.h"

#include "Log.h"
#include "workstation/WaveFile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace workstation {

namespace {

// The sink reports Idle when its last bytes have gone to the sound server, which still holds
// a few hundred milliseconds of them; stopping it then would cut the end of the cue off.
constexpr int kLingerMs = 600;

// libsndfile reads a resource straight from memory through these.
struct MemoryFile {
    const QByteArray* bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) {
    return static_cast<MemoryFile*>(user)->bytes->size();
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->at : f->bytes->size();
    f->at = std::clamp<sf_count_t>(base + offset, 0, f->bytes->size());
    return f->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(f->bytes->size() - f->at, 0, count);
    std::memcpy(out, f->bytes->constData() + f->at, static_cast<std::size_t>(n));
    f->at += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

void Beep() {
    // QApplication::beep needs a window system; without one there is nothing to sound.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::beep();
}

bool missingCueLogged = false;
bool noDeviceLogged = false;
bool sinkErrorLogged = false;

} // namespace

CuePlayer::CuePlayer(std::function<void()> fallback, QObject* parent)
    : QObject(parent), fallback_(fallback ? std::move(fallback) : Beep), linger_(new QTimer(this)) {
    linger_->setSingleShot(true);
    linger_->setInterval(kLingerMs);
    connect(linger_, &QTimer::timeout, this, &CuePlayer::Release);
}

CuePlayer::~CuePlayer() {
    Release();
}

QString CuePlayer::FindCue(std::string_view name) {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (wanted.isEmpty())
        return {};
    QDirIterator it(QStringLiteral(":/WAVE"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return path;
    }
    return {};
}

std::optional<DecodedCue> CuePlayer::DecodeCue(std::string_view name) {
    const QString path = FindCue(name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();

    MemoryFile memory{&bytes};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileCloser> sound(
        sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!sound || info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0)
        return std::nullopt;

    // Block-coded files decode to whole blocks; the fact chunk says where the sound really ends.
    sf_count_t frames = info.frames;
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (const auto fact = WaveFactFrames({raw, static_cast<std::size_t>(bytes.size())}))
        frames = std::min<sf_count_t>(frames, *fact);

    DecodedCue cue;
    cue.sampleRate = info.samplerate;
    cue.channels = info.channels;
    cue.samples.resize(static_cast<std::size_t>(frames * info.channels));
    const sf_count_t got = sf_readf_short(sound.get(), cue.samples.data(), frames);
    if (got <= 0)
        return std::nullopt;
    cue.samples.resize(static_cast<std::size_t>(got * info.channels));
    return cue;
}

void CuePlayer::Play(std::string_view name) {
    Release();

    const auto cue = DecodeCue(name);
    if (!cue) {
        LogOnce(missingCueLogged, "a sound cue is missing or cannot be decoded");
        Fail();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        LogOnce(noDeviceLogged, "no audio output: the cues sound as the default beep");
        Fail();
        return;
    }

    QAudioFormat format;
    format.setSampleRate(cue->sampleRate);
    format.setChannelCount(cue->channels);
    format.setSampleFormat(QAudioFormat::Int16);

    source_ = new QBuffer(this);
    source_->setData(reinterpret_cast<const char*>(cue->samples.data()),
                     static_cast<qsizetype>(cue->samples.size() * sizeof(std::int16_t)));
    source_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    QAudioSink* const sink = sink_;
    connect(sink_, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
        if (sink != sink_)
            return;
        if (state == QAudio::IdleState)
            linger_->start();
        else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError)
            // Leave the signal handler before the sink is torn down.
            QTimer::singleShot(0, this, [this, sink] {
                if (sink == sink_)
                    Fail();
            });
    });
    sink_->start(source_);
    if (sink_ != nullptr && sink_->error() != QAudio::NoError)
        Fail();
}

void CuePlayer::Fail() {
    if (sink_ != nullptr)
        LogOnce(sinkErrorLogged, "the audio output refused a cue");
    Release();
    fallback_();
}

void CuePlayer::Release() {
    linger_->stop();
    if (sink_ != nullptr) {
        QAudioSink* const sink = std::exchange(sink_, nullptr);
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }
    if (source_ != nullptr)
        std::exchange(source_, nullptr)->deleteLater();
}

} // namespace workstation

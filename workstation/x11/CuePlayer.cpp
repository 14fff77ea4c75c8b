#include "workstation/CuePlayer.h"

#include "Log.h"
#include "workstation/WaveFile.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>

#include <pulse/context.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace workstation {

namespace {

// How much of a cue the sound server is asked to hold ahead of what it plays.
constexpr pa_usec_t kBufferUsec = 250'000;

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
bool cueFailedLogged = false;

} // namespace

// The connection to the sound server and the cue on its way there. Every member is touched only
// with the main loop's lock held; the callbacks below run on the main loop's own thread, which
// holds it for them.
struct CuePlayer::Server {
    explicit Server(CuePlayer* player);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    [[nodiscard]] bool Running() const { return loop != nullptr; }
    void Lock() const { pa_threaded_mainloop_lock(loop); }
    void Unlock() const { pa_threaded_mainloop_unlock(loop); }

    // Replaces whatever is playing or waiting by `next`.
    void Start(DecodedCue next);
    bool Connect();
    void OpenStream();
    void DropStream();
    void Stop(); // nothing plays or waits any more
    void Lost(); // the cue cannot be played: tell the owner on its own thread

    static void ContextChanged(pa_context* c, void* self);
    static void StreamChanged(pa_stream* s, void* self);
    static void Writable(pa_stream* s, std::size_t bytes, void* self);
    static void Drained(pa_stream* s, int success, void* self);

    CuePlayer* owner;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    DecodedCue cue;
    std::size_t written = 0; // bytes of the cue handed to the server
    bool waiting = false;    // the cue waits for the connection to become ready
    bool playing = false;
};

CuePlayer::Server::Server(CuePlayer* player) : owner(player), loop(pa_threaded_mainloop_new()) {
    if (loop == nullptr)
        return;
    pa_threaded_mainloop_set_name(loop, "viderur-cues");
    if (pa_threaded_mainloop_start(loop) < 0) {
        pa_threaded_mainloop_free(loop);
        loop = nullptr;
    }
}

CuePlayer::Server::~Server() {
    if (loop == nullptr)
        return;
    // Everything the connection owns is let go of under the lock, while the loop still runs to
    // finish it; only then is the loop stopped and freed.
    Lock();
    DropStream();
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    Unlock();
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void CuePlayer::Server::Start(DecodedCue next) {
    DropStream();
    cue = std::move(next);
    written = 0;
    playing = true;
    waiting = false;
    if (!Connect())
        Lost();
    else if (pa_context_get_state(context) == PA_CONTEXT_READY)
        OpenStream();
    else
        waiting = true;
}

bool CuePlayer::Server::Connect() {
    if (context != nullptr && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        return true;
    if (context != nullptr) {
        // A server that went away may be back: every cue tries again.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_unref(context);
    }
    pa_proplist* properties = pa_proplist_new();
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME,
                     name.isEmpty() ? "viderur" : name.constData());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "viderur");
    context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), nullptr, properties);
    pa_proplist_free(properties);
    if (context == nullptr)
        return false;
    pa_context_set_state_callback(context, ContextChanged, this);
    // Never start a sound server of our own: without one the cues fall back to the beep.
    return pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void CuePlayer::Server::OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(cue.sampleRate),
                              static_cast<std::uint8_t>(cue.channels)};
    if (cue.channels > int{PA_CHANNELS_MAX} || pa_sample_spec_valid(&spec) == 0) {
        Lost();
        return;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    stream = pa_stream_new_with_proplist(context, "cue", &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (stream == nullptr) {
        Lost();
        return;
    }
    pa_stream_set_state_callback(stream, StreamChanged, this);
    pa_stream_set_write_callback(stream, Writable, this);
    const auto unset = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr buffer{unset,
                                static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferUsec, &spec)),
                                unset, unset, unset};
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) <
        0)
        Lost();
}

void CuePlayer::Server::DropStream() {
    if (stream == nullptr)
        return;
    // Leaving the server's stream takes what it still holds with it: the cue stops at once.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void CuePlayer::Server::Stop() {
    DropStream();
    playing = false;
    waiting = false;
}

void CuePlayer::Server::Lost() {
    const bool wasPlaying = playing;
    Stop();
    if (wasPlaying)
        QMetaObject::invokeMethod(
            owner, [player = owner] { player->Fail(); }, Qt::QueuedConnection);
}

void CuePlayer::Server::ContextChanged(pa_context* c, void* self) {
    auto* server = static_cast<Server*>(self);
    if (c != server->context)
        return;
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY && server->waiting) {
        server->waiting = false;
        server->OpenStream();
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        server->Lost();
    }
}

void CuePlayer::Server::StreamChanged(pa_stream* s, void* self) {
    auto* server = static_cast<Server*>(self);
    if (s == server->stream && !PA_STREAM_IS_GOOD(pa_stream_get_state(s)))
        server->Lost();
}

void CuePlayer::Server::Writable(pa_stream* s, std::size_t bytes, void* self) {
    auto* server = static_cast<Server*>(self);
    if (s != server->stream)
        return;
    const auto* data = reinterpret_cast<const char*>(server->cue.samples.data());
    const std::size_t total = server->cue.samples.size() * sizeof(std::int16_t);
    const std::size_t n = std::min(bytes, total - server->written);
    if (n > 0 && pa_stream_write(s, data + server->written, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        server->Lost();
        return;
    }
    server->written += n;
    if (server->written == total) {
        // All of it is there: the server says when it has been played out.
        pa_stream_set_write_callback(s, nullptr, nullptr);
        if (pa_operation* drain = pa_stream_drain(s, Drained, server))
            pa_operation_unref(drain);
        else
            server->Lost();
    }
}

void CuePlayer::Server::Drained(pa_stream* s, int /*success*/, void* self) {
    auto* server = static_cast<Server*>(self);
    if (s != server->stream)
        return;
    server->Stop();
}

CuePlayer::CuePlayer(std::function<void()> fallback, QObject* parent)
    : QObject(parent), fallback_(fallback ? std::move(fallback) : Beep) {}

CuePlayer::~CuePlayer() = default;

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
    auto cue = DecodeCue(name);
    if (!cue) {
        LogOnce(missingCueLogged, "a sound cue is missing or cannot be decoded");
        if (server_ && server_->Running()) {
            server_->Lock();
            server_->Stop();
            server_->Unlock();
        }
        fallback_();
        return;
    }
    if (!server_)
        server_ = std::make_unique<Server>(this);
    if (!server_->Running()) {
        Fail();
        return;
    }
    server_->Lock();
    server_->Start(std::move(*cue));
    server_->Unlock();
}

bool CuePlayer::IsPlaying() const {
    if (!server_ || !server_->Running())
        return false;
    server_->Lock();
    const bool playing = server_->playing;
    server_->Unlock();
    return playing;
}

void CuePlayer::Fail() {
    LogOnce(cueFailedLogged, "no sound server took a cue: the cues sound as the default beep");
    fallback_();
}

} // namespace workstation

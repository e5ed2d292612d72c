/*
 * Plays music and effects from a table of sounds, through SDL_mixer when a device is open and
 * otherwise as silent entries timed by the director's scheduler. A play request finds its table
 * entry, resolves a file, may start the device opener, and then gets either a mixer channel or a
 * timer; both kinds of end arrive in the same functions. The mixer's callbacks run on a foreign
 * thread, so they touch only atomics and post a task to the main thread. There a serial (music) or
 * an end count (effects) tells whether the report still belongs to what plays now. Teardown needs
 * its order: timers first, then the opener, then the mixer's objects, the device last.
 */
#include "velk/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "velk/AlsaQuiet.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/SharedLibrary.h"

namespace velk {

namespace {

// SDL_mixer and its codecs' libraries (some seventy in all) load on the device opener's thread,
// not at the game's start. Every call below runs once the device has opened, so after the load.
struct MixerApi {
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_HookMusicFinished) HookMusicFinished = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_VolumeChunk) VolumeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    // True only when the library reports itself complete after the last bind; openMixer checks it
    // before it calls through any of these pointers.
    bool ready = false;
    std::string error;
};

// The static is filled by the first call, and C++ makes other threads wait until that is done.
// openMixer makes this first call on the opener thread; a call from the main thread before then
// would load the libraries there and hold up a frame.
const MixerApi& mixer() {
    static const MixerApi api = [] {
        MixerApi loaded;
        engine::SharedLibrary library("libSDL2_mixer-2.0.so.0");
        library.bind(loaded.FreeChunk, "Mix_FreeChunk");
        library.bind(loaded.Init, "Mix_Init");
        library.bind(loaded.OpenAudio, "Mix_OpenAudio");
        library.bind(loaded.Quit, "Mix_Quit");
        library.bind(loaded.AllocateChannels, "Mix_AllocateChannels");
        library.bind(loaded.ChannelFinished, "Mix_ChannelFinished");
        library.bind(loaded.HookMusicFinished, "Mix_HookMusicFinished");
        library.bind(loaded.LoadWAV, "Mix_LoadWAV");
        library.bind(loaded.LoadMUS, "Mix_LoadMUS");
        library.bind(loaded.PlayMusic, "Mix_PlayMusic");
        library.bind(loaded.FreeMusic, "Mix_FreeMusic");
        library.bind(loaded.VolumeMusic, "Mix_VolumeMusic");
        library.bind(loaded.PauseMusic, "Mix_PauseMusic");
        library.bind(loaded.HaltChannel, "Mix_HaltChannel");
        library.bind(loaded.HaltMusic, "Mix_HaltMusic");
        library.bind(loaded.CloseAudio, "Mix_CloseAudio");
        library.bind(loaded.ResumeMusic, "Mix_ResumeMusic");
        library.bind(loaded.Playing, "Mix_Playing");
        library.bind(loaded.VolumeChunk, "Mix_VolumeChunk");
        library.bind(loaded.PlayChannel, "Mix_PlayChannel");
        library.bind(loaded.Pause, "Mix_Pause");
        library.bind(loaded.Resume, "Mix_Resume");
        loaded.ready = library.isComplete();
        loaded.error = library.error();
        return loaded;
    }();
    return api;
}

}  // namespace

// Owns one decoded effect. A non-null chunk must be destroyed while the mixer is still open, which
// is why closeDevice empties m_chunks before it closes the audio; a null one never touches the
// mixer.
struct SoundPlayer::Chunk {
    Mix_Chunk* chunk = nullptr;  // null when silent or undecodable
    ~Chunk() {
        if (chunk) mixer().FreeChunk(chunk);
    }
};

namespace {

// Sizes g_channelEnds, is the number of channels allocated in finishOpening, and bounds the search
// in playEffect, so all three agree.
constexpr int CHANNELS = 32;
constexpr int DEVICE_FRAMES = 1024;       // a device buffer: 23 ms at 44.1 kHz
constexpr int SILENT_DRIVER_FRAMES = 128;  // 3 ms
// Shared with the mixer's thread: how many times each channel has ended, and
// the serial of the music track that may end next.
std::array<std::atomic<uint32_t>, CHANNELS> g_channelEnds{};
// Bumped on the main thread before a track is halted or started; the mixer's hook reads it to
// label its report.
std::atomic<uint32_t> g_musicSerial{0};

// The posted end reports go through this pointer instead of capturing a player, so a report that
// arrives after the player is gone finds null and does nothing.
SoundPlayer* g_player = nullptr;  // the live player; main thread only
SoundPlayer::Output g_nextOutput = SoundPlayer::Output::Auto;

std::unique_ptr<SoundPlayer>& instanceSlot() {
    static std::unique_ptr<SoundPlayer> instance;
    return instance;
}

// Callable from the mixer's thread. Without a live director the task is dropped, not run in place.
void postToMain(std::function<void()> task) {
    if (auto* director = engine::Director::instanceIfAlive()) director->runOnMainThread(std::move(task));
}

// The name must be longer than four characters: ".mp3" has four and is dropped, "a.mp3" has five
// and is kept.
bool countsAsFile(const std::string& name) { return name.size() > 4; }

}  // namespace

// Called by the mixer on its own thread (also when we halt a channel ourselves).
extern "C" void velkChannelFinished(int channel) {
    // Guards the array index below; nothing is counted or posted for a channel outside 0 to 31.
    if (channel < 0 || channel >= CHANNELS) return;
    // The value after the increment travels with the report. If the count was 4 when an effect
    // started, its end is report 5, and onChannelEnded compares exactly that.
    uint32_t count = ++g_channelEnds[channel];
    postToMain([channel, count] {
        if (g_player) g_player->onChannelEndedForMixer(channel, count);
    });
}

extern "C" void velkMusicFinished() {
    // Read here, at the moment of the end, and not in the posted task: by then the main thread may
    // have started another track with a new serial.
    uint32_t serial = g_musicSerial.load();
    postToMain([serial] {
        if (g_player) g_player->onMusicEndedForMixer(serial);
    });
}

SoundPlayer* SoundPlayer::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<SoundPlayer>(g_nextOutput);
    return slot.get();
}

// Destroys the old player at once, which waits for an opener still running. The new one is built
// only by the next getInstance call, with the output stored here.
void SoundPlayer::resetInstance(Output output) {
    instanceSlot().reset();
    g_nextOutput = output;
}

SoundPlayer::SoundPlayer(Output output) : m_output(output) { g_player = this; }

SoundPlayer::~SoundPlayer() {
    *m_alive = false;
    // The scheduled callbacks capture this, and the targets are addresses of members, so neither
    // may stay in the scheduler once the player is gone.
    if (auto* director = engine::Director::instanceIfAlive()) {
        director->getScheduler()->unscheduleAllForTarget(&m_musicTimers);
        director->getScheduler()->unscheduleAllForTarget(&m_effectTimers);
        director->getScheduler()->unscheduleAllForTarget(&m_deviceTimers);
    }
    if (m_opener.joinable()) finishOpening(false);  // a device still opening is taken, then closed
    closeDevice();
    // Cleared only if it still points here, so that a player constructed later keeps receiving its
    // reports.
    if (g_player == this) g_player = nullptr;
}

namespace {

// The opener thread's work; `message` is its one line for the log. Closing waits for the
// device thread to finish one buffer: the silent stand-in drivers (headless runs, tests)
// get a short one, so that exit does not wait on them.
bool openMixer(std::string& message) {
    muteAlsaErrorPrinting();  // a machine without a sound card gets our one line, not ALSA's probe
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        message = std::string("sound: no audio device (") + SDL_GetError() + "); playing silently";
        return false;
    }
    if (!mixer().ready) {
        message = "sound: " + mixer().error + "; playing silently";
        // Each failure undoes the steps done so far, since closeDevice does nothing unless the
        // opening succeeded.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer().Init(MIX_INIT_OGG | MIX_INIT_MP3);
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL may return null for the driver name, so it is tested before the comparison.
    const bool silentDriver = driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "disk");
    if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, silentDriver ? SILENT_DRIVER_FRAMES : DEVICE_FRAMES) != 0) {
        message = std::string("sound: cannot open the audio device (") + Mix_GetError() + "); playing silently";
        mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// The flag is never reset, so a player tries the device once: after a failed opening it stays
// silent. With Output::Silent no thread is started at all.
void SoundPlayer::wantDevice() {
    if (m_output != Output::Auto || m_deviceWanted) return;
    m_deviceWanted = true;
    // The thread ends before this player: the destructor joins it.
    m_opener = std::thread([this] {
        // Both results are plain members. They are written before the release store, and the main
        // thread reads them only after the acquire load or after joining the thread, so no lock is
        // needed.
        m_openSucceeded = openMixer(m_openMessage);
        m_openDone.store(true, std::memory_order_release);
    });
    if (auto* director = engine::Director::instanceIfAlive()) {
        std::weak_ptr<bool> alive = m_alive;
        // Polls at every step until the opener is done. Without a director nobody polls, and the
        // opening is then finished only by the destructor.
        director->getScheduler()->schedule(
            [this](float) {
                if (m_openDone.load(std::memory_order_acquire)) finishOpening(true);
            },
            &m_deviceTimers, 0.f, engine::Scheduler::REPEAT_FOREVER, 0.f, false, "device", alive);
    }
}

// Runs once per opening. The poll has to be unscheduled here: a second run would join a thread
// that is no longer joinable, which throws. Without attach the device is only taken over so that
// closeDevice can release it.
void SoundPlayer::finishOpening(bool attach) {
    m_opener.join();
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unscheduleAllForTarget(&m_deviceTimers);
    if (!m_openMessage.empty()) engine::logInfo(m_openMessage);
    m_device = m_openSucceeded;
    if (!m_device || !attach) return;
    // playEffect walks channels 0 to 31, so they must exist before the first effect is played on
    // the device.
    mixer().AllocateChannels(CHANNELS);
    mixer().ChannelFinished(velkChannelFinished);
    mixer().HookMusicFinished(velkMusicFinished);
    // Effects loaded while the device opened were kept undecoded.
    for (auto& [path, chunk] : m_chunks) {
        chunk->chunk = mixer().LoadWAV(path.c_str());
        if (!chunk->chunk) engine::logOnce(engine::LogLevel::Warning, "sound: cannot decode " + path + ": " + Mix_GetError());
    }
    moveMusicToDevice();
}

// The track heard now starts again on the device; a track that cannot be heard keeps its
// silent timing.
void SoundPlayer::moveMusicToDevice() {
    const auto* entry = m_musicNow.empty() ? nullptr : findSound(m_musicNow);
    if (!entry || entry->files.empty()) return;
    // A failure from here on leaves m_mixMusic null and the silent timer running, so a track to be
    // heard once still gives way to its ambient on time.
    std::string path = resolve(entry->files.front(), entry->id);
    if (path.empty()) return;
    auto* music = mixer().LoadMUS(path.c_str());
    // Mix_PlayMusic counts plays, so 1 is once and -1 is endless. Mix_PlayChannel in playEffect
    // counts repeats, so there once is 0.
    if (!music || mixer().PlayMusic(music, m_musicOnce ? 1 : -1) != 0) {
        engine::logOnce(engine::LogLevel::Warning, "sound: cannot play " + path + ": " + Mix_GetError());
        if (music) mixer().FreeMusic(music);
        return;
    }
    // m_musicSerial is left as it is: it still equals g_musicSerial, so the mixer's end report for
    // this track will match.
    m_mixMusic = music;
    // The table's 0 to 1 is scaled to the mixer's 0 to 128 and cut to a whole number: 0.5 gives
    // 64, 0.3 gives 38.
    mixer().VolumeMusic(static_cast<int>(entry->volume * MIX_MAX_VOLUME));
    if (m_musicPaused) mixer().PauseMusic();
    // From now on the mixer reports the end; a silent timer left running could bring the ambient
    // in before the track is over.
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unscheduleAllForTarget(&m_musicTimers);
}

void SoundPlayer::closeDevice() {
    if (!m_device) return;
    // The callbacks are removed first, so the halts below post no end reports.
    mixer().ChannelFinished(nullptr);
    mixer().HookMusicFinished(nullptr);
    mixer().HaltChannel(-1);
    mixer().HaltMusic();
    if (m_mixMusic) mixer().FreeMusic(static_cast<Mix_Music*>(m_mixMusic));
    m_mixMusic = nullptr;
    // Frees the decoded effects through Chunk's destructor, which needs the mixer still open.
    m_chunks.clear();
    mixer().CloseAudio();
    mixer().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = false;
}

// Keeps the newest MAX_RECORD entries: adding the 513th drops the oldest.
void SoundPlayer::record(RecordKind kind, const std::string& id, EffectHandle handle, const std::string& file) {
    m_record.push_back({kind, id, handle, file});
    while (m_record.size() > MAX_RECORD) m_record.pop_front();
}

bool SoundPlayer::init(const std::string& configJson, bool muteMusic, bool muteEffects) {
    bool ok = false;
    auto root = engine::parseJsonWithin(configJson).value_or(nlohmann::json());
    if (!root.is_object() || !root.contains("audio") || !root["audio"].is_object()) {
        engine::logError("sound: audio/config.json is malformed (expected an object with an \"audio\" object); ",
                         m_table.empty() ? "no sounds known" : "keeping the previous table");
    } else {
        // Filled aside and moved into m_table only when the whole object has been read, so a
        // malformed text leaves the old table intact. A single entry that is not an array is
        // skipped without failing the rest.
        std::map<std::string, SoundEntry> table;
        for (auto it = root["audio"].begin(); it != root["audio"].end(); ++it) {
            const auto& a = it.value();
            if (!a.is_array()) {
                engine::logWarning("sound: entry '", it.key(), "' of audio/config.json is not an array; skipped");
                continue;
            }
            SoundEntry e;
            e.id = it.key();
            // Yields null past the end of the array, so a short entry is valid and its absent
            // fields keep their defaults.
            auto at = [&](size_t i) -> const nlohmann::json* { return i < a.size() ? &a[i] : nullptr; };
            auto number = [&](size_t i, float fallback) {
                auto* v = at(i);
                return v && v->is_number() ? v->get<float>() : fallback;
            };
            if (auto* v = at(0); v && v->is_string()) e.music = v->get<std::string>() == "music";
            // Out of range values are clamped, not refused: a volume of 1.5 becomes 1, and a
            // negative length becomes 0.
            e.volume = std::clamp(number(1, 1.f), 0.f, 1.f);
            if (auto* v = at(2); v && (v->is_boolean() || v->is_number()))
                e.loop = v->is_boolean() ? v->get<bool>() : v->get<double>() != 0.0;
            if (auto* v = at(3); v && v->is_string()) e.ambientId = v->get<std::string>();
            e.lengthSec = std::max(0.f, number(4, 0.f));
            if (auto* v = at(7)) {
                std::vector<std::string> names;
                if (v->is_array()) {
                    for (const auto& n : *v)
                        if (n.is_string()) names.push_back(n.get<std::string>());
                } else if (v->is_string()) {  // one text of names separated by commas
                    std::string all = v->get<std::string>();
                    // For "a.mp3,b.mp3" the first comma is at 5, which gives "a.mp3" and start 6;
                    // then no comma is found, the end 11 is taken, which gives "b.mp3", and start
                    // 12 ends the loop. Spaces are not trimmed. Empty pieces, as after a trailing
                    // comma, fall to the length test below.
                    for (size_t start = 0; start <= all.size();) {
                        size_t comma = std::min(all.find(',', start), all.size());
                        names.push_back(all.substr(start, comma - start));
                        start = comma + 1;
                    }
                }
                for (auto& n : names)
                    if (countsAsFile(n)) e.files.push_back(std::move(n));
            }
            // std::move is only a cast here, so e.id is still whole when it serves as the key; the
            // entry is emptied by the assignment itself.
            table[e.id] = std::move(e);
        }
        m_table = std::move(table);
        ok = true;
    }
    // The switches are applied even when the table was refused, and after the new table is in
    // place, because switching music on may start the wanted track from it.
    setMusicEnbale(!muteMusic);
    setSFXEnbale(!muteEffects);
    return ok;
}

// The pointer leads into m_table and holds until init replaces the table, so work that runs later
// copies what it needs or looks the id up again.
const SoundPlayer::SoundEntry* SoundPlayer::findSound(const std::string& id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : &it->second;
}

size_t SoundPlayer::getSoundFileCount(const std::string& id) const {
    const auto* e = findSound(id);
    return e ? e->files.size() : 0;
}

std::string SoundPlayer::resolve(const std::string& file, const std::string& id) const {
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) path = files->fullPathForFilename("audio/" + file);
    if (path.empty()) engine::logOnce(engine::LogLevel::Warning, "sound: missing file " + file + " (sound " + id + ")");
    return path;
}

// Runs fn once, after delaySec on the director's clock. Without a live director nothing is
// scheduled, so a silent sound then has no end of its own.
void SoundPlayer::scheduleTimer(const void* target, const std::string& key, float delaySec,
                                std::function<void()> fn) {
    auto* director = engine::Director::instanceIfAlive();
    if (!director) return;
    std::weak_ptr<bool> alive = m_alive;
    director->getScheduler()->schedule([fn = std::move(fn)](float) { fn(); }, target, 0.f, 0, delaySec, false, key,
                                       alive);
}

// ---- music

void SoundPlayer::playBackgroundMusic(const std::string& id, bool ambientAfter) {
    const auto* entry = findSound(id);
    if (!entry) {
        engine::logOnce(engine::LogLevel::Error, "sound: unknown music id '" + id + "'");
        return;
    }
    // The scenes ask for their music in two calls, the main track and then its ambient with the
    // flag: a flagged track that names no ambient of its own comes after the main track wanted.
    const bool afterMain = ambientAfter && !findSound(entry->ambientId) && !m_musicWanted.empty() &&
                           m_musicWanted != id && findSound(m_musicWanted);
    // Say "town" loops and "wind" is then asked for with the flag but names no known ambient. Then
    // "wind" becomes m_followUp, "town" starts over to be heard once, and its end brings "wind".
    // m_musicWanted stays "town" throughout.
    if (afterMain) {
        if (m_followUp == id && m_wantedAmbientAfter) return;  // arranged already
        m_followUp = id;
        m_wantedAmbientAfter = true;  // switched off now, it is remembered for later
        // A track already playing once needs no restart: onMusicEnded looks up the ambient when
        // the track ends and so finds the new follow-up.
        if (m_musicEnabled && m_musicNow == m_musicWanted && !m_onAmbient && !m_musicOnce) playOnceThenFollow();
        return;
    }
    // The wanted id is compared, not the one heard, so asking again while the ambient plays
    // changes nothing. A paused track does not count as playing and starts over.
    if (id == m_musicWanted && ambientAfter == m_wantedAmbientAfter && isBackgroundMusicPlaying()) return;
    // Cleared before the start, since ambientOf prefers it and would give the new track the
    // previous one's ambient.
    m_followUp.clear();
    startWantedMusic(id, ambientAfter);
}

const std::string& SoundPlayer::ambientOf(const SoundEntry& main) const {
    return m_followUp.empty() ? main.ambientId : m_followUp;
}

void SoundPlayer::startWantedMusic(const std::string& id, bool ambientAfter) {
    const auto* entry = findSound(id);
    if (!entry) return;
    m_musicWanted = id;
    m_wantedAmbientAfter = ambientAfter;
    // The wish is stored above before this check, which is what lets setMusicEnbale start the
    // track later.
    if (!m_musicEnabled) {
        haltMusic();
        record(RecordKind::Refused, id);
        return;
    }
    bool followUp = ambientAfter && findSound(ambientOf(*entry));
    if (ambientAfter && !followUp)
        engine::logWarning("sound: music '", id, "' names no known ambient track; it loops instead");
    haltMusic();
    m_onAmbient = false;
    startMusic(*entry, followUp);
}

// The previous track must already be released, by haltMusic or onMusicEnded, because m_mixMusic is
// overwritten here without being freed.
void SoundPlayer::startMusic(const SoundEntry& entry, bool once) {
    m_musicNow = entry.id;
    m_musicPaused = false;
    m_musicOnce = once;
    // Set before the track is played, so that even an end reported at once carries this serial.
    m_musicSerial = ++g_musicSerial;
    std::string file = entry.files.empty() ? "" : entry.files.front();
    std::string path = file.empty() ? "" : resolve(file, entry.id);
    record(RecordKind::MusicStarted, entry.id, INVALID_HANDLE, file);
    // Opening happens on another thread, so the call that triggers it still goes on silently
    // below; moveMusicToDevice later carries the track over.
    if (!path.empty()) wantDevice();
    if (m_device && !path.empty()) {
        if (auto* music = mixer().LoadMUS(path.c_str())) {
            m_mixMusic = music;
            mixer().VolumeMusic(static_cast<int>(entry.volume * MIX_MAX_VOLUME));
            if (mixer().PlayMusic(music, once ? 1 : -1) == 0) return;
        }
        engine::logOnce(engine::LogLevel::Warning, "sound: cannot play " + path + ": " + Mix_GetError());
    }
    // Silent: a track heard once ends after its length, on the clock.
    if (once) {
        uint32_t serial = m_musicSerial;
        scheduleTimer(&m_musicTimers, "music", entry.lengthSec, [this, serial] { onMusicEnded(serial); });
    }
}

void SoundPlayer::playOnceThenFollow() {
    const auto* entry = findSound(m_musicNow);
    if (!entry) return;
    // The looping track goes on from its start, heard once; its end brings the ambient.
    m_musicOnce = true;
    // With m_musicSerial at 7 this makes the shared serial 8, the halt reports 8, and the new run
    // gets 9. If the halt and the new run shared one number, the halt's own report would count as
    // the end of the new run and bring the ambient at once.
    ++g_musicSerial;  // the end report of the halt below matches nothing
    if (m_device && m_mixMusic) mixer().HaltMusic();
    m_musicSerial = ++g_musicSerial;
    if (m_device && m_mixMusic && mixer().PlayMusic(static_cast<Mix_Music*>(m_mixMusic), 1) == 0) {
        if (m_musicPaused) mixer().PauseMusic();
        return;
    }
    const uint32_t serial = m_musicSerial;
    // Reached without a device or when the replay failed: the track's length stands in for the
    // mixer's report.
    scheduleTimer(&m_musicTimers, "music", entry->lengthSec, [this, serial] { onMusicEnded(serial); });
}

// Ends what is heard but keeps m_musicWanted and m_followUp, so switching music off and on again
// restores the same arrangement. stopBackgroundMusic forgets both.
void SoundPlayer::haltMusic() {
    if (m_musicNow.empty()) return;
    record(RecordKind::MusicStopped, m_musicNow);
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unscheduleAllForTarget(&m_musicTimers);
    ++g_musicSerial;  // the end report of the halted track matches nothing
    if (m_device) {
        mixer().HaltMusic();
        if (m_mixMusic) mixer().FreeMusic(static_cast<Mix_Music*>(m_mixMusic));
        m_mixMusic = nullptr;
    }
    m_musicNow.clear();
    m_musicPaused = false;
    m_onAmbient = false;
}

// Reached from the mixer's report and from the silent timer alike. A stale serial, stopped music
// or an ambient already playing makes it do nothing, so a late report cannot cut off a newer
// track.
void SoundPlayer::onMusicEnded(uint32_t serial) {
    if (serial != m_musicSerial || m_musicNow.empty() || m_onAmbient) return;
    const auto* main = findSound(m_musicNow);
    const auto* ambient = main ? findSound(ambientOf(*main)) : nullptr;
    if (!ambient) return;
    record(RecordKind::MusicStopped, m_musicNow);
    if (m_device && m_mixMusic) {
        // The main track has ended but is still owned; it is freed here because startMusic takes
        // over the pointer.
        mixer().FreeMusic(static_cast<Mix_Music*>(m_mixMusic));
        m_mixMusic = nullptr;
    }
    m_onAmbient = true;
    startMusic(*ambient, false);
}

void SoundPlayer::stopBackgroundMusic() {
    haltMusic();
    m_musicWanted.clear();
    m_followUp.clear();
}

void SoundPlayer::pauseBackgroundMusic() {
    if (m_musicNow.empty() || m_musicPaused) return;
    m_musicPaused = true;
    if (m_device) mixer().PauseMusic();
    // The silent timer stops along with the mixer, so a pause does not use up the length of a
    // track that cannot be heard.
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->pauseTarget(&m_musicTimers);
    record(RecordKind::MusicPaused, m_musicNow);
}

void SoundPlayer::resumeBackgroundMusic() {
    if (m_musicNow.empty() || !m_musicPaused) return;
    m_musicPaused = false;
    if (m_device) mixer().ResumeMusic();
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->resumeTarget(&m_musicTimers);
    record(RecordKind::MusicResumed, m_musicNow);
}

// A silent track counts as playing too.
bool SoundPlayer::isBackgroundMusicPlaying() const { return !m_musicNow.empty() && !m_musicPaused; }

void SoundPlayer::setMusicEnbale(bool enabled) {
    if (enabled == m_musicEnabled) return;
    m_musicEnabled = enabled;
    if (!enabled) {
        haltMusic();
    } else if (!m_musicWanted.empty()) {
        // Copied, because the member is cleared next and startWantedMusic takes the id by
        // reference.
        std::string id = m_musicWanted;
        m_musicWanted.clear();  // so the call below does not take it as already playing
        startWantedMusic(id, m_wantedAmbientAfter);
    }
}

// ---- effects

SoundPlayer::Chunk* SoundPlayer::loadChunk(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second.get();
    auto chunk = std::make_unique<Chunk>();
    if (m_device) {
        chunk->chunk = mixer().LoadWAV(path.c_str());
        if (!chunk->chunk) engine::logOnce(engine::LogLevel::Warning, "sound: cannot decode " + path + ": " + Mix_GetError());
    }
    return m_chunks.emplace(path, std::move(chunk)).first->second.get();
}

SoundPlayer::EffectHandle SoundPlayer::playEffect(const std::string& id) {
    const auto* entry = findSound(id);
    if (!entry) {
        engine::logOnce(engine::LogLevel::Error, "sound: unknown sound id '" + id + "'");
        return INVALID_HANDLE;
    }
    if (!m_effectsEnabled) {
        record(RecordKind::Refused, id);
        return INVALID_HANDLE;
    }
    EffectHandle handle = m_nextHandle++;
    Playing playing;
    playing.id = id;
    if (!entry->files.empty()) {
        // A new id starts at 0, so three files play in the order 0, 1, 2, 0. The turn advances
        // even when the file turns out to be missing or silent.
        size_t& turn = m_nextFile[id];
        playing.file = entry->files[turn % entry->files.size()];
        ++turn;
    }
    std::string path = playing.file.empty() ? "" : resolve(playing.file, id);
    if (!path.empty()) wantDevice();
    if (m_device && !path.empty()) {
        Chunk* chunk = loadChunk(path);
        // Takes the first idle channel and tries only that one. An undecodable chunk skips the
        // search, and playing.channel then stays -1, which marks the effect as silent.
        for (int ch = 0; chunk->chunk && ch < CHANNELS; ++ch) {
            if (mixer().Playing(ch)) continue;
            // Read the end count before playing, so an end that comes at once still matches.
            playing.endsSeen = g_channelEnds[ch].load();
            mixer().VolumeChunk(chunk->chunk, static_cast<int>(entry->volume * MIX_MAX_VOLUME));
            if (mixer().PlayChannel(ch, chunk->chunk, entry->loop ? -1 : 0) == ch) playing.channel = ch;
            break;
        }
        if (playing.channel < 0 && chunk->chunk) engine::logWarning("sound: no free channel for '", id, "'");
    }
    record(RecordKind::EffectStarted, id, handle, playing.file);
    bool heard = playing.channel >= 0;
    m_effects[handle] = std::move(playing);
    // An effect that nobody hears ends by its length instead. A silent loop gets no timer and
    // stays in m_effects until it is stopped, as a heard one would.
    if (!heard && !entry->loop)
        scheduleTimer(&m_effectTimers, "effect" + std::to_string(handle), entry->lengthSec,
                      [this, handle] { finishEffect(handle, false); });
    return handle;
}

// The single way out for an effect, whether the mixer, a timer or a caller ends it. A handle that
// is unknown or already finished is ignored, so stopping twice is harmless.
void SoundPlayer::finishEffect(EffectHandle handle, bool stopped) {
    auto it = m_effects.find(handle);
    if (it == m_effects.end()) return;
    Playing playing = std::move(it->second);
    // Erased before the channel is halted, so the report caused by the halt finds no effect with
    // that channel and count.
    m_effects.erase(it);
    if (auto* director = engine::Director::instanceIfAlive())
        director->getScheduler()->unschedule("effect" + std::to_string(handle), &m_effectTimers);
    if (stopped && playing.channel >= 0) mixer().HaltChannel(playing.channel);  // its end report then matches nothing
    record(stopped ? RecordKind::EffectStopped : RecordKind::EffectFinished, playing.id, handle, playing.file);
    if (handle == m_listHandle) {
        // Reset first, because playNextInList starts nothing while a list handle is set. Stopping
        // the list's current sound therefore moves on to the next one.
        m_listHandle = INVALID_HANDLE;
        playNextInList();
    }
}

void SoundPlayer::onChannelEnded(int channel, uint32_t endCount) {
    for (auto& [handle, playing] : m_effects) {
        // An effect that started at count 4 accepts only report 5. If its channel was reused
        // meanwhile, the new effect started at 5 and waits for 6, so the late report 5 leaves it
        // alone.
        if (playing.channel == channel && playing.endsSeen + 1 == endCount) {
            finishEffect(handle, false);
            // Must leave the loop here: finishEffect has erased the element the iteration stands
            // on and may have added the list's next effect.
            return;
        }
    }
}

void SoundPlayer::stopEffect(EffectHandle handle) { finishEffect(handle, true); }

void SoundPlayer::pauseAllEffects() {
    if (m_effectsPaused) return;
    m_effectsPaused = true;
    if (m_device) mixer().Pause(-1);
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->pauseTarget(&m_effectTimers);
    record(RecordKind::EffectsPaused, "");
}

void SoundPlayer::resumeAllEffects() {
    if (!m_effectsPaused) return;
    m_effectsPaused = false;
    if (m_device) mixer().Resume(-1);
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->resumeTarget(&m_effectTimers);
    record(RecordKind::EffectsResumed, "");
}

void SoundPlayer::stopAllEffects() {
    // The list is emptied and its handle dropped before anything ends; otherwise finishEffect
    // would start the next queued sound in the middle of the stop.
    m_list.clear();
    m_listHandle = INVALID_HANDLE;
    // The handles are copied because finishEffect erases from the map being walked.
    std::vector<EffectHandle> handles;
    for (const auto& [handle, playing] : m_effects) handles.push_back(handle);
    for (auto handle : handles) finishEffect(handle, true);
}

// Unlike music, nothing comes back when effects are switched on again: the stopped effects and the
// queued list are gone.
void SoundPlayer::setSFXEnbale(bool enabled) {
    if (enabled == m_effectsEnabled) return;
    m_effectsEnabled = enabled;
    if (!enabled) stopAllEffects();
}

void SoundPlayer::addSoundIdForList(const std::string& id) {
    if (!findSound(id)) {
        engine::logOnce(engine::LogLevel::Error, "sound: unknown sound id '" + id + "' for the sound list");
        return;
    }
    if (!m_effectsEnabled) {
        record(RecordKind::Refused, id);
        return;
    }
    m_list.push_back(id);
    // Starts at once when no list sound is playing; otherwise finishEffect starts it in its turn.
    if (m_listHandle == INVALID_HANDLE) playNextInList();
}

void SoundPlayer::playNextInList() {
    // Loops because playEffect may return INVALID_HANDLE, for instance for an id that a newer
    // table no longer has; such an entry is passed over instead of blocking the queue.
    while (m_listHandle == INVALID_HANDLE && !m_list.empty()) {
        std::string id = m_list.front();
        m_list.pop_front();
        m_listHandle = playEffect(id);
    }
}

void SoundPlayer::preloadEffectForId(const std::string& id, PreloadCallback callback) {
    const auto* entry = findSound(id);
    if (!entry) {
        engine::logOnce(engine::LogLevel::Error, "sound: cannot preload unknown sound id '" + id + "'");
        return;
    }
    // Music is only checked for its file here, not decoded, so it does not need the device yet.
    if (!entry->music && !entry->files.empty()) wantDevice();
    std::weak_ptr<bool> alive = m_alive;
    // Copied for the later step, as init may replace the table, and this entry with it, before the
    // task runs.
    std::vector<std::string> files = entry->files;
    bool music = entry->music;
    // Loads happen in a later step too, so the call returns at once.
    postToMain([this, alive, id, files, music, callback] {
        for (const auto& file : files) {
            // Checked again for each file, because a callback may have destroyed the player in the
            // previous round.
            if (!alive.lock()) return;
            std::string path = resolve(file, id);
            bool loaded = !path.empty();
            if (loaded && !music) {  // music streams when played
                Chunk* chunk = loadChunk(path);
                // Without a device nothing can be decoded, so a file that was found counts as
                // loaded.
                loaded = !m_device || chunk->chunk != nullptr;
            }
            if (loaded) record(RecordKind::EffectLoaded, id, INVALID_HANDLE, file);
            if (callback) engine::guardedCall("sound preload callback", [&] { callback(loaded); });
        }
    });
}

void SoundPlayer::unloadEffectForId(const std::string& id) {
    const auto* entry = findSound(id);
    if (!entry) return;
    std::vector<EffectHandle> playing;
    for (const auto& [handle, p] : m_effects)
        if (p.id == id) playing.push_back(handle);
    // The id's effects are stopped before their chunks are freed, so that no channel is still
    // playing the data.
    for (auto handle : playing) finishEffect(handle, true);
    auto* files = engine::FileUtils::getInstance();
    for (const auto& file : entry->files) {
        // Follows the same two places as resolve, but without its warning: unloading a missing
        // file is not worth a log line.
        std::string path = files->fullPathForFilename(file);
        if (path.empty()) path = files->fullPathForFilename("audio/" + file);
        // The erase returns 0 for a path that was never loaded or is empty, so only a real unload
        // is recorded.
        if (m_chunks.erase(path)) record(RecordKind::EffectUnloaded, id, INVALID_HANDLE, file);
    }
}

}  // namespace velk

// Background music and sound effects by sound id, from the table in
// "audio/config.json": {"audio": {"<id>": [kind, volume, loop, ambient id,
// length, -, -, [file names]]}}, where
//   [0] "music" or "effect" (default effect);
//   [1] volume 0..1 (default 1);
//   [2] 1: an effect loops until stopped (music always loops);
//   [3] music: the ambient id that follows this track when asked for;
//   [4] length in seconds, used to keep time when a sound cannot be heard
//       (0: unknown, the sound then ends at the next step);
//   [5], [6] not read;
//   [7] the file names; only names longer than 4 characters count as files.
// Names resolve through the search paths, then under "audio/".
//
// Plays through SDL_mixer when an audio device opens; otherwise silent, with
// the same bookkeeping, timings (by the lengths, on the director's clock) and
// callbacks. A missing file is silent and logged once. The device is opened
// when a sound first needs it, on a thread of its own, so that neither the
// start nor a frame waits for the sound card (a machine without one takes a
// tenth of a second to say so). Sounds asked for meanwhile are silent; the
// music playing when the device opens moves onto it. Everything else runs on
// the main thread; what the mixer reports from its thread arrives at the next step.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velk {

class SoundPlayer {
public:
    using EffectHandle = int;
    static constexpr EffectHandle INVALID_HANDLE = -1;
    /// `loaded` is false for a missing or undecodable file.
    using PreloadCallback = std::function<void(bool loaded)>;
    enum class Output { Auto, Silent };

    struct SoundEntry {
        std::string id;
        bool music = false;
        float volume = 1.f;
        bool loop = false;
        std::string ambientId;
        float lengthSec = 0.f;
        std::vector<std::string> files;  // only the names that count
    };

    /// What the player did, for tests and diagnostics (the last MAX_RECORD entries).
    enum class RecordKind {
        MusicStarted, MusicStopped, MusicPaused, MusicResumed,
        EffectStarted, EffectStopped, EffectFinished, EffectsPaused, EffectsResumed,
        EffectLoaded, EffectUnloaded,
        Refused,  // switched off: nothing played
    };
    struct Record {
        RecordKind kind;
        std::string id;
        EffectHandle handle = INVALID_HANDLE;
        std::string file;
    };
    static constexpr size_t MAX_RECORD = 512;

    /// The process's player; the first one may open the audio device.
    static SoundPlayer* getInstance();
    /// Destroys the player; the next one uses `output` (tests stay silent).
    static void resetInstance(Output output = Output::Silent);

    explicit SoundPlayer(Output output);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    /// Reads the sound table (the text of "audio/config.json") and sets both switches.
    /// A malformed table is logged and false; the previous table stays.
    bool init(const std::string& configJson, bool muteMusic, bool muteEffects);

    // Music
    /// Loops `id`; with `ambientAfter` it plays once and its ambient id then loops. A flagged
    /// `id` that names no ambient of its own, asked for after another track, is that track's
    /// ambient: the main track then plays once and `id` loops after it.
    /// The same id already playing is left alone. Switched off: remembered for later.
    void playBackgroundMusic(const std::string& id, bool ambientAfter = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    [[nodiscard]] bool isBackgroundMusicPlaying() const;
    /// The id heard now (the main track or its ambient), empty when none.
    [[nodiscard]] const std::string& getBackgroundMusicId() const { return m_musicNow; }

    // Effects
    /// Starts one of the id's files (in turn); INVALID_HANDLE for an unknown id or when
    /// effects are switched off.
    EffectHandle playEffect(const std::string& id);
    void stopEffect(EffectHandle handle);
    void pauseAllEffects();
    void resumeAllEffects();
    /// Also empties the sound list.
    void stopAllEffects();
    [[nodiscard]] bool isEffectPlaying(EffectHandle handle) const { return m_effects.count(handle) > 0; }
    [[nodiscard]] size_t getPlayingEffectCount() const { return m_effects.size(); }

    /// Loads the id's files, calling `callback` once per file at the next step (also for a
    /// missing file); an unknown id is logged and never calls back.
    void preloadEffectForId(const std::string& id, PreloadCallback callback);
    void unloadEffectForId(const std::string& id);
    /// Plays ids one after another: this one starts when those added before have ended.
    void addSoundIdForList(const std::string& id);

    // Switches (the callers' spellings). Off stops what plays; music on again resumes the
    // music asked for last.
    void setMusicEnbale(bool enabled);
    void setSFXEnbale(bool enabled);
    [[nodiscard]] bool isMusicEnabled() const { return m_musicEnabled; }
    [[nodiscard]] bool isEffectEnabled() const { return m_effectsEnabled; }

    // The table
    [[nodiscard]] const SoundEntry* findSound(const std::string& id) const;
    /// Files of the id that count (0 for an unknown id).
    [[nodiscard]] size_t getSoundFileCount(const std::string& id) const;

    [[nodiscard]] const std::deque<Record>& getRecord() const { return m_record; }
    void clearRecord() { m_record.clear(); }
    [[nodiscard]] bool isUsingDevice() const { return m_device; }
    /// True from the first sound that needs the device until its opening is over.
    [[nodiscard]] bool isOpeningDevice() const { return m_opener.joinable(); }

    // The mixer's end reports, delivered on the main thread (not for callers).
    void onChannelEndedForMixer(int channel, uint32_t endCount) { onChannelEnded(channel, endCount); }
    void onMusicEndedForMixer(uint32_t serial) { onMusicEnded(serial); }

private:
    struct Chunk;  // a decoded effect file (mixer side)
    struct Playing {
        std::string id;
        std::string file;
        int channel = -1;       // mixer channel, -1 when silent
        uint32_t endsSeen = 0;  // the channel's end count when it started
    };

    void record(RecordKind kind, const std::string& id, EffectHandle handle = INVALID_HANDLE,
                const std::string& file = "");
    std::string resolve(const std::string& file, const std::string& id) const;
    /// Starts `id` as the wanted track (its ambient after it with `ambientAfter`).
    void startWantedMusic(const std::string& id, bool ambientAfter);
    /// The ambient that follows `main`: the one asked for after it, else the table's.
    [[nodiscard]] const std::string& ambientOf(const SoundEntry& main) const;
    /// The looping track now heard plays once more from its start, its ambient after it.
    void playOnceThenFollow();
    void startMusic(const SoundEntry& entry, bool once);
    void haltMusic();
    void onMusicEnded(uint32_t serial);
    void onChannelEnded(int channel, uint32_t endCount);
    void finishEffect(EffectHandle handle, bool stopped);
    void playNextInList();
    Chunk* loadChunk(const std::string& path);
    void scheduleTimer(const void* target, const std::string& key, float delaySec, std::function<void()> fn);
    /// Starts opening the device in the background, the first time a sound needs it.
    void wantDevice();
    /// Main thread, once the opener is done: takes the device it opened, if any; with
    /// `attach` the mixer's reports, the effects asked for and the music move onto it.
    void finishOpening(bool attach);
    void moveMusicToDevice();
    void closeDevice();

    Output m_output;
    bool m_device = false;
    bool m_deviceWanted = false;
    std::thread m_opener;
    std::atomic<bool> m_openDone{false};
    bool m_openSucceeded = false;  // written by the opener before m_openDone
    std::string m_openMessage;     // the opener's one line, logged on the main thread
    std::map<std::string, SoundEntry> m_table;
    bool m_musicEnabled = true;
    bool m_effectsEnabled = true;

    // Music: what was asked for, and what plays.
    std::string m_musicWanted;
    bool m_wantedAmbientAfter = false;
    std::string m_followUp;  // the ambient asked for after the wanted track, else its own
    std::string m_musicNow;
    bool m_onAmbient = false;
    bool m_musicPaused = false;
    bool m_musicOnce = false;    // the track plays once, its ambient then follows
    uint32_t m_musicSerial = 0;  // the track the mixer's end report must match
    void* m_mixMusic = nullptr;  // Mix_Music*, owned

    // Effects
    EffectHandle m_nextHandle = 1;
    std::map<EffectHandle, Playing> m_effects;
    std::map<std::string, size_t> m_nextFile;  // per id: which file plays next
    std::map<std::string, std::unique_ptr<Chunk>> m_chunks;  // by resolved path
    bool m_effectsPaused = false;
    std::deque<std::string> m_list;
    EffectHandle m_listHandle = INVALID_HANDLE;

    std::deque<Record> m_record;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // deferred work checks it
    char m_musicTimers = 0;   // scheduler target of the music's silent timers
    char m_effectTimers = 0;  // scheduler target of the effects' silent timers
    char m_deviceTimers = 0;  // scheduler target of the wait for the opener
};

}  // namespace velk

// A signed state file: "=QP=" followed by the JSON text of {"h": md5(s + key),
// "s": JSON text of the owner's stored object}. One store per file ("pop_data"
// for UserData, "log_data" for LogData). The owner's listener turns its table
// into the stored object and back (it encrypts and serialises); the store only
// signs, checks and writes. A store without a signing key writes plain JSON.
//
// The file is a DurableFile: a save is durable before it is reported done, the
// previous generation is kept as "<name>.prev", and a file that cannot be read
// (damaged, or signed or encrypted with another key) is moved aside as
// "<name>.unreadable.N" while the previous generation is tried before the
// defaults.
//
// Batched saves: saveDeferred() prepares the file text at once but writes it at
// the next flush (the next frame, flushPendingSaves(), an immediate save, or the
// store's end), so that the setters of one frame share one durable write.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/DurableFile.h"
#include "engine/Value.h"

namespace app {

class GameState2 {
public:
    static constexpr int ERROR_INVALID_FILE_CONTENTS = -1;
    static constexpr int ERROR_HASH_MISS_MATCH = -2;
    static constexpr int ERROR_STATE_FILE_NOT_FOUND = -3;
    static constexpr const char* SIGN_PREFIX = "=QP=";
    static constexpr const char* DEFAULT_FILE_NAME = "state.txt";
    static constexpr const char* PREVIOUS_SUFFIX = DurableFile::PREVIOUS_SUFFIX;
    /// A larger file is not read: it counts as unreadable.
    static constexpr size_t MAX_FILE_BYTES = DurableFile::DEFAULT_MAX_BYTES;

    /// What the listener is told. "init": filename, encode. "load": values (the
    /// stored object), encode (the file was signed), timeSec; or errorCode alone.
    /// "save": values (the owner's table), encode.
    struct Event {
        std::string name;
        std::string filename;
        bool encode = false;
        std::optional<int> errorCode;
        double timeSec = 0.0;
        /// The event's table (nil for "init" and error events).
        [[nodiscard]] const engine::Value& values() const { return valuesRef ? *valuesRef : ownValues; }

        engine::Value ownValues;                     // the loaded object
        const engine::Value* valuesRef = nullptr;    // the owner's table while it saves (not copied)
    };
    /// Answers "load" with the owner table (nullopt on failure) and "save" with
    /// the object to store (must be a table); "init" answers are ignored.
    using Listener = std::function<std::optional<engine::Value>(const Event&)>;

    /// The listener both save files use: "save" turns the owner table into save text,
    /// XXTEA-encrypts it under `cipherKey` and stores it, as Base64, in the member "data";
    /// "load" undoes that (nothing when any step fails); an error event prints `errorMessage`.
    /// The cipher bytes travel as Base64 so that every byte survives both JSON levels.
    [[nodiscard]] static Listener encryptedTableListener(std::vector<uint8_t> cipherKey, std::string errorMessage);

    GameState2() = default;
    /// Writes a deferred save that is still waiting.
    ~GameState2();
    GameState2(const GameState2&) = delete;
    GameState2& operator=(const GameState2&) = delete;

    /// An empty listener is refused (error "GameState2.init() - invalid eventListener", false).
    /// An empty file name keeps "state.txt"; an empty key stores files unsigned.
    bool init(Listener listener, const std::string& fileName, const std::string& signingKey);
    /// The writable folder without its trailing separator, "/", the file name.
    [[nodiscard]] std::string getGameStatePath() const;

    /// The previous generation's path: the file as it was before the last save replaced it.
    [[nodiscard]] std::string getPreviousPath() const { return m_file.previousPath(); }

    /// The listener's answer to the "load" event for the newest readable generation
    /// (after an error code: its answer to that, with the first failure's code).
    std::optional<engine::Value> load();
    /// True once the file is durably written; a deferred save still waiting is superseded.
    bool save(const engine::Value& values);
    /// Prepares the file text of `values` now and writes it at the next flush. False
    /// when the listener refuses the values (nothing is queued then).
    bool saveDeferred(const engine::Value& values);
    /// Writes the deferred save, if one waits; true when none waits or it was written.
    bool flush();
    [[nodiscard]] bool hasPendingSave() const { return m_pendingText.has_value(); }
    /// Flushes every store with a deferred save: before the game quits and before
    /// anything is sent that relies on the saved state. Also runs on the next frame
    /// after a deferred save. True when every write succeeded.
    static bool flushPendingSaves();

    /// An owner's load: nothing when no generation exists; else each top-level member
    /// of the loaded table replaces the owner's whole, and a failed load prints
    /// `notMatchMessage` and keeps the owner as it is.
    void loadInto(engine::Value& owner, const std::string& notMatchMessage);

private:
    /// One file read and checked: the stored object, or the error code.
    struct Decoded {
        std::optional<engine::Value> values;
        bool signedFile = false;
        int errorCode = 0;
    };
    [[nodiscard]] Decoded decode(std::string_view text) const;
    /// The listener's answer for a generation's text, or nullopt with `errorCode` set.
    std::optional<engine::Value> loadGeneration(std::string_view text, int& errorCode);
    /// The file text of `values` through the listener's "save" answer, or nullopt.
    std::optional<std::string> fileText(const engine::Value& values);
    /// Keeps the current file as the previous generation (DurableFile), then writes `text` durably.
    bool writeGeneration(const std::string& text);
    std::optional<engine::Value> fail(int code);
    [[nodiscard]] double nowSec() const;

    Listener m_listener;
    std::string m_fileName = DEFAULT_FILE_NAME;
    std::string m_signingKey;  // never logged
    DurableFile m_file{DEFAULT_FILE_NAME, "GameState2", MAX_FILE_BYTES};  // the generations on disk
    std::optional<std::string> m_pendingText;  // a deferred save's text
};

}  // namespace app

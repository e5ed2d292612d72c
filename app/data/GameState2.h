// A signed state file: "=QP=" followed by the JSON text of {"h": md5(s + key),
// "s": JSON text of the owner's stored object}. One store per file ("pop_data"
// for UserData, "log_data" for LogData). The owner's listener turns its table
// into the stored object and back (it encrypts and serialises); the store only
// signs, checks and writes. A store without a signing key writes plain JSON.
//
// Files are replaced atomically (temporary file, then rename), so a crash during
// a save leaves the previous file whole.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace app {

class GameState2 {
public:
    static constexpr int ERROR_INVALID_FILE_CONTENTS = -1;
    static constexpr int ERROR_HASH_MISS_MATCH = -2;
    static constexpr int ERROR_STATE_FILE_NOT_FOUND = -3;
    static constexpr const char* SIGN_PREFIX = "=QP=";
    static constexpr const char* DEFAULT_FILE_NAME = "state.txt";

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

    /// An empty listener is refused (error "GameState2.init() - invalid eventListener", false).
    /// An empty file name keeps "state.txt"; an empty key stores files unsigned.
    bool init(Listener listener, const std::string& fileName, const std::string& signingKey);
    /// The writable folder without its trailing separator, "/", the file name.
    [[nodiscard]] std::string getGameStatePath() const;

    /// The listener's answer to the "load" event (after an error code: its answer to that).
    std::optional<engine::Value> load();
    /// True when the file was written.
    bool save(const engine::Value& values);
    /// An owner's load: nothing when the file is missing; else each top-level member
    /// of the loaded table replaces the owner's whole, and a failed load prints
    /// `notMatchMessage` and keeps the owner as it is.
    void loadInto(engine::Value& owner, const std::string& notMatchMessage);

private:
    std::optional<engine::Value> fail(int code);
    [[nodiscard]] double nowSec() const;

    Listener m_listener;
    std::string m_fileName = DEFAULT_FILE_NAME;
    std::string m_signingKey;  // never logged
};

}  // namespace app

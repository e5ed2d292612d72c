// The hot update: at each start of the title scene it fetches the update
// record from the cloud backend, downloads the archives the record lists and
// that were not applied before, and unpacks each into the update folder of the
// running app version, which the file search path puts before the package.
// It also applies the record's settings (service closed, level-file set) and
// reads the new asset and map versions from the update's "res/version.json".
//
// An update brings data only (levels, tables, texts, art): nothing in it is
// executed. An archive is unpacked only when the MD5 of its downloaded bytes
// equals its record's md5 (letter case aside); one that differs is deleted.
// The unpack itself refuses entries that would leave the folder and moves
// files into place only when the whole archive checked out. A record's md5 is
// a file name here, so one that is not a plain name is skipped.
//
// The delegate (the title scene) is held weakly: an update whose scene is
// gone changes no screen. cancel() (the scene leaving) stops the update at
// once: no further download, unpack or report.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

/// What the hot update reports to the title scene.
class UpdateDelegate {
public:
    virtual ~UpdateDelegate() = default;
    virtual void setUpdateLabel(const std::string& text) = 0;
    /// Downloads start.
    virtual void onUpdateBegin() = 0;
    /// `fraction` 0..1; never called while downloading.
    virtual void onUpgrading(double fraction) = 0;
    /// Exactly once an update, unless it was cancelled.
    virtual void onUpdateEnd() = 0;
};

class ServerUpdate {
public:
    static constexpr double DOWNLOAD_TIMEOUT_SEC = 600;
    static constexpr uint64_t MAX_ARCHIVE_BYTES = 1024ull * 1024 * 1024;  // when the unpack limit is unreadable

    struct Download {
        std::string url;
        std::string md5;
    };

    /// Makes the folders, sets the delegate's status text and requests the record.
    static std::unique_ptr<ServerUpdate> start(std::weak_ptr<UpdateDelegate> delegate);
    explicit ServerUpdate(std::weak_ptr<UpdateDelegate> delegate);
    ServerUpdate(const ServerUpdate&) = delete;
    ServerUpdate& operator=(const ServerUpdate&) = delete;

    /// Stops everything still to come; nothing more is reported.
    void cancel();
    [[nodiscard]] bool isEnded() const { return m_ended; }

    /// The writable folder + "update/" + app version + "/".
    [[nodiscard]] static std::string updateFolder();
    /// The writable folder + "temp/".
    [[nodiscard]] static std::string downloadFolder();
    /// True for a name that may become one part of a path: no separator, not "." or "..".
    [[nodiscard]] static bool isPlainName(const std::string& name);

    // The steps, in their order.
    void requestRecord();
    void onRecord(const engine::Value& record);
    void onRecordFailed();
    void downloadNext();
    /// Writes, checks and unpacks one downloaded archive; true when applied.
    bool applyArchive(const Download& entry, const std::string& bytes);
    void finish();

    [[nodiscard]] const std::deque<Download>& downloadList() const { return m_downloads; }

private:
    void makeFolders() const;
    static void applySettings(const engine::Value& jsonText);
    static void readVersions();

    std::weak_ptr<UpdateDelegate> m_delegate;
    std::deque<Download> m_downloads;
    bool m_ended = false;
    bool m_cancelled = false;
    AliveToken m_alive;
};

}  // namespace app

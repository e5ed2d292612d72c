/*
 * Runs the update as a chain of callbacks: start() requests the record, onRecord() applies its
 * settings and queues its archives, and downloadNext() fetches and applies them one at a time
 * until the queue is empty. Each path that is not cancelled ends in finish(), which tells the
 * delegate and then reads the versions from the update folder. Replies may arrive after the owner
 * is gone or has cancelled, so each callback checks the alive handle and then the cancel flag
 * before it touches anything else.
 */
#include "app/update/ServerUpdate.h"

#include <algorithm>
#include <cctype>

#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/BoundedJson.h"
#include "app/network/ServerManager.h"
#include "app/strel/StrelController.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "velk/Utils.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;
using strel::StrelController;

namespace {

constexpr const char* STATUS_TEXT_KEY = "PlimmUpdateService_00001";

engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

// Takes both texts by value because it lowers the letters in place. The lambda's unsigned char
// matters: std::tolower is undefined for negative char values.
bool sameDigest(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// Nil and the empty string count as missing; a number or a table counts as present, even 0.
bool hasMember(const Value& entry, const char* name) {
    const Value& v = entry.get(name);
    return !v.isNil() && !(v.isString() && v.asString().empty());
}

}  // namespace

std::unique_ptr<ServerUpdate> ServerUpdate::start(std::weak_ptr<UpdateDelegate> delegate) {
    auto update = std::make_unique<ServerUpdate>(std::move(delegate));
    update->makeFolders();
    // The text first: a request that fails at once ends the update before it returns.
    if (auto shown = update->m_delegate.lock()) shown->setUpdateLabel(Language::getLocalString(STATUS_TEXT_KEY));
    update->requestRecord();
    return update;
}

ServerUpdate::ServerUpdate(std::weak_ptr<UpdateDelegate> delegate) : m_delegate(std::move(delegate)) {}

// Only sets the flag. A request already under way is not aborted here; its reply is dropped when
// it arrives.
void ServerUpdate::cancel() { m_cancelled = true; }

// The app version is part of the path, so data unpacked for one version is not in the folder
// another version uses.
std::string ServerUpdate::updateFolder() {
    return files().getWritablePath() + "update/" + velk::VelkDevice::getAppVersion() + "/";
}

std::string ServerUpdate::downloadFolder() { return files().getWritablePath() + "temp/"; }

bool ServerUpdate::isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The length 4 is needed to include the NUL character in the set; without it the string would
    // end before the NUL.
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

void ServerUpdate::makeFolders() const {
    const std::string writable = files().getWritablePath();
    // Parents stand before their children, so "update/" has been tried before the version folder
    // and its "res/". A failure is only logged and the update goes on.
    for (const std::string& folder : {writable + "update/", updateFolder(), updateFolder() + "res/", downloadFolder()})
        if (!files().isDirectoryExist(folder) && !files().createDirectory(folder))
            engine::logWarning("hot update: could not make the folder '", folder, "'");
}

void ServerUpdate::requestRecord() {
    StrelController::sendUpdateRecord("201");
    network::ServerManager::getUpdateInfo(
        [this, alive = m_alive.handle()](const Value& record) {
            // The handle comes first: once it has expired, m_cancelled belongs to a destroyed
            // object and must not be read.
            if (!alive.expired() && !m_cancelled) onRecord(record);
        },
        [this, alive = m_alive.handle()](const Value&) {
            if (!alive.expired() && !m_cancelled) onRecordFailed();
        });
}

// A missing record does not block the title scene: the delegate gets onUpdateEnd without an
// onUpdateBegin, and versions left by an earlier update are still read.
void ServerUpdate::onRecordFailed() {
    StrelController::sendUpdateRecord("202", "2", true);
    finish();
}

void ServerUpdate::onRecord(const Value& record) {
    StrelController::sendUpdateRecord("202", "1", true);
    const Value& tag = record.get("tag");
    if (!tag.isNil()) UserData::getInstance().setSysTag(tag.isString() ? tag.asString() : tag.toJsonText());
    // "contain" is a list of groups, each a list of entries, both counted from 1. Groups and
    // entries that are not tables are passed over.
    const Value& groups = record.get("contain");
    if (groups.isTable()) {
        for (size_t g = 1; g <= groups.length(); ++g) {
            const Value& group = groups.get(static_cast<double>(g));
            for (size_t i = 1; group.isTable() && i <= group.length(); ++i) {
                const Value& entry = group.get(static_cast<double>(i));
                if (!entry.isTable()) continue;
                const std::string type = entry.get("type").isString() ? entry.get("type").asString() : "";
                // Archives are only queued here, while settings take effect during the walk.
                // Settings therefore apply before the first download, and a later entry overrides
                // an earlier one.
                if (type == "filePath" && hasMember(entry, "value") && hasMember(entry, "md5") &&
                    UserData::getInstance().checkUpdateInfoList(entry.get("md5"))) {
                    const std::string md5 = entry.get("md5").asString();
                    if (!isPlainName(md5)) {
                        engine::logWarning("hot update: an archive's md5 is not a plain name; skipped");
                        continue;
                    }
                    m_downloads.push_back({entry.get("value").asString(), md5});
                } else if (type == "json" && hasMember(entry, "value")) {
                    StrelController::sendUpdateRecord("208");
                    applySettings(entry.get("value"));
                    StrelController::sendUpdateRecord("210");
                }
            }
        }
    }
    if (m_downloads.empty()) {
        StrelController::sendUpdateRecord("212");
        finish();
        return;
    }
    StrelController::sendUpdateRecord("211");
    StrelController::sendUpdateRecord("204");
    if (auto shown = m_delegate.lock()) shown->onUpdateBegin();
    downloadNext();
}

// The entry's value is itself JSON text, so it is decoded a second time with the bounded reader.
// Anything that is not an object leaves the settings alone.
void ServerUpdate::applySettings(const Value& jsonText) {
    if (!jsonText.isString()) return;
    auto decoded = network::decodeBoundedJson(jsonText.asString());
    if (!decoded || !decoded->isTable()) {
        engine::logInfo("hot update: a settings entry does not decode; ignored");
        return;
    }
    // Just 1 and 0 change the flag; a missing member or another number keeps the current value.
    if (auto sign = decoded->get("closeServerSign").toNumber()) {
        if (*sign == 1) UserData::getInstance().setCloseServerSign(true);
        else if (*sign == 0) UserData::getInstance().setCloseServerSign(false);
    }
    const Value& folder = decoded->get("folderName");
    if (folder.isString() && !folder.asString().empty()) {
        if (isPlainName(folder.asString())) MapFactory::getInstance()->setFolderName(folder.asString());
        else engine::logWarning("hot update: a level-file set name is not a plain name; ignored");
    }
}

// Handles the front of the queue; its reply removes that entry and calls this again. A failed
// archive is removed too, so it cannot hold up the ones behind it.
void ServerUpdate::downloadNext() {
    if (m_cancelled) return;
    if (m_downloads.empty()) {
        StrelController::sendUpdateRecord("212", {}, true);
        finish();
        return;
    }
    // A copy, because the reply comes after this function may have returned and still needs the
    // url's md5.
    const Download entry = m_downloads.front();
    engine::HttpClient::getInstance()->get(
        // An archive larger than everything it may unpack to cannot be applied: it is not held.
        entry.url, DOWNLOAD_TIMEOUT_SEC,
        static_cast<size_t>(velk::GameConfig::getInstance().getCount("unzip.maxTotalBytes", MAX_ARCHIVE_BYTES)),
        [this, alive = m_alive.handle(), entry](const engine::HttpResponse& reply) {
            if (alive.expired() || m_cancelled) return;
            const bool fetched = reply.statusCode >= 200 && reply.statusCode <= 206;
            if (!fetched) StrelController::sendUpdateRecord("206", {}, true);
            // The md5 is recorded only after a successful unpack, so a failed download or a wrong
            // digest does not mark the archive as applied.
            if (fetched && applyArchive(entry, reply.body)) UserData::getInstance().setUpdateInfoList(entry.md5);
            m_downloads.pop_front();
            downloadNext();
        });
}

bool ServerUpdate::applyArchive(const Download& entry, const std::string& bytes) {
    const std::string archive = downloadFolder() + entry.md5 + ".zip";
    const bool written = files().writeDataToFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), archive);
    StrelController::sendUpdateRecord("206", {}, true);
    if (!written) {
        engine::logWarning("hot update: could not write the archive '", archive, "'");
        return false;
    }
    if (!files().isDirectoryExist(updateFolder())) files().createDirectory(updateFolder());
    StrelController::sendUpdateRecord("207", {}, true);
    bool applied = false;
    // The digest is taken from the bytes in memory, while the unpack reads the file just written
    // from them.
    if (!sameDigest(engine::crypto::md5Hex(bytes), entry.md5)) {
        engine::logWarning("hot update: the archive of ", entry.md5, " does not match its digest; not applied");
    } else {
        applied = velk::Utils::unzipToDirectory(archive, updateFolder());
    }
    // The zip is removed whether or not it was applied, so "temp/" does not fill up with used
    // archives.
    files().removeFile(archive);
    return applied;
}

void ServerUpdate::finish() {
    if (m_ended || m_cancelled) return;
    // Set before the delegate is called, so a second finish(), even from inside onUpdateEnd,
    // reports nothing.
    m_ended = true;
    if (auto shown = m_delegate.lock()) shown->onUpdateEnd();
    readVersions();
}

// Runs at the end of updates without downloads too, so versions unpacked on an earlier start are
// picked up again. No file is the normal case before any update and is not logged.
void ServerUpdate::readVersions() {
    const std::string path = updateFolder() + "res/version.json";
    if (!files().isFileExist(path)) return;
    auto text = files().getStringFromFile(path);
    auto decoded = text ? network::decodeBoundedJson(*text) : std::nullopt;
    if (!decoded || !decoded->isTable()) {
        engine::logWarning("hot update: '", path, "' is not a JSON object; the versions stay");
        return;
    }
    // A missing or non-text member gives an empty string, and the checks below then keep the
    // version already set. Each version is handled on its own.
    auto versionOf = [&](const char* name) {
        const Value& v = decoded->get(name);
        return v.isString() ? v.asString() : std::string();
    };
    if (const std::string asset = versionOf("asset_version"); !asset.empty())
        UserData::getInstance().setAssetVersion(asset);
    if (const std::string map = versionOf("map_version"); !map.empty()) UserData::getInstance().setMapVersion(map);
}

}  // namespace app

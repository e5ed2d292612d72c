/*
 * Caches friends' pictures as files, refreshes friends' levels and hands share texts to the
 * device. Friend records live in UserData and are addressed by an index that starts at 1. The
 * friend helpers run their completion on early exits as well as after a reply, because
 * getFriendInfo counts completions to learn when the whole list is finished. An early exit runs it
 * before the helper returns, so callers must cope with both timings. Share results are instead
 * always deferred through the director.
 */
#include "app/network/ServerLocalHelpers.h"

#include <memory>
#include <vector>

#include "app/data/UserData.h"
#include "app/network/ServerCommands.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/Log.h"
#include "velk/GameActivity.h"
#include "velk/VelkDevice.h"

namespace app::network {

using engine::Value;

namespace {

// The uid becomes a file name, so separators and dots are refused: "../x" fails, "ab-12_c" passes.
// Lengths from 1 to 128 are accepted. The loop variable is unsigned because isalnum is undefined
// for negative char values.
bool isPlainName(const std::string& uid) {
    if (uid.empty() || uid.size() > 128) return false;
    for (unsigned char c : uid)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

Value friendAt(const Value& friends, int index) { return friends.get(static_cast<double>(index)); }

// Deferring the callback means it does not run inside the share call, so the caller can finish its
// own work first. An empty callback queues nothing.
void answerNextFrame(ServerLocalHelpers::ShareResult result, Value value) {
    if (!result) return;
    engine::Director::getInstance()->runOnMainThread(
        [result = std::move(result), value = std::move(value)] { result(value); });
}

}  // namespace

std::string ServerLocalHelpers::getAvatarImageFilePath(const std::string& uid) {
    if (!isPlainName(uid)) {
        engine::logWarning("avatar: refusing the account id '", uid, "' as a file name");
        return "";
    }
    auto cache = velk::GameActivity::getCachePath();
    if (!cache.success) return "";
    const std::string folder = cache.path + "/" + AVATAR_FOLDER;
    auto* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(folder) && !files->createDirectory(folder)) return "";
    return folder + "/" + uid + ".jpg";
}

void ServerLocalHelpers::getImage(const std::string& url, const std::string& uid, ImageDone done) {
    if (!done) done = [](bool) {};
    const std::string path = getAvatarImageFilePath(uid);
    if (path.empty()) {
        done(false);
        return;
    }
    engine::HttpClient::getInstance()->get(
        url, IMAGE_TIMEOUT_SEC, MAX_IMAGE_BYTES, [path, done = std::move(done)](const engine::HttpResponse& response) {
            // The file is written only after this test, so a failed download leaves an earlier
            // picture in place.
            const bool ok = response.succeeded && response.statusCode >= 200 && response.statusCode <= 206;
            if (!ok) {
                done(false);
                return;
            }
            std::vector<uint8_t> bytes(response.body.begin(), response.body.end());
            done(engine::FileUtils::getInstance()->writeDataToFile(bytes, path));
        });
}

void ServerLocalHelpers::getFriendLevel(int index, Done done) {
    if (!done) done = [] {};
    UserData& user = UserData::getInstance();
    const Value friendRecord = friendAt(user.getFriendsData(), index);
    if (user.getUserId().empty() || !friendRecord.isTable()) {
        done();
        return;
    }
    ServerCommands::requestFriendLevel(
        friendRecord.get("accountId"),
        [index, done](const Value& reply) {
            // The level is stored before done runs, so whoever waits on the completion already
            // reads the new value.
            UserData::getInstance().updateFriendLevel(index, reply.get("data").get("topLevel"));
            done();
        },
        [done](const Value&) { done(); });
}

void ServerLocalHelpers::getFriendImage(int index, Done done) {
    if (!done) done = [] {};
    UserData& user = UserData::getInstance();
    const Value friendRecord = friendAt(user.getFriendsData(), index);
    const std::string accountId = friendRecord.get("accountId").asString();
    const std::string path = getAvatarImageFilePath(accountId);
    if (!friendRecord.isTable() || path.empty()) {
        done();
        return;
    }
    // The path is stored before the download starts and the outcome is not passed on, so a stored
    // path does not prove that the picture is on disk.
    user.updateFriendAvatarImage(index, path);
    getImage(friendRecord.get("avatarUrl").asString(), accountId, [done](bool) { done(); });
}

void ServerLocalHelpers::getFriendInfo(PerFriend perFriend, Done done) {
    if (!done) done = [] {};
    const int count = static_cast<int>(UserData::getInstance().getFriendsData().length());
    if (count == 0 || !perFriend) {
        done();
        return;
    }
    // The counter starts at the full count, before the first call, because perFriend may complete
    // at once. With 3 friends it goes 3, 2, 1, 0 and done runs on the last step only; counting up
    // as friends are started would reach zero after the first.
    auto pending = std::make_shared<int>(count);
    for (int index = 1; index <= count; ++index) {
        // Each friend has its own flag, held by pointer so that copies of the completion share it.
        // A repeated completion then cannot stand in for another friend's.
        auto ran = std::make_shared<bool>(false);
        perFriend(index, [pending, ran, done] {
            if (*ran) return;  // a completion counts once
            *ran = true;
            if (--*pending == 0) done();
        });
    }
}

void ServerLocalHelpers::shareSheetFB(const std::string& link, const std::string& text, const std::string& title,
                                      const Value&, ShareResult result, const Value&) {
    // The link is required: without one nothing is shared, even when title or text is filled.
    if (link.empty()) {
        answerNextFrame(std::move(result), 0);
        return;
    }
    std::string message = title;
    // The blank is added only between filled parts, so title "Play" with no text becomes "Play"
    // plus a blank and the link.
    if (!text.empty()) message += (message.empty() ? "" : " ") + text;
    velk::VelkDevice::share(message.empty() ? link : message + " " + link);
    answerNextFrame(std::move(result), 1);
}

void ServerLocalHelpers::plimmShareFB(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d, const std::string& e, ShareResult result,
                                      const std::string& f) {
    std::string message;
    // Parts are joined in parameter order with f last; "a", "" and "b" give "a b" without a double
    // blank.
    for (const std::string* part : {&a, &b, &c, &d, &e, &f})
        if (!part->empty()) message += (message.empty() ? "" : " ") + *part;
    if (message.empty()) {
        answerNextFrame(std::move(result), 0);
        return;
    }
    velk::VelkDevice::share(message);
    answerNextFrame(std::move(result), 1);
}

Value ServerLocalHelpers::getConsumeVoucherData() { return Value(); }

}  // namespace app::network

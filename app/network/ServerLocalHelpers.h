// The helpers ServerProxy carries beside its commands (reached as
// ServerProxy::<name>): the avatar cache, the friends' levels and pictures,
// and the two share services of the another-try panel and the world map's
// debug button.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app::network {

class ServerLocalHelpers {
public:
    using Done = std::function<void()>;
    using ImageDone = std::function<void(bool saved)>;
    /// The share's result: 1 when the share was handed on, 0 when there was nothing to share.
    using ShareResult = std::function<void(const engine::Value& result)>;
    /// One friend's work: the friend's index (from 1) and the completion to run once.
    using PerFriend = std::function<void(int index, Done completion)>;

    static constexpr double IMAGE_TIMEOUT_SEC = 10;
    static constexpr size_t MAX_IMAGE_BYTES = 4 * 1024 * 1024;
    static constexpr const char* AVATAR_FOLDER = "FBUserIcon";

    /// The cache folder, "FBUserIcon/", the uid and ".jpg" (the folder made when missing);
    /// "" for a uid that is not a plain name (letters, digits, "-", "_").
    [[nodiscard]] static std::string getAvatarImageFilePath(const std::string& uid);
    /// Downloads `url` (GET, 10 s) into the uid's avatar file, bytes as they came; done(true)
    /// once the file is written, done(false) for any other outcome (nothing is written).
    static void getImage(const std::string& url, const std::string& uid, ImageDone done);
    /// "user/getLevel" for the friend's account id; data.topLevel becomes the friend's level.
    /// done runs after either outcome, and at once without a user id or such a friend.
    static void getFriendLevel(int index, Done done);
    /// Stores the friend's avatar path and downloads the friend's `avatarUrl` into it.
    static void getFriendImage(int index, Done done);
    /// Runs `perFriend` for every friend; done once all their completions ran (at once
    /// without friends).
    static void getFriendInfo(PerFriend perFriend, Done done);

    /// The another-try panel's share (link, text, title, n, result, m): the link is handed to
    /// the device's share; result gets 1 on the next frame, or 0 without a link.
    static void shareSheetFB(const std::string& link, const std::string& text, const std::string& title,
                             const engine::Value& n, ShareResult result, const engine::Value& m);
    /// The world map's debug share (five texts, result, a sixth text): shares the texts that
    /// are not empty; result gets 1, or 0 when all are empty.
    static void plimmShareFB(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                             const std::string& e, ShareResult result, const std::string& f);
    /// Nothing ever sets it: always nil.
    [[nodiscard]] static engine::Value getConsumeVoucherData();
};

}  // namespace app::network

/*
 * Shared building blocks for the tower popups: spine and button helpers, text and avatar choices
 * for ranking rows, and the steps that credit a reward. The functions keep no state of their own;
 * they read the player from UserData and work on the node, box or value passed in. Values that may
 * be malformed, such as image names, reward counts and error codes, are checked here and lead to a
 * fallback or a skipped entry. Crediting and redrawing are separate: creditTowerRewards changes
 * the amounts, and refreshTowerCounters then brings the screen's icons up to date.
 */
#include "app/towerscene/popupview/TowerPopupParts.h"

#include <cmath>
#include <cstdlib>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/BoxParts.h"
#include "app/GameScreen.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Utf8.h"
#include "engine/nodes/Sprite.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

// The json, atlas and png must share one base name. The result is null when the cache yields no
// spine, so test it before use. A time of 0.5 plays at half speed.
std::shared_ptr<velk::SkeletonNode> towerSpine(const std::string& name, float scale, float time) {
    auto spine = velk::SpineCache::getInstance()->getSpine(name + ".json", name + ".atlas", name + ".png", scale);
    if (spine) spine->setTimeScale(time);
    return spine;
}

// Both calls use track 0, so the loop waits for the first animation instead of mixing with it. The
// order matters: setAnimation drops whatever is queued on the track, the loop included if it were
// added earlier.
void playThenLoop(velk::SkeletonNode& spine, const std::string& first, const std::string& loop) {
    spine.setAnimation(0, first, false);
    spine.addAnimation(0, loop, true);
}

namespace {

bool plainFrameName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return false;
    for (char c : name) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, which is
        // undefined behaviour.
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// A leading # is not in plainFrameName's character set, so it is stripped for the check and kept
// in the result. Such names may not contain a slash, while plain paths may: "#a.png" and
// "dir/a.png" are returned as they are, whereas "#dir/a.png", "../a.png" and a non-string give the
// local avatar for the position.
std::string rowAvatar(const Value& img, int position) {
    if (img.isString()) {
        const std::string name = img.asString();
        if (name.size() > 1 && name.front() == '#' && name.find('/') == std::string::npos &&
            plainFrameName(std::string_view(name).substr(1)))
            return name;
        if (!name.empty() && name.front() != '#' && plainFrameName(name)) return name;
    }
    return FriendsData::getLocalAvatar(position);
}

std::string ownAvatar() {
    const std::string uid = UserData::getInstance().getUserId();
    char* end = nullptr;
    const long long id = std::strtoll(uid.c_str(), &end, 10);
    // strtoll stops at the first character it can't use, so "12ab" leaves end at 'a' and gets the
    // local avatar. An empty id needs its own test, because there end already points at the
    // terminator.
    if (uid.empty() || !end || *end != '\0') return FriendsData::getLocalAvatar(1);
    return FriendsData::getAvatarPathByID(id);
}

bool isOwnUser(const Value& user) {
    if (user.isNil()) return false;
    const std::string uuid = UserData::getInstance().getGameUUID();
    // Without the empty test, a player with no UUID yet would match rows whose user is empty too.
    return !uuid.empty() && user.asString() == uuid;
}

std::string cutName(const std::string& name, int n) { return utils::setString(engine::utf8::repaired(name), n); }

std::string fillFirst(std::string text, const std::string& value) {
    const size_t d = text.find("%d"), s = text.find("%s");
    // npos is the largest size_t, so min picks the earlier placeholder, or the only one present,
    // and stays npos when there is none. "Get %d of %s" with "5" becomes "Get 5 of %s".
    const size_t at = std::min(d, s);
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string chestDescText(const std::string& desc, double value) {
    static const std::string prefix = "CheckListPanelReward_0";
    return fillFirst(Language::getLocalString(prefix + desc), numberText(value));
}

std::string numberText(double n) {
    // NaN and infinities show as 0.
    if (!std::isfinite(n)) return "0";
    return Value::numberToText(n);
}

BoxBackground towerMedianFrame() {
    BoxBackground bg;
    bg.frame = BoxBackground::Frame{{"bg/frame_median_01.png", "bg/frame_median_02.png", "bg/frame_median_03.png",
                                     "bg/frame_median_04.png"},
                                    {664.f, 708.f},
                                    1.25f,
                                    {0.992f, 0.718f, 0.510f, 1.f}};
    return bg;
}

std::shared_ptr<engine::Node> towerRewardItem(const std::string& id, double count) {
    auto item = engine::Node::create();
    item->setName("item" + id);
    auto icon = engine::Sprite::create("#rankReward_" + id + ".png");
    icon->setName("icon");
    item->addChild(icon);
    // The label sits 15 below half the icon's height: an icon 80 high puts it at y = -55.
    auto label = utils::createLabel(utils::labelParams("x" + numberText(count), 25.f, engine::Color4B{106, 59, 27, 255},
                                                       {0.f, -icon->getContentSize().height / 2.f - 15.f}, item));
    label->setName("count");
    return item;
}

void playFittedOpen(PopupBox& box, float scale) {
    if (box.node) {
        // The opening starts at half the final scale and settles on it after a slight overshoot:
        // with 0.7 it grows from 0.35 to 0.7.
        box.node->setScale(0.5f * scale);
        box.node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(PopupBox::OPEN_SEC, scale)));
    }
    box.playLayerAnimation(true);
}

std::shared_ptr<UIButton> addTowerButton(PopupBox& box, const std::string& image, float y, const std::string& text,
                                         const uiMgr::OutlineColor& outline, std::function<void()> onTap,
                                         float textSize) {
    auto button = UIButton::create();
    button->setName("collect");
    button->setNormalImage(image);
    button->getMenuItem()->setPosition(0.f, y);
    box.node->addChild(button, 10);
    // onTap moves into the button's handler, so whatever it captures must stay valid as long as
    // the button can be tapped.
    button->setTouchFunc([onTap = std::move(onTap)](int, const std::shared_ptr<UIButtonItem>&) { onTap(); });
    setButtonText(*button, text, {.size = textSize, .outline = outline});
    return button;
}

std::optional<TowerTaskTable> readTowerTasks() { return PiggyTowerTables::loadTaskTable(15); }

// Returns how many entries were credited, not the sum of their counts. Nothing records that a
// reward was paid, so a second call with the same table credits it again.
int creditTowerRewards(const Value& rewardDetail) {
    if (!rewardDetail.isTable()) return 0;
    UserData& user = UserData::getInstance();
    int credited = 0;
    auto credit = [&](const std::string& key, const Value& count) {
        const auto id = PiggyTowerTables::wholeNumber(Value(key), 1);
        const auto n = count.toNumber();
        // Only whole counts from 1 to 1000000 pass. A bad entry is logged and skipped while the
        // others still count: with counts 5, 0 and 2.5 under valid ids, one is credited.
        if (!id || !n || !std::isfinite(*n) || std::floor(*n) != *n || *n < 1 || *n > 1000000) {
            engine::logWarning("tower reward: skipped ", key, " = ", count.toJsonText());
            return;
        }
        const Value item(*id);
        user.updateItemAmount(item, user.getItemAmount(item) + *n);
        ++credited;
    };
    // Item ids can arrive as text keys or as number keys, so both sets are walked; number keys
    // become text to share the same check.
    for (const auto& [key, count] : rewardDetail.textMembers()) credit(key, count);
    for (const auto& [key, count] : rewardDetail.numberMembers()) credit(Value::numberToText(key), count);
    return credited;
}

void refreshTowerCounters() {
    if (auto screen = Game::current().runningScreen()) {
        screen->updateDiamondIcon();
        screen->updateGoldIcon();
    }
}

std::optional<double> serverCode(const Value& failure) {
    // Local failures are negative and transport ones HTTP statuses; the server's codes are larger.
    const auto code = failure.get("data").get("code").toNumber();
    // The bound itself counts as a server code: 1000 is returned, 404 and -1 are not.
    if (!code || *code < 1000) return std::nullopt;
    return code;
}

void openNetworkWarning() {
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox("NetworkWarnning", scene);
}

}  // namespace app

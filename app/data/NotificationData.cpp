/*
 * Filters incoming notices, sorts the held ones by type and opens the forced-update box when a
 * newer version is required. The held notices and the ids of handled ones live in the player
 * record; this object adds the flag that a notice is showing. A notice enters through
 * addNotices(), is picked up by showNotice(), and leaves through closeNotices(), which marks its
 * id as handled so that it is not taken in again. Ids are compared as text throughout.
 */
#include "app/data/NotificationData.h"

#include <algorithm>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/data/UserData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {

// `ofRecords` tells whether the elements are notice records, whose "id" is taken, or bare ids.
std::vector<std::string> idTexts(const Value& list, bool ofRecords) {
    std::vector<std::string> texts;
    for (size_t i = 1; i <= list.length(); ++i) {
        const Value& item = list.get(static_cast<double>(i));
        texts.push_back(ofRecords ? item.get("id").asString() : item.asString());
    }
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> splitAtPoints(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t point = text.find('.', start);
        // On the last part `point` is npos, and substr cuts the oversized length at the end of the
        // text. "1.10" gives "1" and "10", and an empty text gives one empty part.
        parts.push_back(text.substr(start, point - start));
        if (point == std::string::npos) break;
        start = point + 1;
    }
    return parts;
}

}  // namespace

std::string NotificationData::appStoreUrl() {
    return velk::GameConfig::getInstance().getString("servers.appStoreUrl." + velk::VelkDevice::getPlatform());
}

NotificationData& NotificationData::getInstance() { return Game::current().notifications(); }

void NotificationData::openForceUpdate() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (scene->getChildByName(NotificationData::TIP_UPDATE_BOX)) {
        // Through the manager, so that its stack and dim layer let go of the box too.
        AdministrateFrame::getInstance()->removeBox(NotificationData::TIP_UPDATE_BOX, scene);
        scene->removeChildByName(NotificationData::TIP_UPDATE_BOX);
    }
    auto box = AdministrateFrame::getInstance()->newBox(NotificationData::FORCE_UPDATE_BOX, scene);
    // The cast gives null both for a box that was not made and for one of another type, so one
    // test covers both.
    auto* receiver = dynamic_cast<ConfirmCallbackReceiver*>(box.get());
    if (!receiver) {
        engine::logWarning("notice: ", NotificationData::FORCE_UPDATE_BOX, " could not be opened");
        return;
    }
    receiver->setConfirmCallback([this, alive = m_alive.handle()] {
        // The box may call back after this object is gone. The flag is then left alone, but the
        // store page still opens.
        if (!alive.expired()) setShow(false);
        velk::VelkDevice::openURL(appStoreUrl());
    });
}

// Changes the caller's list in place and returns that same list. What remains are the ids neither
// held nor handled, in their old order.
Value& NotificationData::screenNoticesIds(Value& ids) {
    UserData& user = UserData::getInstance();
    const auto held = idTexts(user.getAllNotifications(), true);
    const auto handled = idTexts(user.getWorkedNotifications(), false);
    Value kept = Value::array();
    // The result is built in a second list because `id` refers into `ids`, which must not change
    // during the walk.
    for (size_t i = 1; i <= ids.length(); ++i) {
        const Value& id = ids.get(static_cast<double>(i));
        if (contains(held, id.asString()) || contains(handled, id.asString())) continue;
        kept.push(id);
    }
    ids = std::move(kept);
    return ids;
}

void NotificationData::addNotices(const Value& notices) {
    if (!notices.isTable()) return;
    // Only handled ids are filtered out here; a notice that is already held is still passed on to
    // the player record.
    const auto handled = idTexts(UserData::getInstance().getWorkedNotifications(), false);
    Value fresh = Value::array();
    for (size_t i = 1; i <= notices.length(); ++i) {
        const Value& notice = notices.get(static_cast<double>(i));
        if (notice.isTable() && !contains(handled, notice.get("id").asString())) fresh.push(notice);
    }
    if (fresh.length() > 0) UserData::getInstance().addNotifications(fresh);
}

void NotificationData::closeNotices(const Value& id) {
    // Both steps belong together: the first takes the notice off the held list, the second makes
    // addNotices() refuse it when it comes again.
    UserData::getInstance().removeNotification(id);
    UserData::getInstance().addWorkedNotifications(id);
}

std::optional<std::array<Value, 4>> NotificationData::sortNotices() const {
    const Value& held = UserData::getInstance().getAllNotifications();
    if (held.length() == 0) return std::nullopt;
    // The flag alone does not block; the update box must also be open.
    if (isShow() && AdministrateFrame::getInstance()->hadBox(FORCE_UPDATE_BOX)) return std::nullopt;
    std::array<Value, 4> groups{Value::array(), Value::array(), Value::array(), Value::array()};
    // The position in this list is the group's index, so group 0 holds type "3", which
    // showNotice() treats as updates. A notice of any other type lands in no group, so all four
    // can be empty even though notices are held.
    static const char* types[] = {"3", "2", "4", "1"};
    for (size_t i = 1; i <= held.length(); ++i) {
        const Value& notice = held.get(static_cast<double>(i));
        for (size_t g = 0; g < groups.size(); ++g)
            if (notice.get("type").asString() == types[g]) groups[g].push(notice);
    }
    return groups;
}

// Parts are compared as numbers from the left, and the first difference decides. For "1.10"
// against "1.9" the ones are equal and 10 > 9 gives true, where a text comparison would put "1.10"
// first. Equal versions give false.
bool NotificationData::requiresNewerVersion(const std::string& required, const std::string& installed) {
    const auto wanted = splitAtPoints(required);
    const auto have = splitAtPoints(installed);
    for (size_t i = 0; i < wanted.size(); ++i) {
        auto a = Value::textToNumber(wanted[i]);
        auto b = i < have.size() ? Value::textToNumber(have[i]) : std::nullopt;
        if (!a || !b || *a == *b) continue;
        return *a > *b;
    }
    return false;
}

void NotificationData::showNotice() {
    auto groups = sortNotices();
    if (!groups) return;
    setShow(true);
    const Value& updates = (*groups)[0];
    if (updates.length() > 0) {
        // One update notice is dealt with per call, the first one held.
        const Value notice = updates.get(1);
        if (requiresNewerVersion(notice.get("extra").asString(), velk::VelkDevice::getAppVersion())) {
            openForceUpdate();
            return;
        }
        // The installed version already meets the notice, so nothing is shown: the flag is taken
        // back and the notice is closed as handled.
        setShow(false);
        closeNotices(notice.get("id"));
        return;
    }
    // Reached only when no update notice is held. The first group that is not empty ends the
    // search, in the order of types 2, 4, 1.
    for (size_t g = 1; g < groups->size(); ++g) {
        if ((*groups)[g].length() == 0) continue;
        engine::logDebug("notices held: ", (*groups)[g].toJsonText());
        return;
    }
}

}  // namespace app

/*
 * Carries the development switches into the entered garden scene. startSwitchedFriendVisit slides
 * the button in and hands the visit to a polling action on the scene, which waits for the saved
 * friend list, opens the strip and, after a second delay, taps the chosen cell. A flag in the
 * game's tables limits the visit to one a game, while the button is moved at each call.
 * applySwitchedGardenSeed works apart from this and fixes both random generators to one seed.
 */
#include "app/garden/dev/FriendVisitSwitch.h"

#include <cmath>
#include <string>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/data/UserData.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/data/GardenFriendsData.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "app/garden/story/GardenRandom.h"
#include "app/garden/story/StoryLanguage.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

constexpr int POLL_TAG = 6102;
constexpr float POLL_SEC = 0.25f;
constexpr int POLLS = 240;  // a minute for the friend list to come
// The tap waits out the strip's slide plus a tenth of a second, so the strip has come to rest when
// it is touched.
constexpr float TAP_AFTER_OPEN_SEC = GardenFriendsPanel::SLIDE_SEC + 0.1f;

struct FriendVisitSwitchState {
    bool started = false;  // once a game
};

/// The cell (from 0) the switch names among the strip's friends; -1 for none.
int chosenCell(const GardenFriendsPanel& strip, const std::string& visit) {
    const engine::Value& list = strip.anonFriendsList();
    const int friends = static_cast<int>(list.length());
    if (visit == "pigs") {
        // List positions count from 1 and cells from 0, hence the i - 1 below: the third friend is
        // cell 2.
        for (int i = 1; i <= friends; ++i) {
            const std::string id = list.get(static_cast<double>(i)).get("accountId").asString();
            if (GardenFriendsData::hasPigs(strip.anonFriendsEventInfo_BanishPig().get(id))) return i - 1;
        }
        engine::logWarning("gardenFriendVisit: no friend has pigs");
        return -1;
    }
    const auto n = readPlainNumber(visit);
    // The upper limit also covers an empty list: with 0 friends even "1" is refused. "2.5" fails
    // the floor test, and text that is no number gives no value at all.
    if (!n || *n != std::floor(*n) || *n < 1 || *n > friends) {
        engine::logWarning("gardenFriendVisit: names no listed friend: ", visit, " (", friends, " listed)");
        return -1;
    }
    return static_cast<int>(*n) - 1;
}

void visitWhenListed(GardenScene& scene, const std::string& visit) {
    // The scene owns the action and the action owns the lambda, so a shared pointer captured there
    // would keep the scene alive through itself.
    std::weak_ptr<GardenScene> weak = std::static_pointer_cast<GardenScene>(scene.getSharedPtr());
    // Shared because the count must outlast each run of the lambda, whose own captures are
    // constant.
    auto polls = std::make_shared<int>(0);
    auto poll = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(POLL_SEC), engine::CallFunc::create([weak, visit, polls] {
            auto garden = weak.lock();
            if (!garden) return;
            if (UserData::getInstance().getFriendsData().length() == 0) {
                if (++*polls >= POLLS) {
                    engine::logWarning("gardenFriendVisit: the friend list did not come");
                    garden->stopActionByTag(POLL_TAG);
                }
                return;
            }
            // Stopped before the strip is opened; otherwise the next poll, a quarter of a second
            // later, would open it again. A missing layer therefore also ends the visit without
            // another try.
            garden->stopActionByTag(POLL_TAG);
            auto ui = garden->getUILayer();
            auto strip = garden->getFriendsPanelLayer();
            if (!ui || !strip) return;
            ui->showFriendPanel();
            if (visit == "open") return;
            garden->runAction(engine::Sequence::create(
                engine::DelayTime::create(TAP_AFTER_OPEN_SEC), engine::CallFunc::create([weak, visit] {
                    // Scene and strip are looked up again because either may have gone during the
                    // delay.
                    auto again = weak.lock();
                    auto shown = again ? again->getFriendsPanelLayer() : nullptr;
                    if (!shown) return;
                    const int cell = chosenCell(*shown, visit);
                    if (cell < 0) return;
                    engine::logInfo("gardenFriendVisit: tapping friend ", cell + 1);
                    shown->onCellTouched(cell);
                })));
        })));
    // The tag lets the callback stop the poll without holding a pointer to the action it runs in.
    poll->setTag(POLL_TAG);
    scene.runAction(poll);
}

}  // namespace

bool gardenFriendsSwitched() {
    if (!velk::AppGameConfig::GetGardenFriends()) return false;
    // The fixed non-empty text makes the answer depend on the build alone. The switch itself is
    // tested first, so the warning about the build appears only when it is on.
    return !switchedPreviewFolder("gardenFriends", "true").empty();
}

void applySwitchedGardenSeed(GardenWorld& world) {
    const std::string value = switchedPreviewFolder("gardenSeed", velk::AppGameConfig::GetGardenSeed());
    if (value.empty()) return;
    const auto seed = readPlainNumber(value);
    // 4294967295 is the largest 32-bit unsigned number, so each accepted seed survives the casts
    // below unchanged; 4294967296 is refused.
    if (!seed || *seed != std::floor(*seed) || *seed < 0 || *seed > 4294967295.0) {
        engine::logWarning("gardenSeed: not a whole number from 0: ", value, "; ignored");
        return;
    }
    GardenFriendsData::getInstance().random().setFixedSeed(static_cast<uint32_t>(*seed));
    world.random().setFixedSeed(static_cast<uint32_t>(*seed));
}

// True means that the gardens are switched on, not that a visit began. An empty visit returns
// before the flag is set and so does not use up the one start.
bool startSwitchedFriendVisit(GardenScene& scene) {
    if (!gardenFriendsSwitched()) return false;
    if (auto ui = scene.getUILayer()) ui->moveFriendBtn(true);
    auto& state = Game::current().tables().get<FriendVisitSwitchState>();
    const std::string visit = velk::AppGameConfig::GetGardenFriendVisit();
    if (state.started || visit.empty()) return true;
    state.started = true;
    visitWhenListed(scene, visit);
    return true;
}

}  // namespace app

// The garden HUD's entry popup chain (checkAutoBox and its checks).
#include <cmath>

#include "app/Game.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/BvStageTable.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/UnlockLevels.h"
#include "app/data/DailySignData.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/guide/GardenGuideManager.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/GardenWorld.h"
#include "app/network/PublisherSdk.h"
#include "app/seams/GameServer.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace app {

namespace {

// Decides which one box, tutorial or sign-in gets its turn when a chain run starts. Each check
// returns true once it has taken the turn, and that stops the steps behind it; the daily sign-in
// comes last and needs isInit. Server, tutorial and popup callbacks hold the HUD weakly, since
// they can arrive after it has gone, while delayed steps run as actions on the HUD itself. Some
// state outlasts a single run: the due flag of the stage-up box in the game's run state, and the
// failed-request and sign-button flags in the HUD.
constexpr double HOUR_SEC = 3600;
constexpr int TIP_LOADING_Z = 1000;

}  // namespace

// A requested mission box or album returns before the chain, so no check runs in that call, even
// with isInit set.
void GardenSceneMapUi::checkAutoBox(const engine::Value& options) {
    const bool asked = options.isTable();
    if (asked && options.get("popDailymission").asBool()) {
        after(REQUESTED_BOX_DELAY_SEC, [this] { showDailyMissionBox(); });
        return;
    }
    if (asked && options.get("popAlbum").asBool()) {
        engine::Value album = engine::Value::table();
        album.set("isFromAlbum", true);
        album.set("level", options.get("level"));
        after(REQUESTED_BOX_DELAY_SEC, [this, album] { popNoteBook(album); });
        return;
    }
    // Stored before the checks, because checkVipPanel copies it to resume the chain after a
    // refusal with isInit still in place.
    m_chainOptions = options;
    // The order is the priority, and the checks have side effects: checkIsAddBvValue credits Bv,
    // for example. The short circuit keeps a later check from acting once an earlier one has the
    // turn.
    if (checkVipPanel() || checkUnLockBox() || checkIsAddBvValue() || checkGuideWhenEnter()) return;
    if (asked && options.get("isInit").asBool()) checkDailySignShow();
}

void GardenSceneMapUi::openStageUpBox() {
    auto& state = Game::current().runState();
    if (GardenGuideManager::getInstance().getGuideStatus()) {
        // The flag lives in the run state because the retry below ends with the HUD; checkVipPanel
        // of the next HUD finds it and opens the box.
        state.stageUpBoxDue = true;
        after(STAGE_UP_RETRY_SEC, [this] { openStageUpBox(); });
        return;
    }
    state.stageUpBoxDue = false;
    openBox(VIP_BOX);
}

bool GardenSceneMapUi::checkVipPanel() {
    // Comes before the Bv test: the stage was already raised when the box became due, so the Bv
    // may well lie below the new stage's mark.
    if (Game::current().runState().stageUpBoxDue) {
        openStageUpBox();
        return true;
    }
    UserData& user = m_world.user();
    const int stage = user.getUserVipLevel();
    const auto row = bvStage(stage);
    // At stage 3 the Bv is measured against the progress of row 3, and the request then asks for
    // stage 4. An unknown stage passes the turn on.
    if (!row || user.getCurrentBv() < row->progress) return false;
    // The top stage has nothing to grow into, and a refused request would be asked again at every
    // run, so that no later step ever had its turn.
    if (!bvStage(stage + 1) || m_gradeUpFailed) return false;
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    // Serves three cases: a failed request, a reply whose code is not "1", and no server at all.
    // The options are copied, as another run may overwrite m_chainOptions before the answer comes.
    auto failed = [weak, resume = m_chainOptions](const engine::Value&) {
        // Brings the Bv and the stage back in line with the server.
        if (auto* server = Game::current().gameServer()) server->initBvSystem([](const engine::Value&) {}, {});
        auto self = weak.lock();
        if (!self) return;
        // Must be set before the chain runs again, or that run would send the same request once
        // more.
        self->m_gradeUpFailed = true;
        // A server a stage ahead (a stage-up whose answer was lost) refuses every ask: the steps
        // behind this one, the entry's daily sign-in among them, still get their turn.
        self->checkAutoBox(resume);
    };
    // Takes its own copy of failed, which leaves the original free to be moved into the request
    // below.
    auto upgraded = [weak, failed](const engine::Value& reply) {
        if (!carriedOut(reply)) return failed(reply);
        // The record is updated even when the HUD has gone; only the top bar and the box need the
        // HUD.
        UserData& user = UserData::getInstance();
        // Restarts the hour count that checkIsAddBvValue reads.
        user.setLastUpgradeTime(utils::now());
        // A maxGrade that is missing or not a number keeps the present stage.
        user.setUserVipLevel(static_cast<int>(reply.get("data").get("maxGrade").toNumber().value_or(
            user.getUserVipLevel())));
        network::PublisherSdk::levelUp(user.getRoleInfo());
        user.setLife(MAX_LIFE_ASKED);
        if (auto self = weak.lock()) {
            self->updateTopBarBox();
            self->openStageUpBox();
        }
    };
    if (auto* server = m_world.server())
        server->bvGradeUp(stage + 1, std::move(upgraded), std::move(failed));
    else
        failed(offlineFailure());
    // True even without a server: failed has then already run the rest of the chain inside this
    // call, and false would make the caller run it a second time.
    return true;
}

// Looks one level ahead: with top level 29 it takes the first row for level 30. A row whose flag
// is set passes the turn on; the flag is only read here.
bool GardenSceneMapUi::checkUnLockBox() {
    UserData& user = m_world.user();
    const int next = user.getCurrentTopLevel() + 1;
    const UnlockRow* row = nullptr;
    for (const auto& candidate : UnlockLevels::rows())
        if (candidate.level == next) {
            row = &candidate;
            break;
        }
    if (!row || user.getUnLockSign(row->key())) return false;
    const engine::Value id = row->key();
    if (row->unLockType == "preview" || row->unLockType == "real") {
        after(UNLOCK_BOX_DELAY_SEC, [this, id] { openBox(UNLOCK_BOX, engine::Value::list({id})); });
        return true;
    }
    if (row->unLockType == "dailyMission") {
        std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
        after(UNLOCK_BOX_DELAY_SEC, [this, id, weak] {
            const engine::Value then = PopupCallbacks::wrap([weak] {
                // The raw pointer is enough inside, as the delayed action runs only while the HUD
                // lives.
                if (auto self = weak.lock())
                    self->after(DIG_AFTER_UNLOCK_SEC, [raw = self.get()] { raw->openBox(DAILY_MISSION_PANEL); });
            });
            openBox(UNLOCK_BOX, engine::Value::list({id, then}));
        });
        return true;
    }
    // A life buff shows nothing and sets no flag: while it is the next level's row, every run ends here.
    return row->unLockType == "lifeBuff";
}

bool GardenSceneMapUi::checkIsAddBvValue() {
    UserData& user = m_world.user();
    const auto row = bvStage(user.getUserVipLevel());
    const double online = row ? row->online : 0;
    const double last = user.getLastUpgradeTime();
    // Whole hours only. With last 2.5 hours ago and online 10, hours is 2, the Bv grows by 20 and
    // last moves on by 2 hours, leaving half an hour to count next time.
    const double hours = std::floor((utils::now() - last) / HOUR_SEC);
    // Returning before last is touched lets a part hour go on growing. A clock set back gives
    // negative hours and ends here too.
    if (hours < 1 || online <= 0) return false;
    // The part of an hour already run is carried over.
    user.setLastUpgradeTime(last + hours * HOUR_SEC);
    user.setCurrentBv(user.getCurrentBv() + online * hours);
    // The amount is already credited; the box receives it as its parameter.
    openBox(EARN_BV_BOX, engine::Value(online * hours));
    return true;
}

bool GardenSceneMapUi::checkGuideWhenEnter() {
    // During a story the turn passes on, so the daily sign-in can still follow.
    if (m_world.story()->isInStory()) return false;
    auto& guides = GardenGuideManager::getInstance();
    const int top = m_world.user().getCurrentTopLevel();
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    if (top == 1 && guides.checkHudGuideShow(TASK2_GUIDE).value_or(false)) {
        guides.setGuideStepCallBackById(TASK2_GUIDE, 1, [weak] {
            if (auto self = weak.lock()) self->popNoteBook();
        });
        // Step 2 closes the notebook that step 1 opened, then completes the first new quest, if
        // there is one.
        guides.setGuideStepCallBackById(TASK2_GUIDE, 2, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->closeNoteBook();
            auto* garden = self->m_world.model();
            auto* scene = self->m_world.scene();
            if (!garden || !scene) return;
            if (auto quest = garden->getFirstNewQuestId()) scene->completeQuest(*quest);
        });
        guides.setGuideStepCallBackById(TASK2_GUIDE, 3, [] {});
        return true;
    }
    if (top >= LEVEL_ALBUM_UNLOCK && guides.checkHudGuideShow(ALBUM_GUIDE).value_or(false)) {
        guides.setGuideStepCallBackById(ALBUM_GUIDE, 1, [weak] {
            engine::Value album = engine::Value::table();
            album.set("isFromAlbum", true);
            if (auto self = weak.lock()) self->popNoteBook(album);
        });
        return true;
    }
    return false;
}

void GardenSceneMapUi::checkDailySignShow() {
    // The common sign does not wait for the shop's state: a due one takes the one sign button.
    auto& daily = DailySignData::getInstance();
    if (daily.getIsDailySignUnlock() && !daily.getIsDailySign() && !m_signButtonMade) {
        makeSignButton("common", COMMON_SIGN_X);
        // The box opens by itself once a day, since openSignBox sets this mark; later entries that
        // day get just the button.
        if (!daily.getTodayOpenGarden()) openSignBox("common");
    }
    auto overlay = TipLoading::create();
    addChild(overlay, TIP_LOADING_Z);
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    TradeItem request;
    request.func = [](const engine::Value&, ServerReply ok, ServerReply fail) {
        if (auto* server = Game::current().gameServer())
            server->initBvSystem(std::move(ok), std::move(fail));
        else
            fail(offlineFailure());
    };
    // An isReceive of 1 records the Bv sign as done, even with the HUD gone. A 0 makes the button
    // if the sign is unlocked and no sign button was made before; other values do nothing.
    request.successCallback = [weak](const engine::Value& reply) {
        const engine::Value& data = reply.get("data");
        const engine::Value& received = data.get("isReceive");
        if (received.isNil()) return;  // the shop is not open: no data
        auto& daily = DailySignData::getInstance();
        if (received.asNumber() == 1) {
            daily.setIsBvDailySign();
            return;
        }
        auto self = weak.lock();
        if (!self || received.asNumber() != 0 || !daily.getIsBvDailySignUnlock() || self->m_signButtonMade) return;
        self->makeSignButton("bv", BV_SIGN_X);
        if (!daily.getTodayOpenGarden()) self->openSignBox("bv");
    };
    request.failCallback = [](const engine::Value& failure) {
        engine::logInfo("GardenSceneMapUi: the flower shop's state did not come (",
                        failure.get("data").get("message").asString(), ")");
    };
    overlay->queueTradeBegin({std::move(request)});
}

void GardenSceneMapUi::makeSignButton(const std::string& type, float x) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // A flag of its own is needed because the weak pointer empties once the button is removed, and
    // a second button could then be made.
    m_signButtonMade = true;
    auto button = makeButton("#daily_sign_icon.png", {x, screen.height - SIGN_FROM_TOP},
                             [this, type] { openSignBox(type); });
    button->setName("btnMixDailySign");
    m_btnMixDailySign = button;
}

void GardenSceneMapUi::openSignBox(const std::string& type) {
    // Set on a tap as well, so opening the box by hand also uses up the day's automatic opening.
    DailySignData::getInstance().setTodayOpenGarden();
    std::weak_ptr<GardenSceneMapUi> weak = std::static_pointer_cast<GardenSceneMapUi>(shared_from_this());
    engine::Value params = engine::Value::table();
    params.set("type", type);
    // The button goes when the box calls back, not when it opens, so until then it can be tapped
    // again.
    params.set("callBack", PopupCallbacks::wrap([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto button = self->m_btnMixDailySign.lock()) button->removeFromParent();
    }));
    openBox(SIGN_BOX, params);
}

}  // namespace app

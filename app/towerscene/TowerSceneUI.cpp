/*
 * Builds the tower's HUD and carries out what its buttons ask for. `create` adds the counters, the
 * lives bar, the button column and the season countdown; the trophy, test and hot-update buttons
 * and the network error box are added by separate calls. Taps on the rank and package buttons go
 * through `checkNetwork`, which opens the panel or a retry popup, while the rules open directly.
 * Button and timer closures that need the HUD hold it weakly, since the HUD owns them, and do
 * nothing once it is gone.
 */
#include "app/towerscene/TowerSceneUI.h"

#include <cctype>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/DevTools.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/JsonLimits.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {
// Counted from the right edge, so the button column keeps its margin on screens of different
// widths.
constexpr float COLUMN_FROM_RIGHT = 65.f;
constexpr float HP_BAR_X = 590.f;       // right of the diamond and star counters
constexpr float TOP_BAR_FROM_TOP = 50.f;
constexpr float HOT_UPDATE_TIMEOUT_SEC = 10.f;
constexpr int HOT_UPDATE_JSON_DEPTH = 32;

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

std::shared_ptr<VelkLabelTTF> addText(const std::string& text, float size, const engine::Vec2& at,
                                      const engine::Node::Ptr& parent) {
    // The centre anchor set below makes `at` the middle of the text, so the countdown stays
    // centred as its width changes.
    auto params = utils::labelParams(text, size, TowerSceneUI::TIME_COLOR, at, parent);
    params.anchor = engine::Vec2{0.5f, 0.5f};
    params.align = engine::TextHAlignment::CENTER;
    return utils::createLabel(params);
}
}  // namespace

// The parts are added here and not in a constructor because they use `shared_from_this`, which
// throws until a shared pointer owns the object.
std::shared_ptr<TowerSceneUI> TowerSceneUI::create(std::function<bool()> guideRunning) {
    auto ui = std::make_shared<TowerSceneUI>();
    ui->setName(NODE_NAME);
    ui->m_guideRunning = std::move(guideRunning);
    ui->showCoin();
    ui->showHP();
    ui->showBreakBtn();
    ui->showRankBtn();
    ui->showPackageBtn();
    ui->showExplainBtn();
    ui->showEndTime();
    return ui;
}

std::shared_ptr<UIButton> TowerSceneUI::addButton(const std::string& image, const engine::Vec2& at,
                                                  std::function<void()> tap) {
    return utils::createButton(image, at, std::move(tap), shared_from_this());
}

void TowerSceneUI::showCoin() {
    coinBox = CoinBox::create(std::vector<int>{CoinBox::DIAMOND, CoinBox::STAR});
    addChild(coinBox);
}

void TowerSceneUI::showHP() {
    // Its tap opens nothing here: the lives panels open on a garden HUD, which the tower has not.
    hpBar = HpBar::create();
    hpBar->setPosition(HP_BAR_X, screenSize().height - TOP_BAR_FROM_TOP);
    addChild(hpBar);
}

void TowerSceneUI::showBreakBtn() {
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    home = addButton("#home_btn_l.png", {70.f, 70.f}, [weak] {
        auto self = weak.lock();
        // While a guide runs the tap is ignored, so the player can't leave in the middle of it.
        // Without a `guideRunning` function the button works at any time.
        if (!self || (self->m_guideRunning && self->m_guideRunning())) return;
        self->leaveForGarden();
    });
    home->setName("home");
}

void TowerSceneUI::showRankBtn() {
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    const engine::Size screen = screenSize();
    // The column's three buttons stand 120 apart around 0.7 of the screen height: on a screen 1000
    // high, rank is at 810, package at 690 and explain at 570.
    auto button = addButton("#rankBtn.png", {screen.width - COLUMN_FROM_RIGHT, screen.height * 0.7f + 110.f}, [weak] {
        if (auto self = weak.lock()) self->checkNetwork(LEADERBOARD_PANEL, nullptr);
    });
    button->setName("rank");
    // Keeps the menu item inside the button, as `explain` does; `package` keeps the button itself.
    rank = button->getMenuItem();
}

void TowerSceneUI::showPackageBtn() {
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    const engine::Size screen = screenSize();
    package = addButton("#packageBtn.png", {screen.width - COLUMN_FROM_RIGHT, screen.height * 0.7f - 10.f}, [weak] {
        if (auto self = weak.lock()) self->checkNetwork(CHEST_PANEL, nullptr);
    });
    package->setName("package");
}

void TowerSceneUI::showExplainBtn() {
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    const engine::Size screen = screenSize();
    auto button = addButton("#explainBtn.png", {screen.width - COLUMN_FROM_RIGHT, screen.height * 0.7f - 130.f}, [weak] {
        // Opens without `checkNetwork`, so the rules can be read offline.
        if (auto self = weak.lock()) self->openOnScene(RULES_PANEL);
    });
    button->setName("explain");
    explain = button->getMenuItem();
}

std::string TowerSceneUI::closeTimeText() {
    return utils::conversionTime(static_cast<int64_t>(PiggyTowerData::getInstance().getCloseTime()));
}

void TowerSceneUI::showEndTime() {
    const engine::Size screen = screenSize();
    auto plate = engine::Sprite::create("#time_ui.png");
    // Anchored at its right edge and placed at the full screen width, the plate sits flush with
    // the side whatever its image's width.
    plate->setAnchorPoint({1.f, 0.5f});
    plate->setPosition(screen.width, 150.f);
    plate->setName("timePlate");
    addChild(plate);
    const engine::Size size = plate->getContentSize();
    auto clock = engine::Sprite::create("#time_img.png");
    clock->setPosition(size.width * 0.18f, size.height / 2.f);
    plate->addChild(clock);
    addText(Language::getLocalString("towerSceneUi_0001"), 25.f, {size.width * 0.6f, size.height * 0.68f}, plate);
    timeLabel = addText(closeTimeText(), 20.f, {size.width * 0.6f, size.height * 0.3f}, plate);

    // Bound to the HUD: it stops with it, and onExit stops it as well.
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    // The text is worked out afresh from the player record on each tick and not counted down here,
    // so a late or missed tick leaves no lasting error.
    schedule([weak](float) {
        if (auto self = weak.lock(); self && self->timeLabel) self->timeLabel->setString(closeTimeText());
    }, COUNTDOWN_SEC, COUNTDOWN_KEY);
    // Doubles as the sign that the timer is scheduled; `onExit` reads and clears it.
    endTime = COUNTDOWN_KEY;
}

// Can be called again, or on a HUD that isn't on stage: the cleared key skips the second
// `unschedule`, and the base `onExit` runs only while the node is running.
void TowerSceneUI::onExit() {
    if (endTime) unschedule(*endTime);
    endTime.reset();
    if (isRunning()) engine::Node::onExit();
}

void TowerSceneUI::updateGoldLabel() {
    if (coinBox) coinBox->updateGoldLabel();
}

void TowerSceneUI::updateDiamondLabel() {
    if (coinBox) coinBox->updateDiamondLabel();
}

void TowerSceneUI::goldCoinAnimation() {
    if (coinBox) coinBox->goldCoinAnimation();
}

void TowerSceneUI::diamondCoinAnimation() {
    if (coinBox) coinBox->diamondCoinAnimation();
}

void TowerSceneUI::openOnScene(const std::string& name, const engine::Value& params) {
    // With no running scene there is nothing to hold the popup, and the request is dropped.
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox(name, scene, params);
}

void TowerSceneUI::leaveForGarden() {
    if (auto screen = Game::current().runningScreen()) screen->runGardenScene({});
}

// Works in two rounds. A tap passes no `done`: online opens the panel, offline opens the retry
// popup. The popup's retry comes back here with a `done` that carries the answer to the popup, so
// a second failure reports false and doesn't stack another popup on the first.
void TowerSceneUI::checkNetwork(const std::string& panel, const std::function<void(bool)>& done) {
    // A false status is the online case here: this branch answers true and opens the panel.
    if (!utils::getInternetConnectionStatus()) {
        // The waiting popup gets its answer before the panel opens on the scene.
        if (done) done(true);
        openOnScene(panel);
        return;
    }
    if (done) {
        done(false);
        return;
    }
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    engine::Value params = engine::Value::table();
    // `completion` is the popup's own callback, handed over when it asks for a retry. It is called
    // with true or false once the check has run, but not at all if the HUD is gone by then.
    params.set("oneBack", PopupCallbacks::wrapWithArgument([weak, panel](const engine::Value& completion) {
                   auto self = weak.lock();
                   if (!self) return;
                   self->checkNetwork(panel, [completion](bool online) {
                       PopupCallbacks::call(completion, engine::Value(online));
                   });
               }));
    // The give-up leaves for the garden and never answers.
    params.set("finalBack", PopupCallbacks::wrapWithArgument([weak](const engine::Value&) {
                   if (auto self = weak.lock()) self->leaveForGarden();
               }));
    openOnScene(RETRY_POPUP, params);
}

std::shared_ptr<UIButton> TowerSceneUI::showTrophyBtn(float x, float y) {
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    auto button = addButton("#rewardBtn.png", {x, y}, [weak] {
        // The gallery is opened on the HUD itself, not on the running scene as `openOnScene` would
        // do.
        if (auto self = weak.lock()) AdministrateFrame::getInstance()->newBox(GALLERY_PANEL, self);
    });
    button->setName(TROPHY_BUTTON);
    return button;
}

engine::Node::Ptr TowerSceneUI::showActivityTime() {
    auto node = engine::Node::create();
    addChild(node);
    return node;
}

std::shared_ptr<UIButton> TowerSceneUI::testBox() {
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    auto button = addButton("#lv_item_unlock_img.png", {screenSize().width - COLUMN_FROM_RIGHT, 480.f}, [weak] {
        if (auto self = weak.lock()) self->openOnScene(TEST_LAUNCHER);
    });
    button->setScale(1.5f);
    button->setName(TEST_BUTTON);
    return button;
}

// Shows a box whose button retries until the tap numbered ERROR_BOX_GIVE_UP_TAP, which gives up
// instead. If that were 3, taps one and two would call `retry`, and tap three would change the
// texts and call `giveUp`. The count isn't raised after that, so further taps give up again.
void TowerSceneUI::ShowTowerNetworkErrorBox(std::function<void()> retry, std::function<void()> giveUp) {
    const engine::Size screen = screenSize();
    auto frame = engine::Sprite::create("#TowerNetwork.png");
    frame->setPosition(screen.width / 2.f, screen.height / 6.f + 100.f);
    frame->setName("networkErrorBox");
    addChild(frame);
    const engine::Size size = frame->getContentSize();
    auto message = addText(Language::getLocalString("towerSceneUi_0002"), 25.f, {size.width / 2.f, size.height * 0.65f}, frame);
    message->setMaxLineWidth(size.width * 0.9f);
    // The count belongs to the HUD, not to the box, so each new box has to start it from zero.
    m_errorBoxTaps = 0;
    std::weak_ptr<TowerSceneUI> weak = std::static_pointer_cast<TowerSceneUI>(shared_from_this());
    std::weak_ptr<VelkLabelTTF> weakMessage = message;
    // The closure needs the button that is still being made, so it captures this holder, which is
    // filled once `createButton` has returned. The pointer inside is weak, so the button doesn't
    // own itself through its closure.
    auto button = std::make_shared<std::weak_ptr<UIButton>>();
    auto made = utils::createButton("#common_btn_red.png", {size.width / 2.f, size.height * 0.2f},
                                    [weak, weakMessage, button, retry = std::move(retry), giveUp = std::move(giveUp)] {
        auto self = weak.lock();
        if (!self) return;
        if (self->m_errorBoxTaps + 1 < ERROR_BOX_GIVE_UP_TAP) {
            // Counted before `retry` runs: if that shows a new box, the box's reset to zero stands
            // and isn't raised afterwards.
            ++self->m_errorBoxTaps;
            if (retry) retry();
            return;
        }
        if (auto label = weakMessage.lock()) label->setString(Language::getLocalString("towerSceneUi_0003"));
        if (auto own = button->lock()) utils::setButtonText(own, Language::getLocalString("towerSceneUi_0004"), 25.f);
        if (giveUp) giveUp();
    }, frame);
    *button = made;
    made->setName("retry");
    utils::setButtonText(made, Language::getLocalString("towerSceneUi_0005"), 25.f);
}

// The name becomes part of a file path and a request address, so dots and slashes are refused:
// "tower_1" passes, "../tower" and "a/b" don't.
bool TowerSceneUI::isPlainModuleName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

#ifdef FG_DEV_TOOLS

// Returns the path written, or an empty string when a check or the write fails. The checks come
// before the write, so a refused reply leaves an earlier file as it was.
std::string TowerSceneUI::storeHotUpdate(const std::string& moduleName, long status, const std::string& body) {
    if (!isPlainModuleName(moduleName)) {
        engine::logWarning("hotUpdate: \"", moduleName, "\" is not a plain data-file name; refused");
        return {};
    }
    // Accepts 200 to 206 inclusive; a 304 or 404 is refused even if it has a body.
    if (status < 200 || status > 206) {
        engine::logWarning("hotUpdate: ", moduleName, " answered status ", status, "; nothing written");
        return {};
    }
    std::string why;
    const engine::JsonLimits limits{HOT_UPDATE_MAX_BYTES, HOT_UPDATE_JSON_DEPTH};
    // Parsed as a test, with limits on size and nesting; what gets written is the body as
    // received.
    if (!engine::parseJsonWithin(body, &why, limits)) {
        engine::logWarning("hotUpdate: ", moduleName, " is not data this game reads (", why, "); nothing written");
        return {};
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + HOT_UPDATE_FOLDER + moduleName + HOT_UPDATE_EXTENSION;
    if (!files->writeStringToFileAtomically(body, path)) return {};
    // Data files are read afresh at each use: the next read by this name meets the new file.
    engine::logInfo("hotUpdate: ", moduleName, " written to ", path);
    return path;
}

std::shared_ptr<UIButton> TowerSceneUI::hotUpdate(const std::string& moduleName) {
    if (!DevTools::active()) return nullptr;
    if (!isPlainModuleName(moduleName)) {
        engine::logWarning("hotUpdate: \"", moduleName, "\" is not a plain data-file name; no button");
        return nullptr;
    }
    // Captures the name and not the HUD, so a reply that arrives after the HUD has gone is still
    // stored.
    auto button = addButton("#lv_item_unlock_img.png", {screenSize().width - COLUMN_FROM_RIGHT, 300.f}, [moduleName] {
        // Asked for at each tap, so the host may be set after the button was made; without one the
        // tap does nothing.
        const std::string base = DevTools::hostBase();
        if (base.empty()) return;
        engine::HttpClient::getInstance()->get(
            base + HOT_UPDATE_PATH + moduleName + HOT_UPDATE_EXTENSION, HOT_UPDATE_TIMEOUT_SEC, HOT_UPDATE_MAX_BYTES,
            [moduleName](const engine::HttpResponse& reply) {
                // Tested ahead of the status, so that an oversized reply is logged with its real
                // reason.
                if (reply.error.rfind(engine::HttpClient::BODY_TOO_LARGE, 0) == 0) {
                    engine::logWarning("hotUpdate: ", moduleName, " is over ", HOT_UPDATE_MAX_BYTES, " bytes; refused");
                    return;
                }
                storeHotUpdate(moduleName, reply.statusCode, reply.body);
            });
    });
    button->setScale(1.2f);
    button->setName("hotUpdate");
    return button;
}

#else

// Keeps the call valid in builds without the developer tools; callers have to expect null in
// either build.
std::shared_ptr<UIButton> TowerSceneUI::hotUpdate(const std::string&) { return nullptr; }

#endif

}  // namespace app

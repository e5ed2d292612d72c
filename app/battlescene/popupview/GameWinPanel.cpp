/*
 * Writes a win into the player's data, then draws it and waits for a tap. create keeps that order,
 * because the gold label prints the sum that recordWin worked out. The nodes are put together
 * before the panel enters a scene, while touch, the top bar and sound wait for onEnter. The
 * isAntion flag links both ends: recordWin raises it when a new level opens, and onContinue reads
 * it on the way to the garden.
 */
#include "app/battlescene/popupview/GameWinPanel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/AnalyticsLog.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/io/UserDefault.h"
#include "velk/GameTracker.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

using engine::Value;

namespace {

// Looks up the running screen at the moment of the call, as onContinue may get here a second after
// the tap. Without a screen nothing happens.
void toGarden() {
    Value params = Value::table();
    params.set("isNormalWin", true);
    if (auto screen = Game::current().runningScreen()) screen->runGardenScene(params);
}

// The three files of a skeleton share one base path, so "star_win/welldone" stands for its .json,
// .atlas and .png.
std::shared_ptr<velk::SkeletonNode> skeleton(const std::string& base, float scale) {
    return velk::SpineCache::getInstance()->getSpine(base + ".json", base + ".atlas", "#" + base + ".png", scale);
}

}  // namespace

std::shared_ptr<GameWinPanel> GameWinPanel::create(const Value& params, bool albumMode) {
    auto panel = std::make_shared<GameWinPanel>();
    panel->setName("GameWinPanel");
    const double level = params.get("level").asNumber(1);
    // Casting a double that does not fit an int is undefined, so the range is tested first. 0, a
    // negative number, NaN or anything above 1e9 becomes level 1; 2.7 becomes 2.
    panel->m_level = level >= 1 && level <= 1e9 ? static_cast<int>(level) : 1;
    panel->m_star = params.get("star").asNumber();
    panel->m_score = params.get("score").asNumber();
    panel->recordWin();
    panel->build(albumMode);
    return panel;
}

// The order matters: the tracker reports the current level before it may advance below, and the
// top level is read again after the star and score are stored.
void GameWinPanel::recordWin() {
    auto& user = UserData::getInstance();
    network::ServerDot::dotPlayLevelWinAnim(m_level);
    // Tested before this win's star and score go in.
    user.setStopBack(user.getCurrentTopLevel() == 0);
    user.setLife(user.getLife() + 1);
    velk::GameTracker::trackProgression("game", "Day" + std::to_string(user.getUserFirstPlayGame()),
                                        std::to_string(user.getCurrentLevel()), 2);
    user.updateLevelStar(m_level, m_star);
    user.updateLevelScore(m_level, m_score);
    double gold = user.getWinGoldIcon() + GOLD_PASS_LEVEL;
    // Emptied as soon as it is read, so the next win does not pay the same gold again.
    user.setWinGoldIcon(0);
    // Carries the sum before rounding. With 12.5 collected and 50 for the level, the event says
    // 62.5 while the player is paid 62.
    nlohmann::json event = {{"item_id", "gold"}, {"level", m_level}, {"item_count", gold}};
    velk::GameTracker::logFirebaseEvent("GameWinNormal", event.dump(), 322);
    const int top = user.getCurrentTopLevel();
    engine::UserDefault::getInstance()->setIntegerForKey(PUSH_TOWER_KEY, top);
    // Moves on only when the top level has caught up with the current one and a higher level
    // exists. With top 7, current 7 and click level 7 of 100, both become 8. Replaying an old
    // level with top 7 and current 8 changes nothing, and neither does a click level that is
    // already the highest.
    if (top >= user.getCurrentLevel() && MapFactory::getInstance()->getMaxLevel() > user.getClickLevel()) {
        user.setIsAntion(true);
        user.setCurrentLevel(top + 1);
        user.setClickLevel(user.getCurrentLevel());
        // The rating prompt would stand here; its test never passes.
    }
    gold = std::floor(gold);
    user.addGoldCoin(gold);
    if (gold > 0) {
        Value state = Value::table();
        state.set("action", "level_complete");
        state.set("coin", "sliverCoin");
        state.set("name", "currency_gain");
        state.set("amount", std::to_string(static_cast<long long>(gold)));
        AnalyticsLog::playerState(state);
    }
    // Kept for the label in build and for gold().
    m_gold = gold;
    user.setLastLostLevel(0);
}

void GameWinPanel::build(bool albumMode) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(screen.width / 2, screen.height / 2);
    setContentSize(screen);

    auto dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, DIM_FROM});
    dim->setName("dim");
    addChild(dim, 0);
    // The dimming starts darker and eases off, from opacity 150 to 100.
    dim->runAction(engine::FadeTo::create(DIM_SEC, DIM_TO));

    auto welldone = skeleton("star_win/welldone", 0.5f);
    welldone->setName("welldone");
    welldone->setPosition(centre.x, centre.y - WELLDONE_BELOW_CENTRE);
    welldone->setAnimation(0, "appear", false);
    // Queued behind "appear" on the same track, so the loop begins when the entrance ends.
    welldone->addAnimation(0, "loop", true);
    addChild(welldone, 1);

    // Holds what grows in together: the coin, the gold number and the album piece. Their positions
    // count from the middle of the screen.
    m_centre = engine::Node::create();
    m_centre->setName("centre");
    m_centre->setPosition(centre);
    addChild(m_centre, 3);

    auto reza = skeleton("star_win_reza/reza_welldone", 0.8f);
    reza->setName("reza");
    reza->setPosition(screen.width * 0.15f, screen.height * 0.2f);
    reza->setAnimation(0, "run1", false);
    reza->addAnimation(0, "loop", true);
    addChild(reza, 2);

    auto flower = skeleton("star_win_flower/well_done_flower", 3.f);
    flower->setName("flower");
    flower->setPosition(centre);
    flower->setTimeScale(2.f);
    flower->setAnimation(0, "run1", false);
    addChild(flower, 4);

    auto coin = engine::Sprite::create("#coin_gold.png");
    coin->setName("coin");
    coin->setPosition(-40.f, -GOLD_BELOW_CENTRE);
    m_centre->addChild(coin);
    utils::LabelParams number;
    number.text = std::to_string(static_cast<long long>(m_gold));
    number.size = 40.f;
    number.x = 10.f;
    number.y = -GOLD_BELOW_CENTRE;
    number.anchor = engine::Vec2(0.f, 0.5f);
    number.self = m_centre;
    utils::createLabel(number)->setName("gold");

    utils::LabelParams tap;
    tap.text = Language::getLocalString("UpdateScene_00005");
    tap.size = 45.f;
    tap.color = engine::Color4B{255, 255, 255, 255};
    tap.x = screen.width / 2;
    tap.y = CONTINUE_ABOVE_BOTTOM;
    // shared_from_this needs an owning shared pointer, so build can't be moved into the
    // constructor.
    tap.self = shared_from_this();
    tap.z = 5;
    utils::createLabel(tap)->setName("continue");

    // Shrunk to nothing before the first frame, then grown slightly past full size and back. The
    // album piece is added afterwards but grows along, being a child of the same node.
    m_centre->setScale(0.f);
    m_centre->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(GROW_SEC, 1.f)));
    if (!albumMode) addAlbumPiece();
}

// Searches the album for a photo with a piece that belongs to this level and shows the first one
// found. A missing or malformed file, photo or entry is passed over, so the win panel just appears
// without a piece.
void GameWinPanel::addAlbumPiece() {
    const auto album = utils::json2lua("json/album.json");
    if (!album || !album->is_object()) return;
    std::vector<std::pair<int, nlohmann::json>> photos;
    for (const auto& [id, photo] : album->items()) {
        auto number = Value::textToNumber(id);
        if (!number) continue;
        // The photo number is the id less the base: 900004 is photo 4. Ids outside 1 to
        // NUM_ALBUM_PHOTO are dropped.
        const int n = static_cast<int>(*number) - ALBUM_PHOTO_BASE;
        if (n >= 1 && n <= NUM_ALBUM_PHOTO && photo.is_object()) photos.emplace_back(n, photo);
    }
    // Puts the photos in number order, so that if two of them name the same level the lower one
    // wins.
    std::sort(photos.begin(), photos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, photo] : photos) {
        const auto pieces = photo.find("piece");
        if (pieces == photo.end() || !pieces->is_array()) continue;
        for (size_t i = 0; i < pieces->size(); ++i) {
            // The type is tested first because get<double>() throws on an entry that is not a
            // number.
            if (!(*pieces)[i].is_number() || (*pieces)[i].get<double>() != m_level) continue;
            // Pictures count from 1. If photo 4 has the pieces [5, 12, 20], winning level 12 shows
            // "#album_piece_4_2.png" in the frame "#album_bg_frame_2.png".
            const std::string index = std::to_string(i + 1);
            // The level scene keeps no album sheet; the garden loads it too, so it is loaded once.
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ALBUM_SHEET);
            auto piece = engine::Sprite::create("#album_piece_" + std::to_string(n) + "_" + index + ".png");
            piece->setName("albumPiece");
            piece->setPosition(ALBUM_RIGHT_OF_CENTRE, 0.f);
            m_centre->addChild(piece, 1);
            auto frame = engine::Sprite::create("#album_bg_frame_" + index + ".png");
            frame->setName("albumFrame");
            frame->setPosition(ALBUM_RIGHT_OF_CENTRE, 0.f);
            m_centre->addChild(frame, 2);
            return;
        }
    }
}

void GameWinPanel::onEnter() {
    PopupView::onEnter();
    // Set on every entry, ahead of the guard, because onExit clears it every time. The listener,
    // top bar and win sound below belong to the first entry only.
    engine::UserDefault::getInstance()->setBoolForKey(OPEN_KEY, true);
    if (std::exchange(m_entered, true)) return;
    // Listens once it stands in the scene: the level may add it after the hatchlings' show.
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // Returning true claims the touch. Without it onTouchEnded would not be called, and swallowing
    // would not keep the touch from the nodes below.
    m_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    m_listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onContinue(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    auto bar = TopBarBox::create({TOP_BAR_ITEM_GOLD, TOP_BAR_ITEM_STAR}, false);
    bar->setName("topBar");
    addChild(bar, 6);
    auto* sound = velk::SoundPlayer::getInstance();
    sound->playEffect("game_battle_win");
    sound->stopBackgroundMusic();
}

void GameWinPanel::onExit() {
    engine::UserDefault::getInstance()->setBoolForKey(OPEN_KEY, false);
    auto* sound = velk::SoundPlayer::getInstance();
    // Cuts off the win sound too, if it is still playing.
    sound->stopAllEffects();
    sound->stopBackgroundMusic();
    PopupView::onExit();
}

void GameWinPanel::onContinue() {
    // Copied out of the member, because toGarden may replace the scene before the last line here
    // uses the level, and the delayed callback can do without the panel pointer.
    const int level = m_level;
    if (level < MapFactory::getInstance()->getMaxLevel()) {
        runAction(engine::Sequence::create(engine::DelayTime::create(RETURN_DELAY_SEC),
                                           engine::CallFunc::create([level] {
                                               auto& user = UserData::getInstance();
                                               // After these four levels the flag is traded for
                                               // showNextlevel, before the garden is opened. After
                                               // other levels isAntion stays as recordWin left it.
                                               if ((level == 1 || level == 2 || level == 3 || level == 24) &&
                                                   user.getIsAntion()) {
                                                   user.setIsAntion(false);
                                                   user.showNextlevel = true;
                                               }
                                               toGarden();
                                           })));
    } else {
        toGarden();
    }
    // Sent right after the tap in both cases, so below the highest level it goes out before the
    // delay has run.
    network::ServerDot::dotPlayLevelNextAnim(level);
}

void GameWinPanel::checkUnLockBox(int, const std::function<void()>& callback) {
    // Calling an empty std::function throws, hence the test.
    if (callback) callback();
}

}  // namespace app

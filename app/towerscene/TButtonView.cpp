/*
 * Builds the floor buttons, the player's marker and the gift boxes on the tower map and routes
 * touches to them. build fills btn in floor order, so floor n sits at index n - 1, and derives the
 * marker's resting points from the buttons' rectangles. One listener serves the floors and keeps
 * the pressed one in m_pressed between touch events. Each gift has its own listener, which opens a
 * popup whose callback ends in onCallBack. With FG_DEV_TOOLS defined, scheduleStart also polls a
 * development host for gift layouts and applies them to the standing map.
 */
#include "app/towerscene/TButtonView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/DevTools.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/towerscene/TowerLevelLayout.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/io/HttpClient.h"
#include "engine/io/JsonLimits.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app {

namespace {
// Floors are added at 31 - 2 * floor, so floor 1 lies at 29 and floor 2 at 27: a lower floor
// covers the next one up, and one z value stays free between neighbours.
constexpr int FLOOR_Z_BASE = 31;
constexpr float GIFT_TIME_SCALE = 2.f;
constexpr int GIFT_PAUSE_MIN_SEC = 1, GIFT_PAUSE_MAX_SEC = 5;
// In the gift's own coordinates this reaches 50 to either side of its origin, from 10 below it to
// 90 above.
const engine::Rect GIFT_TOUCH_RECT(-50.f, -10.f, 100.f, 100.f);
constexpr const char* GUIDE_CHILDREN[] = {"bird", "labelBg", "hand"};
}  // namespace

std::shared_ptr<TButtonView> TButtonView::create(int state, const std::shared_ptr<engine::ScrollView>& scrollView,
                                                 uint32_t seed) {
    auto view = std::make_shared<TButtonView>();
    view->m_scrollView = scrollView;
    view->m_random.seed(seed);
    // The marker reaches the buttons weakly: the map owns the marker.
    view->m_self = view;
    // m_self must be set by now, since build copies it into callbacks and listeners; copies of an
    // empty pointer would make them do nothing.
    view->build(state);
    return view;
}

// A floor out of range takes the nearest valid one. Where a table has no row for the floor, the
// config keeps its defaults for that part.
TowerTextConfig TButtonView::TextConfig(int floor) {
    const auto& images = TowerLevelLayout::textImage();
    const auto& positions = TowerLevelLayout::textPos();
    const auto i = static_cast<size_t>(std::clamp(floor, 1, TowerLevelLayout::floorCount()) - 1);
    TowerTextConfig config;
    if (i < images.size()) config.png = images[i];
    if (i < positions.size()) {
        config.x = positions[i].x;
        config.y = positions[i].y;
        config.scale = positions[i].scale;
    }
    return config;
}

// anim and starsPng are indexed by star count and need entries for 0 to 3; a count of 5 is treated
// as 3. The offsets are looked up by floor instead.
TowerStarsConfig TButtonView::starsConfig(int floor, int stars) {
    const auto count = static_cast<size_t>(std::clamp(stars, 0, 3));
    const auto& offsets = TowerLevelLayout::stars();
    const auto i = static_cast<size_t>(std::clamp(floor, 1, TowerLevelLayout::floorCount()) - 1);
    TowerStarsConfig config;
    config.json = TowerLevelLayout::json;
    config.atlas = TowerLevelLayout::atlas;
    config.spinePng = TowerLevelLayout::spinePng;
    config.scaleTime = TowerLevelLayout::scaleTime;
    config.isLoop = TowerLevelLayout::isLoop;
    config.anim = TowerLevelLayout::anim()[count];
    config.starsPng = TowerLevelLayout::starsPng()[count];
    if (i < offsets.size()) {
        config.x = offsets[i].x;
        config.y = offsets[i].y;
        config.scale = offsets[i].scale;
    }
    return config;
}

// The rectangle is centred on the button's position in the map's coordinates, the space the touch
// listener tests in. A 100 by 80 button at scale 0.5 placed at (200, 300) gives 50 by 40 from
// (175, 280). It is a snapshot, so it must be taken again after a change of position, scale or
// size.
void TButtonView::setLevelRect(TowerLevelButton& button) {
    const engine::Size size = button.getBtnContentSize();
    const float w = size.width * button.getScaleX();
    const float h = size.height * button.getScaleY();
    const engine::Vec2 at = button.getPosition();
    button.setRect(at.x - w / 2.f, at.y - h / 2.f, w, h);
}

// Floors count from 1, so 0 and anything past the last button give null.
std::shared_ptr<TowerLevelButton> TButtonView::floorButton(int floor) const {
    if (floor < 1 || static_cast<size_t>(floor) > btn.size()) return nullptr;
    return btn[static_cast<size_t>(floor - 1)];
}

void TButtonView::build(int state) {
    PiggyTowerData& tower = PiggyTowerData::getInstance();
    const int top = tower.getTopLevel();
    movePanel = TMovePanel::create(TowerLevelLayout::avatars());
    movePanel->init();
    addChild(movePanel, MARKER_Z);
    // The marker asks for a button when it needs one, because btn is still empty at this point.
    movePanel->floorButton = [weakView = m_self](int floor) -> std::shared_ptr<TowerLevelButton> {
        auto view = weakView.lock();
        return view ? view->floorButton(floor) : nullptr;
    };

    std::weak_ptr<TMovePanel> weakMarker = movePanel;
    std::weak_ptr<engine::ScrollView> weakScroll = m_scrollView;
    const auto& levels = TowerLevelLayout::levels();
    const auto& looks = TowerLevelLayout::levelImage();
    std::vector<engine::Vec2> markerPoints{engine::Vec2()};  // index = floor
    for (int i = 1; i <= TowerLevelLayout::floorCount(); ++i) {
        const TowerLevelLayout::Level& row = levels[static_cast<size_t>(i - 1)];
        // An imageType outside 1 to 3 is pulled to the nearest of the three looks.
        const auto& look = looks[static_cast<size_t>(std::clamp(row.imageType, 1, 3) - 1)];
        auto button = TowerLevelButton::create();
        button->setImage(look.normal, look.golden, look.locked);
        const int stars = std::clamp(tower.getLevelStar(i), 0, 3);
        // The last value is true up to one floor beyond the top one: with a top floor of 4, floors
        // 1 to 5 get true and floor 6 gets false.
        button->initData({i, stars, i <= top + 1});
        button->setCallBack([weakMarker](int floor) {
            if (auto marker = weakMarker.lock()) marker->setClickMove(floor, false);
        });
        button->setStarsData(starsConfig(i, stars));
        button->createTowerButton(TextConfig(i), false);
        button->setPosition(row.x, row.y);
        button->setScale(row.scale);
        button->correctStarsScale(row.scale);
        button->correctTextScale(row.scale);
        // A press holds the map where it stands.
        button->onPressHold = [weakScroll] {
            if (auto scroll = weakScroll.lock()) scroll->setContentOffset(scroll->getContentOffset());
        };
        // The floor number doubles as the child tag. Gifts are children of the same node and are
        // found by tag, so a gift's tag must not equal a floor number.
        addChild(button, FLOOR_Z_BASE - 2 * i, i);
        // Golden floors change their look before the rectangle is measured, so any change of size
        // is taken into account.
        if (tower.getGoldLevel(i)) button->toSuperBg();
        setLevelRect(*button);
        const engine::Rect& rect = button->getRect();
        // The marker's point lies above the middle of the button's upper edge.
        markerPoints.emplace_back(rect.origin.x + rect.size.width / 2.f,
                                  rect.origin.y + rect.size.height + MARKER_RAISE);
        btn.push_back(button);
    }
    // The points go in first because the next two calls, the placement on the selected floor and
    // the move for the entry state, rely on them.
    movePanel->setAvatarsData(markerPoints);
    movePanel->setClickMove(std::max(tower.getClickLevel(), 1), true);
    movePanel->setAutoMove(state);
    registerListener();
    initLevelBox();
}

void TButtonView::registerListener() {
    m_listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so other listeners, such as the scroll view's, can still follow a
    // drag that starts on a floor.
    m_listener->setSwallowTouches(false);
    std::weak_ptr<TButtonView> weak = m_self;
    m_listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto view = weak.lock();
        if (!view) return false;
        const engine::Vec2 point = view->convertToNodeSpace(touch->getLocation());
        std::shared_ptr<TowerLevelButton> hit;
        // Where rectangles overlap the lowest floor wins, which agrees with the drawing order.
        for (const auto& button : view->btn)
            if (button->getRect().containsPoint(point)) {
                hit = button;
                break;
            }
        // Returning false gives up the touch, so the later handlers follow only a touch that began
        // on a floor.
        if (!hit) return false;
        // m_pressed holds a single floor, so a press still open from another touch is released
        // before it is replaced.
        if (view->m_pressed && view->m_pressed->isClick) view->m_pressed->onUp();
        view->m_pressed = hit;
        hit->onDown(point);
        // The bird marks the first-floor guide. Touching its floor clears the guide's nodes,
        // records the guide as finished and lets the scene drop its guide flags.
        if (hit->getChildByName("bird")) {
            for (const char* name : GUIDE_CHILDREN)
                if (auto child = hit->getChildByName(name)) child->removeFromParent();
            GuideData::getInstance().addFinishForID(FIRST_FLOOR_GUIDE, 0, true);
            if (view->onFirstFloorGuideTouched) view->onFirstFloorGuideTouched();
        }
        return true;
    };
    m_listener->onTouchMoved = [weak](engine::Touch* touch, engine::Event*) {
        auto view = weak.lock();
        if (view && view->m_pressed) view->m_pressed->onMove(view->convertToNodeSpace(touch->getLocation()));
    };
    m_listener->onTouchEnded = [weak](engine::Touch*, engine::Event*) {
        auto view = weak.lock();
        if (!view || !view->m_pressed) return;
        // The press is taken out of the member before onEnd, so whatever the click sets off finds
        // none pending. If isClick is false by now, the touch ends without a click.
        auto pressed = std::move(view->m_pressed);
        view->m_pressed = nullptr;
        if (pressed->isClick) pressed->onEnd();
    };
    m_listener->onTouchCancelled = [weak](engine::Touch*, engine::Event*) {
        auto view = weak.lock();
        if (!view || !view->m_pressed) return;
        auto pressed = std::move(view->m_pressed);
        view->m_pressed = nullptr;
        // A cancelled touch releases the button without going through onEnd.
        pressed->onUp();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

// Null covers both a floor without a chest row and a gift that is not on the map at the moment.
engine::Node::Ptr TButtonView::gift(int floor) const {
    for (const auto& row : TowerLevelLayout::chests())
        if (row.floor == floor) return getChildByTag(row.tag);
    return nullptr;
}

void TButtonView::initLevelBox() {
    PiggyTowerData& tower = PiggyTowerData::getInstance();
    std::weak_ptr<TButtonView> weak = m_self;
    for (const auto& row : TowerLevelLayout::chests()) {
        // The tag test keeps a repeated call from adding a gift that already stands.
        if (!tower.checkLevelBoxShow(row.floor) || getChildByTag(row.tag)) continue;
        auto present = velk::SpineCache::getInstance()->getSpine("pigtower/gift.json", "pigtower/gift.atlas",
                                                                 "pigtower/gift.png", 1.f);
        if (!present) continue;
        present->setTimeScale(GIFT_TIME_SCALE);
        present->setSkin(row.skin);
        // Played once instead of looped, so that its completion reaches replayGift, which plays it
        // again after a pause.
        present->setAnimation(0, row.animation, false);
        present->setPosition(row.x, row.y);
        present->setScaleX(row.scaleX);
        present->setScaleY(row.scaleY);
        present->setRotation(row.rotation);
        addChild(present, row.z, row.tag);
        std::weak_ptr<engine::Node> weakGift = present;
        const std::string animation = row.animation;
        present->setCompleteListener([weak, weakGift, animation](const velk::SkeletonEvent&) {
            if (auto view = weak.lock()) view->replayGift(weakGift, animation);
        });
        auto touch = engine::EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(false);
        const int floor = row.floor;
        touch->onTouchBegan = [weak, weakGift, floor](engine::Touch* t, engine::Event*) {
            auto node = weakGift.lock();
            if (!node || !node->isVisible()) return false;
            if (!GIFT_TOUCH_RECT.containsPoint(node->convertToNodeSpace(t->getLocation()))) return false;
            // The popup opens as soon as the finger goes down; no release is awaited.
            engine::Value params = engine::Value::table();
            params.set("level", floor);
            params.set("callBack", PopupCallbacks::wrap([weak, floor] {
                           if (auto view = weak.lock()) view->onCallBack(floor);
                       }));
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                AdministrateFrame::getInstance()->newBox(FLOOR_BOX_POPUP, scene, params);
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                                      present.get());
    }
}

// Each cycle is play, wait 1 to 5 whole seconds, play again. The wait is an action on the gift
// itself, so removing the gift ends the cycle.
void TButtonView::replayGift(const std::weak_ptr<engine::Node>& weakGift, const std::string& animation) {
    auto node = weakGift.lock();
    if (!node) return;
    std::uniform_int_distribution<int> pause(GIFT_PAUSE_MIN_SEC, GIFT_PAUSE_MAX_SEC);
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(pause(m_random))), engine::CallFunc::create([weakGift, animation] {
            if (auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(weakGift.lock()))
                skeleton->setAnimation(0, animation, false);
        })));
}

// With no gift standing this returns before the labels are refreshed, so a second call for the
// same floor has no effect.
void TButtonView::onCallBack(int floor) {
    auto present = gift(floor);
    if (!present) return;
    if (auto screen = Game::current().runningScreen()) {
        screen->updateGoldIcon();
        screen->updateDiamondIcon();
    }
    present->removeFromParent();
}

#ifdef FG_DEV_TOOLS

namespace {

constexpr float LAYOUT_POLL_SEC = 1.f;
constexpr float LAYOUT_TIMEOUT_SEC = 5.f;
constexpr int LAYOUT_JSON_DEPTH = 4;
constexpr size_t LAYOUT_NAME_MAX = 32;

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > LAYOUT_NAME_MAX) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold for
        // bytes above 127, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::optional<float> finiteNumber(const nlohmann::json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    // The bound is tested on the double, before narrowing, so the casts to float here and to int
    // in wholeNumber stay in range.
    if (!std::isfinite(value) || std::abs(value) > 1e6) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<int> wholeNumber(const nlohmann::json& row, const char* key) {
    const auto value = finiteNumber(row, key);
    // 12.0 passes and 12.5 does not. A float holds whole numbers exactly up to 2 to the power 24,
    // well past the bound of one million, so the detour through float alters none of them.
    if (!value || std::trunc(*value) != *value) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

// The result is all or nothing: the first bad value rejects the document and puts the reason in
// why, if given, so half a layout is not applied.
std::optional<TButtonView::LayoutDocument> TButtonView::readLayoutDocument(const std::string& body, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<LayoutDocument> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::string error;
    const auto json = engine::parseJsonWithin(body, &error, {LAYOUT_MAX_BYTES, LAYOUT_JSON_DEPTH});
    if (!json) return fail("not JSON within bounds: " + error);
    if (!json->is_object()) return fail("not an object");
    const auto enabled = json->find("dataEnable");
    // A missing flag, false and the number 1 are all refused; only the boolean true passes.
    if (enabled == json->end() || !enabled->is_boolean() || !enabled->get<bool>()) return fail("dataEnable is not true");
    LayoutDocument document;
    const auto frame = wholeNumber(*json, "frame");
    if (!frame || *frame < 1 || *frame > LAYOUT_MAX_FRAME) return fail("frame is not a whole number in 1..1000");
    document.frame = *frame;
    const auto chests = json->find("chests");
    if (chests == json->end() || !chests->is_array()) return fail("chests is not a list");
    const auto& layout = TowerLevelLayout::chests();
    if (chests->size() > layout.size()) return fail("more chests rows than gifts");
    for (const auto& row : *chests) {
        if (!row.is_object()) return fail("a chests row is not an object");
        TowerLevelLayout::Chest chest;
        const auto floor = wholeNumber(row, "floor");
        const auto tag = wholeNumber(row, "tag");
        const auto z = wholeNumber(row, "z");
        const auto x = finiteNumber(row, "x"), y = finiteNumber(row, "y");
        const auto scaleX = finiteNumber(row, "scaleX"), scaleY = finiteNumber(row, "scaleY");
        const auto rotation = finiteNumber(row, "rotation");
        if (!floor || !tag || !z || !x || !y || !scaleX || !scaleY || !rotation)
            return fail("a chests row misses a column or holds a number out of bounds");
        const auto skin = row.find("skin");
        const auto animation = row.find("animation");
        if (skin == row.end() || !skin->is_string() || !isPlainName(skin->get<std::string>()) ||
            animation == row.end() || !animation->is_string() || !isPlainName(animation->get<std::string>()))
            return fail("a chests row's skin or animation is not a plain name");
        // The tag must come from the map's own chest table, so a row cannot address a floor button
        // or the marker.
        const bool known = std::any_of(layout.begin(), layout.end(), [&](const auto& gift) { return gift.tag == *tag; });
        if (!known) return fail("a chests row names no gift of the map");
        chest.floor = *floor;
        chest.tag = *tag;
        chest.z = *z;
        chest.x = *x;
        chest.y = *y;
        chest.scaleX = *scaleX;
        chest.scaleY = *scaleY;
        chest.rotation = *rotation;
        chest.skin = skin->get<std::string>();
        chest.animation = animation->get<std::string>();
        document.chests.push_back(std::move(chest));
    }
    return document;
}

// frame thins out the updates: with 3, two documents are counted and skipped, the third is applied
// and the count restarts. The reader admits only 1 to 1000, so the remainder does not divide by
// zero.
void TButtonView::acceptLayoutDocument(const LayoutDocument& document) {
    ++frameCount;
    if (frameCount % document.frame != 0) return;
    frameCount = 0;
    for (const auto& row : document.chests) {
        auto present = std::dynamic_pointer_cast<velk::SkeletonNode>(getChildByTag(row.tag));
        // A gift that is not on the map now is passed over, and the other rows still apply.
        if (!present) continue;
        present->setPosition(row.x, row.y);
        present->setScaleX(row.scaleX);
        present->setScaleY(row.scaleY);
        present->setLocalZOrder(row.z);
        present->setSkin(row.skin);
        present->setRotation(row.rotation);
        present->setAnimation(0, row.animation, false);
    }
}

// True is returned only by the call that starts the polling; a later call, or one made while the
// tools are inactive, gives false.
bool TButtonView::scheduleStart() {
    if (existSchedule || !DevTools::active()) return false;
    existSchedule = true;
    // Bound to the map: the polling ends with it.
    std::weak_ptr<TButtonView> weak = m_self;
    schedule([weak](float) {
        auto view = weak.lock();
        // Only one request runs at a time. With a tick each second and a timeout of 5 s, a slow
        // reply lets the ticks in between pass without a new request.
        if (!view || view->m_layoutInFlight) return;
        const std::string base = DevTools::hostBase();
        if (base.empty()) return;
        view->m_layoutInFlight = true;
        engine::HttpClient::getInstance()->get(
            base + LAYOUT_PATH, LAYOUT_TIMEOUT_SEC, LAYOUT_MAX_BYTES, [weak](const engine::HttpResponse& reply) {
                auto self = weak.lock();
                if (!self) return;
                // Lowered before the reply is judged, so an error status or a refused document
                // does not stop the polling.
                self->m_layoutInFlight = false;
                if (reply.statusCode < 200 || reply.statusCode > 206) return;
                std::string why;
                if (auto document = readLayoutDocument(reply.body, &why))
                    self->acceptLayoutDocument(*document);
                else
                    engine::logWarning("tower layout tool: document refused (", why, ")");
            });
    }, LAYOUT_POLL_SEC, LAYOUT_POLL_KEY);
    return true;
}

#else

// Without the tools built in, the caller gets the same answer as when polling does not start.
bool TButtonView::scheduleStart() { return false; }

#endif

}  // namespace app
